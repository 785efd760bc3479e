#pragma once
// Filters: the entities that carry every included type and none of the excluded ones.
//
//   for (int i : _filter) {                  // a walk: from the first member to the last
//       auto& character = _filter.Get1(i);   // 1st included type of member i
//       ecs::Entity e = _filter.GetEntity(i);
//   }
//
// While a walk is in progress its filter's membership is frozen: components added or removed
// take effect on the entity at once (Has, Get, other filters), but this filter takes the
// change when the walk ends, so the walk visits exactly the members it started with. The
// walk holds the lock in its iterator, which gives it back on every way out of the loop,
// break, return or exception. For a hand-written index loop, hold Lock() the same way.
#include <cstddef>
#include <tuple>
#include <type_traits>

#include "ecs/entity.h"
#include "ecs/filter_data.h"
#include "ecs/pool.h"
#include "ecs/system.h"
#include "ecs/world.h"

namespace ecs {

template <class... T>
struct Inc {};
template <class... T>
struct Exc {};

// Holds a filter's walk lock for its lifetime; made from nullptr it holds none.
class WalkLock {
  public:
    explicit WalkLock(detail::FilterData* data) : data_(data) {
        if (data_) data_->Lock();
    }
    ~WalkLock() {
        if (data_) data_->Unlock();
    }
    WalkLock(WalkLock&& other) noexcept : data_(other.data_) { other.data_ = nullptr; }
    WalkLock(const WalkLock&) = delete;
    WalkLock& operator=(const WalkLock&) = delete;
    WalkLock& operator=(WalkLock&&) = delete;

  private:
    detail::FilterData* data_;
};

template <class... I, class... E>
class Filter<Inc<I...>, Exc<E...>> {
    static_assert(sizeof...(I) > 0, "a filter includes at least one component type");

  public:
    // An unbound handle; a system field is bound by the schedule's injection.
    Filter() = default;
    explicit Filter(System* owner) { owner->RegisterField(this, &Bind); }
    explicit Filter(World& world) { BindTo(world); }

    class Sentinel {};
    class Iterator {
      public:
        // A walk over no members runs no body, so nothing can change during it: it takes no
        // lock (most command filters are empty most frames).
        explicit Iterator(detail::FilterData* data)
            : lock_(data->Count() > 0 ? data : nullptr), end_(data->Count()) {}
        int operator*() const { return i_; }
        Iterator& operator++() {
            ++i_;
            return *this;
        }
        bool operator!=(Sentinel) const { return i_ < end_; }
        bool operator==(Sentinel) const { return i_ >= end_; }

      private:
        WalkLock lock_;
        int i_ = 0;
        int end_;
    };

    Iterator begin() const { return Iterator(Data()); }
    Sentinel end() const { return {}; }
    [[nodiscard]] WalkLock Lock() const { return WalkLock(Data()); }

    int GetEntitiesCount() const { return Data()->Count(); }
    bool IsEmpty() const { return Data()->Count() == 0; }

    Entity GetEntity(int i) const {
        int id = data_->Members()[i];
        World* world = data_->GetWorld();
        return Entity{id, world->GenerationOf(id), world};
    }
    // The N-th included component of member i.
    template <std::size_t N>
    auto& Get(int i) const {
        return std::get<N>(pools_)->At(data_->Members()[i]);
    }
    auto& Get1(int i) const { return Get<0>(i); }
    auto& Get2(int i) const requires(sizeof...(I) >= 2) { return Get<1>(i); }
    auto& Get3(int i) const requires(sizeof...(I) >= 3) { return Get<2>(i); }

  private:
    static void Bind(void* self, const detail::InjectContext& ctx) {
        static_cast<Filter*>(self)->BindTo(*ctx.world);
    }

    void BindTo(World& world) {
        Mask inc, exc;
        (inc.Set(world.PoolOf<I>().Bit()), ...);
        (exc.Set(world.PoolOf<E>().Bit()), ...);
        data_ = &world.FilterDataFor(inc, exc);
        pools_ = std::tuple<detail::Pool<I>*...>{&world.PoolOf<I>()...};
    }
    detail::FilterData* Data() const {
        if (!data_) throw std::logic_error("ecs: walk over a filter that is not bound to a world");
        return data_;
    }

    detail::FilterData* data_ = nullptr;
    std::tuple<detail::Pool<I>*...> pools_{};
};

inline void detail::FilterData::Lock() {
    ++locks_;
    world_->BeginWalk();
}

inline void detail::FilterData::Unlock() noexcept {
    if (--locks_ == 0 && pendingCount_ > 0) [[unlikely]]
        ApplyPending();
    world_->EndWalk();
}

template <class IncT, class ExcT>
Filter<IncT, ExcT>& World::GetFilter() {
    CheckAlive("GetFilter");
    auto fid = static_cast<std::size_t>(detail::FilterTypeId<Filter<IncT, ExcT>>());
    if (fid >= handles_.size()) handles_.resize(fid + 1);
    if (!handles_[fid]) handles_[fid] = std::make_shared<Filter<IncT, ExcT>>(*this);
    return *static_cast<Filter<IncT, ExcT>*>(handles_[fid].get());
}

}  // namespace ecs
