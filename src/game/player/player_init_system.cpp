#include "game/player/player_init_system.h"

#include <stdexcept>

#include "engine/scene/game_object.h"
#include "game/views/bot_eye_area_view.h"
#include "game/views/character_view.h"
#include "game/views/player_view.h"

namespace client {

void PlayerInitSystem::Init() {
    // A world without a hero scene (a test of other systems) has no hero.
    PlayerView* view = _sceneData ? _sceneData->playerView : nullptr;
    if (!view) return;
    // The scene checks at load refuse such a hero; this keeps a hand-built world honest.
    CharacterView* character = view->GetComponent<CharacterView>();
    if (!character)
        throw std::logic_error("PlayerInitSystem| the hero has no CharacterView beside his PlayerView");

    ecs::Entity hero = _world->NewEntity();
    hero.Get<Player>().view = view;

    character->ecsEntity = hero;
    if (view->eyeArea) view->eyeArea->ecsEntity = hero;
    view->ecsEntity = hero;

    engine::Transform* transform = view->transform();
    auto& eye = hero.Get<EyeArea>();
    eye.transform = transform;
    eye.currentTarget.transform = transform;

    auto& ch = hero.Get<Character>();
    ch.animator = view->animator;
    ch.navAgent = view->navAhent;
    ch.transform = transform;
    ch.pointThrowItem = view->placeThrowItem;
    ch.view = character;
    ch.health = character->health;
    ch.maxHealth = character->health;

    hero.Get<PlayerControllB>();
    hero.Get<PlayerSpawnBot2>();
}

}  // namespace client
