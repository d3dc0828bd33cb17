#include "app/live_page.h"

#include <condition_variable>
#include <mutex>
#include <thread>
#include <utility>

#include "app/page_server.h"
#include "app/view_page.h"
#include "view/page.h"

namespace scenario {

struct live_page::state {
    page_server server;
    std::mutex mutex;
    std::condition_variable wanted;
    std::shared_ptr<const editor::pair_compile> next;  // the newest compile not drawn yet
    // The last compile handed over, kept so that one published again is known.
    std::shared_ptr<const editor::pair_compile> latest;
    bool stopping = false;
    std::string shown;  // the data of the last page drawn
    std::thread drawer;

    void draw_each_compile() {
        for (;;) {
            std::shared_ptr<const editor::pair_compile> compiled;
            {
                std::unique_lock<std::mutex> lock(mutex);
                wanted.wait(lock, [this] { return stopping || next != nullptr; });
                if (stopping) {
                    return;
                }
                compiled = std::move(next);
                next = nullptr;
            }
            const scenario_identity& identity = compiled->pair.identity;
            const view_page page =
                view_page_of(compiled->context, compiled->report,
                             identity.nome_percorso + ", train " + identity.numero_treno);
            if (const std::string data = data_to_publish(page, shown); !data.empty()) {
                server.publish(view::assemble_page(page.title, data), data);
            }
        }
    }
};

live_page::live_page(std::unique_ptr<state> state) : state_(std::move(state)) {}

status live_page::start(int port, std::unique_ptr<live_page>& page, show_source show) {
    auto made = std::make_unique<state>();
    if (const status started = made->server.start(port, std::move(show)); !started.ok()) {
        return started;
    }
    state* const drawing = made.get();
    page.reset(new live_page(std::move(made)));
    drawing->drawer = std::thread([drawing] { drawing->draw_each_compile(); });
    return status::success();
}

live_page::~live_page() {
    state_->server.stop();
    {
        const std::lock_guard<std::mutex> lock(state_->mutex);
        state_->stopping = true;
    }
    state_->wanted.notify_all();
    if (state_->drawer.joinable()) {
        state_->drawer.join();
    }
}

std::string live_page::address() const {
    return state_->server.address();
}

void live_page::show(std::shared_ptr<const editor::pair_compile> compiled) {
    {
        const std::lock_guard<std::mutex> lock(state_->mutex);
        if (compiled == state_->latest) {
            return;  // the same compile, published again
        }
        for (const std::string& path : {compiled->line_path, compiled->train_path}) {
            if (const source_text* text = compiled->context.sources.find(path)) {
                text->find_every_line();
            }
        }
        state_->latest = compiled;
        state_->next = std::move(compiled);
    }
    state_->wanted.notify_all();
}

void live_page::show_cursor(const std::string& file, int line) {
    state_->server.move_cursor(file, line);
}

}  // namespace scenario
