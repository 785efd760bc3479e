#pragma once
// Storage of one component type in one world: one run of slots indexed by entity id.
//
// Why indexed by id rather than packed: a filter walk reaches a member's component with one
// lookup (no second sparse indirection), and a component never moves while its entity keeps
// it, so a reference from Get<T>() stays valid when other entities gain or lose a T. Slots are
// made once and never freed before the world goes, so churn on recycled ids allocates nothing.
// A removed component stays in its slot until the id gets a T again, when it is reset.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <new>
#include <type_traits>
#include <utility>
#include <vector>

#include "ecs/config.h"

namespace ecs::detail {

template <class T>
concept HasAutoReset = requires(T& c) {
    c.AutoReset();
};

class PoolBase {
  public:
    PoolBase(int bit, int typeId)
        : bit_(bit), typeId_(typeId), word_(bit >> 6), bitMask_(std::uint64_t{1} << (bit & 63)) {}
    virtual ~PoolBase() = default;
    PoolBase(const PoolBase&) = delete;
    PoolBase& operator=(const PoolBase&) = delete;

    int Bit() const { return bit_; }
    int TypeId() const { return typeId_; }
    int Word() const { return word_; }
    std::uint64_t BitMask() const { return bitMask_; }

  private:
    int bit_;
    int typeId_;
    int word_;
    std::uint64_t bitMask_;
};

// Where the platform lets a program reserve address space, each pool keeps room for every id a
// world may hand out (kMaxEntities) in one run of addresses, so slots are indexed by id directly
// and never move. Elsewhere (WebAssembly) slots live in chunks allocated one by one.
#if (defined(__unix__) || defined(__APPLE__)) && !defined(__EMSCRIPTEN__)
#define ECS_RESERVED_POOLS 1
#else
#define ECS_RESERVED_POOLS 0
#endif

// The most entity ids a world hands out: far more than the largest battle needs (ten thousand
// fighters hold a few hundred thousand), and small enough that a world's reserved pools stay at a
// few gigabytes of address space, not tens.
inline constexpr int kMaxEntities = 1 << 22;

// Room for `bytes` in one run of addresses that stays where it is until released. Memory is taken
// from the system as slots are first touched, not when reserved. Throws std::bad_alloc.
void* ReserveAddressSpace(std::size_t bytes);
void ReleaseAddressSpace(void* base, std::size_t bytes) noexcept;

// Slots are made (constructed) in chunks of about 16 KiB whatever the component's size, the first
// time an id of the chunk gets a T. Of 8, 16, 64 and 256 KiB, 16 gave the fastest walk over many
// members, and no slower a walk over few, when each chunk was reached through a table.
inline constexpr std::size_t kPageBytes = std::size_t{1} << 14;
constexpr int PageShiftFor(std::size_t componentSize) {
    int shift = 0;
    while (shift < 30 && (std::size_t{2} << shift) * componentSize <= kPageBytes) ++shift;
    return shift;
}

template <class T>
class Pool final : public PoolBase {
  public:
    static constexpr int kPageShift = PageShiftFor(sizeof(T));
    static constexpr int kPageSize = 1 << kPageShift;
    static constexpr std::size_t kReservedBytes = sizeof(T) * static_cast<std::size_t>(kMaxEntities);

    Pool(int bit, int typeId) : PoolBase(bit, typeId) {
#if ECS_RESERVED_POOLS
        base_ = static_cast<T*>(ReserveAddressSpace(kReservedBytes));
#endif
    }
    ~Pool() override {
        for (T* page : pages_) {
            if (!page) continue;
            std::destroy_n(page, kPageSize);
            if (!ECS_RESERVED_POOLS) std::allocator<T>().deallocate(page, kPageSize);
        }
#if ECS_RESERVED_POOLS
        ReleaseAddressSpace(base_, kReservedBytes);
#endif
    }

    // The slot of entity `id`; only meaningful for ids that have (or had) a T. With reserved
    // address space a walk reaches a member's component with one load past the member's id.
    T& At(int id) {
        const auto uid = static_cast<std::uint32_t>(id);
#if ECS_RESERVED_POOLS
        return base_[uid];
#else
        return pages_[uid >> kPageShift][uid & (kPageSize - 1)];
#endif
    }

    // Prepares the slot of `id` for a new component: every field zero, then the type's own reset.
    T& Reset(int id) {
        const auto uid = static_cast<std::uint32_t>(id);
        const std::size_t page = uid >> kPageShift;
        if (page >= pageCount_ || !pages_[page]) [[unlikely]]
            AddPage(page);
        T& c = pages_[page][uid & (kPageSize - 1)];
        Zero(c);
        if constexpr (HasAutoReset<T>) c.AutoReset();
        return c;
    }

  private:
    ECS_NOINLINE void AddPage(std::size_t page) {
        if (page >= pages_.size()) pages_.resize(page + 1, nullptr);
#if ECS_RESERVED_POOLS
        T* first = base_ + (page << kPageShift);
#else
        T* first = std::allocator<T>().allocate(kPageSize);
#endif
        for (int k = 0; k < kPageSize; ++k) new (first + k) T{};
        pages_[page] = first;
        pageCount_ = pages_.size();
    }

    // Copy-assigning from a zero value keeps the buffers of list members (a cleared std::vector
    // keeps its capacity), so a reused slot shows no earlier values yet allocates nothing.
    static void Zero(T& c) {
        if constexpr (std::is_trivially_copyable_v<T>) {
            c = T{};
        } else if constexpr (std::is_copy_assignable_v<T>) {
            static const T zero{};
            c = zero;
        } else {
            c = T{};
        }
    }

#if ECS_RESERVED_POOLS
    T* base_ = nullptr;
#endif
    std::vector<T*> pages_;     // by chunk: its first slot, null until made
    std::size_t pageCount_ = 0;  // pages_.size() in one field: one load on the add path
};

}  // namespace ecs::detail
