#include "lsp/scenario_features.h"

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "editor/completion.h"
#include "editor/hover.h"
#include "editor/outline.h"
#include "editor/quick_fixes.h"
#include "editor/source_layout.h"
#include "editor/timetable_marks.h"
#include "lsp/diagnostics_json.h"
#include "running/rolling_stock_file.h"

namespace scenario::lsp {
namespace {

// The semantic tokens' legend: the index of each type in it, and the one modifier.
const std::vector<std::string> token_types = {"keyword", "number", "string", "comment",
                                              "namespace"};
constexpr int token_keyword = 0;
constexpr int token_number = 1;
constexpr int token_string = 2;
constexpr int token_comment = 3;
constexpr int token_namespace = 4;
constexpr int modifier_deprecated = 1;

// The protocol's kinds of symbol, completion item and message.
constexpr int symbol_namespace = 3;
constexpr int symbol_property = 7;
constexpr int symbol_function = 12;
constexpr int symbol_number = 16;
constexpr int symbol_object = 19;
constexpr int symbol_struct = 23;
constexpr int symbol_event = 24;
constexpr int symbol_constant = 14;
constexpr int completion_keyword = 14;
constexpr int plain_text_format = 1;
constexpr int snippet_format = 2;
constexpr int message_warning = 2;
constexpr int highlight_text = 1;
constexpr int message_info = 3;

std::string uri_of(const json& params) {
    return params.at("textDocument").at("uri").get<std::string>();
}

text_position position_of(const json& position) {
    return {position.at("line").get<std::uint32_t>(),
            position.at("character").get<std::uint32_t>()};
}

// The pair of the request's document compiled now, and which of its files the document is.
struct document_in_pair {
    const compiled_pair* pair = nullptr;
    source_file file = source_file::none;
    const compiler_text* text = nullptr;
};

document_in_pair find_document(scenario_session& session, const json& params,
                               request_context& context) {
    const std::string uri = uri_of(params);
    const compiled_pair* pair = session.compiled_for(uri, context.documents());
    if (pair == nullptr) {
        return {};
    }
    const source_file file = pair->file_of(uri);
    return {pair, file, file == source_file::none ? nullptr : pair->text_of(file)};
}

void publish(const compiled_pair& pair, request_context& context) {
    for (const source_file file : {source_file::line, source_file::train}) {
        if (file == source_file::train && pair.compile->pair.train_missing) {
            continue;
        }
        context.notify("textDocument/publishDiagnostics",
                       published_diagnostics(pair, file, context.encoding()));
    }
}

void compile_and_publish(scenario_session& session, const json& params, request_context& context,
                         const published_pair_observer& on_published) {
    const std::string uri = uri_of(params);
    // A newer text of the document is already waiting: this one is stale.
    if (context.newer_change_waiting(uri)) {
        return;
    }
    const compiled_pair* pair = session.compiled_for(uri, context.documents());
    if (pair == nullptr || context.newer_change_waiting(uri)) {
        return;
    }
    publish(*pair, context);
    if (on_published) {
        on_published(*pair);
    }
}

// A pair with no document open any more has its diagnostics cleared; one with its other
// file still open is compiled again with the closed one read from disk.
void after_close(scenario_session& session, const json& params, request_context& context,
                 const published_pair_observer& on_published) {
    const std::string uri = uri_of(params);
    if (const auto forgotten = session.forget_if_closed(uri, context.documents())) {
        for (const std::string& closed : {forgotten->first, forgotten->second}) {
            if (closed.empty()) {
                continue;
            }
            context.notify("textDocument/publishDiagnostics",
                           {{"uri", closed}, {"diagnostics", json::array()}});
        }
        return;
    }
    for (const std::string& open : context.documents().uris()) {
        const compiled_pair* kept = session.kept_for(open);
        if (kept != nullptr && (kept->line_uri == uri || kept->train_uri == uri)) {
            if (const compiled_pair* pair = session.compiled_for(open, context.documents())) {
                publish(*pair, context);
                if (on_published) {
                    on_published(*pair);
                }
            }
            return;
        }
    }
}

// Whether the client shows markdown, from the formats it lists in order of preference; one
// that lists none is sent markdown.
bool prefers_markdown(const request_context& context, const char* formats_pointer) {
    const json& capabilities = context.client_capabilities();
    const json::json_pointer pointer(formats_pointer);
    if (!capabilities.contains(pointer) || !capabilities.at(pointer).is_array()) {
        return true;
    }
    for (const json& format : capabilities.at(pointer)) {
        if (format == "markdown") {
            return true;
        }
        if (format == "plaintext") {
            return false;
        }
    }
    return true;
}

json hover(scenario_session& session, const json& params, request_context& context,
           const cursor_record_observer& on_cursor) {
    const document_in_pair found = find_document(session, params, context);
    if (found.text == nullptr) {
        return nullptr;
    }
    const auto [line, column] =
        found.text->place_of(position_of(params.at("position")), context.encoding());
    const std::optional<editor::hover_text> hover =
        editor::hover_at(*found.pair->compile, found.file, line, column);
    if (!hover) {
        return nullptr;
    }
    if (on_cursor) {
        on_cursor(*found.pair, found.file, hover->record_line);
    }
    const bool markdown = prefers_markdown(context, "/textDocument/hover/contentFormat");
    return {{"contents",
             {{"kind", markdown ? "markdown" : "plaintext"},
              {"value", found.text->shown(markdown ? hover->markdown : hover->plain)}}},
            {"range", range_json(*found.pair, found.file,
                                 {hover->line, hover->column, hover->line, hover->end_column},
                                 context.encoding())}};
}

// The key of the record under the cursor, as a text highlight: the editor marks the record,
// and the page brings its objects into view.
json document_highlight(scenario_session& session, const json& params, request_context& context,
                        const cursor_record_observer& on_cursor) {
    const document_in_pair found = find_document(session, params, context);
    if (found.text == nullptr) {
        return json::array();
    }
    const auto [line, column] =
        found.text->place_of(position_of(params.at("position")), context.encoding());
    const std::optional<editor::record_key> key =
        editor::record_key_at(*found.pair->compile, found.file, line, column);
    if (!key) {
        return json::array();
    }
    if (on_cursor) {
        on_cursor(*found.pair, found.file, key->line);
    }
    return json::array({{{"range", range_json(*found.pair, found.file,
                                              {key->line, key->column, key->line, key->end_column},
                                              context.encoding())},
                         {"kind", highlight_text}}});
}

int symbol_kind_number(editor::symbol_kind kind) {
    switch (kind) {
        case editor::symbol_kind::group:
            return symbol_namespace;
        case editor::symbol_kind::setting:
            return symbol_property;
        case editor::symbol_kind::station:
            return symbol_struct;
        case editor::symbol_kind::signal:
        case editor::symbol_kind::slowdown:
            return symbol_event;
        case editor::symbol_kind::board:
        case editor::symbol_kind::mountain:
            return symbol_object;
        case editor::symbol_kind::series:
            return symbol_number;
        case editor::symbol_kind::curve:
            return symbol_function;
        case editor::symbol_kind::point:
            return symbol_constant;
    }
    return symbol_object;
}

json symbol_json(const compiled_pair& pair, source_file file, const editor::outline_symbol& symbol,
                 position_encoding encoding) {
    const compiler_text& text = *pair.text_of(file);
    json item = {
        {"name", text.shown(symbol.name)},
        {"kind", symbol_kind_number(symbol.kind)},
        {"range",
         range_json(pair, file, {symbol.line, symbol.column, symbol.end_line, symbol.end_column},
                    encoding)},
        {"selectionRange",
         range_json(pair, file, {symbol.line, symbol.column, symbol.line, symbol.key_end_column},
                    encoding)},
    };
    if (!symbol.detail.empty()) {
        item["detail"] = text.shown(symbol.detail);
    }
    if (!symbol.children.empty()) {
        json children = json::array();
        for (const editor::outline_symbol& child : symbol.children) {
            children.push_back(symbol_json(pair, file, child, encoding));
        }
        item["children"] = std::move(children);
    }
    return item;
}

json document_symbols(scenario_session& session, const json& params, request_context& context) {
    const document_in_pair found = find_document(session, params, context);
    json symbols = json::array();
    if (found.text == nullptr) {
        return symbols;
    }
    for (const editor::outline_symbol& group :
         editor::outline_of(*found.pair->compile, found.file)) {
        symbols.push_back(symbol_json(*found.pair, found.file, group, context.encoding()));
    }
    return symbols;
}

bool snippets_supported(const request_context& context) {
    const json& capabilities = context.client_capabilities();
    const json::json_pointer pointer("/textDocument/completion/completionItem/snippetSupport");
    return capabilities.contains(pointer) && capabilities.at(pointer) == true;
}

json completion(scenario_session& session, const json& params, request_context& context) {
    const document_in_pair found = find_document(session, params, context);
    json items = json::array();
    if (found.text == nullptr) {
        return items;
    }
    const auto [line, column] =
        found.text->place_of(position_of(params.at("position")), context.encoding());
    const std::string_view bytes = found.text->bytes();
    const source_text text{std::string(bytes)};
    const std::string_view line_text = text.line(line).value_or("");
    const bool snippets = snippets_supported(context);
    const bool markdown =
        prefers_markdown(context, "/textDocument/completion/completionItem/documentationFormat");
    for (const editor::completion_item& item :
         editor::completions_at(*found.pair->compile, found.file, line, line_text, column)) {
        json entry = {
            {"label", item.label},
            {"kind", completion_keyword},
            {"detail", item.detail},
            {"documentation",
             {{"kind", markdown ? "markdown" : "plaintext"}, {"value", item.documentation}}},
            {"filterText", item.label},
            {"insertText", snippets ? item.snippet : item.plain},
            {"insertTextFormat", snippets ? snippet_format : plain_text_format}};
        items.push_back(std::move(entry));
    }
    return items;
}

int token_of(field_role role, int& modifiers) {
    modifiers = 0;
    switch (role) {
        case field_role::key:
            return token_keyword;
        case field_role::number:
            return token_number;
        case field_role::text:
            return token_string;
        case field_role::header:
            return token_namespace;
        case field_role::passed_over:
            modifiers = modifier_deprecated;
            return token_comment;
        case field_role::comment:
        case field_role::preamble:
            break;
    }
    return token_comment;
}

json semantic_tokens(scenario_session& session, const json& params, request_context& context) {
    const document_in_pair found = find_document(session, params, context);
    json data = json::array();
    if (found.text == nullptr) {
        return {{"data", data}};
    }
    std::vector<const mapped_field*> fields;
    for (const mapped_field& field : found.pair->compile->context.reading.fields) {
        if (field.file == found.file && field.length > 0) {
            fields.push_back(&field);
        }
    }
    std::sort(fields.begin(), fields.end(), [](const mapped_field* a, const mapped_field* b) {
        return std::pair{a->line, a->column} < std::pair{b->line, b->column};
    });
    text_position previous{0, 0};
    for (const mapped_field* field : fields) {
        const text_position start =
            found.text->position_of(field->line, field->column, context.encoding());
        const text_position end =
            found.text->position_of(field->line, field->column + field->length, context.encoding());
        if (end.line != start.line || end.character <= start.character) {
            continue;
        }
        int modifiers = 0;
        const int type = token_of(field->role, modifiers);
        const std::uint32_t delta_line = start.line - previous.line;
        data.push_back(delta_line);
        data.push_back(delta_line == 0 ? start.character - previous.character : start.character);
        data.push_back(end.character - start.character);
        data.push_back(type);
        data.push_back(modifiers);
        previous = start;
    }
    return {{"data", data}};
}

json formatting(scenario_session& session, const json& params, request_context& context) {
    const document_in_pair found = find_document(session, params, context);
    json edits = json::array();
    if (found.text == nullptr) {
        return edits;
    }
    const editor::layout_result checked = editor::checked_layout(*found.pair->compile, found.file);
    if (!checked.laid) {
        context.notify("window/showMessage",
                       {{"type", message_warning}, {"message", checked.refusal}});
        return edits;
    }
    if (const std::string told = editor::not_laid_out_message(*checked.laid); !told.empty()) {
        context.notify("window/showMessage", {{"type", message_info}, {"message", told}});
    }
    for (const editor::line_edit& edit : checked.laid->edits) {
        edits.push_back({{"range", range_json(*found.pair, found.file,
                                              {edit.line, 1, edit.line, edit.old_length + 1},
                                              context.encoding())},
                         {"newText", found.text->shown(edit.text)}});
    }
    return edits;
}

json code_actions(scenario_session& session, const json& params, request_context& context) {
    const document_in_pair found = find_document(session, params, context);
    json actions = json::array();
    if (found.text == nullptr) {
        return actions;
    }
    const text_position from = position_of(params.at("range").at("start"));
    const text_position to = position_of(params.at("range").at("end"));
    for (const diagnostic& told : found.pair->compile->report.diagnostics) {
        if (file_of(*found.pair, told) != found.file) {
            continue;
        }
        const auto line = static_cast<std::uint32_t>(told.range.line - 1);
        if (line < from.line || line > to.line) {
            continue;
        }
        const std::optional<editor::quick_fix> fix =
            editor::fix_of(*found.pair->compile, told, session.time_margin());
        if (!fix) {
            continue;
        }
        json edits = json::array();
        for (const editor::fix_edit& edit : fix->edits) {
            edits.push_back(
                {{"range", range_json(*found.pair, found.file, edit.range, context.encoding())},
                 {"newText", found.text->shown(edit.text)}});
        }
        actions.push_back(
            {{"title", found.text->shown(fix->title)},
             {"kind", "quickfix"},
             {"isPreferred", true},
             {"diagnostics", json::array({diagnostic_json(*found.pair, told, context.encoding())})},
             {"edit", {{"changes", {{uri_of(params), std::move(edits)}}}}}});
    }
    return actions;
}

// A mark beside a record: its line, the columns of its key and of its end, and its text.
struct record_mark {
    int line = 0;
    int column = 0;
    int end_column = 0;
    std::string label;
};

std::vector<record_mark> marks_of(const document_in_pair& found) {
    std::vector<record_mark> marks;
    if (found.file == source_file::train) {
        for (const editor::station_time_mark& mark :
             editor::station_time_marks(*found.pair->compile)) {
            marks.push_back({mark.line, mark.column, mark.end_column, mark.label()});
        }
    } else {
        for (const editor::kilometre_mark& mark : editor::kilometre_marks(*found.pair->compile)) {
            marks.push_back({mark.line, mark.column, mark.end_column, mark.label()});
        }
    }
    return marks;
}

// A lens that only shows its title: the client runs no command for it.
json code_lenses(scenario_session& session, const json& params, request_context& context) {
    const document_in_pair found = find_document(session, params, context);
    json lenses = json::array();
    if (found.text == nullptr) {
        return lenses;
    }
    for (const record_mark& mark : marks_of(found)) {
        lenses.push_back(
            {{"range",
              range_json(*found.pair, found.file, {mark.line, mark.column, mark.line, mark.column},
                         context.encoding())},
             {"command", {{"title", found.text->shown(mark.label)}, {"command", ""}}}});
    }
    return lenses;
}

// Hints at the end of each marked record within the range asked for.
json inlay_hints(scenario_session& session, const json& params, request_context& context) {
    const document_in_pair found = find_document(session, params, context);
    json hints = json::array();
    if (found.text == nullptr) {
        return hints;
    }
    const std::uint32_t first = params.at("range").at("start").at("line").get<std::uint32_t>();
    const std::uint32_t last = params.at("range").at("end").at("line").get<std::uint32_t>();
    for (const record_mark& mark : marks_of(found)) {
        const auto line = static_cast<std::uint32_t>(mark.line - 1);
        if (line < first || line > last) {
            continue;
        }
        hints.push_back(
            {{"position", range_json(*found.pair, found.file,
                                     {mark.line, mark.end_column, mark.line, mark.end_column},
                                     context.encoding())["start"]},
             {"label", found.text->shown(mark.label)},
             {"paddingLeft", true}});
    }
    return hints;
}

// The time to spare that the fix of a station time adds to the earliest time: the option
// "timeMarginSeconds", a whole number of seconds up to an hour; a minute without it.
int time_margin_of(const json& options) {
    constexpr int default_margin = 60;
    constexpr int most = 3600;
    if (!options.is_object()) {
        return default_margin;
    }
    const auto found = options.find("timeMarginSeconds");
    if (found == options.end() || !found->is_number_integer()) {
        return default_margin;
    }
    const auto margin = found->get<std::int64_t>();
    return margin < 0 || margin > most ? default_margin : static_cast<int>(margin);
}

// The rolling stock that "rollingStock" names (a built-in one or a rolling-stock file), read as
// `compile --rolling-stock` reads it. One that cannot be read is told to the user, and the
// timetable is then checked against the speed-limit bound.
std::shared_ptr<const rolling_stock> rolling_stock_of(const json& options,
                                                      request_context& context) {
    if (!options.is_object()) {
        return nullptr;
    }
    const auto found = options.find("rollingStock");
    if (found == options.end() || !found->is_string() || found->get<std::string>().empty()) {
        return nullptr;
    }
    auto stock = std::make_shared<rolling_stock>();
    if (const status loaded = load_rolling_stock(found->get<std::string>(), *stock); !loaded.ok()) {
        context.notify("window/showMessage",
                       {{"type", message_warning},
                        {"message", "rollingStock: " + loaded.message() +
                                        "; the timetable is checked against the speed limits"}});
        return nullptr;
    }
    return stock;
}

}  // namespace

void register_scenario_features(server_dispatcher& dispatcher, scenario_session& session,
                                const published_pair_observer& on_published,
                                const cursor_record_observer& on_cursor) {
    dispatcher.add_capabilities(
        {{"hoverProvider", true},
         {"documentHighlightProvider", true},
         {"documentSymbolProvider", true},
         {"completionProvider", {{"resolveProvider", false}}},
         {"semanticTokensProvider",
          {{"legend", {{"tokenTypes", token_types}, {"tokenModifiers", {"deprecated"}}}},
           {"full", true}}},
         {"documentFormattingProvider", true},
         {"codeActionProvider", {{"codeActionKinds", {"quickfix"}}}},
         {"codeLensProvider", {{"resolveProvider", false}}},
         {"inlayHintProvider", true}});
    dispatcher.add_notification("initialized", [&session](const json&, request_context& context) {
        const json& options = context.initialization_options();
        session.take_texts_as_utf8(options.is_object() && options.value("utf8", false));
        session.take_time_margin(time_margin_of(options));
        session.take_rolling_stock(rolling_stock_of(options, context));
    });
    for (const char* method : {"textDocument/didOpen", "textDocument/didChange"}) {
        dispatcher.add_notification(
            method, [&session, on_published](const json& params, request_context& context) {
                compile_and_publish(session, params, context, on_published);
            });
    }
    dispatcher.add_notification(
        "textDocument/didClose",
        [&session, on_published](const json& params, request_context& context) {
            after_close(session, params, context, on_published);
        });
    const auto request = [&](const char* method,
                             json (*handler)(scenario_session&, const json&, request_context&)) {
        dispatcher.add_request(
            method, [&session, handler](const json& params, request_context& context) {
                return request_outcome::success(handler(session, params, context));
            });
    };
    // A pair, not a structured binding: clang before 16 cannot capture a binding.
    for (const auto& feature : {std::pair{"textDocument/hover", &hover},
                                std::pair{"textDocument/documentHighlight", &document_highlight}}) {
        const auto handler = feature.second;
        dispatcher.add_request(feature.first, [&session, handler, on_cursor](
                                                  const json& params, request_context& context) {
            return request_outcome::success(handler(session, params, context, on_cursor));
        });
    }
    request("textDocument/documentSymbol", document_symbols);
    request("textDocument/completion", completion);
    request("textDocument/semanticTokens/full", semantic_tokens);
    request("textDocument/formatting", formatting);
    request("textDocument/codeAction", code_actions);
    request("textDocument/codeLens", code_lenses);
    request("textDocument/inlayHint", inlay_hints);
}

}  // namespace scenario::lsp
