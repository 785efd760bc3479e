// Particle effects: bursts and loops, world-space particles, effects that end and remove themselves.
#include "engine/fx/particle_system.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/fx/fx_module.h"
#include "engine/scene/behaviour_registry.h"
#include "engine/scene/content.h"
#include "engine/scene/scene.h"
#include "support/temp_folder.h"

namespace {
using engine::ParticleEffect;
using engine::ParticleSettings;

// Steps e in ticks of 0.02 s with its emitter held at one place. The 1e-5 slack absorbs the
// rounding that builds up in t, so 0.02 gives exactly one tick and 0.3 gives fifteen, never an
// extra one.
void Play(ParticleEffect& e, float seconds, glm::vec3 at = {0, 0, 0}) {
    for (float t = 0; t < seconds - 1e-5f; t += 0.02f) e.Simulate(0.02f, at, {1, 0, 0, 0});
}

// The times are picked so that each check falls between two limits. After 0.02 + 0.3 = 0.32 s the
// effect is past its 0.2 s duration but its particles are short of their 0.5 s lifetime, so it no
// longer plays and still has all 30. Another 0.3 s makes 0.62 s, past the lifetime. Zero jitter
// makes the particles die together, which keeps the counts exact.
TEST(ParticleEffect, BurstEmitsOnceFallsAndEndsWhenItsParticlesDie) {
    ParticleSettings s;
    s.burst = 30, s.lifetime = 0.5f, s.lifetimeJitter = 0, s.spread = 0, s.speed = 1, s.duration = 0.2f;
    ParticleEffect e(s);
    e.Play();
    Play(e, 0.02f, {0, 5, 0});
    EXPECT_EQ(e.particleCount(), 30u);
    Play(e, 0.3f);
    EXPECT_EQ(e.particleCount(), 30u) << "a burst does not emit again";
    EXPECT_FALSE(e.isPlaying());
    std::vector<engine::ParticleDraw> draws;
    e.AppendDraws(draws);
    // At speed 1 a particle with nothing pulling on it would climb 0.32 in the 0.32 s simulated so
    // far, so staying under that height shows a downward pull.
    EXPECT_LT(draws[0].position.y, 5.0f + 0.32f) << "gravity pulls the straight-up particles back";
    EXPECT_LT(draws[0].size, s.startSize);
    Play(e, 0.3f);
    EXPECT_FALSE(e.isAlive());
}

// With a lifetime of 10 s no particle dies during the test, so the count is purely what was
// emitted: 50 after the first second, then 80 where the rate alone would give 100.
TEST(ParticleEffect, LoopEmitsAtItsRateUntilStoppedAndNeverPastItsCap) {
    ParticleSettings s;
    s.looping = true, s.burst = 0, s.rate = 50, s.lifetime = 10, s.lifetimeJitter = 0, s.maxParticles = 80;
    ParticleEffect e(s);
    e.Play();
    Play(e, 1.0f);
    // One particle of leeway, because emission at a rate can round either way at the last tick.
    EXPECT_NEAR(static_cast<double>(e.particleCount()), 50.0, 1.0);
    Play(e, 1.0f);
    EXPECT_EQ(e.particleCount(), 80u);
    e.Stop();
    Play(e, 0.5f);
    EXPECT_TRUE(e.isAlive()) << "stopped particles play out";
    e.Stop(/*clear=*/true);
    EXPECT_FALSE(e.isAlive());
}

TEST(ParticleSystem, DetachedEffectKeepsItsWorldPoseAndPlaysOnWhileItsCharacterHides) {
    engine::Scene scene;
    auto* character = scene.CreateObject("enemy");
    character->transform()->SetPosition({3, 0, 1});
    auto* fxObject = scene.CreateObject("die_fx", 0, character->transform());
    fxObject->transform()->SetLocalPosition({0, 1, 0});
    auto* fx = fxObject->AddComponent<engine::ParticleSystem>();
    fx->playOnAwake = false;  // added to a live object: the flag counts from its next activation
    // Adding the component to an active object has already started it; clearing here makes the
    // later count come from the one Play below.
    fx->Stop(true);
    // This has to come before the character is hidden. While the effect is still its child, hiding
    // the character would make the effect's object inactive too and it would not run.
    fx->Detach();
    character->SetActive(false);
    fx->Play();
    engine::FxModule::Simulate(0.02f);
    // The character's (3, 0, 1) plus the local offset (0, 1, 0): detaching must turn the local
    // pose into the same world pose.
    EXPECT_EQ(fxObject->transform()->position(), glm::vec3(3, 1, 1));
    EXPECT_TRUE(fxObject->activeInHierarchy());
    EXPECT_EQ(fx->particleCount(), static_cast<std::size_t>(fx->burst));
}

// One particle a play, coloured by its effect's place, so the draws show the order effects ran in.
engine::ParticleSystem* OneParticleEffect(engine::Scene& scene, const char* name, float red) {
    auto* o = scene.CreateObject(name);
    auto* fx = o->AddComponent<engine::ParticleSystem>();
    fx->Stop(true);  // added to a live object it played at once
    // Cleared so that switching the object off and on again does not play the effect by itself; a
    // test that does so sees only the plays it asked for.
    fx->playOnAwake = false;
    // The duration is a single 0.02 s tick, and the particle lives 0.05 s, so it is still drawn on
    // the tick after the one that emitted it and gone a few ticks later.
    fx->burst = 1, fx->duration = 0.02f, fx->lifetime = 0.05f, fx->lifetimeJitter = 0;
    // Start and end colour are equal so that the red stays a usable tag however old the particle
    // is.
    fx->startColor = fx->endColor = {red, 0, 0, 1};
    return fx;
}

// Reads the draws of all running effects at once, in the order they are collected. Each effect has
// at most one particle in these tests, so position in the result is the effect's position in the
// run order.
std::vector<float> DrawnReds() {
    std::vector<engine::ParticleDraw> draws;
    engine::ParticleSystem::CollectDraws(draws);
    std::vector<float> reds;
    for (const auto& d : draws) reds.push_back(d.color.r);
    return reds;
}

TEST(ParticleSystem, EffectsRunInTheOrderTheyWereEnabledWhateverOrderTheyArePlayedIn) {
    engine::Scene scene;
    auto* a = OneParticleEffect(scene, "a", 0.25f);
    auto* b = OneParticleEffect(scene, "b", 0.5f);
    auto* c = OneParticleEffect(scene, "c", 0.75f);
    // Played as c, a, b on purpose: a run order taken from the Play calls would give 0.75, 0.25,
    // 0.5.
    c->Play();
    a->Play();
    b->Play();
    engine::FxModule::Simulate(0.02f);
    EXPECT_EQ(DrawnReds(), (std::vector<float>{0.25f, 0.5f, 0.75f}));

    // Five ticks are 0.1 s, twice the particle's lifetime, so nothing of the first round can mix
    // into the second.
    for (int i = 0; i < 5; ++i) engine::FxModule::Simulate(0.02f);
    EXPECT_TRUE(DrawnReds().empty()) << "all three ended";
    b->gameObject()->SetActive(false);
    b->Play();  // while its object is inactive: it plays once the object is back, now the latest enabled
    a->Play();
    engine::FxModule::Simulate(0.02f);
    EXPECT_EQ(DrawnReds(), (std::vector<float>{0.25f})) << "an inactive object's effect waits";
    // Enabling b again moves it behind c, although c is played after this line. The particle a
    // emitted on the previous tick is still alive, which is why 0.25 is expected as well.
    b->gameObject()->SetActive(true);
    c->Play();
    engine::FxModule::Simulate(0.02f);
    EXPECT_EQ(DrawnReds(), (std::vector<float>{0.25f, 0.75f, 0.5f}));
}

TEST(ParticleSystem, TemplateEffectPlaysWhenMadeAndRemovesItselfWhenDone) {
    namespace fs = std::filesystem;
    testing_support::TempFolder folder;  // this run's own, as other test runs may share the machine
    fs::path root = folder.path();
    fs::create_directories(root / "templates");
    std::ofstream(root / "project.json") << R"({"layers": {"0": "Default"}})";
    // The temporary stream closes at the end of its statement, so the file is complete on disk
    // before the content is loaded.
    std::ofstream(root / "templates" / "hit.json") << R"({"name": "Hit", "behaviours": [
        {"type": "ParticleSystem", "burst": 12, "lifetime": 0.3, "lifetimeJitter": 0, "duration": 0.1,
         "startColor": "#ffcc33", "stopAction": "Destroy"}]})";
    // Declared before the content and the scene, which are both handed its address, so that it
    // outlives them. The particle behaviour is registered before loading because the template
    // names it by type.
    engine::BehaviourRegistry registry;
    engine::FxModule::Register(registry);
    engine::Content content(root, &registry);
    engine::LoadErrors errors;
    content.LoadProject(errors);
    const engine::Template* hit = content.GetTemplate("hit", errors);
    ASSERT_TRUE(hit) << (errors.empty() ? "" : errors[0].ToString());

    engine::Scene scene("s", &registry);
    engine::GameObject* o = scene.Instantiate(*hit, {1, 2, 3}, {1, 0, 0, 0});
    auto* fx = o->GetComponent<engine::ParticleSystem>();
    ASSERT_NE(fx, nullptr);
    // Hex cc is 204, and 204 / 255 = 0.8.
    EXPECT_FLOAT_EQ(fx->startColor.g, 0.8f);
    engine::FxModule::Simulate(0.02f);
    EXPECT_EQ(fx->particleCount(), 12u);
    // The 0.3 s lifetime needs about 15 ticks; the limit of 20 makes an effect that never removes
    // itself fail the check below instead of looping for ever. fx must not be used after this
    // loop, as it goes with its object.
    for (int i = 0; i < 20 && scene.objectCount() > 0; ++i) {
        engine::FxModule::Simulate(0.02f);
        scene.EndOfFrame();
    }
    EXPECT_EQ(scene.objectCount(), 0u);
}

}  // namespace
