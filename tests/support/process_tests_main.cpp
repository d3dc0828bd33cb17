// The start of the process tests: GoogleTest's own options, then the program to test.
//
//   scenario_process_tests --program=PATH [--gtest_filter=NAME ...]
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <iostream>
#include <string>
#include <string_view>

#include "support/program_run.h"
#include "support/program_under_test.h"

namespace scenario::testing_support {
namespace {

std::string& given_program() {
    static std::string path;
    return path;
}

}  // namespace

const std::string& program_under_test() {
    return given_program();
}

std::filesystem::path program_folder() {
    return std::filesystem::path(given_program()).parent_path();
}

// The address sanitizer's run time lists its options when ASAN_OPTIONS asks it to; a program
// without it ignores the variable.
bool program_is_sanitized() {
    static const bool sanitized =
        run_program_at(given_program(), {"--version"}, "ASAN_OPTIONS=help=1")
            .standard_error.find("AddressSanitizer") != std::string::npos;
    return sanitized;
}

}  // namespace scenario::testing_support

int main(int argc, char** argv) {
    testing::InitGoogleTest(&argc, argv);
    constexpr std::string_view option = "--program=";
    std::string& program = scenario::testing_support::given_program();
    for (int i = 1; i < argc; ++i) {
        const std::string_view argument = argv[i];
        if (argument.starts_with(option)) {
            program = std::filesystem::absolute(argument.substr(option.size())).string();
        } else {
            std::cerr << "scenario_process_tests: unknown option " << argument << "\n";
            return 2;
        }
    }
    // Listing the tests runs nothing: CTest lists them without the program.
    if (program.empty() && GTEST_FLAG_GET(list_tests)) {
        return RUN_ALL_TESTS();
    }
    if (program.empty()) {
        std::cerr << "usage: scenario_process_tests --program=PATH [GoogleTest options]\n"
                     "  PATH is the scenario-builder program whose runs the tests check\n";
        return 2;
    }
    if (::access(program.c_str(), X_OK) != 0 || !std::filesystem::is_regular_file(program)) {
        std::cerr << "scenario_process_tests: " << program << " is not a program that can run\n";
        return 2;
    }
    return RUN_ALL_TESTS();
}
