#pragma once
// An archetype: one distinct set of component types, shared by every entity that has exactly
// that set. It knows which filters its set matches, and caches for each type where adding or
// removing it leads and which filters an entity enters and leaves on the way. So a component
// added or removed costs a lookup and the membership changes themselves, with no mask test per
// filter on the hot path.
#include <vector>

#include "ecs/mask.h"

namespace ecs::detail {

class FilterData;

struct Archetype {
    struct Edge {
        Archetype* to = nullptr;  // null until first used
        std::vector<FilterData*> enter;
        std::vector<FilterData*> leave;
    };

    Mask mask;
    std::vector<FilterData*> filters;  // every filter whose set this mask matches
    std::vector<Edge> edges;           // by component bit: adding it if absent, removing it if present
};

}  // namespace ecs::detail
