// `echo-army save show|set|clear` from the outside: what it prints, its exit status, and that a
// wrong flag or value writes nothing.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "support/run_game.h"
#include "support/temp_folder.h"

namespace {

using Outcome = testing_support::RunResult;
using testing_support::RunGame;

// Runs the save subcommands as a user would from a shell and checks exit status, output and the
// files left behind. Dir points each command at the fixture's temporary folder, Gs is where the
// save file then lies, and Content makes a small content folder for tests that need a known number
// of levels. Commands in one test share that folder, so each sees the save the one before it left.
// Status 2 stands for wrong arguments and 1 for a command that was understood but failed.
class SaveCommand : public ::testing::Test {
  protected:
    // Starts with a space so that it can be appended to any command, and quotes the path for the
    // shell.
    std::string Dir() const { return " --data-dir '" + dir_.path() + "'"; }
    std::string Gs() const { return dir_.path() + "/TandrelSaves/gs"; }
    // A content folder whose config names `levels` level scenes.
    std::string Content(int levels) const {
        const std::string content = dir_.path() + "/content";
        std::filesystem::create_directories(content);
        // The level count decides which --seq is valid: with 3, an order must hold 0, 1 and 2.
        std::ofstream(content + "/config.json") << R"({"levelConfig": {"maxLevel": )" << levels << "}}";
        return " --content '" + content + "'";
    }
    testing_support::TempFolder dir_;
};

TEST_F(SaveCommand, SetThenShowPrintsTheSaveAsOneLineOfJson) {
    Outcome none = RunGame("save show" + Dir());
    EXPECT_EQ(none.status, 0);
    EXPECT_NE(none.output.find("no save"), std::string::npos) << none.output;

    // Level 4 is accepted with only three levels: the level count limits the entries of --seq, not
    // --level.
    EXPECT_EQ(RunGame("save set --level 4 --seq 2,0,1" + Content(3) + Dir()).status, 0);
    Outcome shown = RunGame("save show" + Dir());
    EXPECT_EQ(shown.status, 0);
    EXPECT_EQ(shown.output, "{\"levelState\":{\"levelSeq\":[2,0,1],\"currentLevel\":4}}\n");

    // Also covers the --flag=value form. Without --seq the order saved before is not kept:
    // levelSeq goes back to null.
    EXPECT_EQ(RunGame("save set --level=9" + Dir()).status, 0);
    EXPECT_EQ(RunGame("save show" + Dir()).output,
              "{\"levelState\":{\"levelSeq\":null,\"currentLevel\":9}}\n");
    // A config of no levels is refused, as the game refuses it, and the save stays as it was.
    Outcome noLevels = RunGame("save set --level 1 --seq ''" + Content(0) + Dir());
    // The arguments are well formed and the fault lies in the config, hence 1 and not 2.
    EXPECT_EQ(noLevels.status, 1);
    EXPECT_NE(noLevels.output.find("levelConfig.maxLevel: 0 is out of range: it must lie in 1 .. 1000"),
              std::string::npos)
        << noLevels.output;
    EXPECT_EQ(RunGame("save show" + Dir()).output,
              "{\"levelState\":{\"levelSeq\":null,\"currentLevel\":9}}\n");
}

TEST_F(SaveCommand, TheDataFolderComesFromTheEnvironmentWithoutTheFlag) {
    const std::string env = "ECHO_ARMY_DATA_DIR='" + dir_.path() + "'";
    EXPECT_EQ(RunGame("save set --level 2", env).status, 0);
    EXPECT_TRUE(std::filesystem::exists(Gs()));
    EXPECT_EQ(RunGame("save show", env).output, "{\"levelState\":{\"levelSeq\":null,\"currentLevel\":2}}\n");
}

TEST_F(SaveCommand, ShowReportsACorruptSaveAndLeavesItInPlace) {
    testing_support::WriteBytes(Gs(), {0x42, 0x42});
    // Looks twice, because a first look that moved or repaired the file would make the second one
    // report something else.
    for (int look = 0; look < 2; ++look) {
        Outcome r = RunGame("save show" + Dir());
        EXPECT_EQ(r.status, 1);
        EXPECT_NE(r.output.find("corrupt"), std::string::npos) << r.output;
        EXPECT_NE(r.output.find("Saves| error load gs"), std::string::npos) << r.output;
        EXPECT_EQ(testing_support::ReadBytes(Gs()), (std::vector<std::uint8_t>{0x42, 0x42}));
        EXPECT_FALSE(std::filesystem::exists(Gs() + ".corrupt"));
    }
}

TEST_F(SaveCommand, SetRefusesAnOrderThatIsNotEachLevelOnce) {
    const std::string content = Content(3);
    // In turn: out of range, too short, a duplicate, one entry out of range, one too many, and an
    // empty order, quoted so that the shell still passes it as an argument.
    for (const char* seq : {"9,9", "0,1", "0,1,1", "0,1,3", "2,1,0,3", "''"}) {
        Outcome r = RunGame(std::string("save set --level 1 --seq ") + seq + content + Dir());
        EXPECT_EQ(r.status, 2) << seq;
        EXPECT_NE(r.output.find("each of 0 to 2 exactly once"), std::string::npos) << seq << ": " << r.output;
        EXPECT_FALSE(std::filesystem::exists(Gs())) << seq;
    }
    // The same content takes a valid order, so the refusals above were due to the orders
    // themselves.
    EXPECT_EQ(RunGame("save set --level 1 --seq 2,0,1" + content + Dir()).status, 0);
    EXPECT_EQ(RunGame("save set --level 1 --seq 9,9" + Dir()).status, 2) << "the game's own content by default";
}

TEST_F(SaveCommand, AWriteBeyondTheFileSizeLimitIsReportedAndLeavesNoTemporaryFile) {
    // With a limit of 0 blocks every write of a byte fails: the signal must not end the process.
    Outcome r = testing_support::RunCommand("ulimit -f 0; '" + std::string(ECHO_BINARY_DIR) +
                                            "/src/echo-army' save set --level 2" + Dir());
    EXPECT_EQ(r.status, 1) << r.output;
    // The system's own text for the error must reach the user, not just a general failure.
    EXPECT_NE(r.output.find("File too large"), std::string::npos) << r.output;
    EXPECT_FALSE(std::filesystem::exists(Gs()));
    EXPECT_FALSE(std::filesystem::exists(Gs() + ".tmp"));
}

TEST_F(SaveCommand, ClearRemovesTheSaveFolder) {
    EXPECT_EQ(RunGame("save set --level 3" + Dir()).status, 0);
    EXPECT_EQ(RunGame("save clear" + Dir()).status, 0);
    // The whole folder goes, not only the gs file in it.
    EXPECT_FALSE(std::filesystem::exists(dir_.path() + "/TandrelSaves"));
    EXPECT_EQ(RunGame("save clear" + Dir()).status, 0) << "clearing nothing is fine";
}

TEST_F(SaveCommand, AWrongFlagOrValueNamesItExitsTwoAndWritesNothing) {
    // Each pair holds the arguments and a text the message must contain. Entries of --seq are
    // counted from 1, so the x in 2,x,1 is entry 2, and 99999999999 is a number too large for 32
    // bits.
    const std::pair<std::string, std::string> cases[] = {
        {"save", "subcommand"},
        {"save load", "'load'"},
        {"save show --level 3", "'--level'"},
        {"save set --level 3 --bogus 1", "'--bogus'"},
        {"save set --seq 1,2", "--level"},
        {"save set --level", "--level needs a value"},
        {"save set --level four", "'four' is not a number"},
        {"save set --level 3x", "'3x' is not a number"},
        {"save set --level -1", "out of range"},
        {"save set --level 99999999999", "out of range"},
        {"save set --level 3 --seq 2,x,1", "--seq entry 2: 'x'"},
        {"save set --level 3 --seq 2,,1", "--seq entry 2: ''"},
        {"save set --level 3 --data-dir ''", "--data-dir"},
    };
    for (const auto& [args, named] : cases) {
        // A case that brings its own --data-dir must keep it, or the empty value under test would
        // be joined by a valid one.
        Outcome r = RunGame(args + (args.find("--data-dir") == std::string::npos ? Dir() : ""));
        EXPECT_EQ(r.status, 2) << args << "\n" << r.output;
        EXPECT_NE(r.output.find(named), std::string::npos) << args << "\n" << r.output;
        EXPECT_FALSE(std::filesystem::exists(dir_.path() + "/TandrelSaves")) << args;
    }
}

}  // namespace
