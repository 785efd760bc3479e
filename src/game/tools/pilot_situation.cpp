#include "game/tools/pilot_situation.h"

#include <glm/geometric.hpp>

#include "engine/camera/virtual_camera.h"
#include "engine/nav/nav_mesh.h"
#include "engine/nav/nav_module.h"
#include "engine/physics/collider.h"
#include "engine/scene/scene.h"
#include "engine/scene/transform.h"
#include "game/data/scene_data.h"
#include "game/player/steering.h"
#include "game/startup/ecs_startup.h"
#include "game/views/bot_eye_area_view.h"
#include "game/views/bot_view.h"
#include "game/views/character_view.h"
#include "game/views/player_view.h"

namespace client {
namespace {

glm::vec2 Ground(const engine::Transform* t) {
    if (!t) return glm::vec2(0.0f);
    const glm::vec3 p = t->position();
    return {p.x, p.z};
}

float Sight(const BotEyeAreaView* eye) {
    const auto* sphere = eye ? eye->GetComponent<engine::SphereCollider>() : nullptr;
    return sphere ? sphere->radius : 0.0f;
}

// Half the size of the box in which a point finds the mesh below or around it.
constexpr glm::vec3 kMeshReach{2.0f, 4.0f, 2.0f};
// A corner this close is where the hero stands: the way goes on from the next.
constexpr float kReached = 0.3f;

// Ways on the navigation mesh, when the scene's is built (asking never builds one early).
void ReadWays(const engine::Transform* hero, PilotSituation& s) {
    const engine::NavModule* nav = engine::NavModule::Current();
    const engine::NavMesh* mesh = nav ? nav->builtMesh() : nullptr;
    if (!mesh || !hero) return;
    // Two pointers fit in std::function's own room (a captured position would go to the heap every
    // frame); nothing moves the hero between this read and the pilot's questions.
    s.wayTo = [mesh, hero](glm::vec2 to) -> std::optional<glm::vec2> {
        const glm::vec3 from = hero->position();
        for (const glm::vec3& corner : mesh->Path(from, {to.x, from.y, to.y}, kMeshReach)) {
            const glm::vec2 step{corner.x - from.x, corner.z - from.z};
            if (const float l = glm::length(step); l > kReached) return step / l;
        }
        return std::nullopt;
    };
}

void ReadHero(ecs::World& world, PilotSituation& s) {
    auto& heroes = world.GetFilter<ecs::Inc<Player, Character>, ecs::Exc<DieFlag>>();
    if (heroes.IsEmpty()) return;
    const Player& player = heroes.Get1(0);
    const Character& hero = heroes.Get2(0);
    s.heroState = player.state;
    s.hero = Ground(hero.transform);
    s.heroHealth = hero.health;
    s.heroMaxHealth = hero.maxHealth;
    ReadWays(hero.transform, s);
    if (hero.view) s.superBlowRadius = hero.view->superBlowRadius;
    if (player.view) {
        s.heroSight = Sight(player.view->eyeArea);
        s.cloneCap = player.view->botsCloneMaxCount;
    }
}

// The hero's control turns the joystick through the follow camera; the pilot steers by the same
// picture.
void ReadStick(const SceneData* data, PilotSituation& s) {
    const engine::Transform* camera = data && data->playerCamera ? data->playerCamera->transform() : nullptr;
    const glm::vec3 right = SteeringDirection({1.0f, 0.0f}, camera);
    const glm::vec3 up = SteeringDirection({0.0f, 1.0f}, camera);
    s.stickRight = {right.x, right.z};
    s.stickUp = {up.x, up.z};
}

// A situation as a fresh one, whose lists keep the room they had.
void Restart(PilotSituation& s) {
    std::vector<glm::vec2> clones = std::move(s.clones);
    std::vector<PilotEnemy> enemies = std::move(s.enemies);
    clones.clear();
    enemies.clear();
    s = PilotSituation{};
    s.clones = std::move(clones);
    s.enemies = std::move(enemies);
}

}  // namespace

PilotSituation ReadPilotSituation(const engine::Scene* scene) {
    PilotSituation s;
    ReadPilotSituation(scene, s);
    return s;
}

void ReadPilotSituation(const engine::Scene* scene, PilotSituation& s) {
    Restart(s);
    const EcsStartup* level = EcsStartup::RunningIn(scene);
    if (!level || !level->world()) return;
    ecs::World& world = *level->world();
    if (level->config && level->config->levelConfig) s.levelScenes = level->config->levelConfig->maxLevel;
    ReadHero(world, s);
    ReadStick(level->sceneData, s);

    auto& clones = world.GetFilter<ecs::Inc<Bot_PlayerClone, Character>, ecs::Exc<DieFlag>>();
    for (int i = 0; i < clones.GetEntitiesCount(); ++i) s.clones.push_back(Ground(clones.Get2(i).transform));

    auto& enemies = world.GetFilter<ecs::Inc<Enemy, Character>, ecs::Exc<DieFlag>>();
    for (int i = 0; i < enemies.GetEntitiesCount(); ++i) {
        const Enemy& enemy = enemies.Get1(i);
        const Character& c = enemies.Get2(i);
        PilotEnemy e;
        e.position = Ground(c.transform);
        e.ranged = enemy.view && enemy.view->attackType == AttackType::Remote;
        if (c.view) {
            e.sight = Sight(c.view->eyeAreaView);
            e.needsFinish = c.view->needPlayPlayerAttackFly;
            e.waitsForFinish = e.needsFinish && c.health <= 0;
        }
        s.enemies.push_back(e);
    }
    s.finishOffered = !world.GetFilter<ecs::Inc<PlayerNeedAttackFlyCmd>>().IsEmpty();
    const bool heroAlive = !world.GetFilter<ecs::Inc<Player>, ecs::Exc<DieFlag>>().IsEmpty();
    s.levelInPlay = heroAlive && !world.GetFilter<ecs::Inc<GameState>>().IsEmpty();
}

}  // namespace client
