#include "running/rolling_stock_file.h"

#include <cmath>
#include <cstdint>
#include <filesystem>
#include <limits>
#include <nlohmann/json.hpp>
#include <set>
#include <utility>

#include "running/builtin_rolling_stock.h"
#include "source/file_access.h"

namespace scenario {
namespace {

using json = nlohmann::ordered_json;

// No rolling-stock file is anywhere near this large.
constexpr std::uint64_t largest_rolling_stock_bytes = 1 << 20;

// The limits of the values. Each keeps a run within what a train can be: a top speed above
// 150 m/s (540 km/h) or a braking rate above 5 m/s2 is no train's, and a rotating mass
// factor below 1 would make the train lighter to speed up than its own mass.
constexpr double highest_speed_m_s = 150;
constexpr double lowest_deceleration_m_s2 = 0.01;
constexpr double highest_deceleration_m_s2 = 5;
constexpr double highest_rotating_mass_factor = 2;
constexpr double longest_train_m = 5000;

// A mistake found while reading: the key's path and the reason.
struct file_mistake {
    std::string key;
    std::string reason;
};

// "5", "0.01": a limit as a person writes it.
std::string number_text(double value) {
    constexpr double largest_whole = 1e15;
    if (value == std::floor(value) && std::abs(value) < largest_whole) {
        return std::to_string(static_cast<long long>(value));
    }
    return json(value).dump();
}

class stock_reader {
  public:
    explicit stock_reader(const json& root) : root_(root) {}

    std::optional<rolling_stock> read() {
        if (!root_.is_object()) {
            return fail("(the whole file)", "must be a JSON object of the train's keys");
        }
        if (!only_keys(root_, "",
                       {"name", "mass_kg", "rotating_mass_factor", "length_m", "max_speed_m_s",
                        "resistance", "tractive_effort", "braking"})) {
            return std::nullopt;
        }
        rolling_stock stock;
        const json* name = member(root_, "", "name");
        if (name == nullptr) {
            return std::nullopt;
        }
        if (!name->is_string() || name->get<std::string>().empty()) {
            return fail("name", "must be a text that is not empty");
        }
        stock.name = name->get<std::string>();
        if (!positive(root_, "", "mass_kg", std::numeric_limits<double>::max(), stock.mass_kg) ||
            !within(root_, "", "rotating_mass_factor", 1, highest_rotating_mass_factor,
                    stock.rotating_mass_factor) ||
            !within(root_, "", "length_m", 0, longest_train_m, stock.length_m) ||
            !positive(root_, "", "max_speed_m_s", highest_speed_m_s, stock.max_speed_m_s) ||
            !read_resistance(stock.resistance) || !read_effort(stock.tractive_effort) ||
            !read_braking(stock.braking)) {
            return std::nullopt;
        }
        return stock;
    }

    const file_mistake& mistake() const { return mistake_; }

  private:
    std::nullopt_t fail(std::string key, std::string reason) {
        mistake_ = {std::move(key), std::move(reason)};
        return std::nullopt;
    }

    static std::string path_of(const std::string& parent, const std::string& key) {
        return parent.empty() ? key : parent + "." + key;
    }

    bool only_keys(const json& object, const std::string& parent,
                   const std::set<std::string>& keys) {
        for (const auto& [key, value] : object.items()) {
            if (keys.count(key) == 0) {
                std::string known;
                for (const std::string& name : keys) {
                    known += (known.empty() ? "" : ", ") + name;
                }
                fail(path_of(parent, key), "is not a key here (the keys are " + known + ")");
                return false;
            }
        }
        return true;
    }

    const json* member(const json& object, const std::string& parent, const std::string& key) {
        const auto found = object.find(key);
        if (found == object.end()) {
            fail(path_of(parent, key), "is missing");
            return nullptr;
        }
        return &*found;
    }

    bool number(const json& value, const std::string& path, double& result) {
        if (!value.is_number()) {
            fail(path, "must be a number, not " + value.dump());
            return false;
        }
        result = value.get<double>();
        return true;
    }

    // A number from `lowest` to `highest`, both included.
    bool within(const json& object, const std::string& parent, const std::string& key,
                double lowest, double highest, double& result) {
        const json* value = member(object, parent, key);
        const std::string path = path_of(parent, key);
        if (value == nullptr || !number(*value, path, result)) {
            return false;
        }
        if (result < lowest || result > highest) {
            fail(path, (highest < std::numeric_limits<double>::max()
                            ? "must be from " + number_text(lowest) + " to " + number_text(highest)
                            : "must be " + number_text(lowest) + " or more") +
                           ", not " + value->dump());
            return false;
        }
        return true;
    }

    // A number above 0, up to `highest`.
    bool positive(const json& object, const std::string& parent, const std::string& key,
                  double highest, double& result) {
        const json* value = member(object, parent, key);
        const std::string path = path_of(parent, key);
        if (value == nullptr || !number(*value, path, result)) {
            return false;
        }
        if (result <= 0 || result > highest) {
            fail(path, "must be above 0" +
                           (highest < std::numeric_limits<double>::max()
                                ? " and at most " + number_text(highest)
                                : std::string()) +
                           ", not " + value->dump());
            return false;
        }
        return true;
    }

    const json* object_member(const std::string& key, const std::set<std::string>& keys) {
        const json* object = member(root_, "", key);
        if (object == nullptr) {
            return nullptr;
        }
        if (!object->is_object()) {
            fail(key, "must be an object with the keys of its parts");
            return nullptr;
        }
        return only_keys(*object, key, keys) ? object : nullptr;
    }

    bool read_resistance(running_resistance& resistance) {
        const json* object = object_member("resistance", {"a_N", "b_N_per_m_s", "c_N_per_m2_s2"});
        constexpr double any = std::numeric_limits<double>::max();
        return object != nullptr && within(*object, "resistance", "a_N", 0, any, resistance.a_N) &&
               within(*object, "resistance", "b_N_per_m_s", 0, any, resistance.b_N_per_m_s) &&
               within(*object, "resistance", "c_N_per_m2_s2", 0, any, resistance.c_N_per_m2_s2);
    }

    bool read_effort(std::vector<effort_point>& curve) {
        const json* points = member(root_, "", "tractive_effort");
        if (points == nullptr) {
            return false;
        }
        if (!points->is_array() || points->empty()) {
            fail("tractive_effort", "must be a list of [speed m/s, force N] points, at least one");
            return false;
        }
        for (std::size_t i = 0; i < points->size(); ++i) {
            const json& point = (*points)[i];
            const std::string path = "tractive_effort[" + std::to_string(i) + "]";
            if (!point.is_array() || point.size() != 2) {
                fail(path, "must be a pair [speed m/s, force N], not " + point.dump());
                return false;
            }
            effort_point read;
            if (!number(point[0], path + "[0]", read.speed_m_s) ||
                !number(point[1], path + "[1]", read.force_N)) {
                return false;
            }
            if (read.speed_m_s < 0 || read.speed_m_s > highest_speed_m_s) {
                fail(path + "[0]", "must be a speed from 0 to " + number_text(highest_speed_m_s) +
                                       " m/s, not " + point[0].dump());
                return false;
            }
            if (!curve.empty() && read.speed_m_s <= curve.back().speed_m_s) {
                fail(path + "[0]", "must be above the speed of the point before it, " +
                                       number_text(curve.back().speed_m_s));
                return false;
            }
            if (read.force_N < 0) {
                fail(path + "[1]", "must be a force of 0 or more, not " + point[1].dump());
                return false;
            }
            curve.push_back(read);
        }
        return true;
    }

    bool read_braking(braking_model& braking) {
        const json* object = object_member("braking", {"kind", "deceleration_m_s2"});
        if (object == nullptr) {
            return false;
        }
        const json* kind = member(*object, "braking", "kind");
        if (kind == nullptr) {
            return false;
        }
        if (*kind == "constant") {
            braking.kind = braking_kind::constant;
        } else if (*kind == "plus_resistance") {
            braking.kind = braking_kind::plus_resistance;
        } else {
            fail("braking.kind",
                 "must be \"constant\" or \"plus_resistance\", not " + kind->dump());
            return false;
        }
        return within(*object, "braking", "deceleration_m_s2", lowest_deceleration_m_s2,
                      highest_deceleration_m_s2, braking.deceleration_m_s2);
    }

    const json& root_;
    file_mistake mistake_;
};

}  // namespace

rolling_stock_reading read_rolling_stock(std::string_view json_text) {
    const json root = json::parse(json_text, nullptr, /*allow_exceptions=*/false);
    if (root.is_discarded()) {
        return {std::nullopt, "(the whole file): is not JSON"};
    }
    stock_reader reader(root);
    std::optional<rolling_stock> stock = reader.read();
    if (!stock) {
        return {std::nullopt, reader.mistake().key + ": " + reader.mistake().reason};
    }
    return {std::move(stock), ""};
}

std::string rolling_stock_json(const rolling_stock& stock) {
    json effort = json::array();
    for (const effort_point& point : stock.tractive_effort) {
        effort.push_back({point.speed_m_s, point.force_N});
    }
    const json file = {
        {"name", stock.name},
        {"mass_kg", stock.mass_kg},
        {"rotating_mass_factor", stock.rotating_mass_factor},
        {"length_m", stock.length_m},
        {"max_speed_m_s", stock.max_speed_m_s},
        {"resistance",
         {{"a_N", stock.resistance.a_N},
          {"b_N_per_m_s", stock.resistance.b_N_per_m_s},
          {"c_N_per_m2_s2", stock.resistance.c_N_per_m2_s2}}},
        {"tractive_effort", effort},
        {"braking",
         {{"kind", stock.braking.kind == braking_kind::constant ? "constant" : "plus_resistance"},
          {"deceleration_m_s2", stock.braking.deceleration_m_s2}}},
    };
    return file.dump(2) + "\n";
}

status load_rolling_stock(const std::string& file_or_name, rolling_stock& stock) {
    if (std::optional<rolling_stock> builtin = builtin_rolling_stock(file_or_name)) {
        stock = std::move(*builtin);
        return status::success();
    }
    std::error_code error;
    if (!std::filesystem::exists(std::filesystem::path(file_or_name), error)) {
        std::string names;
        for (const std::string_view name : builtin_rolling_stock_names()) {
            names += (names.empty() ? "" : ", ") + std::string(name);
        }
        return status::not_found("rolling stock " + file_or_name +
                                 ": no such file, and not a built-in rolling stock (" + names +
                                 ")");
    }
    std::string text;
    if (const status read = read_whole_file(file_or_name, text,
                                            {largest_rolling_stock_bytes, "a rolling-stock file"});
        !read.ok()) {
        return read;
    }
    rolling_stock_reading reading = read_rolling_stock(text);
    if (!reading.stock) {
        return status::corrupt_file("rolling stock " + file_or_name + ": " + reading.mistake);
    }
    stock = std::move(*reading.stock);
    return status::success();
}

}  // namespace scenario
