#pragma once
// An archetype: one distinct set of component types, shared by every entity that has exactly
// that set. It knows which filters its set matches, and caches for each type where adding or
// removing it leads and which filters an entity leaves and enters on the way. So a component
// added or removed costs two dependent loads (the step, then its list of filters) before the
// membership changes themselves, with no mask test per filter and no lookup on the hot path.
#include <cstdint>
#include <vector>

#include "ecs/mask.h"

namespace ecs::detail {

class FilterData;

struct Archetype {
    // One cached step. Its filters sit in the world's shared list of steps (World::steps_) from
    // `first` on: the filters left, a null, the filters entered, a null. A loop over them needs
    // no bound besides the pointer it walks with.
    struct Edge {
        Archetype* to = nullptr;     // null until first used
        FilterData* head = nullptr;  // the first filter left (null if none), held here to save a load
        std::uint32_t first = 0;
        std::uint32_t total = 0;  // filters left and entered
    };

    Mask mask;
    std::vector<FilterData*> filters;  // every filter whose set this mask matches
    Edge edges[kMaxComponentTypes];    // by component bit: adding it if absent, removing it if present
};

}  // namespace ecs::detail
