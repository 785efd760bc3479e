/*
 * Sorts an enemy into one of four kinds from its views' fields and gives each kind a lower-case
 * name.
 */
#include "game/tools/enemy_kind.h"

#include "game/views/bot_view.h"
#include "game/views/character_view.h"

namespace client {

const char* EnemyKindName(EnemyKind kind) {
    switch (kind) {
        case EnemyKind::Melee:
            return "melee";
        case EnemyKind::Ranged:
            return "ranged";
        case EnemyKind::Homing:
            return "homing";
        case EnemyKind::Brute:
            return "brute";
    }
    return "?";
}

EnemyKind KindOf(const CharacterView* character, const BotView& bot) {
    // Tested first, so a brute stays one whatever its attack type; homing is asked of Remote
    // attackers alone.
    if (character && character->needPlayPlayerAttackFly) return EnemyKind::Brute;
    if (bot.attackType != AttackType::Remote) return EnemyKind::Melee;
    return character && character->isBulletAutoNavigate ? EnemyKind::Homing : EnemyKind::Ranged;
}

}  // namespace client
