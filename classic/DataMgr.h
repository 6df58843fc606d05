#pragma once
// DataMgr: the classic progress store and the hand-over fields one classic scene leaves for the
// next. Every classic scene, the hub, the daily rewards and the settings controls read and write
// through its static calls; the values live in the engine's Settings service, a few cached in
// the one DataMgr object (made on first use, kept across scenes; a later copy destroys itself).
//
// Reads answer the default for an absent key (a key of the wrong type reads as absent) and are
// clamped, so a corrupt or hand-edited store never reaches a screen or the page maths:
// InvadeLevelUnlocks 1..90, level stars 0..3, ReviveCoinCount >= 0, WeaponProgress >= 0,
// Volume 0..100, Sensitivity >= 1, View 0..10, SyringeType 0..5, EraseCount >= 0.
// Writes store what they are given, except: View clamped to 0..10, SyringeType to 0..5,
// EraseCount negative -> 0, InvadeLevelUnlocks below 2 -> 1.
//
// Hand-over fields are statics, set only at app start (ResetHandOver puts them back, for tests).

#include <string>

#include "classic/ClassicTypes.h"
#include "engine/core/Component.h"

namespace engine {
class Settings;
}

namespace Classic {

class DataMgr final : public engine::ComponentOf<DataMgr> {
public:
    static constexpr int kWeaponCount = 13;
    static constexpr int kInvadeLevels = 90;

    // --- hand-over fields -------------------------------------------------------------------
    static inline bool FirstEnter = true;
    static inline std::string NextScene = "ChooseScene";
    static inline MAIN_VIEW MainView = MAIN_VIEW::MAIN;
    /// Set by Loading when it hands over to ChooseScene: the menu then opens the hub.
    static inline bool ReturnToHub = false;
    static inline int GameMapIndex = 0;
    static inline int RunMapIndex = 0;
    static inline int StarMapIndex = 0;
    static inline bool paused = false;
    static inline int view = -1;
    static inline ITEM_TYPE itemType = ITEM_TYPE::PAPER;
    static inline int itemIndex = 1;
    static inline int ReviveCount = 0;
    static inline int SavePoint = 0;
    static inline int StarScore = 0;
    static inline int WeaponIndex = 0;
    static inline int NewWeaponIndex = 0;
    static inline int BattleMapIndex = 0;
    static inline int BattleTeamIndex = 0;
    static inline int InvadeLevelIndex = 0;

    /// The hand-over fields as at app start.
    static void ResetHandOver();

    /// The store of the running engine; made on first use.
    static DataMgr& Instance();

    // --- stored values ------------------------------------------------------------------------
    static int Volume();
    static void SetVolume(int value);
    static int Sensitivity();
    static void SetSensitivity(int value);
    static int View();
    static void SetView(int value);
    static bool Vibration();
    static void SetVibration(bool on);
    static bool Guide();
    static void SetGuide(bool on);
    static int SyringeType();
    static void SetSyringeType(int value);
    static int EraseCount();
    static void SetEraseCount(int value);
    static int ReviveCoinCount();
    static void SetReviveCoinCount(int value);
    static int WeaponProgress();
    static void SetWeaponProgress(int value);
    static int HighScores_Rank();
    static void SetHighScores_Rank(int value);
    static int HighScores_Endless();
    static void SetHighScores_Endless(int value);
    static bool InvadeGuide();
    static void SetInvadeGuide(bool on);
    static int InvadeLevelUnlocks();
    static void SetInvadeLevelUnlocks(int value);
    static bool Paused() { return paused; }
    static void SetPaused(bool on) { paused = on; }
    static ITEM_TYPE ItemType() { return itemType; }
    static void SetItemType(ITEM_TYPE type) { itemType = type; }
    static int ItemIndex() { return itemIndex; }
    static void SetItemIndex(int index) { itemIndex = index; }

    // --- indexed operations -----------------------------------------------------------------
    /// True for weapon 0 and for every weapon whose "Weapon_" key is 1.
    static bool WeaponUnlocked(int index);
    static void WeaponUnlock(int index);
    /// The lowest of 1..12, skipping 4, 8 and 12, not yet unlocked; -1 when none is left.
    static int LockWeaponIndex();
    static int InvadeLevelStars(int level);
    static void InvadeLevelStars(int level, int stars);
    /// Sum of the stars of the unlocked levels.
    static int InvadeLevelStars();
    /// 30 and 60: whether that chest was claimed; any other number: true.
    static bool InvadeStarReward(int num);
    /// Writes the chest's flag for 30 or 60; other numbers are ignored.
    static void InvadeStarReward(int num, bool state);

    /// The settings service (null, with one error, when the engine has none).
    static engine::Settings* Store();

    void OnCreated() override;

private:
    static int Cached(int& cache, const char* key, int defaultValue, int min, int max);
    static void Write(int& cache, const char* key, int value);

    int volume_ = -1;
    int sensitivity_ = -1;
    int reviveCoinCount_ = -1;
    int weaponProgress_ = -1;
    int highScore_Rank_ = -1;
    int highScore_Endless_ = -1;
    int invadeLevelUnlocks_ = -1;

    static inline engine::Ref<DataMgr> instance;
};

}  // namespace Classic
