#pragma once
// The view of an enemy, beside its CharacterView: whether it fights in melee or shoots.
#include "engine/scene/behaviour.h"

namespace client {

enum class AttackType { None = 0, Melee = 1, Remote = 2 };

class BotView : public engine::Behaviour {
  public:
    AttackType attackType = AttackType::None;
};

// A bullet's view: a marker for bullet templates; no code refers to it.
class BulletView : public engine::Behaviour {};

}  // namespace client
