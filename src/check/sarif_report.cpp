// The SARIF report: one SARIF 2.1.0 log with one run, written when the run ends. Each
// diagnostic is a result whose rule is its code (an error's number, a warning's name), at the
// field that caused it, with the other records it concerns as related locations and the
// obvious mend as a fix. A scenario whose compile stopped without an error of the list that
// says so is a result of the rule "compile-stopped" at the source it concerns; a path that could
// not be read is a notification of the run's invocation, which then did not succeed.
//
// Columns count characters, which in the simulator's single-byte code page are the source's
// bytes; file names are relative references, as the paths were named, or file URIs when the
// paths were absolute.
#include <cctype>
#include <cstdio>
#include <map>
#include <nlohmann/json.hpp>
#include <string>

#include "check/scenario_report.h"
#include "source/code_page.h"

namespace scenario {
namespace {

using json = nlohmann::ordered_json;

// The rule of a stop that no diagnostic tells. rule_index registers it on first use like any
// diagnostic's code, so it takes its place in the same rules array.
constexpr const char* stopped_rule = "compile-stopped";

std::string uri_of(const std::string& path) {
    std::string generic = shown_as_utf8(path);
    for (char& c : generic) {
        if (c == '\\') {
            c = '/';
        }
    }
    std::string uri;
    if (!generic.empty() && generic[0] == '/') {
        uri = "file://";
    } else if (generic.size() > 1 && generic[1] == ':') {
        uri = "file:///";
    }
    // Every byte of the UTF-8 form outside letters, digits, "-._~" and the slash is
    // percent-encoded, so a space becomes "%20".
    for (const char c : generic) {
        const auto byte = static_cast<unsigned char>(c);
        if (std::isalnum(byte) != 0 || c == '-' || c == '.' || c == '_' || c == '~' || c == '/' ||
            (c == ':' && uri == "file:///")) {
            uri += c;
        } else {
            // Room for "%", two hex digits and the terminator: byte 0xE8 gives "%E8".
            char escaped[4];
            std::snprintf(escaped, sizeof escaped, "%%%02X", byte);
            uri += escaped;
        }
    }
    return uri;
}

// A region needs a line; a range of line 0 is the whole file and has none.
std::optional<json> region_of(const source_range& range) {
    if (range.line < 1) {
        return std::nullopt;
    }
    json region;
    region["startLine"] = range.line;
    // A column comes only with a known start column, and an end only when the end line is not
    // before the start. endColumn is raised to at least 1, so an end_column of 0 is written as 1.
    if (range.column >= 1) {
        region["startColumn"] = range.column;
        if (range.end_line >= range.line) {
            region["endLine"] = range.end_line;
            region["endColumn"] = std::max(range.end_column, 1);
        }
    }
    return region;
}

// The URI is always set; the region only when the range has a line. A default range {} therefore
// points at the whole file.
json physical_location(const std::string& file, const source_range& range) {
    json location;
    location["artifactLocation"] = {{"uri", uri_of(file)}};
    if (auto region = region_of(range)) {
        location["region"] = std::move(*region);
    }
    return location;
}

class sarif_report final : public scenario_report {
  public:
    sarif_report(std::FILE* out, std::string version) : out_(out), version_(std::move(version)) {}

    // An unreadable scenario was not compiled. It yields only a notification and no results, and
    // the return skips everything else.
    void add(const checked_scenario& scenario) override {
        if (!scenario.unreadable.empty()) {
            notify(scenario.unreadable_source.empty() ? scenario.train_source
                                                      : scenario.unreadable_source,
                   scenario.unreadable);
            return;
        }
        for (const diagnostic& told : scenario.diagnostics) {
            results_.push_back(result_of(told));
        }
        // The counts left out have no result of their own, so they become a note-level
        // notification against the train source.
        if (const std::string not_shown = not_shown_text(scenario); !not_shown.empty()) {
            notify(scenario.train_source,
                   not_shown + ": a compile reports its first thousand errors and warnings",
                   "note");
        }
        // When stop_listed is set, an error of the list already tells the stop. Otherwise a result
        // of stopped_rule goes at stop_file, or at the train source when that is empty, with no
        // region.
        if (!scenario.stopped.empty() && !scenario.stop_listed) {
            json result;
            result["ruleId"] = stopped_rule;
            result["ruleIndex"] = rule_index(stopped_rule, "error");
            result["level"] = "error";
            result["message"] = {{"text", shown_as_utf8(scenario.stopped)}};
            result["locations"] =
                json::array({{{"physicalLocation",
                               physical_location(scenario.stop_file.empty() ? scenario.train_source
                                                                            : scenario.stop_file,
                                                 {})}}});
            results_.push_back(std::move(result));
        }
    }

    void add_unreadable(const unreadable_path& path) override { notify(path.path, path.message); }

    // The whole log is built and written here. The members are moved out, so a second call would
    // write empty rules, results and notifications.
    void finish(const check_totals& /*totals*/, int exit_status) override {
        json driver;
        driver["name"] = "scenario-builder";
        driver["version"] = version_;
        driver["rules"] = std::move(rules_);
        json invocation;
        // Only exit statuses 0 and 1 count as a successful execution; any other marks the
        // invocation as failed.
        invocation["executionSuccessful"] = exit_status == 0 || exit_status == 1;
        invocation["exitCode"] = exit_status;
        if (!notifications_.empty()) {
            invocation["toolExecutionNotifications"] = std::move(notifications_);
        }
        json run;
        run["tool"] = {{"driver", std::move(driver)}};
        run["invocations"] = json::array({std::move(invocation)});
        run["columnKind"] = "unicodeCodePoints";
        run["results"] = std::move(results_);
        json log;
        log["$schema"] = "https://json.schemastore.org/sarif-2.1.0.json";
        log["version"] = "2.1.0";
        log["runs"] = json::array({std::move(run)});
        const std::string text = log.dump(2) + "\n";
        std::fwrite(text.data(), 1, text.size(), out_);
        std::fflush(out_);
    }

  private:
    // try_emplace offers rules_.size() as the index. When the code is new, the rule is appended at
    // exactly that position. The first level seen for a code fixes its defaultConfiguration. Codes
    // "16", "unread-key", "16" give indices 0, 1, 0.
    std::size_t rule_index(const std::string& code, const char* level) {
        const auto [found, added] = rule_indices_.try_emplace(code, rules_.size());
        if (added) {
            json rule;
            rule["id"] = code;
            rule["defaultConfiguration"] = {{"level", level}};
            rules_.push_back(std::move(rule));
        }
        return found->second;
    }

    // Locations are set only when the diagnostic names a file. A note without a file keeps its
    // message but has no physical location.
    json result_of(const diagnostic& told) {
        const char* level = told.level == severity::error ? "error" : "warning";
        json result;
        result["ruleId"] = told.code;
        result["ruleIndex"] = rule_index(told.code, level);
        result["level"] = level;
        result["message"] = {{"text", shown_as_utf8(told.message)}};
        if (!told.file.empty()) {
            result["locations"] =
                json::array({{{"physicalLocation", physical_location(told.file, told.range)}}});
        }
        if (!told.related.empty()) {
            json related = json::array();
            for (const diagnostic_note& note : told.related) {
                json location;
                // The size before the push numbers the related locations 0, 1, 2 in the order of
                // the notes.
                location["id"] = related.size();
                if (!note.file.empty()) {
                    location["physicalLocation"] = physical_location(note.file, note.range);
                }
                location["message"] = {{"text", shown_as_utf8(note.message)}};
                related.push_back(std::move(location));
            }
            result["relatedLocations"] = std::move(related);
        }
        // A fix needs the diagnostic's file for its artifact and a fix range with a line for its
        // deleted region. Lacking either, the result carries no fix.
        if (told.fix && !told.file.empty()) {
            if (auto region = region_of(told.fix->range)) {
                json replacement;
                replacement["deletedRegion"] = std::move(*region);
                replacement["insertedContent"] = {{"text", shown_as_utf8(told.fix->replacement)}};
                json change;
                change["artifactLocation"] = {{"uri", uri_of(told.file)}};
                change["replacements"] = json::array({std::move(replacement)});
                json fix;
                fix["description"] = {{"text", shown_as_utf8(told.fix->title)}};
                fix["artifactChanges"] = json::array({std::move(change)});
                result["fixes"] = json::array({std::move(fix)});
            }
        }
        return result;
    }

    // The path is prefixed to the message, because a notification here carries no location of its
    // own.
    void notify(const std::string& path, const std::string& message, const char* level = "error") {
        json notification;
        notification["level"] = level;
        notification["message"] = {{"text", shown_as_utf8(path + ": " + message)}};
        notifications_.push_back(std::move(notification));
    }

    std::FILE* out_;
    std::string version_;
    json rules_ = json::array();
    // Maps each rule id to its position in rules_, so a code seen again reuses its rule.
    std::map<std::string, std::size_t> rule_indices_;
    json results_ = json::array();
    json notifications_ = json::array();
};

}  // namespace

// The version written as the driver's version comes from the settings.
std::unique_ptr<scenario_report> make_sarif_report(std::FILE* out,
                                                   const report_settings& settings) {
    return std::make_unique<sarif_report>(out, settings.tool_version);
}

}  // namespace scenario
