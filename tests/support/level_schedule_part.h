#pragma once
// A part of the level schedule for a test that runs several systems: the entries named, taken from
// the level's own schedule in its order (a removal point is "removal of X"), so that a fixture
// cannot keep an order the level no longer has. A name the schedule lacks fails the test.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ecs/ecs.h"
#include "game/startup/level_schedule.h"

namespace client::testing {

inline void AddLevelScheduleEntries(ecs::Systems& systems, std::vector<std::string> names) {
    ScheduleBuilder part(systems, std::move(names));
    AddLevelSchedule(part);
    for (const std::string& name : part.NotFound())
        ADD_FAILURE() << "the level schedule has no \"" << name << "\"";
}

}  // namespace client::testing
