#pragma once
// The one place where the schedule of a level scene is written down: every system and one-frame
// removal point in its fixed order. Whether a consumer sees what a producer made in the same pass
// or the next is decided by this order, so entries are never moved; a system that is not built
// yet is a comment line at its place until it is.
#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "ecs/ecs.h"
#include "game/data/component_catalogue.h"

namespace client {

// Adds entries to a schedule and keeps their names (for the run trace).
class ScheduleBuilder {
  public:
    explicit ScheduleBuilder(ecs::Systems& systems) : systems_(&systems) {}
    // Keeps only the entries of these names ("removal of X" for a removal point), in the order the
    // schedule gives them: tests run a part of the real schedule, so they follow its order.
    ScheduleBuilder(ecs::Systems& systems, std::vector<std::string> only)
        : systems_(&systems), only_(std::move(only)), filtered_(true) {}

    template <class T>
    ScheduleBuilder& Add(std::string name) {
        if (!Keeps(name)) return *this;
        systems_->Add(std::make_unique<T>());
        names_.push_back(std::move(name));
        return *this;
    }
    template <class T>
    ScheduleBuilder& OneFrame() {
        std::string name = "removal of " + std::string(ComponentName<T>());
        if (!Keeps(name)) return *this;
        systems_->OneFrame<T>();
        names_.push_back(std::move(name));
        return *this;
    }
    // Names entries that something else appended (the UI emitter's removal points).
    void NameAppended(const std::string& name) {
        while (static_cast<int>(names_.size()) < systems_->GetSystemsCount()) names_.push_back(name);
    }

    std::vector<std::string> TakeNames() { return std::move(names_); }
    // The names asked for that the schedule did not have.
    const std::vector<std::string>& NotFound() const { return only_; }

  private:
    bool Keeps(const std::string& name) {
        if (!filtered_) return true;
        const auto it = std::find(only_.begin(), only_.end(), name);
        if (it == only_.end()) return false;
        only_.erase(it);
        return true;
    }

    ecs::Systems* systems_;
    std::vector<std::string> names_;
    std::vector<std::string> only_;
    bool filtered_ = false;
};

// Entries 1 to 52 of a level scene; the UI emitter appends its removal points after them.
void AddLevelSchedule(ScheduleBuilder& schedule);

// The first scene's world: the level loader alone.
void AddFirstSceneSchedule(ScheduleBuilder& schedule);

}  // namespace client
