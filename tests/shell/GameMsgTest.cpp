#include <gtest/gtest.h>

#include <glm/vec3.hpp>
#include <string>
#include <vector>

#include "engine/base/Log.h"
#include "shell/GameMsg.h"
#include "shell/Msg.h"

namespace Tarnok {
namespace {

using engine::LogLevel;

// A listener that records what reached it, in order.
struct Listener {
    std::vector<std::string> calls;
    void OnReset() { calls.push_back("reset"); }
    void OnAmmo(int ammo) { calls.push_back("ammo " + std::to_string(ammo)); }
    void OnPaused(bool paused) { calls.push_back(paused ? "paused" : "resumed"); }
    void OnMessage(const std::string& text) { calls.push_back("message " + text); }
    void OnPlace(glm::vec3 p) { calls.push_back("place " + std::to_string(int(p.x))); }
};

struct Vehicle {};
struct VehicleListener {
    std::vector<const Vehicle*> seen;
    void OnVehicle(Vehicle* vehicle) { seen.push_back(vehicle); }
};

class GameMsgTest : public ::testing::Test {
protected:
    void SetUp() override { GameMsg::Clear(); }
    void TearDown() override { GameMsg::Clear(); }
    engine::LogCapture log;
};

TEST_F(GameMsgTest, SendRunsEveryHandlerOfTheNameInRegistrationOrder) {
    Listener a, b;
    GameMsg::Register(Msg::GAME_RESET, &a, &Listener::OnReset);
    GameMsg::Register(Msg::GAME_RESET, &b, &Listener::OnReset);
    GameMsg::Register(Msg::GAME_RESET, &a, &Listener::OnReset);  // twice: runs twice
    GameMsg::Send(Msg::GAME_RESET);
    EXPECT_EQ(a.calls, (std::vector<std::string>{"reset", "reset"}));
    EXPECT_EQ(b.calls, (std::vector<std::string>{"reset"}));

    GameMsg::Remove(Msg::GAME_RESET, &a, &Listener::OnReset);  // one removal leaves one
    a.calls.clear();
    GameMsg::Send(Msg::GAME_RESET);
    EXPECT_EQ(a.calls, (std::vector<std::string>{"reset"}));
    EXPECT_EQ(log.Count(LogLevel::Warning), 0u);
}

TEST_F(GameMsgTest, PayloadsOfEachKindReachTheirHandlers) {
    Listener l;
    GameMsg::Register(Msg::UPDATE_AMMOINFO, &l, &Listener::OnAmmo);
    GameMsg::Register(Msg::GAME_PAUSED, &l, &Listener::OnPaused);
    GameMsg::Register(Msg::GAME_MESSAGE, &l, &Listener::OnMessage);
    GameMsg::Register(Msg::SANDBOX_PLACEITEM, &l, &Listener::OnPlace);
    GameMsg::Send(Msg::UPDATE_AMMOINFO, 29);
    GameMsg::Send(Msg::GAME_PAUSED, true);
    GameMsg::Send(Msg::GAME_MESSAGE, "金币不足");
    GameMsg::Send(Msg::SANDBOX_PLACEITEM, glm::vec3(7, 0, 0));
    EXPECT_EQ(l.calls,
              (std::vector<std::string>{"ammo 29", "paused", "message 金币不足", "place 7"}));
}

TEST_F(GameMsgTest, AnEmptyReferencePayloadReachesItsHandlersAsEmpty) {
    VehicleListener l;
    Vehicle car;
    GameMsg::Register(Msg::UPDATE_GETVEHICLE, &l, &VehicleListener::OnVehicle);
    GameMsg::Send(Msg::UPDATE_GETVEHICLE, &car);
    GameMsg::Send(Msg::UPDATE_GETVEHICLE, static_cast<Vehicle*>(nullptr));
    EXPECT_EQ(l.seen, (std::vector<const Vehicle*>{&car, nullptr}));
}

TEST_F(GameMsgTest, APayloadKindThatDoesNotMatchPassesSilently) {
    Listener l;
    GameMsg::Register(Msg::GAME_LOADED, &l, &Listener::OnReset);
    GameMsg::Register(Msg::GAME_LOADED, &l, &Listener::OnPaused);  // other kind: ignored
    GameMsg::Send(Msg::GAME_LOADED, true);                         // reaches nobody
    GameMsg::Register(Msg::GAME_PAUSED, &l, &Listener::OnPaused);
    GameMsg::Send(Msg::GAME_PAUSED);                            // a bool name sent bare
    GameMsg::Remove(Msg::GAME_PAUSED, &l, &Listener::OnReset);  // other kind: no change
    GameMsg::Send(Msg::GAME_PAUSED, false);
    EXPECT_EQ(l.calls, (std::vector<std::string>{"resumed"}));
    EXPECT_EQ(log.Count(LogLevel::Warning), 0u);
}

TEST_F(GameMsgTest, NamesWithoutAnEntryWarnOnSendAndRemove) {
    Listener l;
    GameMsg::Send(Msg::GAME_LOADED);
    GameMsg::Register(Msg::GAME_RESET, &l, &Listener::OnReset);
    GameMsg::Clear();
    GameMsg::Remove(Msg::GAME_RESET, &l, &Listener::OnReset);
    GameMsg::Send(Msg::UPDATE_AMMOINFO, 3);
    EXPECT_EQ(log.Texts(LogLevel::Warning),
              (std::vector<std::string>{"GameMsg Warning:<Game_Loaded> not exist",
                                        "GameMsg Warning:<Game_Reset> not exist",
                                        "GameMsg Warning:<Update_AmmoInfo> not exist"}));
    EXPECT_TRUE(l.calls.empty());
}

TEST_F(GameMsgTest, AnEntryWhoseListEmptiedStaysAndSendsQuietly) {
    Listener l;
    GameMsg::Register(Msg::GAME_RESET, &l, &Listener::OnReset);
    GameMsg::Remove(Msg::GAME_RESET, &l, &Listener::OnReset);
    GameMsg::Remove(Msg::GAME_RESET, &l, &Listener::OnReset);  // none found: no change
    GameMsg::Send(Msg::GAME_RESET);
    EXPECT_TRUE(l.calls.empty());
    EXPECT_EQ(log.Count(LogLevel::Warning), 0u);
}

// Handlers that change the bus while a send is running.
struct SelfRemover {
    int runs = 0;
    void Run() {
        ++runs;
        GameMsg::Remove(Msg::GAME_RESET, this, &SelfRemover::Run);
    }
};
struct Adder {
    Listener* late = nullptr;
    void Run() { GameMsg::Register(Msg::GAME_RESET, late, &Listener::OnReset); }
};
struct Remover {
    Listener* victim = nullptr;
    void Run() { GameMsg::Remove(Msg::GAME_RESET, victim, &Listener::OnReset); }
};
struct Clearer {
    void Run() { GameMsg::Clear(); }
};

TEST_F(GameMsgTest, ASendWalksTheListAsItStoodWhenTheSendBegan) {
    SelfRemover self;
    Listener late, victim;
    Adder adder{&late};
    Remover remover{&victim};
    GameMsg::Register(Msg::GAME_RESET, &self, &SelfRemover::Run);
    GameMsg::Register(Msg::GAME_RESET, &adder, &Adder::Run);
    GameMsg::Register(Msg::GAME_RESET, &remover, &Remover::Run);
    GameMsg::Register(Msg::GAME_RESET, &victim, &Listener::OnReset);

    GameMsg::Send(Msg::GAME_RESET);
    EXPECT_EQ(self.runs, 1);
    EXPECT_TRUE(late.calls.empty());                               // added during the send
    EXPECT_EQ(victim.calls, (std::vector<std::string>{"reset"}));  // removed after it was due

    GameMsg::Send(Msg::GAME_RESET);
    EXPECT_EQ(self.runs, 1);  // gone for good
    EXPECT_EQ(late.calls, (std::vector<std::string>{"reset"}));
    EXPECT_EQ(victim.calls, (std::vector<std::string>{"reset"}));
}

TEST_F(GameMsgTest, AHandlerMayClearTheBusDuringASend) {
    Clearer clearer;
    Listener after;
    GameMsg::Register(Msg::GAME_RESET, &clearer, &Clearer::Run);
    GameMsg::Register(Msg::GAME_RESET, &after, &Listener::OnReset);
    GameMsg::Send(Msg::GAME_RESET);
    EXPECT_EQ(after.calls, (std::vector<std::string>{"reset"}));
    EXPECT_TRUE(GameMsg::Instance().MsgDict.empty());
}

TEST(MsgTable, HasTwentyFourDistinctNames) {
    std::vector<std::string_view> names(std::begin(Msg::kAll), std::end(Msg::kAll));
    EXPECT_EQ(names.size(), 24u);
    std::sort(names.begin(), names.end());
    EXPECT_EQ(std::adjacent_find(names.begin(), names.end()), names.end());
}

}  // namespace
}  // namespace Tarnok
