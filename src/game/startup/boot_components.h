#pragma once
// The first scene's bootstrap: InitServices registers the saved progress (it must start before
// the startup components of its scene: project settings give it an early execution order), and
// InitAnalytics starts the analytics once per run of the process.
#include "engine/scene/behaviour.h"

namespace engine {
class Template;
}

namespace client {

class InitServices : public engine::Behaviour {
  public:
    const engine::Template* attributionPrefab = nullptr;  // no step of the game uses it

    // Loads the saves and registers them unless some are registered already.
    static void InitSaves();

  protected:
    void Start() override { InitSaves(); }
};

class InitAnalytics : public engine::Behaviour {
  public:
    const engine::Template* analyticsObject = nullptr;
    // Set on the first creation in a run and never reset, so entering the first scene again
    // makes no second analytics object.
    static bool isInit;

  protected:
    void Awake() override;
    void Start() override;
};

}  // namespace client
