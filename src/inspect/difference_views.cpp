// The difference of two scenarios as text, one change a line (an added or removed object
// with all its values), and as JSON with the same content.
#include <cstdio>
#include <string>

#include "inspect/author_json.h"
#include "inspect/author_views.h"
#include "inspect/view_text.h"

namespace scenario {
namespace {

// Continuation lines of a wrapped change start with four spaces.
constexpr std::size_t continuation_indent = 4;

// Appends the parts one by one, with a comma after every part but the last. A new line starts when
// the next part would pass view_line_width. That happens only once the current line holds more
// than the indent, so an overlong part still sits on a line of its own instead of producing an
// empty line.
void write_wrapped_parts(std::ostream& out, std::string line,
                         const std::vector<std::string>& parts) {
    for (std::size_t k = 0; k < parts.size(); ++k) {
        const std::string part = parts[k] + (k + 1 < parts.size() ? "," : "");
        if (line.size() + 1 + part.size() > view_line_width && line.size() > continuation_indent) {
            out << line << '\n';
            line = std::string(continuation_indent, ' ') + part;
        } else {
            line += " " + part;
        }
    }
    out << line << '\n';
}

// An absent value, such as the old side of an added field, prints as "none".
std::string optional_text(const std::optional<field_value>& field) {
    return field ? value_text(*field) : "none";
}

std::string change_text(const field_change& change) {
    return change.name + " " + optional_text(change.old_value) + " -> " +
           optional_text(change.new_value);
}

// The head is the place alone, or the name followed by the place.
std::string head_of(const described_object& object) {
    return object.name.empty() ? place_text(object.at)
                               : object.name + " at " + place_text(object.at);
}

// The field "nome" is skipped because head_of already shows the name.
std::vector<std::string> all_fields(const described_object& object) {
    std::vector<std::string> parts;
    for (const field_value& field : object.fields) {
        if (field.name != "nome") {
            parts.push_back(field.name + " " + value_text(field));
        }
    }
    return parts;
}

// changed, and any value outside the listed enumerators, falls through to "changed".
const char* change_word(change_kind how) {
    switch (how) {
        case change_kind::added:
            return "added";
        case change_kind::removed:
            return "removed";
        case change_kind::moved:
            return "moved";
        case change_kind::changed:
            break;
    }
    return "changed";
}

// Added and removed objects list every field of the object that exists. A moved object shows its
// old and new places in the head. A changed object lists its field changes under the old object's
// head.
void write_object_change(std::ostream& out, const object_change& change) {
    const std::string word = std::string(change_word(change.how)) + " " + change.category + " ";
    if (change.how == change_kind::added) {
        write_wrapped_parts(out, word + head_of(*change.new_object) + ":",
                            all_fields(*change.new_object));
        return;
    }
    if (change.how == change_kind::removed) {
        write_wrapped_parts(out, word + head_of(*change.old_object) + ":",
                            all_fields(*change.old_object));
        return;
    }
    std::vector<std::string> parts;
    for (const field_change& field : change.fields) {
        // For a moved object the position change is left out, since the head already shows from
        // and to.
        if (change.how != change_kind::moved || field.name != "position") {
            parts.push_back(change_text(field));
        }
    }
    if (change.how == change_kind::moved) {
        // The colon is added only when other field changes follow. A pure move therefore reads
        // "moved ... from X to Y".
        write_wrapped_parts(out,
                            word + "from " + place_text(change.old_object->at) + " to " +
                                place_text(change.new_object->at) + (parts.empty() ? "" : ":"),
                            parts);
        return;
    }
    write_wrapped_parts(out, word + head_of(*change.old_object) + ":", parts);
}

std::string series_value(const std::optional<int>& value, const std::string& unit) {
    return value ? std::to_string(*value) + (unit.empty() ? "" : " " + unit) : "none";
}

// When only one scenario has a plan, only that is said. "first" means the old scenario.
void write_plan_change(std::ostream& out, const plan_change& plan) {
    if (!plan.old_has_plan || !plan.new_has_plan) {
        out << "plan: only the " << (plan.old_has_plan ? "first" : "second")
            << " scenario has one; the other was compiled without the line\n";
        return;
    }
    std::string text = "plan: ";
    // A parting metre exists only when a differing row had positions on both sides. Otherwise the
    // lines agree wherever both are filled.
    if (plan.first_parting_metre) {
        text += format_text(
            "the two lines part at metre %lld; the largest distance between them is "
            "%.3f m, at metre %lld",
            static_cast<long long>(*plan.first_parting_metre), plan.largest_distance,
            static_cast<long long>(plan.largest_distance_metre));
    } else {
        text += "the two lines run together wherever both have a position";
    }
    // Row ranges are shown only when the plans' last rows differ.
    if (plan.old_last_row != plan.new_last_row) {
        text += format_text("; rows 0..%lld -> 0..%lld", static_cast<long long>(plan.old_last_row),
                            static_cast<long long>(plan.new_last_row));
    }
    out << text << '\n';
}

}  // namespace

// Writes general changes, then objects, series, the plan, and the raw compiled fields, in that
// order.
void print_difference_text(std::ostream& out, const scenario_difference& difference) {
    for (const field_change& change : difference.general) {
        out << "changed " << change_text(change) << '\n';
    }
    for (const object_change& change : difference.objects) {
        write_object_change(out, change);
    }
    for (const series_change& change : difference.series) {
        // A run covers whole cells, so its end is the start of the cell after last_cell. Cells
        // 10..11 print as 10*cell_metres .. 12*cell_metres.
        out << "changed " << change.series << " at " << change.first_cell * cell_metres << " .. "
            << (change.last_cell + 1) * cell_metres << " m (cells " << change.first_cell << ".."
            << change.last_cell << "): " << series_value(change.old_value, change.unit) << " -> "
            << series_value(change.new_value, change.unit) << '\n';
    }
    if (difference.plan) {
        write_plan_change(out, *difference.plan);
    }
    for (const raw_change& change : difference.raw) {
        out << "changed in the compiled files: " << change.where << " " << change.old_value
            << " -> " << change.new_value << '\n';
    }
    // raw_total counts every differing compiled field, while raw holds at most ten. A total of 25
    // prints "and 15 more ...".
    if (difference.raw_total > difference.raw.size()) {
        out << "and " << difference.raw_total - difference.raw.size()
            << " more fields of the compiled files\n";
    }
}

namespace {

// An absent value becomes JSON null, not a missing key.
author_json optional_json(const std::optional<field_value>& field) {
    return field ? value_json(*field) : author_json(nullptr);
}

// Each change carries both its display name and the key that field_key derives from it.
author_json field_change_json(const field_change& change) {
    return {{"name", change.name},
            {"key", field_key(change.name)},
            {"old", optional_json(change.old_value)},
            {"new", optional_json(change.new_value)}};
}

// Old and new objects are both included in full, with null on the side that does not exist.
author_json object_change_json(const object_change& change) {
    author_json fields = author_json::array();
    for (const field_change& field : change.fields) {
        fields.push_back(field_change_json(field));
    }
    return {{"change", change_word(change.how)},
            {"category", change.category},
            {"old", change.old_object ? object_json(*change.old_object) : author_json(nullptr)},
            {"new", change.new_object ? object_json(*change.new_object) : author_json(nullptr)},
            {"fields", std::move(fields)}};
}

author_json optional_number(const std::optional<int>& value) {
    return value ? author_json(*value) : author_json(nullptr);
}

// null when the plans show no change. first_parting_metre is null when no row parted with
// positions on both sides.
author_json plan_json(const std::optional<plan_change>& plan) {
    if (!plan) {
        return nullptr;
    }
    return {
        {"old_has_plan", plan->old_has_plan},
        {"new_has_plan", plan->new_has_plan},
        {"first_parting_metre", plan->first_parting_metre ? author_json(*plan->first_parting_metre)
                                                          : author_json(nullptr)},
        {"largest_distance_m", plan->largest_distance},
        {"largest_distance_metre", plan->largest_distance_metre},
        {"old_last_row", plan->old_last_row},
        {"new_last_row", plan->new_last_row}};
}

}  // namespace

// Every list is always present, possibly empty. "same" mirrors difference.empty().
// compiled_fields_total tells how many differing fields exist beyond the ones listed.
void print_difference_json(std::ostream& out, const scenario_difference& difference) {
    author_json json = author_json::object();
    json["same"] = difference.empty();
    author_json general = author_json::array();
    for (const field_change& change : difference.general) {
        general.push_back(field_change_json(change));
    }
    json["general"] = std::move(general);
    author_json objects = author_json::array();
    for (const object_change& change : difference.objects) {
        objects.push_back(object_change_json(change));
    }
    json["objects"] = std::move(objects);
    author_json series = author_json::array();
    for (const series_change& change : difference.series) {
        // from_m and to_m use the same whole-cell bounds as the text view.
        series.push_back({{"series", change.series},
                          {"unit", change.unit},
                          {"from_m", change.first_cell * cell_metres},
                          {"to_m", (change.last_cell + 1) * cell_metres},
                          {"first_cell", change.first_cell},
                          {"last_cell", change.last_cell},
                          {"old", optional_number(change.old_value)},
                          {"new", optional_number(change.new_value)}});
    }
    json["series"] = std::move(series);
    json["plan"] = plan_json(difference.plan);
    author_json raw = author_json::array();
    for (const raw_change& change : difference.raw) {
        raw.push_back(
            {{"where", change.where}, {"old", change.old_value}, {"new", change.new_value}});
    }
    json["compiled_fields"] = std::move(raw);
    json["compiled_fields_total"] = difference.raw_total;
    out << json.dump(2) << '\n';
}

}  // namespace scenario
