/*
 * Holds what the four formats share: the run's tally, the lookup of a format by its command-line
 * name and the choice of its maker, and the scenario, not-shown and total lines that the text and
 * github formats print. A line_report ends a run with the total line when scenario lines are asked
 * for.
 */
#include "check/scenario_report.h"

#include "source/code_page.h"
#include "source/visible_text.h"

namespace scenario {
namespace {

// Appends "s" unless the count is 1: counted(0, "error") gives "0 errors", counted(1, "warning")
// gives "1 warning".
std::string counted(std::size_t count, std::string_view noun) {
    return std::to_string(count) + " " + std::string(noun) + (count == 1 ? "" : "s");
}

}  // namespace

// Every scenario adds its counts. It then falls into at most one class, tested in order:
// unreadable, failed, warnings only. clean() subtracts all three classes, so they must stay
// disjoint. A scenario whose warnings failed it under --werror counts as failed.
void check_totals::add(const checked_scenario& scenario) {
    ++scenarios;
    errors += scenario.errors;
    warnings += scenario.warnings;
    if (!scenario.unreadable.empty()) {
        ++unreadable;
        ++unread_scenarios;
    } else if (scenario.failed) {
        ++failed;
    } else if (scenario.warnings > 0) {
        ++with_warnings_only;
    }
}

std::optional<report_format> report_format_named(std::string_view name) {
    if (name == "text") {
        return report_format::text;
    }
    if (name == "json") {
        return report_format::json;
    }
    if (name == "sarif") {
        return report_format::sarif;
    }
    if (name == "github") {
        return report_format::github;
    }
    return std::nullopt;
}

// Text is both its own case and the fallback, so a value outside the enum gets the text report.
std::unique_ptr<scenario_report> make_report(report_format format, std::FILE* out,
                                             const report_settings& settings) {
    switch (format) {
        case report_format::json:
            return make_json_report(out, settings);
        case report_format::sarif:
            return make_sarif_report(out, settings);
        case report_format::github:
            return make_github_report(out, settings);
        case report_format::text:
            break;
    }
    return make_text_report(out, settings);
}

// An unreadable scenario shows its reason in place of counts. Otherwise both counts show even when
// zero, as in "DIR/R_T-.txt: 2 errors, 0 warnings (5 errors not shown); stopped: WHY".
std::string scenario_line(const checked_scenario& scenario) {
    if (!scenario.unreadable.empty()) {
        return visible_text(
            shown_as_utf8(scenario.train_source + ": not read: " + scenario.unreadable));
    }
    std::string line = scenario.train_source + ": " + counted(scenario.errors, "error") + ", " +
                       counted(scenario.warnings, "warning");
    if (const std::string not_shown = not_shown_text(scenario); !not_shown.empty()) {
        line += " (" + not_shown + ")";
    }
    if (!scenario.stopped.empty()) {
        line += "; stopped: " + scenario.stopped;
    }
    return visible_text(shown_as_utf8(line));
}

// With 0 errors and 3 warnings left out this gives "3 warnings not shown"; with both at 0, an
// empty string.
std::string not_shown_text(const checked_scenario& scenario) {
    std::string text;
    if (scenario.errors_not_shown > 0) {
        text = counted(scenario.errors_not_shown, "error");
    }
    if (scenario.warnings_not_shown > 0) {
        text += (text.empty() ? "" : " and ") + counted(scenario.warnings_not_shown, "warning");
    }
    return text.empty() ? text : text + " not shown";
}

std::string total_line(const check_totals& totals) {
    const std::size_t clean = totals.clean();
    // "clean" and the two class counts take no plural, so they skip counted.
    std::string line = "check: " + counted(totals.scenarios, "scenario") + ", " +
                       std::to_string(clean) + " clean, " +
                       std::to_string(totals.with_warnings_only) + " with warnings, " +
                       std::to_string(totals.failed) + " failed; " +
                       counted(totals.errors, "error") + ", " + counted(totals.warnings, "warning");
    if (totals.unreadable > 0) {
        line += "; " + counted(totals.unreadable, "path") + " unreadable";
    }
    return line;
}

void put_text(std::FILE* out, const std::string& text) {
    std::fwrite(text.data(), 1, text.size(), out);
}

// The stream is flushed even when no total line is written.
void line_report::finish(const check_totals& totals, int /*exit_status*/) {
    if (scenario_lines_) {
        put(total_line(totals) + "\n");
    }
    std::fflush(out_);
}

}  // namespace scenario
