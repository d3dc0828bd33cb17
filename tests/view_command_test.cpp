// `view` and `watch --serve` as an author runs them: the page written whole from a compile in
// memory, with the exit statuses of the other commands, and the page served on 127.0.0.1 to a
// real HTTP client, or a clear refusal when the port is taken.
#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <signal.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "support/background_run.h"
#include "support/local_http.h"
#include "support/program_run.h"
#include "support/scenario_folder_files.h"

namespace scenario {
namespace {

using namespace testing_support;

program_result view_of(const temporary_folder& folder, const std::filesystem::path& out) {
    return run_program({"view", "--dir", folder.string(), "--route", "Valdora_Rova", "--train",
                        "5284", "--out", out.string()});
}

TEST(ViewCommand, WritesThePageWholeAndNoCompiledFile) {
    temporary_folder folder;
    ASSERT_EQ(run_program({"sources", "--dir", folder.string()}).exit_status, 0);
    const std::filesystem::path page = folder.path() / "page.html";
    const program_result result = view_of(folder, page);
    EXPECT_EQ(result.exit_status, 0) << result.standard_error;
    EXPECT_EQ(result.standard_error, "");
    const std::string text = read_text_file(page);
    EXPECT_EQ(text.rfind("<!DOCTYPE html>", 0), 0U);
    EXPECT_NE(text.find("\"route\":\"Valdora_Rova\""), std::string::npos);
    // Nothing that the page would fetch: no address of any other place.
    EXPECT_EQ(text.find("src="), std::string::npos);
    EXPECT_EQ(text.find("href=\"http"), std::string::npos);
    std::size_t files = 0;
    for (const auto& entry : std::filesystem::directory_iterator(folder.path())) {
        EXPECT_NE(entry.path().extension(), ".dat") << entry.path();
        EXPECT_NE(entry.path().extension(), ".sim") << entry.path();
        EXPECT_EQ(entry.path().filename().string().find(".partial"), std::string::npos);
        ++files;
    }
    EXPECT_EQ(files, 3U);
}

// A name without .html is what the user asked for: the page is written there, and the command
// says that a browser takes it as a page only under a name ending in .html.
TEST(ViewCommand, WritesUnderAnotherEndingAndSaysSo) {
    temporary_folder folder;
    ASSERT_EQ(run_program({"sources", "--dir", folder.string()}).exit_status, 0);
    const std::filesystem::path page = folder.path() / "page.txt";
    const program_result result = view_of(folder, page);
    EXPECT_EQ(result.exit_status, 0) << result.standard_error;
    EXPECT_EQ(read_text_file(page).rfind("<!DOCTYPE html>", 0), 0U);
    EXPECT_NE(result.standard_error.find("scenario-builder view: note: " + page.string() +
                                         " does not end in .html: the page is written there as "
                                         "HTML"),
              std::string::npos)
        << result.standard_error;
}

// A source written in Windows-1252 holds bytes that are no UTF-8: the page shows them as the
// simulator does, in its quoted lines and messages as in its objects.
TEST(ViewCommand, SourceBytesBeyondAsciiAreShownAsWindows1252) {
    temporary_folder folder;
    ASSERT_EQ(run_program({"sources", "--dir", folder.string()}).exit_status, 0);
    std::string train = read_text_file(folder.path() / train_source_file);
    train.replace(train.find("VALDORA CASCINE"), 15, "CITT\xC8");
    put_file(folder.path() / train_source_file, train);
    const std::filesystem::path page = folder.path() / "page.html";
    const program_result result = view_of(folder, page);
    EXPECT_EQ(result.exit_status, 0) << result.standard_error;
    const std::string text = read_text_file(page);
    EXPECT_NE(text.find("0, CITT\xC3\x88\""), std::string::npos) << "the quoted line";
    EXPECT_EQ(text.find("\xEF\xBF\xBD"), std::string::npos) << "a replacement character";
}

TEST(ViewCommand, EndsAsTheOtherCommandsDo) {
    // {what is wrong, exit status, whether the page is written, what standard error holds}
    struct view_case {
        const char* name;
        int exit_status;
        bool written;
        const char* told;
    };
    const view_case cases[] = {
        {"errors", 1, true, "error 16 at 2100 m"},
        {"missing train file", 2, false, "Valdora_Rova_5284-.txt"},
        {"page in a missing folder", 2, false, "cannot write"},
    };
    for (const view_case& c : cases) {
        temporary_folder folder;
        ASSERT_EQ(run_program({"sources", "--dir", folder.string()}).exit_status, 0);
        std::filesystem::path page = folder.path() / "page.html";
        const std::string name = c.name;
        if (name == "errors") {
            std::string train = read_text_file(folder.path() / train_source_file);
            train.replace(train.find("segnale,   4600,"), 16, "segnale,   2100,");
            put_file(folder.path() / train_source_file, train);
        } else if (name == "missing train file") {
            std::filesystem::remove(folder.path() / train_source_file);
        } else {
            page = folder.path() / "no such folder" / "page.html";
        }
        const program_result result = view_of(folder, page);
        EXPECT_EQ(result.exit_status, c.exit_status) << name << ": " << result.standard_error;
        EXPECT_EQ(std::filesystem::exists(page), c.written) << name;
        EXPECT_NE(result.standard_error.find(c.told), std::string::npos)
            << name << ": " << result.standard_error;
    }
}

TEST(WatchServe, APortInUseIsRefusedClearly) {
    temporary_folder folder;
    ASSERT_EQ(run_program({"sources", "--dir", folder.string()}).exit_status, 0);
    int port = 0;
    const int taken = listen_on_any_port(port);
    ASSERT_GE(taken, 0);
    const program_result result =
        run_program({"watch", "--dir", folder.string(), "--route", "Valdora_Rova", "--train",
                     "5284", "--serve", std::to_string(port)});
    ::close(taken);
    EXPECT_EQ(result.exit_status, 2);
    EXPECT_NE(result.standard_error.find("scenario-builder watch: cannot serve the page at "
                                         "127.0.0.1:" +
                                         std::to_string(port) +
                                         ": the port is in use by another program"),
              std::string::npos)
        << result.standard_error;
}

// `watch --serve 0` on the built-in scenario, and the port it serves on once it says so (0
// when it did not within ten seconds).
struct served_watch {
    temporary_folder folder;
    std::filesystem::path told = folder.path() / "watch.txt";
    pid_t pid = -1;
    int port = 0;

    explicit served_watch(const std::vector<std::string>& serve = {"--serve", "0"}) {
        if (run_program({"sources", "--dir", folder.string()}).exit_status != 0) {
            return;
        }
        std::vector<std::string> args = {"watch",        "--dir",   folder.string(), "--route",
                                         "Valdora_Rova", "--train", "5284"};
        args.insert(args.end(), serve.begin(), serve.end());
        pid = start_program(args, told.string());
        const std::string mark = "serving the page at http://127.0.0.1:";
        for (int tries = 0; tries < 200 && pid > 0; ++tries) {
            const std::string text = read_text_file(told);
            if (const std::size_t at = text.find(mark); at != std::string::npos) {
                port = std::stoi(text.substr(at + mark.size()));
                return;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
    }
};

TEST(WatchServe, ServesThePageAndTheEventStreamAndEndsWellOnCtrlC) {
    served_watch watch;
    ASSERT_GT(watch.port, 0) << read_text_file(watch.told);
    const int port = watch.port;
    const pid_t pid = watch.pid;
    const std::filesystem::path& told = watch.told;

    const std::string page = http_get(port, "/", std::string::npos);
    EXPECT_EQ(page.rfind("HTTP/1.1 200", 0), 0U) << page.substr(0, 200);
    EXPECT_NE(page.find("Content-Type: text/html"), std::string::npos);
    EXPECT_NE(page.find("<!DOCTYPE html>"), std::string::npos);
    // The stream stays open: the first event, the compile's data, is enough.
    const std::string events = http_get(port, "/events", 4096);
    EXPECT_NE(events.find("Content-Type: text/event-stream"), std::string::npos);
    EXPECT_NE(events.find("event: scenario\nid: 1\ndata: {\"title\":"), std::string::npos)
        << events.substr(0, 400);
    EXPECT_EQ(http_get(port, "/nothing", std::string::npos).rfind("HTTP/1.1 404", 0), 0U);
    // A page of another site that has its own name resolve to 127.0.0.1 (DNS rebinding) sends
    // that name: it is refused; the loopback's own names are answered, and no other origin is
    // let in.
    for (const std::string& host :
         {"rebind.example:" + std::to_string(port), std::string("127.0.0.1"),
          "localhost:" + std::to_string(port + 1)}) {
        const std::string refused = http_get(port, "/", std::string::npos, host);
        EXPECT_EQ(refused.rfind("HTTP/1.1 421", 0), 0U) << host << ": " << refused.substr(0, 200);
        EXPECT_EQ(refused.find("<!DOCTYPE html>"), std::string::npos);
    }
    for (const std::string& host :
         {"localhost:" + std::to_string(port), "[::1]:" + std::to_string(port)}) {
        const std::string answered = http_get(port, "/", std::string::npos, host);
        EXPECT_EQ(answered.rfind("HTTP/1.1 200", 0), 0U) << host;
        EXPECT_EQ(answered.find("Access-Control-Allow-Origin"), std::string::npos);
    }

    ASSERT_EQ(::kill(pid, SIGINT), 0);
    const run_end end = wait_for_end(pid);
    EXPECT_TRUE(end.exited);
    EXPECT_EQ(end.exit_status, 0) << read_text_file(told);
}

// `--serve` alone serves on the port that the help and the README name.
TEST(WatchServe, ServeWithoutAPortTakesTheDocumentedOne) {
    constexpr int documented = 8284;
    const int taken = connect_to(documented);
    if (taken >= 0) {
        ::close(taken);
        GTEST_SKIP() << "another program serves on port " << documented;
    }
    served_watch watch({"--serve"});
    EXPECT_EQ(watch.port, documented) << read_text_file(watch.told);
    ASSERT_EQ(::kill(watch.pid, SIGINT), 0);
    EXPECT_EQ(wait_for_end(watch.pid).exit_status, 0);
}

// Many open pages and a client that sends its request a byte at a time keep nobody from the
// page, and Ctrl-C ends the server at once all the same: the trickling client would keep its
// connection going for as long as the test runs.
TEST(WatchServe, ServesManyPagesAndStopsWhateverTheClientsDo) {
    served_watch watch;
    ASSERT_GT(watch.port, 0) << read_text_file(watch.told);
    const std::string host = "127.0.0.1:" + std::to_string(watch.port);
    std::vector<int> streams;
    for (int page = 0; page < 40; ++page) {
        const int fd = connect_to(watch.port);
        ASSERT_GE(fd, 0);
        const std::string request = "GET /events HTTP/1.1\r\nHost: " + host + "\r\n\r\n";
        ASSERT_EQ(::send(fd, request.data(), request.size(), 0),
                  static_cast<ssize_t>(request.size()));
        streams.push_back(fd);
    }
    std::atomic<bool> trickling{true};
    std::thread trickler([&] {
        const int fd = connect_to(watch.port);
        const std::string request = "GET / HTTP/1.1\r\nHost: " + host + "\r\nX-Slow: ";
        for (std::size_t sent = 0; trickling && fd >= 0; ++sent) {
            const char byte = sent < request.size() ? request[sent] : 'x';
            ::send(fd, &byte, 1, MSG_NOSIGNAL);
            std::this_thread::sleep_for(std::chrono::milliseconds(200));
        }
        ::close(fd);
    });
    const std::string page = http_get(watch.port, "/", std::string::npos);
    EXPECT_EQ(page.rfind("HTTP/1.1 200", 0), 0U) << page.substr(0, 200);

    const auto asked = std::chrono::steady_clock::now();
    ASSERT_EQ(::kill(watch.pid, SIGINT), 0);
    const run_end end = wait_for_end(watch.pid);
    const auto stopping = std::chrono::steady_clock::now() - asked;
    trickling = false;
    trickler.join();
    for (const int fd : streams) {
        ::close(fd);
    }
    EXPECT_TRUE(end.exited);
    EXPECT_EQ(end.exit_status, 0) << read_text_file(watch.told);
    // Well within the trickling client's patience: the server did not wait for it.
    EXPECT_LT(stopping, std::chrono::seconds(5));
}

}  // namespace
}  // namespace scenario
