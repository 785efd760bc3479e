#include "game/ai/bot_enemy_init_system.h"

#include "engine/core/log.h"
#include "engine/scene/game_object.h"
#include "engine/scene/transform.h"
#include "game/views/bot_eye_area_view.h"
#include "game/views/bot_view.h"
#include "game/views/character_view.h"

namespace client {

void BotEnemyInitSystem::Init() {
    // A world without a level's enemy parent (a test of other systems) has no enemies and no level in
    // play; the scene checks at load refuse a level scene without one.
    engine::Transform* parent = _sceneData ? _sceneData->botsParent : nullptr;
    if (!parent) return;
    int count = 0;
    if (parent->gameObject()->activeSelf()) {
        count = parent->childCount();
        for (int i = 0; i < count; ++i) {
            engine::Transform* child = parent->GetChild(i);
            if (child->gameObject()->activeSelf()) MakeEnemy(*child);
        }
    }
    _world->NewEntity().Get<GameState>().startCountEnemies = count;
}

void BotEnemyInitSystem::MakeEnemy(engine::Transform& child) {
    auto* bot = child.gameObject()->GetComponent<BotView>();
    auto* view = child.gameObject()->GetComponent<CharacterView>();
    // The scene checks at load refuse such a level; a world built by hand is told what is wrong.
    if (!bot || !view) {
        engine::Log::Error("BotEnemyInit| " + child.gameObject()->path() +
                           " needs a BotView and a CharacterView to be an enemy; it is left out");
        return;
    }
    ecs::Entity e = _world->NewEntity();
    auto& ch = e.Get<Character>();
    view->ecsEntity = e;
    ch.transform = bot->transform();
    ch.view = view;
    ch.animator = view->animator;
    ch.navAgent = view->navAgent;
    ch.health = view->health;
    ch.maxHealth = view->health;

    e.Get<Enemy>().view = bot;

    auto& eye = e.Get<EyeArea>();
    if (view->eyeAreaView) view->eyeAreaView->ecsEntity = e;
    eye.transform = view->transform();
    eye.currentTarget.transform = view->transform();
}

}  // namespace client
