#include "serve/connection_threads.h"

#include <thread>
#include <utility>

namespace scenario::serve {

class connection_threads::queue final : public httplib::TaskQueue {
  public:
    queue(std::shared_ptr<shared_state> state, std::size_t most_threads,
          std::chrono::milliseconds patience)
        : state_(std::move(state)), most_threads_(most_threads), patience_(patience) {}

    void enqueue(std::function<void()> task) override {
        const std::lock_guard<std::mutex> lock(state_->mutex);
        if (state_->stopping) {
            return;  // the server stops: the connection is closed with the process
        }
        if (state_->running >= most_threads_) {
            state_->waiting.push_back(std::move(task));
            return;
        }
        ++state_->running;
        std::thread(run, state_, std::move(task)).detach();
    }

    // Waits for the running connections, at most the patience; the waiting ones are dropped.
    void shutdown() override {
        std::unique_lock<std::mutex> lock(state_->mutex);
        state_->stopping = true;
        state_->waiting.clear();
        state_->ended.wait_for(lock, patience_, [this] { return state_->running == 0; });
    }

  private:
    // One thread: its connection, then each waiting one, until none waits.
    static void run(const std::shared_ptr<shared_state>& state, std::function<void()> task) {
        for (;;) {
            task();
            const std::lock_guard<std::mutex> lock(state->mutex);
            if (state->waiting.empty() || state->stopping) {
                --state->running;
                state->ended.notify_all();
                return;
            }
            task = std::move(state->waiting.front());
            state->waiting.pop_front();
        }
    }

    std::shared_ptr<shared_state> state_;
    std::size_t most_threads_;
    std::chrono::milliseconds patience_;
};

connection_threads::connection_threads(std::size_t most_threads, std::chrono::milliseconds patience)
    : most_threads_(most_threads), patience_(patience) {}

httplib::TaskQueue* connection_threads::make_queue() {
    return new queue(state_, most_threads_, patience_);
}

bool connection_threads::all_ended() const {
    const std::lock_guard<std::mutex> lock(state_->mutex);
    return state_->running == 0;
}

}  // namespace scenario::serve
