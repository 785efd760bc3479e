/*
 * Copies each destination command into a lasting state on the bot, then evaluates the walking bots
 * on one shared timer. The state's isMove flag and band counter carry the decision from one
 * evaluation to the next.
 */
#include "game/ai/bot_destination_system.h"

#include <glm/geometric.hpp>

#include "engine/core/time.h"
#include "engine/scene/transform.h"
#include "game/data/ecs_extension.h"
#include "game/views/character_view.h"

namespace client {

void BotDestinationSystem::Run() {
    for (int i : _destinationStartFilter) {
        const BotDestinationCmd cmd = _destinationStartFilter.Get2(i);
        ecs::Entity bot = _destinationStartFilter.GetEntity(i);
        // A state that exists keeps its band counter; a new one starts from zero.
        auto& state = bot.Get<BotDestinationState>();
        state.target = cmd.target;
        state.stopDistance = cmd.stopDisance;
        state.stopDistanceIfNoWay = cmd.stopDistanceIfNoWay;
        // The first MoveTo comes with the next evaluation.
        _destinationStartFilter.Get1(i).view->MoveStop();
        state.isMove = true;
        EcsExtension::Del2(_destinationStartFilter, i);
    }

    updateTime += engine::Time::deltaTime();
    // Orders above are taken before this return, so they don't wait for the timer.
    if (updateTime < kPeriod) return;
    updateTime = 0;  // the remainder is dropped
    for (int i : _destinationFilter) Evaluate(_destinationFilter.Get1(i), _destinationFilter.Get2(i));
}

void BotDestinationSystem::Evaluate(Character& ch, BotDestinationState& state) {
    // Without a target the bot gets neither a move nor a stop.
    if (!state.target) return;
    const glm::vec3 p = state.target->position();
    const float d = glm::distance(ch.transform->position(), p);
    CharacterView& view = *ch.view;
    if (!state.isMove) {
        // Re-aimed at the next evaluation.
        if (d > state.stopDistance) state.isMove = true;
        return;
    }
    // With stopDistance 2 and stopDistanceIfNoWay 4, a bot staying at distance 3 is sent on at
    // counts 0, 1 and 2 and stopped from count 3 on. Coming within 2 or getting to 4 or beyond
    // resets the count.
    if (d < state.stopDistance) {
        state.isMove = false;
        view.MoveStop();
        state.ticksRadius2 = 0;
    } else if (d < state.stopDistanceIfNoWay) {
        if (state.ticksRadius2 >= kBandPushes)
            view.MoveStop();
        else
            view.MoveTo(p);
        ++state.ticksRadius2;
    } else {
        view.MoveTo(p);
        state.ticksRadius2 = 0;
    }
}

}  // namespace client
