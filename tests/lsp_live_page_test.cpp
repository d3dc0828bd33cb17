// `lsp --serve` as an author runs it beside an editor: the language server reads the editor's
// messages from a pipe as they come, and serves the page of the scenario on 127.0.0.1,
// redrawn from the texts the editor holds, unsaved, after each change; a taken port is
// refused as `watch --serve` refuses it.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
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

// Reads an event stream until its event `id` has come whole, or ten seconds pass without a
// byte (the stream sends a comment every second while it waits, so at most 200 reads).
void read_event(int fd, std::string& read, int id) {
    const timeval patience{10, 0};
    ::setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &patience, sizeof patience);
    const std::string head = "event: scenario\nid: " + std::to_string(id) + "\n";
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
        pid_ = start_program(args, told_.string(), program_under_test(), input_.string());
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
