// Controller files: what a good one yields and how a broken one is reported.
#include "engine/anim/controller_loader.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/anim/state_behaviour_registry.h"

namespace {
using nlohmann::json;

// Parses in memory, with the file name fixed as "hero.json", which gives the controller its name
// and each error its prefix. json::parse throws on malformed text, so the documents passed here
// must be valid JSON; broken syntax is tried through real files further down. The registry is
// static, so the calls share it, and nothing is registered in it here, which is why a behaviour
// type such as "Nope" is unknown.
engine::ControllerLoadResult Parse(const std::string& text) {
    static engine::StateBehaviourRegistry registry;
    return engine::ParseAnimatorController(json::parse(text), "hero.json", nullptr, registry);
}

TEST(ControllerLoader, ReadsParametersClipsAndTransitions) {
    // Places in this document matter to the checks: the default state is the second of its layer,
    // the events stand out of time order, and the three parameters cover the three accepted types.
    auto r = Parse(R"({
      "parameters": [{"name": "run", "type": "bool", "default": true}, {"name": "variant", "type": "int", "default": 2},
                     {"name": "die", "type": "trigger"}],
      "clips": {"run": {"length": 0.8, "rootVelocity": [0, 0, 3],
                        "tracks": {"leg_l": {"rotation": [[0, 30, 0, 0], [0.5, -30, 0, 0], [1, 30, 0, 0]]}},
                        "events": [{"time": 0.7, "function": "B"}, {"time": 0.2, "function": "A"}]}},
      "layers": [{"defaultState": "run", "states": [{"name": "idle"}, {"name": "run", "clip": "run", "speed": 1.5}],
        "transitions": [{"from": "any", "to": "idle", "when": [{"param": "variant", "greater": 1}]}]}]})");
    // An ASSERT, not an EXPECT, because the next line dereferences the controller, which a failed
    // load need not have.
    ASSERT_TRUE(r.ok()) << r.error;
    const auto& c = *r.controller;
    EXPECT_EQ(c.name, "hero");
    ASSERT_EQ(c.parameters.size(), 3u);
    // Defaults of different types share one numeric field, so the bool's true reads back as 1
    // beside the int's 2.
    EXPECT_EQ(c.parameters[0].defaultValue, 1);
    EXPECT_EQ(c.parameters[1].defaultValue, 2);
    // Parameters are found by their place in the declared order: "die" comes third, so its index
    // is 2.
    EXPECT_EQ(c.FindParameter(engine::AnimName::Find("die")), 2);
    // The name "run" is resolved to an index into the layer's states, where "idle" is 0.
    EXPECT_EQ(c.layers[0].defaultState, 1);
    ASSERT_EQ(c.clips.size(), 1u);
    EXPECT_EQ(c.clips[0].rotationKeys.size(), 3u);
    EXPECT_EQ(c.clips[0].events[0].function.text(), "A");  // sorted by time
    // The controller gathers the names of the parts its clips' tracks move; the one clip has the
    // one track "leg_l".
    EXPECT_EQ(c.parts, std::vector<std::string>{"leg_l"});
    // A transition from "any" belongs to the layer's own list, not to a single state.
    EXPECT_EQ(c.layers[0].anyState.size(), 1u);
}

TEST(ControllerLoader, ErrorsNameThePlaceAndYieldNothing) {
    // One document and the text its error must hold right after the "hero.json: " prefix.
    struct Case {
        const char* doc;
        const char* message;
    };
    // A message starts with the path to the faulty value, with indices from 0 and "(top)" for the
    // document itself. Key times 0.5 then 0.2 are therefore reported at rotation[1][0]: the second
    // key, first number. The transition to "b" carries an exitTime so that its target is what
    // fails; the one after it has neither exitTime nor "when" and fails for that.
    const Case cases[] = {
        {R"({})", "(top): missing \"layers\""},
        {R"({"layers": []})", "layers: a controller needs at least one layer"},
        {R"({"layers": [{"states": [{"name": "a", "clip": "runn"}]}]})",
         "layers[0].states[0].clip: no clip named \"runn\""},
        {R"({"layers": [{"states": [{"name": "a"}], "transitions": [{"from": "a", "to": "b", "exitTime": 1}]}]})",
         "layers[0].transitions[0].to: no state named \"b\""},
        {R"({"layers": [{"states": [{"name": "a"}], "transitions": [{"from": "a", "to": "a"}]}]})",
         "layers[0].transitions[0]: a transition needs a condition"},
        {R"({"parameters": [{"name": "n", "type": "int"}], "layers": [{"states": [{"name": "a"}],
             "transitions": [{"from": "any", "to": "a", "when": [{"param": "n", "is": true}]}]}]})",
         "layers[0].transitions[0].when[0]: an int condition needs"},
        {R"({"parameters": [{"name": "x", "type": "float"}], "layers": [{"states": [{"name": "a"}]}]})",
         "parameters[0].type: expected \"bool\", \"int\" or \"trigger\""},
        {R"({"clips": {"c": {"length": 0}}, "layers": [{"states": [{"name": "a", "clip": "c"}]}]})",
         "clips.c.length: a clip must last longer than 0 seconds"},
        {R"({"clips": {"c": {"tracks": {"arm": {"rotation": [[0.5, 0, 0, 0], [0.2, 0, 0, 0]]}}}},
             "layers": [{"states": [{"name": "a", "clip": "c"}]}]})",
         "clips.c.tracks.arm.rotation[1][0]: key times must not decrease"},
        {R"({"clips": {"c": {"events": [{"time": 1.5, "function": "F"}]}}, "layers": [{"states": [{"name": "a", "clip": "c"}]}]})",
         "clips.c.events[0].time: event time must lie in 0..1"},
        {R"({"layers": [{"states": [{"name": "a", "behaviours": [{"type": "Nope"}]}]}]})",
         "layers[0].states[0].behaviours[0].type: unknown state behaviour \"Nope\""},
        {R"({"layers": [{"states": [{"name": "a"}, {"name": "a"}]}]})",
         "layers[0].states[1].name: state \"a\" is declared twice"},
    };
    for (const Case& c : cases) {
        auto r = Parse(c.doc);
        EXPECT_FALSE(r.ok()) << c.doc;
        // A substring search, so an expected text may stop early, as "an int condition needs"
        // does, without pinning the rest of the wording.
        EXPECT_NE(r.error.find(std::string("hero.json: ") + c.message), std::string::npos) << r.error;
    }
}

// Uses real files, since the library is looked up on disk: "clipLibrary": "shared" next to a
// controller means clips/shared.json in the same directory.
TEST(ControllerLoader, FileWithAClipLibraryTakesItsClipsAndReportsBrokenOnes) {
    auto dir = std::filesystem::path(ECHO_BINARY_DIR) / "controller_loader_test";
    // Creates the parent directory as well and accepts one left by an earlier run; the streams
    // below then overwrite the old files.
    std::filesystem::create_directories(dir / "clips");
    // Each stream is a temporary, closed at the end of its statement, so the text is on disk
    // before the loader opens the file. The clip "bad" has a number where "loop" takes a bool.
    std::ofstream(dir / "clips" / "shared.json")
        << R"({"clips": {"wave": {"length": 2}, "bad": {"loop": 1}}})";
    // Plays "wave" alone, so the broken clip beside it in the library must not fail this
    // controller.
    std::ofstream(dir / "good.json") << R"({"clipLibrary": "shared", "clips": {"wave": {"length": 3}},
                                           "layers": [{"states": [{"name": "w", "clip": "wave"}]}]})";
    std::ofstream(dir / "bad.json")
        << R"({"clipLibrary": "shared", "layers": [{"states": [{"name": "b", "clip": "bad"}]}]})";
    std::ofstream(dir / "broken.json") << R"({"layers": [)";
    // 1e400 is beyond the range of a double, so reading stops at the number itself, which starts
    // at column 31, before the absent "layers" can matter.
    std::ofstream(dir / "huge.json") << R"({"clips": {"wave": {"length": 1e400}}})";
    engine::StateBehaviourRegistry registry;

    auto good = engine::LoadAnimatorController(dir / "good.json", registry);
    ASSERT_TRUE(good.ok()) << good.error;
    EXPECT_EQ(good.controller->clips[0].length, 3.0f);  // inline beats the library
    auto bad = engine::LoadAnimatorController(dir / "bad.json", registry);
    // A fault inside the library is reported with the library's name ahead of the path, because
    // the controller file itself is sound.
    EXPECT_NE(bad.error.find("clip library shared: clips.bad.loop: expected true or false"),
              std::string::npos)
        << bad.error;
    auto broken = engine::LoadAnimatorController(dir / "broken.json", registry);
    EXPECT_NE(broken.error.find("broken.json: not valid JSON"), std::string::npos) << broken.error;
    auto huge = engine::LoadAnimatorController(dir / "huge.json", registry);
    EXPECT_NE(huge.error.find("huge.json: not valid JSON: line 1, column 31: number overflow"),
              std::string::npos)
        << huge.error;
    auto missing = engine::LoadAnimatorController(dir / "none.json", registry);
    EXPECT_NE(missing.error.find("none.json: cannot open the file"), std::string::npos) << missing.error;
    // The library on its own: its broken clip too, which no controller plays.
    const std::string library = engine::CheckClipLibrary(dir / "clips" / "shared.json");
    EXPECT_NE(library.find("shared.json: clips.bad.loop: expected true or false"), std::string::npos)
        << library;
    std::ofstream(dir / "clips" / "fine.json") << R"({"clips": {"wave": {"length": 2}}})";
    EXPECT_EQ(engine::CheckClipLibrary(dir / "clips" / "fine.json"), "");
    // A library without clips is broken itself, and its controllers say which library it is.
    std::ofstream(dir / "clips" / "empty.json") << R"({"about": "no clips"})";
    // The same fault is checked twice: here the message starts from the library's own file name,
    // and below from the controller's file name followed by the library's.
    EXPECT_NE(engine::CheckClipLibrary(dir / "clips" / "empty.json").find("empty.json: (top): missing \"clips\""),
              std::string::npos);
    std::ofstream(dir / "uses_empty.json")
        << R"({"clipLibrary": "empty", "layers": [{"states": [{"name": "w", "clip": "wave"}]}]})";
    auto usesEmpty = engine::LoadAnimatorController(dir / "uses_empty.json", registry);
    EXPECT_NE(usesEmpty.error.find("uses_empty.json: clip library empty: (top): missing \"clips\""),
              std::string::npos)
        << usesEmpty.error;
}

}  // namespace
