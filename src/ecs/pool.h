#pragma once
// Storage of one component type in one world: paged arrays indexed by entity id.
//
// Why indexed by id rather than packed: a filter walk reaches a member's component with one
// lookup (no second sparse indirection), and a component never moves while its entity keeps
// it, so a reference from Get<T>() stays valid when other entities gain or lose a T. Pages are
// allocated once and never freed before the world goes, so churn on recycled ids allocates
// nothing. A removed component stays in its slot until the id gets a T again, when it is reset.
#include <cstddef>
#include <cstdint>
#include <memory>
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

// Pages of about 16 KiB whatever the component's size: a walk streams through long runs of one
// allocation. Of 8, 16, 64 and 256 KiB, 16 gave the fastest walk over many members, and no slower
// a walk over few.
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

    using PoolBase::PoolBase;

    // The slot of entity `id`; only meaningful for ids that have (or had) a T.
    T& At(int id) {
        const auto uid = static_cast<std::uint32_t>(id);
        return pages_[uid >> kPageShift][uid & (kPageSize - 1)];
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
        if (page >= pages_.size()) pages_.resize(page + 1);
        pages_[page] = std::make_unique<T[]>(kPageSize);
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

    std::vector<std::unique_ptr<T[]>> pages_;
    std::size_t pageCount_ = 0;  // pages_.size() in one field: one load on the add path
};

}  // namespace ecs::detail
