#pragma once
// The view of a clone of the hero, beside its CharacterView: its agent, its eye and the distances at
// which it stops when following the hero.
#include "engine/scene/behaviour.h"

namespace engine {
class NavMeshAgent;
}

namespace client {

class BotEyeAreaView;

class PlayerCloneView : public engine::Behaviour {
  public:
    engine::NavMeshAgent* navMeshAgent = nullptr;
    BotEyeAreaView* botEye = nullptr;
    float destinationStopDistance = 1.5f;         // metres
    float destinationStopDistanceIfNoWay = 5.5f;  // metres, when no full path exists
};

}  // namespace client
