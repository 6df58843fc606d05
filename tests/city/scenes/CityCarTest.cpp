// The City's parked cars through the real UI: the enter button shows in a car's zone, the
// player gets in and drives with the held pedal, the car screen replaces the player panel, and
// the get-out button puts the player back on the street; the car buttons are held, not dragged;
// out of a car inside another's zone the enter button shows the car it enters; the car stand
// puts its car out at the start; the box's cars are placed by the gravity tool's place shot; and
// a sedan with bad driving numbers in its table still drives.

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>

#include "CityWorldFixture.h"
#include "city/GameHolder.h"
#include "city/GameInput.h"
#include "city/NewSandboxMgr.h"
#include "city/Player.h"
#include "city/PlayerController.h"
#include "city/SandboxVehicle.h"
#include "city/Vehicle.h"
#include "city/VehicleCar.h"
#include "engine/ui/UiImage.h"

namespace Tarnok::testing {
namespace {

class CityCars : public CityWorld {
protected:
    explicit CityCars(const std::filesystem::path& content = ContentRoot()) : CityWorld(content) {}
    /// Puts the player down at `at` (controller off and on, as a portal does).
    void Teleport(glm::vec3 at) {
        Player* player = Player::Instance();
        ASSERT_NE(player, nullptr);
        PlayerController* c = player->controller.Get();
        ASSERT_NE(c, nullptr);
        c->SetEnabled(false);
        player->Object().SetPosition(at);
        c->SetEnabled(true);
    }
};

TEST_F(CityCars, InThroughTheEnterButtonDriveWithThePedalAndOutThroughTheGetOutButton) {
    LoadCity();
    ASSERT_EQ(State("vehicle.inReach"), "false");
    EXPECT_EQ(engine.FindObject("InVehicle"), nullptr) << "no car in reach at the start";
    Teleport({0.4f, 0.2f, -6.0f});  // beside the parked sedan
    ASSERT_TRUE(frames.StepUntil([this] { return State("vehicle.inReach") == "true"; }, 30));
    ASSERT_NE(engine.FindObject("InVehicle"), nullptr) << "the enter button shows";
    // Both car buttons show the sedan's baked picture.
    const auto picture = [this](const char* name) {
        const engine::GameObject* object = engine.FindObject(name);
        const engine::UiImage* image = object != nullptr ? object->Get<engine::UiImage>() : nullptr;
        return image != nullptr ? image->picture : std::string("(no ") + name + ")";
    };
    EXPECT_EQ(picture("InVehicleIcon"), "Icons/city/car_sedan.png");
    EXPECT_TRUE(std::filesystem::exists(ContentRoot() / "Icons/city/car_sedan.png"));

    ASSERT_TRUE(ui.Click("InVehicle")) << ui.LastProblem();
    frames.Step();
    EXPECT_EQ(picture("OutVehicleIcon"), "Icons/city/car_sedan.png");
    EXPECT_EQ(State("vehicle.driving"), "true");
    EXPECT_NE(State("views").find("VehicleView"), std::string::npos) << State("views");
    EXPECT_EQ(State("views").find("PlayerView"), std::string::npos) << State("views");
    const Vehicle* car = Player::Instance()->currVehicle.Get();
    ASSERT_NE(car, nullptr);
    const glm::vec3 start = car->Object().Position();
    EXPECT_EQ(car->Object().Tag(), "Player");

    ASSERT_TRUE(ui.PointerDown("Accelerate")) << ui.LastProblem();
    frames.RunFor(3.0);
    ASSERT_TRUE(ui.PointerUp("Accelerate")) << ui.LastProblem();
    const float driven = glm::distance(car->Object().Position(), start);
    EXPECT_GT(driven, 5.0f) << "the held pedal drives the car";
    frames.RunFor(1.0);

    ASSERT_TRUE(ui.Click("OutVehicle")) << ui.LastProblem();
    frames.Step(3);
    EXPECT_EQ(State("vehicle.driving"), "false");
    EXPECT_NE(State("views").find("PlayerView"), std::string::npos) << State("views");
    EXPECT_EQ(State("views").find("VehicleView"), std::string::npos) << State("views");
    EXPECT_EQ(car->Object().Tag(), "Untagged");
    EXPECT_TRUE(Player::Instance()->Object().ActiveSelf());
    EXPECT_EQ(State("message").find("载具异常"), std::string::npos) << State("message");
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 0u);
}

// Driven into another car's zone, the driven car's body draws that car's offer; the player
// keeps the car it drives, and once out the enter button shows the car it would enter.
TEST_F(CityCars, OutOfACarInsideAnotherCarsZoneTheEnterButtonShowsTheCarItEnters) {
    LoadCity();
    Teleport({0.4f, 0.2f, -6.0f});  // beside the parked sedan
    ASSERT_TRUE(frames.StepUntil([this] { return State("vehicle.inReach") == "true"; }, 30));
    ASSERT_TRUE(ui.Click("InVehicle")) << ui.LastProblem();
    frames.Step();
    Player* player = Player::Instance();
    const Vehicle* sedan = player->currVehicle.Get();
    ASSERT_NE(sedan, nullptr);
    Vehicle* coupe = nullptr;
    for (VehicleCar* car : engine.FindAll<VehicleCar>())
        if (car->icon == "Icons/city/car_coupe.png") coupe = car;
    ASSERT_NE(coupe, nullptr);
    coupe->Object().SetPosition(sedan->Object().Position() + glm::vec3(3.0f, 0.0f, 0.0f));
    frames.Step(3);
    ASSERT_EQ(player->currVehicle.Get(), sedan) << "the car being driven stays the player's";
    ASSERT_TRUE(ui.Click("OutVehicle")) << ui.LastProblem();
    for (int frame = 0; frame < 5; ++frame) {
        const engine::GameObject* button = engine.FindObject("InVehicle");
        const Vehicle* offered = player->currVehicle.Get();
        ASSERT_EQ(button != nullptr, offered != nullptr) << "frame " << frame;
        const engine::UiImage* icon = ui.Get<engine::UiImage>("InVehicleIcon");
        if (offered != nullptr && icon != nullptr) {
            EXPECT_EQ(icon->picture, offered->icon) << "frame " << frame;
        }
        frames.Step();
    }
}

TEST_F(CityCars, LiftingTheCarWithTheGravityToolHidesTheEnterButtonUntilItIsSetDown) {
    LoadCity();
    Teleport({0.4f, 0.2f, -6.0f});  // beside the sedan
    ASSERT_TRUE(frames.StepUntil([this] { return State("vehicle.inReach") == "true"; }, 30));
    Player::Instance()->controller.Get()->SetViewAngle(90.0f, 20.0f);  // at the car
    ASSERT_TRUE(ui.Click("SwitchWeapon_Gravity")) << ui.LastProblem();
    frames.Step(60);  // the view eases round
    ASSERT_EQ(State("player.weapon"), "Gravity");
    ASSERT_NE(engine.FindObject("InVehicle"), nullptr);
    ASSERT_TRUE(ui.Click("TakeObj")) << ui.LastProblem();
    frames.Step(3);
    EXPECT_EQ(engine.FindObject("InVehicle"), nullptr) << "lifted: no car offered";
    EXPECT_EQ(State("vehicle.inReach"), "false");
    ASSERT_TRUE(ui.Click("PutObj")) << ui.LastProblem();
    ASSERT_TRUE(frames.StepUntil([this] { return State("vehicle.inReach") == "true"; }, 120))
        << "set down beside the player, the zone offers it again";
    EXPECT_NE(engine.FindObject("InVehicle"), nullptr);
}

/// The object called `name`, active or not (FindObject sees active ones only).
engine::GameObject* AnyNamed(const engine::Engine& e, std::string_view name) {
    for (engine::GameObject* object : e.Objects())
        if (object->Name() == name) return object;
    return nullptr;
}

TEST_F(CityCars, TheCarStandPutsItsCarAtItsOffsetAtTheStartAndHidesAndThePlayerCanDriveIt) {
    LoadCity();
    engine::GameObject* stand = AnyNamed(engine, "Stand_CarStand");
    ASSERT_NE(stand, nullptr);
    EXPECT_FALSE(stand->ActiveSelf()) << "the stand hides once its car is out";
    GameHolder* holder = stand->Get<GameHolder>();
    ASSERT_NE(holder, nullptr);
    EXPECT_EQ(holder->Given(), 1);
    const glm::vec3 at = stand->Position() + holder->offset;
    const VehicleCar* standCar = nullptr;
    for (const VehicleCar* car : engine.FindAll<VehicleCar>()) {
        const glm::vec3 p = car->Object().Position();
        if (glm::distance(glm::vec2(p.x, p.z), glm::vec2(at.x, at.z)) < 0.5f) standCar = car;
    }
    ASSERT_NE(standCar, nullptr) << "a car at the stand's position + offset";
    EXPECT_GT(glm::dot(standCar->Object().Up(), glm::vec3(0, 1, 0)), 0.95f) << "upright";
    EXPECT_GT(glm::dot(standCar->Object().Forward(), stand->Forward()), 0.99f)
        << "with the stand's rotation";
    const auto* unit = standCar->Object().Get<SandboxVehicle>();
    ASSERT_NE(unit, nullptr);
    EXPECT_TRUE(unit->inited);
    EXPECT_EQ(State("fighting"), "false");

    // Walking onto the hidden stand gives nothing more.
    const std::size_t cars = engine.FindAll<VehicleCar>().size();
    Teleport(stand->Position() + glm::vec3(0.0f, 0.2f, 0.0f));
    frames.Step(10);
    EXPECT_EQ(engine.FindAll<VehicleCar>().size(), cars);
    EXPECT_EQ(holder->Given(), 1);

    Teleport(at + glm::vec3(-2.0f, -0.8f, 0.0f));
    ASSERT_TRUE(frames.StepUntil([this] { return State("vehicle.inReach") == "true"; }, 30));
    ASSERT_EQ(Player::Instance()->currVehicle.Get(), standCar) << "the stand's car";
    ASSERT_TRUE(ui.Click("InVehicle")) << ui.LastProblem();
    frames.Step();
    EXPECT_EQ(State("vehicle.driving"), "true");
}

TEST_F(CityCars, ACarStandWithoutATemplateHidesAndGivesNothing) {
    LoadCity();
    engine::GameObject* stand = AnyNamed(engine, "Stand_CarStand");
    ASSERT_NE(stand, nullptr);
    GameHolder* holder = stand->Get<GameHolder>();
    const std::size_t carsBefore = engine.FindAll<VehicleCar>().size();
    holder->prefab = {};
    stand->SetActive(true);
    log.Clear();
    holder->InitHolderReward();
    EXPECT_FALSE(stand->ActiveSelf());
    EXPECT_TRUE(Logged(engine::LogLevel::Warning, "has no car template"));
    stand->SetActive(true);
    holder->GetHolderReward();
    EXPECT_EQ(engine.FindAll<VehicleCar>().size(), carsBefore);
}

/// The committed content, but the sedan's row of cars.json with a top speed of 0 and a drift
/// multiplier of -1.
std::filesystem::path ContentWithBadSedan() {
    namespace fs = std::filesystem;
    const fs::path root =
        fs::temp_directory_path() / ("city_bad_sedan_" + std::to_string(::getpid()));
    fs::remove_all(root);
    // A copy (the packaged files refuse links that lead out of their folder): about 7 MB.
    fs::copy(ContentRoot(), root, fs::copy_options::recursive);
    std::ifstream in(ContentRoot() / "tables" / "city" / "cars.json");
    std::stringstream whole;
    whole << in.rdbuf();
    std::string text = whole.str();
    const std::string sedanEnd = "\"health\": 300, \"atkDamage\": 50}";
    const std::size_t at = text.find(sedanEnd);
    if (at != std::string::npos)
        text.replace(at, sedanEnd.size(),
                     "\"health\": 300, \"atkDamage\": 50, \"maxSpeed\": 0, "
                     "\"handbrakeDriftMultiplier\": -1}");
    std::ofstream(root / "tables" / "city" / "cars.json") << text;
    return root;
}

class CityBadSedan : public CityCars {
protected:
    CityBadSedan() : CityCars(ContentWithBadSedan()) {}
    ~CityBadSedan() override { std::filesystem::remove_all(files->Root()); }
};

TEST_F(CityBadSedan, TheCityBuildsWithAWarningAndTheSedanStillDrives) {
    LoadCity();
    for (const char* field : {"maxSpeed", "handbrakeDriftMultiplier"}) {
        bool named = false;
        for (const std::string& text : log.Texts(engine::LogLevel::Warning))
            named = named || (text.find("tables/city/cars.json") != std::string::npos &&
                              text.find("Sedan") != std::string::npos &&
                              text.find(field) != std::string::npos);
        EXPECT_TRUE(named) << field;
    }
    Teleport({0.4f, 0.2f, -6.0f});  // beside the parked sedan
    ASSERT_TRUE(frames.StepUntil([this] { return State("vehicle.inReach") == "true"; }, 30));
    ASSERT_TRUE(ui.Click("InVehicle")) << ui.LastProblem();
    frames.Step();
    auto* car = dynamic_cast<VehicleCar*>(Player::Instance()->currVehicle.Get());
    ASSERT_NE(car, nullptr);
    EXPECT_EQ(car->maxSpeed, 90);
    EXPECT_EQ(car->handbrakeDriftMultiplier, 5);
    const glm::vec3 start = car->Object().Position();
    ASSERT_TRUE(ui.PointerDown("Accelerate")) << ui.LastProblem();
    frames.RunFor(2.0);
    ASSERT_TRUE(ui.PointerUp("Accelerate")) << ui.LastProblem();
    EXPECT_GT(glm::distance(car->Object().Position(), start), 3.0f);
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 0u);
}

// The car screen's pedal, steering and handbrake buttons hold their GameInput flag while
// pressed and stay where they are under a sliding thumb.
TEST_F(CityCars, TheCarButtonsHoldTheirFlagAndStayPutUnderASlidingThumb) {
    LoadCity();
    Teleport({0.4f, 0.2f, -6.0f});  // beside the parked sedan
    ASSERT_TRUE(frames.StepUntil([this] { return State("vehicle.inReach") == "true"; }, 30));
    ASSERT_TRUE(ui.Click("InVehicle")) << ui.LastProblem();
    frames.Step();
    const std::pair<const char*, bool (*)()> buttons[] = {
        {"Accelerate", &GameInput::Accelerate}, {"Brake", &GameInput::Brake},
        {"TurnLeft", &GameInput::TurnLeft},     {"TurnRight", &GameInput::TurnRight},
        {"Handbrake", &GameInput::Handbrake},
    };
    for (const auto& [name, held] : buttons) {
        const std::optional<glm::vec2> centre = ui.CentreOf(name);
        ASSERT_TRUE(centre) << ui.LastProblem();
        ui.PointerDown(*centre);
        frames.Step();
        EXPECT_TRUE(held()) << name;
        ui.Drag(*centre + glm::vec2(50.0f, 35.0f));
        frames.Step();
        EXPECT_TRUE(held()) << name << " held through the slide";
        EXPECT_EQ(ui.CentreOf(name), centre) << name << " moved under the thumb";
        ui.PointerUp(*centre + glm::vec2(50.0f, 35.0f));
        frames.Step();
        EXPECT_FALSE(held()) << name;
        EXPECT_EQ(ui.CentreOf(name), centre) << name;
    }
}

// The box's vehicles list holds the three cars; the free sedan, chosen there, is put down by
// the gravity tool's place shot as a car from the pool, the player gets in and out of it, and
// the erase button takes it back.
TEST_F(CityCars, ACarFromTheBoxIsPlacedByThePlaceShotDrivenAndTakenBackByErase) {
    LoadCity();
    ASSERT_TRUE(ui.Click("boxBtn")) << ui.LastProblem();
    ASSERT_TRUE(ui.Click("toggleVehicles")) << ui.LastProblem();
    frames.Step();
    const engine::GameObject* list = engine.FindObject("List_toggleVehicles");
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->FindChild("Empty"), nullptr) << "the list is not empty";
    for (const auto& [entry, icon] : {std::pair{"Vehicle_Sedan", "Icons/city/car_sedan.png"},
                                      {"Vehicle_Pickup", "Icons/city/car_pickup.png"},
                                      {"Vehicle_Coupe", "Icons/city/car_coupe.png"}}) {
        const engine::GameObject* card = list->FindChild(entry);
        ASSERT_NE(card, nullptr) << entry;
        const engine::GameObject* picture = card->FindChild("img");
        const engine::UiImage* img = picture != nullptr ? picture->Get<engine::UiImage>() : nullptr;
        EXPECT_EQ(img != nullptr ? img->picture : std::string("(no picture)"), icon) << entry;
    }
    ASSERT_EQ(State("destroyScore"), "0");
    ASSERT_TRUE(ui.Click("Vehicle_Pickup")) << ui.LastProblem();
    frames.Step();
    EXPECT_EQ(State("message"), "当前钻石不足") << "the pickup costs destroy score";
    ASSERT_TRUE(ui.Click("Vehicle_Sedan")) << ui.LastProblem();
    NewSandboxMgr* mgr = NewSandboxMgr::Instance();
    ASSERT_EQ(mgr->SelectedType(), SandboxType::Vehicle);
    ASSERT_TRUE(ui.Click("BoxCloseBtn")) << ui.LastProblem();
    frames.RunFor(0.6);  // the gravity tool comes up
    ASSERT_EQ(State("player.weapon"), "Gravity");

    const std::size_t carsBefore = engine.FindAll<VehicleCar>().size();
    ASSERT_TRUE(ui.PointerDown("AttackEvent")) << ui.LastProblem();
    frames.Step();
    ASSERT_TRUE(ui.PointerUp("AttackEvent")) << ui.LastProblem();
    ASSERT_TRUE(frames.StepUntil([&] { return mgr->lastPlaced.Get() != nullptr; }, 60))
        << "the place shot puts the car down: " << State("message");
    auto* unit = dynamic_cast<SandboxVehicle*>(mgr->lastPlaced.Get());
    ASSERT_NE(unit, nullptr) << "a car, not another unit";
    EXPECT_TRUE(unit->inited);
    EXPECT_EQ(unit->Object().Name().find("Car_Sedan"), 0u) << unit->Object().Name();
    EXPECT_EQ(engine.FindAll<VehicleCar>().size(), carsBefore + 1);
    EXPECT_EQ(State("units.allies"), "0") << "cars are not listed as fighters";
    EXPECT_EQ(mgr->Count(SandboxType::Vehicle), 0);
    frames.RunFor(2.0);  // it settles on its wheels
    const engine::ObjectRef placed = unit->ObjectHandle();
    const engine::Ref<SandboxVehicle> placedUnit(unit);
    const glm::vec3 at = unit->Object().Position();
    EXPECT_GT(glm::dot(unit->Object().Up(), glm::vec3(0, 1, 0)), 0.95f) << "upright";
    EXPECT_GT(at.y, 0.0f) << "on the street, not through it";

    Teleport(at + unit->Object().Right() * -2.0f + glm::vec3(0.0f, 0.2f, 0.0f));
    ASSERT_TRUE(frames.StepUntil([this] { return State("vehicle.inReach") == "true"; }, 30));
    ASSERT_EQ(Player::Instance()->currVehicle.Get(), unit->vehicle.Get()) << "the placed car";
    ASSERT_TRUE(ui.Click("InVehicle")) << ui.LastProblem();
    frames.Step();
    EXPECT_EQ(State("vehicle.driving"), "true");
    ASSERT_TRUE(ui.Click("OutVehicle")) << ui.LastProblem();
    frames.Step(3);
    EXPECT_EQ(State("vehicle.driving"), "false");

    ASSERT_TRUE(ui.Click("eraseBtn")) << ui.LastProblem();  // the match's free erase
    frames.Step(2);
    EXPECT_TRUE(placed.Get() == nullptr || !placed.Get()->ActiveSelf())
        << "the erase took the car back to the pool";
    if (const SandboxVehicle* gone = placedUnit.Get()) {
        EXPECT_FALSE(gone->inited);
    }
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 0u);
}

}  // namespace
}  // namespace Tarnok::testing
