#pragma once
// The native side of the desktop build: there is no app around the game, so it is not native
// and Constant gives its local answers (the same as having no native side at all).

#include "shell/NativeSide.h"

namespace Tarnok {

class DesktopNativeSide final : public NativeSide {
public:
    bool IsNative() const override { return false; }
    void changeState(int) override {}
    void openVideo() override {}
    bool getReward() override { return false; }
    std::string getChannel() override { return "none"; }
};

}  // namespace Tarnok
