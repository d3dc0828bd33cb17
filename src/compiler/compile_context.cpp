#include "compiler/compile_context.h"

#include "source/file_access.h"

namespace scenario {

const model_run_memory::leg* model_run_memory::find(const leg& wanted) const {
    for (const std::vector<leg>* kept : {&latest_, &earlier_}) {
        for (const leg& run : *kept) {
            if (run.from == wanted.from && run.to == wanted.to && run.speeds == wanted.speeds &&
                run.gradients == wanted.gradients) {
                return &run;
            }
        }
    }
    return nullptr;
}

void model_run_memory::keep(leg run) {
    latest_.push_back(std::move(run));
}

void model_run_memory::start_compile() {
    if (!latest_.empty()) {
        earlier_ = std::move(latest_);
        latest_.clear();
    }
}

std::string compile_context::line_source_path() const {
    return join_path(options.folder, line_source_name(options.identity));
}

std::string compile_context::train_source_path() const {
    return join_path(options.folder, train_source_name(options.identity));
}

}  // namespace scenario
