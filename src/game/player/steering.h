#pragma once
// The joystick's screen direction as a direction on the ground, as the player sees it through the
// follow camera: pushing right runs the hero to the right of the screen, pushing up runs him away
// from the camera. Our world is right-handed, so a camera looking along +Z has +X on its left;
// taking the camera's own axes keeps left and right right whichever way the level's camera looks.
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

namespace engine {
class Transform;
}

namespace client {

// Horizontal, of the joystick's length. Without a camera the view is taken along +Z.
glm::vec3 SteeringDirection(glm::vec2 joystick, const engine::Transform* camera);

}  // namespace client
