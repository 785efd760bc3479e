/*
 * Parses JSON text into an animator controller and turns a loader error into a test failure, so a
 * test can hand the result straight to an animator. Custom state behaviours need their own
 * registry.
 */
#pragma once
// Builds controllers from inline JSON for the animator tests.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/anim/controller_loader.h"
#include "engine/anim/state_behaviour_registry.h"

namespace anim_test {

inline std::shared_ptr<const engine::AnimatorController> Controller(
    const std::string& text,
    const engine::StateBehaviourRegistry& registry = engine::StateBehaviourRegistry::Global()) {
    auto r = engine::ParseAnimatorController(nlohmann::json::parse(text), "test.json", nullptr, registry);
    EXPECT_TRUE(r.ok()) << r.error;
    return r.controller;
}

}  // namespace anim_test
