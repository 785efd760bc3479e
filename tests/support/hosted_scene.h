#pragma once
// An engine host running one empty scene, for the test worlds that build their level by hand: the
// scene's behaviours find the host's modules (physics, navigation, scene loads) as in a run, the
// scene goes before the modules, and a content folder that a test may write its templates to
// outlives the scene made from them.
//
//   HostedScene hosted;                         // before the world: the world goes first
//   engine::Scene& scene = hosted.scene;
#include <memory>
#include <string>

#include "engine/host/engine_host.h"
#include "engine/scene/content.h"
#include "engine/scene/scene.h"
#include "support/game_registry.h"
#include "support/temp_folder.h"

namespace client::testing {

class HostedScene {
  public:
    HostedScene() : scene(Open(host)) {}

    testing_support::TempFolder contentDir_;
    std::unique_ptr<engine::Content> content;  // made from contentDir_ by the tests that need one
    engine::EngineHost host{[](const std::string&, engine::Scene&, engine::LoadErrors&) { return true; },
                            &GameRegistry()};
    engine::Scene& scene;

  private:
    static engine::Scene& Open(engine::EngineHost& h) {
        h.scenes().LoadNow("test");
        return *h.scenes().scene();
    }
};

}  // namespace client::testing
