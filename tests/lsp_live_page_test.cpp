// `lsp --serve` as an author runs it beside an editor: the language server reads the editor's
// messages from a pipe as they come, and serves the page of the scenario on 127.0.0.1,
// redrawn from the texts the editor holds, unsaved, after each change; the record of the
// editor's last hover or highlight is named to the open pages, and a page's click on a source
// line has the editor show it; a taken port is refused as `watch --serve` refuses it.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "support/background_run.h"
#include "support/local_http.h"
#include "support/lsp_builtin_session.h"

namespace scenario {
namespace {

using namespace testing_support;

// Reads an event stream until an event that starts with `head` has come whole, or ten seconds
// pass without a byte (the stream sends a comment every second while it waits, so at most 200
// reads).
void read_event_starting(int fd, std::string& read, const std::string& head) {
    const timeval patience{10, 0};
    ::setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &patience, sizeof patience);
    char buffer[65536];
    for (int reads = 0; reads < 200; ++reads) {
        const std::size_t at = read.find(head);
        if (at != std::string::npos && read.find("\n\n", at) != std::string::npos) {
            return;
        }
        const ssize_t got = ::recv(fd, buffer, sizeof buffer, 0);
        if (got <= 0) {
            return;
        }
        read.append(buffer, static_cast<std::size_t>(got));
    }
}

// Until the compile `id` has come whole.
void read_event(int fd, std::string& read, int id) {
    read_event_starting(fd, read, "event: scenario\nid: " + std::to_string(id) + "\n");
}

// The position of the first line of the text that starts with `start`.
json line_start_position(const std::string& text, const std::string& start,
                         std::uint32_t character) {
    const std::size_t at = text.find("\n" + start);
    EXPECT_NE(at, std::string::npos) << start;
    const auto line = static_cast<std::uint32_t>(
        std::count(text.begin(), text.begin() + static_cast<std::ptrdiff_t>(at + 1), '\n'));
    return text_position(line, character);
}

// `lsp --serve 0` with its input from a pipe that the test writes to, and the port it serves
// on once it says so.
class LspLivePage : public BuiltinLspSession {
  protected:
    void start(const std::vector<std::string>& serve = {"--serve", "0"}) {
        // Opened for reading and writing first, the pipe has a writer when the program opens
        // it, which would otherwise wait for one while the spawn waits for the program.
        ASSERT_EQ(::mkfifo(input_.c_str(), 0600), 0);
        writer_ = ::open(input_.c_str(), O_RDWR);
        ASSERT_GE(writer_, 0);
        std::vector<std::string> args = {"lsp"};
        args.insert(args.end(), serve.begin(), serve.end());
        pid_ = start_program(args, told_.string(), program_under_test(), input_.string(),
                             answers_.string());
        ASSERT_GT(pid_, 0);
        const std::string mark = "serving the page of the scenario at http://127.0.0.1:";
        for (int tries = 0; tries < 200 && port_ == 0; ++tries) {
            const std::string text = read_text_file(told_);
            if (const std::size_t at = text.find(mark); at != std::string::npos) {
                port_ = std::stoi(text.substr(at + mark.size()));
            } else if (text.find("cannot serve") != std::string::npos) {
                return;
            } else {
                std::this_thread::sleep_for(std::chrono::milliseconds(50));
            }
        }
    }

    // Opens the page's event stream; -1 when it cannot be.
    int open_events() const {
        const int stream = connect_to(port_);
        const std::string request =
            "GET /events HTTP/1.1\r\nHost: 127.0.0.1:" + std::to_string(port_) +
            "\r\nConnection: close\r\n\r\n";
        if (stream >= 0 && ::send(stream, request.data(), request.size(), 0) !=
                               static_cast<ssize_t>(request.size())) {
            ::close(stream);
            return -1;
        }
        return stream;
    }

    // The server's messages on its standard output once one of them is the answer to the
    // request `id`, or after ten seconds.
    std::vector<json> messages_until_answer(int id) const {
        std::vector<json> messages;
        for (int tries = 0; tries < 200; ++tries) {
            messages.clear();
            read_framed_output(read_text_file(answers_), messages);
            for (const json& message : messages) {
                if (message.value("id", json()) == id && !message.contains("method")) {
                    return messages;
                }
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
        return messages;
    }

    void send(const std::string& messages) const {
        ASSERT_EQ(::write(writer_, messages.data(), messages.size()),
                  static_cast<ssize_t>(messages.size()));
    }

    run_end finish() {
        send(lsp_request(99, "shutdown") + lsp_notification("exit"));
        ::close(writer_);
        writer_ = -1;
        return wait_for_end(pid_);
    }

    void TearDown() override {
        if (writer_ >= 0) {
            ::close(writer_);
        }
    }

    temporary_folder work_;
    std::filesystem::path input_ = work_.path() / "input";
    std::filesystem::path told_ = work_.path() / "told.txt";
    std::filesystem::path answers_ = work_.path() / "answers.txt";
    pid_t pid_ = -1;
    int writer_ = -1;
    int port_ = 0;
};

TEST_F(LspLivePage, RedrawsFromTheEditorsUnsavedTextAfterEachChange) {
    start();
    ASSERT_GT(port_, 0) << read_text_file(told_);
    send(lsp_request(1, "initialize", {{"capabilities", client_capabilities}}) +
         lsp_notification("initialized") + opened(train_uri(), train_text_));

    const int stream = connect_to(port_);
    ASSERT_GE(stream, 0);
    const std::string request = "GET /events HTTP/1.1\r\nHost: 127.0.0.1:" + std::to_string(port_) +
                                "\r\nConnection: close\r\n\r\n";
    ASSERT_EQ(::send(stream, request.data(), request.size(), 0),
              static_cast<ssize_t>(request.size()));
    std::string events;
    read_event(stream, events, 1);
    const std::size_t first = events.find("event: scenario\nid: 1\ndata: {\"title\":");
    ASSERT_NE(first, std::string::npos) << events.substr(0, 400);
    EXPECT_NE(events.find("Valdora_Rova, train 5284", first), std::string::npos);
    EXPECT_EQ(events.find("segnale,   2100", first), std::string::npos);
    const std::string page = http_get(port_, "/", std::string::npos);
    EXPECT_EQ(page.rfind("HTTP/1.1 200", 0), 0U) << page.substr(0, 200);
    EXPECT_NE(page.find("<!DOCTYPE html>"), std::string::npos);

    // The author moves a signal onto the cell of another, without saving: the page shows the
    // error, quoting the line as the editor holds it.
    const std::string moved = "segnale,   2100,";
    const std::size_t at = train_text_.find("segnale,   4600,");
    ASSERT_NE(at, std::string::npos);
    const auto line = static_cast<std::uint32_t>(std::count(
        train_text_.begin(), train_text_.begin() + static_cast<std::ptrdiff_t>(at), '\n'));
    send(lsp_notification(
        "textDocument/didChange",
        {{"textDocument", {{"uri", train_uri()}, {"version", 2}}},
         {"contentChanges",
          {{{"range", {{"start", text_position(line, 0)}, {"end", text_position(line, 16)}}},
            {"text", moved}}}}}));
    read_event(stream, events, 2);
    const std::size_t second = events.find("event: scenario\nid: 2\ndata: {");
    ASSERT_NE(second, std::string::npos) << events.substr(0, 400);
    EXPECT_NE(events.find("segnale,   2100", second), std::string::npos);
    ::close(stream);

    // Nothing was written beside the sources.
    EXPECT_FALSE(std::filesystem::exists(folder_.path() / "Valdora_Rova_5284.dat"));
    const run_end end = finish();
    EXPECT_TRUE(end.exited);
    EXPECT_EQ(end.exit_status, 0) << read_text_file(told_);
}

// The record under the editor's cursor, as a hover or a document highlight finds it, is named
// to the open pages by its file and line, which name the objects it placed in the page's data.
TEST_F(LspLivePage, NamesTheRecordOfEachHoverAndHighlightToThePage) {
    start();
    ASSERT_GT(port_, 0) << read_text_file(told_);
    send(lsp_request(1, "initialize", {{"capabilities", client_capabilities}}) +
         lsp_notification("initialized") + opened(train_uri(), train_text_));
    const int stream = open_events();
    ASSERT_GE(stream, 0);
    std::string events;
    read_event(stream, events, 1);
    ASSERT_NE(events.find("event: scenario\nid: 1\n"), std::string::npos) << events.substr(0, 400);

    struct cursor_case {
        const char* method;
        const char* record;        // the start of the record's line
        std::uint32_t character;   // where the cursor stands on it
        std::uint32_t key_length;  // of the record's key, which a highlight marks
    };
    const cursor_case cases[] = {
        {"textDocument/hover", "segnale,   4600,", 12, 7},
        {"textDocument/documentHighlight", "stazione,  33800,", 2, 8},
    };
    int id = 2;
    for (const cursor_case& c : cases) {
        SCOPED_TRACE(c.method);
        const json position = line_start_position(train_text_, c.record, c.character);
        const int line = position.at("line").get<int>() + 1;
        // The page's data has objects of that line, which the page will highlight.
        EXPECT_NE(events.find(
                      "\"file\":\"Valdora_Rova_5284-.txt\",\"line\":" + std::to_string(line) + ","),
                  std::string::npos);
        send(lsp_request(id, c.method,
                         {{"textDocument", {{"uri", train_uri()}}}, {"position", position}}));
        const std::string cursor =
            "event: cursor\ndata: {\"file\":\"Valdora_Rova_5284-.txt\","
            "\"line\":" +
            std::to_string(line) + "}\n\n";
        read_event_starting(stream, events, cursor);
        EXPECT_NE(events.find(cursor), std::string::npos) << events.substr(events.size() - 300);
        const std::vector<json> messages = messages_until_answer(id);
        ASSERT_FALSE(messages.empty());
        const json& answer = messages.back();
        ASSERT_EQ(answer.value("id", json()), id) << answer.dump();
        if (std::string(c.method) == "textDocument/documentHighlight") {
            const json expected = {
                {{"range",
                  {{"start", text_position(static_cast<std::uint32_t>(line - 1), 0)},
                   {"end", text_position(static_cast<std::uint32_t>(line - 1), c.key_length)}}},
                 {"kind", 1}}};
            EXPECT_EQ(answer.at("result"), expected) << answer.dump();
        } else {
            EXPECT_TRUE(answer.at("result").contains("contents")) << answer.dump();
        }
        ++id;
    }
    // A page that opens later is told the last place with the compile.
    const int late = open_events();
    ASSERT_GE(late, 0);
    std::string later;
    read_event_starting(late, later, "event: cursor\n");
    EXPECT_LT(later.find("event: scenario\n"), later.find("event: cursor\n"));
    ::close(late);
    ::close(stream);
    const run_end end = finish();
    EXPECT_EQ(end.exit_status, 0) << read_text_file(told_);
}

// A click on a card's source line asks the editor to show the line, by the URI it opened the
// file under, when the client said that it takes window/showDocument; the server's request
// has an id of its own. Only a page of the server itself is heard.
TEST_F(LspLivePage, AClickOnASourceLineAsksTheEditorToShowIt) {
    struct show_case {
        const char* name;
        json capabilities;
        const char* origin;  // of the page that asks
        const char* status;  // of the answer to the page
        bool shown;
    };
    const json shows = {{"window", {{"showDocument", {{"support", true}}}}}};
    const std::string own = "http://127.0.0.1:";
    const show_case cases[] = {
        {"a client that shows documents", shows, "own", "HTTP/1.1 204", true},
        {"a client that does not say it can", client_capabilities, "own", "HTTP/1.1 204", false},
        {"a page of another site", shows, "http://example.org", "HTTP/1.1 403", false},
        {"no page at all", shows, "", "HTTP/1.1 403", false},
    };
    for (const show_case& c : cases) {
        SCOPED_TRACE(c.name);
        std::filesystem::remove(input_);  // the pipe of the run before
        port_ = 0;
        start();
        ASSERT_GT(port_, 0) << read_text_file(told_);
        send(lsp_request(1, "initialize", {{"capabilities", c.capabilities}}) +
             lsp_notification("initialized") + opened(train_uri(), train_text_));
        const int stream = open_events();
        ASSERT_GE(stream, 0);
        std::string events;
        read_event(stream, events, 1);
        ::close(stream);

        const std::string origin =
            std::string(c.origin) == "own" ? own + std::to_string(port_) : c.origin;
        const std::string answer =
            http_post(port_, "/show?file=Valdora_Rova_5284-.txt&line=45", origin);
        EXPECT_EQ(answer.rfind(c.status, 0), 0U) << answer;
        // The server's messages are written in order: once the answer to a later request is
        // out, any request of the click is out before it.
        send(lsp_request(2, "textDocument/documentSymbol",
                         {{"textDocument", {{"uri", train_uri()}}}}));
        std::vector<json> requests;
        for (const json& message : messages_until_answer(2)) {
            if (message.value("method", "") == "window/showDocument") {
                requests.push_back(message);
            }
        }
        if (c.shown) {
            ASSERT_EQ(requests.size(), 1U);
            EXPECT_EQ(requests[0].at("id"), "scenario-builder-1");
            EXPECT_EQ(requests[0].at("params").at("uri"), train_uri());
            EXPECT_EQ(requests[0].at("params").at("selection").at("start"), text_position(44, 0));
        } else {
            EXPECT_TRUE(requests.empty()) << requests.size();
        }
        const run_end end = finish();
        EXPECT_EQ(end.exit_status, 0) << read_text_file(told_);
    }
}

TEST_F(LspLivePage, APortInUseEndsTheServerWithStatus2) {
    int port = 0;
    const int taken = listen_on_any_port(port);
    ASSERT_GE(taken, 0);
    start({"--serve", std::to_string(port)});
    const run_end end = wait_for_end(pid_);
    ::close(taken);
    EXPECT_TRUE(end.exited);
    EXPECT_EQ(end.exit_status, 2);
    EXPECT_NE(
        read_text_file(told_).find("scenario-builder lsp: cannot serve the page at 127.0.0.1:" +
                                   std::to_string(port) + ": the port is in use"),
        std::string::npos)
        << read_text_file(told_);
}

}  // namespace
}  // namespace scenario
