// Every JSON document is read through one reader that bounds its nesting while reading, so a file
// nested absurdly deep is an error with its place, not a stack overflow in whatever walks it later.
#include <gtest/gtest.h>

#include <string>

#include <nlohmann/json.hpp>

#include "engine/core/json_text.h"

namespace {
using engine::kMaxJsonDepth;
using engine::ParseJson;

std::string Nested(int depth, const char* open = "[", const char* close = "]") {
    std::string text;
    for (int i = 0; i < depth; ++i) text += open;
    for (int i = 0; i < depth; ++i) text += close;
    return text;
}

TEST(JsonText, NestingIsBoundedWhileReadingAndTheErrorSaysWhere) {
    nlohmann::json doc;
    EXPECT_FALSE(ParseJson(Nested(kMaxJsonDepth), doc));
    EXPECT_FALSE(ParseJson(Nested(kMaxJsonDepth / 2, "{\"k\": [", "]}"), doc));
    for (const std::string& text : {Nested(kMaxJsonDepth + 1), Nested(100000), Nested(kMaxJsonDepth / 2 + 1, "{\"k\": [", "]}")}) {
        nlohmann::json untouched = 7;
        auto error = ParseJson(text, untouched);
        ASSERT_TRUE(error) << text.size();
        EXPECT_EQ(error->message, "nested deeper than " + std::to_string(kMaxJsonDepth) + " levels");
        EXPECT_EQ(untouched, 7);
    }
    // The place is the bracket that goes too deep; brackets inside strings are not counted.
    const std::string text = "{\"a\": \"[[{\",\n\"b\": " + Nested(kMaxJsonDepth) + "}";
    auto error = ParseJson(text, doc);
    ASSERT_TRUE(error);
    EXPECT_EQ(error->Describe(text),
              "line 2, column " + std::to_string(5 + kMaxJsonDepth) + ": nested deeper than 256 levels");
}

TEST(JsonText, SyntaxErrorsAndHugeNumbersNameTheirPlace) {
    nlohmann::json doc;
    auto syntax = ParseJson("{\n  \"a\": ]", doc);
    ASSERT_TRUE(syntax);
    EXPECT_EQ(syntax->Describe("{\n  \"a\": ]").substr(0, 19), "line 2, column 8: s");
    auto huge = ParseJson("[1, 1e400]", doc);
    ASSERT_TRUE(huge);
    EXPECT_EQ(huge->Describe("[1, 1e400]"), "line 1, column 5: number overflow parsing '1e400'");
}

}  // namespace
