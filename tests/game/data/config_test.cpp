// The configuration file: defaults where it is silent, errors that name the file and the place.
#include "game/data/config.h"

#include <gtest/gtest.h>

#include <string>

#include "game/data/config_library.h"

namespace {

using client::ConfigError;
using client::ParseConfig;

// An optional part left out stays empty, while each delay falls back to its own default of 2
// seconds.
TEST(Config, FieldsLeftOutKeepTheirDefaults) {
    client::Config c = ParseConfig(R"({"levelConfig": {"maxLevel": 3}})", "config.json");
    // The test stops here if the part is empty, because the next line dereferences it.
    ASSERT_TRUE(c.levelConfig);
    EXPECT_EQ(c.levelConfig->maxLevel, 3);
    EXPECT_FLOAT_EQ(c.delayShowWinScreen, 2.0f);
    EXPECT_FLOAT_EQ(c.delayShowFailScreen, 2.0f);
    // An empty object is a valid configuration with no levelConfig. That differs from an empty
    // levelConfig, which is refused below for want of maxLevel.
    EXPECT_FALSE(ParseConfig("{}", "config.json").levelConfig);
}

// Messages are compared whole, so any change of wording, column or range must be made here too.
// The second argument of ParseConfig is the name that opens each message.
TEST(Config, BrokenFilesNameTheFileAndThePlace) {
    struct Case {
        const char* text;
        const char* expected;
    };
    // Columns count from 1: in the second case the number starts at column 24, after the quoted
    // key, the colon and a space. 1e400 already fails in the JSON parser, while 1e39 parses and is
    // stopped by the range check. 1099511627776 is 2^40, whose low 32 bits are zero, so a count
    // narrowed before the check would be reported as 0.
    const Case cases[] = {
        {"{", "config.json: line 1, column 2: not valid JSON: syntax error while parsing object key - unexpected end "
                "of input; expected string literal"},
        {R"({"delayShowWinScreen": 1e400})",
         "config.json: line 1, column 24: not valid JSON: number overflow parsing '1e400'"},
        {"[]", "config.json: top level: expected an object"},
        {R"({"delay": 1})", "config.json: delay: unknown field"},
        {R"({"levelConfig": {"maxLevels": 2}})", "config.json: levelConfig.maxLevels: unknown field"},
        {R"({"levelConfig": {"maxLevel": 2.5}})", "config.json: levelConfig.maxLevel: expected an integer"},
        {R"({"levelConfig": 4})", "config.json: levelConfig: expected an object"},
        {R"({"delayShowWinScreen": "2"})", "config.json: delayShowWinScreen: expected a number of seconds"},
        // Counts of levels that no game has, and would hang or crash the load: refused by their value.
        {R"({"levelConfig": {}})", "config.json: levelConfig.maxLevel: missing: the number of level scenes"},
        {R"({"levelConfig": {"maxLevel": 0}})",
         "config.json: levelConfig.maxLevel: 0 is out of range: it must lie in 1 .. 1000"},
        {R"({"levelConfig": {"maxLevel": -1}})",
         "config.json: levelConfig.maxLevel: -1 is out of range: it must lie in 1 .. 1000"},
        {R"({"levelConfig": {"maxLevel": 2147483647}})",
         "config.json: levelConfig.maxLevel: 2147483647 is out of range: it must lie in 1 .. 1000"},
        {R"({"levelConfig": {"maxLevel": 1099511627776}})",
         "config.json: levelConfig.maxLevel: 1099511627776 is out of range: it must lie in 1 .. 1000"},
        {R"({"delayShowFailScreen": 1e39})",
         "config.json: delayShowFailScreen: 1e+39 is out of range: it must lie in 0 .. 3600"},
    };
    for (const Case& c : cases) {
        try {
            ParseConfig(c.text, "config.json");
            // Reached only when nothing was thrown. The failure is not fatal, so the remaining
            // cases still run.
            ADD_FAILURE() << "accepted " << c.text;
        } catch (const ConfigError& e) {
            EXPECT_STREQ(e.what(), c.expected) << c.text;
        }
    }
}

// A missing file raises the same type as a malformed one, so one handler covers both.
TEST(Config, AMissingFileIsAnError) {
    EXPECT_THROW(client::LoadConfig("/nonexistent/config.json"), ConfigError);
}

// A scene names its config; the name may not lead out of the content folder.
TEST(Config, ANameOutsideTheContentFolderIsRefused) {
    for (const char* name : {"../config", "/etc/config", "", ".hidden"}) {
        try {
            client::ConfigLibrary::Get(name);
            ADD_FAILURE() << "accepted " << name;
        } catch (const ConfigError& e) {
            // The type alone would not tell a refused name from a file that is missing, since both
            // raise ConfigError; the text does.
            EXPECT_NE(std::string(e.what()).find("is not a configuration name"), std::string::npos)
                << e.what();
        }
    }
}

}  // namespace
