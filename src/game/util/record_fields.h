#pragma once
// The fields of a plain record (an aggregate without bases, like every component), one by one in
// declaration order, for tools that look into any record without a list of its fields:
//
//   ForEachField(character, [](const auto& field) { ... });
//
// A record of more fields than kMaxRecordFields, or one with a C array field, does not compile.
#include <cstddef>
#include <type_traits>

namespace client {

inline constexpr std::size_t kMaxRecordFields = 16;

namespace detail {
// Stands for any field in a brace initialiser; only named unevaluated, to count a record's fields.
struct AnyField {
    template <class T>
    operator T() const;
};

template <class T, class... A>
constexpr std::size_t CountFields() {
    if constexpr (requires { T{A{}..., AnyField{}}; })
        return CountFields<T, A..., AnyField>();
    else
        return sizeof...(A);
}
}  // namespace detail

template <class T>
inline constexpr std::size_t kFieldCount = detail::CountFields<std::remove_const_t<T>>();

// clang-format off
template <class T, class F>
void ForEachField(T& r, [[maybe_unused]] F&& f) {
    constexpr std::size_t n = kFieldCount<T>;
    static_assert(std::is_aggregate_v<std::remove_const_t<T>>, "a plain record: no constructors, no bases");
    static_assert(n <= kMaxRecordFields, "more fields than ForEachField knows");
    [[maybe_unused]] auto visit = [&f](auto&... field) { (static_cast<void>(f(field)), ...); };
    if constexpr (n == 1) { auto& [a] = r; visit(a); }
    else if constexpr (n == 2) { auto& [a, b] = r; visit(a, b); }
    else if constexpr (n == 3) { auto& [a, b, c] = r; visit(a, b, c); }
    else if constexpr (n == 4) { auto& [a, b, c, d] = r; visit(a, b, c, d); }
    else if constexpr (n == 5) { auto& [a, b, c, d, e] = r; visit(a, b, c, d, e); }
    else if constexpr (n == 6) { auto& [a, b, c, d, e, g] = r; visit(a, b, c, d, e, g); }
    else if constexpr (n == 7) { auto& [a, b, c, d, e, g, h] = r; visit(a, b, c, d, e, g, h); }
    else if constexpr (n == 8) { auto& [a, b, c, d, e, g, h, i] = r; visit(a, b, c, d, e, g, h, i); }
    else if constexpr (n == 9) { auto& [a, b, c, d, e, g, h, i, j] = r; visit(a, b, c, d, e, g, h, i, j); }
    else if constexpr (n == 10) { auto& [a, b, c, d, e, g, h, i, j, k] = r; visit(a, b, c, d, e, g, h, i, j, k); }
    else if constexpr (n == 11) { auto& [a, b, c, d, e, g, h, i, j, k, l] = r; visit(a, b, c, d, e, g, h, i, j, k, l); }
    else if constexpr (n == 12) { auto& [a, b, c, d, e, g, h, i, j, k, l, m] = r; visit(a, b, c, d, e, g, h, i, j, k, l, m); }
    else if constexpr (n == 13) { auto& [a, b, c, d, e, g, h, i, j, k, l, m, o] = r; visit(a, b, c, d, e, g, h, i, j, k, l, m, o); }
    else if constexpr (n == 14) { auto& [a, b, c, d, e, g, h, i, j, k, l, m, o, p] = r; visit(a, b, c, d, e, g, h, i, j, k, l, m, o, p); }
    else if constexpr (n == 15) { auto& [a, b, c, d, e, g, h, i, j, k, l, m, o, p, q] = r; visit(a, b, c, d, e, g, h, i, j, k, l, m, o, p, q); }
    else if constexpr (n == 16) { auto& [a, b, c, d, e, g, h, i, j, k, l, m, o, p, q, s] = r; visit(a, b, c, d, e, g, h, i, j, k, l, m, o, p, q, s); }
}
// clang-format on

}  // namespace client
