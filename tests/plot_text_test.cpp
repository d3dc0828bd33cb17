// The picture's texts as texts: the station names of the built-in scenario searchable in an
// SVG and a PDF that `plot` draws.
#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "source/builtin_train.h"
#include "support/program_run.h"
#include "support/scenario_folder_files.h"

namespace scenario {
namespace {

using testing_support::compiled_files;

// The comma-separated fields of a source line, spaces around them removed.
std::vector<std::string> fields_of(std::string_view line) {
    std::vector<std::string> fields;
    std::stringstream in{std::string(line)};
    std::string field;
    while (std::getline(in, field, ',')) {
        const auto first = field.find_first_not_of(' ');
        const auto last = field.find_last_not_of(' ');
        fields.push_back(first == std::string::npos ? "" : field.substr(first, last - first + 1));
    }
    return fields;
}

// The station names of the built-in train source, its last field.
std::vector<std::string> builtin_station_names() {
    std::vector<std::string> names;
    for (const std::string_view line : builtin_train_table()) {
        if (line.starts_with("stazione")) {
            names.push_back(fields_of(line).back());
        }
    }
    return names;
}

// An SVG or a PDF keeps its texts as text: every station name can be searched for, in the
// SVG as the content of a text element, in the PDF as text that pdftotext extracts.
TEST(PlotText, SvgAndPdfHoldTheStationNamesAsText) {
    testing_support::temporary_folder folder;
    for (const std::string& name : compiled_files) {
        std::filesystem::copy_file(std::string(SCENARIO_TEST_DATA_DIR) + "/" + name,
                                   folder.path() / name);
    }
    const std::vector<std::string> names = builtin_station_names();
    ASSERT_FALSE(names.empty());
    for (const char* picture : {"sheet.svg", "sheet.pdf"}) {
        const std::string out = (folder.path() / picture).string();
        const auto drawn =
            testing_support::run_program({"plot", "--dir", folder.string(), "--route",
                                          "Valdora_Rova", "--train", "5284", "--out", out});
        ASSERT_EQ(drawn.exit_status, 0) << drawn.standard_error;
        std::string text;
        if (std::string_view(picture).ends_with(".svg")) {
            text = testing_support::read_text_file(out);
        } else {
            const auto extracted = testing_support::run_program_at("pdftotext", {out, "-"});
            ASSERT_EQ(extracted.exit_status, 0) << extracted.standard_error;
            text = extracted.standard_output;
        }
        for (const std::string& name : names) {
            const std::string wanted =
                std::string_view(picture).ends_with(".svg") ? ">" + name : name;
            EXPECT_NE(text.find(wanted), std::string::npos) << picture << ": " << name;
        }
    }
}

}  // namespace
}  // namespace scenario
