/*
 * Moves entities between archetypes and keeps the filters in step. A slot points at its entity's
 * archetype; adding or removing a type follows a cached edge to the next archetype and updates the
 * filters listed for that edge in steps_. Edges are built on first use and refilled together when
 * a new filter is made. Freed ids wait in one of two lists, depending on whether a walk is in
 * progress. Worlds also register in a process-wide list, which handles consult before touching
 * their world pointer.
 */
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

bool Holds(const std::vector<detail::FilterData*>& list, const detail::FilterData* f) {
    return std::find(list.begin(), list.end(), f) != list.end();
}

}  // namespace

namespace detail {
void ThrowGetOnDeadEntity() {
    throw std::logic_error("ecs: Get on an entity that is not alive");
}
}  // namespace detail

// The list is searched before world is dereferenced, since the pointer may outlast its world. A
// world emptied by Destroy is still listed, but its slot count of 0 makes the last test fail.
bool Entity::IsAlive() const {
    if (!world) return false;
    const auto& live = LiveWorlds();
    if (std::find(live.begin(), live.end(), world) == live.end()) return false;
    return world->IsEntityAlive(id, gen);
}

World::World(int maxComponentTypes) : maxComponentTypes_(maxComponentTypes) {
    // Checked before registering: a constructor that throws runs no destructor, so the pointer
    // would stay in the list.
    if (maxComponentTypes < 1 || maxComponentTypes > kMaxComponentTypes)
        throw std::invalid_argument("ecs: a world holds 1 to " + std::to_string(kMaxComponentTypes) +
                                    " component types, not " + std::to_string(maxComponentTypes));
    LiveWorlds().push_back(this);
    empty_ = ArchetypeFor(Mask{});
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
        Slot& slot = SlotOf(id);
        // Generation 0 belongs to the null handle.
        const std::uint16_t gen = slot.Gen();
        // Generation 7 becomes 8, and 65535 wraps to 1. Clearing kAlive already made the old
        // handle fail; the new generation keeps it failing once the id is in use again.
        slot.state = gen == UINT16_MAX ? 1u : gen + 1u;
    } else {
        id = static_cast<int>(slotCount_);
        // Grow replaces the slot array, so the reference used below is taken only afterwards.
        if (id == capacity_) Grow();
        slots_[slotCount_++] = Slot{empty_, 1};
    }
    Slot& slot = SlotOf(id);
    slot.state |= Slot::kAlive;
    slot.arch = empty_;
    ++aliveCount_;
    return Entity{id, slot.Gen(), this};
}

// The id must belong to a live entity. The observer hears of each component first, while the
// handle still tests as alive and the archetype is unchanged. No edge is needed, because the
// entity leaves every filter its archetype lists.
void World::DestroyEntity(int id) {
    Slot& slot = SlotOf(id);
    if (observer_) {
        slot.arch->mask.ForEach(
            [&](int bit) { Notify(false, byBit_[static_cast<std::size_t>(bit)]->TypeId(), id); });
    }
    if (walks_ == 0) {
        for (detail::FilterData* f : slot.arch->filters) f->RemoveNow(id);
    } else {
        for (detail::FilterData* f : slot.arch->filters) f->Leave(id);
    }
    slot.arch = empty_;
    FreeEntity(id);
}

// Dereferences observer_ unchecked, so callers test it first.
void World::Notify(bool added, int typeId, int id) {
    const Entity e{id, SlotOf(id).Gen(), this};
    if (added) {
        observer_->OnComponentAdded(typeId, e);
    } else {
        observer_->OnComponentDeleted(typeId, e);
    }
}

void World::FreeEntity(int id) {
    // Only the flag is cleared. The generation stays in the slot for NewEntity to count on from.
    SlotOf(id).state &= ~Slot::kAlive;
    --aliveCount_;
    // Both lists have room for every id (Grow), so this never allocates.
    (walks_ > 0 ? freedDuringWalk_ : free_).push_back(id);
}

void World::RecycleFreedDuringWalk() noexcept {
    // free_ has room for every id (Grow), so this never allocates.
    free_.insert(free_.end(), freedDuringWalk_.begin(), freedDuringWalk_.end());
    freedDuringWalk_.clear();
}

void World::Grow() {
    if (capacity_ >= detail::kMaxEntities)
        throw std::length_error("ecs: a world holds at most " + std::to_string(detail::kMaxEntities) +
                                " entities");
    // Capacity goes 0, 64, 128, 256 and so on. On the first call no slots are in use, so the copy
    // below moves nothing.
    capacity_ = capacity_ < 64 ? 64 : capacity_ * 2;
    auto grown = std::make_unique<Slot[]>(static_cast<std::size_t>(capacity_));
    std::copy_n(slots_, slotCount_, grown.get());
    slotStore_ = std::move(grown);
    slots_ = slotStore_.get();
    free_.reserve(static_cast<std::size_t>(capacity_));
    freedDuringWalk_.reserve(static_cast<std::size_t>(capacity_));
    // Existing filters get the new room here; a filter made later receives capacity_ through its
    // constructor.
    for (auto& f : filters_) f->Reserve(capacity_);
}

// Type ids are shared by all worlds, so they can skip ahead here. If a world's first pool has id
// 5, both tables grow to 6 entries, and entries 0 to 4 keep a zero mask and a null pool, which
// read as "not present".
void World::AddPool(std::unique_ptr<detail::PoolBase> pool) {
    auto tid = static_cast<std::size_t>(pool->TypeId());
    if (tid >= types_.size()) {
        types_.resize(tid + 1);
        pools_.resize(tid + 1, nullptr);
    }
    types_[tid] = TypeSlot{pool->BitMask(), pool->Word(), pool->Bit()};
    pools_[tid] = pool.get();
    typeCount_ = static_cast<std::uint32_t>(types_.size());
    // The pool's bit came from NextBit as the size of byBit_, so this push must put it at exactly
    // that index. Nothing may add another pool between the two calls.
    byBit_.push_back(std::move(pool));
}

void World::DelUnstepped(int id, int bit, int typeId) {
    Slot& slot = SlotOf(id);
    Remove(id, slot, BuildEdge(slot.arch, bit), typeId);
}

int World::NextBit() {
    int bit = static_cast<int>(byBit_.size());
    if (bit >= maxComponentTypes_)
        throw std::length_error("ecs: a world holds at most " + std::to_string(maxComponentTypes_) +
                                " component types");
    return bit;
}

// One archetype exists per mask, and its address stays fixed because the vector holds owning
// pointers. Its filter list is complete from the start; FilterDataFor extends it for later
// filters.
detail::Archetype* World::ArchetypeFor(const Mask& mask) {
    auto found = archetypeByMask_.find(mask);
    if (found != archetypeByMask_.end()) return found->second;
    auto arch = std::make_unique<detail::Archetype>();
    arch->mask = mask;
    for (auto& f : filters_)
        if (f->Matches(mask)) arch->filters.push_back(f.get());
    detail::Archetype* raw = arch.get();
    archetypes_.push_back(std::move(arch));
    archetypeByMask_.emplace(mask, raw);
    return raw;
}

// Flips one bit, so a single entry per bit serves both directions: from types {0, 2}, bit 2 leads
// to {0} and bit 1 to {0, 1, 2}. The edge is stored only once filled, so if building it throws,
// the entry still counts as unstepped.
const detail::Archetype::Edge& World::BuildEdge(detail::Archetype* from, int bit) {
    Mask mask = from->mask;
    if (mask.Test(bit)) {
        mask.Reset(bit);
    } else {
        mask.Set(bit);
    }
    detail::Archetype::Edge edge;
    edge.to = ArchetypeFor(mask);
    FillEdge(from, edge);
    from->edges[bit] = edge;
    return from->edges[bit];
}

// Picks up at the filter whose TryLeave or TryEnter returned false, the earlier ones being done
// already. When leaving, the extra increment steps over the null that separates the two groups.
void World::ChangeGrowingPending(int id, detail::FilterData* const* f, bool leaving) {
    if (leaving) {
        for (; *f != nullptr; ++f) (*f)->Leave(id);
        ++f;
    }
    for (; *f != nullptr; ++f) (*f)->Enter(id);
}

// The watched road, and the delete of an entity's last component.
void World::AddWatched(int id, const detail::Archetype::Edge& edge, int typeId) {
    // Moved first, so the observer finds the entity in its new archetype.
    MoveIndirect(SlotOf(id), edge, id);
    Notify(true, typeId, id);
}

void World::RemoveWatchedOrLast(int id, const detail::Archetype::Edge& edge, int typeId) {
    // Reported while the handle is still alive.
    if (observer_) Notify(false, typeId, id);
    const bool emptied = edge.to == empty_;
    MoveIndirect(SlotOf(id), edge, id);
    if (emptied) FreeEntity(id);
}

// Appends the filters to leave, a null, the filters to enter and a null. Leaving A and B and
// entering C with 10 entries present gives first = 10, total = 5 - 2 = 3 and head = A; with
// nothing to leave, head is null. The edge keeps an offset because steps_ may reallocate as it
// grows.
void World::FillEdge(const detail::Archetype* from, detail::Archetype::Edge& edge) {
    const detail::Archetype* to = edge.to;
    const std::size_t first = steps_.size();
    for (detail::FilterData* f : from->filters)
        if (!Holds(to->filters, f)) steps_.push_back(f);
    steps_.push_back(nullptr);
    for (detail::FilterData* f : to->filters)
        if (!Holds(from->filters, f)) steps_.push_back(f);
    steps_.push_back(nullptr);
    edge.first = static_cast<std::uint32_t>(first);
    edge.total = static_cast<std::uint32_t>(steps_.size() - first - 2);
    edge.head = steps_[first];
}

detail::FilterData& World::FilterDataFor(const Mask& inc, const Mask& exc) {
    CheckAlive("GetFilter");
    for (auto& f : filters_)
        if (f->Included() == inc && f->Excluded() == exc) return *f;
    if (inc.Intersects(exc)) throw std::logic_error("ecs: a filter both includes and excludes one type");

    auto data = std::make_unique<detail::FilterData>(this, inc, exc, capacity_);
    detail::FilterData* f = data.get();
    filters_.push_back(std::move(data));
    // Teach every archetype and every cached step between two of them about the new filter.
    for (auto& arch : archetypes_)
        if (f->Matches(arch->mask)) arch->filters.push_back(f);
    // Clearing invalidates the offsets of all built edges, so each is filled again. The archetype
    // lists must be extended before this, since FillEdge compares them.
    steps_.clear();
    for (auto& arch : archetypes_)
        for (detail::Archetype::Edge& edge : arch->edges)
            if (edge.to) FillEdge(arch.get(), edge);
    for (std::size_t id = 0; id < slotCount_; ++id)
        if ((slots_[id].state & Slot::kAlive) && f->Matches(slots_[id].arch->mask))
            f->AddNow(static_cast<int>(id));
    return *f;
}

// A second call does nothing, which lets the destructor call it after an explicit Destroy. The
// observer is not notified of the components dropped here.
void World::Destroy() {
    if (!alive_) return;
    alive_ = false;
    handles_.clear();
    filters_.clear();
    types_.clear();
    pools_.clear();
    typeCount_ = 0;
    byBit_.clear();
    slotStore_.reset();
    slots_ = nullptr;
    // With no slots counted, IsEntityAlive rejects any id before reading the null array.
    slotCount_ = 0;
    free_.clear();
    freedDuringWalk_.clear();
    archetypeByMask_.clear();
    archetypes_.clear();
    steps_.clear();
    empty_ = nullptr;
    aliveCount_ = 0;
    capacity_ = 0;
}

}  // namespace ecs
