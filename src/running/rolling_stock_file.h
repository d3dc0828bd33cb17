// The rolling-stock file: a JSON object that describes one train for the running-time model,
// with the units in its keys, and the choice that `--rolling-stock FILE|NAME` makes between a
// built-in rolling stock and such a file. A file with a mistake is refused with the key and
// the reason, never read in part or mended.
//
//   {"name": "reference 850 t", "mass_kg": 850000, "rotating_mass_factor": 1.05,
//    "length_m": 400, "max_speed_m_s": 44.4,
//    "resistance": {"a_N": 5525, "b_N_per_m_s": 244.8, "c_N_per_m2_s2": 13.2192},
//    "tractive_effort": [[0, 450000], [83.33, 180000]],
//    "braking": {"kind": "constant", "deceleration_m_s2": 0.5}}
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "running/rolling_stock.h"
#include "source/status.h"

namespace scenario {

// The rolling stock of a file's text, or the mistake: "KEY: REASON", the key as a path from
// the top ("braking.kind", "tractive_effort[2][0]").
struct rolling_stock_reading {
    std::optional<rolling_stock> stock;
    std::string mistake;
};

rolling_stock_reading read_rolling_stock(std::string_view json_text);

// The file's text of a rolling stock, which read_rolling_stock reads back to the same values.
std::string rolling_stock_json(const rolling_stock& stock);

// The built-in rolling stock that `file_or_name` names, or else the file at that path: not
// found when it is neither, a corrupt file when the file holds a mistake (the message names
// the file, the key and the reason).
status load_rolling_stock(const std::string& file_or_name, rolling_stock& stock);

}  // namespace scenario
