#pragma once
// The world: entities, one pool per component type, and the shared filters.
//
// An entity's component types are its archetype (see archetype.h); the components themselves
// live in the pools. Entity ids are recycled with a new generation. While any filter of the
// world is being walked, freed ids are held back, so a walk never meets a recycled id among the
// members it started with.
#include <cstdint>
#include <memory>
#include <stdexcept>
#include <unordered_map>
#include <vector>

#include "ecs/archetype.h"
#include "ecs/entity.h"
#include "ecs/filter_data.h"
#include "ecs/mask.h"
#include "ecs/observer.h"
#include "ecs/pool.h"
#include "ecs/type_id.h"

namespace ecs {

template <class... T>
struct Inc;
template <class... T>
struct Exc;
template <class IncT, class ExcT = Exc<>>
class Filter;

class World {
  public:
    World();
    ~World();
    World(const World&) = delete;
    World& operator=(const World&) = delete;

    Entity NewEntity();

    // The world's filter for this set of included and excluded types, made on first request.
    // Every request for the same set shares one membership, whatever the order of the types.
    template <class IncT, class ExcT = Exc<>>
    Filter<IncT, ExcT>& GetFilter();

    // Drops every entity, component and filter; handles of this world stop being alive.
    void Destroy();
    bool IsAlive() const { return alive_; }
    // Entities alive now.
    int GetEntitiesCount() const { return aliveCount_; }
    // Told of every component added or deleted from now on; nullptr stops it.
    void SetObserver(WorldObserver* observer) { observer_ = observer; }

    // --- Used by Entity, Filter and the schedule; not meant for game code. ---
    bool IsEntityAlive(int id, std::uint16_t gen) const {
        auto uid = static_cast<std::size_t>(static_cast<std::uint32_t>(id));
        return uid < slots_.size() && slots_[uid].state == (Slot::kAlive | gen);
    }
    std::uint16_t GenerationOf(int id) const { return slots_[static_cast<std::size_t>(id)].Gen(); }

    template <class T>
    ECS_INLINE detail::Pool<T>& PoolOf() {
        auto tid = static_cast<std::size_t>(detail::ComponentTypeId<T>());
        if (tid < pools_.size() && pools_[tid]) [[likely]]
            return static_cast<detail::Pool<T>&>(*pools_[tid]);
        return CreatePool<T>(tid);
    }
    template <class T>
    ECS_INLINE detail::Pool<T>* FindPool() const {
        auto tid = static_cast<std::size_t>(detail::ComponentTypeId<T>());
        return tid < pools_.size() ? static_cast<detail::Pool<T>*>(pools_[tid].get()) : nullptr;
    }

    template <class T>
    ECS_INLINE T& GetComponent(int id) {
        detail::Pool<T>& pool = PoolOf<T>();
        Slot& slot = slots_[static_cast<std::size_t>(id)];
        detail::Archetype* from = slot.arch;
        if (from->mask.WordAt(pool.Word()) & pool.BitMask()) return pool.At(id);
        const detail::Archetype::Edge& edge = EdgeFor(from, pool.Bit());  // may allocate: before any change
        T& c = pool.Reset(id);
        Move(id, slot, edge);
        if (observer_) [[unlikely]]
            Notify(true, pool.TypeId(), id);
        return c;
    }
    template <class T>
    bool HasComponent(int id) const {
        detail::Pool<T>* pool = FindPool<T>();
        return pool &&
               (slots_[static_cast<std::size_t>(id)].arch->mask.WordAt(pool->Word()) & pool->BitMask());
    }
    template <class T>
    ECS_INLINE void DelComponent(int id) {
        detail::Pool<T>* pool = FindPool<T>();
        if (!pool) return;
        Slot& slot = slots_[static_cast<std::size_t>(id)];
        detail::Archetype* from = slot.arch;
        if (!(from->mask.WordAt(pool->Word()) & pool->BitMask())) return;
        if (observer_) [[unlikely]]
            Notify(false, pool->TypeId(), id);
        Move(id, slot, EdgeFor(from, pool->Bit()));
        if (slot.arch == empty_) FreeEntity(id);
    }
    void DestroyEntity(int id);

    // The shared filter for exactly this set of included and excluded bits.
    detail::FilterData& FilterDataFor(const Mask& inc, const Mask& exc);

    // Walk bookkeeping: ids freed while any walk is in progress are recycled after the last one.
    void BeginWalk() { ++walks_; }
    void EndWalk() noexcept;

  private:
    // The generation in the low 16 bits and the alive flag above them, so the alive test of a
    // handle is a single compare.
    struct Slot {
        static constexpr std::uint32_t kAlive = 1u << 16;
        detail::Archetype* arch = nullptr;
        std::uint32_t state = 0;
        std::uint16_t Gen() const { return static_cast<std::uint16_t>(state); }
    };

    template <class T>
    ECS_NOINLINE detail::Pool<T>& CreatePool(std::size_t tid) {
        int bit = NextBit();
        auto pool = std::make_unique<detail::Pool<T>>(bit, static_cast<int>(tid));
        detail::Pool<T>& ref = *pool;
        if (tid >= pools_.size()) pools_.resize(tid + 1);
        pools_[tid] = std::move(pool);
        byBit_.push_back(&ref);
        return ref;
    }
    const detail::Archetype::Edge& EdgeFor(detail::Archetype* from, int bit) {
        const detail::Archetype::Edge& edge = from->edges[bit];
        if (edge.to) [[likely]]
            return edge;
        return BuildEdge(from, bit);
    }
    // With no walk in progress anywhere in the world no filter is locked, so the changes go
    // straight in without asking each filter. The new archetype is stored first: the next
    // change to this entity reads it back, and a store queued behind the filter updates (whose
    // addresses come late) would hold that read up. The first filter comes from the step itself
    // rather than the shared list, one load less before its count is reached.
    ECS_INLINE void Move(int id, Slot& slot, const detail::Archetype::Edge& edge) {
        slot.arch = edge.to;
        if (edge.total == 0) return;
        detail::FilterData* const* f = steps_.data() + edge.first;
        detail::FilterData* const* leaves = f + edge.leaves;
        detail::FilterData* const* end = f + edge.total;
        if (walks_ == 0) [[likely]] {
            detail::FilterData* cur = edge.head;
            for (;;) {
                if (f < leaves) {
                    cur->RemoveNow(id);
                } else {
                    cur->AddNow(id);
                }
                if (++f == end) break;
                cur = *f;
            }
        } else {
            MoveDuringWalk(id, f, leaves, end);
        }
    }
    // Out of line: inlined, its loops crowd the registers of the caller's walk and the loop
    // state goes through the stack.
    ECS_NOINLINE void MoveDuringWalk(int id, detail::FilterData* const* f, detail::FilterData* const* leaves,
                                     detail::FilterData* const* end);
    ECS_NOINLINE const detail::Archetype::Edge& BuildEdge(detail::Archetype* from, int bit);
    void FillEdge(const detail::Archetype* from, detail::Archetype::Edge& edge);
    detail::Archetype* ArchetypeFor(const Mask& mask);
    int NextBit();
    void Grow();
    void FreeEntity(int id);
    void Notify(bool added, int typeId, int id);
    void CheckAlive(const char* what) const;

    struct MaskHash {
        std::size_t operator()(const Mask& m) const { return m.Hash(); }
    };

    bool alive_ = true;
    int aliveCount_ = 0;
    int walks_ = 0;
    int capacity_ = 0;  // room reserved for entity ids, in every filter too
    WorldObserver* observer_ = nullptr;
    std::vector<Slot> slots_;
    std::vector<int> free_;
    std::vector<int> freedDuringWalk_;
    std::vector<std::unique_ptr<detail::PoolBase>> pools_;  // by component type id
    std::vector<detail::PoolBase*> byBit_;                  // by mask bit
    std::vector<std::unique_ptr<detail::Archetype>> archetypes_;
    std::vector<detail::FilterData*> steps_;  // the filters of every cached step, one run each
    std::unordered_map<Mask, detail::Archetype*, MaskHash> archetypeByMask_;
    detail::Archetype* empty_ = nullptr;  // the set of no types: new and freed entities
    std::vector<std::unique_ptr<detail::FilterData>> filters_;
    std::vector<std::shared_ptr<void>> handles_;  // typed filter handles, by filter type id

    template <class IncT, class ExcT>
    friend class Filter;
};

// --- Entity members ---

namespace detail {
[[noreturn]] void ThrowGetOnDeadEntity();
}

template <class T>
ECS_INLINE T& Entity::Get() const {
    if (!world || !world->IsEntityAlive(id, gen)) [[unlikely]]
        detail::ThrowGetOnDeadEntity();
    return world->GetComponent<T>(id);
}

template <class T>
bool Entity::Has() const {
    return world && world->IsEntityAlive(id, gen) && world->HasComponent<T>(id);
}

template <class T>
ECS_INLINE void Entity::Del() const {
    if (world && world->IsEntityAlive(id, gen)) world->DelComponent<T>(id);
}

inline void Entity::Destroy() const {
    if (world && world->IsEntityAlive(id, gen)) world->DestroyEntity(id);
}

}  // namespace ecs

#include "ecs/filter.h"
