#include "running/rolling_stock_file.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "running/builtin_rolling_stock.h"

namespace scenario {
namespace {

const std::string reference_file = R"({"name": "reference 850 t", "mass_kg": 850000,
 "rotating_mass_factor": 1.05, "length_m": 400, "max_speed_m_s": 44.4,
 "resistance": {"a_N": 5525, "b_N_per_m_s": 244.8, "c_N_per_m2_s2": 13.2192},
 "tractive_effort": [[0, 450000], [83.33, 180000]],
 "braking": {"kind": "constant", "deceleration_m_s2": 0.5}})";

// The reference file with one text replaced by another.
std::string with(const std::string& from, const std::string& to) {
    std::string text = reference_file;
    const std::size_t at = text.find(from);
    EXPECT_NE(at, std::string::npos) << from;
    return text.replace(at, from.size(), to);
}

TEST(RollingStockFile, ReadsEveryKey) {
    const rolling_stock_reading reading = read_rolling_stock(reference_file);
    ASSERT_TRUE(reading.stock) << reading.mistake;
    const rolling_stock& stock = *reading.stock;
    EXPECT_EQ(stock.name, "reference 850 t");
    EXPECT_EQ(stock.mass_kg, 850000);
    EXPECT_EQ(stock.rotating_mass_factor, 1.05);
    EXPECT_EQ(stock.length_m, 400);
    EXPECT_EQ(stock.max_speed_m_s, 44.4);
    EXPECT_EQ(stock.resistance.a_N, 5525);
    EXPECT_EQ(stock.resistance.b_N_per_m_s, 244.8);
    EXPECT_EQ(stock.resistance.c_N_per_m2_s2, 13.2192);
    ASSERT_EQ(stock.tractive_effort.size(), 2U);
    EXPECT_EQ(stock.tractive_effort[1].speed_m_s, 83.33);
    EXPECT_EQ(stock.tractive_effort[1].force_N, 180000);
    EXPECT_EQ(stock.braking.kind, braking_kind::constant);
    EXPECT_EQ(stock.braking.deceleration_m_s2, 0.5);
    EXPECT_EQ(read_rolling_stock(with("\"constant\"", "\"plus_resistance\"")).stock->braking.kind,
              braking_kind::plus_resistance);
}

TEST(RollingStockFile, BuiltInsReadBackFromTheirFiles) {
    for (const std::string_view name : builtin_rolling_stock_names()) {
        const rolling_stock builtin = *builtin_rolling_stock(name);
        const rolling_stock_reading reading = read_rolling_stock(rolling_stock_json(builtin));
        ASSERT_TRUE(reading.stock) << name << ": " << reading.mistake;
        EXPECT_EQ(rolling_stock_json(*reading.stock), rolling_stock_json(builtin)) << name;
        EXPECT_EQ(reading.stock->resistance.c_N_per_m2_s2, builtin.resistance.c_N_per_m2_s2);
    }
}

struct bad_file {
    std::string text;
    std::string mistake;
};

TEST(RollingStockFile, MistakesAreToldWithTheKeyAndTheReason) {
    const std::vector<bad_file> cases = {
        {"{\"name\": ", "(the whole file): is not JSON"},
        {"[1, 2]", "(the whole file): must be a JSON object of the train's keys"},
        {with("\"mass_kg\": 850000,", ""), "mass_kg: is missing"},
        {with("850000", "-5"), "mass_kg: must be above 0, not -5"},
        {with("850000", "\"850 t\""), "mass_kg: must be a number, not \"850 t\""},
        {with("\"mass_kg\"", "\"mass_t\""),
         "mass_t: is not a key here (the keys are braking, length_m, mass_kg, max_speed_m_s, "
         "name, resistance, rotating_mass_factor, tractive_effort)"},
        {with("\"reference 850 t\"", "\"\""), "name: must be a text that is not empty"},
        {with("1.05", "0.9"), "rotating_mass_factor: must be from 1 to 2, not 0.9"},
        {with("44.4", "200"), "max_speed_m_s: must be above 0 and at most 150, not 200"},
        {with("\"a_N\": 5525", "\"a_N\": -1"), "resistance.a_N: must be 0 or more, not -1"},
        {with("\"b_N_per_m_s\"", "\"b_N\""),
         "resistance.b_N: is not a key here (the keys are a_N, b_N_per_m_s, c_N_per_m2_s2)"},
        {with("[[0, 450000], [83.33, 180000]]", "[]"),
         "tractive_effort: must be a list of [speed m/s, force N] points, at least one"},
        {with("[83.33, 180000]", "[83.33]"),
         "tractive_effort[1]: must be a pair [speed m/s, force N], not [83.33]"},
        {with("[83.33, 180000]", "[0, 180000]"),
         "tractive_effort[1][0]: must be above the speed of the point before it, 0"},
        {with("[83.33, 180000]", "[83.33, -1]"),
         "tractive_effort[1][1]: must be a force of 0 or more, not -1"},
        {with("\"constant\"", "\"const\""),
         "braking.kind: must be \"constant\" or \"plus_resistance\", not \"const\""},
        {with("\"deceleration_m_s2\": 0.5", "\"deceleration_m_s2\": 0"),
         "braking.deceleration_m_s2: must be from 0.01 to 5, not 0"},
        {with("\"braking\": {", "\"braking\": 1, \"unused\": {"),
         "unused: is not a key here (the keys are braking, length_m, mass_kg, max_speed_m_s, "
         "name, resistance, rotating_mass_factor, tractive_effort)"},
    };
    for (const bad_file& c : cases) {
        const rolling_stock_reading reading = read_rolling_stock(c.text);
        EXPECT_FALSE(reading.stock) << c.text;
        EXPECT_EQ(reading.mistake, c.mistake) << c.text;
    }
}

TEST(RollingStockFile, LoadsABuiltInByNameOrAFileByPath) {
    rolling_stock stock;
    ASSERT_TRUE(load_rolling_stock("freight", stock).ok());
    EXPECT_EQ(stock.mass_kg, 920000);

    const std::filesystem::path folder =
        std::filesystem::temp_directory_path() / "rolling_stock_file_test";
    std::filesystem::create_directories(folder);
    const std::filesystem::path good = folder / "good.json";
    const std::filesystem::path bad = folder / "bad.json";
    std::ofstream(good) << reference_file;
    std::ofstream(bad) << with("850000", "0");
    ASSERT_TRUE(load_rolling_stock(good.string(), stock).ok());
    EXPECT_EQ(stock.name, "reference 850 t");

    const status refused = load_rolling_stock(bad.string(), stock);
    EXPECT_EQ(refused.kind(), status_kind::corrupt_file);
    EXPECT_EQ(refused.message(),
              "rolling stock " + bad.string() + ": mass_kg: must be above 0, not 0");
    const status missing = load_rolling_stock("regional-express", stock);
    EXPECT_EQ(missing.kind(), status_kind::not_found);
    EXPECT_EQ(missing.message(),
              "rolling stock regional-express: no such file, and not a built-in rolling stock "
              "(regional, intercity, freight)");
    std::filesystem::remove_all(folder);
}

}  // namespace
}  // namespace scenario
