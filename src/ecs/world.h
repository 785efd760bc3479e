#pragma once
// The world: entities, one pool per component type, and the shared filters.
//
// An entity's component types are its archetype (see archetype.h); the components themselves
// live in the pools. Entity ids are recycled with a new generation. While any filter of the
// world is being walked, freed ids are held back, so a walk never meets a recycled id among the
// members it started with.
//
// Words the comments of the ECS use:
//   walk    a loop over a filter's members (`for (int i : filter)`). While one is in progress the
//           filter's membership is frozen: the changes it would take wait for the walk's end.
//   step    the move of an archetype when one type is added or removed, cached in the archetype
//           (Archetype::Edge): the archetype it leads to, and the filters an entity leaves and
//           enters on the way. "Unstepped": not cached yet, built on first use.
//   road    the way a component change goes through the world's code (see Add and Remove).
//   direct  the usual road: no walk in progress anywhere in the world and no watcher (observer), so
//           the step's membership changes go straight in. The others: indirect during a walk (each
//           filter of the step is asked whether a walk holds it), and watched (an observer is told).
#include <cstdint>
#include <memory>
#include <stdexcept>
#include <unordered_map>
#include <vector>

#include "ecs/archetype.h"
#include "ecs/config.h"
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
    // At most `maxComponentTypes` distinct component types (up to kMaxComponentTypes, what a mask
    // holds); the first type past them is refused with std::length_error.
    explicit World(int maxComponentTypes = kMaxComponentTypes);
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
    // Calls f(entity) for every entity alive now, by id: for tools and checks that look over a whole
    // world (systems walk filters). f must not add or destroy entities.
    template <class F>
    void ForEachEntity(F&& f) {
        for (std::uint32_t id = 0; id < slotCount_; ++id)
            if (slots_[id].state & Slot::kAlive)
                f(Entity{static_cast<std::int32_t>(id), slots_[id].Gen(), this});
    }
    // Told of every component added or deleted from now on; nullptr stops it.
    void SetObserver(WorldObserver* observer) {
        observer_ = observer;
        UpdateDirect();
    }

    // --- Used by Entity, Filter and the schedule; not meant for game code. ---
    bool IsEntityAlive(int id, std::uint16_t gen) const {
        auto uid = static_cast<std::uint32_t>(id);
        return uid < slotCount_ && slots_[uid].state == (Slot::kAlive | gen);
    }
    std::uint16_t GenerationOf(int id) const { return SlotOf(id).Gen(); }

    template <class T>
    ECS_INLINE detail::Pool<T>& PoolOf() {
        std::uint32_t tid = detail::ComponentTypeIndex<T>();
        if (tid < typeCount_ && pools_[tid]) [[likely]]
            return static_cast<detail::Pool<T>&>(*pools_[tid]);
        return CreatePool<T>();
    }

    template <class T>
    ECS_INLINE T& GetComponent(int id) {
        detail::Pool<T>& pool = PoolOf<T>();
        Slot& slot = SlotOf(id);
        detail::Archetype* from = slot.arch;
        if (from->mask.WordAt(pool.Word()) & pool.BitMask()) return pool.At(id);
        const detail::Archetype::Edge& edge = from->edges[pool.Bit()];
        if (!edge.to) [[unlikely]]
            return GetUnstepped(pool, id);
        return Add(pool, id, slot, edge);
    }
    // The component of type T of a live entity, or null when it has none. Adds nothing, so a tool
    // that only looks (over every type of a catalogue) compiles none of the adding code.
    template <class T>
    T* FindComponent(int id) {
        const std::uint32_t tid = detail::ComponentTypeIndex<T>();
        if (tid >= typeCount_ || !pools_[tid] || !types_[tid].In(*SlotOf(id).arch)) return nullptr;
        return &static_cast<detail::Pool<T>&>(*pools_[tid]).At(id);
    }
    template <class T>
    bool HasComponent(int id) const {
        std::uint32_t tid = detail::ComponentTypeIndex<T>();
        return tid < typeCount_ && types_[tid].In(*SlotOf(id).arch);
    }
    template <class T>
    ECS_INLINE void DelComponent(int id) {
        std::uint32_t tid = detail::ComponentTypeIndex<T>();
        if (tid >= typeCount_) return;
        const TypeSlot& type = types_[tid];
        Slot& slot = SlotOf(id);
        detail::Archetype* from = slot.arch;
        if (!type.In(*from)) return;
        const int bit = type.bit;
        const detail::Archetype::Edge& edge = from->edges[bit];
        if (!edge.to) [[unlikely]]
            return DelUnstepped(id, bit, static_cast<int>(tid));
        Remove(id, slot, edge, static_cast<int>(tid));
    }
    void DestroyEntity(int id);

    // The shared filter for exactly this set of included and excluded bits.
    detail::FilterData& FilterDataFor(const Mask& inc, const Mask& exc);

    // Walk bookkeeping: ids freed while any walk is in progress are recycled after the last one.
    void BeginWalk() {
        ++walks_;
        direct_ = false;
    }
    void EndWalk() noexcept {
        if (--walks_ > 0) return;
        UpdateDirect();
        if (!freedDuringWalk_.empty()) [[unlikely]]
            RecycleFreedDuringWalk();
    }

  private:
    // The generation in the low 16 bits and the alive flag above them, so the alive test of a
    // handle is a single compare.
    struct Slot {
        static constexpr std::uint32_t kAlive = 1u << 16;
        detail::Archetype* arch = nullptr;
        std::uint32_t state = 0;
        std::uint16_t Gen() const { return static_cast<std::uint16_t>(state); }
    };
    // Ids index as unsigned numbers everywhere, so one register serves every array indexed by
    // an id (a signed and an unsigned widening of one id would take two).
    Slot& SlotOf(int id) { return slots_[static_cast<std::uint32_t>(id)]; }
    const Slot& SlotOf(int id) const { return slots_[static_cast<std::uint32_t>(id)]; }

    // A type's place in the masks, 16 bytes so an entry is one shift away.
    struct TypeSlot {
        std::uint64_t bitMask = 0;  // of the type's bit in its mask word; 0 with no pool here
        int word = 0;
        int bit = 0;
        bool In(const detail::Archetype& arch) const { return arch.mask.WordAt(word) & bitMask; }
    };

    // A component added or deleted takes one of two roads. Direct, the usual one, when no walk
    // is in progress anywhere in the world and nobody watches: no filter is locked, so the
    // membership changes go straight in. Indirect during a walk: each filter of the step is
    // asked first whether it is locked. Telling a watcher, and freeing an entity that lost its
    // last component, happen out of line. The loops of both roads walk one pointer to a null,
    // so inlined into a walk's own loop they leave its registers alone.
    template <class T>
    ECS_INLINE T& Add(detail::Pool<T>& pool, int id, Slot& slot, const detail::Archetype::Edge& edge) {
        T& c = pool.Reset(id);
        if (direct_) [[likely]] {
            MoveDirect(id, slot, edge);
        } else if (observer_) [[unlikely]] {
            AddWatched(id, edge, pool.TypeId());
        } else {
            MoveIndirect(slot, edge, id);
        }
        return c;
    }
    // The first add of the type to an entity of this archetype builds the step (it may allocate:
    // before any change).
    template <class T>
    ECS_NOINLINE T& GetUnstepped(detail::Pool<T>& pool, int id) {
        Slot& slot = SlotOf(id);
        return Add(pool, id, slot, BuildEdge(slot.arch, pool.Bit()));
    }
    ECS_INLINE void Remove(int id, Slot& slot, const detail::Archetype::Edge& edge, int typeId) {
        if (!direct_) [[unlikely]] {
            if (observer_ || edge.to == empty_) [[unlikely]]
                return RemoveWatchedOrLast(id, edge, typeId);
            return MoveIndirect(slot, edge, id);
        }
        // Read before the membership stores, which the compiler must assume may change the step.
        const detail::Archetype* to = edge.to;
        MoveDirect(id, slot, edge);
        if (to == empty_) FreeEntity(id);
    }
    // The first delete of the type from an entity of this archetype builds the step.
    ECS_NOINLINE void DelUnstepped(int id, int bit, int typeId);
    ECS_NOINLINE void AddWatched(int id, const detail::Archetype::Edge& edge, int typeId);
    ECS_NOINLINE void RemoveWatchedOrLast(int id, const detail::Archetype::Edge& edge, int typeId);

    template <class T>
    ECS_NOINLINE detail::Pool<T>& CreatePool() {
        const int tid = detail::ComponentTypeId<T>();
        int bit = NextBit();
        auto pool = std::make_unique<detail::Pool<T>>(bit, tid);
        detail::Pool<T>& ref = *pool;
        AddPool(std::move(pool));
        return ref;
    }
    void AddPool(std::unique_ptr<detail::PoolBase> pool);
    // The new archetype is stored first: the next change to this entity reads it back, and a
    // store queued behind the filter updates (whose addresses come late) would hold that read
    // up. The first filter comes from the step itself rather than the shared list, one load less
    // before its count is reached.
    ECS_INLINE void MoveDirect(int id, Slot& slot, const detail::Archetype::Edge& edge) {
        slot.arch = edge.to;
        if (edge.total == 0) return;
        detail::FilterData* const* f = steps_.data() + edge.first;
        for (detail::FilterData* d = edge.head; d != nullptr; d = *++f) d->RemoveNow(id);
        while (detail::FilterData* d = *++f) d->AddNow(id);
    }
    // The membership changes of a step, each filter deferring its own while it is being walked.
    ECS_INLINE void MoveIndirect(Slot& slot, const detail::Archetype::Edge& edge, int id) {
        slot.arch = edge.to;
        detail::FilterData* const* f = steps_.data() + edge.first;
        for (; *f != nullptr; ++f)
            if (!(*f)->TryLeave(id)) [[unlikely]]
                return ChangeGrowingPending(id, f, true);
        while (*++f != nullptr)
            if (!(*f)->TryEnter(id)) [[unlikely]]
                return ChangeGrowingPending(id, f, false);
    }
    // The rest of a step's changes, from filter `f` on, once a filter's deferred list must grow.
    ECS_NOINLINE static void ChangeGrowingPending(int id, detail::FilterData* const* f, bool leaving);
    void UpdateDirect() { direct_ = walks_ == 0 && observer_ == nullptr; }
    ECS_NOINLINE void RecycleFreedDuringWalk() noexcept;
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
    bool direct_ = true;  // no walk in progress and no watcher: see Add and Remove
    int capacity_ = 0;    // room reserved for entity ids, in every filter too
    WorldObserver* observer_ = nullptr;
    // Plain arrays with their sizes in fields of their own: an alive test or a pool lookup is
    // one compare against a loaded count, not a size worked out from two pointers.
    std::unique_ptr<Slot[]> slotStore_;  // room for capacity_ ids
    Slot* slots_ = nullptr;
    std::uint32_t slotCount_ = 0;  // ids handed out so far
    std::uint32_t typeCount_ = 0;  // entries of types_ and of pools_
    std::vector<int> free_;
    std::vector<int> freedDuringWalk_;
    std::vector<TypeSlot> types_;           // by component type id
    std::vector<detail::PoolBase*> pools_;  // by component type id, null for types not used here
    std::vector<std::unique_ptr<detail::PoolBase>> byBit_;  // by mask bit; owns the pools
    std::vector<std::unique_ptr<detail::Archetype>> archetypes_;
    std::vector<detail::FilterData*> steps_;  // the filters of every cached step (see Archetype::Edge)
    std::unordered_map<Mask, detail::Archetype*, MaskHash> archetypeByMask_;
    detail::Archetype* empty_ = nullptr;  // the set of no types: new and freed entities
    std::vector<std::unique_ptr<detail::FilterData>> filters_;
    std::vector<std::shared_ptr<void>> handles_;  // typed filter handles, by filter type id
    int maxComponentTypes_;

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
