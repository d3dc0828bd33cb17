// The compile's errors and warnings for the page, each with the place on the line it concerns:
// the position that an error code carries, or else the position written in the record on the
// diagnostic's source line, and where the compile stopped reading a source.
#include <charconv>
#include <map>
#include <utility>

#include "compiler/keywords.h"
#include "source/code_page.h"
#include "view/view_json.h"

namespace scenario::view {
namespace {

using line_key = std::pair<std::string, std::int32_t>;

// The position that the author wrote in each record that placed an object, by its file and
// line; a record that placed several objects wrote one position.
std::map<line_key, std::int64_t> placed_records(const view_inputs& inputs) {
    std::map<line_key, std::int64_t> placed;
    if (inputs.origins == nullptr || inputs.tables == nullptr) {
        return placed;
    }
    const auto note = [&](const record_origin& origin) {
        if (origin.known() && origin.kind->positioned && !origin.added_by_grid_pass) {
            placed.emplace(line_key{source_name(inputs, origin.file), origin.line},
                           origin.position);
        }
    };
    for (std::size_t cell = 0; cell < inputs.tables->celle.size(); ++cell) {
        note(inputs.origins->cell(cell));
    }
    for (std::size_t entry = 0; entry < numero_voci; ++entry) {
        note(inputs.origins->entry(entry));
    }
    return placed;
}

// The line as the compile read it; empty when the diagnostic points at no line.
std::string quoted_line(const view_inputs& inputs, const std::string& file, int line) {
    if (inputs.sources == nullptr || file.empty() || line <= 0) {
        return "";
    }
    const source_text* text = inputs.sources->find(file);
    if (text == nullptr) {
        return "";
    }
    const std::optional<std::string_view> quoted = text->line(line);
    return quoted ? std::string(*quoted) : "";
}

// The record's position on a stop's line or the lines before it: the last record of the file
// that placed an object, up to the stop.
std::optional<std::int64_t> last_placed_before(const view_inputs& inputs, const std::string& file,
                                               std::int32_t line) {
    std::optional<std::int64_t> metre;
    std::int32_t found_line = 0;
    for (const auto& [key, position] : placed_records(inputs)) {
        if (key.first == file && key.second <= line && key.second >= found_line) {
            found_line = key.second;
            metre = position;
        }
    }
    return metre;
}

}  // namespace

std::optional<std::int64_t> written_position(std::string_view line, bool in_line_file) {
    const std::size_t comma = line.find(',');
    if (comma == std::string_view::npos) {
        return std::nullopt;
    }
    const std::string_view key = line.substr(0, comma);
    const std::size_t first = key.find_first_not_of(" \t");
    if (first == std::string_view::npos || key[first] == '-') {
        return std::nullopt;  // a comment
    }
    const keyword* kind = nullptr;
    for (const keyword* candidate :
         keywords_read_in(in_line_file ? source_part::line_records : source_part::train_records)) {
        if (candidate->named_by(key)) {
            kind = candidate;
            break;
        }
    }
    if (kind == nullptr || kind->setting || !kind->positioned) {
        return std::nullopt;
    }
    std::string_view value = line.substr(comma + 1);
    value.remove_prefix(std::min(value.find_first_not_of(" \t"), value.size()));
    std::int64_t position = 0;
    const auto [end, error] = std::from_chars(value.data(), value.data() + value.size(), position);
    if (error != std::errc{} || end == value.data()) {
        return std::nullopt;
    }
    return position;
}

json stop_json(const view_inputs& inputs, const json& diagnostics, double from_metre) {
    if (inputs.extents == nullptr || inputs.diagnostics == nullptr) {
        return nullptr;
    }
    // The line file first: a stop there leaves the train file unread.
    const reading_extent* stop = nullptr;
    for (const std::string& source : {inputs.line_source, inputs.train_source}) {
        for (const reading_extent& extent : *inputs.extents) {
            if (stop == nullptr && !extent.read_to_end && file_name(extent.path) == source) {
                stop = &extent;
            }
        }
    }
    if (stop == nullptr) {
        return nullptr;
    }
    const std::string file = file_name(stop->path);
    const std::int32_t line = stop->last_read.line;
    // The error of the stop's line; what a scan past the stop found is not it.
    json index = nullptr;
    json metre = nullptr;
    for (std::size_t i = 0; i < diagnostics.size(); ++i) {
        const json& d = diagnostics[i];
        if (d["severity"] == "error" && d["file"] == file && d["line"] == line &&
            !inputs.diagnostics->at(i).beyond_compiled_part) {
            index = i;
            metre = d["metre"];
        }
    }
    if (metre.is_null()) {
        const std::optional<std::int64_t> placed = last_placed_before(inputs, file, line);
        metre = placed ? json(*placed) : json(from_metre);
    }
    return {{"file", file}, {"line", line}, {"metre", metre}, {"diagnostic", index}};
}

std::string file_name(std::string_view path) {
    const std::size_t slash = path.find_last_of("/\\");
    return std::string(slash == std::string_view::npos ? path : path.substr(slash + 1));
}

json diagnostics_json(const view_inputs& inputs) {
    json array = json::array();
    if (inputs.diagnostics == nullptr) {
        return array;
    }
    const std::map<line_key, std::int64_t> placed = placed_records(inputs);
    for (const diagnostic& d : *inputs.diagnostics) {
        const std::string file = file_name(d.file);
        std::optional<std::int64_t> metre;
        const std::string source_line = quoted_line(inputs, d.file, d.range.line);
        if (d.posizione) {
            metre = *d.posizione;
        } else if (const auto found = placed.find({file, d.range.line}); found != placed.end()) {
            metre = found->second;
        } else {
            // A record that placed no object (a gradient, a speed limit, a record refused or
            // read past the stop) still wrote where it stands.
            metre = written_position(source_line, !file.empty() && file == inputs.line_source);
        }
        json related = json::array();
        for (const diagnostic_note& note : d.related) {
            related.push_back({file_name(note.file), note.range.line, shown_as_utf8(note.message)});
        }
        array.push_back({{"severity", d.level == severity::error ? "error" : "warning"},
                         {"code", d.code},
                         {"file", file},
                         {"line", d.range.line},
                         {"column", d.range.column},
                         {"message", shown_as_utf8(d.message)},
                         {"source_line", shown_as_utf8(source_line)},
                         {"related", std::move(related)},
                         {"metre", metre ? json(*metre) : json(nullptr)}});
    }
    return array;
}

}  // namespace scenario::view
