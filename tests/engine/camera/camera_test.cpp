// The main camera: the first enabled camera on an active object, seeing along its object's forward.
#include "engine/camera/camera.h"

#include <gtest/gtest.h>
#include <glm/geometric.hpp>

#include "engine/scene/scene.h"

namespace engine {
namespace {

TEST(Camera, MainIsTheFirstEnabledCameraAndSeesAlongItsForward) {
    Scene scene("test");
    EXPECT_EQ(Camera::main(), nullptr);
    auto* a = scene.CreateObject("cam a")->AddComponent<Camera>();
    auto* b = scene.CreateObject("cam b")->AddComponent<Camera>();
    EXPECT_EQ(Camera::main(), a);
    a->gameObject()->SetActive(false);
    EXPECT_EQ(Camera::main(), b);
    b->transform()->SetPosition({0, 10, -8});
    b->transform()->LookAt({0, 0, 0});
    const CameraView v = b->view();
    EXPECT_NEAR(glm::distance(v.forward(), glm::normalize(glm::vec3(0, -10, 8))), 0.0f, 1e-5f);
}

}  // namespace
}  // namespace engine
