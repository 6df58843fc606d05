/*
 * Exercises Constant's static calls for state reports, reward and channel answers and adverts, and
 * reads the results from return values, the captured log and a fake native side.
 * Constant::Instance() looks for the RewardNode template when it creates the bridge, so tests that
 * need a receiver register the template first. Constant::openVideo takes a callback; when a native
 * side handles the advert, the callback runs once RewardSuccess reaches the receiver. The isTest
 * flag keeps calls away from the native side.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "ShellFixture.h"
#include "engine/core/TemplateRegistry.h"
#include "shell/Constant.h"
#include "shell/DesktopNativeSide.h"
#include "shell/FakeNativeSide.h"
#include "shell/RewardNode.h"

namespace Tarnok {
namespace {

using engine::LogLevel;

class ConstantTest : public testing::ShellFixture {
protected:
    // Call it before the first Constant::Instance(): the bridge looks for the template while it is
    // being created, and without one it logs an error and no receiver exists.
    void RegisterReceiver() { RewardNode::RegisterTemplate(engine::TemplateRegistry::Of(engine)); }
    FakeNativeSide& InstallFake() {
        // The cast down holds because the object installed is the FakeNativeSide made right here.
        return static_cast<FakeNativeSide&>(
            NativeSide::Install(engine, std::make_unique<FakeNativeSide>()));
    }
    std::vector<std::string> Infos() const { return log.Texts(LogLevel::Info); }
};

TEST_F(ConstantTest, CreationMakesTheReceiverFromItsTemplateOnceAndItOutlivesScenes) {
    RegisterReceiver();
    Constant& bridge = Constant::Instance();
    EXPECT_EQ(Infos(),
              (std::vector<std::string>{"Constant Start", "RewardNode instantiated from prefab."}));
    engine::GameObject* receiver = engine.FindObject("RewardNode");
    ASSERT_NE(receiver, nullptr);
    EXPECT_NE(receiver->Get<RewardNode>(), nullptr);
    EXPECT_FALSE(receiver->IsTemplate());

    // A second bridge finds the receiver and does not take over.
    log.Clear();
    // Adding the component by hand goes round Instance(), so a real second Constant runs its start
    // code. It must make no second receiver, and Instance() must still return the first bridge.
    engine.CreateObject("SecondBridge")->Add<Constant>();
    EXPECT_EQ(Infos(), (std::vector<std::string>{"Constant Start",
                                                 "RewardNode already exists in the scene."}));
    EXPECT_EQ(&Constant::Instance(), &bridge);

    ChangeScene("B");
    EXPECT_EQ(engine.FindObject("RewardNode"), receiver);
}

TEST_F(ConstantTest, WithoutTheReceiverTemplateCreationReportsAnError) {
    Constant::Instance();
    EXPECT_EQ(log.Texts(LogLevel::Error),
              std::vector<std::string>{"RewardNode prefab not found in Resources/my/prefabs."});
    EXPECT_EQ(engine.FindObject("RewardNode"), nullptr);
}

TEST_F(ConstantTest, LocalAnswersInTestModeAndOffThePhone) {
    const struct {
        const char* what;
        bool isTest;
        bool desktopSide;
        bool reward;
        const char* channel;
    } cases[] = {
        // Services cannot be taken away, so the cases without a native side come first.
        {"test mode", true, false, false, "none"},
        {"no native side", false, false, true, "xiaomi"},
        {"test mode with the desktop side", true, true, false, "none"},
        {"desktop side", false, true, true, "xiaomi"},
    };
    RegisterReceiver();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        if (c.desktopSide) NativeSide::Install(engine, std::make_unique<DesktopNativeSide>());
        Constant::Instance().isTest = c.isTest;
        // Cleared only now because the first pass creates the bridge on the line above, which logs
        // its own start lines.
        log.Clear();
        Constant::changeState(3);
        EXPECT_EQ(Constant::getReward(), c.reward);
        EXPECT_EQ(Constant::getChannel(), c.channel);
        int granted = 0;
        Constant::openVideo([&] { ++granted; });
        EXPECT_EQ(granted, 1) << "a local advert is granted at once";
        // The log lines are the same in all four rows although the answers differ. They show the
        // values the bridge keeps, so in test mode getReward logs true and returns false, and
        // getChannel logs xiaomi and returns none.
        EXPECT_EQ(Infos(), (std::vector<std::string>{"changeState3", "getReward：true",
                                                     "getChannel：xiaomi", "openVideo"}));
    }
}

TEST_F(ConstantTest, TheNativeSideAnswersAndItsAnswersAreKept) {
    RegisterReceiver();
    FakeNativeSide& side = InstallFake();
    side.reward = false;
    side.channel = "hwedu";
    Constant& bridge = Constant::Instance();
    bridge.isTest = false;
    log.Clear();

    // With a native side answering, changeState passes the number on and logs nothing, so only the
    // two questions leave lines below.
    Constant::changeState(5);
    Constant::changeState(11);
    EXPECT_EQ(side.states, (std::vector<int>{5, 11}));
    EXPECT_FALSE(Constant::getReward());
    EXPECT_FALSE(bridge.bReward);
    EXPECT_EQ(Constant::getChannel(), "hwedu");
    EXPECT_EQ(bridge.sChannel, "hwedu");
    // The log shows the answer kept before the call.
    EXPECT_EQ(Infos(), (std::vector<std::string>{"getReward：true", "getChannel：xiaomi"}));

    // Test mode makes no native call at all.
    bridge.isTest = true;
    Constant::changeState(1);
    int granted = 0;
    Constant::openVideo([&] { ++granted; });
    EXPECT_EQ(side.states.size(), 2u);
    EXPECT_EQ(side.videoRequests, 0);
    EXPECT_EQ(granted, 1);
}

TEST_F(ConstantTest, AnAdvertCallRunsOnceWhenGrantedAndNeverOtherwise) {
    RegisterReceiver();
    FakeNativeSide& side = InstallFake();
    Constant::Instance().isTest = false;

    const struct {
        const char* what;
        FakeNativeSide::Answer answer;
        bool grantLater;
        int runs;
    } cases[] = {
        {"granted", FakeNativeSide::Answer::Grant, false, 1},
        {"refused", FakeNativeSide::Answer::Refuse, false, 0},
        {"pending, then granted", FakeNativeSide::Answer::Pending, true, 1},
        {"pending, then closed", FakeNativeSide::Answer::Pending, false, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        side.answer = c.answer;
        side.RefusePending();
        log.Clear();
        int runs = 0;
        Constant::openVideo([&] { ++runs; });
        if (c.grantLater) {
            EXPECT_EQ(runs, 0);
            side.GrantPending();
        } else {
            // Also reached by the granted and refused rows, where the answer was given during
            // openVideo. There the late refusal must change nothing, so the granted row still ends
            // with one run.
            side.RefusePending();
        }
        EXPECT_EQ(runs, c.runs);
        EXPECT_EQ(log.Contains(LogLevel::Info, "RewardSuccess"), c.runs == 1);
        if (c.runs == 1) {
            // A stray second success does not run the used-up call again.
            RewardNode::SendToReceiver("RewardSuccess");
            EXPECT_EQ(runs, 1);
        }
    }
    EXPECT_EQ(side.undelivered, 0);
}

TEST_F(ConstantTest, ALaterAdvertRequestReplacesAPendingOne) {
    RegisterReceiver();
    FakeNativeSide& side = InstallFake();
    side.answer = FakeNativeSide::Answer::Pending;
    Constant::Instance().isTest = false;
    std::vector<std::string> runs;
    Constant::openVideo([&] { runs.push_back("revive"); });
    Constant::openVideo([&] { runs.push_back("unlock"); });
    // Both requests are still open at the native side, so two successes arrive, but Constant keeps
    // one callback. The first success runs unlock and uses it up, the second finds nothing to run,
    // and revive is lost.
    EXPECT_EQ(side.GrantPending(), 2);
    EXPECT_EQ(runs, std::vector<std::string>{"unlock"});
    EXPECT_EQ(side.videoRequests, 2);
}

TEST_F(ConstantTest, TheReceiverTakesOnlyTheMethodsItHas) {
    EXPECT_FALSE(RewardNode::SendToReceiver("RewardSuccess")) << "no receiver yet";
    RegisterReceiver();
    Constant::Instance();
    // Delivery depends on the receiver having the method, not on an advert waiting: no openVideo
    // came before, yet the send counts as taken.
    EXPECT_TRUE(RewardNode::SendToReceiver("RewardSuccess"));
    EXPECT_FALSE(RewardNode::SendToReceiver("RewardFailed"));
}

}  // namespace
}  // namespace Tarnok
