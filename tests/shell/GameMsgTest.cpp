/*
 * Exercises GameMsg, a static bus on which listeners register a member function under a name and
 * Send runs the handlers of that name. The names in Msg carry their payload type, so the
 * static_asserts can check that a wrong listener or value does not compile, while run-time string
 * keys let a mismatch pass silently. Small listener structs record what reaches them, which makes
 * handler order and changes to the bus during a send visible.
 */
#include <gtest/gtest.h>

#include <glm/vec3.hpp>
#include <string>
#include <vector>

#include "engine/base/Log.h"
#include "shell/GameMsg.h"
#include "shell/Msg.h"

namespace Tarnok {

// The payload classes as a game defines them: a car is one kind of vehicle.
class Vehicle {
public:
    virtual ~Vehicle() = default;
};
// Both classes stand in Tarnok and not in the unnamed namespace below, where they would be types
// of their own, unrelated to the Vehicle that the payload of UPDATE_GETVEHICLE points to.
class Car : public Vehicle {};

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

struct VehicleListener {
    std::vector<const Vehicle*> seen;
    void OnVehicle(Vehicle* vehicle) { seen.push_back(vehicle); }
};

class GameMsgTest : public ::testing::Test {
protected:
    void SetUp() override { GameMsg::Clear(); }
    // The bus outlives the test, but the listeners are locals of the test body and are gone by
    // now, so handlers left registered would point at dead objects in the next test.
    void TearDown() override { GameMsg::Clear(); }
    engine::LogCapture log;
};

// Listeners that write their name into one shared list, so the order across them shows.
struct Named {
    // Not owned, and must be set before OnReset runs, which does not test for null.
    std::vector<std::string>* order = nullptr;
    std::string name;
    void OnReset() { order->push_back(name); }
};

TEST_F(GameMsgTest, SendRunsEveryHandlerOfTheNameInRegistrationOrder) {
    std::vector<std::string> order;
    Named a{&order, "A"}, b{&order, "B"};
    GameMsg::Register(Msg::GAME_RESET, &a, &Named::OnReset);
    GameMsg::Register(Msg::GAME_RESET, &b, &Named::OnReset);
    GameMsg::Register(Msg::GAME_RESET, &a, &Named::OnReset);  // twice: runs twice
    GameMsg::Send(Msg::GAME_RESET);
    EXPECT_EQ(order, (std::vector<std::string>{"A", "B", "A"}));

    // The list is A, B, A here. Taking the last match leaves A, B; taking the first would leave B,
    // A, which the next check tells apart.
    GameMsg::Remove(Msg::GAME_RESET, &a, &Named::OnReset);  // the last occurrence goes
    order.clear();
    GameMsg::Send(Msg::GAME_RESET);
    EXPECT_EQ(order, (std::vector<std::string>{"A", "B"}));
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

TEST_F(GameMsgTest, ValuesConvertToTheNamesPayloadBeforeTheySend) {
    VehicleListener vehicles;
    Listener l;
    Car car;
    Vehicle* asVehicle = &car;
    GameMsg::Register(Msg::UPDATE_GETVEHICLE, &vehicles, &VehicleListener::OnVehicle);
    GameMsg::Register(Msg::UPDATE_AMMOINFO, &l, &Listener::OnAmmo);
    GameMsg::Send(Msg::UPDATE_GETVEHICLE, &car);     // a derived pointer reaches its base
    GameMsg::Send(Msg::UPDATE_GETVEHICLE, nullptr);  // none
    // The payload of this name is int, so the long arrives as 3 and the float as 4.
    GameMsg::Send(Msg::UPDATE_AMMOINFO, 3L);
    GameMsg::Send(Msg::UPDATE_AMMOINFO, 4.0f);
    EXPECT_EQ(vehicles.seen, (std::vector<const Vehicle*>{asVehicle, nullptr}));
    EXPECT_EQ(l.calls, (std::vector<std::string>{"ammo 3", "ammo 4"}));
}

// What compiles with a name of the table: only a listener of the name's payload, only values that
// convert to it.
template <typename L>
concept RegistersAsPaused = requires(L* l) {
    // The concepts ask whether a call is well formed and do not run it. L must stay a template
    // parameter: only then does a call that fits no overload make the concept false instead of
    // stopping the build. An error inside the body of a GameMsg function would not be caught this
    // way.
    GameMsg::Register(Msg::GAME_PAUSED, l, &L::OnPaused);
};
template <typename L>
concept RegistersAsLoaded = requires(L* l) {
    GameMsg::Register(Msg::GAME_LOADED, l, &L::OnPaused);
};
template <typename L>
concept RemovesAsPaused = requires(L* l) {
    GameMsg::Remove(Msg::GAME_PAUSED, l, &L::OnReset);
};
template <typename Name, typename V>
concept Sends = requires(Name name, V v) {
    GameMsg::Send(name, v);
};
template <typename Name>
concept SendsBare = requires(Name name) {
    GameMsg::Send(name);
};

// The accepted case guards the refused ones: were such calls malformed for some other reason, the
// negative asserts would hold without proving anything.
static_assert(RegistersAsPaused<Listener>);
static_assert(!RegistersAsLoaded<Listener>);  // a bool listener under a name without payload
static_assert(!RemovesAsPaused<Listener>);
static_assert(Sends<decltype(Msg::UPDATE_GETVEHICLE), Car*>);
static_assert(Sends<decltype(Msg::UPDATE_GETVEHICLE), std::nullptr_t>);
static_assert(!Sends<decltype(Msg::UPDATE_GETVEHICLE), int*>);
static_assert(!Sends<decltype(Msg::GAME_LOADED), bool>);
static_assert(!Sends<decltype(Msg::SANDBOX_PLACEITEM), std::string>);
static_assert(SendsBare<decltype(Msg::GAME_LOADED)>);
static_assert(!SendsBare<decltype(Msg::GAME_PAUSED)>);

TEST_F(GameMsgTest, ARunTimeKeyWhosePayloadKindDoesNotMatchPassesSilently) {
    Listener l;
    // Copying the name into a std::string drops its payload type, so the mismatched calls below
    // compile and the match is made at run time.
    const std::string loaded(Msg::GAME_LOADED.name), paused(Msg::GAME_PAUSED.name);
    GameMsg::Register(loaded, &l, &Listener::OnReset);
    GameMsg::Register(loaded, &l, &Listener::OnPaused);  // other kind: ignored
    GameMsg::Send(loaded, true);                         // reaches nobody
    GameMsg::Register(Msg::GAME_PAUSED, &l, &Listener::OnPaused);
    GameMsg::Send(paused);                            // a bool name sent bare
    GameMsg::Remove(paused, &l, &Listener::OnReset);  // other kind: no change
    GameMsg::Send(paused, false);
    GameMsg::Send(Msg::GAME_LOADED);
    // Only the last two sends arrive: false reaches the bool handler as resumed, then the bare
    // send reaches OnReset. Both names have entries by the time they are sent, so no warning is
    // logged.
    EXPECT_EQ(l.calls, (std::vector<std::string>{"resumed", "reset"}));
    EXPECT_EQ(log.Count(LogLevel::Warning), 0u);
}

TEST_F(GameMsgTest, NamesWithoutAnEntryWarnOnSendAndRemove) {
    Listener l;
    GameMsg::Send(Msg::GAME_LOADED);
    GameMsg::Register(Msg::GAME_RESET, &l, &Listener::OnReset);
    // Clear drops the entries and not just their handlers, so the Remove that follows warns,
    // unlike a Remove on a list that has merely emptied.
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
    // Each run registers the listener once more, so two sends leave it in the list twice.
    void Run() { GameMsg::Register(Msg::GAME_RESET, late, &Listener::OnReset); }
};
struct Remover {
    Listener* victim = nullptr;
    void Run() { GameMsg::Remove(Msg::GAME_RESET, victim, &Listener::OnReset); }
};
struct Clearer {
    void Run() { GameMsg::Clear(); }
};

// In the first send self, adder, remover and victim all run, though the list ends up as adder,
// remover, late. In the second, adder adds late again, remover finds no victim, and only the late
// that was there at the start runs, so late has one call and not two.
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

// The listener after the clearer still gets its call, so the running send does not depend on the
// entry that Clear has just erased.
TEST_F(GameMsgTest, AHandlerMayClearTheBusDuringASend) {
    Clearer clearer;
    Listener after;
    GameMsg::Register(Msg::GAME_RESET, &clearer, &Clearer::Run);
    GameMsg::Register(Msg::GAME_RESET, &after, &Listener::OnReset);
    GameMsg::Send(Msg::GAME_RESET);
    EXPECT_EQ(after.calls, (std::vector<std::string>{"reset"}));
    EXPECT_TRUE(GameMsg::Instance().MsgDict.empty());
}

// Comparing whole vectors fixes count, order and spelling together, so a name added, moved or
// renamed in the table has to be changed here as well.
TEST(MsgTable, SendsTheTwentyFourNamesAsWritten) {
    const std::vector<std::string_view> names(std::begin(Msg::kAll), std::end(Msg::kAll));
    EXPECT_EQ(names, (std::vector<std::string_view>{
                         "Game_Reset",         "Game_Paused",          "Game_Message",
                         "Game_Loaded",        "Game_Holder",          "Update_GameInfo",
                         "Update_HealthInfo",  "Update_WeaponInfo",    "Update_AmmoInfo",
                         "Update_DestroyInfo", "Update_SandboxSelect", "Update_GravityMove",
                         "Update_GetVehicle",  "Update_TNTExplosion",  "Sandbox_PlaceItem",
                         "Sandbox_FightState", "Sandbox_ClearItem",    "Sandbox_TNTExplosion",
                         "Burst_BossCreate",   "Burst_BossDestroy",    "Portal_Start",
                         "Portal_End",         "Guide_NextStep",       "Guide_Completed"}));
}

}  // namespace
}  // namespace Tarnok
