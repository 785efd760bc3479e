#pragma once
// The kinds of enemy a designer places, told apart by their views' fields as the game plays them:
// a brute waits for the hero's attack fly, a shooter fires straight or homing, the rest fight in melee.
namespace client {

class BotView;
class CharacterView;

enum class EnemyKind { Melee, Ranged, Homing, Brute };
inline constexpr int kEnemyKindCount = 4;

const char* EnemyKindName(EnemyKind kind);
// `character` may be null (a bot without a character view fights as its attack type says).
EnemyKind KindOf(const CharacterView* character, const BotView& bot);

}  // namespace client
