// A source file laid out in the columns of the built-in files: every record that stands alone
// on its line is written again with its key as the author wrote it and its values as written,
// in the columns the built-in files give its kind (a gradient's position left-aligned, the
// other positions right-aligned, values after ", ", a station's name last). Every record line of
// the built-in files is already in those columns, so laying either of them out changes nothing, and
// laying a file out twice changes nothing the second time. Comments, headers, empty lines, the
// preamble and every line that holds more or less than one whole record stay as they are, byte for
// byte, line ends too; the records on those lines are told, each with its line and why it was left
// as it stands.
//
// A layout is only offered when it compiles to what the file compiled to before: the same
// record, the same error state, the same diagnostics at the same lines.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "editor/pair_compile.h"

namespace scenario::editor {

// One line laid out anew: the whole of line `line` (from 1), `old_length` bytes without its
// line end, becomes `text`.
struct line_edit {
    int line = 0;
    int old_length = 0;
    std::string text;
};

// A record left as it stands: the line of its key (from 1), and why, for the author ("the
// pendenza record at 300 m runs onto line 12: laid out only when it stands on one line").
struct record_not_laid_out {
    int line = 0;
    std::string reason;
};

struct laid_out_file {
    std::string text;              // the whole file laid out
    std::vector<line_edit> edits;  // the lines it changed, in order; none when nothing changes
    std::vector<record_not_laid_out> not_laid_out;  // in the order of the file
};

laid_out_file lay_out(const pair_compile& compiled, source_file file);

// The records left as they stand, in one message for the author: how many, and the first few
// with their lines and reasons. Empty when every record was laid out.
std::string not_laid_out_message(const laid_out_file& laid);

struct layout_result {
    std::optional<laid_out_file> laid;  // none when the layout would change what is compiled
    std::string refusal;                // why not, for the author
};

// The layout, checked by compiling the laid-out text in place of the file's.
layout_result checked_layout(const pair_compile& compiled, source_file file);

}  // namespace scenario::editor
