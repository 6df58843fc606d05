// The "My/lang" text table: the parsing rules, the first language written from the channel,
// the language button, and a label whose key is missing.
#include <gtest/gtest.h>

#include <string>

#include "ClassicFixture.h"
#include "classic/ButtonMgr.h"
#include "classic/LocalizationManager.h"
#include "classic/LocalizationText.h"
#include "engine/ui/Text.h"

namespace Classic::testing {
namespace {

using Table = LocalizationManager::Table;

// The key ends at the first '=' and the Chinese text at the second. All that follows is English,
// further signs included, so "sum=一加一=1+1=2" gives "1+1=2".
TEST(LangTable, LinesSplitAtTheirFirstTwoEqualsSigns) {
    engine::LogCapture log;
    struct Case {
        const char* what;
        std::string text;
        std::string key;
        std::string zh;
        std::string en;
    };
    // The byte-order mark has a literal of its own because a hex escape takes in every hex digit
    // after it, and the key's 'd' is one. In the CRLF row a second line follows, so a carriage
    // return left on the first would show up in "B". The doubled backslashes put a backslash and
    // an 'n' in the table, which the parser turns into one line feed.
    const Case cases[] = {
        {"plain", "a=甲=A\n", "a", "甲", "A"},
        {"an '=' in the English text", "sum=一加一=1+1=2\n", "sum", "一加一", "1+1=2"},
        {"CRLF", "b=乙=B\r\nc=丙=C\r\n", "b", "乙", "B"},
        {"byte-order mark",
         "\xEF\xBB\xBF"
         "d=丁=D",
         "d", "丁", "D"},
        {"no line feed at the end", "e=戊=E", "e", "戊", "E"},
        {"a written line break", "f=一\\n二=one\\ntwo", "f", "一\n二", "one\ntwo"},
        {"an empty English text", "g=己=\n", "g", "己", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const Table table = LocalizationManager::Parse(c.text);
        // Checked first because at() throws on a missing key.
        ASSERT_TRUE(table.zh.contains(c.key));
        EXPECT_EQ(table.zh.at(c.key), c.zh);
        EXPECT_EQ(table.en.at(c.key), c.en);
    }
    // One capture spans every case, so an empty English text or a byte-order mark must not cause a
    // warning either.
    EXPECT_EQ(log.Count(engine::LogLevel::Warning), 0u);
}

// A line with fewer than two '=' signs, blank ones included, is dropped without a warning. Only
// the repeated key is reported, and its later texts are ignored.
TEST(LangTable, ShortLinesAreSkippedAndTheFirstOfTwoEntriesHolds) {
    engine::LogCapture log;
    const Table table =
        LocalizationManager::Parse("only=one\n\nnone\nk=第一=first\r\nk=第二=second\n");
    EXPECT_EQ(table.keys, (std::vector<std::string>{"k"}));
    EXPECT_EQ(table.zh.at("k"), "第一");
    EXPECT_EQ(table.en.at("k"), "first");
    ASSERT_EQ(table.warnings.size(), 1u);
    EXPECT_TRUE(LogHas(log, engine::LogLevel::Warning, "key 'k' is already defined"));
}

class Language : public ClassicFixture {};

TEST_F(Language, TheFirstUseWritesTheChannelsLanguageOnlyWhenNoneIsStored) {
    struct Case {
        const char* channel;
        const char* stored;  // null: none
        const char* expected;
    };
    const Case cases[] = {{"overseas", nullptr, "en"},
                          {"xiaomi", nullptr, "zh"},
                          {"overseas", "zh", "zh"},
                          {"xiaomi", "en", "en"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.channel) + " / " + (c.stored ? c.stored : "none"));
        // Removes the language that the previous case stored, which would otherwise count as the
        // player's choice.
        settings->DeleteAll();
        if (c.stored) settings->SetString("lang", c.stored);
        side->channel = c.channel;
        // A new manager picks its language when it is built, so the store and the channel are set
        // before this line and the old one is destroyed.
        engine.Destroy(&LocalizationManager::GetInstance().Object());
        EXPECT_EQ(LocalizationManager::GetInstance().language, c.expected);
        EXPECT_EQ(settings->GetString("lang"), c.expected);
    }
}

TEST_F(Language, TheButtonTogglesZhAndEnAndTurnsAnythingElseIntoZh) {
    LocalizationManager& lang = LocalizationManager::GetInstance();
    settings->SetString("lang", "zh");
    ButtonMgr::changeLang();
    EXPECT_EQ(lang.language, "en");
    ButtonMgr::changeLang();
    EXPECT_EQ(lang.language, "zh");
    // Only the stored value changes here; the manager's own language is still "zh". Toggling that
    // would give "en", so the expected "zh" shows that the button goes by the stored value.
    settings->SetString("lang", "fr");
    ButtonMgr::changeLang();
    EXPECT_EQ(lang.language, "zh");
    EXPECT_EQ(settings->GetString("lang"), "zh");
}

// An unknown language still finds a text, taken from the English column. A missing key gives an
// empty optional, so a caller can tell it from an empty text.
TEST_F(Language, AnUnknownLanguageReadsTheEnglishColumnAndAMissingKeyAnswersNothing) {
    LocalizationManager& lang = LocalizationManager::GetInstance();
    lang.setLang("fr");
    EXPECT_EQ(lang.GetValue("hub_back"), "Back");
    EXPECT_FALSE(lang.GetValue("no_such_key").has_value());
}

TEST_F(Language, ALabelWithAMissingKeyKeepsItsTextAndWarnsOnce) {
    engine::GameObject* object = engine.CreateObject("Label");
    engine::Text* text = object->Add<engine::Text>();
    text->text = "原文";
    object->Add<LocalizationText>()->key = "no_such_key";
    // Several frames run so that a label warning on every update would be caught by the count
    // below.
    frames.Step(5);
    EXPECT_EQ(text->text, "原文");
    std::size_t warnings = 0;
    for (const std::string& line : log.Texts(engine::LogLevel::Warning))
        warnings += line.find("no_such_key") != std::string::npos ? 1 : 0;
    EXPECT_EQ(warnings, 1u);
}

TEST_F(Language, AMissingTableLeavesTheLabelsAndWarns) {
    LocalizationManager& lang = LocalizationManager::GetInstance();
    // Shows that the table was loaded at first, so the empty one below comes from the exchanged
    // folder.
    EXPECT_FALSE(lang.Entries().keys.empty());
    const std::filesystem::path empty = std::filesystem::temp_directory_path() / "classic_no_lang";
    std::filesystem::create_directories(empty);
    const auto& files = engine.SetService(std::make_unique<engine::PackagedFiles>(empty));
    // Resources is built on the file service, so it is replaced as well, after the new files
    // exist.
    engine.SetService(std::make_unique<engine::Resources>(files));
    // The reference lang must not be used after this; the next line asks for a new instance, which
    // reads from the empty folder.
    engine.Destroy(&lang.Object());
    EXPECT_TRUE(LocalizationManager::GetInstance().Entries().keys.empty());
    EXPECT_TRUE(LogHas(log, engine::LogLevel::Warning, "no text table 'My/lang'"));
}

}  // namespace
}  // namespace Classic::testing
