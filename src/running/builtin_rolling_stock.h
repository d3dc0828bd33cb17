// The rolling stocks that come with the program, named on the command line instead of a file:
// a regional diesel multiple unit, a loco-hauled intercity and a loaded freight train. Their
// values are those of three published test trains whose sources docs/source-formats.md names;
// the running resistance of each is given in the Davis form that a rolling-stock file writes.
#pragma once

#include <optional>
#include <string_view>
#include <vector>

#include "running/rolling_stock.h"

namespace scenario {

// "regional", "intercity", "freight".
std::vector<std::string_view> builtin_rolling_stock_names();

// The built-in rolling stock of that name, or none.
std::optional<rolling_stock> builtin_rolling_stock(std::string_view name);

}  // namespace scenario
