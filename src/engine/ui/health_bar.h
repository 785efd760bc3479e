#pragma once
// A bar in the world above a character, turned every frame (after all updates and after the camera
// brain) to face the camera. Its fill shows `barImage`'s fill amount in that image's colour, over a
// backing of `backColor`. Without a camera given, it faces the main camera.
//
//   {"type": "HealthBar", "size": [1.2, 0.15]}   with an Image on the same object for the fill
#include <vector>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include "engine/core/color.h"
#include "engine/scene/behaviour.h"

namespace engine {

class Image;
struct WorldBar;

class HealthBar : public Behaviour {
  public:
    Transform* cameraTransform = nullptr;
    Image* barImage = nullptr;  // the Image on this object when not given
    glm::vec2 size{1.0f, 0.14f};
    Color backColor{0.0f, 0.0f, 0.0f, 0.6f};

    HealthBar() = default;
    HealthBar(const HealthBar& other);

    void FaceCamera();
    // Every enabled bar on an active object.
    static void FaceCameras();
    static void CollectDraws(std::vector<WorldBar>& out);

  protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

  private:
    static void CloseGaps();
    int listIndex_ = -1;  // its place among the enabled bars, or -1
};

}  // namespace engine
