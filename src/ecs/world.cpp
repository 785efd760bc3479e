#include "ecs/world.h"

#include <algorithm>
#include <string>

namespace ecs {
namespace {

// Worlds that exist now, so a handle that outlives its world can tell.
std::vector<const World*>& LiveWorlds() {
    static std::vector<const World*> worlds;
    return worlds;
}

}  // namespace

bool Entity::IsAlive() const {
    if (!world) return false;
    const auto& live = LiveWorlds();
    if (std::find(live.begin(), live.end(), world) == live.end()) return false;
    return world->IsEntityAlive(id, gen);
}

World::World() {
    LiveWorlds().push_back(this);
}

World::~World() {
    Destroy();
    auto& live = LiveWorlds();
    live.erase(std::remove(live.begin(), live.end(), this), live.end());
}

void World::CheckAlive(const char* what) const {
    if (!alive_) throw std::logic_error(std::string("ecs: World::") + what + " on a destroyed world");
}

Entity World::NewEntity() {
    CheckAlive("NewEntity");
    int id;
    if (!free_.empty()) {
        id = free_.back();
        free_.pop_back();
        Slot& slot = slots_[static_cast<std::size_t>(id)];
        // Generation 0 belongs to the null handle.
        slot.gen = static_cast<std::uint16_t>(slot.gen == UINT16_MAX ? 1 : slot.gen + 1);
    } else {
        id = static_cast<int>(slots_.size());
        slots_.push_back(Slot{1, 0, false});
        masks_.emplace_back();
    }
    Slot& slot = slots_[static_cast<std::size_t>(id)];
    slot.alive = true;
    slot.count = 0;
    ++aliveCount_;
    return Entity{id, slot.gen, this};
}

void World::DestroyEntity(int id) {
    Mask& mask = masks_[static_cast<std::size_t>(id)];
    const Mask had = mask;
    if (observer_)
        had.ForEach([&](int bit) { Notify(false, byBit_[static_cast<std::size_t>(bit)]->TypeId(), id); });
    mask.Clear();
    slots_[static_cast<std::size_t>(id)].count = 0;
    had.ForEach([&](int bit) {
        for (detail::FilterData* f : byBit_[static_cast<std::size_t>(bit)]->Filters()) f->Update(id, mask);
    });
    FreeEntity(id);
}

void World::Notify(bool added, int typeId, int id) {
    const Entity e{id, slots_[static_cast<std::size_t>(id)].gen, this};
    if (added)
        observer_->OnComponentAdded(typeId, e);
    else
        observer_->OnComponentDeleted(typeId, e);
}

void World::FreeEntity(int id) {
    slots_[static_cast<std::size_t>(id)].alive = false;
    --aliveCount_;
    (walks_ > 0 ? freedDuringWalk_ : free_).push_back(id);
}

void World::EndWalk() noexcept {
    if (--walks_ == 0 && !freedDuringWalk_.empty()) {
        free_.insert(free_.end(), freedDuringWalk_.begin(), freedDuringWalk_.end());
        freedDuringWalk_.clear();
    }
}

int World::NextBit() const {
    int bit = static_cast<int>(byBit_.size());
    if (bit >= kMaxComponentTypes)
        throw std::length_error("ecs: a world holds at most " + std::to_string(kMaxComponentTypes) +
                                " component types");
    return bit;
}

detail::FilterData& World::FilterDataFor(const Mask& inc, const Mask& exc,
                                         std::initializer_list<detail::PoolBase*> pools) {
    CheckAlive("GetFilter");
    for (auto& f : filters_)
        if (f->inc == inc && f->exc == exc) return *f;
    if (inc.Intersects(exc)) throw std::logic_error("ecs: a filter both includes and excludes one type");

    auto data = std::make_unique<detail::FilterData>();
    data->world = this;
    data->inc = inc;
    data->exc = exc;
    for (std::size_t id = 0; id < slots_.size(); ++id)
        if (slots_[id].alive) data->Update(static_cast<int>(id), masks_[id]);
    for (detail::PoolBase* pool : pools) {
        auto& list = pool->Filters();
        if (std::find(list.begin(), list.end(), data.get()) == list.end()) list.push_back(data.get());
    }
    filters_.push_back(std::move(data));
    return *filters_.back();
}

void World::Destroy() {
    if (!alive_) return;
    alive_ = false;
    handles_.clear();
    filters_.clear();
    pools_.clear();
    byBit_.clear();
    slots_.clear();
    masks_.clear();
    free_.clear();
    freedDuringWalk_.clear();
    aliveCount_ = 0;
}

}  // namespace ecs
