#pragma once
// The engine's and the game's behaviour types, registered once per test binary, for tests that load
// or instantiate the game's content.
#include "engine/host/engine_host.h"
#include "engine/scene/behaviour_registry.h"
#include "game/startup/game_registration.h"

namespace client::testing {

inline engine::BehaviourRegistry& GameRegistry() {
    static engine::BehaviourRegistry* registry = [] {
        auto* r = new engine::BehaviourRegistry();
        engine::EngineHost::Register(*r);
        RegisterGame(*r);
        return r;
    }();
    return *registry;
}

}  // namespace client::testing
