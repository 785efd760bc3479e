// A whole frame prepared without GL: the draw-call budget of a crowded scene, world bars over their
// anchor, and the camera conventions (+Z forward, window pixels from the top left).
#include "engine/render/frame_builder.h"

#include <gtest/gtest.h>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/render/humanoid.h"
#include "engine/render/material.h"

namespace engine {
namespace {

// Places the camera 12 above the target and 9 behind it along Z, so it stands sqrt(144 + 81) = 15
// away and the target falls on the centre of the screen. The tests below rely on both facts.
CameraView LookingDownAt(glm::vec3 target) {
    CameraView cam;
    cam.position = target + glm::vec3(0, 12, -9);
    glm::vec3 dir = glm::normalize(target - cam.position);
    // quatLookAtRH turns local -Z onto the direction it is given. The view direction is negated so
    // that the camera's +Z, its forward axis here, ends up pointing at the target.
    cam.rotation = glm::quatLookAtRH(-dir, glm::vec3(0, 1, 0));
    return cam;
}

TEST(FrameBuilder, AThousandFiguresInFourLooksStayWithinThirtyDrawCalls) {
    const Material* looks[] = {Materials::Define("test_team", {0.2f, 0.5f, 1, 1}),
                               Materials::Define("test_skin", {1, 0.8f, 0.6f, 1}),
                               Materials::Define("test_enemy", {0.9f, 0.2f, 0.2f, 1}),
                               Materials::Define("test_ranged", {0.6f, 0.2f, 0.8f, 1})};
    DrawList list;
    list.items.push_back({glm::scale(glm::mat4(1), glm::vec3(100, 1, 100)), Meshes::Builtin(MeshKind::Plane),
                          Materials::Default()->id, false});
    // The figures fill a grid 40 wide and 25 deep, one unit apart: the last, c = 999, stands at
    // (39, 0, 24). The camera target (20, 0, 12) is about its middle.
    for (int c = 0; c < 1000; ++c) {
        const glm::mat4 root = glm::translate(glm::mat4(1), glm::vec3(c % 40, 0, c / 40));
        for (const FigurePart& p : HumanoidParts()) {
            // Slot 1 is the skin on every figure. The other slots cycle through the looks, with
            // remainder 1 sent back to look 0 because look 1 is the skin, so remainders 0, 1, 2, 3
            // give looks 0, 0, 2, 3.
            const Material* m = p.materialSlot == 1 ? looks[1] : looks[c % 4 == 1 ? 0 : c % 4];
            list.items.push_back(
                {glm::translate(root, p.pivot + p.offset), Meshes::Builtin(p.mesh), m->id, true});
        }
    }
    list.billboards.push_back({{0, 1, 0}, 0.2f, glm::vec4(1)});
    for (int c = 0; c < 50; ++c)
        list.bars.push_back({{c, 2.2f, 0}, glm::quat(1, 0, 0, 0), {1.0f, 0.14f}, 0.5f});
    FrameBuilder frame;
    frame.Build(list, LookingDownAt({20, 0, 12}), Environment{}, {1280, 720});
    // One ground plane plus 1000 figures of 6 parts. Bars and the billboard are not instances of
    // the batcher, and no figure may be dropped or entered twice.
    EXPECT_EQ(frame.batcher().instances().size(), 6001u);
    EXPECT_LE(frame.DrawCalls(list), 30);
    // The lower bound keeps the budget check from passing on a frame that draws next to nothing.
    EXPECT_GE(frame.DrawCalls(list), 9) << "3 meshes x looks, their shadows, particles, bars";
}

TEST(FrameBuilder, WorldBarsCoverTheirQuadOnScreenAndVanishBehindTheCamera) {
    DrawList list;
    const glm::vec3 target(3, 0, 4);
    const CameraView cam = LookingDownAt(target);
    // A bar facing the camera: its plane's X axis runs left to right on the screen.
    const glm::quat facing = glm::quatLookAtRH(cam.forward(), cam.rotation * glm::vec3(0, 1, 0));
    list.bars.push_back({target, facing, {2.0f, 0.2f}, 0.5f});
    // The camera is at z = -5 and this bar at z = -36. Its offset along the view direction is 12 *
    // 0.8 - 31 * 0.6 = -9, so it is behind the camera although it is also far below it.
    list.bars.push_back({target + glm::vec3(0, 0, -40), facing, {2.0f, 0.2f}, 1.0f});  // behind the camera
    FrameBuilder frame;
    frame.Build(list, cam, Environment{}, {800, 600});
    // One bar: its back and its fill.
    ASSERT_EQ(frame.overlay().vertices().size(), 8u);
    const UiVertex& back = frame.overlay().vertices()[0];
    // Vertex 0 is the top left corner, so adding the half size gives the centre of the quad.
    const glm::vec2 centre = back.position + back.halfSize;
    EXPECT_NEAR(centre.x, 400.0f, 1.0f) << "the camera looks straight at the target";
    EXPECT_NEAR(centre.y, 300.0f, 1.0f);
    // 2 m across at 15 m under a 50 degree lens on 600 px: about 86 px.
    const float expected =
        2.0f / (2.0f * glm::length(glm::vec3(0, 12, -9)) * std::tan(glm::radians(25.0f))) * 600.0f;
    EXPECT_NEAR(back.halfSize.x * 2.0f, expected, 2.0f);
    EXPECT_LT(back.halfSize.y, back.halfSize.x / 5.0f);
    // Vertices 0 to 3 are the back and 4 to 7 the fill, so index 5 is the second corner of the
    // fill, on its right edge.
    const float fillRight = frame.overlay().vertices()[5].position.x;
    EXPECT_NEAR(fillRight, 400.0f, 1.5f) << "half full reaches the middle";
}

TEST(CameraView, ForwardIsPlusZAndScreenOriginIsTopLeft) {
    CameraView cam;
    cam.position = {0, 0, 0};
    cam.rotation = glm::quat(1, 0, 0, 0);
    const glm::mat4 vp = cam.Projection(1.0f) * cam.View();
    glm::vec2 px;
    ASSERT_TRUE(WorldToScreen(vp, {0, 0, 10}, {200, 100}, &px));
    EXPECT_NEAR(px.x, 100.0f, 1e-3f);
    EXPECT_NEAR(px.y, 50.0f, 1e-3f);
    ASSERT_TRUE(WorldToScreen(vp, {0, 1, 10}, {200, 100}, &px));
    EXPECT_LT(px.y, 50.0f) << "up in the world is up on the screen";
    // With +Z forward and +Y up in a right-handed system, right is Z cross Y, which is -X.
    ASSERT_TRUE(WorldToScreen(vp, {-1, 0, 10}, {200, 100}, &px));
    EXPECT_GT(px.x, 100.0f) << "looking along +Z, -X is to the right";
    EXPECT_FALSE(WorldToScreen(vp, {0, 0, -10}, {200, 100}, &px));
}

// A point 45 degrees off to the side sits on the screen's edge under a 90 degree horizontal angle.
TEST(CameraView, UprightScreenWidensTheViewToTheMinimumHorizontalAngle) {
    CameraView cam;
    cam.position = {0, 0, 0};
    cam.fieldOfView = 50.0f;
    // Half of 90 degrees has a tangent of 1, so at 10 ahead the view reaches 10 to each side. At
    // 50 degrees vertical this upright screen would see only about 29 degrees across.
    cam.minHorizontalFieldOfView = 90.0f;
    const glm::vec2 portrait(720, 1280), landscape(1280, 720);
    glm::vec2 px;
    const glm::mat4 upright = cam.Projection(portrait.x / portrait.y) * cam.View();
    ASSERT_TRUE(WorldToScreen(upright, {-10, 0, 10}, portrait, &px));
    EXPECT_NEAR(px.x, 720.0f, 1.0f);
    // Landscape already sees about 79 degrees across: the vertical angle stays the scene's.
    cam.minHorizontalFieldOfView = 70.0f;
    EXPECT_FLOAT_EQ(cam.VerticalFieldOfView(landscape.x / landscape.y), 50.0f);
    cam.minHorizontalFieldOfView = 0.0f;
    EXPECT_FLOAT_EQ(cam.VerticalFieldOfView(portrait.x / portrait.y), 50.0f) << "0 leaves it alone";
}

TEST(ShadowMatrix, CentresTheMapWhereTheCameraLooksAtTheGround) {
    const glm::vec3 target(30, 0, -12);
    const glm::mat4 light = ShadowMatrix(LookingDownAt(target), Environment{}, 2048);
    const glm::vec4 p = light * glm::vec4(target, 1.0f);
    // The target must land in the middle of the light's clip space, and its depth must lie
    // strictly between the near and far ends.
    EXPECT_NEAR(p.x / p.w, 0.0f, 0.01f);
    EXPECT_NEAR(p.y / p.w, 0.0f, 0.01f);
    EXPECT_GT(p.z / p.w, -1.0f);
    EXPECT_LT(p.z / p.w, 1.0f);
    // A shift along world X can appear on either axis of the map, depending on the light's
    // direction, so both offsets are added up.
    const glm::vec4 far = light * glm::vec4(target + glm::vec3(Environment{}.shadowDistance * 2, 0, 0), 1.0f);
    EXPECT_GT(std::abs(far.x / far.w) + std::abs(far.y / far.w), 1.0f) << "twice the distance is outside";
}

}  // namespace
}  // namespace engine
