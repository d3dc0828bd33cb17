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
#include <string_view>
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

// The source line under the editor's cursor, numbered as it changes.
struct cursor_place {
    std::string data;  // {"file": NAME, "line": N}
    std::uint64_t number = 0;
};

// What a stream has sent: the compile and the cursor place, by their numbers.
struct stream_seen {
    std::uint64_t generation = 0;
    std::uint64_t cursor = 0;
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

    void move_cursor(std::string data) {
        {
            const std::lock_guard<std::mutex> lock(mutex_);
            cursor_ = std::make_shared<const cursor_place>(
                cursor_place{std::move(data), (cursor_ ? cursor_->number : 0) + 1});
        }
        changed_.notify_all();
    }

    std::shared_ptr<const published> latest() const {
        const std::lock_guard<std::mutex> lock(mutex_);
        return latest_;
    }

    // Waits until there is a compile or a cursor place newer than `seen`, the publication
    // closes or the time runs out; returns the events to send, in order (a compile before the
    // cursor place, which names a line of it), and marks them seen. Returns false when closed.
    bool wait_newer(stream_seen& seen, std::chrono::steady_clock::duration most,
                    std::string& events) {
        std::unique_lock<std::mutex> lock(mutex_);
        const auto newer_compile = [&] {
            return latest_ != nullptr && latest_->generation != seen.generation;
        };
        // A cursor place is sent only after a compile, which the page needs to find it.
        const auto newer_cursor = [&] {
            return cursor_ != nullptr && cursor_->number != seen.cursor && latest_ != nullptr;
        };
        changed_.wait_for(lock, most, [&] { return closed_ || newer_compile() || newer_cursor(); });
        if (closed_) {
            return false;
        }
        if (newer_compile()) {
            events += "event: scenario\nid: " + std::to_string(latest_->generation) +
                      "\ndata: " + latest_->data + "\n\n";
            seen.generation = latest_->generation;
        }
        if (newer_cursor()) {
            events += "event: cursor\ndata: " + cursor_->data + "\n\n";
            seen.cursor = cursor_->number;
        }
        return true;
    }

  private:
    mutable std::mutex mutex_;
    std::condition_variable changed_;
    std::shared_ptr<const published> latest_;
    std::shared_ptr<const cursor_place> cursor_;
    bool closed_ = false;
};

void serve_events(publication& pages, httplib::Response& response) {
    response.set_header("Cache-Control", "no-store");
    auto seen = std::make_shared<stream_seen>();
    response.set_chunked_content_provider(
        "text/event-stream", [&pages, seen](std::size_t, httplib::DataSink& sink) {
            // Each event's data is one line of JSON: it needs no splitting into data lines.
            std::string text;
            if (!pages.wait_newer(*seen, keep_alive_interval, text)) {
                sink.done();
                return false;
            }
            if (text.empty()) {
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
    scenario_show_source show = nullptr;
    void* show_context = nullptr;
};

namespace {

// A line number as a page sends it: digits only, from 1.
std::int32_t line_number(const std::string& text) {
    if (text.empty() || text.size() > 9 ||
        text.find_first_not_of("0123456789") != std::string::npos) {
        return 0;
    }
    return static_cast<std::int32_t>(std::stol(text));
}

void plain_answer(httplib::Response& response, int status, const char* text) {
    response.status = status;
    response.set_content(text, "text/plain; charset=utf-8");
}

// A page's request to show a source line in the editor. A page of another site may send a
// form to this server's own name, but its browser tells its origin: only this server's pages
// are heard.
void show_source(const scenario_page_server& s, const httplib::Request& request,
                 httplib::Response& response) {
    if (request.get_header_value("Origin") != "http://" + request.get_header_value("Host")) {
        plain_answer(response, 403, "only a page of this server may ask to show a source line\n");
        return;
    }
    if (s.show == nullptr) {
        plain_answer(response, 404, "this server has no editor to show a source line in\n");
        return;
    }
    const std::string file = request.get_param_value("file");
    const std::int32_t line = line_number(request.get_param_value("line"));
    if (file.empty() || line < 1) {
        plain_answer(response, 400, "name the file and the line: /show?file=NAME&line=N\n");
        return;
    }
    s.show(s.show_context, file.data(), file.size(), line);
    response.status = 204;
}

scenario_page_server* start_server(std::int32_t port, std::int32_t* bound_port,
                                   scenario_serve_failure* failure, scenario_show_source show,
                                   void* show_context) {
    try {
        auto server = std::make_unique<scenario_page_server>();
        scenario_page_server& s = *server;
        s.show = show;
        s.show_context = show_context;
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
        s.http.Post("/show", [&s](const httplib::Request& request, httplib::Response& response) {
            show_source(s, request, response);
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

// The file's name is JSON-escaped here: the program hands any bytes over.
void move_cursor(scenario_page_server* server, const char* file, std::size_t file_size,
                 std::int32_t line) {
    try {
        std::string data = "{\"file\":\"";
        for (const char c : std::string_view(file, file_size)) {
            const auto byte = static_cast<unsigned char>(c);
            if (c == '"' || c == '\\') {
                data += '\\';
                data += c;
            } else if (byte < 0x20) {
                constexpr const char* digits = "0123456789abcdef";
                data += "\\u00";
                data += digits[byte >> 4U];
                data += digits[byte & 0xfU];
            } else {
                data += c;
            }
        }
        data += "\",\"line\":" + std::to_string(line) + "}";
        server->pages.move_cursor(std::move(data));
    } catch (...) {
        // Out of memory for a copy: the pages keep the cursor place before.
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

const scenario_serving_functions functions = {start_server, publish_page, move_cursor, stop_server};

}  // namespace

extern "C" __attribute__((visibility("default"))) const scenario_serving_functions*
scenario_serving_module(std::uint32_t interface_version) {
    return interface_version == scenario::serve::serving_interface_version ? &functions : nullptr;
}
