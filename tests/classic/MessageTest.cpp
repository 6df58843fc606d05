// The toast and the advert-offer dialog on the real clock: the toast's wait and shrink, a toast
// replaced by a newer one, the dialog's countdown digits, its accepting by itself at 3.1 s at
// any frame rate, and the advert granted, refused or declined.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "ClassicFixture.h"
#include "classic/MessageMgr.h"

namespace Classic::testing {
namespace {

class Messages : public ClassicFixture {
protected:
    Messages() {
        DataMgr::FirstEnter = false;
        OpenHub();
    }
    MessageMgr& Mgr() { return *MessageMgr::Instance(); }
};

TEST_F(Messages, AToastWaitsItsDurationThenShrinksAndHides) {
    Mgr().Show("金币不足", 2.0);
    EXPECT_EQ(State("message"), "金币不足");
    frames.RunRealFor(2.0);
    EXPECT_FLOAT_EQ(Mgr().Scale(), 1.0f);
    frames.RunRealFor(0.05);
    EXPECT_NEAR(Mgr().Scale(), 0.5f, 1e-6f);
    frames.RunRealFor(0.06);
    EXPECT_EQ(State("message"), "");
    EXPECT_FALSE(Shown("Toast"));
}

TEST_F(Messages, ANewerToastReplacesTheRunningOneAtFullSize) {
    Mgr().Show("第一条", 2.0);
    frames.RunRealFor(2.04);
    EXPECT_LT(Mgr().Scale(), 1.0f);
    Mgr().Show("第二条", 2.0);
    EXPECT_EQ(State("message"), "第二条");
    EXPECT_FLOAT_EQ(Mgr().Scale(), 1.0f);
    frames.RunRealFor(1.9);
    EXPECT_EQ(State("message"), "第二条");
    EXPECT_FLOAT_EQ(Mgr().Scale(), 1.0f);
}

// The dialog left alone asks for the advert 3.1 s after it opened, at 30, 60 and 144 frames a
// second, and shows the countdown rounded half to even on the way.
TEST_F(Messages, TheDialogAcceptsByItselfAtThreePointOneSeconds) {
    for (double fps : {30.0, 60.0, 144.0}) {
        SCOPED_TRACE(fps);
        frames.SetFrameTime(1.0 / fps);
        side->answer = Tarnok::FakeNativeSide::Answer::Pending;
        side->videoRequests = 0;
        int granted = 0;
        Mgr().ShowDialog(6, "观看视频解锁该强力星舰", [&granted] { ++granted; });
        EXPECT_TRUE(DataMgr::paused);
        EXPECT_EQ(State("popup"), "DIALOG");
        EXPECT_TRUE(Shown("DialogIcon6"));
        EXPECT_FALSE(Shown("DialogIcon0"));
        EXPECT_EQ(TextOf("DialogTitle"), "观看视频解锁该强力星舰");
        EXPECT_EQ(TextOf("DialogTime"), "3");
        frames.RunRealFor(0.5);  // 2.5 shows as 2
        EXPECT_EQ(TextOf("DialogTime"), "2");
        frames.RunRealFor(1.0);  // 1.5 shows as 2
        EXPECT_EQ(TextOf("DialogTime"), "2");
        frames.RunRealFor(1.0);  // 0.5 shows as 0
        EXPECT_EQ(TextOf("DialogTime"), "0");
        frames.RunRealFor(0.6 - 1.0 / fps);  // one frame short of 3.1 s
        EXPECT_EQ(side->videoRequests, 0);
        frames.RunRealFor(1.0 / fps);
        EXPECT_EQ(side->videoRequests, 1);
        // Accepted, the dialog waits for the advert with the game still paused.
        EXPECT_TRUE(DataMgr::paused);
        EXPECT_EQ(State("popup"), "DIALOG");
        side->GrantPending();
        frames.Step();
        EXPECT_EQ(granted, 1);
        EXPECT_FALSE(DataMgr::paused);
        EXPECT_EQ(State("popup"), "NONE");
        frames.RunRealFor(1.0);
        EXPECT_EQ(side->videoRequests, 1);
    }
}

TEST_F(Messages, ARefusedAdvertLeavesTheDialogOpenAndPausedUntilDeclined) {
    side->answer = Tarnok::FakeNativeSide::Answer::Refuse;
    int granted = 0;
    Mgr().ShowDialog(7, "观看视频解锁该强力炮塔", [&granted] { ++granted; });
    Press("DialogYes");
    EXPECT_EQ(granted, 0);
    EXPECT_TRUE(DataMgr::paused);
    EXPECT_TRUE(Shown("Dialog"));
    frames.RunRealFor(5.0);  // the countdown was stopped by Yes
    EXPECT_EQ(side->videoRequests, 1);
    Press("DialogNo");
    EXPECT_FALSE(DataMgr::paused);
    EXPECT_FALSE(Shown("Dialog"));
    side->answer = Tarnok::FakeNativeSide::Answer::Grant;
    side->GrantPending();
    EXPECT_EQ(granted, 0);
}

}  // namespace
}  // namespace Classic::testing
