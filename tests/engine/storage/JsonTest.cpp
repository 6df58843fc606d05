/*
 * Checks the text ToJson writes and what FromJson makes of text, using small records registered
 * through ENGINE_JSON_RECORD after each struct is complete. A record can hold another one, as
 * UnlockList holds a vector of Unlock. Output is compared byte for byte, then fed back through
 * FromJson. A JsonResult is judged by its truth value, with the parsed record behind the arrow and
 * the reason for a failure in error.
 */
#include <gtest/gtest.h>

#include <map>
#include <vector>

#include "engine/storage/Json.h"

namespace engine::jsontest {

struct Unlock {
    std::string name;
    bool unlocked = false;
};
ENGINE_JSON_RECORD(Unlock, name, unlocked)

struct UnlockList {
    std::vector<Unlock> data;
};
ENGINE_JSON_RECORD(UnlockList, data)

// Field order on purpose not alphabetical: the text must follow the struct.
struct Progress {
    int zLevel = 0;
    float accuracy = 0.0f;
    std::string aName;
    std::map<std::string, int> counts;
};
ENGINE_JSON_RECORD(Progress, zLevel, accuracy, aName, counts)

namespace {

TEST(Json, RecordsDumpByteExactWithFieldNamesInFieldOrder) {
    EXPECT_EQ(ToJson(UnlockList{}), R"({"data":[]})");
    EXPECT_EQ(ToJson(UnlockList{{{"x", true}}}), R"({"data":[{"name":"x","unlocked":true}]})");
    // The map is filled as b, a but written as a, b, because std::map iterates in key order; the
    // record's own fields stay unsorted.
    EXPECT_EQ(ToJson(Progress{3, 0.5f, "火箭", {{"b", 2}, {"a", 1}}}),
              R"({"zLevel":3,"accuracy":0.5,"aName":"火箭","counts":{"a":1,"b":2}})");
}

TEST(Json, ParsesWhatItWrote) {
    const UnlockList list{{{"水 枪", true}, {"喷火器", false}}};
    const JsonResult<UnlockList> parsed = FromJson<UnlockList>(ToJson(list));
    ASSERT_TRUE(parsed) << parsed.error;
    ASSERT_EQ(parsed->data.size(), 2u);
    EXPECT_EQ(parsed->data[0].name, "水 枪");
    EXPECT_TRUE(parsed->data[0].unlocked);
    EXPECT_EQ(parsed->data[1].name, "喷火器");
    EXPECT_FALSE(parsed->data[1].unlocked);
    // Whitespace and key order of the input do not matter.
    EXPECT_TRUE(FromJson<UnlockList>(R"( { "data" : [ {"unlocked":true, "name":"y"} ] } )"));
}

TEST(Json, BadTextGivesAnErrorNotAnException) {
    const struct {
        const char* text;
        const char* mentions;
    } cases[] = {
        {"", "malformed"},
        {"{\"data\":[", "malformed"},
        {"not json", "malformed"},
        {"{\"data\":5}", "does not match"},
        {"{\"data\":[{\"name\":\"x\"}]}", "unlocked"},
        {"{\"data\":[{\"name\":1,\"unlocked\":true}]}", "does not match"},
        {"[]", "does not match"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        // Declared outside the macro so that the result is still in scope for the checks below.
        JsonResult<UnlockList> parsed;
        EXPECT_NO_THROW(parsed = FromJson<UnlockList>(c.text));
        EXPECT_FALSE(parsed);
        EXPECT_NE(parsed.error.find(c.mentions), std::string::npos) << parsed.error;
    }
}

TEST(Json, InvalidUtf8IsWrittenWithoutThrowing) {
    std::string text;
    // The byte 0xff cannot occur in UTF-8. What is written in its place is left open; the text
    // only has to parse again.
    EXPECT_NO_THROW(text = ToJson(Unlock{"bad\xff", true}));
    EXPECT_TRUE(FromJson<Unlock>(text));
}

}  // namespace
}  // namespace engine::jsontest
