#pragma once
// The world and schedule that a startup component owns for the life of its scene, with the names
// of the schedule's entries. A pass that throws ends at the failing system; the error is logged
// (once while it repeats) and the next frame starts a new pass. The world's pointers into scene
// objects are checked while it lives (WorldPointerCheck).
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "ecs/ecs.h"
#include "game/startup/level_schedule.h"
#include "game/startup/world_pointer_check.h"

namespace client {

class WorldHost;

// Follows every world a startup component makes (the run trace); see WorldHost::SetWatcher.
class WorldHostWatcher {
  public:
    virtual ~WorldHostWatcher() = default;
    virtual void OnWorldCreated(WorldHost& host) = 0;
    // Changes between these two calls belong to the init steps; those outside a pass come from
    // engine callbacks between two passes.
    virtual void OnInitBegin(WorldHost& host) = 0;
    virtual void OnPassBegin(WorldHost& host) = 0;
    virtual void OnPassEnd(WorldHost& host) = 0;
    virtual void OnWorldDestroying(WorldHost& host) = 0;
};

class WorldHost {
  public:
    WorldHost() = default;
    WorldHost(const WorldHost&) = delete;
    WorldHost& operator=(const WorldHost&) = delete;
    ~WorldHost() { Teardown(); }

    // A new world and an empty schedule on it; returns the builder to fill the schedule with.
    ScheduleBuilder& Create();
    // Takes the entry names and initialises the schedule. False (logged) when an init step throws;
    // the world is then torn down and nothing runs.
    bool Init(const char* owner);
    void Run(const char* owner);
    // Destroys the schedule, then the world; nothing happens when there is none.
    void Teardown();

    // One watcher for the whole run, or nullptr (the default: a run without a trace pays a test).
    static void SetWatcher(WorldHostWatcher* watcher);
    // Called as a pass error is logged (once while it repeats), with the error; what it returns is
    // added to the log line (where the input that led there was kept). Empty: nothing is called.
    using PassErrorHandler = std::function<std::string(const std::string& error)>;
    static void SetPassErrorHandler(PassErrorHandler handler);

    bool running() const { return systems_ != nullptr && initialised_; }
    ecs::World* world() const { return world_.get(); }
    ecs::Systems* systems() const { return systems_.get(); }
    const std::vector<std::string>& entryNames() const { return names_; }

  private:
    std::unique_ptr<ecs::World> world_;
    std::unique_ptr<WorldPointerCheck> pointerCheck_;
    std::unique_ptr<ecs::Systems> systems_;
    std::unique_ptr<ScheduleBuilder> builder_;
    std::vector<std::string> names_;
    std::string lastError_;
    bool initialised_ = false;
};

}  // namespace client
