/*
 * Gives static access to saved progress and to the values passed between scenes. Getters read the
 * Settings service through ReadClamped; those used with Cached keep the result in the single
 * DataMgr object, so later reads skip the store. Setters write straight to the service, and the
 * cached ones update the member as well. The hand-over statics never reach the store, apart from
 * view, which SetView also writes.
 */
#include "classic/DataMgr.h"

#include <algorithm>
#include <climits>

#include "engine/base/Log.h"
#include "engine/core/Engine.h"
#include "engine/storage/Settings.h"

namespace Classic {

namespace {

// Passed as the upper bound where a value has no limit; together with INT_MIN it makes the clamp
// do nothing.
constexpr int kNoLimit = INT_MAX;

int ReadClamped(const char* key, int defaultValue, int min, int max) {
    engine::Settings* store = DataMgr::Store();
    if (store == nullptr) return defaultValue;
    // The default passes through the clamp too, so it should lie within min and max.
    return std::clamp(store->GetInt(key, defaultValue), min, max);
}

void WriteInt(const char* key, int value) {
    if (engine::Settings* store = DataMgr::Store()) store->SetInt(key, value);
}

std::string WeaponKey(int index) {
    return "Weapon_" + std::to_string(index);
}

std::string LevelStarsKey(int level) {
    return "InvadeLevel_" + std::to_string(level) + "_Stars";
}

}  // namespace

// Touches only the statics; stored settings and the cached members keep their values.
void DataMgr::ResetHandOver() {
    FirstEnter = true;
    NextScene = "ChooseScene";
    MainView = MAIN_VIEW::MAIN;
    ReturnToHub = false;
    GameMapIndex = 0;
    RunMapIndex = 0;
    StarMapIndex = 0;
    paused = false;
    // Outside the valid 0 to 10, so View() knows that no value has been taken yet.
    view = -1;
    itemType = ITEM_TYPE::PAPER;
    itemIndex = 1;
    ReviveCount = 0;
    SavePoint = 0;
    StarScore = 0;
    WeaponIndex = 0;
    NewWeaponIndex = 0;
    BattleMapIndex = 0;
    BattleTeamIndex = 0;
    InvadeLevelIndex = 0;
}

DataMgr& DataMgr::Instance() {
    // The handle is tested on each call, so a new object is made once the earlier one is gone.
    if (DataMgr* existing = instance.Get()) return *existing;
    engine::GameObject* object = engine::Engine::Current()->CreateObject("DataMgr");
    DataMgr* store = object->Add<DataMgr>();
    object->KeepAcrossScenes();
    instance = store;
    return *store;
}

void DataMgr::OnCreated() {
    // The first object keeps its place, and with it the cached values; a duplicate must not
    // replace the handle.
    if (instance && instance.Get() != this) {
        OwnerEngine().Destroy(&Object());
        return;
    }
    instance = this;
    Object().KeepAcrossScenes();
}

engine::Settings* DataMgr::Store() {
    engine::Settings* store = engine::Engine::Current()->Service<engine::Settings>();
    if (store == nullptr) engine::Log::Error("DataMgr: the engine has no Settings service");
    return store;
}

int DataMgr::Cached(int& cache, const char* key, int defaultValue, int min, int max) {
    // -1 means "not read yet", so the store is asked once and later calls return the member. For
    // Volume with nothing stored, the first call caches 100.
    if (cache == -1) cache = ReadClamped(key, defaultValue, min, max);
    return cache;
}

void DataMgr::Write(int& cache, const char* key, int value) {
    // Cache and store change together; writing only the store would leave getters returning the
    // old number.
    cache = value;
    WriteInt(key, value);
}

int DataMgr::Volume() {
    return Cached(Instance().volume_, "Sound", 100, 0, 100);
}
void DataMgr::SetVolume(int value) {
    Write(Instance().volume_, "Sound", value);
}

int DataMgr::Sensitivity() {
    return Cached(Instance().sensitivity_, "Sensitivity", 10, 1, kNoLimit);
}
void DataMgr::SetSensitivity(int value) {
    Write(Instance().sensitivity_, "Sensitivity", value);
}

int DataMgr::View() {
    const int stored = ReadClamped("View", 5, 0, 10);
    // The static cache takes the first value read; the answer is always the stored one.
    if (view == -1) view = stored;
    return stored;
}
void DataMgr::SetView(int value) {
    // Clamped before both writes, so the static and the store agree: 12 becomes 10 in each.
    view = std::clamp(value, 0, 10);
    WriteInt("View", view);
}

bool DataMgr::Vibration() {
    // Only a stored 1 means on, and any other number reads as off. The default of 1 makes
    // vibration on until it is first switched off.
    return ReadClamped("Vibration", 1, INT_MIN, kNoLimit) == 1;
}
void DataMgr::SetVibration(bool on) {
    WriteInt("Vibration", on ? 1 : 0);
}

bool DataMgr::Guide() {
    return ReadClamped("Guide", 1, INT_MIN, kNoLimit) == 1;
}
void DataMgr::SetGuide(bool on) {
    WriteInt("Guide", on ? 1 : 0);
}

int DataMgr::SyringeType() {
    return ReadClamped("Syringes", 0, 0, 5);
}
void DataMgr::SetSyringeType(int value) {
    WriteInt("Syringes", std::clamp(value, 0, 5));
}

int DataMgr::EraseCount() {
    return ReadClamped("EraseCount", 1, 0, kNoLimit);
}
void DataMgr::SetEraseCount(int value) {
    WriteInt("EraseCount", std::max(value, 0));
}

int DataMgr::ReviveCoinCount() {
    return Cached(Instance().reviveCoinCount_, "ReviveCoinCount", 0, 0, kNoLimit);
}
void DataMgr::SetReviveCoinCount(int value) {
    Write(Instance().reviveCoinCount_, "ReviveCoinCount", value);
}

int DataMgr::WeaponProgress() {
    return Cached(Instance().weaponProgress_, "WeaponProgress", 0, 0, kNoLimit);
}
void DataMgr::SetWeaponProgress(int value) {
    Write(Instance().weaponProgress_, "WeaponProgress", value);
}

int DataMgr::HighScores_Rank() {
    // Scores have no lower limit, so a negative stored score is returned as it is.
    return Cached(Instance().highScore_Rank_, "HighScore_Rank", 0, INT_MIN, kNoLimit);
}
void DataMgr::SetHighScores_Rank(int value) {
    Write(Instance().highScore_Rank_, "HighScore_Rank", value);
}

int DataMgr::HighScores_Endless() {
    return Cached(Instance().highScore_Endless_, "HighScore_Endless", 0, INT_MIN, kNoLimit);
}
void DataMgr::SetHighScores_Endless(int value) {
    Write(Instance().highScore_Endless_, "HighScore_Endless", value);
}

bool DataMgr::InvadeGuide() {
    return ReadClamped("InvadeGuide", 1, INT_MIN, kNoLimit) == 1;
}
void DataMgr::SetInvadeGuide(bool on) {
    WriteInt("InvadeGuide", on ? 1 : 0);
}

int DataMgr::InvadeLevelUnlocks() {
    int& cache = Instance().invadeLevelUnlocks_;
    // At least one level is open at all times, so anything at or below 0 counts as unread here,
    // not just -1.
    if (cache <= 0) cache = ReadClamped("InvadeLevelUnlocks", 1, 1, kInvadeLevels);
    return cache;
}
void DataMgr::SetInvadeLevelUnlocks(int value) {
    // For 0 this stores and caches 1; for 95 the store gets 95 while the cache gets 90, the same
    // number a later read from the store is clamped to.
    const int stored = value < 2 ? 1 : value;
    Write(Instance().invadeLevelUnlocks_, "InvadeLevelUnlocks", stored);
    // The cache answers reads: keep it within the levels that exist.
    Instance().invadeLevelUnlocks_ = std::min(stored, kInvadeLevels);
}

bool DataMgr::WeaponUnlocked(int index) {
    // The starting weapon needs no key, so it is available even with an empty store.
    if (index == 0) return true;
    return ReadClamped(WeaponKey(index).c_str(), 0, INT_MIN, kNoLimit) == 1;
}
void DataMgr::WeaponUnlock(int index) {
    WriteInt(WeaponKey(index).c_str(), 1);
}

int DataMgr::LockWeaponIndex() {
    // With 1, 2 and 3 unlocked, 4 is skipped and 5 is tested next. Callers must handle -1 before
    // using the result as an index.
    for (int i = 1; i < kWeaponCount; ++i) {
        if (i % 4 == 0) continue;  // 4, 8 and 12 come from the daily rewards only
        if (!WeaponUnlocked(i)) return i;
    }
    return -1;
}

int DataMgr::InvadeLevelStars(int level) {
    return ReadClamped(LevelStarsKey(level).c_str(), 0, 0, 3);
}
void DataMgr::InvadeLevelStars(int level, int stars) {
    WriteInt(LevelStarsKey(level).c_str(), stars);
}
int DataMgr::InvadeLevelStars() {
    int sum = 0;
    // Levels count from 0, so three unlocked levels add up levels 0, 1 and 2. The cap of 90 levels
    // with 3 stars each limits the sum to 270.
    const int unlocked = InvadeLevelUnlocks();
    for (int level = 0; level < unlocked; ++level)
        sum += InvadeLevelStars(level);
    return sum;
}

bool DataMgr::InvadeStarReward(int num) {
    if (num == 30) return ReadClamped("InvadeStarReward_1", 0, INT_MIN, kNoLimit) == 1;
    if (num == 60) return ReadClamped("InvadeStarReward_2", 0, INT_MIN, kNoLimit) == 1;
    // A number without a chest reads as already claimed.
    return true;
}
void DataMgr::InvadeStarReward(int num, bool state) {
    if (num == 30) WriteInt("InvadeStarReward_1", state ? 1 : 0);
    if (num == 60) WriteInt("InvadeStarReward_2", state ? 1 : 0);
}

}  // namespace Classic
