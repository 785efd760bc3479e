#include "game/player/steering.h"

#include <cmath>

#include <glm/geometric.hpp>

#include "engine/scene/transform.h"

namespace client {
namespace {

glm::vec3 Flat(glm::vec3 v) {
    v.y = 0;
    const float len2 = glm::dot(v, v);
    return len2 > 1e-8f ? v / std::sqrt(len2) : glm::vec3(0.0f);
}

}  // namespace

glm::vec3 SteeringDirection(glm::vec2 joystick, const engine::Transform* camera) {
    glm::vec3 away{0, 0, 1};
    if (camera) {
        // A camera looking straight down has no horizontal forward; its up then points away.
        glm::vec3 f = Flat(camera->forward());
        if (f == glm::vec3(0.0f)) f = Flat(camera->up());
        if (f != glm::vec3(0.0f)) away = f;
    }
    const glm::vec3 right = glm::cross(away, glm::vec3(0, 1, 0));
    return right * joystick.x + away * joystick.y;
}

}  // namespace client
