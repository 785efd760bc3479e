#pragma once
// The start of every level scene: builds the main world and the level schedule at scene start,
// injects the shared objects, runs the init steps, runs one pass per frame and destroys the
// schedule, then the world, when the scene goes. A scene whose references cannot carry a level
// is refused when it loads (see Problems), so no level stops half-way on a missing view.
#include <string>
#include <vector>

#include "game/data/config.h"
#include "game/data/services.h"
#include "game/startup/world_startup.h"

namespace engine {
class Scene;
class UiEmitter;
}  // namespace engine

namespace client {

class CanvasView;
class SceneData;

class EcsStartup : public WorldStartup {
  public:
    SceneData* sceneData = nullptr;
    engine::UiEmitter* uiEmitter = nullptr;
    CanvasView* canvasView = nullptr;
    Config* config = nullptr;

    EcsStartup() : WorldStartup("EcsStartup") {}
    EcsStartup(const EcsStartup& other)
        : WorldStartup(other),
          sceneData(other.sceneData),
          uiEmitter(other.uiEmitter),
          canvasView(other.canvasView),
          config(other.config) {}

    // The startup whose world runs in `scene`, if any. Tools that look at the level every frame ask
    // this instead of searching the scene's objects.
    static EcsStartup* RunningIn(const engine::Scene* scene);

    // What keeps this scene from running a level: one message per missing or unusable reference.
    std::vector<std::string> Problems() const;

    ecs::Systems* systems() const { return host_.systems(); }
    const std::vector<std::string>& entryNames() const { return host_.entryNames(); }
    const WorldStats& worldStats() const { return stats_; }
    const GameService& gameService() const { return gameService_; }
    const PlayerCameraService& playerCameraService() const { return cameraService_; }

  protected:
    void Start() override;
    void OnDestroy() override;

  private:
    PlayerCameraService cameraService_;
    WorldStats stats_;
    GameService gameService_;
};

}  // namespace client
