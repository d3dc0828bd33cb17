// Mountain-side stretches: the kind of each stretch goes into `extra3` of its cells, and a
// stretch that asks for markers gets one in every fourth empty cell.
#include <string>
#include <utility>

#include "compiler/line_reader.h"
#include "compiler/line_reading.h"
#include "format/rounding.h"

namespace scenario {
namespace {

// A stretch that begins this close after the end of the one before it continues it.
constexpr std::int64_t continuation_gap = 150;
// A kind above 10 asks for markers, and 10 is taken off to give the stored kind: 12 is kind 2 with
// markers. A kind of exactly 10 is kept as it is.
constexpr std::int32_t marker_offset = 10;

void memo_montagna(line_reading& reading, std::int32_t inizio, std::int32_t fine,
                   std::int32_t tipo) {
    const bool markers = tipo > marker_offset;
    if (markers) {
        tipo -= marker_offset;
    }
    // The counter is increased before use, so stretches sit from index 1 on and n-1 is the one
    // read just before.
    const std::int32_t n = ++reading.numero_montagne;
    reading.montagne_inizio[n] = inizio;
    reading.montagne_fine[n] = fine;
    // A start at 1100 m after an end at 1000 m leaves a gap of 100, so the stretch becomes kind 3.
    // A start before the previous end gives a negative gap, which also counts as continuing.
    if (n > 1 &&
        low_32_bits(std::int64_t{inizio} - reading.montagne_fine[n - 1]) <= continuation_gap) {
        tipo = 3;
    }

    const std::int64_t first_cell = cella_di_inizio(inizio);
    // Rounding fine/50 - 1 gives the last cell: an end at 1000 m gives cell 19. When the end comes
    // before the start, the loop below covers no cell.
    const auto last_cell = static_cast<std::int64_t>(nearest(fine / 50.0 - 1.0));
    reading.context.origins.note_mountain(first_cell, last_cell, reading.origin(inizio));
    std::int64_t count = 0;
    for (std::int64_t i = first_cell; i <= last_cell; ++i) {
        cella& cell = reading.record.celle[static_cast<std::size_t>(i)];
        cell.extra3 = low_8_bits(tipo);
        ++count;
        // A marker goes on every fourth cell counted from the stretch's first, and only on a free
        // cell. With a first cell of 0, the candidates are cells 3, 7, 11, and so on.
        if (markers && count % 4 == 0 && cell.tipo == kind::libera && (i - 4) * 50 < fine) {
            cell.tipo = kind::marcatore_montagna;
            reading.context.origins.place(static_cast<std::size_t>(i), reading.origin(inizio));
        }
    }
}

// Stretches are meant in increasing order; one that begins before the stretch read before it
// also counts as continuing that stretch, which changes its kind to 3.
void warn_about_mountain_order(line_reading& reading, std::int32_t inizio, std::int32_t tipo,
                               field_location start_place) {
    const std::int32_t n = reading.numero_montagne;
    // The start is compared only with the stretch read just before it, not with all the earlier
    // ones.
    if (n == 0 || inizio >= reading.montagne_inizio[n]) {
        return;
    }
    std::string message = keywords::montagna.the_phrase_at(inizio) +
                          " comes after the stretch at " +
                          std::to_string(reading.montagne_inizio[n]) +
                          " m: list the stretches in increasing order of position";
    const std::int32_t own_kind = tipo > marker_offset ? tipo - marker_offset : tipo;
    const bool continues =
        low_32_bits(std::int64_t{inizio} - reading.montagne_fine[n]) <= continuation_gap;
    // This note is added only when continuing would actually change the stated kind.
    if (continues && own_kind != 3) {
        message +=
            "; a stretch that begins no more than 150 m after the end of the one before "
            "it (" +
            std::to_string(reading.montagne_fine[n]) + " m) counts as continuing it, so its kind " +
            std::to_string(own_kind) + " becomes 3";
    }
    reading.cursor.warn_at(warning_code::mountain_order, start_place, std::move(message));
}

// The kinds that the guide gives: 1 and 2, and 3, which the reader gives a continuing
// stretch, each with 10 added for markers.
bool is_documented_kind(std::int32_t tipo) {
    // A stated 11 to 13 becomes 1 to 3, and a stated kind of 10 or less is checked as it stands.
    const std::int32_t own = tipo > marker_offset ? tipo - marker_offset : tipo;
    return own >= 1 && own <= 3;
}

void warn_about_mountain_values(line_reading& reading, std::int32_t inizio, std::int32_t fine,
                                std::int32_t tipo, field_location start_place) {
    const std::string head =
        "montagna from " + std::to_string(inizio) + " m to " + std::to_string(fine) + " m";
    if (!is_documented_kind(tipo)) {
        reading.cursor.warn_at(
            warning_code::mountain_kind, start_place,
            head + ": kind " + std::to_string(tipo) +
                " is none of 1, 2 and 3 (11 to 13 with markers); it is "
                "stored as " +
                std::to_string(low_8_bits(tipo > marker_offset ? tipo - marker_offset : tipo)) +
                " in every cell of the stretch");
    }
    if (fine < inizio) {
        reading.cursor.warn_at(warning_code::end_before_start, start_place,
                               head +
                                   ": the end comes before the start, so the stretch covers "
                                   "no cell; give the start first");
        // A stretch with no cells has no end worth checking against the line's length.
        return;
    }
    if (const std::optional<std::int32_t> length = line_end_passed(reading.context, fine)) {
        reading.cursor.warn_at(warning_code::beyond_line_end, start_place,
                               head + " reaches past the end of the line at " +
                                   std::to_string(*length) + " m (lunghezza percorso)");
    }
}

}  // namespace

record_outcome read_mountain(line_reading& reading) {
    std::int32_t inizio = 0;
    std::int32_t fine = 0;
    std::int32_t tipo = 0;
    if (!reading.cursor.read_int32(inizio)) {
        return record_outcome::returned;
    }
    const field_location start_place = reading.cursor.place();
    if (!reading.cursor.read_int32(fine) || !reading.cursor.read_int32(tipo)) {
        return record_outcome::returned;
    }
    // The grid-limit stop is checked before the negative-start refusal, so a far position ends the
    // line reading rather than refusing one record.
    if (beyond_placement_limit(reading.record, inizio, record_margin)) {
        return stop_line_beyond_grid(reading, keywords::montagna, inizio);
    }
    if (inizio < 0) {
        return refuse_no_room(
            reading, inizio,
            keywords::montagna.the_phrase_at(inizio) + ": the line starts at metre 0");
    }
    // This check runs before memo_montagna increases the count, so index n+1 stays within the
    // arrays.
    if (reading.numero_montagne >= massimo_montagne) {
        return refuse_no_room(reading, inizio,
                              keywords::montagna.the_phrase_at(inizio) +
                                  ": a line has at most 80 mountain-side stretches");
    }
    // This is the same rounding memo_montagna uses, so the check covers the last cell it will
    // write.
    const auto last_cell = static_cast<std::int64_t>(nearest(fine / 50.0 - 1.0));
    if (last_cell > reading.record.ultima_cella) {
        return refuse_no_room(reading, inizio,
                              keywords::montagna.the_phrase_at(inizio) + ": the stretch ends at " +
                                  std::to_string(fine) + " m, beyond the last cell of the grid, " +
                                  std::to_string(reading.record.ultima_cella));
    }
    // Both warnings run before memo_montagna, because it raises the count and stores this stretch
    // as the latest. Once that happens, the order check would compare the stretch with itself.
    warn_about_mountain_order(reading, inizio, tipo, start_place);
    warn_about_mountain_values(reading, inizio, fine, tipo, start_place);
    memo_montagna(reading, inizio, fine, tipo);
    return record_outcome::next;
}

}  // namespace scenario
