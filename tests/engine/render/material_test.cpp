// The material library: stable pointers, redefinition in place, and a bad file that defines nothing.
#include "engine/render/material.h"

#include <gtest/gtest.h>

#include <fstream>

namespace engine {
namespace {

// The tests share one process-wide material table through static calls and clear nothing between
// them, so each uses its own name prefix. WriteFile puts JSON text in the build directory and
// returns the full path, which LoadFile then reads and must repeat in its error text.
std::string WriteFile(const std::string& name, const std::string& text) {
    const std::string path = std::string(ECHO_BINARY_DIR) + "/" + name;
    std::ofstream(path) << text;
    return path;
}

TEST(Materials, RedefiningKeepsThePointerAndItsId) {
    const Material* a = Materials::Define("mat_test_a", {1, 0, 0, 1});
    const std::uint16_t id = a->id;
    // A hundred more entries would make a growing array move its elements, so a pointer into such
    // storage would no longer match below.
    for (int i = 0; i < 100; ++i) Materials::Define("mat_test_filler_" + std::to_string(i), glm::vec4(1));
    const Material* again = Materials::Define("mat_test_a", {0, 1, 0, 1}, {0.5f, 0, 0});
    EXPECT_EQ(again, a);
    EXPECT_EQ(a->id, id);
    EXPECT_EQ(Materials::Get(id), a);
    EXPECT_EQ(a->color, glm::vec4(0, 1, 0, 1));
    EXPECT_EQ(Materials::Find("mat_test_a"), a);
    EXPECT_EQ(Materials::Find("mat_test_none"), nullptr);
}

TEST(Materials, LoadsAFileAndRefusesABrokenOneWhole) {
    std::string error;
    ASSERT_TRUE(Materials::LoadFile(
        WriteFile(
            "mats_ok.json",
            R"({"mat_file_team": {"color": [0.2, 0.4, 1]}, "mat_file_glow": {"color": [1,1,1,1], "emission": [1, 0.5, 0]}})"),
        &error))
        << error;
    ASSERT_NE(Materials::Find("mat_file_team"), nullptr);
    // The file gives three numbers for this colour, so the fourth, alpha, is filled in as 1.
    EXPECT_EQ(Materials::Find("mat_file_team")->color, glm::vec4(0.2f, 0.4f, 1.0f, 1.0f));
    EXPECT_EQ(Materials::Find("mat_file_glow")->emission, glm::vec3(1.0f, 0.5f, 0.0f));

    struct Case {
        const char* text;
        const char* complaint;
    };
    // The last text is 14 characters long, so column 15 is the place just after its end.
    const Case broken[] = {
        {R"({"mat_bad_1": {"color": [1, 0]}})", "\"mat_bad_1\": \"color\" must be 3 or 4 numbers"},
        {R"({"mat_bad_2": {"color": [1, 0, 0]}, "mat_bad_3": {"colour": [1, 0, 0]}})",
         "unknown field \"colour\""},
        {R"({"mat_bad_4": {"emission": "red"}})", "\"emission\" must be 3 numbers"},
        {R"({"mat_bad_5": 3})", "\"mat_bad_5\" is not an object"},
        {R"([1, 2])", "not a JSON object"},
        {R"({"mat_bad_6": )", "not valid JSON: line 1, column 15: syntax error"},
    };
    for (const Case& c : broken) {
        const std::string path = WriteFile("mats_bad.json", c.text);
        EXPECT_FALSE(Materials::LoadFile(path, &error)) << c.text;
        EXPECT_NE(error.find(path), std::string::npos) << error;
        EXPECT_NE(error.find(c.complaint), std::string::npos) << error;
    }
    // mat_bad_2 is valid by itself and stands before the faulty mat_bad_3, so finding it would
    // mean entries were defined before the whole file was checked.
    EXPECT_EQ(Materials::Find("mat_bad_2"), nullptr) << "nothing of a broken file is defined";
    EXPECT_FALSE(Materials::LoadFile(std::string(ECHO_BINARY_DIR) + "/no_such_materials.json", &error));
}

}  // namespace
}  // namespace engine
