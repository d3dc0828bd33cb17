// The numbers of the command line, through the real program: an option takes decimal digits
// within the range that its help states, and a number written otherwise (a sign, a 0x prefix,
// an exponent, nan or infinity, a value outside the range) is a usage error that repeats the
// range, never a number taken in another sense.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/program_run.h"

namespace scenario {
namespace {

using namespace testing_support;

std::vector<std::string> scenario_command(const std::string& command,
                                          std::vector<std::string> options) {
    std::vector<std::string> args = {command, "--dir", ".", "--route", "R", "--train", "T"};
    args.insert(args.end(), options.begin(), options.end());
    return args;
}

struct refusal {
    std::vector<std::string> args;
    std::string told;  // what standard error holds
};

TEST(CommandLineNumbers, EachOptionRefusesANumberItCannotMean) {
    const std::string jobs = "--jobs: give a whole number from 1 to 1024, not ";
    const std::string mass = "--mass: give a whole number from 1 to 999999, not ";
    const std::string rate = "--acceleration: give a decimal number from 0.01 to 5 m/s2, not ";
    const std::string port = "--serve: give a whole number from 0 to 65535, not ";
    const std::string from = "--from: give a decimal number from 0 to 1000 km, not ";
    const std::vector<refusal> refusals = {
        {{"check", ".", "--jobs", "0x10"}, jobs + "0x10"},
        {{"check", ".", "--jobs", "0"}, jobs + "0"},
        {{"check", ".", "--jobs", "1025"}, jobs + "1025"},
        {{"check", ".", "--jobs", "99999999999999999999999999999"}, jobs + "999999999999"},
        {scenario_command("documents", {"--mass", "1e9"}), mass + "1e9"},
        {scenario_command("documents", {"--mass", "2.5"}), mass + "2.5"},
        {scenario_command("documents", {"--mass", "+7"}), mass + "+7"},
        {scenario_command("documents", {"--braked", "1000"}),
         "--braked: give a whole number from 0 to 999, not 1000"},
        {{"inspect", "x.dat", "--timetable", "--acceleration", "nan"}, rate + "nan"},
        {{"inspect", "x.dat", "--timetable", "--acceleration", "inf"}, rate + "inf"},
        {{"inspect", "x.dat", "--timetable", "--acceleration", "1e-50"}, rate + "1e-50"},
        {{"inspect", "x.dat", "--timetable", "--acceleration", "0x10"}, rate + "0x10"},
        {{"inspect", "x.dat", "--timetable", "--acceleration", "0.001"}, rate + "0.001"},
        {{"inspect", "x.dat", "--timetable", "--braking", "6"},
         "--braking: give a decimal number from 0.01 to 5 m/s2, not 6"},
        {scenario_command("watch", {"--serve", "0x50"}), port + "0x50"},
        {scenario_command("watch", {"--serve", "65536"}), port + "65536"},
        {scenario_command("plot", {"--from", "1e3"}), from + "1e3"},
        {scenario_command("plot", {"--from", "12,5"}), from + "12,5"},
        {scenario_command("plot", {"--to", "1000.5"}),
         "--to: give a decimal number from 0 to 1000 km, not 1000.5"},
        {scenario_command("view", {"--out", ""}), "--out: give the page's file name, FILE.html"},
    };
    for (const refusal& r : refusals) {
        const program_result result = run_program(r.args);
        std::string given;
        for (const std::string& arg : r.args) {
            given += arg + " ";
        }
        EXPECT_EQ(result.exit_status, 64) << given << result.standard_error;
        EXPECT_EQ(result.standard_output, "") << given;
        EXPECT_NE(result.standard_error.find(r.told), std::string::npos) << given << "\n"
                                                                         << result.standard_error;
        // The range in its own words, never a bound of hundreds of digits.
        EXPECT_LT(result.standard_error.size(), 300u) << given << result.standard_error;
    }
}

}  // namespace
}  // namespace scenario
