#include "game/views/fight_feedback.h"

#include <glm/geometric.hpp>

#include "engine/audio/music.h"
#include "engine/camera/camera_shake.h"
#include "engine/fx/floating_numbers.h"
#include "engine/fx/mesh_explosion.h"
#include "engine/fx/particle_system.h"
#include "engine/fx/shockwave.h"
#include "engine/render/mesh_renderer.h"
#include "engine/scene/game_object.h"
#include "engine/scene/transform.h"
#include "game/views/character_view.h"

namespace client {
namespace {

constexpr float kFlashSeconds = 0.09f;
constexpr glm::vec4 kEnemyHitColor{1.0f, 0.93f, 0.35f, 1.0f};
constexpr glm::vec4 kOursHitColor{1.0f, 0.35f, 0.3f, 1.0f};
constexpr float kHeroHurtShake = 0.3f;
constexpr float kBruteFinishShake = 0.6f;
constexpr float kSuperBlowShake = 0.9f;
constexpr float kBlowThrowSpeed = 7.0f;  // metres per second, away from the blow
constexpr float kBlowThrowLift = 4.0f;

glm::vec3 AboveHead(const CharacterView& view) {
    const glm::vec3 head = view.pointHead ? view.pointHead->position() : view.transform()->position();
    return head + glm::vec3(0, 0.5f, 0);
}

// Where the last blow landed: its kills die later in the same pass, and fly away from here.
glm::vec3 g_blowCentre{0.0f};

void ThrowFromBlow(const CharacterView& view) {
    engine::MeshExplosion* explosion = engine::MeshExplosion::Instance();
    engine::Transform* figure = view.transform()->Find("Figure");
    if (!explosion || !figure) return;
    glm::vec3 away = view.transform()->position() - g_blowCentre;
    away.y = 0;
    const float len = glm::length(away);
    away = len > 1e-3f ? away / len : glm::vec3(0, 0, 1);
    explosion->Explode(*figure->gameObject(), away * kBlowThrowSpeed + glm::vec3(0, kBlowThrowLift, 0));
}

}  // namespace

void ShowHit(const Character& ch, int amount, bool enemy, bool hero) {
    if (!ch.view || amount <= 0) return;
    engine::FloatingNumbers::Global().Add(AboveHead(*ch.view), amount, enemy ? kEnemyHitColor : kOursHitColor,
                                          hero ? 1.2f : 1.0f);
    engine::MeshRenderer::FlashAll(*ch.view->gameObject(), kFlashSeconds);
    engine::Music::Global().Duck();  // a fight: the music steps back for a while
    if (hero) engine::CameraShake::Global().Kick(kHeroHurtShake);
}

void ShowDeath(const Character& ch, bool byHeroBlow) {
    if (!ch.view) return;
    if (byHeroBlow) ThrowFromBlow(*ch.view);
    // A body thrown or sunk still bursts where it died (an Fx death has played its burst already).
    if (ch.view->dieParticles && ch.view->dieType != CharacterView::DieType::Fx) {
        ch.view->dieParticles->Detach();
        ch.view->dieParticles->Play();
    }
    if (!ch.view->needPlayPlayerAttackFly) return;
    engine::CameraShake::Global().Kick(kBruteFinishShake);
    // The glowing mark says "finish me"; a dead body no longer asks for it.
    if (engine::Transform* mark = ch.view->transform()->Find("Figure/head/mark"))
        mark->gameObject()->SetActive(false);
}

void ShowSuperBlow(const Character& striker) {
    if (!striker.view || !striker.transform) return;
    const float radius = striker.view->superBlowRadius;
    g_blowCentre = striker.transform->position();
    engine::Shockwaves::Global().Start(striker.transform->position(), radius, 0.45f, {1.0f, 0.82f, 0.3f, 1.0f});
    engine::Shockwaves::Global().Start(striker.transform->position(), radius * 0.7f, 0.6f, {1.0f, 1.0f, 0.9f, 0.8f});
    engine::CameraShake::Global().Kick(kSuperBlowShake);
}

void ShowClonePop(const CharacterView& clone) {
    engine::Shockwaves::Global().Start(clone.transform()->position(), 1.1f, 0.25f, {0.6f, 0.85f, 1.0f, 0.9f});
    engine::MeshRenderer::FlashAll(*clone.gameObject(), 0.12f);
}

}  // namespace client
