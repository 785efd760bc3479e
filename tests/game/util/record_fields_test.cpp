// The fields of a plain record, visited in declaration order, lists and nested records as they are.
#include "game/util/record_fields.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/data/components.h"

namespace {

// Both fields are numbers, so the generic doubling at the end of the test compiles for each of
// them.
struct Inner {
    int a;
    float b;
};
struct Outer {
    bool flag;
    Inner inner;
    std::vector<int> list;
    const char* name;
};
struct Empty {};

TEST(RecordFields, VisitsEachFieldOnceInDeclarationOrder) {
    static_assert(client::kFieldCount<Empty> == 0);
    static_assert(client::kFieldCount<Inner> == 2);
    static_assert(client::kFieldCount<Outer> == 4);
    // Adding a field to Character or removing one breaks the build here, so this number has to
    // change with it.
    static_assert(client::kFieldCount<client::Character> == 12);

    Outer o{true, {3, 4.5f}, {1, 2}, "x"};
    std::vector<std::string> seen;
    // Each field type matches one branch and adds one string, so a skipped, repeated or misplaced
    // field changes the list. Inner adds its a, 3, and the vector its size, 2.
    client::ForEachField(o, [&](const auto& field) {
        using F = std::remove_cvref_t<decltype(field)>;
        if constexpr (std::is_same_v<F, bool>) seen.push_back(field ? "true" : "false");
        if constexpr (std::is_same_v<F, Inner>) seen.push_back(std::to_string(field.a));
        if constexpr (std::is_same_v<F, std::vector<int>>) seen.push_back(std::to_string(field.size()));
        if constexpr (std::is_same_v<F, const char*>) seen.push_back(field);
    });
    EXPECT_EQ(seen, (std::vector<std::string>{"true", "3", "2", "x"}));

    Inner writable{1, 2};
    // The visitor must get references to the real fields, or the doubling would be lost.
    client::ForEachField(writable, [](auto& field) { field *= 2; });
    EXPECT_EQ(writable.a, 2);
    EXPECT_FLOAT_EQ(writable.b, 4);
}

}  // namespace
