// The serving module (serve/serving_module.h) on cpp-httplib: the page at "/", the event
// stream at "/events". Each open stream holds a thread of its own, waiting for the next
// compile; the server ends every stream before it stops, and waits for no connection longer
// than a bounded time (serve/connection_threads.h), so that stopping never waits for a page
// or a client to go away.
#include <httplib.h>
#include <sys/socket.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

#include "serve/connection_threads.h"
#include "serve/serving_module.h"

namespace {

// Connections served at once, each on its own thread: far more pages than a reader opens.
constexpr std::size_t most_connections = 256;
// How long a stop waits for the connections still going.
constexpr auto stop_patience = std::chrono::milliseconds(500);
// A stream that has had nothing to send for this long gets a comment line, which finds out
// whether the page is still there: a closed page's stream ends at the next one.
constexpr auto keep_alive_interval = std::chrono::seconds(1);

struct published {
    std::string page;
    std::string data;
    std::uint64_t generation = 0;
};

// The last compile's page and data, and the streams that wait for the next one.
class publication {
  public:
    void publish(std::string page, std::string data, std::uint64_t generation) {
        {
            const std::lock_guard<std::mutex> lock(mutex_);
            latest_ = std::make_shared<const published>(
                published{std::move(page), std::move(data), generation});
        }
        changed_.notify_all();
    }

    void close() {
        {
            const std::lock_guard<std::mutex> lock(mutex_);
            closed_ = true;
        }
        changed_.notify_all();
    }

    std::shared_ptr<const published> latest() const {
        const std::lock_guard<std::mutex> lock(mutex_);
        return latest_;
    }

    // Waits until there is a compile newer than `seen`, the publication closes or the time
    // runs out; returns the latest compile, or null when closed.
    std::shared_ptr<const published> wait_newer(std::uint64_t seen,
                                                std::chrono::steady_clock::duration most) {
        std::unique_lock<std::mutex> lock(mutex_);
        changed_.wait_for(lock, most, [&] {
            return closed_ || (latest_ != nullptr && latest_->generation != seen);
        });
        return closed_ ? nullptr : latest_;
    }

  private:
    mutable std::mutex mutex_;
    std::condition_variable changed_;
    std::shared_ptr<const published> latest_;
    bool closed_ = false;
};

std::string event_of(const published& compile) {
    // The data is one line of JSON: it needs no splitting into several data lines.
    return "event: scenario\nid: " + std::to_string(compile.generation) +
           "\ndata: " + compile.data + "\n\n";
}

void serve_events(publication& pages, httplib::Response& response) {
    response.set_header("Cache-Control", "no-store");
    auto seen = std::make_shared<std::uint64_t>(0);
    response.set_chunked_content_provider(
        "text/event-stream", [&pages, seen](std::size_t, httplib::DataSink& sink) {
            const std::shared_ptr<const published> compile =
                pages.wait_newer(*seen, keep_alive_interval);
            if (compile == nullptr) {
                sink.done();
                return false;
            }
            std::string text;
            if (compile->generation != *seen) {
                text = event_of(*compile);
                *seen = compile->generation;
            } else {
                text = ": still here\n\n";
            }
            return sink.is_writable() && sink.write(text.data(), text.size());
        });
}

// A page from another site can name this server under a host name of its own that resolves
// to 127.0.0.1 (DNS rebinding) and read the scenario: only the names of the loopback itself,
// with the server's port, are answered.
bool own_host(const std::string& host, std::int32_t port) {
    const std::string suffix = ":" + std::to_string(port);
    for (const char* name : {"127.0.0.1", "localhost", "[::1]"}) {
        if (host == name + suffix) {
            return true;
        }
    }
    return false;
}

// The HTTP library listens with a queue of five connections: a page, or a few, opening more at
// once than the accepting thread takes in a moment would have the rest wait a second to try
// again. Listening again on the bound socket lengthens the queue.
class page_http_server final : public httplib::Server {
  public:
    void lengthen_listen_queue() { ::listen(svr_sock_, listen_queue_length); }

  private:
    static constexpr int listen_queue_length = 128;
};

}  // namespace

struct scenario_page_server {
    scenario::serve::connection_threads threads{most_connections, stop_patience};
    page_http_server http;
    publication pages;
    std::thread listener;
    std::atomic<std::int32_t> port{0};  // the port bound, once it is
};

namespace {

scenario_page_server* start_server(std::int32_t port, std::int32_t* bound_port,
                                   scenario_serve_failure* failure) {
    try {
        auto server = std::make_unique<scenario_page_server>();
        scenario_page_server& s = *server;
        s.http.new_task_queue = [&s] { return s.threads.make_queue(); };
        // An idle connection of a page is closed soon, so that stopping does not wait for it.
        s.http.set_keep_alive_timeout(1);
        s.http.set_pre_routing_handler(
            [&s](const httplib::Request& request, httplib::Response& response) {
                if (own_host(request.get_header_value("Host"), s.port.load())) {
                    return httplib::Server::HandlerResponse::Unhandled;
                }
                response.status = 421;  // Misdirected Request: not this server's name
                response.set_content(
                    "this server answers only to 127.0.0.1, localhost and "
                    "[::1] with its port\n",
                    "text/plain; charset=utf-8");
                return httplib::Server::HandlerResponse::Handled;
            });
        s.http.Get("/", [&s](const httplib::Request&, httplib::Response& response) {
            const std::shared_ptr<const published> compile = s.pages.latest();
            response.set_header("Cache-Control", "no-store");
            response.set_content(compile ? compile->page : std::string(),
                                 "text/html; charset=utf-8");
        });
        s.http.Get("/events", [&s](const httplib::Request&, httplib::Response& response) {
            serve_events(s.pages, response);
        });
        // The socket listens once bound: a page that connects before the accepting thread
        // runs waits in the socket's queue.
        errno = 0;
        const int bound = port == 0 ? s.http.bind_to_any_port("127.0.0.1")
                                    : (s.http.bind_to_port("127.0.0.1", port) ? port : -1);
        if (bound < 0) {
            *failure =
                errno == EADDRINUSE ? scenario_serve_port_in_use : scenario_serve_cannot_listen;
            return nullptr;
        }
        *bound_port = bound;
        s.port = bound;
        s.http.lengthen_listen_queue();
        s.listener = std::thread([&s] { s.http.listen_after_bind(); });
        *failure = scenario_serve_ok;
        return server.release();
    } catch (...) {
        *failure = scenario_serve_cannot_listen;
        return nullptr;
    }
}

void publish_page(scenario_page_server* server, const char* page, std::size_t page_size,
                  const char* data, std::size_t data_size, std::uint64_t generation) {
    try {
        server->pages.publish(std::string(page, page_size), std::string(data, data_size),
                              generation);
    } catch (...) {
        // Out of memory for a copy: the pages keep the compile before.
    }
}

void stop_server(scenario_page_server* server) {
    server->pages.close();
    server->http.stop();
    if (server->listener.joinable()) {
        server->listener.join();
    }
    // A connection still going after the stop's patience (a client trickling its request)
    // runs on inside the server until the process ends: the server is left to it.
    if (server->threads.all_ended()) {
        delete server;
    }
}

const scenario_serving_functions functions = {start_server, publish_page, stop_server};

}  // namespace

extern "C" __attribute__((visibility("default"))) const scenario_serving_functions*
scenario_serving_module(std::uint32_t interface_version) {
    return interface_version == scenario::serve::serving_interface_version ? &functions : nullptr;
}
