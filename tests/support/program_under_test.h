// The program that the process tests run, named on the test program's command line
// (`--program=PATH`): one build of these tests checks the program of any build, the plain
// one or the one built with the sanitizers.
#pragma once

#include <filesystem>
#include <string>

namespace scenario::testing_support {

// The program under test, as its path was given.
const std::string& program_under_test();

// The folder of the program under test, which holds the modules built beside it.
std::filesystem::path program_folder();

// Whether the program under test was built with the address sanitizer, whose run time
// changes what the program loads and reserves terabytes of address space.
bool program_is_sanitized();

}  // namespace scenario::testing_support
