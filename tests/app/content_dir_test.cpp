// Where a run finds the game's content: --content first, then content/ next to the executable (so an
// installed copy reads its own), then the checkout's (a build run from the source tree).
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "app/run.h"
#include "support/run_game.h"
#include "support/temp_folder.h"

namespace {
namespace fs = std::filesystem;

TEST(ContentDir, AnInstalledCopyReadsTheContentNextToItUnlessToldOtherwise) {
    testing_support::TempFolder dir;
    const fs::path bin = fs::path(dir.path()) / "bin";
    fs::create_directories(bin / "content");
    fs::copy_file(fs::path(ECHO_BINARY_DIR) / "src" / "echo-army", bin / "echo-army");
    // Broken on purpose, so that the run says which content it read.
    std::ofstream(bin / "content" / "project.json") << R"({"fixedStep": -1})";
    const std::string run =
        "'" + (bin / "echo-army").string() + "' --headless --frames 2 --data-dir '" + dir.path() + "/data'";

    const testing_support::RunResult installed = testing_support::RunCommand(run);
    EXPECT_EQ(installed.status, 1) << installed.output;
    EXPECT_NE(installed.output.find((bin / "content" / "project.json").string()), std::string::npos)
        << installed.output;

    const testing_support::RunResult told =
        testing_support::RunCommand(run + " --content '" + ECHO_SOURCE_DIR + "/content'");
    EXPECT_EQ(told.status, 0) << told.output;
}

TEST(ContentDir, ABuildInTheCheckoutReadsTheSourceTreesContent) {
    EXPECT_EQ(fs::weakly_canonical(app::DefaultContentDir()),
              fs::weakly_canonical(fs::path(ECHO_SOURCE_DIR) / "content"));
}

}  // namespace
