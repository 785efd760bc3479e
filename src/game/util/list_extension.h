#pragma once
// Random helpers over lists and arrays: weighted choice, random pick, last item, shuffle.
// All draws come from the engine's shared generator, so a seeded run repeats exactly.
// Calls that need an item fail on an empty collection with std::out_of_range.
#include <concepts>
#include <cstddef>
#include <iterator>
#include <ranges>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <utility>

#include "engine/core/random.h"

namespace client {

class ListExtension {
  public:
    // The contract of a weighted item type: the weight of `item`. ChooseId asks the collection's
    // first item for every item's weight.
    template <class T>
    class IPropability {
      public:
        virtual ~IPropability() = default;
        virtual float Get(const T& item) const = 0;
    };

    // Weighted random index: `sum` of the weights times one random value, walked down the
    // weights in order; the last index when the walk runs off the end (-1 when empty).
    template <std::ranges::random_access_range R>
    static int ChooseId(const R& weightsOrItems) {
        return ChooseIdWith(weightsOrItems, engine::Random::Value());
    }
    // The same with the random value given, for callers that already drew one.
    template <std::ranges::random_access_range R>
    static int ChooseIdWith(const R& weightsOrItems, float u) {
        const auto n = std::ranges::ssize(weightsOrItems);
        float sum = 0;
        for (decltype(std::ranges::ssize(weightsOrItems)) i = 0; i < n; ++i)
            sum += WeightAt(weightsOrItems, i);
        float r = sum * u;
        for (decltype(std::ranges::ssize(weightsOrItems)) i = 0; i < n; ++i) {
            float w = WeightAt(weightsOrItems, i);
            if (r < w) return static_cast<int>(i);
            r -= w;
        }
        return static_cast<int>(n) - 1;
    }

    // The item at ChooseId.
    template <std::ranges::random_access_range R>
    static auto& Choose(R& items) {
        int i = ChooseId(items);
        if (i < 0) throw std::out_of_range("ListExtension::Choose: the collection is empty");
        return std::ranges::begin(items)[i];
    }

    // A uniformly random item.
    template <std::ranges::random_access_range R>
    static auto& GetRandItem(R& items) {
        const int n = Count(items, "GetRandItem");
        return std::ranges::begin(items)[engine::Random::Range(0, n)];
    }

    template <std::ranges::random_access_range R>
    static auto& GetLastItem(R& items) {
        const int n = Count(items, "GetLastItem");
        return std::ranges::begin(items)[n - 1];
    }

    // In-place shuffle, every order equally likely: at each index i, swap with a random index
    // from i to the end. One draw per item.
    template <std::ranges::random_access_range R>
    static void Shuffle(R& items) {
        const int n = static_cast<int>(std::ranges::ssize(items));
        auto first = std::ranges::begin(items);
        for (int i = 0; i < n; ++i) {
            int j = engine::Random::Range(i, n);
            using std::swap;
            swap(first[i], first[j]);
        }
    }

  private:
    template <class E>
    static const auto& Deref(const E& e) {
        if constexpr (std::is_pointer_v<E>) {
            return *e;
        } else {
            return e;
        }
    }

    template <class R>
    static float WeightAt(const R& r, auto i) {
        using E = std::remove_cvref_t<std::ranges::range_reference_t<const R>>;
        auto first = std::ranges::begin(r);
        if constexpr (std::is_arithmetic_v<E>) {
            return static_cast<float>(first[i]);
        } else {
            static_assert(
                requires(const E& a) {
                    { Deref(a).Get(Deref(a)) } -> std::convertible_to<float>;
                },
                "ChooseId needs float weights or items offering IPropability");
            return static_cast<float>(Deref(first[0]).Get(Deref(first[i])));
        }
    }

    template <class R>
    static int Count(const R& r, const char* what) {
        const auto n = std::ranges::ssize(r);
        if (n == 0)
            throw std::out_of_range(std::string("ListExtension::") + what + ": the collection is empty");
        return static_cast<int>(n);
    }
};

}  // namespace client
