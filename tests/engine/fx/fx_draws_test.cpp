// The effects' draws for the renderer: explosion pieces keep their renderer's mesh and material and
// shrink as they fade, and the pieces of a hidden object are still drawn.
#include "engine/fx/fx_module.h"

#include <gtest/gtest.h>

#include "engine/fx/mesh_explosion.h"
#include "engine/render/draw_list.h"
#include "engine/render/mesh_renderer.h"
#include "engine/scene/scene.h"

namespace engine {
namespace {

float Scale(const glm::mat4& m) {
    return glm::length(glm::vec3(m[0]));
}

TEST(FxModule, ExplodedFragmentsDrawWithTheirRenderersLookAndShrinkAsTheyFade) {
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

    FxModule fx;
    DrawList list;
    fx.CollectDraws(list);
    EXPECT_TRUE(list.items.empty()) << "the whole crate is its renderer's to draw";

    ASSERT_TRUE(boom->Explode(*crate));
    ASSERT_FALSE(crate->activeInHierarchy());
    fx.CollectDraws(list);
    ASSERT_GT(list.items.size(), 1u) << "the hidden crate is drawn as its pieces";
    float fresh = 0;
    for (const DrawItem& item : list.items) {
        EXPECT_EQ(item.mesh, Meshes::Builtin(MeshKind::Box));
        EXPECT_EQ(item.material, wood->id);
        fresh += Scale(item.world);
    }

    boom->Simulate(0.75f);  // half way through the fade
    list.Clear();
    fx.CollectDraws(list);
    ASSERT_FALSE(list.items.empty());
    float fading = 0;
    for (const DrawItem& item : list.items) fading += Scale(item.world);
    EXPECT_LT(fading, fresh * 0.8f);
    EXPECT_GT(fading, 0.0f);
}

}  // namespace
}  // namespace engine
