// Mesh renderers on scene objects: what is drawn follows activity, pose, offset and size, and the
// shared-materials array (slot swaps recolour every part that shares it).
#include "engine/render/mesh_renderer.h"

#include <gtest/gtest.h>

#include "engine/scene/scene.h"

namespace engine {
namespace {

std::vector<DrawItem> Collect() {
    std::vector<DrawItem> items;
    MeshRenderer::CollectAll(items);
    return items;
}

TEST(MeshRenderer, DrawsWhileActiveAtItsTransformWithOffsetAndSize) {
    Scene scene("test");
    GameObject* root = scene.CreateObject("hero");
    GameObject* arm = scene.CreateObject("arm_l", 0, root->transform());
    auto* r = arm->AddComponent<MeshRenderer>();
    r->mesh = MeshKind::Capsule;
    r->offset = {0, -0.3f, 0};
    r->size = {0.2f, 0.6f, 0.2f};
    root->transform()->SetPosition({5, 0, 2});
    arm->transform()->SetLocalPosition({0.3f, 1.3f, 0});

    auto items = Collect();
    ASSERT_EQ(items.size(), 1u);
    EXPECT_EQ(items[0].mesh, Meshes::Builtin(MeshKind::Capsule));
    const glm::vec4 origin = items[0].world * glm::vec4(0, 0, 0, 1);
    EXPECT_NEAR(glm::distance(glm::vec3(origin), glm::vec3(5.3f, 1.0f, 2)), 0.0f, 1e-5f);
    const glm::vec4 top = items[0].world * glm::vec4(0, 0.5f, 0, 1);  // the capsule's top is the shoulder
    EXPECT_NEAR(top.y, 1.3f, 1e-5f);

    root->SetActive(false);
    EXPECT_TRUE(Collect().empty());
    root->SetActive(true);
    r->SetEnabled(false);
    EXPECT_TRUE(Collect().empty());
    r->SetEnabled(true);
    EXPECT_EQ(Collect().size(), 1u);
    scene.Destroy(root);
    scene.EndOfFrame();
    EXPECT_TRUE(Collect().empty());
}

TEST(MeshRenderer, PartsSharingAnArrayAllTakeASwappedSlot) {
    const Material* team = Materials::Define("mr_team", {0, 0, 1, 1});
    const Material* skin = Materials::Define("mr_skin", {1, 0.8f, 0.6f, 1});
    const Material* dead = Materials::Define("mr_dead", {0.3f, 0.3f, 0.3f, 1});
    Scene scene("test");
    auto* body = scene.CreateObject("body")->AddComponent<MeshRenderer>();
    body->materials = {team, skin};
    auto* head = scene.CreateObject("head")->AddComponent<MeshRenderer>();
    head->sharedWith = body;
    head->materialSlot = 1;
    auto* leg = scene.CreateObject("leg")->AddComponent<MeshRenderer>();
    leg->sharedWith = body;

    EXPECT_EQ(head->drawnMaterial(), skin);
    EXPECT_EQ(leg->drawnMaterial(), team);
    // The death look: copy the array, replace one slot, assign it back.
    auto mats = body->sharedMaterials();
    mats[0] = dead;
    body->SetSharedMaterials(mats);
    EXPECT_EQ(body->drawnMaterial(), dead);
    EXPECT_EQ(leg->drawnMaterial(), dead);
    EXPECT_EQ(head->drawnMaterial(), skin);

    head->materialSlot = 7;  // past the array: drawn, in the default grey
    EXPECT_EQ(head->drawnMaterial(), Materials::Default());
    int drawnDead = 0;
    for (const DrawItem& item : Collect()) drawnDead += item.material == dead->id;
    EXPECT_EQ(drawnDead, 2);
}

}  // namespace
}  // namespace engine
