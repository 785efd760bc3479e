#pragma once
// The whole ECS: worlds, entities, filters, systems, injection and the schedule.
#include "ecs/entity.h"
#include "ecs/filter.h"
#include "ecs/inject.h"
#include "ecs/system.h"
#include "ecs/systems.h"
#include "ecs/world.h"
