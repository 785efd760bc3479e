// The player's settings file: what each kind of file reads as, and a round trip through the data
// folder that a missing or broken file never breaks.
#include "game/data/settings.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "engine/audio/music.h"
#include "engine/camera/camera_shake.h"
#include "engine/core/log.h"
#include "support/temp_folder.h"

namespace {
using client::Settings;
using testing_support::TempDataFolder;

// One row of the table. The flags and hints are the full state expected after reading the text, so
// a key the text leaves out is listed here with its default: true for a switch, an empty list for
// the hints.
struct FileCase {
    const char* name;
    const char* text;
    bool sound, music, shake;
    std::vector<std::string> hints;
    const char* problem;  // a word of the problem reported; empty for a whole file
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// FileCase; without it a failing row prints as raw bytes.
void PrintTo(const FileCase& c, std::ostream* os) {
    *os << c.name;
}

class SettingsFile : public testing::TestWithParam<FileCase> {};

TEST_P(SettingsFile, ReadsWhatItCanAndNamesTheRest) {
    const FileCase& c = GetParam();
    std::string problem;
    // The values are checked even for rows that report a problem, because unreadable text still
    // has to yield usable settings.
    const Settings s = Settings::FromJson(c.text, problem);
    EXPECT_EQ(s.sound, c.sound);
    EXPECT_EQ(s.music, c.music);
    EXPECT_EQ(s.cameraShake, c.shake);
    EXPECT_EQ(s.hintsSeen, c.hints);
    // A row with a problem needs only its word somewhere in the message, so the wording may
    // change; a whole file must leave the string empty.
    if (*c.problem)
        EXPECT_NE(problem.find(c.problem), std::string::npos) << problem;
    else
        EXPECT_EQ(problem, "");
}

// The row names become test names, so they must be unique and hold only letters, digits or
// underscores.
INSTANTIATE_TEST_SUITE_P(
    Cases, SettingsFile,
    testing::Values(
        FileCase{"Whole",
                 R"({"sound": false, "music": true, "cameraShake": false, "hintsSeen": ["brute"]})",
                 false,
                 true,
                 false,
                 {"brute"},
                 ""},
        FileCase{"EmptyObjectIsTheDefaults", "{}", true, true, true, {}, ""},
        FileCase{"UnknownKeysAreLeftAlone", R"({"volume": 3, "music": false})", true, false, true, {}, ""},
        FileCase{"NotJson", "{\"sound\": fal", true, true, true, {}, "not JSON"},
        FileCase{"NotAnObject", "[true, false]", true, true, true, {}, "not a JSON object"},
        FileCase{"AWrongKindKeepsItsDefaultOnly",
                 R"({"sound": "no", "music": false})",
                 true,
                 false,
                 true,
                 {},
                 "sound"},
        FileCase{"HintsThatAreNotNamesAreSkipped",
                 R"({"hintsSeen": ["super", 3, "super", "ranged"]})",
                 true,
                 true,
                 true,
                 {"super", "ranged"},
                 "hintsSeen"},
        FileCase{"HintsNotAList", R"({"hintsSeen": "super"})", true, true, true, {}, "hintsSeen"}),
    [](const testing::TestParamInfo<FileCase>& c) { return std::string(c.param.name); });

TEST(Settings, SaveThenLoadGivesThemBackAndAMissingFileTheDefaults) {
    TempDataFolder data;
    EXPECT_EQ(Settings::Load(), Settings{});
    Settings s;
    s.music = false;
    // The first mark adds the hint and returns true; the repeat finds it there and returns false.
    EXPECT_TRUE(s.MarkHintSeen("attackFly"));
    EXPECT_FALSE(s.MarkHintSeen("attackFly"));
    ASSERT_TRUE(s.Save());
    EXPECT_TRUE(std::filesystem::exists(data.path() + "/settings.json"));
    EXPECT_FALSE(std::filesystem::exists(data.path() + "/settings.json.tmp"));
    EXPECT_EQ(Settings::Load(), s);
}

TEST(Settings, ABrokenFileLoadsAsTheDefaultsAndIsNamed) {
    TempDataFolder data;
    // The text breaks off after a bare x, and 0xff can't occur in UTF-8.
    testing_support::WriteBytes(data.path() + "/settings.json", {'{', 'x', 0xff});
    engine::LogCapture log;
    EXPECT_EQ(Settings::Load(), Settings{});
    EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "settings.json"));
}

TEST(Settings, CurrentIsReadOnceUntilForgotten) {
    TempDataFolder data;
    // The current settings outlive a single test, so they are dropped before the test and again at
    // its end; otherwise one test's values would reach the next.
    Settings::Forget();
    Settings::Current().sound = false;
    EXPECT_FALSE(Settings::Current().sound);  // the same object, not read again
    Settings::Forget();
    EXPECT_TRUE(Settings::Current().sound);  // nothing was saved
    Settings::Forget();
}

}  // namespace

namespace {

TEST(Settings, AppliedTheySwitchTheMusicAndTheCameraShake) {
    Settings off;
    off.music = false;
    off.cameraShake = false;
    client::ApplySettings(off);
    EXPECT_FALSE(engine::Music::Global().enabled);
    EXPECT_FALSE(engine::CameraShake::Global().enabled);
    // Applying the defaults also switches the shared music and shake objects back on for the tests
    // that follow.
    client::ApplySettings(Settings{});
    EXPECT_TRUE(engine::Music::Global().enabled);
    EXPECT_TRUE(engine::CameraShake::Global().enabled);
}

}  // namespace
