#pragma once
// The first scene's world: only the level loader, which loads the scene of the saved level in the
// first frame (that replaces the first scene).
#include <string>
#include <vector>

#include "engine/scene/behaviour.h"
#include "game/data/config.h"
#include "game/startup/level_load_fallback.h"
#include "game/startup/world_host.h"

namespace client {

class FirtsStartup : public engine::Behaviour {
  public:
    Config* config = nullptr;

    FirtsStartup() = default;
    FirtsStartup(const FirtsStartup& other) : Behaviour(other), config(other.config) {}

    std::vector<std::string> Problems() const;
    ecs::World* world() const { return host_.world(); }

  protected:
    void Start() override;
    void Update() override;
    void OnDestroy() override;

  private:
    WorldHost host_;
    LevelLoadFallback fallback_;
};

}  // namespace client
