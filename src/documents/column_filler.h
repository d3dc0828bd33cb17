// The cells of one document made from a scenario's data, filled as fixed_columns.h fills them,
// with a note of every text that a cell was too narrow for. A document keeps its columns and
// shows only the start of such a text (a station's long name, say); the notes let `documents`
// tell its author which texts the pages cut, instead of leaving that to be found on paper.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace scenario {

// A text that its cell cut: the document shows `shown`, the text's first characters.
struct column_cut {
    std::string text;
    std::string shown;

    friend bool operator==(const column_cut&, const column_cut&) = default;
};

class column_filler {
  public:
    std::string left_in(std::string_view text, std::size_t width, std::size_t indent = 0);
    std::string right_in(std::string_view text, std::size_t width, std::size_t trailing = 0);
    std::string centred_in(std::string_view text, std::size_t width);
    // A whole line kept within `width` characters.
    std::string line_within(std::string_view text, std::size_t width);

    // Each text cut, once, in the order the cells were filled.
    [[nodiscard]] const std::vector<column_cut>& cuts() const { return cuts_; }

  private:
    void note_if_cut(std::string_view text, std::size_t room);

    std::vector<column_cut> cuts_;
};

}  // namespace scenario
