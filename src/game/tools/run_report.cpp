#include "game/tools/run_report.h"

#include "engine/scene/scene.h"
#include "engine/scene/transform.h"
#include "game/data/component_catalogue.h"
#include "game/startup/ecs_startup.h"
#include "game/startup/firts_startup.h"

namespace client {
namespace {

const char* StateName(Player::State s) {
    switch (s) {
        case Player::State::None:
            return "None";
        case Player::State::Idle:
            return "Idle";
        case Player::State::Attack:
            return "Attack";
        case Player::State::Move:
            return "Move";
        case Player::State::Die:
            return "Die";
        case Player::State::SuperBlow:
            return "SuperBlow";
        case Player::State::AttackFly:
            return "AttackFly";
    }
    return "?";
}

ecs::World* SceneWorld(const engine::Scene* scene) {
    if (!scene) return nullptr;
    if (auto* level = scene->FindObjectOfType<EcsStartup>(true); level && level->world())
        return level->world();
    if (auto* first = scene->FindObjectOfType<FirtsStartup>(true); first && first->world())
        return first->world();
    return nullptr;
}

nlohmann::ordered_json Hero(ecs::World& world) {
    auto& heroes = world.GetFilter<ecs::Inc<Player, Character>>();
    if (heroes.IsEmpty()) return nullptr;
    const Player& player = heroes.Get1(0);
    const Character& character = heroes.Get2(0);
    nlohmann::ordered_json position = nullptr;
    if (character.transform) {
        const glm::vec3 p = character.transform->position();
        position = {p.x, p.y, p.z};
    }
    return {{"state", StateName(player.state)}, {"position", position}, {"health", character.health}};
}

}  // namespace

nlohmann::ordered_json BuildRunReport(const engine::Scene* scene, int frames, double time) {
    ecs::World* world = SceneWorld(scene);
    nlohmann::ordered_json components = nlohmann::ordered_json::object();
    ForEachComponentType([&]<class T>(std::string_view name) {
        components[std::string(name)] = world ? world->GetFilter<ecs::Inc<T>>().GetEntitiesCount() : 0;
    });
    nlohmann::ordered_json report;
    report["scene"] = scene ? scene->name() : "";
    report["frames"] = frames;
    report["time"] = time;
    report["entities"] = world ? world->GetEntitiesCount() : 0;
    report["components"] = std::move(components);
    report["hero"] = world ? Hero(*world) : nullptr;
    return report;
}

}  // namespace client
