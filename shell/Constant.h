#pragma once
// The host bridge: the one object through which every game talks to the app's native side
// (screen notices, rewarded adverts, distribution channel). On creation it makes sure the
// receiver "RewardNode" exists.
//
// A component; the static calls act on its instance, which is made on first use (object
// "Constant", kept across scenes) when no scene has made one.
//
// In test mode (isTest, the default) or without a native app (no NativeSide service, or a
// DesktopNativeSide) no native call is made and the answers are local: openVideo grants at once,
// getReward answers false in test mode (else bReward), getChannel "none" in test mode (else
// sChannel).

#include <functional>
#include <string>
#include <vector>

#include "engine/core/Component.h"

namespace Tarnok {

class NativeSide;

class Constant final : public engine::ComponentOf<Constant> {
public:
    bool isTest = true;
    /// Last reward answer (local answer off test mode; the native side's when native).
    bool bReward = true;
    /// Last channel (local answer off test mode; the native side's when native).
    std::string sChannel = "xiaomi";
    /// Listeners of the pending rewarded advert.
    std::vector<std::function<void()>> rewardEvent;

    /// The bridge of the running engine; made on first use.
    static Constant& Instance();
    /// The bridge if there is one, else null.
    static Constant* Existing();

    /// Screen notice `num` to the host.
    static void changeState(int num);
    /// Asks for a rewarded advert: `call` replaces any pending request's listener and runs once
    /// when the reward is granted, never otherwise.
    static void openVideo(std::function<void()> call);
    static bool getReward();
    /// Callers compare it with "none", "overseas", "hwedu".
    static std::string getChannel();

    /// Runs the reward listeners once and drops them (a grant is used up by its one call).
    void FireReward();

    void OnCreated() override;

private:
    /// The native side to call, or null when the answers are local.
    NativeSide* Native() const;
    void EnsureReceiver();

    static inline engine::Ref<Constant> instance;
};

}  // namespace Tarnok
