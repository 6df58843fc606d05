/*
 * Checks a service that keeps four on/off switches and an unlock list in the settings store. Each
 * test gets a fresh engine with an empty in-memory store, so nothing stored by one test reaches
 * the next. The tests write either through the service or straight into `settings`, then compare
 * the two views to tell a cached value from a stored one. A fresh read of a switch is forced by
 * destroying the service object, running a frame and asking for `Instance()` again.
 */
#include <gtest/gtest.h>

#include <string>

#include "ShellFixture.h"
#include "shell/NewDataMgr.h"

namespace Tarnok {
namespace {

using engine::LogLevel;

class NewDataMgrTest : public testing::ShellFixture {};

// One stored switch: how to read and write it through the service, and its key.
struct Switch {
    const char* key;
    bool (NewDataMgr::*read)();
    void (NewDataMgr::*write)(bool);
};
// Two tests loop over this table and use the key to reach the store directly, so a key must match
// the stored one exactly and a switch without a row is not covered by them.
const Switch kSwitches[] = {
    {"Sound", &NewDataMgr::Sound, &NewDataMgr::SetSound},
    {"Music", &NewDataMgr::Music, &NewDataMgr::SetMusic},
    {"CityGuided", &NewDataMgr::CityGuided, &NewDataMgr::SetCityGuided},
    {"BurstGuided", &NewDataMgr::BurstGuided, &NewDataMgr::SetBurstGuided},
};

TEST_F(NewDataMgrTest, AFirstInstallReadsEverySwitchOnAndAnEmptyUnlockListWithoutWriting) {
    NewDataMgr& data = NewDataMgr::Instance();
    for (const Switch& s : kSwitches) {
        SCOPED_TRACE(s.key);
        EXPECT_TRUE((data.*s.read)());
    }
    EXPECT_TRUE(data.GetSelectedData().data.empty());
    EXPECT_EQ(settings->KeyCount(), 0u) << "reading stores nothing";
    EXPECT_EQ(log.Records().size(), 0u);
}

TEST_F(NewDataMgrTest, WritesStoreAtOnceAndReadsComeFromTheCacheUntilTheServiceIsMadeAgain) {
    for (const Switch& s : kSwitches) {
        SCOPED_TRACE(s.key);
        NewDataMgr& data = NewDataMgr::Instance();
        (data.*s.write)(false);
        // The fallback -7 is neither 0 nor 1, so a value that was never stored cannot pass for a
        // written one.
        EXPECT_EQ(settings->GetInt(s.key, -7), 0);
        EXPECT_FALSE((data.*s.read)());
        (data.*s.write)(true);
        EXPECT_EQ(settings->GetInt(s.key, -7), 1);

        // A change behind the service's back is not seen: the switch was read once this run.
        settings->SetInt(s.key, 0);
        // The store now holds 0 while the last write through the service was true, so true can
        // only come from the cache.
        EXPECT_TRUE((data.*s.read)());

        // A destroyed service is made again on the next use and reads the store afresh.
        const engine::ObjectRef old = data.ObjectHandle();
        engine.Destroy(old);
        frames.Step();
        EXPECT_FALSE(old);
        NewDataMgr& remade = NewDataMgr::Instance();
        EXPECT_NE(remade.ObjectHandle(), old);
        EXPECT_EQ(remade.Object().Name(), "NewDataMgr");
        // The 0 written directly into the store is what the new service finds, so it reads off.
        EXPECT_FALSE((remade.*s.read)());
    }
}

TEST_F(NewDataMgrTest, ASwitchIsOnOnlyWhenItsStoredValueIsExactlyOne) {
    const struct {
        int stored;
        bool on;
    } cases[] = {{1, true}, {0, false}, {2, false}, {-1, false}, {100, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stored);
        settings->SetInt("Sound", c.stored);
        // Dropping the service discards its cached switch. Without this the second case, stored 0,
        // would still read true from the first case's 1.
        engine.Destroy(NewDataMgr::Instance().ObjectHandle());
        frames.Step();
        EXPECT_EQ(NewDataMgr::Instance().Sound(), c.on);
    }
}

TEST_F(NewDataMgrTest, TheServiceObjectOutlivesSceneChanges) {
    NewDataMgr& data = NewDataMgr::Instance();
    data.SetCityGuided(false);
    EXPECT_EQ(engine.FindObject("NewDataMgr"), &data.Object());
    ChangeScene("B");
    // A remade service would also read the stored false, so it is the equal address that shows the
    // object itself lived on.
    EXPECT_EQ(&NewDataMgr::Instance(), &data);
    EXPECT_FALSE(NewDataMgr::Instance().CityGuided());
}

TEST_F(NewDataMgrTest, UnlockListsAreStoredAsCompactJson) {
    const struct {
        SandboxSelectedData record;
        const char* json;
    } cases[] = {
        {{}, R"({"data":[]})"},
        {{{{"x", true}}}, R"({"data":[{"name":"x","unlocked":true}]})"},
        {{{{"士兵", false}, {"Tank", true}}},
         R"({"data":[{"name":"士兵","unlocked":false},{"name":"Tank","unlocked":true}]})"},
    };
    NewDataMgr& data = NewDataMgr::Instance();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.json);
        data.SetSelectedData(c.record);
        // The text is compared whole, which fixes the field order, the lack of spaces and the
        // names being stored unescaped.
        EXPECT_EQ(settings->GetString("SelectedData"), c.json);
        EXPECT_EQ(data.GetSelectedData(), c.record);
    }
}

TEST_F(NewDataMgrTest, AStoredUnlockListWithFieldsMissingOrMistypedReadsWithTheirDefaults) {
    const struct {
        const char* text;
        SandboxSelectedData wanted;
    } cases[] = {
        {R"({"data":[{"name":"x"},{"name":"y","unlocked":true}]})", {{{"x", false}, {"y", true}}}},
        {R"({"data":[{"unlocked":true,"name":"y","colour":3}]})", {{{"y", true}}}},
        {R"({"data":[{"name":"x","unlocked":"yes"},{"name":7,"unlocked":true}]})",
         {{{"x", false}, {"", true}}}},
        {R"({"data":5})", {}},
        {R"({})", {}},
        {R"([])", {}},
    };
    NewDataMgr& data = NewDataMgr::Instance();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        // The same service sees each new text, so the list is read from the store on every call,
        // unlike the switches. A mistyped field falls back alone: `"unlocked":"yes"` reads as
        // false, while an entry whose name is 7 keeps its true flag.
        settings->SetString("SelectedData", c.text);
        log.Clear();
        EXPECT_EQ(data.GetSelectedData(), c.wanted);
        EXPECT_EQ(log.Count(LogLevel::Warning), 0u);
    }

    // The next unlock keeps what was stored beside it.
    settings->SetString("SelectedData", R"({"data":[{"name":"x","unlocked":true},{"name":"y"}]})");
    SandboxSelectedData read = data.GetSelectedData();
    // Entries keep their stored order, so index 1 is "y", whose absent flag was read as false.
    read.data[1].unlocked = true;
    data.SetSelectedData(read);
    EXPECT_EQ(settings->GetString("SelectedData"),
              R"({"data":[{"name":"x","unlocked":true},{"name":"y","unlocked":true}]})");
}

TEST_F(NewDataMgrTest, AStoredUnlockListThatIsNotJsonReadsEmptyWithAWarningAndIsKept) {
    const char* broken[] = {"not json", "", R"({"data":[)"};
    NewDataMgr& data = NewDataMgr::Instance();
    for (const char* text : broken) {
        SCOPED_TRACE(text);
        settings->SetString("SelectedData", text);
        log.Clear();
        EXPECT_TRUE(data.GetSelectedData().data.empty());
        // An assertion that ends the test here, because the next line indexes the first warning.
        ASSERT_EQ(log.Count(LogLevel::Warning), 1u);
        EXPECT_NE(log.Texts(LogLevel::Warning)[0].find("SelectedData"), std::string::npos);
        EXPECT_EQ(settings->GetString("SelectedData"), text) << "a read leaves the text alone";

        data.SetSelectedData({{{"x", true}}});
        EXPECT_EQ(settings->GetString("SelectedData"),
                  R"({"data":[{"name":"x","unlocked":true}]})");
    }
}

}  // namespace
}  // namespace Tarnok
