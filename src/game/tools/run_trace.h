#pragma once
// --trace FILE: one JSON line per frame with what each schedule entry added to and deleted from
// the world in that frame, in the order it happened:
//
//   {"frame": 12, "scene": "tutor0", "changes": [
//     {"system": "BotClone_Spawn_System", "added": "Bot_PlayerClone", "entity": 7},
//     {"system": "removal of Bot_PCloneNewEvent", "deleted": "Bot_PCloneNewEvent", "entity": 8}]}
//
// "frame" counts frames as input scripts do (the first is 0). Changes made by the init steps carry
// the system "init"; those made between two passes (trigger, animation and UI callbacks) carry
// "between passes". Without a trace nothing is watched.
#include <fstream>
#include <string>
#include <unordered_map>
#include <vector>

#include "ecs/observer.h"
#include "game/startup/world_host.h"

namespace client {

class RunTrace final : public WorldHostWatcher, public ecs::WorldObserver, public ecs::ScheduleObserver {
  public:
    // Opens the file for writing; false when it cannot.
    bool Open(const std::string& path);
    // Writes this frame's line and starts the next. After a line that could not be written (a full
    // disk) nothing more is written: a cut file is worse than a short one.
    void EndFrame(int frame, const std::string& scene);
    // Closes the file; false, with what went wrong naming the file, when any of it was not written.
    bool Close(std::string& error);

    void OnWorldCreated(WorldHost& host) override;
    void OnInitBegin(WorldHost& host) override;
    void OnPassBegin(WorldHost& host) override;
    void OnPassEnd(WorldHost& host) override;
    void OnWorldDestroying(WorldHost& host) override;

    void OnComponentAdded(int typeId, ecs::Entity entity) override { Record(true, typeId, entity); }
    void OnComponentDeleted(int typeId, ecs::Entity entity) override { Record(false, typeId, entity); }
    void OnEntryRun(int index) override { entry_ = index; }

  private:
    enum : int { kBetweenPasses = -1, kInit = -2 };
    void Record(bool added, int typeId, ecs::Entity entity);
    const std::string& TypeName(int typeId);

    std::ofstream out_;
    std::string path_;
    std::string error_;  // the first write that failed
    std::string changes_;  // this frame's changes, as JSON objects joined by commas
    const WorldHost* current_ = nullptr;
    int entry_ = kBetweenPasses;
    std::unordered_map<int, std::string> typeNames_;
};

}  // namespace client
