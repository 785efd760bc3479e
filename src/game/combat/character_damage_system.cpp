#include "game/combat/character_damage_system.h"

#include <algorithm>

#include "engine/scene/game_object.h"
#include "game/data/ecs_extension.h"
#include "game/views/character_view.h"
#include "game/views/fight_feedback.h"
#include "game/views/health_bar_view.h"

namespace client {
namespace {

// The bar is hidden at death and shows the fraction of health left.
void ShowHealth(const Character& ch) {
    HealthBarView* bar = ch.view ? ch.view->healthBarView : nullptr;
    if (!bar) return;
    bar->gameObject()->SetActive(ch.health > 0);
    // A template that starts with no health would otherwise hand the bar a fill that is not a number.
    bar->SetAmount(ch.maxHealth > 0 ? static_cast<float>(ch.health) / static_cast<float>(ch.maxHealth)
                                    : 0.0f);
}

}  // namespace

void CharacterDamageSystem::Run() {
    for (int i : _filter) {
        Character& ch = _filter.Get1(i);
        const DamageCmd damage = _filter.Get2(i);
        const ecs::Entity entity = _filter.GetEntity(i);
        // The command stays in all three cases: what arrives while invulnerable keeps adding up and
        // lands as one sum when the flag clears; the dead never take it.
        if (ch.ignoreDamage || damage.amount <= 0 || entity.Has<DieFlag>()) continue;

        ch.health = std::max(ch.health - damage.amount, 0);
        ShowHealth(ch);
        ShowHit(ch, damage.amount, entity.Has<Enemy>(), entity.Has<Player>());
        if (ch.health == 0) {
            if (ch.view && ch.view->needPlayPlayerAttackFly && entity.Has<Enemy>()) {
                // Left alive at zero health: the hero's attack fly gives the killing order.
                _world->NewEntity().Get<PlayerNeedAttackFlyCmd>().target = entity;
            } else {
                entity.Get<DieCmd>().ignoreEventForPlayerSuperBlow = damage.ignoreEventForPlayerSuperBlow;
            }
        }
        EcsExtension::Del2(_filter, i);
    }
}

}  // namespace client
