#pragma once
// Small helpers over the ECS that many systems share: starting a countdown, deleting a command
// from the member being walked, and readying a list field for reuse.
#include <vector>

#include "ecs/ecs.h"

namespace client {

struct EcsEntityExtension {
    // Gets (adding if absent) the entity's TimerCmd and sets it to `time`; a running countdown
    // restarts with the new time.
    static void AddTimerCmd(ecs::Entity entity, float time);
};

struct EcsExtension {
    // Deletes the filter's first included type from member i. During a walk over that filter the
    // entity leaves it when the walk ends; a command on an entity of its own takes the entity along.
    template <class I1, class... I, class... E>
    static void Del1(const ecs::Filter<ecs::Inc<I1, I...>, ecs::Exc<E...>>& filter, int i) {
        filter.GetEntity(i).template Del<I1>();
    }
    // The same for the filter's second included type.
    template <class I1, class I2, class... I, class... E>
    static void Del2(const ecs::Filter<ecs::Inc<I1, I2, I...>, ecs::Exc<E...>>& filter, int i) {
        filter.GetEntity(i).template Del<I2>();
    }
    // Readies a list field in an auto-reset: a list that never had storage gets room for
    // `capacity` entries; one that has is cleared and keeps its storage. Returns the same list.
    template <class T>
    static std::vector<T>& Init(std::vector<T>& list, int capacity) {
        if (list.capacity() == 0) {
            list.reserve(static_cast<std::size_t>(capacity > 0 ? capacity : 0));
        } else {
            list.clear();
        }
        return list;
    }
};

}  // namespace client
