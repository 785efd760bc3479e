#pragma once
// Walks bots to a target transform with their navigation agents. Orders are taken every frame;
// the walking itself is re-aimed every 0.3 s for all bots at once: stop inside the stop distance,
// and give up pushing after three evaluations in the band just outside it (there is no way
// closer), until the target leaves the band.
#include "ecs/ecs.h"
#include "game/data/components.h"

namespace client {

class BotDestinationSystem : public ecs::System {
  public:
    static constexpr float kPeriod = 0.3f;  // seconds between evaluations
    static constexpr int kBandPushes = 3;   // evaluations a bot is pushed while in the band

    void Run() override;

  private:
    void Evaluate(Character& ch, BotDestinationState& state);

    ecs::Filter<ecs::Inc<Character, BotDestinationCmd>> _destinationStartFilter{this};
    ecs::Filter<ecs::Inc<Character, BotDestinationState>, ecs::Exc<DieFlag>> _destinationFilter{this};
    float updateTime = 0;
};

}  // namespace client
