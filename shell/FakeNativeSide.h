#pragma once
// A scripted native side for tests of anything that asks for adverts or the channel: it records
// screen notices and advert requests, answers getReward and getChannel with what the test set,
// and grants, refuses or holds each rewarded advert as told. A grant goes through the receiver
// "RewardNode" by method name, as the real app's does.
//
//   auto& side = static_cast<FakeNativeSide&>(
//       NativeSide::Install(engine, std::make_unique<FakeNativeSide>()));
//   side.answer = FakeNativeSide::Answer::Pending;
//   Constant::Instance().isTest = false;
//   Constant::openVideo([&] { ++granted; });
//   side.GrantPending();

#include <string>
#include <vector>

#include "shell/NativeSide.h"

namespace Tarnok {

class FakeNativeSide final : public NativeSide {
public:
    enum class Answer { Grant, Refuse, Pending };

    /// What happens to the next advert requests.
    Answer answer = Answer::Grant;
    /// getReward's answer.
    bool reward = true;
    /// getChannel's answer.
    std::string channel = "fake";

    bool IsNative() const override { return true; }
    void changeState(int num) override { states.push_back(num); }
    void openVideo() override;
    bool getReward() override { return reward; }
    std::string getChannel() override { return channel; }

    /// Grants every held advert request through the receiver; returns how many it granted.
    int GrantPending();
    /// Forgets the held requests (the player closed the advert early).
    void RefusePending() { pending = 0; }

    std::vector<int> states;
    int videoRequests = 0;
    int pending = 0;
    /// Grants the receiver did not take (no "RewardNode" in the scene).
    int undelivered = 0;

private:
    void Grant();
};

}  // namespace Tarnok
