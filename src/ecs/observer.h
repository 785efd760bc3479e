#pragma once
// Watchers for tools that follow a run (the game's --trace): what each schedule entry added to and
// deleted from a world. Without a watcher a change costs one pointer test.
//
//   world.SetObserver(&tracer);        // every component added or deleted, with its type id
//   systems.SetObserver(&tracer);      // the schedule entry that is about to run
//
// Type ids are ecs::detail::ComponentTypeId<T>(). Destroying an entity reports each of its
// components as deleted; a component is reported before the entity's handle stops being alive.
namespace ecs {

struct Entity;

class WorldObserver {
  public:
    virtual ~WorldObserver() = default;
    virtual void OnComponentAdded(int typeId, Entity entity) = 0;
    virtual void OnComponentDeleted(int typeId, Entity entity) = 0;
};

class ScheduleObserver {
  public:
    virtual ~ScheduleObserver() = default;
    // Entry `index` (0-based, in schedule order) starts its run step.
    virtual void OnEntryRun(int index) = 0;
};

}  // namespace ecs
