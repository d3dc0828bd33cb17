// `documents`: the driver's three documents of an author's own scenario, made from its data.
// The two sources are compiled in memory as `check` compiles them (the same errors and
// warnings, the same exit status), then the train sheet and the slowdown order are written,
// and the route notes when there are none yet. A document in the folder with other content is
// the author's own work: without --force nothing is written.
#include <algorithm>
#include <cctype>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "app/compile_run.h"
#include "app/exit_status.h"
#include "app/number_option.h"
#include "app/other_content.h"
#include "app/subcommand.h"
#include "app/writing_lock.h"
#include "documents/document_model_of_compile.h"
#include "documents/fixed_columns.h"
#include "documents/generated_documents.h"
#include "source/code_page.h"
#include "source/file_access.h"
#include "source/folder_lock.h"
#include "source/visible_text.h"

namespace scenario {
namespace {

constexpr std::string_view documents_command_name = "documents";

struct documents_request {
    compile_request compile;
    bool force = false;
    std::string train_class = sheet_header{}.train_class;
    int mass_tonnes = std::stoi(sheet_header{}.mass_tonnes);
    std::optional<int> braked_percent;
    std::string rank = sheet_header{}.rank;
};

// The header's texts as the sheet holds them: Windows-1252, from the command line's UTF-8.
status header_of(const documents_request& request, sheet_header& header) {
    if (request.rank.size() != 1 ||
        std::isalpha(static_cast<unsigned char>(request.rank[0])) == 0) {
        return status::invalid_input("--rank " + visible_text(request.rank) +
                                     ": give one letter, such as B");
    }
    const std::string shown_class = visible_text(request.train_class);
    const code_page_conversion train_class = utf8_to_windows_1252(request.train_class);
    if (train_class.how != code_page_conversion::result::converted) {
        return status::invalid_input("--class " + shown_class +
                                     ": the text has a character that Windows-1252, the "
                                     "documents' code page, has no place for");
    }
    if (std::any_of(train_class.text.begin(), train_class.text.end(),
                    [](char c) { return is_control_byte(static_cast<unsigned char>(c)); })) {
        return status::invalid_input("--class " + shown_class +
                                     ": the text has a control character, which would break "
                                     "the sheet's lines");
    }
    if (train_class.text.size() > classification_box_width) {
        return status::invalid_input("--class " + shown_class + ": the sheet's box holds " +
                                     std::to_string(classification_box_width) +
                                     " characters, and the text has " +
                                     std::to_string(train_class.text.size()));
    }
    header.train_class = train_class.text;
    header.mass_tonnes = std::to_string(request.mass_tonnes);
    header.rank = request.rank;
    return status::success();
}

struct document_file {
    std::string path;
    std::string bytes;
    bool only_when_absent = false;  // the route notes
    std::vector<column_cut> cuts;
};

document_file document_of(std::string path, const generated_document& document,
                          bool only_when_absent) {
    return {std::move(path), compose_document(document.lines), only_when_absent, document.cuts};
}

std::vector<document_file> documents_of(const document_model& model, const std::string& folder,
                                        const scenario_identity& identity) {
    return {
        document_of(join_path(folder, train_sheet_name(identity)), generated_train_sheet(model),
                    false),
        document_of(join_path(folder, slowdown_order_name(identity)),
                    generated_slowdown_order(model), false),
        document_of(join_path(folder, route_notes_name(identity)), generated_route_notes(model),
                    true),
    };
}

// A text that a document's column cut (a station's name longer than the place column, say) is
// told, so that the author learns it from the command rather than from the page.
void tell_cuts(const document_file& document) {
    for (const column_cut& cut : document.cuts) {
        std::fprintf(stderr,
                     "scenario-builder %s: warning: %s cuts \"%s\" to \"%s\", the %s "
                     "characters that its column holds\n",
                     std::string(documents_command_name).c_str(),
                     visible_text(document.path).c_str(),
                     visible_text(windows_1252_to_utf8(cut.text)).c_str(),
                     visible_text(windows_1252_to_utf8(cut.shown)).c_str(),
                     std::to_string(cut.shown.size()).c_str());
    }
}

status write_documents(const std::vector<document_file>& documents, bool force) {
    std::vector<planned_file> planned;
    std::vector<const document_file*> to_write;
    for (const document_file& document : documents) {
        if (document.only_when_absent && !force && std::filesystem::exists(document.path)) {
            std::fprintf(stderr,
                         "scenario-builder %s: %s is kept: the route notes are written only when "
                         "there are none (--force replaces them)\n",
                         std::string(documents_command_name).c_str(), document.path.c_str());
            continue;
        }
        planned.push_back({document.path, document.bytes});
        to_write.push_back(&document);
    }
    if (!force) {
        if (const status kept = refuse_other_content(planned, ""); !kept.ok()) {
            return kept;
        }
    }
    for (const document_file* document : to_write) {
        if (const status written = replace_file(document->path, document->bytes); !written.ok()) {
            return written;
        }
        tell_cuts(*document);
    }
    return status::success();
}

int make_documents(documents_request request) {
    // The names first, as every command checks them, before the folder is locked.
    if (const status valid = check_compile_request(request.compile); !valid.ok()) {
        return report_failure(documents_command_name, valid);
    }
    sheet_header header;
    if (const status checked = header_of(request, header); !checked.ok()) {
        return report_failure(documents_command_name, checked);
    }
    // The folder is locked from before the sources are read until the documents are written,
    // as for every command that writes into it; a missing folder is the compile's to report.
    folder_lock lock;
    if (std::filesystem::is_directory(request.compile.folder)) {
        if (const status locked =
                lock_for_writing(documents_command_name, request.compile.folder, lock);
            !locked.ok()) {
            return report_failure(documents_command_name, locked);
        }
    }
    std::optional<std::vector<document_file>> documents;
    request.compile.write_compiled_files = false;
    request.compile.after = [&](const compile_context& context, const compile_report& report) {
        if (report.outcome.how != compile_outcome::end::compiled) {
            return;
        }
        sheet_header filled = header;
        const std::int32_t braked =
            request.braked_percent.value_or(context.record.voci[entry::length_and_train].valore1);
        filled.braked_percent = std::to_string(braked);
        documents = documents_of(document_model_of_compile(context, filled), context.options.folder,
                                 context.options.identity);
    };
    const int compiled = compile_scenario(request.compile, documents_command_name);
    if (!documents) {
        return compiled;
    }
    if (const status written = write_documents(*documents, request.force); !written.ok()) {
        return report_failure(documents_command_name, written);
    }
    return compiled;
}

}  // namespace

subcommand add_documents_command(CLI::App& app) {
    auto request = std::make_shared<documents_request>();
    CLI::App* parser = app.add_subcommand(
        "documents",
        "Compile DIR/R_linea.txt and DIR/R_T-.txt as `check` does and write the driver's "
        "documents of that scenario into DIR: the train sheet and the slowdown order, and the "
        "route notes when DIR has none");
    parser->add_option("--dir", request->compile.folder, "Folder of the sources and documents")
        ->required();
    parser->add_option("--route", request->compile.route, "Route identifier R")->required();
    parser->add_option("--train", request->compile.train, "Train number T")->required();
    parser->add_flag("--utf8", request->compile.utf8,
                     "Take station names and board texts as UTF-8, as `compile --utf8` does");
    parser->add_option("--rolling-stock", request->compile.rolling_stock,
                       "Time the train sheet by the run of this rolling-stock file (JSON), or "
                       "of a built-in one (regional, intercity, freight), from rest at each "
                       "timetabled station to a stop at the next, and check the timetable "
                       "against it, instead of the speed-limit bound");
    parser->add_flag("--force", request->force,
                     "Overwrite documents in DIR that hold other content, route notes included");
    parser->add_option("--class", request->train_class,
                       "Train classification in the sheet's box, up to " +
                           std::to_string(classification_box_width) +
                           " characters (default REGIONALE)");
    parser
        ->add_option("--mass", request->mass_tonnes,
                     "Blocked mass in whole tonnes, 1 to 999999 (default 300)")
        ->check(whole_number(1, 999999));
    parser
        ->add_option("--braked", request->braked_percent,
                     "Braked-mass percentage, 0 to 999 (default: the train file's)")
        ->check(whole_number(0, 999));
    parser->add_option("--rank", request->rank,
                       "Rank letter after the highest speed limit (default B)");
    parser->footer(
        "Exit status: as `check` (0 no error, 1 errors in the sources, the documents written "
        "all the same); 2 a source is missing or unreadable, the line file gives no grid, a "
        "rolling-stock file has a mistake, or a document in DIR holds other content (nothing is "
        "written: --force overwrites it); 64 "
        "usage error.");
    return {parser, [request] { return make_documents(*request); }};
}

}  // namespace scenario
