// The layering check on small trees: a wrong-direction include, a sibling's include, a library
// outside its module and an engine module's internal header outside the engine are each reported with the
// file, the line, the include and the rule; what the rules allow passes; a table with a cycle or a line it
// cannot read is refused.
#include "include_rules.h"

#include <gtest/gtest.h>

#include <fstream>
#include <map>

namespace layers {
namespace {
namespace fs = std::filesystem;

constexpr const char* kTable =
    "src/ecs ->\n"
    "src/engine/core ->\n"
    "src/engine/physics -> src/engine/core\n"
    "src/game/player -> src/ecs src/engine\n"
    "src/game/army -> src/ecs src/engine\n"
    "library Bullet <bt*.h> <BulletCollision/*> -> src/engine/physics\n"
    "internal src/engine/*/internal/* -> src/engine\n";

// Writes the given files to a temporary folder and removes it when destroyed. The folder is named
// after the running test alone, so two trees alive at once in one test would share it.
class Tree {
  public:
    explicit Tree(const std::map<std::string, std::string>& files) {
        root_ =
            fs::path(::testing::TempDir()) /
            ("include_rules_" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        // Clears what an interrupted earlier run may have left, since stray files would be checked
        // along with the new ones.
        fs::remove_all(root_);
        for (const auto& [path, text] : files) {
            fs::create_directories((root_ / path).parent_path());
            // The temporary stream closes at the end of this statement, so the text is on disk
            // before Check reads it.
            std::ofstream(root_ / path) << text;
        }
    }
    ~Tree() { fs::remove_all(root_); }
    std::vector<std::string> Check(const char* table = kTable) const {
        Rules rules;
        std::vector<std::string> problems;
        // The table must parse for the check to mean anything; a failure here is recorded and the
        // check still runs.
        EXPECT_TRUE(ParseRules(table, "layers.rules", rules, problems));
        return CheckIncludes(root_, {"src"}, rules);
    }

  private:
    fs::path root_;
};

// `problem` is the complete message, compared word for word, while `what` only labels a failure.
struct BrokenCase {
    const char* what;
    std::map<std::string, std::string> files;
    std::string problem;
};

TEST(IncludeRules, EachBrokenRuleIsNamedWithItsFileLineIncludeAndRule) {
    // Each tree breaks one rule and may hold allowed includes beside it. In the internal header
    // case body.h includes pairs.h too, which passes because body.h lies under src/engine, so only
    // push.cpp is reported.
    const BrokenCase cases[] = {
        {"the ECS reaching up into the engine",
         {{"src/ecs/world.h", "#pragma once\n#include <vector>\n#include \"engine/core/log.h\"\n"},
          {"src/engine/core/log.h", ""}},
         "src/ecs/world.h:3: #include \"engine/core/log.h\": src/ecs may include only its own files "
         "(the rule at layers.rules:1)"},
        {"a system including a sibling's system",
         {{"src/game/player/steer.cpp",
           "#include \"game/player/steer.h\"\n  #  include \"game/army/spawn.h\"\n"},
          {"src/game/player/steer.h", ""},
          {"src/game/army/spawn.h", ""}},
         "src/game/player/steer.cpp:2: #include \"game/army/spawn.h\": src/game/player may include only its "
         "own "
         "files and src/ecs, src/engine (the rule at layers.rules:4)"},
        {"a library outside its module",
         {{"src/game/army/push.cpp", "#include <BulletCollision/btDbvt.h>\n"}},
         "src/game/army/push.cpp:1: #include <BulletCollision/btDbvt.h>: Bullet belongs to "
         "src/engine/physics "
         "only (the rule at layers.rules:6)"},
        {"the game including an engine module's internal header",
         {{"src/game/army/push.cpp",
           "#include \"engine/physics/body.h\"\n#include \"engine/physics/internal/pairs.h\"\n"},
          {"src/engine/physics/body.h", "#include \"engine/physics/internal/pairs.h\"\n"},
          {"src/engine/physics/internal/pairs.h", ""}},
         "src/game/army/push.cpp:2: #include \"engine/physics/internal/pairs.h\": "
         "src/engine/physics/internal/pairs.h "
         "is an internal header; only src/engine may include it (the rule at layers.rules:7)"},
        {"a folder without a rule",
         {{"src/game/combat/hit.cpp", "#include <vector>\n"}},
         "src/game/combat/hit.cpp: no layer of layers.rules holds this file (give its folder a rule)"},
    };
    for (const BrokenCase& c : cases) {
        // The tree is destroyed at the end of this statement, so the next case starts with an
        // empty folder. The messages are strings of their own and outlive it.
        const std::vector<std::string> problems = Tree(c.files).Check();
        // Must be an ASSERT: problems[0] below would be out of range on an empty result.
        ASSERT_EQ(problems.size(), 1u) << c.what;
        EXPECT_EQ(problems[0], c.problem) << c.what;
    }
}

TEST(IncludeRules, WhatTheRulesAllowPasses) {
    // Covers several ways to pass: a header beside its includer, a library inside its module, a
    // core header the physics rule names, a glm header no library rule matches, and src/engine
    // opening the physics folder below it to the army.
    const Tree tree({
        {"src/engine/physics/world.cpp",
         "#include \"world.h\"\n#include <btBulletDynamicsCommon.h>\n#include \"engine/core/log.h\"\n"
         "// #include \"game/army/spawn.h\" is a comment\n#include <glm/vec3.hpp>\n"},
        {"src/engine/physics/world.h", "#pragma once\n"},
        {"src/engine/core/log.h", ""},
        {"src/game/army/spawn.cpp", "#include \"engine/physics/world.h\"\n#include \"ecs/world.h\"\n"},
        {"src/ecs/world.h", ""},
    });
    // Comparing with an empty list, rather than testing for emptiness, prints the unexpected
    // messages on failure.
    EXPECT_EQ(tree.Check(), std::vector<std::string>{});
}

TEST(IncludeRules, ATableWhoseLayersFormACycleIsRefused) {
    Rules rules;
    std::vector<std::string> problems;
    // The indented third line continues the second, so src/b names both src/c and src/d. The
    // search goes from src/a through src/b to src/c, which leads back; src/d is not on the cycle
    // and stays out of the message.
    EXPECT_FALSE(ParseRules("src/a -> src/b\nsrc/b -> src/c\n  src/d\nsrc/c -> src/a\nsrc/d ->\n", "t", rules,
                            problems));
    ASSERT_EQ(problems.size(), 1u);
    EXPECT_EQ(problems[0], "t:1: the layers form a cycle: src/a -> src/b -> src/c -> src/a");
}

TEST(IncludeRules, ALineThatIsNoRuleIsRefusedWithItsLine) {
    Rules rules;
    std::vector<std::string> problems;
    EXPECT_FALSE(ParseRules("src/a ->\n\nsrc/b src/a\nlibrary X bad.h -> src/a\n", "t", rules, problems));
    ASSERT_EQ(problems.size(), 2u);
    // rfind with position 0 tests only the start of the message, so the list of accepted forms can
    // change without breaking this test.
    EXPECT_EQ(problems[0].rfind("t:3: expected", 0), 0u) << problems[0];
    EXPECT_EQ(problems[1].rfind("t:4: expected", 0), 0u) << problems[1];
}

}  // namespace
}  // namespace layers
