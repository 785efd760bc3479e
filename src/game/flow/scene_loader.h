#pragma once
// How the level flow asks for a scene by name. The game uses the engine's scene manager; tests put
// a recorder in its place to see which scenes were asked for.
#include <string>

namespace client {

class SceneLoader {
  public:
    virtual ~SceneLoader() = default;
    virtual void LoadScene(const std::string& name) = 0;
};

// Replaces the current scene at the end of the frame through the engine.
class EngineSceneLoader final : public SceneLoader {
  public:
    void LoadScene(const std::string& name) override;
};

}  // namespace client
