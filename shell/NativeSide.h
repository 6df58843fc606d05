#pragma once
// The app's native side as Constant sees it: screen notices, rewarded adverts and the
// distribution channel. A phone build installs its implementation as the engine service
// NativeSide; the desktop one (DesktopNativeSide) has no app behind it, so Constant answers
// locally. When a rewarded advert is granted, the native side calls the receiver "RewardNode"
// by method name (RewardNode::SendToReceiver("RewardSuccess")).

#include <memory>
#include <string>

namespace engine {
class Engine;
}

namespace Tarnok {

class NativeSide {
public:
    virtual ~NativeSide() = default;

    /// False when there is no app behind this side: Constant then makes no native call.
    virtual bool IsNative() const = 0;
    virtual void changeState(int num) = 0;
    /// Asks for a rewarded advert; a grant comes back later through the receiver.
    virtual void openVideo() = 0;
    virtual bool getReward() = 0;
    virtual std::string getChannel() = 0;

    /// Sets `side` as the engine's NativeSide service and returns it.
    static NativeSide& Install(engine::Engine& engine, std::unique_ptr<NativeSide> side);
};

}  // namespace Tarnok
