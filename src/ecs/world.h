#pragma once
// The world: entities, one pool per component type, and the shared filters.
//
// Entity ids are recycled with a new generation. While any filter of the world is being
// walked, freed ids are held back, so a walk never meets a recycled id among the members it
// started with.
#include <cstdint>
#include <initializer_list>
#include <memory>
#include <stdexcept>
#include <vector>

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
        auto uid = static_cast<std::size_t>(id);
        return id >= 0 && uid < slots_.size() && slots_[uid].alive && slots_[uid].gen == gen;
    }
    std::uint16_t GenerationOf(int id) const { return slots_[static_cast<std::size_t>(id)].gen; }
    const Mask& MaskOf(int id) const { return masks_[static_cast<std::size_t>(id)]; }

    template <class T>
    detail::Pool<T>& PoolOf() {
        auto tid = static_cast<std::size_t>(detail::ComponentTypeId<T>());
        if (tid < pools_.size() && pools_[tid]) return static_cast<detail::Pool<T>&>(*pools_[tid]);
        return CreatePool<T>(tid);
    }
    template <class T>
    detail::Pool<T>* FindPool() const {
        auto tid = static_cast<std::size_t>(detail::ComponentTypeId<T>());
        return tid < pools_.size() ? static_cast<detail::Pool<T>*>(pools_[tid].get()) : nullptr;
    }

    template <class T>
    T& GetComponent(int id) {
        detail::Pool<T>& pool = PoolOf<T>();
        Mask& mask = masks_[static_cast<std::size_t>(id)];
        if (mask.Test(pool.Bit())) return pool.At(id);
        T& c = pool.Reset(id);
        mask.Set(pool.Bit());
        ++slots_[static_cast<std::size_t>(id)].count;
        for (detail::FilterData* f : pool.Filters()) f->Update(id, mask);
        if (observer_) Notify(true, pool.TypeId(), id);
        return c;
    }
    template <class T>
    bool HasComponent(int id) const {
        detail::Pool<T>* pool = FindPool<T>();
        return pool && masks_[static_cast<std::size_t>(id)].Test(pool->Bit());
    }
    template <class T>
    void DelComponent(int id) {
        detail::Pool<T>* pool = FindPool<T>();
        if (!pool) return;
        Mask& mask = masks_[static_cast<std::size_t>(id)];
        if (!mask.Test(pool->Bit())) return;
        if (observer_) Notify(false, pool->TypeId(), id);
        mask.Reset(pool->Bit());
        for (detail::FilterData* f : pool->Filters()) f->Update(id, mask);
        if (--slots_[static_cast<std::size_t>(id)].count == 0) FreeEntity(id);
    }
    void DestroyEntity(int id);

    // The shared filter for exactly this set; `pools` are the pools of every type in the set.
    detail::FilterData& FilterDataFor(const Mask& inc, const Mask& exc,
                                      std::initializer_list<detail::PoolBase*> pools);

    // Walk bookkeeping: ids freed while any walk is in progress are recycled after the last one.
    void BeginWalk() { ++walks_; }
    void EndWalk() noexcept;

  private:
    struct Slot {
        std::uint16_t gen = 0;
        std::uint16_t count = 0;  // components held
        bool alive = false;
    };

    template <class T>
    detail::Pool<T>& CreatePool(std::size_t tid) {
        int bit = NextBit();
        auto pool = std::make_unique<detail::Pool<T>>(bit, static_cast<int>(tid));
        detail::Pool<T>& ref = *pool;
        if (tid >= pools_.size()) pools_.resize(tid + 1);
        pools_[tid] = std::move(pool);
        byBit_.push_back(&ref);
        return ref;
    }
    int NextBit() const;
    void FreeEntity(int id);
    void Notify(bool added, int typeId, int id);
    void CheckAlive(const char* what) const;

    bool alive_ = true;
    int aliveCount_ = 0;
    int walks_ = 0;
    WorldObserver* observer_ = nullptr;
    std::vector<Slot> slots_;
    std::vector<Mask> masks_;
    std::vector<int> free_;
    std::vector<int> freedDuringWalk_;
    std::vector<std::unique_ptr<detail::PoolBase>> pools_;  // by component type id
    std::vector<detail::PoolBase*> byBit_;                  // by mask bit
    std::vector<std::unique_ptr<detail::FilterData>> filters_;
    std::vector<std::shared_ptr<void>> handles_;  // typed filter handles, by filter type id

    template <class IncT, class ExcT>
    friend class Filter;
};

// --- Entity members ---

template <class T>
T& Entity::Get() const {
    if (!world || !world->IsEntityAlive(id, gen))
        throw std::logic_error("ecs: Get on an entity that is not alive");
    return world->GetComponent<T>(id);
}

template <class T>
bool Entity::Has() const {
    return world && world->IsEntityAlive(id, gen) && world->HasComponent<T>(id);
}

template <class T>
void Entity::Del() const {
    if (world && world->IsEntityAlive(id, gen)) world->DelComponent<T>(id);
}

inline void Entity::Destroy() const {
    if (world && world->IsEntityAlive(id, gen)) world->DestroyEntity(id);
}

}  // namespace ecs

#include "ecs/filter.h"
