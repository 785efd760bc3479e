// Pooled instances: given back when destroyed, reused by the next spawn of their template, played
// from their start each time; what is kept and what is not.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/core/time.h"
#include "engine/fx/fx_module.h"
#include "engine/fx/particle_system.h"
#include "engine/scene/behaviour_registry.h"
#include "engine/scene/content.h"
#include "engine/scene/scene.h"
#include "support/temp_folder.h"

namespace {
namespace fs = std::filesystem;
using engine::GameObject;
using engine::ParticleSystem;

std::vector<std::string> g_calls;

class Counted : public engine::Behaviour {
  protected:
    void Awake() override { g_calls.push_back("Awake"); }
    void OnEnable() override { g_calls.push_back("OnEnable"); }
    void Start() override { g_calls.push_back("Start"); }
    void OnDisable() override { g_calls.push_back("OnDisable"); }
    void OnDestroy() override { g_calls.push_back("OnDestroy"); }
};

class SpawnPool : public ::testing::Test {
  protected:
    void SetUp() override {
        g_calls.clear();
        engine::Time::Reset();
        engine::FxModule::Register(registry_);
        registry_.Add<Counted>("Counted");
        fs::path root = folder_.path();
        fs::create_directories(root / "templates");
        std::ofstream(root / "project.json") << R"({"layers": {"0": "Default"}})";
        std::ofstream(root / "templates" / "hit.json") << R"({"name": "Hit", "behaviours": [
            {"type": "ParticleSystem", "burst": 12, "lifetime": 0.1, "lifetimeJitter": 0, "duration": 0.05,
             "stopAction": "Destroy"}, {"type": "Counted"}]})";
        std::ofstream(root / "templates" / "shot.json") << R"({"name": "Shot", "position": [0, 5, 0],
            "behaviours": [{"type": "Counted"}], "children": [{"name": "Trail"}]})";
        content_ = std::make_unique<engine::Content>(root, &registry_);
        engine::LoadErrors errors;
        content_->LoadProject(errors);
        hit_ = content_->GetTemplate("hit", errors);
        shot_ = content_->GetTemplate("shot", errors);
        ASSERT_TRUE(hit_ && shot_) << (errors.empty() ? "" : errors[0].ToString());
        scene_ = std::make_unique<engine::Scene>("s", &registry_);
    }
    void TearDown() override { scene_.reset(); }

    // One frame of what a pooled effect lives by: its particles, then the end of frame.
    void Frame() {
        engine::Time::BeginFrame(0.02f);
        scene_->RunStarts();
        engine::FxModule::Simulate(0.02f);
        scene_->EndOfFrame();
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) Frame();
    }

    engine::BehaviourRegistry registry_;
    testing_support::TempFolder folder_;  // this run's own, as other test runs may share the machine
    std::unique_ptr<engine::Content> content_;
    const engine::Template* hit_ = nullptr;
    const engine::Template* shot_ = nullptr;
    std::unique_ptr<engine::Scene> scene_;
};

TEST_F(SpawnPool, AnEffectThatEndsIsGivenBackAndPlaysFromItsStartWhenSpawnedAgain) {
    GameObject* first = scene_->Spawn(*hit_, {1, 2, 3}, {1, 0, 0, 0});
    Frame();
    EXPECT_EQ(first->GetComponent<ParticleSystem>()->particleCount(), 12u);
    Frames(10);  // the burst has played and its particles are gone: it removed itself
    EXPECT_FALSE(first->activeSelf());
    EXPECT_EQ(scene_->objectCount(), 1u);
    EXPECT_EQ(scene_->spareCount(*hit_), 1u);

    GameObject* again = scene_->Spawn(*hit_, {7, 0, 0}, {1, 0, 0, 0});
    EXPECT_EQ(again, first);
    EXPECT_TRUE(again->activeInHierarchy());
    EXPECT_FALSE(again->destroyRequested());
    EXPECT_EQ(again->transform()->position(), glm::vec3(7, 0, 0));
    Frame();
    EXPECT_EQ(again->GetComponent<ParticleSystem>()->particleCount(), 12u);
    EXPECT_EQ(scene_->objectCount(), 1u);
    // Made once: Awake and Start once, OnEnable and OnDisable at each coming and going, no OnDestroy.
    EXPECT_EQ(g_calls, (std::vector<std::string>{"Awake", "OnEnable", "Start", "OnDisable", "OnEnable"}));
}

TEST_F(SpawnPool, ADelayedDestroyOfAnInstanceGivenBackEarlierDoesNotReachItsNextUse) {
    GameObject* o = scene_->Spawn(*shot_, {0, 0, 0}, {1, 0, 0, 0});
    scene_->Destroy(o, 0.5f);
    scene_->Destroy(o);
    Frame();
    ASSERT_EQ(scene_->spareCount(*shot_), 1u);
    GameObject* again = scene_->Spawn(*shot_);
    ASSERT_EQ(again, o);
    EXPECT_EQ(again->transform()->position(), glm::vec3(0, 5, 0)) << "placed where the template puts it";
    Frames(40);
    EXPECT_TRUE(again->activeSelf());
    EXPECT_EQ(scene_->spareCount(*shot_), 0u);
    scene_->Destroy(again);
    scene_->Destroy(again);  // twice in a frame: given back once
    Frame();
    EXPECT_EQ(scene_->spareCount(*shot_), 1u);
}

TEST_F(SpawnPool, APrewarmedPoolServesSpawnsWithoutMakingObjects) {
    scene_->Prewarm(*shot_, 3);
    EXPECT_EQ(scene_->objectCount(), 6u);  // three shots and their trails
    EXPECT_EQ(scene_->spareCount(*shot_), 3u);
    for (GameObject* r : scene_->roots()) EXPECT_FALSE(r->activeInHierarchy());
    std::vector<GameObject*> out;
    for (int i = 0; i < 4; ++i) out.push_back(scene_->Spawn(*shot_, {static_cast<float>(i), 0, 0}, {1, 0, 0, 0}));
    EXPECT_EQ(scene_->objectCount(), 8u) << "the fourth is made";
    EXPECT_EQ(scene_->spareCount(*shot_), 0u);
    scene_->Destroy(out[0]->transform()->GetChild(0)->gameObject());
    Frame();
    // An instance that lost its trail is freed; the others wait for the next spawns.
    for (GameObject* o : out) scene_->Destroy(o);
    Frame();
    EXPECT_EQ(scene_->spareCount(*shot_), 3u);
    EXPECT_EQ(scene_->objectCount(), 6u);
    GameObject* o = scene_->Spawn(*shot_);
    scene_->Destroy(o);
    Frame();
    scene_->Destroy(o);  // a spare now: nobody's to destroy
    Frame();
    EXPECT_EQ(scene_->spareCount(*shot_), 3u);
}

TEST_F(SpawnPool, AnInstanceParentedWhileInUseComesBackAtTheRoot) {
    GameObject* holder = scene_->CreateObject("holder");
    GameObject* o = scene_->Spawn(*shot_, {0, 0, 0}, {1, 0, 0, 0});
    o->transform()->SetParent(holder->transform());
    scene_->Destroy(o);
    Frame();
    EXPECT_EQ(o->transform()->parent(), nullptr);
    scene_->Destroy(holder);  // the spare is no longer under it and survives
    Frame();
    EXPECT_EQ(scene_->Spawn(*shot_), o);
}

}  // namespace
