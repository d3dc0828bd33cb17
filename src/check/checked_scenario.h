// What checking one scenario found, in the form that every report of `check` and `compile`
// prints: where its sources are, how its compile ended, its diagnostics (as a list, and as the
// command line's text with the quoted source lines) and its counts. The report formats
// (scenario_report.h) print these; nothing here knows how.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "compiler/diagnostic_list.h"
#include "source/scenario_files.h"

namespace scenario {

struct checked_scenario {
    std::string folder;
    scenario_identity identity;
    std::string line_source;   // the folder joined with R_linea.txt
    std::string train_source;  // the folder joined with R_T-.txt
    // Set when the compile could not read its inputs (a source or the folder unreadable): the
    // scenario was not compiled, and the run ends with the status of an unreadable path.
    std::string unreadable;
    // The source that could not be read, where the reports that place each finding tell it;
    // empty when the whole scenario could not be taken up (a folder, a lock held).
    std::string unreadable_source;
    // Set when the compile stopped before the record was whole (no grid, a stamp in use, a
    // text without a place in the code page): what stopped it.
    std::string stopped;
    // Set when an error of the diagnostics tells the stop (a stamp in use, at the record whose
    // object holds the slot; a text without a place in the code page): the reports that place
    // each finding tell it there, and not again.
    bool stop_listed = false;
    // Where those reports place a stop that no diagnostic tells: the source it concerns.
    std::string stop_file;
    std::vector<diagnostic> diagnostics;
    // The diagnostics as `compile` prints them, each with its source line and caret.
    std::string text;
    // Every error and warning found, the ones not shown included.
    std::size_t errors = 0;
    std::size_t warnings = 0;
    // Of those, the ones past the first thousand of a kind that a compile keeps: counted, and
    // neither listed in `diagnostics` nor in `text`.
    std::size_t errors_not_shown = 0;
    std::size_t warnings_not_shown = 0;
    // Errors, a stop, or warnings counted as errors (--werror).
    bool failed = false;
};

// The counts of a whole run.
struct check_totals {
    std::size_t scenarios = 0;
    std::size_t failed = 0;
    std::size_t with_warnings_only = 0;
    std::size_t errors = 0;
    std::size_t warnings = 0;
    std::size_t unreadable = 0;        // paths and scenarios that could not be read
    std::size_t unread_scenarios = 0;  // of those, the scenarios

    void add(const checked_scenario& scenario);
    // The scenarios read that gave no diagnostic at all.
    std::size_t clean() const { return scenarios - failed - with_warnings_only - unread_scenarios; }
};

// A path named on the command line, or a folder met under one, that could not be read.
struct unreadable_path {
    std::string path;
    std::string message;
};

}  // namespace scenario
