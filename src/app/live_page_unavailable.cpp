// The Windows build serves no page: it has no serving module.
#include "app/live_page.h"

namespace scenario {

struct live_page::state {};

live_page::live_page(std::unique_ptr<state> state) : state_(std::move(state)) {}

status live_page::start(int /*port*/, std::unique_ptr<live_page>& /*page*/, show_source /*show*/) {
    return status::input_output(
        "the Windows build serves no page: --serve is for the Linux "
        "build, or use view --out to write the page");
}

live_page::~live_page() = default;

std::string live_page::address() const {
    return "";
}

void live_page::show(std::shared_ptr<const editor::pair_compile> /*compiled*/) {}

void live_page::show_cursor(const std::string& /*file*/, int /*line*/) {}

}  // namespace scenario
