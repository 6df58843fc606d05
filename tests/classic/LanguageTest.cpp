// Languages across the classic screens: every key a scene or a table uses exists in both
// columns of "My/lang", and the language button rewrites every label and picture in one frame.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "ClassicFixture.h"
#include "classic/ClassicTables.h"
#include "classic/LocalizationImage.h"
#include "classic/LocalizationManager.h"
#include "classic/LocalizationText.h"
#include "engine/ui/UiImage.h"

namespace Classic::testing {
namespace {

class Languages : public ClassicFixture {
protected:
    /// Keys of every localised label of the scene now built, shown or not.
    std::set<std::string> SceneKeys() const {
        std::set<std::string> keys;
        for (engine::GameObject* object : engine.Objects()) {
            if (object == nullptr) continue;
            if (const LocalizationText* text = object->Get<LocalizationText>())
                keys.insert(text->key);
        }
        return keys;
    }
};

TEST_F(Languages, EveryKeyInUseExistsInBothColumns) {
    std::set<std::string> keys;
    for (const char* scene :
         {"ChooseScene", "Loading", "Star", "Invade", "Battle", "Run", "Game"}) {
        DataMgr::NextScene = "ChooseScene";
        engine.Scenes().LoadNow(scene);
        const std::set<std::string> found = SceneKeys();
        EXPECT_FALSE(found.empty()) << scene;
        keys.insert(found.begin(), found.end());
    }
    // Keys the screens switch to at run time, and those of the tables.
    keys.insert({"daily_get", "daily_received", "dialog_weapon", "dialog_turret", "dialog_ship",
                 "currency"});
    const ClassicTables tables = LoadClassicTables(*engine.Service<engine::PackagedFiles>());
    ASSERT_TRUE(tables) << tables.error;
    for (const WeaponRow& row : tables.weapons)
        keys.insert(row.key);
    for (const DailyRewardRow& row : tables.daily)
        keys.insert(row.desc);
    for (const HubEntryRow& row : tables.entries)
        keys.insert(row.key);

    const LocalizationManager& lang = LocalizationManager::GetInstance();
    for (const std::string& key : keys) {
        EXPECT_TRUE(lang.GetValue(key, "zh").has_value()) << key << " has no Chinese text";
        EXPECT_TRUE(lang.GetValue(key, "en").has_value()) << key << " has no English text";
    }
    EXPECT_EQ(lang.Entries().warnings.size(), 0u) << "duplicate keys in My/lang";
    EXPECT_GT(keys.size(), 90u);
}

TEST_F(Languages, TheLanguageButtonRewritesEveryLabelAndPictureInTheSameFrame) {
    DataMgr::FirstEnter = false;
    settings->SetString("lang", "zh");
    OpenHub();
    Press("Setting");
    EXPECT_EQ(TextOf("SETTING_Title"), "设置");
    EXPECT_TRUE(ui.Click("LangBtn")) << ui.LastProblem();
    frames.Step();  // one frame
    const LocalizationManager& lang = LocalizationManager::GetInstance();
    EXPECT_EQ(lang.language, "en");
    EXPECT_EQ(settings->GetString("lang"), "en");
    int labels = 0;
    for (engine::GameObject* object : engine.Objects()) {
        if (object == nullptr || !object->ActiveInHierarchy()) continue;
        if (const LocalizationText* text = object->Get<LocalizationText>()) {
            ++labels;
            const engine::Text* label = object->Get<engine::Text>();
            EXPECT_EQ(label != nullptr ? label->text : "",
                      lang.GetValue(text->key, "en").value_or("?"))
                << object->Name();
        }
        if (const LocalizationImage* image = object->Get<LocalizationImage>()) {
            const engine::UiImage* picture = object->Get<engine::UiImage>();
            EXPECT_EQ(picture != nullptr ? picture->picture : "", image->en) << object->Name();
        }
    }
    EXPECT_GT(labels, 5);
    EXPECT_EQ(TextOf("SETTING_Title"), "Settings");
    EXPECT_EQ(State("lang"), "en");
    // A language the table does not know leaves the pictures as they are.
    LocalizationManager::GetInstance().setLang("fr");
    frames.Step();
    const engine::GameObject* flag = Find("LangFlag");
    const engine::UiImage* badge = flag != nullptr ? flag->Get<engine::UiImage>() : nullptr;
    ASSERT_NE(badge, nullptr);
    EXPECT_EQ(badge->picture, "UI/classic/flag_en.png");
    EXPECT_EQ(TextOf("SETTING_Title"), "Settings");  // the English column
    LocalizationManager::GetInstance().setLang("en");
    // Views opened later follow too.
    Press("SettingClose");
    EXPECT_EQ(TextOf("Star_Text"), "Star Arena");
}

}  // namespace
}  // namespace Classic::testing
