/*
 * Records a compile's errors, refused texts and warnings, keeping up to most_errors_kept and
 * most_warnings_kept of each within the compiled part and as many again beyond it, and only
 * counting the rest. Each record call sets codice_errore, kept or not, and posizione_errore when a
 * position is given. A shared found_ counter orders everything noted. latest_ and latest_index_
 * remember which list and slot took the last entry, so relate_latest can attach places to it.
 * add_beyond_compiled_part merges in a scan's state without what this one already told, and
 * stand_at_compile_stop with marking_beyond_compiled_part decides whether an error lies beyond.
 */
#include "compiler/error_state.h"

#include <algorithm>
#include <string>
#include <string_view>
#include <unordered_set>
#include <utility>

namespace scenario {

recorded_error& error_state::record(const error_code_entry& code,
                                    std::optional<std::int32_t> posizione, source_point where,
                                    std::string detail) {
    // A code without a position drops any given position, so neither the entry nor
    // posizione_errore gets one.
    if (!code.has_position) {
        posizione.reset();
    }
    codice_errore = code.codice;
    if (posizione) {
        posizione_errore = *posizione;
    }
    // Decided before the keep check because beyond_for_error counts errors at the compile stop,
    // and which budget applies depends on it.
    const bool beyond = beyond_for_error();
    recorded_error error{code.codice, posizione, std::move(where), std::move(detail), beyond,
                         found_++,    {}};
    // An error that is not kept goes into a single slot that the next such error overwrites.
    // latest_error still returns it, but relate_latest ignores it.
    if (!keep_error(beyond)) {
        error_not_kept_ = std::move(error);
        latest_error_kept_ = false;
        latest_ = noted::error_not_kept;
        return error_not_kept_;
    }
    latest_error_kept_ = true;
    recorded_error& kept = errors_.emplace_back(std::move(error));
    latest_ = noted::error;
    latest_index_ = errors_.size() - 1;
    return kept;
}

bool error_state::keep_error(bool beyond) {
    // Separate budgets: after 1000 errors within the compiled part, an error beyond it is still
    // kept.
    std::size_t& kept = beyond ? errors_kept_beyond_ : errors_kept_within_;
    if (kept >= most_errors_kept) {
        ++errors_not_kept_;
        errors_not_kept_beyond_ += beyond ? 1 : 0;
        return false;
    }
    ++kept;
    return true;
}

const recorded_error* error_state::latest_error() const {
    if (!latest_error_kept_) {
        return &error_not_kept_;
    }
    // Before any error is noted, latest_error_kept_ is true and the list is empty, which gives
    // null.
    return errors_.empty() ? nullptr : &errors_.back();
}

bool error_state::keeps_more_warnings() const {
    return (marking_beyond_compiled_part ? warnings_kept_beyond_ : warnings_kept_within_) <
           most_warnings_kept;
}

recorded_warning& error_state::warn(const warning_code_entry& code, source_point where,
                                    std::string message) {
    // Set even for a warning that is not kept, so the exit status still reflects it.
    lost_a_part_ = lost_a_part_ || code.loses_a_part;
    if (!keeps_more_warnings()) {
        // Only what may be asked of a warning just noted: its code.
        ++warnings_not_kept_;
        warnings_not_kept_beyond_ += marking_beyond_compiled_part ? 1 : 0;
        ++found_;
        // Reset so that no place or fix from an earlier dropped warning stays on the scratch
        // entry.
        not_kept_ = {};
        not_kept_.code = code.code;
        not_kept_.loses_a_part = code.loses_a_part;
        latest_ = noted::warning_not_kept;
        return not_kept_;
    }
    ++(marking_beyond_compiled_part ? warnings_kept_beyond_ : warnings_kept_within_);
    recorded_warning& warning = warnings_.emplace_back();
    warning.where = std::move(where);
    warning.message = std::move(message);
    warning.beyond_compiled_part = marking_beyond_compiled_part;
    warning.found = found_++;
    warning.code = code.code;
    warning.loses_a_part = code.loses_a_part;
    latest_ = noted::warning;
    latest_index_ = warnings_.size() - 1;
    return warning;
}

bool error_state::lost_a_part() const {
    return lost_a_part_;
}

void error_state::relate_latest(source_point where, std::string message) {
    const auto relate = [&](auto& entry) {
        // Places without a file and the entry's own place are skipped.
        if (!where.file.empty() && !(where == entry.where)) {
            entry.related.push_back({std::move(where), std::move(message)});
        }
    };
    switch (latest_) {
        case noted::error:
            relate(errors_[latest_index_]);
            break;
        case noted::warning:
            relate(warnings_[latest_index_]);
            break;
        case noted::text_error:
            relate(text_errors_[latest_index_]);
            break;
        case noted::nothing:
        case noted::warning_not_kept:
        case noted::error_not_kept:
            break;
    }
}

void error_state::refuse_text(source_point where, std::string message) {
    // Counted whether or not kept. A refused text uses the error budget but leaves codice_errore
    // and posizione_errore as they are.
    ++texts_refused_;
    const bool beyond = beyond_for_error();
    if (!keep_error(beyond)) {
        ++found_;
        latest_ = noted::error_not_kept;
        return;
    }
    text_errors_.push_back(
        {0, std::nullopt, std::move(where), std::move(message), beyond, found_++, {}});
    latest_ = noted::text_error;
    latest_index_ = text_errors_.size() - 1;
}

void error_state::stand_at_compile_stop(bool at_stop) {
    // The count restarts only on entering the stop, so repeated true calls keep counting.
    if (at_stop && !at_compile_stop_) {
        errors_at_compile_stop_ = 0;
    }
    at_compile_stop_ = at_stop;
}

bool error_state::beyond_for_error() {
    if (at_compile_stop_) {
        // At the stop the first error gives false (within) and each later one gives true (beyond).
        return errors_at_compile_stop_++ > 0;
    }
    return marking_beyond_compiled_part;
}

bool operator==(const source_point& a, const source_point& b) {
    return a.file == b.file && a.line == b.line && a.column == b.column;
}

namespace {

// What makes two notes the same: the same message at the same place. Looked up in a set, so
// that a compile with many errors is not compared pair by pair with its scan.
std::string told_key(const source_point& where, std::string_view message) {
    std::string key = where.file;
    // The zero bytes keep the file name, place and message from running into one another.
    key += '\0';
    key += std::to_string(where.line);
    key += ':';
    key += std::to_string(where.column);
    key += '\0';
    key += message;
    return key;
}

}  // namespace

void error_state::add_beyond_compiled_part(const error_state& scan) {
    std::unordered_set<std::string> told;
    // The scan's errors are checked against this state's errors and text errors together.
    for (const auto* list : {&errors_, &text_errors_}) {
        for (const recorded_error& error : *list) {
            told.insert(told_key(error.where, error.detail));
        }
    }
    for (const auto* list : {&scan.errors_, &scan.text_errors_}) {
        for (const recorded_error& error : *list) {
            // Only what the scan marked beyond the compiled part is taken; the rest is what this
            // compile already found.
            if (error.beyond_compiled_part && !told.contains(told_key(error.where, error.detail))) {
                errors_beyond_.push_back(error);
            }
        }
    }
    told.clear();
    for (const recorded_warning& warning : warnings_) {
        told.insert(told_key(warning.where, warning.message));
    }
    for (const recorded_warning& warning : scan.warnings_) {
        if (warning.beyond_compiled_part &&
            !told.contains(told_key(warning.where, warning.message))) {
            warnings_beyond_.push_back(warning);
        }
    }
    // The scan counts only what it could not keep beyond the compiled part: what it left out
    // before it is what this compile noted itself.
    warnings_not_kept_ += scan.warnings_not_kept_beyond_;
    errors_not_kept_ += scan.errors_not_kept_beyond_;
}

}  // namespace scenario
