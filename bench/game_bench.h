#pragma once
// What the game's benchmarks share: the behaviour registry of the whole game, made once, and a
// watcher that sums the time spent inside the level schedule's passes.
#include <chrono>

#include "engine/host/engine_host.h"
#include "engine/scene/behaviour_registry.h"
#include "game/startup/game_registration.h"
#include "game/startup/world_host.h"

namespace bench {

inline engine::BehaviourRegistry& GameRegistry() {
    static engine::BehaviourRegistry* r = [] {
        auto* registry = new engine::BehaviourRegistry();
        engine::EngineHost::Register(*registry);
        client::RegisterGame(*registry);
        return registry;
    }();
    return *r;
}

class PassClock : public client::WorldHostWatcher {
  public:
    void OnWorldCreated(client::WorldHost&) override {}
    void OnInitBegin(client::WorldHost&) override {}
    void OnPassBegin(client::WorldHost&) override { begin_ = std::chrono::steady_clock::now(); }
    void OnPassEnd(client::WorldHost&) override {
        total += std::chrono::duration<double>(std::chrono::steady_clock::now() - begin_).count();
        ++passes;
    }
    void OnWorldDestroying(client::WorldHost&) override {}

    double total = 0;
    long passes = 0;

  private:
    std::chrono::steady_clock::time_point begin_;
};

}  // namespace bench
