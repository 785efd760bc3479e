/*
 * Checks the running level for four situations worth a card and shows at most one unseen card per
 * look. Look asks WhatIsMet only while the card view exists and is free, then walks the hints in a
 * fixed order of priority. A hint is marked seen only after the view has taken it.
 */
#include "game/tools/hint_cards.h"

#include <glm/geometric.hpp>

#include "engine/scene/transform.h"
#include "engine/ui/ui_module.h"
#include "game/data/components.h"
#include "game/data/settings.h"
#include "game/startup/ecs_startup.h"
#include "game/views/bot_view.h"
#include "game/views/character_view.h"
#include "game/views/hint_card_view.h"

namespace client {
namespace {

float GroundDistance(const engine::Transform* a, glm::vec3 b) {
    const glm::vec3 p = a->position();
    return glm::distance(glm::vec2(p.x, p.z), glm::vec2(b.x, b.z));
}

}  // namespace

HintCards::Met HintCards::WhatIsMet(const engine::Scene* scene) {
    Met met;
    const EcsStartup* level = EcsStartup::RunningIn(scene);
    if (!level || !level->world()) return met;
    ecs::World& world = *level->world();
    if (world.GetFilter<ecs::Inc<GameState>>().IsEmpty()) return met;
    auto& heroes = world.GetFilter<ecs::Inc<Player, Character>, ecs::Exc<DieFlag>>();
    if (heroes.IsEmpty() || !heroes.Get2(0).transform) return met;
    const glm::vec3 hero = heroes.Get2(0).transform->position();

    // Dead enemies stay in this filter, unlike in the hero's: a fallen brute is one of the signs
    // of the attack fly, while the ranged and brute hints ask for a living one.
    auto& enemies = world.GetFilter<ecs::Inc<Enemy, Character>>();
    for (int i = 0; i < enemies.GetEntitiesCount(); ++i) {
        const Enemy& enemy = enemies.Get1(i);
        const Character& c = enemies.Get2(i);
        if (!c.transform || GroundDistance(c.transform, hero) > kMeetDistance) continue;
        const bool alive = !enemies.GetEntity(i).Has<DieFlag>();
        const bool brute = c.view && c.view->needPlayPlayerAttackFly;
        met.ranged = met.ranged || (alive && enemy.view && enemy.view->attackType == AttackType::Remote);
        met.brute = met.brute || (alive && brute);
        met.attackFly = met.attackFly || (brute && c.health <= 0);
    }
    met.attackFly = met.attackFly || !world.GetFilter<ecs::Inc<PlayerNeedAttackFlyCmd>>().IsEmpty();
    met.super = engine::UiModule::Clickable("super_blow") == engine::ClickResult::Clicked;
    return met;
}

void HintCards::Look(const engine::Scene* scene) {
    UI_HintCardView* card = UI_HintCardView::Current();
    if (!card || card->showing()) return;
    Settings& settings = Settings::Current();
    const Met met = WhatIsMet(scene);
    // The order is the priority: with a living brute and a shooter both near, the brute's card
    // comes first and the shooter's waits for a later look.
    const std::pair<bool, std::string_view> hints[] = {
        {met.attackFly, "attackFly"}, {met.brute, "brute"}, {met.ranged, "ranged"}, {met.super, "super"}};
    for (const auto& [isMet, name] : hints) {
        if (!isMet || settings.HintSeen(name)) continue;
        // A refused card stays unseen and is tried again on a later look; hints after it get no
        // turn now.
        if (!card->Show(name)) return;
        settings.MarkHintSeen(name);
        settings.Save();
        return;
    }
}

}  // namespace client
