// The shipped character controllers offer what the game drives them with.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>

#include "engine/anim/animator_runtime.h"
#include "engine/anim/controller_loader.h"
#include "engine/anim/state_behaviour_registry.h"

namespace {
using engine::AnimParamType;

// Loads the controller files of five characters and checks them at two levels: the loaded data,
// for parameter types and moved parts, and playback, by stepping an AnimatorRuntime for one or two
// seconds. No scene takes part; a listener counts the events and the root motion is summed by
// hand. Every test loops over this list, so a name added here gets all the checks.
const char* const kCharacters[] = {"hero", "clone", "melee_enemy", "ranged_enemy", "fly_enemy"};
const std::filesystem::path kFolder = std::filesystem::path(ECHO_SOURCE_DIR) / "content/animators";

std::shared_ptr<const engine::AnimatorController> Load(const char* name) {
    // Nothing is added to this registry, and a state behaviour type it does not know is a load
    // error.
    engine::StateBehaviourRegistry none;
    auto r = engine::LoadAnimatorController(kFolder / (std::string(name) + ".json"), none);
    // An ASSERT cannot be used in a function that returns a value, so a failed load is recorded
    // here and the caller still gets the pointer.
    EXPECT_TRUE(r.ok()) << r.error;
    return r.controller;
}

struct Counter final : engine::AnimationEventListener {
    std::map<std::string, int> calls;
    // The first call of a name creates its entry at 0, so the map's size is the number of
    // different events heard.
    void OnAnimationEvent(engine::AnimName f) override { ++calls[f.text()]; }
};

TEST(CharacterControllers, OfferEveryParameterTheGameSets) {
    const std::pair<const char*, AnimParamType> expected[] = {
        {"run", AnimParamType::Bool},          {"attack", AnimParamType::Bool},
        {"remoteAttack", AnimParamType::Bool}, {"superBlow", AnimParamType::Trigger},
        {"attackFly", AnimParamType::Trigger}, {"next", AnimParamType::Trigger},
        {"die", AnimParamType::Trigger},       {"clap", AnimParamType::Trigger},
        {"fallState", AnimParamType::Trigger}, {"landed", AnimParamType::Trigger}};
    for (const char* name : kCharacters) {
        auto c = Load(name);
        ASSERT_TRUE(c) << name;
        for (auto [param, type] : expected) {
            int slot = c->FindParameter(engine::AnimName::Find(param));
            // A missing parameter gives a negative slot, so the test has to stop before the slot
            // is used as an index.
            ASSERT_GE(slot, 0) << name << " lacks " << param;
            EXPECT_EQ(c->parameters[slot].type, type) << name << " " << param;
        }
        for (const char* part : {"head", "body", "arm_l", "arm_r", "leg_l", "leg_r"})
            EXPECT_GE(c->FindPart(part), 0) << name << " never moves " << part;
    }
}

// Holding a parameter for a while raises the event of the clip it leads to.
TEST(CharacterControllers, AttackThrowAndBlowClipsRaiseTheirEvents) {
    struct Case {
        const char* param;
        bool trigger;
        const char* event;
    };
    const Case cases[] = {{"attack", false, "OnAnimatorMeleeAttack"},
                          {"remoteAttack", false, "OnAnimatorRemoteAttack"},
                          {"superBlow", true, "OnAnimSuperBlow"}};
    for (const char* name : kCharacters) {
        for (const Case& c : cases) {
            // A new runtime for each case keeps a held parameter or a running state from leaking
            // into the next one.
            engine::AnimatorRuntime a(Load(name));
            Counter events;
            a.SetEventListener(&events);
            if (c.trigger)
                a.SetTrigger(c.param);
            else
                a.SetBool(c.param, true);
            for (int i = 0; i < 120; ++i) a.Advance(1.0f / 60, {}, {1, 0, 0, 0});  // 2 s
            EXPECT_GE(events.calls[c.event], 1) << name << " " << c.param;
            // The lookup above adds the expected name at 0 if it never came, so a size of 1 means
            // that no other event was heard.
            EXPECT_EQ(events.calls.size(), 1u) << name << " " << c.param << ": only its own event";
        }
    }
}

TEST(CharacterControllers, OnlyTheHerosRunMovesHisRoot) {
    for (const char* name : kCharacters) {
        engine::AnimatorRuntime a(Load(name));
        a.SetBool("run", true);
        glm::vec3 moved{0};
        for (int i = 0; i < 60; ++i) {
            // The sum so far is fed back as the root's position, and the identity rotation keeps
            // the clip's forward along +Z.
            a.Advance(1.0f / 60, moved, {1, 0, 0, 0});
            moved += a.deltaPosition();
        }
        if (std::string(name) == "hero")
            EXPECT_GT(moved.z, 2.0f) << "the hero runs forward (+Z) through his clip";
        else
            EXPECT_EQ(moved, glm::vec3(0)) << name << " is moved by its navigation agent";
    }
}

}  // namespace
