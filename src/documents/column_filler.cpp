#include "documents/column_filler.h"

#include <algorithm>
#include <utility>

#include "documents/fixed_columns.h"

namespace scenario {

void column_filler::note_if_cut(std::string_view text, std::size_t room) {
    if (text.size() <= room) {
        return;
    }
    column_cut cut{std::string(text), std::string(text.substr(0, room))};
    if (std::find(cuts_.begin(), cuts_.end(), cut) == cuts_.end()) {
        cuts_.push_back(std::move(cut));
    }
}

std::string column_filler::left_in(std::string_view text, std::size_t width, std::size_t indent) {
    note_if_cut(text, indent < width ? width - indent : 0);
    return scenario::left_in(text, width, indent);
}

std::string column_filler::right_in(std::string_view text, std::size_t width,
                                    std::size_t trailing) {
    note_if_cut(text, trailing < width ? width - trailing : 0);
    return scenario::right_in(text, width, trailing);
}

std::string column_filler::centred_in(std::string_view text, std::size_t width) {
    note_if_cut(text, width);
    return scenario::centred_in(text, width);
}

std::string column_filler::line_within(std::string_view text, std::size_t width) {
    note_if_cut(text, width);
    return std::string(text.substr(0, width));
}

}  // namespace scenario
