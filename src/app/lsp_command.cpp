// `lsp`: the language server for editors of the two source files, on standard input and
// output. Standard output carries the protocol's framed messages and nothing else; the
// server logs only into the file of --log. The standard streams are already binary on
// Windows (process_setup_windows.cpp), so the bytes of the framing pass unchanged. With
// --serve the server also serves the page of `view` on 127.0.0.1, redrawn from the texts the
// editor holds after every change (live_page.h), following the record of the editor's last
// hover or highlight, and asking the editor to show a source line clicked on the page.
#include <cstdint>
#include <cstdio>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "app/exit_status.h"
#include "app/live_page.h"
#include "app/number_option.h"
#include "app/process_setup.h"
#include "app/subcommand.h"
#include "lsp/byte_streams.h"
#include "lsp/editor_requests.h"
#include "lsp/language_server.h"
#include "lsp/message_writer.h"
#include "lsp/scenario_features.h"
#include "lsp/scenario_session.h"
#include "lsp/server_dispatcher.h"
#include "lsp/server_log.h"
#include "source/visible_text.h"
#include "view/view_json.h"

namespace scenario {
namespace {

constexpr const char* lsp_command_name = "lsp";

struct lsp_request {
    std::string log_file;
    bool serve = false;
    // The port as written, checked as a whole number; empty for `--serve` alone.
    std::vector<std::string> serve_port;
};

// The port of --serve without a number: the one after `watch --serve`'s, so that both can
// serve at once.
constexpr int default_live_port = 8285;

// The files drawn on the page, by the names the page gives them, and the URIs the editor
// knows them by: a click on a card's source line names its file so. Filled as each pair is
// drawn (on the server's thread) and read on the page server's threads.
class page_sources {
  public:
    void take(const lsp::compiled_pair& pair) {
        const compile_context& context = pair.compile->context;
        const std::lock_guard lock(mutex_);
        uris_[view::file_name(context.line_source_path())] = pair.line_uri;
        if (!pair.train_uri.empty()) {
            uris_[view::file_name(context.train_source_path())] = pair.train_uri;
        }
    }

    // Empty for a name that no pair drawn has.
    std::string uri_of(const std::string& name) const {
        const std::lock_guard lock(mutex_);
        const auto found = uris_.find(name);
        return found == uris_.end() ? std::string() : found->second;
    }

  private:
    mutable std::mutex mutex_;
    std::map<std::string, std::string, std::less<>> uris_;
};

// The page, when asked for: started before the first message is read, its address told on
// standard error (which editors keep in their log) and in the log.
status start_page(const lsp_request& request, lsp::server_log& log,
                  const live_page::show_source& show, std::unique_ptr<live_page>& page) {
    if (!request.serve) {
        return status::success();
    }
    const int port = request.serve_port.empty() || request.serve_port[0].empty()
                         ? default_live_port
                         : std::stoi(request.serve_port[0]);
    if (const status started = live_page::start(port, page, show); !started.ok()) {
        return started;
    }
    std::fprintf(stderr, "scenario-builder lsp: serving the page of the scenario at %s\n",
                 page->address().c_str());
    std::fflush(stderr);
    log.write("serving the page at " + page->address());
    return status::success();
}

int serve(const lsp_request& request) {
    lsp::server_log log;
    if (!request.log_file.empty() && !log.open(request.log_file)) {
        return report_failure(
            lsp_command_name,
            status::input_output("cannot open the log file " + visible_text(request.log_file)));
    }
    survive_closed_pipes();
    lsp::file_byte_sink output(stdout);
    lsp::message_writer writer(output);
    lsp::editor_requests requests(writer);
    page_sources drawn;
    // A click on a card's source line: the editor is asked to show it, when it can.
    const auto show = [&drawn, &requests](const std::string& file, int line) {
        if (const std::string uri = drawn.uri_of(file); !uri.empty()) {
            requests.show_document(uri, static_cast<std::uint32_t>(line - 1));
        }
    };
    // Declared after what its show callback uses, the page stops serving before they go.
    std::unique_ptr<live_page> page;
    if (const status started = start_page(request, log, show, page); !started.ok()) {
        return report_failure(lsp_command_name, started);
    }
    lsp::file_byte_source input(stdin);
    lsp::server_dispatcher dispatcher({"scenario-builder", SCENARIO_VERSION}, writer, log);
    lsp::scenario_session session;
    lsp::published_pair_observer redraw;
    lsp::cursor_record_observer follow_cursor;
    if (page) {
        dispatcher.add_notification("initialized",
                                    [&requests](const lsp::json&, lsp::request_context& context) {
                                        requests.take_capabilities(context.client_capabilities());
                                    });
        redraw = [&page, &drawn](const lsp::compiled_pair& pair) {
            drawn.take(pair);
            page->show(pair.compile);
        };
        follow_cursor = [&page](const lsp::compiled_pair& pair, source_file file, int line) {
            const compile_context& context = pair.compile->context;
            page->show_cursor(
                view::file_name(file == source_file::line ? context.line_source_path()
                                                          : context.train_source_path()),
                line);
        };
    }
    lsp::register_scenario_features(dispatcher, session, redraw, follow_cursor);
    log.write("scenario-builder " SCENARIO_VERSION " serves the language server protocol");
    if (const std::string failure = log.failure(); !failure.empty()) {
        return report_failure(
            lsp_command_name,
            status::input_output("cannot write the log file " + visible_text(request.log_file) +
                                 ": " + failure));
    }
    const int ended = lsp::run_language_server(input, dispatcher, log);
    log.write("ended with exit status " + std::to_string(ended));
    if (const std::string failure = log.failure(); !failure.empty()) {
        std::fprintf(stderr,
                     "scenario-builder %s: warning: the log file %s ends where a write failed: "
                     "%s\n",
                     lsp_command_name, visible_text(request.log_file).c_str(), failure.c_str());
    }
    return ended;
}

}  // namespace

subcommand add_lsp_command(CLI::App& app) {
    auto request = std::make_shared<lsp_request>();
    CLI::App* parser = app.add_subcommand(
        "lsp",
        "Serve the Language Server Protocol (3.17) on standard input and output, for editors "
        "of R_linea.txt and R_T-.txt: the server keeps the documents the editor has open in "
        "step with its changes");
    parser
        ->add_option("--log", request->log_file,
                     "Append what the server does and what it could not read to FILE "
                     "(nothing is logged without it)")
        ->type_name("FILE");
    CLI::Option* serve_option =
        parser
            ->add_option("--serve", request->serve_port,
                         "Also serve the page of `view` at http://127.0.0.1:PORT/ (" +
                             std::to_string(default_live_port) +
                             " without PORT, any free port with 0), redrawn from the texts the "
                             "editor holds, saved or not, after each change, keeping its zoom; "
                             "the page follows the editor's cursor, and a click on a card's "
                             "source line shows that line in the editor")
            ->expected(0, 1)
            ->check(whole_number(0, highest_port));
    parser->footer(
        "Exit status: 0 after the client's shutdown, followed by exit or the end of the input; "
        "1 when exit comes without shutdown or the input ends before shutdown; 2 when the log "
        "file cannot be opened or written, or the port of --serve is in use; 64 usage error.");
    return {parser, [request, serve_option] {
                request->serve = serve_option->count() > 0;
                return serve(*request);
            }};
}

}  // namespace scenario
