#pragma once
// The city sandbox's stored switches and progress flags over the engine's Settings service,
// cached in memory, plus a few values that live for one run only. Menus, views and the match
// flow use it. A component on its own object "NewDataMgr", made on first use of Instance() and
// kept across scene changes.
//
// Switches read 1 when never stored; a cache is filled by its first read and every write stores
// at once, so cache and storage stay equal. Writing Music also starts or stops the background
// music through SoundMgr.

#include <string_view>

#include "engine/core/Component.h"
#include "shell/SandboxSelectedData.h"

namespace engine {
class Settings;
}

namespace Tarnok {

class NewDataMgr final : public engine::ComponentOf<NewDataMgr> {
public:
    /// Delay in seconds before a reward pickup is offered again.
    static inline int HolderCD = 45;
    /// Mode chosen in the menu: 1 = City, 2 = Burst.
    static inline int GameModeSelected = 1;

    /// The service of the running engine; made (again, if the last one was destroyed) on demand.
    static NewDataMgr& Instance();

    bool Sound();
    void SetSound(bool on);
    bool Music();
    /// Also plays (true) or stops (false) the background music.
    void SetMusic(bool on);
    bool CityGuided();
    void SetCityGuided(bool pending);
    bool BurstGuided();
    void SetBurstGuided(bool pending);

    /// The stored unlock list; the empty record when none is stored. Read tolerantly: a missing or
    /// mistyped field takes its default (an entry without "unlocked" is locked). Only text that is
    /// not JSON gives the empty record and a warning; the text itself is kept until the next
    /// SetSelectedData.
    SandboxSelectedData GetSelectedData();
    void SetSelectedData(const SandboxSelectedData& data);

private:
    bool Read(int& cache, std::string_view key);
    void Write(int& cache, std::string_view key, bool on);
    engine::Settings& Store();

    static inline engine::Ref<NewDataMgr> instance;
    int soundValue = -1;
    int musicValue = -1;
    int cityGuided = -1;
    int burstGuided = -1;
};

}  // namespace Tarnok
