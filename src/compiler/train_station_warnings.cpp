/*
 * Checks each station record as it is read and reports, through `reading.cursor`, values stored
 * otherwise than written, names that are blank or repeated, and stations or times out of order.
 * `warn_about_station` is the entry point: it compares the position with the previous entry, then
 * runs the flag, time and name checks. State carries over between calls: `reading.k` is the
 * current station's index, with 1 meaning the first; `reading.last_timed` holds the latest station
 * with a positive time; `reading.timetable` collects those stations in order. Each `relate_latest`
 * call attaches a second place to the warning issued just before it.
 */
#include <cstdint>
#include <string>
#include <utility>

#include "compiler/train_reading.h"
#include "format/item_meaning.h"
#include "format/station_meaning.h"
#include "format/time_units.h"

// Warnings about station records: values that the reader accepts but stores otherwise than
// written, and stations or timetable times out of running order. A station whose time is
// 0:00:00 has no timetabled time (the built-in timetable writes it for stations the train
// does not stop at), so only stations with a later time are compared.
namespace scenario {
namespace {

// Text made only of spaces and tabs, or no characters at all, counts as blank.
bool is_blank_text(const std::string& text) {
    return text.find_first_not_of(" \t") == std::string::npos;
}

// A station is known to the driver by its name: an empty one, or one that another station
// already has, is most likely a mistake.
void warn_about_name(train_reading& reading, const voce& station, const station_as_read& read,
                     const std::string& head) {
    if (is_blank_text(station.testo)) {
        reading.cursor.warn_at(warning_code::station_name, read.name_place,
                               head + ": the name is empty; give every station its name");
        return;
    }
    // Compares with entries 1 to k-1, the stations read before this one. It stops at the first
    // match, so each later station that repeats a name warns once.
    for (std::int32_t j = 1; j < reading.k; ++j) {
        const voce& other = reading.record.voci[static_cast<std::size_t>(j)];
        if (other.testo == station.testo) {
            reading.cursor.warn_at(
                warning_code::station_name, read.name_place,
                head + ": the name \"" + station.testo + "\" is the name of the station at " +
                    std::to_string(other.valore3) + " m too; give every station a name of its own");
            // Origins are indexed by the same entry number; the related place is added only when
            // that station's origin is known.
            const record_origin& origin =
                reading.context.origins.entry(static_cast<std::size_t>(j));
            if (origin.known()) {
                reading.errors.relate_latest(reading.context.origins.point_of(origin),
                                             "the station with the same name");
            }
            return;
        }
    }
}

void warn_about_flags(train_reading& reading, const voce& station, const station_as_read& read,
                      const std::string& head) {
    const bool first = reading.k == 1;
    // `extra4` holds the tab flag. It draws a warning on the first station, or on one shorter than
    // `shortest_station_with_tab`.
    if (station.extra4 != 0 && (first || read.lung < shortest_station_with_tab)) {
        const std::string why = first ? "the first station keeps no tab flag"
                                      : "a station shorter than 600 m keeps no tab flag (this "
                                        "one is " +
                                            std::to_string(read.lung) + " m)";
        reading.cursor.warn_at(
            warning_code::station_flag, read.tab_place,
            head + ": tab " + std::to_string(station.extra4) + " is stored as 0: " + why);
    }
    // The type test comes first, so a first station whose type keeps no mar gets only the type
    // message.
    if (station.extra3 != 0 && !keeps_station_mar(station.tipo)) {
        reading.cursor.warn_at(warning_code::station_flag, read.mar_place,
                               head + ": mar " + std::to_string(station.extra3) +
                                   " has no effect and is stored as 0: a station of type " +
                                   std::to_string(station.tipo) +
                                   " has no centred area for it to lengthen");
    } else if (station.extra3 != 0 && first) {
        reading.cursor.warn_at(warning_code::station_flag, read.mar_place,
                               head + ": mar " + std::to_string(station.extra3) +
                                   " lengthens the first station's area by 50 m but is stored "
                                   "as 0: the first station keeps no mar flag");
    }
}

void warn_about_time(train_reading& reading, const voce& station, const station_as_read& read,
                     const std::string& head) {
    // An out-of-range time is reported with `valore4`, the seconds as stored. `clock_text` is
    // appended only when that count is not negative.
    if (!is_time_of_day(read.oro, read.orm, read.ors)) {
        std::string message = head + ": the time " + std::to_string(read.oro) + ":" +
                              std::to_string(read.orm) + ":" + std::to_string(read.ors) +
                              " is not a time of day (hours 0 to 23, minutes and seconds 0 to "
                              "59); it is stored as " +
                              std::to_string(station.valore4) + " s";
        if (station.valore4 >= 0) {
            message += ", that is " + clock_text(station.valore4);
        }
        reading.cursor.warn_at(warning_code::station_time, read.time_place, std::move(message));
    }
    // Zero or negative stored times leave `last_timed` alone. With times 10:00:00, 0:00:00 and
    // 9:50:00, the third station is compared with the first and warned.
    if (station.valore4 <= 0) {
        return;
    }
    // Only a strictly earlier time warns; equal times pass.
    if (reading.last_timed && station.valore4 < reading.last_timed->seconds) {
        const timed_station& last = *reading.last_timed;
        reading.cursor.warn_at(warning_code::timetable_order, read.time_place,
                               head + " (" + station.testo + "): its time " +
                                   clock_text(station.valore4) + " is earlier than " +
                                   clock_text(last.seconds) + " at the station at " +
                                   std::to_string(last.position) + " m (" + last.name +
                                   "); times run forward along the line (0:0:0 means no time)");
        // Must directly follow its `warn_at`, since `relate_latest` ties to the newest warning.
        reading.errors.relate_latest(reading.cursor.point_at(last.time_place),
                                     "the later time before it");
        // The slip may be either time: the station before is marked too, so that an editor
        // shows the line that holds it whichever it is.
        reading.cursor.warn_at(warning_code::timetable_order, last.time_place,
                               keywords::stazione.the_phrase_at(last.position) + " (" + last.name +
                                   "): its time " + clock_text(last.seconds) + " is later than " +
                                   clock_text(station.valore4) + " at the next station, at " +
                                   std::to_string(read.pos) + " m (" + station.testo +
                                   "); times run forward along the line: one of the two is "
                                   "a slip");
        reading.errors.relate_latest(reading.cursor.point_at(read.time_place),
                                     "the earlier time after it");
    }
    // Updated even after an order warning, so the station just read becomes the reference for the
    // next one.
    reading.last_timed = timed_station{station.valore4, read.pos, station.testo, read.time_place};
    reading.timetable.push_back(*reading.last_timed);
}

}  // namespace

void warn_about_station(train_reading& reading, const voce& station, const station_as_read& read) {
    const std::string head = keywords::stazione.the_phrase_at(read.pos);
    // Position order is checked only against the immediately preceding entry; equal positions
    // pass.
    if (reading.k > 1) {
        const std::int32_t previous = reading.record.voci[reading.k - 1].valore3;
        if (read.pos < previous) {
            reading.cursor.warn_at(warning_code::station_order, read.pos_place,
                                   head + " comes after the station at " +
                                       std::to_string(previous) +
                                       " m: list the stations in increasing order of position");
        }
    }
    // The three checks are independent; each may add its own warnings to the same station.
    warn_about_flags(reading, station, read, head);
    warn_about_time(reading, station, read, head);
    warn_about_name(reading, station, read, head);
}

}  // namespace scenario
