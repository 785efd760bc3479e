#pragma once
// What a fight shows and shakes beside the rules: floating damage numbers, a hit's white flash,
// camera shakes, a super blow's shockwave, a clone's pop, the attack-fly mark taken off the dead.
// The combat systems call these next to their sounds. Nothing here touches the world, the random
// streams or game time, so a seeded run's trace is the same with or without any of it.
#include "game/data/components.h"

namespace client {

class CharacterView;

// `amount` landed on `ch` (already taken off its health). Enemies' numbers are warm, ours red;
// the hero's own hurt shakes the camera a little.
void ShowHit(const Character& ch, int amount, bool enemy, bool hero);
// A character has just died: a brute's finish shakes the camera and loses its mark; one killed by
// the hero's super blow (`byHeroBlow`) is thrown apart, away from the blow, where the level has a
// mesh explosion.
void ShowDeath(const Character& ch, bool byHeroBlow);
// The striker's super blow lands: a ring out to its radius and a strong shake.
void ShowSuperBlow(const Character& striker);
// A clone stepped in beside the hero.
void ShowClonePop(const CharacterView& clone);

}  // namespace client
