// The Game scene's screen: control sets, popups, sandbox panel, messages and guide.
#include "classic/game/GameScreen.h"

#include <string>
#include <vector>

#include "classic/ControlTool.h"
#include "classic/DataMgr.h"
#include "classic/MessageMgr.h"
#include "classic/game/CrosshairTool.h"
#include "classic/game/GameCanvas.h"
#include "classic/game/GuideMgr.h"
#include "classic/game/PlayerActor.h"
#include "classic/sandbox/SandboxUIItem.h"
#include "classic/sandbox/SandboxUIParent.h"
#include "classic/scenes/HubWidgets.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/HoleMask.h"
#include "engine/ui/Panel.h"
#include "engine/ui/PointerEvents.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/UiBuild.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiRect.h"
#include "engine/ui/VirtualJoystick.h"

namespace Classic {

namespace {

namespace ui = engine::ui;
namespace w = widgets;

// A vehicle button held down: the press raises its Down event, the release (or a cancel, or
// the finger sliding off) its Up event, through GameCanvas::Event_Click.
class EventButton final : public engine::ComponentOf<EventButton>,
                          public engine::PointerDownListener,
                          public engine::PointerUpListener,
                          public engine::PointerCancelListener {
public:
    // Event names passed to Event_Click, for example ShootDown and ShootUp.
    std::string down;
    std::string up;
    // True from the press until its first release; it pairs each Up event with one Down event.
    bool held = false;
    void OnPointerDown(const engine::PointerEvent&) override {
        held = true;
        if (GameCanvas* canvas = GameCanvas::Instance()) canvas->Event_Click(down);
    }
    void OnPointerUp(const engine::PointerEvent&) override { Release(); }
    void OnPointerCancel(const engine::PointerEvent&) override { Release(); }
    // Hiding the control set in mid-press counts as a release, so a held action such as firing is
    // not left running.
    void OnDisabled() override { Release(); }

private:
    // Up, cancel and disable can all end the same press; the first clears `held` and the others
    // return early. The flag is cleared before the event is raised, so a handler that disables
    // this button re-enters here without a second Up event.
    void Release() {
        if (!held) return;
        held = false;
        if (GameCanvas* canvas = GameCanvas::Instance()) canvas->Event_Click(up);
    }
};

// Whether a panel takes touches.
void Touches(engine::GameObject* object, bool on) {
    // A null object, or one without a Panel, is left as it is.
    if (engine::Panel* panel = object != nullptr ? object->Get<engine::Panel>() : nullptr) {
        panel->raycastTarget = on;
    }
}

// The stick's base is faint at 10% opacity and its knob stronger at 55%, so the thumb position
// stands out over the game.
constexpr engine::Color kPad{0.95f, 0.95f, 1.0f, 0.10f};
constexpr engine::Color kKnob{0.85f, 0.88f, 0.95f, 0.55f};

// Working state shared by the builders below. `screen` refers to the local of BuildGameScreen, so
// a Build must not outlive that call, and button handlers capture their own Ref instead of it. The
// two button pointers are set in CharacterControls and read in Guide.
struct Build {
    engine::Engine& e;
    const GameTables& tables;
    GameScreen& screen;
    GameCanvas& canvas;
    GuideMgr& guide;
    engine::GameObject* sandboxBtn = nullptr;
    engine::GameObject* mainGunBtn = nullptr;
};

// Adds a listener beside the button's own action, which still runs. The handle is resolved at the
// click, so a destroyed button or an absent guide makes the listener do nothing.
void GuideClickOn(engine::Button* button) {
    engine::ObjectRef self = button->Object().Handle();
    button->onClick.AddListener([self] {
        GuideMgr* guide = GuideMgr::Instance();
        const engine::GameObject* clicked = self.Get();
        if (guide != nullptr && clicked != nullptr) guide->GuideClick(*clicked);
    });
}

// `objectName` names the object for lookups such as the guide's, while `clickName` is what
// Button_Click receives. They can differ (Sandbox_Btn sends Sandbox), and two buttons may send the
// same name, as Home does from the setting and death popups.
engine::Button* CanvasButton(Build& b, const std::string& objectName, const std::string& clickName,
                             engine::GameObject* parent, glm::vec2 at, glm::vec2 size,
                             const std::string& key, engine::Color color) {
    GameCanvas* canvas = &b.canvas;
    engine::Ref<GameCanvas> ref(canvas);
    return w::Button(b.e, objectName, parent, at, size, key, color, [ref, clickName] {
        if (GameCanvas* c = ref.Get()) c->Button_Click(clickName);
    });
}

// The knob is 42% of the base: a stick of 320 gets a knob of 134.4. The joystick component sits on
// the base and moves the knob through `handle`.
engine::VirtualJoystick* Stick(Build& b, const std::string& name, engine::GameObject* parent,
                               glm::vec2 at, float size) {
    engine::GameObject* base = ui::MakeRect(b.e, name, parent, {0.5f, 0.5f}, at, {size, size});
    base->Add<engine::UiImage>()->color = kPad;
    engine::GameObject* knob = ui::MakeRect(b.e, name + "_Handle", base, {0.5f, 0.5f}, {0, 0},
                                            {size * 0.42f, size * 0.42f});
    engine::UiImage* image = knob->Add<engine::UiImage>();
    image->color = kKnob;
    // The knob lies over the base, so it gives up touches to let the press reach the object with
    // the joystick.
    image->raycastTarget = false;
    engine::VirtualJoystick* stick = base->Add<engine::VirtualJoystick>();
    stick->handle = knob->Get<engine::UiRect>();
    return stick;
}

// A button for actions that last as long as the finger stays down; it carries an EventButton, not
// a Button, since it needs both the press and the release.
engine::GameObject* HoldButton(Build& b, const std::string& name, engine::GameObject* parent,
                               glm::vec2 at, glm::vec2 size, const std::string& key,
                               engine::Color color, const char* down, const char* up) {
    engine::GameObject* object = ui::MakeRect(b.e, name, parent, {0.5f, 0.5f}, at, size);
    object->Add<engine::UiImage>()->color = color;
    // The text is 36% of the button's height, at most 44: a height of 120 gives 43.2, while 180
    // would give 64.8 and is held to 44.
    w::Label(b.e, name + "_Text", object, {0, 0}, size, key, std::min(size.y * 0.36f, 44.0f));
    // The label covers the whole button, so its touches are turned off to let the press land on
    // the object that carries the EventButton.
    if (engine::GameObject* label = object->FindChild(name + "_Text")) {
        if (engine::Text* text = label->Get<engine::Text>()) text->raycastTarget = false;
    }
    EventButton* events = object->Add<EventButton>();
    events->down = down;
    events->up = up;
    return object;
}

// A full-size container under the root. It is left active, unlike a popup; the caller stores it in
// the canvas's `controls`, where 0 is the character, 1 the ship and 2 the turret.
engine::GameObject* ControlSet(Build& b, const char* name) {
    engine::GameObject* set = ui::MakeFill(b.e, name, b.screen.root.Get());
    return set;
}

void CharacterControls(Build& b) {
    engine::GameObject* set = ControlSet(b, "Controls_CHARACTER");
    b.canvas.controls[0] = set;
    // Anchored to the right edge: 960 wide and centred 480 inside it, the pad reaches exactly to
    // the edge. Shoot and Gravy are its children, so their positions count from its centre.
    engine::GameObject* look =
        ui::MakeRect(b.e, "LookPad", set, {1.0f, 0.5f}, {-480, -60}, {960, 960});
    // Alpha 0 keeps the pad unseen; the image is there to give it a surface for touches.
    look->Add<engine::UiImage>()->color = {1, 1, 1, 0.0f};
    b.screen.lookPad = look;
    b.canvas.characterLooked = look;
    // On a canvas 1920 wide the pad's centre is at (480, -60) from the middle, so the offset (300,
    // -250) puts this button at (780, -310).
    engine::GameObject* shoot =
        ui::MakeRect(b.e, "Shoot_Btn", look, {0.5f, 0.5f}, {300, -250}, {190, 190});
    shoot->Add<engine::UiImage>()->color = {0.90f, 0.30f, 0.25f, 0.85f};
    w::Label(b.e, "Shoot_Btn_Text", shoot, {0, 0}, {190, 190}, "game_shoot", 44);
    b.screen.shootBtn = shoot;
    engine::GameObject* gravy =
        ui::MakeRect(b.e, "Gravy_Btn", look, {0.5f, 0.5f}, {90, -330}, {160, 160});
    gravy->Add<engine::UiImage>()->color = {0.30f, 0.70f, 0.95f, 0.85f};
    w::Label(b.e, "Gravy_Btn_Text", gravy, {0, 0}, {160, 160}, "game_place", 40);
    b.screen.gravyBtn = gravy;
    b.canvas.gravyBtn = gravy;
    engine::GameObject* light =
        w::Panel(b.e, "GravyLight", gravy, {0, 90}, {120, 14}, {0.4f, 1.0f, 0.5f, 1});
    // Starts dark and is switched by GameSandboxLink::ShowGravyLight. As a child of the gravity
    // button it also vanishes when that button is hidden.
    light->SetActive(false);
    b.canvas.gravyLight = light;
    b.screen.moveStick = &Stick(b, "MoveStick", set, {-700, -300}, 320)->Object();
    engine::GameObject* jump =
        ui::MakeRect(b.e, "Jump_Btn", set, {0.5f, 0.5f}, {820, -120}, {150, 150});
    jump->Add<engine::UiImage>()->color = {0.35f, 0.80f, 0.45f, 0.85f};
    w::Label(b.e, "Jump_Btn_Text", jump, {0, 0}, {150, 150}, "game_jump", 40);
    b.screen.jumpBtn = jump;

    // Weapons, top right; the offer and the energy reward beside them.
    engine::Ref<GameCanvas> ref(&b.canvas);
    // `place` is the slot given to SwitchWeapon: 0, 1 and 2 from left to right. The handler copies
    // it and looks the player up at the press, so the buttons hold no pointer to a character,
    // which is built after this screen.
    auto weaponButton = [&](const char* name, const char* key, glm::vec2 at, int place) {
        engine::Button* button = w::Button(b.e, name, set, at, {170, 110}, key, w::kCard, [place] {
            if (PlayerActor* player = PlayerActor::Current()) player->SwitchWeapon(place);
        });
        return button;
    };
    weaponButton("Gravy", "game_weapon_gravy", {380, 460}, 0);
    engine::Button* mainGun = weaponButton("MainGun", "game_weapon_main", {570, 460}, 1);
    GuideClickOn(mainGun);
    b.mainGunBtn = &mainGun->Object();
    weaponButton("OtherGun", "game_weapon_other", {760, 460}, 2);
    // The icon and the ammo text are placeholders until SetWeaponInfo in GameSandboxLink replaces
    // them.
    b.canvas.mainIcon =
        w::Picture(b.e, "WeaponIcon", set, {570, 330}, {200, 100}, "UI/classic/weapon_0.png");
    b.canvas.amount = w::Plain(b.e, "Ammo", set, {760, 330}, {170, 80}, "∞", 48);
    // The number given to GetReward names the offer: 0 the energy, 1 the weapon, 2 the titan.
    engine::Button* offer = w::Button(b.e, "WeaponReward", set, {840, 160}, {200, 150},
                                      "game_offer", w::kOrange, [ref] {
                                          if (GameCanvas* c = ref.Get()) c->GetReward(1);
                                      });
    // The label moves down to make room for the picture: it spans -75 to -35 in a button that
    // reaches from -75 to 75, and the picture spans -27.5 to 57.5.
    w::PlaceLabel(offer->Object(), {0, -55}, {200, 40}, 30);
    b.canvas.weaponImg = w::Picture(b.e, "WeaponOffer", &offer->Object(), {0, 15}, {170, 85}, "");
    // Index i must stay the picture weapon_i, so the list is filled in order up to kOfferCount.
    for (int i = 0; i < GameCanvas::kOfferCount; ++i) {
        b.canvas.weaponIcons.push_back("UI/classic/weapon_" + std::to_string(i) + ".png");
    }
    w::Button(b.e, "EnergyReward", set, {840, 0}, {200, 110}, "game_energy_reward", w::kBlue,
              [ref] {
                  if (GameCanvas* c = ref.Get()) c->GetReward(0);
              });
    engine::Button* titan =
        w::Button(b.e, "Titan", set, {-820, 120}, {220, 130}, "game_titan", w::kGreen, [ref] {
            if (GameCanvas* c = ref.Get()) c->GetReward(2);
        });
    b.canvas.titan = &titan->Object();

    // Top left: settings, the sandbox panel, erase, health.
    CanvasButton(b, "Setting", "Setting", set, {-840, 460}, {180, 100}, "hub_setting", w::kGrey);
    engine::Button* sandbox = CanvasButton(b, "Sandbox_Btn", "Sandbox", set, {-640, 460},
                                           {200, 100}, "game_sandbox", w::kOrange);
    GuideClickOn(sandbox);
    b.sandboxBtn = &sandbox->Object();
    engine::Button* erase =
        CanvasButton(b, "Erase", "Erase", set, {-440, 460}, {180, 100}, "game_erase", w::kRed);
    // The marker is handed out through the screen: BuildGameScene sets whether it shows at the
    // start and gives it to the sandbox.
    engine::UiImage* video = w::Picture(b.e, "EraseVideo", &erase->Object(), {70, 35}, {50, 40}, "",
                                        {1.0f, 0.85f, 0.2f, 1});
    b.screen.eraseVideo = &video->Object();
    w::Label(b.e, "HealthLabel", set, {-820, 340}, {160, 60}, "game_health", 40);
    b.canvas.health_Player =
        w::Plain(b.e, "HealthText", set, {-680, 340}, {140, 60}, "100", 44, w::kTitle);

    // Parented to the root and not to the character set, so hiding that set does not hide it. It
    // starts hidden, and GameSandboxLink::ClearVehicleEvents hides it again.
    engine::Button* enter = w::Button(b.e, "Enter", b.screen.root.Get(), {560, 40}, {220, 120},
                                      "game_enter", w::kGreen, [ref] {
                                          if (GameCanvas* c = ref.Get()) c->Event_Click("Enter");
                                      });
    enter->Object().SetActive(false);
    b.canvas.enterBtn = &enter->Object();
}

void VehicleControls(Build& b) {
    engine::Ref<GameCanvas> ref(&b.canvas);
    // Both vehicle sets get the same button and raise the same Exit event. The press handler
    // copies `ref`, because the locals of this function are gone by the time of a press.
    auto exitButton = [&](engine::GameObject* set) {
        w::Button(b.e, "Exit", set, {-840, 460}, {200, 100}, "game_exit", w::kGrey, [ref] {
            if (GameCanvas* c = ref.Get()) c->Event_Click("Exit");
        });
    };
    engine::GameObject* ship = ControlSet(b, "Controls_SHIP");
    b.canvas.controls[1] = ship;
    b.canvas.shipMovement = Stick(b, "ShipStick", ship, {-700, -300}, 320);
    b.canvas.shipLooked = Stick(b, "ShipLook", ship, {420, -260}, 360);
    exitButton(ship);
    HoldButton(b, "ShipFire", ship, {800, -300}, {180, 180}, "game_shoot",
               {0.90f, 0.30f, 0.25f, 0.85f}, "ShootDown", "ShootUp");
    HoldButton(b, "ShipLeft", ship, {-860, 60}, {140, 120}, "game_roll_left", w::kCard,
               "RotateLeftDown", "RotateLeftUp");
    HoldButton(b, "ShipRight", ship, {-700, 60}, {140, 120}, "game_roll_right", w::kCard,
               "RotateRightDown", "RotateRightUp");
    // Groups the nitro button and its gauge under one object, so switching `bsActive` shows or
    // hides both together.
    engine::GameObject* boost = ui::MakeFill(b.e, "BoostControl", ship);
    b.canvas.bsActive = boost;
    HoldButton(b, "ShipNitro", boost, {800, -60}, {160, 140}, "game_nitro", w::kOrange, "NitroDown",
               "NitroUp");
    engine::UiImage* gauge = w::Bar(b.e, "NitroBar", boost, {0, 440}, {600, 30}, w::kOrange);
    b.canvas.nitro = gauge;
    w::Label(b.e, "ShipHealthLabel", ship, {-560, 460}, {200, 60}, "game_ship_health", 40);
    b.canvas.health_Ship =
        w::Plain(b.e, "ShipHealthText", ship, {-400, 460}, {140, 60}, "100", 44, w::kTitle);

    engine::GameObject* turret = ControlSet(b, "Controls_TURRET");
    b.canvas.controls[2] = turret;
    b.canvas.turretLooked = Stick(b, "TurretLook", turret, {-600, -260}, 360);
    exitButton(turret);
    // Raises the same event names as ShipFire, so a listener cannot tell the ship from the turret
    // by the name alone.
    HoldButton(b, "TurretFire", turret, {780, -280}, {200, 200}, "game_shoot",
               {0.90f, 0.30f, 0.25f, 0.85f}, "ShootDown", "ShootUp");

    // The crosshair, over every set.
    engine::GameObject* cross =
        ui::MakeRect(b.e, "Crosshair", b.screen.root.Get(), {0.5f, 0.5f}, {0, 0}, {60, 60});
    engine::GameObject* line =
        w::Panel(b.e, "CrosshairLine", cross, {0, 0}, {60, 6}, {1, 1, 1, 0.9f});
    // The crosshair sits in the middle of the screen above the control sets; with touches on, its
    // line and dot would take presses meant for what lies beneath.
    Touches(line, false);
    Touches(w::Panel(b.e, "CrosshairDot", cross, {0, 0}, {8, 8}, {1, 0.3f, 0.3f, 1}), false);
    CrosshairTool* tool = cross->Add<CrosshairTool>();
    tool->line = line;
    b.canvas.crosshair = tool;
}

// Returns the full-screen shade, not the box. The box is named `name` plus "_Box", and callers
// fetch it with FindChild under that name, so the suffix must stay in step with them. The popup
// starts hidden.
engine::GameObject* Popup(Build& b, const char* name, glm::vec2 size) {
    engine::GameObject* shade =
        w::Panel(b.e, name, b.screen.root.Get(), {0, 0}, {1920, 1080}, {0, 0, 0, 0.55f});
    w::Panel(b.e, std::string(name) + "_Box", shade, {0, 0}, size, w::kPanel);
    shade->SetActive(false);
    return shade;
}

void SettingPopup(Build& b) {
    engine::GameObject* popup = Popup(b, "Popup_SETTING", {1300, 900});
    // Slots in `popups`: 0 the settings, 1 the sandbox, 2 the death popup. Guide below relies on
    // slot 1.
    b.canvas.popups[0] = popup;
    engine::GameObject* box = popup->FindChild("Popup_SETTING_Box");
    w::Label(b.e, "SettingTitle", box, {0, 370}, {800, 100}, "hub_setting", 64, w::kTitle);
    struct Row {
        const char* name;
        const char* key;
        CONTROL_TYPE type;
        float min, max;
    };
    const Row rows[] = {
        {"ViewSlider", "setting_view", CONTROL_TYPE::VIEW, 0, 10},
        {"SoundSlider", "setting_sound", CONTROL_TYPE::SOUND, 0, 100},
        {"SensitivitySlider", "setting_sensitivity", CONTROL_TYPE::SENSITIVITY, 1, 30}};
    // Rows go down by 120: the sliders sit at 230, 110 and -10, which leaves `y` at -130 for the
    // vibration row after the loop. A fourth slider would push vibration to -250, close to the
    // buttons at -350.
    float y = 230;
    for (const Row& row : rows) {
        w::Label(b.e, std::string(row.name) + "_Label", box, {-430, y}, {320, 80}, row.key, 44);
        engine::Slider* slider = ui::MakeSlider(b.e, row.name, box, {60, y}, {560, 44},
                                                {0.08f, 0.10f, 0.18f, 1}, w::kOrange);
        // The range and whole-number steps are set before the ControlTool is added, so the tool
        // meets a slider that is already configured.
        slider->SetRange(row.min, row.max);
        slider->wholeNumbers = true;
        // The type tells the tool which setting this slider stands for; `textCom` is the text
        // beside it for the value.
        ControlTool* tool = slider->Object().Add<ControlTool>();
        tool->type = row.type;
        tool->textCom =
            w::Plain(b.e, std::string(row.name) + "_Value", box, {450, y}, {160, 80}, "", 44);
        y -= 120;
    }
    w::Label(b.e, "Vibration_Label", box, {-430, y}, {320, 80}, "setting_vibration", 44);
    // The text given at creation is the authored one; Localise then ties the toggle to the same
    // key.
    engine::Toggle* vibration =
        ui::MakeToggle(b.e, "VibrationToggle", box, {60, y}, {260, 90}, w::Authored("setting_on"));
    w::Localise(vibration->Object(), "setting_on");
    vibration->Object().Add<ControlTool>()->type = CONTROL_TYPE::VIBRATION;
    CanvasButton(b, "Home", "Home", box, {-450, -350}, {240, 100}, "game_home", w::kGrey);
    CanvasButton(b, "Retry", "Retry", box, {-180, -350}, {240, 100}, "game_retry", w::kBlue);
    CanvasButton(b, "ModeRun", "ModeRun", box, {90, -350}, {240, 100}, "mode_run", w::kGreen);
    CanvasButton(b, "ModeStar", "ModeStar", box, {360, -350}, {240, 100}, "mode_star", w::kOrange);
    CanvasButton(b, "SettingClose", "SettingClose", box, {560, 370}, {140, 90}, "hub_close",
                 w::kGrey);
}

// In the order of ITEM_TYPE, since the index is cast to it. The names serve as the tab buttons'
// object names and, after "Tab_", as the pages' names; Guide finds Paper and Allies by these
// strings, so a rename must be made there too.
constexpr const char* kTabNames[7] = {"Paper",        "Enemies",  "Allies", "Ships",
                                      "Construction", "Syringes", "Others"};
// Runs parallel to kTabNames: the same index must mean the same tab.
constexpr const char* kTabKeys[7] = {"game_tab_paper", "game_tab_enemies",      "game_tab_allies",
                                     "game_tab_ships", "game_tab_construction", "game_tab_syringes",
                                     "game_tab_others"};

void SandboxPopup(Build& b) {
    engine::GameObject* popup = Popup(b, "Popup_SANDBOX", {1500, 880});
    b.canvas.popups[1] = popup;
    engine::GameObject* box = popup->FindChild("Popup_SANDBOX_Box");
    w::Label(b.e, "SandboxTitle", box, {-500, 370}, {500, 100}, "game_sandbox", 60, w::kTitle);
    engine::Button* close = CanvasButton(b, "Close_Btn", "SandboxClose", box, {640, 370},
                                         {160, 100}, "hub_close", w::kGrey);
    GuideClickOn(close);
    // Filled by the first loop and then copied into each tab button's handler, so the tab buttons
    // have to be made after all the pages.
    std::array<engine::ObjectRef, 7> pages;
    for (int t = 0; t < 7; ++t) {
        const ITEM_TYPE type = static_cast<ITEM_TYPE>(t);
        engine::GameObject* page = ui::MakeRect(b.e, std::string("Tab_") + kTabNames[t], box,
                                                {0.5f, 0.5f}, {0, -70}, {1440, 600});
        // All pages start hidden; a tab button's handler shows one.
        page->SetActive(false);
        SandboxUIParent* tab = page->Add<SandboxUIParent>();
        tab->type = type;
        b.screen.tabs[static_cast<std::size_t>(t)] = tab;
        pages[static_cast<std::size_t>(t)] = page;
        const std::vector<SandboxEntryRow> rows = b.tables.Tab(type);
        for (std::size_t i = 0; i < rows.size(); ++i) {
            const SandboxEntryRow& row = rows[i];
            // Five entries to a row, 280 apart, with rows 290 apart. Entry 7 is column 2 of row 1:
            // x is -560 + 560 = 0 and y is 140 - 290 = -150.
            const glm::vec2 at(-560.0f + 280.0f * static_cast<float>(i % 5),
                               140.0f - 290.0f * static_cast<float>(i / 5));
            // The number is the position in the tab, counted from 0, and Guide looks up
            // "SelectItem (2)" by it. The table's own index is separate and goes into
            // `item->index` below.
            const std::string name = "SelectItem (" + std::to_string(i) + ")";
            engine::GameObject* entry = ui::MakeRect(b.e, name, page, {0.5f, 0.5f}, at, {250, 260});
            entry->Add<engine::UiImage>()->color = w::kCard;
            engine::Button* press = entry->Add<engine::Button>();
            engine::GameObject* selected =
                w::Panel(b.e, "Selected", entry, {0, 0}, {250, 260}, {1.0f, 0.84f, 0.3f, 0.35f});
            // The highlight covers the whole entry, so it must let touches through to the button
            // beneath.
            Touches(selected, false);
            engine::UiImage* icon = w::Picture(b.e, "Icon", entry, {0, 30}, {200, 150}, row.icon);
            // Without a picture the tile gets a colour by tab, from (0.30, 0.45, 0.70) on tab 0 to
            // (0.78, 0.45, 0.34) on tab 6.
            if (row.icon.empty())
                icon->color = {0.30f + 0.08f * static_cast<float>(t), 0.45f,
                               0.70f - 0.06f * static_cast<float>(t), 1};
            engine::GameObject* nameRow =
                ui::MakeRect(b.e, "Name", entry, {0.5f, 0.5f}, {0, -90}, {240, 60});
            w::Plain(b.e, "Name_Text", nameRow, {0, 0}, {240, 60}, row.name, 36);
            engine::UiImage* video =
                w::Picture(b.e, "Video", entry, {95, 100}, {50, 40}, "", {1.0f, 0.85f, 0.2f, 1});
            // The video marker shows just on entries whose table row is marked as a reward.
            video->Object().SetActive(row.reward);
            SandboxUIItem* item = entry->Add<SandboxUIItem>();
            item->reward = row.reward;
            item->img = row.icon;
            item->index = row.index;
            item->name = row.name;
            item->type = type;
            // The link goes both ways: the item knows its tab, and the tab lists its items in
            // table order.
            item->parent = tab;
            tab->items.push_back(item);
            engine::Ref<SandboxUIItem> ref(item);
            press->onClick.AddListener([ref] {
                if (SandboxUIItem* it = ref.Get()) it->Clicked();
            });
            // Position 2 is the entry the guide points at in Paper and Allies. The listener goes
            // on the third entry of each tab that has one.
            if (i == 2) GuideClickOn(press);
        }
    }
    // Tab buttons: one page shown at a time; opening a page is what hands the tool over.
    for (int t = 0; t < 7; ++t) {
        engine::Button* button = w::Button(
            b.e, kTabNames[t], box, {-600.0f + 200.0f * static_cast<float>(t), 260}, {190, 90},
            kTabKeys[t], w::kBlue, [pages, t] {
                // The other pages close before the chosen one opens, so the old page's disabling
                // comes ahead of the new page's enabling. Pressing the tab of the open page leaves
                // it open, since its own index is skipped.
                for (int o = 0; o < 7; ++o) {
                    if (engine::GameObject* page = pages[static_cast<std::size_t>(o)].Get();
                        page && o != t)
                        page->SetActive(false);
                }
                if (engine::GameObject* page = pages[static_cast<std::size_t>(t)].Get())
                    page->SetActive(true);
            });
        // 0 is Paper and 2 is Allies, the two tabs the guide has rectangles for.
        if (t == 0 || t == 2) GuideClickOn(button);
    }
    // Tab 2 is Allies, whose entry 0 is the titan.
    b.canvas.titanParent = b.screen.tabs[2];
}

void DeathPopup(Build& b) {
    engine::GameObject* popup = Popup(b, "Popup_DEATH", {1000, 700});
    b.canvas.popups[2] = popup;
    engine::GameObject* box = popup->FindChild("Popup_DEATH_Box");
    w::Label(b.e, "DeathTitle", box, {0, 250}, {800, 110}, "game_death", 72, w::kRed);
    w::Picture(b.e, "DeathCoin", box, {-90, 100}, {90, 90}, "UI/classic/coin.png");
    b.canvas.text_ReviveCoin =
        w::Plain(b.e, "ReviveCoinText", box, {40, 100}, {200, 90}, "0", 60, w::kTitle);
    // Has the same place and size as ReviveReward below: one revive costs a coin, the other a
    // video. The canvas holds both objects so that it can switch between them.
    b.canvas.btn_Revive = &CanvasButton(b, "Revive", "Revive", box, {0, -60}, {420, 120},
                                        "game_revive_coin", w::kGreen)
                               ->Object();
    b.canvas.btn_Reward = &CanvasButton(b, "ReviveReward", "ReviveReward", box, {0, -60},
                                        {420, 120}, "game_revive_video", w::kOrange)
                               ->Object();
    CanvasButton(b, "Home", "Home", box, {-200, -230}, {300, 100}, "game_home", w::kGrey);
    CanvasButton(b, "Retry", "Retry", box, {200, -230}, {300, 100}, "game_retry", w::kBlue);
}

void Messages(Build& b) {
    // Made after the control sets and popups, so dialogs and toasts lie above them.
    engine::GameObject* holder = ui::MakeFill(b.e, "Messages", b.screen.root.Get());
    MessageMgr* messages = holder->Add<MessageMgr>();
    b.screen.messages = messages;
    engine::GameObject* dialog =
        w::Panel(b.e, "Dialog", holder, {0, 0}, {1920, 1080}, {0, 0, 0, 0.65f});
    engine::GameObject* box = w::Panel(b.e, "DialogBox", dialog, {0, 0}, {900, 640}, w::kPanel);
    // The order is the index into `icons`: 0 to 5 are weapons, 6 the ship, 7 the turret. All eight
    // pictures share one spot in the dialog, so a new one belongs at the end to keep the existing
    // indexes.
    std::vector<std::string> pictures;
    for (int i = 0; i < 6; ++i)
        pictures.push_back("UI/classic/weapon_" + std::to_string(i) + ".png");
    pictures.push_back("UI/classic/ship.png");
    pictures.push_back("UI/classic/turret.png");
    for (std::size_t i = 0; i < pictures.size(); ++i) {
        messages->icons.push_back(&w::Picture(b.e, "DialogIcon" + std::to_string(i), box, {0, 100},
                                              {360, 240}, pictures[i])
                                       ->Object());
    }
    messages->dialogTitle =
        w::Plain(b.e, "DialogTitle", box, {0, 260}, {840, 80}, "", 46, w::kTitle);
    messages->timeText =
        w::Plain(b.e, "DialogTime", box, {330, 100}, {120, 120}, "3", 84, w::kOrange);
    engine::Ref<MessageMgr> ref(messages);
    w::Button(b.e, "DialogYes", box, {180, -220}, {320, 110}, "dialog_yes", w::kGreen, [ref] {
        if (MessageMgr* m = ref.Get()) m->Dialog_Yes();
    });
    w::Button(b.e, "DialogNo", box, {-180, -220}, {320, 110}, "dialog_no", w::kGrey, [ref] {
        if (MessageMgr* m = ref.Get()) m->Dialog_No();
    });
    messages->dialog = dialog;
    engine::GameObject* toast =
        w::Panel(b.e, "Toast", holder, {0, 300}, {1000, 110}, {0.02f, 0.02f, 0.05f, 0.85f});
    // A toast can appear during play, so it lets touches through to the controls under it.
    Touches(toast, false);
    messages->message = w::Plain(b.e, "ToastText", toast, {0, 0}, {960, 100}, "", 44);
    messages->content = toast;
}

// Gives an empty Ref for a null object, so a lookup by name that finds nothing leaves that guide
// rectangle unset instead of failing.
engine::Ref<engine::UiRect> RectOf(engine::GameObject* object) {
    return object != nullptr ? engine::Ref<engine::UiRect>(object->Get<engine::UiRect>()) : nullptr;
}

// Must run after the other builders: it reads the sandbox and main gun buttons from Build, the
// shoot button from the screen and the sandbox popup from the canvas.
void Guide(Build& b) {
    engine::GameObject* root = b.screen.root.Get();
    // Created ahead of the hand and the tips, which therefore lie above the mask.
    engine::GameObject* maskObject = ui::MakeFill(b.e, "GuideMask", root);
    engine::HoleMask* mask = maskObject->Add<engine::HoleMask>();
    maskObject->SetActive(false);
    b.guide.mask = mask;
    engine::UiImage* hand =
        w::Picture(b.e, "GuideHand", root, {0, 0}, {90, 90}, "", {1.0f, 0.85f, 0.55f, 1});
    hand->Object().SetActive(false);
    b.guide.hand = &hand->Object();
    // Tip i is the panel Tip_i with the text key game_tip_i and sits at index i of `guideTips`, so
    // the three must be kept in step.
    for (int i = 0; i < GuideMgr::kTipCount; ++i) {
        const std::string name = "Tip_" + std::to_string(i);
        engine::GameObject* tip =
            w::Panel(b.e, name, root, {0, -20}, {900, 130}, {0.05f, 0.06f, 0.14f, 0.9f});
        // A tip must not block the control it points to, so it lets touches pass; tip 1 is the
        // exception below.
        Touches(tip, false);
        w::Label(b.e, name + "_Text", tip, {0, 0}, {860, 120}, "game_tip_" + std::to_string(i), 40);
        if (i == 1) {
            // The second tip carries its own button: the guide moves on when it is pressed.
            Touches(tip, true);
            // It has no action of its own (the nullptr), so GuideClickOn supplies its one
            // listener.
            engine::Button* next = w::Button(b.e, "Tips_1", tip, {340, -100}, {200, 80},
                                             "game_tip_next", w::kGreen, nullptr);
            GuideClickOn(next);
        }
        tip->SetActive(false);
        b.guide.guideTips.push_back(tip);
    }
    GuideRects& r = b.guide.guideRects;
    r.sandbox_Btn = RectOf(b.sandboxBtn);
    // `popups[1]` is used without a null check, so SandboxPopup must have run. The path goes from
    // the shade through the box to the button.
    r.sandbox_Close = RectOf(b.canvas.popups[1].Get()->FindChild("Popup_SANDBOX_Box/Close_Btn"));
    engine::GameObject* box = b.canvas.popups[1].Get()->FindChild("Popup_SANDBOX_Box");
    // "Paper" and "Allies" are the tab buttons, named from kTabNames; the pages carry the "Tab_"
    // prefix, as in the two lookups below.
    r.paper_Btn = RectOf(box->FindChild("Paper"));
    r.allies_Btn = RectOf(box->FindChild("Allies"));
    r.select_Btn = RectOf(box->FindChild("Tab_Paper/SelectItem (2)"));
    r.select1_Btn = RectOf(box->FindChild("Tab_Allies/SelectItem (2)"));
    r.shoot_Btn = RectOf(b.screen.shootBtn.Get());
    r.weapon_Btn = RectOf(b.mainGunBtn);
}

}  // namespace

// The canvas and the guide are added to the root first, because the builders store objects in them
// and the handlers capture references to the canvas. The order of the builders also sets what lies
// on top: controls, popups, messages, then the guide.
GameScreen BuildGameScreen(engine::Engine& e, const GameTables& tables) {
    GameScreen screen;
    engine::GameObject* root = ui::MakeCanvas(e, "GameCanvas");
    screen.root = root;
    GameCanvas* canvas = root->Add<GameCanvas>();
    GuideMgr* guide = root->Add<GuideMgr>();
    screen.canvas = canvas;
    screen.guide = guide;
    // Refers to the local `screen`, so whatever the builders store is in the value returned at the
    // end.
    Build b{e, tables, screen, *canvas, *guide};
    CharacterControls(b);
    VehicleControls(b);
    SettingPopup(b);
    SandboxPopup(b);
    DeathPopup(b);
    Messages(b);
    Guide(b);
    return screen;
}

}  // namespace Classic
