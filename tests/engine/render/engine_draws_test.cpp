// The other modules' draw data reaches the frame: explosion pieces keep their renderer's mesh and
// material and shrink as they fade, and the pieces of a hidden object are still drawn.
#include "engine/render/engine_draws.h"

#include <gtest/gtest.h>

#include "engine/fx/mesh_explosion.h"
#include "engine/render/mesh_renderer.h"
#include "engine/scene/scene.h"

namespace engine {
namespace {

float Scale(const glm::mat4& m) {
    return glm::length(glm::vec3(m[0]));
}

TEST(EngineDraws, ExplodedFragmentsDrawWithTheirRenderersLookAndShrinkAsTheyFade) {
    const Material* wood = Materials::Define("ed_wood", {0.7f, 0.5f, 0.3f, 1});
    Scene scene("test");
    auto* boom = scene.CreateObject("Explosion")->AddComponent<MeshExplosion>();
    boom->lifetime = 1.0f;
    boom->fadeTime = 0.5f;
    GameObject* crate = scene.CreateObject("crate");
    auto* r = crate->AddComponent<MeshRenderer>();
    r->mesh = MeshKind::Box;
    r->materials = {wood};
    crate->transform()->SetPosition({2, 0.5f, 3});

    EngineDraws draws;
    DrawList list;
    draws.Collect(list, false);
    ASSERT_EQ(list.items.size(), 1u);

    ASSERT_TRUE(boom->Explode(*crate));
    list.Clear();
    draws.Collect(list, false);
    ASSERT_GT(list.items.size(), 1u) << "the hidden crate is drawn as its pieces";
    float fresh = 0;
    for (const DrawItem& item : list.items) {
        EXPECT_EQ(item.mesh, Meshes::Builtin(MeshKind::Box));
        EXPECT_EQ(item.material, wood->id);
        fresh += Scale(item.world);
    }

    boom->Simulate(0.75f);  // half way through the fade
    list.Clear();
    draws.Collect(list, false);
    ASSERT_FALSE(list.items.empty());
    float fading = 0;
    for (const DrawItem& item : list.items) fading += Scale(item.world);
    EXPECT_LT(fading, fresh * 0.8f);
    EXPECT_GT(fading, 0.0f);
}

}  // namespace
}  // namespace engine
