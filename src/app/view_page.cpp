#include "app/view_page.h"

#include "app/exit_status.h"
#include "view/compile_view.h"

namespace scenario {

view_page view_page_of(const compile_context& context, const compile_report& report,
                       std::string title) {
    view_page page;
    page.title = std::move(title);
    if (report.outcome.how == compile_outcome::end::no_grid || !context.record.has_grid()) {
        page.unusable = "there is no line to show: " + report.outcome.message;
        page.diagnostics_json = view::diagnostics_of_compile(context, report.diagnostics);
        return page;
    }
    if (const status made = view::view_data_of_compile(context, report.diagnostics, page.data_json);
        !made.ok()) {
        page.data_json.clear();
        page.unusable = made.message();
        page.diagnostics_json = view::diagnostics_of_compile(context, report.diagnostics);
    }
    return page;
}

std::string data_to_publish(const view_page& page, std::string& shown) {
    if (!page.data_json.empty()) {
        shown = page.data_json;
        return page.data_json;
    }
    if (page.unusable.empty() || shown.empty()) {
        return "";
    }
    return view::stale_view_data(shown, page.diagnostics_json, page.unusable);
}

int compile_view_page(compile_request request, std::string_view command, view_page& page,
                      compile_tally* tally) {
    page = view_page{};
    std::string unusable;
    request.after = [&](const compile_context& context, const compile_report& report) {
        page = view_page_of(context, report, std::string());
        unusable = page.unusable;
    };
    const int compiled = compile_scenario(request, command, tally);
    page.title = request.route + ", train " + request.train;
    if (compiled == exit_status::fatal || compiled == exit_status::usage) {
        page.data_json.clear();
        return compiled;
    }
    if (!unusable.empty()) {
        tell_failure(command, unusable);
        return exit_status::fatal;
    }
    return compiled;
}

}  // namespace scenario
