/*
 * Decides which entries of the item table are stations and which hold indicator-board texts, and
 * turns seconds into clock text. board_text_entries first marks the entries that board cells name.
 * It then walks from entry 80 down to entry 1. station_entries reuses that result, so its upward
 * walk stops at the first board entry. clock_text splits a count of seconds into fields and leaves
 * the formatting to two_digit_clock.
 */
#include "format/item_meaning.h"

#include <cstdio>
#include <string>

#include "format/time_units.h"

namespace scenario {
namespace {

// Clears the text of a copy and compares it with a default entry, so an entry that is wholly empty
// also counts as holding only text.
bool holds_only_text(const voce& entry) {
    voce without_text = entry;
    without_text.testo.clear();
    return without_text == voce{};
}

}  // namespace

std::vector<std::size_t> board_text_entries(const std::array<voce, numero_voci>& voci,
                                            std::span<const cella> celle) {
    std::array<bool, numero_voci> named{};
    for (const cella& cell : celle) {
        if (cell.tipo == kind::cartello_indicatore && cell.dato1 >= 0 && cell.dato1 < numero_voci) {
            named[static_cast<std::size_t>(cell.dato1)] = true;
        }
    }
    // The run from 80 downward: entries that hold a text and nothing else, or, with the
    // grid, nothing but the text (empty or not) that a board cell names.
    std::vector<std::size_t> entries;
    bool in_run = true;
    // The index is unsigned, and first_station is 1, so the loop ends when e reaches 0 and never
    // wraps.
    for (std::size_t e = entry::first_board_text; e >= entry::first_station; --e) {
        const voce& board = voci[e];
        const bool only_text = holds_only_text(board);
        // Once in_run turns false it stays false. For example, with 80 "x" and an unnamed empty
        // 79, the run ends at 79, and lower entries count only when a cell names them.
        in_run = in_run && only_text && (!board.testo.empty() || named[e]);
        if (in_run || (only_text && named[e])) {
            entries.push_back(e);
        }
    }
    return entries;
}

std::vector<std::size_t> station_entries(const std::array<voce, numero_voci>& voci,
                                         std::span<const cella> celle) {
    std::array<bool, numero_voci> board{};
    for (const std::size_t e : board_text_entries(voci, celle)) {
        board[e] = true;
    }
    std::vector<std::size_t> entries;
    for (std::size_t k = entry::first_station;
         k <= entry::first_board_text && !board[k] && voci[k] != voce{}; ++k) {
        entries.push_back(k);
    }
    return entries;
}

std::optional<std::int32_t> timetabled_time(const voce& station) {
    if (station.valore4 == 0) {
        return std::nullopt;
    }
    return station.valore4;
}

std::string clock_text(std::int32_t seconds) {
    if (seconds < 0) {
        // Negative counts skip the clock, e.g. -60 gives "-60 s".
        return std::to_string(seconds) + " s";
    }
    // Hours are not reduced to a day: 90061 gives 25, 1, 1, that is "25:01:01"; 48300 gives
    // "13:25:00".
    return two_digit_clock(seconds / seconds_per_hour,
                           seconds / seconds_per_minute % minutes_per_hour,
                           seconds % seconds_per_minute);
}

std::string two_digit_clock(std::int64_t hours, std::int64_t minutes, std::int64_t seconds) {
    char clock[64];
    // %02lld pads each field to two digits and prints wider values in full. The 64-byte buffer
    // holds three long longs with their colons.
    std::snprintf(clock, sizeof clock, "%02lld:%02lld:%02lld", static_cast<long long>(hours),
                  static_cast<long long>(minutes), static_cast<long long>(seconds));
    return clock;
}

}  // namespace scenario
