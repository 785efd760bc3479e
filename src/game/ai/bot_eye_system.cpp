#include "game/ai/bot_eye_system.h"

#include <limits>
#include <string>

#include <glm/geometric.hpp>

#include "engine/core/log.h"
#include "engine/physics/collider.h"
#include "engine/scene/game_object.h"
#include "engine/scene/transform.h"
#include "game/views/character_view.h"

namespace client {
namespace {

using Targets = std::vector<EyeArea::VisibleTarget>;

// Whether a seen character can still be fought: its entity exists and has not died. Entities of
// characters are never destroyed during a level, so a handle that is gone is as unusable as a dead
// one (kept, it would be picked, dropped the next frame and picked again).
bool IsUsableTarget(ecs::Entity target) {
    return target.IsAlive() && !target.Has<DieFlag>();
}

// Order is not kept: the last entry takes the freed place.
void RemoveAt(Targets& targets, std::size_t i) {
    targets[i] = targets.back();
    targets.pop_back();
}

}  // namespace

void BotEyeSystem::Run() {
    for (int i : _filter) {
        EyeArea& eye = _filter.Get1(i);
        if (eye.needUpdateTarget) {
            ChooseTarget(_filter.GetEntity(i), eye);
        } else if (eye.isAliveCurrentTarget && !IsUsableTarget(eye.currentTarget.entity)) {
            // The new choice comes with the next frame's run.
            eye.isAliveCurrentTarget = false;
            eye.needUpdateTarget = true;
        }
    }
    // Found before lost, so that a collider that came and went between two frames leaves nothing.
    for (int i : _foundFilter) AddFound(_foundFilter.Get1(i), _foundFilter.Get2(i));
    for (int i : _lostFilter) RemoveLost(_lostFilter.Get1(i), _lostFilter.Get2(i));
}

void BotEyeSystem::ChooseTarget(ecs::Entity owner, EyeArea& eye) {
    eye.needUpdateTarget = false;
    eye.isAliveCurrentTarget = false;
    const glm::vec3 from = eye.transform->position();
    Targets& targets = eye.visibleTargets;
    std::size_t best = targets.size();
    float bestDistance = std::numeric_limits<float>::max();
    // Unusable entries are pruned as the walk meets them; the entry moved into a freed place is
    // looked at next. Ties go to the earlier entry.
    for (std::size_t i = 0; i < targets.size();) {
        if (!IsUsableTarget(targets[i].entity)) {
            RemoveAt(targets, i);
            continue;
        }
        const float d = glm::distance(from, targets[i].transform->position());
        if (d < bestDistance) {
            best = i;
            bestDistance = d;
        }
        ++i;
    }
    if (best < targets.size()) {
        eye.currentTarget = targets[best];
        eye.isAliveCurrentTarget = true;
        owner.Get<EyeAreaUpdateTargetEvent>().currentTarget = targets[best];
    }
    eye.hasTargets = !targets.empty();
}

void BotEyeSystem::AddFound(EyeArea& eye, const BotEyeFoundTargetEvent& found) {
    for (engine::Collider* collider : found.colliders) {
        const CharacterView* view = collider->GetComponent<CharacterView>();
        if (!view) {
            // Only characters can be targets; the layers of the level are meant to keep anything else
            // out of the eyes.
            if (warned_.insert(collider).second)
                engine::Log::Warning("BotEye| " + collider->gameObject()->path() +
                                     " reached an eye but has no CharacterView; it is ignored");
            continue;
        }
        eye.visibleTargets.push_back({collider, collider->transform(), view->ecsEntity});
    }
    // A collider that was ignored adds nothing to see.
    eye.hasTargets = !eye.visibleTargets.empty();
}

void BotEyeSystem::RemoveLost(EyeArea& eye, const BotEyeLostTargetEvent& lost) {
    Targets& targets = eye.visibleTargets;
    for (const engine::Collider* collider : lost.colliders) {
        for (std::size_t i = 0; i < targets.size(); ++i) {
            if (targets[i].collider == collider) {
                RemoveAt(targets, i);
                break;
            }
        }
        // The AI decides whether to ask for another.
        if (eye.isAliveCurrentTarget && eye.currentTarget.collider == collider)
            eye.isAliveCurrentTarget = false;
    }
    if (targets.empty()) eye.hasTargets = false;
}

}  // namespace client
