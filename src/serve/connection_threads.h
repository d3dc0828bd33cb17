// The threads of the page server's connections. Each connection gets a thread of its own when
// it comes, up to a bound, and the thread ends with it: an open page holds its connection (the
// event stream) for as long as it is open, so that a pool of a fixed size would let a few open
// pages, or a few clients that send their request a byte at a time, keep every other page
// waiting. Past the bound a connection waits for one to end.
//
// Stopping waits a bounded time for the connections still going; a client that keeps its
// connection alive by trickling bytes does not hold the server's stop longer than that. The
// threads left then run on, detached, until the process ends, and what they use (the server)
// must outlive them: `all_ended` says whether any was left.
#pragma once

#include <httplib.h>

#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>

namespace scenario::serve {

class connection_threads {
  public:
    connection_threads(std::size_t most_threads, std::chrono::milliseconds patience);

    // The task queue that the HTTP server takes, one per listening run; every queue made here
    // shares these threads' count.
    httplib::TaskQueue* make_queue();
    // True when no connection's thread was left running at the last stop.
    bool all_ended() const;

  private:
    struct shared_state {
        std::mutex mutex;
        std::condition_variable ended;
        std::deque<std::function<void()>> waiting;
        std::size_t running = 0;
        bool stopping = false;
    };
    class queue;

    std::size_t most_threads_;
    std::chrono::milliseconds patience_;
    std::shared_ptr<shared_state> state_ = std::make_shared<shared_state>();
};

}  // namespace scenario::serve
