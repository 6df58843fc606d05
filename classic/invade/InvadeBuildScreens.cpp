// The Invade scene's screens: the touch surface and the stick, the side health bar, the ready
// panel with the unit buttons, the fight controls, the settings and result panels, the message
// line and the guide.
#include <string>

#include "classic/ControlTool.h"
#include "classic/invade/InvadeBuild.h"
#include "classic/invade/InvadeCamera.h"
#include "classic/invade/InvadeCanvas.h"
#include "classic/invade/InvadeGuide.h"
#include "classic/invade/InvadeHealthItem.h"
#include "classic/invade/InvadeMgr.h"
#include "classic/invade/InvadeUIItem.h"
#include "classic/invade/PlacingJoystick.h"
#include "classic/scenes/HubWidgets.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioPlayerComponent.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/resources/Resources.h"
#include "engine/ui/Button.h"
#include "engine/ui/HoleMask.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiBuild.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiRect.h"
#include "engine/ui/VirtualJoystick.h"

namespace Classic::invade_build {

namespace {

namespace ui = engine::ui;
namespace w = widgets;

constexpr engine::Color kStrip{0.08f, 0.10f, 0.18f, 0.85f};
constexpr engine::Color kHumanCard{0.20f, 0.36f, 0.62f, 1};
constexpr engine::Color kMonsterCard{0.42f, 0.22f, 0.48f, 1};
constexpr engine::Color kMark{1.0f, 0.84f, 0.30f, 1};

// Changes this object's own image only, not its children's; an object without an image is left as
// it is.
void Rays(engine::GameObject& object, bool on) {
    if (auto* image = object.Get<engine::UiImage>()) image->raycastTarget = on;
}

// The object name doubles as the command: a click passes the same string to Button_Click. Two
// buttons may therefore share a name and act alike, as Home and Levels do on the settings and
// result panels, and renaming a button here also changes the command it sends.
engine::Button* Press(engine::Engine& e, InvadeCanvas& canvas, const std::string& name,
                      engine::GameObject* parent, glm::vec2 at, glm::vec2 size,
                      const std::string& key, engine::Color color) {
    // The listener keeps a handle and its own copy of the name, and asks the handle at click time.
    // If the canvas no longer resolves, the click does nothing.
    engine::Ref<InvadeCanvas> target(&canvas);
    return w::Button(e, name, parent, at, size, key, color, [target, name] {
        if (InvadeCanvas* c = target.Get()) c->Button_Click(name);
    });
}

// One row of unit buttons for a side; returns its holder.
engine::GameObject* UnitButtons(engine::Engine& e, InvadeCanvas& canvas, engine::GameObject* panel,
                                const std::vector<InvadeUnitRow>& rows, INVADE_TYPE side,
                                const engine::Resources* resources) {
    const bool monsters = side == INVADE_TYPE::ENEMY;
    engine::GameObject* holder = ui::MakeRect(e, monsters ? "MonsterButtons" : "HumanButtons",
                                              panel, {0.5f, 0.0f}, {0, 95}, {1900, 170});
    const float step = 124.0f;
    // Centres the row: the first card sits half the row's span left of the middle. With 15 rows
    // the span is 14 * 124 = 1736, so the cards run from x -868 to 868; with 9 rows they run from
    // -496 to 496. With no rows the unsigned size() - 1 wraps to a huge number, but the loop then
    // never runs and left goes unused.
    const float left = -0.5f * step * static_cast<float>(rows.size() - 1);
    // A reference, so the push_back below fills the canvas's own list. Entry i is the button whose
    // name ends in i, which the guide relies on when it takes humans[0].
    auto& list = monsters ? canvas.enemies : canvas.humans;
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const InvadeUnitRow& row = rows[i];
        const std::string name = (monsters ? "Monster" : "Human") + std::to_string(i);
        const glm::vec2 at{left + step * static_cast<float>(i), 0};
        // The click action is passed empty because the real one needs the InvadeUIItem, which can
        // only be added once the button exists.
        engine::Button* button = w::Button(e, name, holder, at, {116, 160}, row.key,
                                           monsters ? kMonsterCard : kHumanCard, {});
        w::PlaceLabel(button->Object(), {0, -38}, {116, 34}, 22);
        // The selection mark: gold bars above and below the card.
        engine::GameObject* mark = ui::MakeRect(e, name + "_Selected", &button->Object(),
                                                {0.5f, 0.5f}, {0, 0}, {116, 160});
        // At y 86 and 10 high, a bar covers 81 to 91, just outside the card's edge at 80.
        for (const float y : {86.0f, -86.0f}) {
            engine::GameObject* edge =
                ui::MakeRect(e, name + "_Edge", mark, {0.5f, 0.5f}, {0, y}, {124, 10});
            engine::UiImage* frame = edge->Add<engine::UiImage>();
            frame->color = kMark;
            frame->raycastTarget = false;
        }
        // The mark starts hidden; the item receives a handle to it below, and hiding this one
        // object hides both bars.
        mark->SetActive(false);
        // Without the resource service, or when the icon is missing, the card shows just its label
        // and price.
        if (resources != nullptr && resources->Exists(row.icon))
            w::Picture(e, name + "_Icon", &button->Object(), {0, 22}, {96, 96}, row.icon);
        engine::Text* price = w::Plain(e, name + "_Price", &button->Object(), {0, -66}, {116, 30},
                                       std::to_string(row.price), 24, w::kTitle);
        InvadeUIItem* item = button->Object().Add<InvadeUIItem>();
        item->side = side;
        // The position in rows, the same number as in the button's name; row.index is not used
        // here.
        item->index = static_cast<int>(i);
        item->price = row.price;
        item->text_Price = engine::Ref<engine::Text>(price);
        item->obj_Selected = engine::ObjectRef(mark);
        // Unlike the buttons made by Press, a unit card calls its own item directly and does not
        // go through Button_Click.
        engine::Ref<InvadeUIItem> ref(item);
        button->onClick.AddListener([ref] {
            if (InvadeUIItem* it = ref.Get()) it->Selected();
        });
        list.push_back(ref);
    }
    return holder;
}

}  // namespace

// Builds from back to front under one root and hands out handles as it goes: to the canvas, to the
// guide, to the manager for the health bar and to the camera for its two inputs. The camera object
// must already carry its InvadeCamera, which BuildCamera adds, because it is used here straight
// away.
InvadeCanvas* BuildScreens(engine::Engine& e, InvadeMgr& mgr, const InvadeTables& tables,
                           engine::GameObject& camera) {
    // May be null: the unit icons are then left out and no sound clips are loaded.
    const engine::Resources* resources = e.Service<engine::Resources>();
    engine::GameObject* root = ui::MakeCanvas(e, "InvadeCanvas");
    InvadeCanvas* canvas = root->Add<InvadeCanvas>();

    // The touch surface lies under every other widget.
    engine::GameObject* surface = ui::MakeFill(e, "TouchSurface", root);
    // Alpha 0 keeps the surface invisible, yet it still has an image, the component that carries
    // the raycast switch.
    surface->Add<engine::UiImage>()->color = {0, 0, 0, 0};
    PlacingJoystick* look = surface->Add<PlacingJoystick>();
    engine::GameObject* stick =
        ui::MakeRect(e, "MoveStick", root, {0.0f, 0.0f}, {190, 420}, {260, 260});
    stick->Add<engine::UiImage>()->color = {1, 1, 1, 0.18f};
    engine::GameObject* knob =
        ui::MakeRect(e, "MoveStick_Handle", stick, {0.5f, 0.5f}, {0, 0}, {110, 110});
    engine::UiImage* knobImage = knob->Add<engine::UiImage>();
    knobImage->color = {0.85f, 0.88f, 0.95f, 0.55f};
    // The knob lies over the stick, so it lets rays through to the stick's image, on the object
    // that holds the joystick.
    knobImage->raycastTarget = false;
    engine::VirtualJoystick* joystick = stick->Add<engine::VirtualJoystick>();
    joystick->handle = knob->Get<engine::UiRect>();
    // The camera was built before any screen existed, so its look and move inputs are connected
    // here.
    InvadeCamera* cam = camera.Get<InvadeCamera>();
    cam->joy_Look = engine::Ref<PlacingJoystick>(look);
    cam->joy_Move = engine::Ref<engine::VirtualJoystick>(joystick);

    // The side health bar with its three star marks at 0, 0.2 and 0.5 of its length.
    engine::GameObject* barRoot =
        ui::MakeRect(e, "HealthBar", root, {0.5f, 1.0f}, {0, -70}, {700, 60});
    InvadeHealthItem* bar = barRoot->Add<InvadeHealthItem>();
    bar->img_Fill = engine::Ref<engine::UiImage>(
        w::Bar(e, "HealthFill", barRoot, {0, 0}, {640, 34}, w::kGreen));
    // The fill is 640 wide and centred, so its left end is at x -320. The marks land at -312, -192
    // and 0; the first is moved 8 to the right of the very end.
    const float starX[3] = {-320.0f + 8.0f, -320.0f + 0.2f * 640.0f, -320.0f + 0.5f * 640.0f};
    // Pointers to the three handle fields, so that one loop can fill them from left to right.
    engine::Ref<engine::UiImage>* marks[3] = {&bar->imge_Star1, &bar->imge_Star2, &bar->imge_Star3};
    for (int i = 0; i < 3; ++i) {
        *marks[i] = engine::Ref<engine::UiImage>(w::Picture(e, "HealthStar" + std::to_string(i + 1),
                                                            barRoot, {starX[i], 30}, {54, 54},
                                                            bar->stars[1]));
    }
    mgr.health = engine::Ref<InvadeHealthItem>(bar);

    // Fight controls, top right.
    engine::GameObject* control =
        ui::MakeRect(e, "Control", root, {1.0f, 1.0f}, {-200, -70}, {380, 110});
    canvas->control = engine::ObjectRef(control);
    Press(e, *canvas, "Setting", control, {90, 0}, {170, 90}, "invade_setting", w::kGrey);
    // Pause and Resume take the same rectangle, so just one of them is of use at a time, and the
    // canvas gets a handle to each. Resume's handle is obj_Start; the ready panel's Start button
    // is a different one and has no handle in the canvas.
    canvas->obj_Pause = engine::ObjectRef(
        &Press(e, *canvas, "Pause", control, {-95, 0}, {170, 90}, "invade_pause", w::kBlue)
             ->Object());
    canvas->obj_Start = engine::ObjectRef(
        &Press(e, *canvas, "Resume", control, {-95, 0}, {170, 90}, "invade_resume", w::kGreen)
             ->Object());

    // The ready panel: labels, start and delete, the two sides' unit buttons.
    engine::GameObject* ready = ui::MakeFill(e, "ReadyPanel", root);
    engine::GameObject* strip = w::Panel(e, "UnitStrip", ready, {0, -445}, {1920, 190}, kStrip);
    // With rays on, a tap in the gap between two cards stops at the strip and does not fall
    // through to the touch surface below.
    Rays(*strip, true);
    // Both sides' holders take the same place in the strip. The two handles let the canvas show
    // one side and hide the other.
    canvas->obj_Humans = engine::ObjectRef(
        UnitButtons(e, *canvas, strip, tables.humans, INVADE_TYPE::HUMAN, resources));
    canvas->obj_enemies = engine::ObjectRef(
        UnitButtons(e, *canvas, strip, tables.enemies, INVADE_TYPE::ENEMY, resources));
    engine::GameObject* info = w::Panel(e, "BudgetPanel", ready, {-700, 430}, {460, 150}, kStrip);
    w::Label(e, "BudgetCaption", info, {-120, 35}, {200, 50}, "invade_budget", 32);
    w::Label(e, "NumberCaption", info, {-120, -35}, {200, 50}, "invade_number", 32);
    canvas->text_Budget = engine::Ref<engine::Text>(
        w::Plain(e, "BudgetText", info, {90, 35}, {240, 50}, "0 / 0", 34, w::kTitle));
    canvas->text_Number = engine::Ref<engine::Text>(
        w::Plain(e, "NumberText", info, {90, -35}, {240, 50}, "0 / 0", 34, w::kTitle));
    // Kept in a local because the guide needs this button's rectangle further down.
    engine::Button* start =
        Press(e, *canvas, "Start", ready, {780, -250}, {280, 110}, "invade_start", w::kOrange);
    engine::Button* del =
        Press(e, *canvas, "Delete", ready, {530, -250}, {200, 110}, "invade_delete", w::kRed);
    canvas->obj_Delete = engine::ObjectRef(&del->Object());
    // The delete button's lamp: grey while off, gold in delete mode.
    canvas->icons_Delete = {"UI/classic/button_locked.png", "UI/classic/button.png"};
    // Moves the label to the right, leaving the left part of the 200 wide button to the lamp,
    // which covers x -70 to -26.
    w::PlaceLabel(del->Object(), {22, 0}, {150, 100}, 38);
    // Icon 0 is the off picture and icon 1 the on picture, so the lamp begins in the off state and
    // the order of the list matters.
    canvas->img_Delete = engine::Ref<engine::UiImage>(
        w::Picture(e, "DeleteLamp", &del->Object(), {-48, 0}, {44, 44}, canvas->icons_Delete[0]));

    // Settings: the sound and the camera's sensitivity, as in the hub; a sound change reaches
    // the units' own players at once.
    engine::GameObject* settings =
        w::Panel(e, "SettingPanel", root, {0, 0}, {1000, 620}, w::kPanel);
    w::Label(e, "SettingTitle", settings, {0, 230}, {800, 90}, "invade_setting", 56, w::kTitle);
    w::Label(e, "SettingHint", settings, {0, 150}, {800, 60}, "invade_setting_hint", 32);
    // One row for each setting: the slider's object name, the text key of its label, the kind of
    // setting its ControlTool handles, the slider's range and the row's height on the panel.
    // Sensitivity starts at 1, so the slider cannot bring it down to zero.
    const struct {
        const char* name;
        const char* key;
        CONTROL_TYPE type;
        float min, max, y;
    } kControls[] = {
        {"SoundSlider", "setting_sound", CONTROL_TYPE::SOUND, 0, 100, 50},
        {"SensitivitySlider", "setting_sensitivity", CONTROL_TYPE::SENSITIVITY, 1, 30, -60}};
    for (const auto& row : kControls) {
        w::Label(e, std::string(row.name) + "_Label", settings, {-340, row.y}, {260, 70}, row.key,
                 36);
        engine::Slider* slider = ui::MakeSlider(e, row.name, settings, {60, row.y}, {480, 44},
                                                {0.08f, 0.10f, 0.18f, 1}, w::kOrange);
        slider->SetRange(row.min, row.max);
        slider->wholeNumbers = true;
        // The tool sits on the slider's own object and is told which setting it serves and which
        // text shows the value. That text is created empty, since no value is known at this point.
        ControlTool* tool = slider->Object().Add<ControlTool>();
        tool->type = row.type;
        tool->textCom = engine::Ref<engine::Text>(w::Plain(
            e, std::string(row.name) + "_Value", settings, {380, row.y}, {140, 70}, "", 36));
        if (row.type == CONTROL_TYPE::SOUND) {
            // The manager is looked up at the moment of the change and not captured, so a change
            // with no manager present does nothing. The slider's value is ignored because
            // UpdateVolume takes no argument.
            slider->onValueChanged.AddListener([](float) {
                if (InvadeMgr* m = InvadeMgr::Instance()) m->UpdateVolume();
            });
        }
    }
    Press(e, *canvas, "SettingClose", settings, {0, -210}, {300, 100}, "invade_close", w::kBlue);
    Press(e, *canvas, "Home", settings, {-330, -210}, {220, 100}, "invade_home", w::kGrey);
    Press(e, *canvas, "Levels", settings, {330, -210}, {220, 100}, "invade_levels", w::kGrey);

    // The result.
    engine::GameObject* result = w::Panel(e, "ResultPanel", root, {0, 0}, {1200, 780}, w::kPanel);
    // The win and fail titles share one place and both are left active here, so whoever opens the
    // panel has to pick one through these handles.
    canvas->obj_Win = engine::ObjectRef(
        &w::Label(e, "WinTitle", result, {0, 300}, {900, 110}, "invade_win", 80, w::kTitle)
             ->Object());
    canvas->obj_Fail = engine::ObjectRef(
        &w::Label(e, "FailTitle", result, {0, 300}, {900, 110}, "invade_fail", 80, w::kRed)
             ->Object());
    // The empty star is made first and the lit one on top of it at the same spot, x -200, 0 and
    // 200. Hiding a lit star therefore uncovers the empty one.
    for (int i = 0; i < 3; ++i) {
        w::Picture(e, "ResultStarBack" + std::to_string(i + 1), result, {-200.0f + 200.0f * i, 150},
                   {150, 150}, "UI/classic/star_empty.png");
        engine::UiImage* star =
            w::Picture(e, "ResultStar" + std::to_string(i + 1), result, {-200.0f + 200.0f * i, 150},
                       {150, 150}, "UI/classic/star_lit.png");
        // Only the lit stars go into the list; the empty ones are never touched again.
        canvas->obj_Stars.emplace_back(&star->Object());
    }
    Press(e, *canvas, "Retry", result, {-330, -20}, {280, 100}, "invade_retry", w::kBlue);
    // Next is the one button on this panel that the canvas can show or hide by handle.
    canvas->obj_Next = engine::ObjectRef(
        &Press(e, *canvas, "Next", result, {330, -20}, {280, 100}, "invade_next", w::kGreen)
             ->Object());
    Press(e, *canvas, "Home", result, {0, -20}, {280, 100}, "invade_home", w::kGrey);
    Press(e, *canvas, "Levels", result, {0, -140}, {280, 90}, "invade_levels", w::kGrey);
    // The left entry is the object name, which is also what Button_Click receives; the right one
    // is the text key.
    const char* modes[4][2] = {{"ModeStar", "mode_star"},
                               {"ModeSandbox", "mode_sandbox"},
                               {"ModeBattle", "mode_battle"},
                               {"ModeRun", "mode_run"}};
    // The centres fall at x -420, -140, 140 and 420; at 250 wide, that leaves gaps of 30.
    for (int i = 0; i < 4; ++i)
        Press(e, *canvas, modes[i][0], result, {-420.0f + 280.0f * i, -290}, {250, 90}, modes[i][1],
              w::kCard);

    // The entries carry no names, so their position tells them apart: 0 is ready, 1 is settings, 2
    // is the result. Keep this order when adding a panel.
    canvas->popups = {engine::ObjectRef(ready), engine::ObjectRef(settings),
                      engine::ObjectRef(result)};
    // Just the ready panel stays visible, so the scene opens on placing units.
    settings->SetActive(false);
    result->SetActive(false);

    // The message line.
    engine::GameObject* message =
        w::Panel(e, "Message", root, {0, 250}, {1000, 100}, {0, 0, 0, 0.6f});
    // The message lies over the panels built before it, so it must not catch taps meant for them.
    Rays(*message, false);
    canvas->text_Message = engine::Ref<engine::Text>(
        w::Plain(e, "MessageText", message, {0, 0}, {980, 90}, "", 44, {1, 0.9f, 0.5f, 1}));
    canvas->obj_Message = engine::ObjectRef(message);
    message->SetActive(false);

    // Sounds.
    if (resources != nullptr) {
        canvas->clip_Click = engine::AudioClip::Load(*resources, "Sounds/classic/hub_click.wav");
        canvas->clip_Win = engine::AudioClip::Load(*resources, "Sounds/classic/invade_win.wav");
        canvas->clip_Fail = engine::AudioClip::Load(*resources, "Sounds/classic/invade_fail.wav");
    }
    // The player sits on the canvas root and not on a button or panel, so hiding a panel does not
    // take the sound source with it.
    canvas->audio_Click =
        engine::Ref<engine::AudioPlayerComponent>(root->Add<engine::AudioPlayerComponent>());

    // The guide: a mask with a hole over the first unit button, four tips by the rectangles.
    engine::GameObject* guideRoot = ui::MakeFill(e, "Guide", root);
    InvadeGuide* guide = guideRoot->Add<InvadeGuide>();
    // Made before the tips, so that they lie over the mask and stay readable.
    engine::GameObject* maskObject = ui::MakeFill(e, "GuideMask", guideRoot);
    engine::HoleMask* mask = maskObject->Add<engine::HoleMask>();
    guide->mask = engine::Ref<engine::HoleMask>(mask);
    // With an empty human table there is no first button, and this rectangle stays unset.
    if (!canvas->humans.empty()) {
        guide->rects.rect_UIItem =
            engine::Ref<engine::UiRect>(canvas->humans[0]->Object().Get<engine::UiRect>());
    }
    guide->rects.rect_Start = engine::Ref<engine::UiRect>(start->Object().Get<engine::UiRect>());
    // The two touch rectangles have no image: they only mark areas of the screen for the guide and
    // show nothing themselves.
    engine::GameObject* touch1 =
        ui::MakeRect(e, "GuideTouch1", guideRoot, {0.5f, 0.5f}, {0, -40}, {300, 200});
    engine::GameObject* touch2 =
        ui::MakeRect(e, "GuideTouch2", guideRoot, {0.5f, 0.5f}, {300, 60}, {300, 200});
    guide->rects.rect_Touch1 = engine::Ref<engine::UiRect>(touch1->Get<engine::UiRect>());
    guide->rects.rect_Touch2 = engine::Ref<engine::UiRect>(touch2->Get<engine::UiRect>());
    // Tips 2 and 3 share a place and would cover each other if shown together; every tip starts
    // hidden.
    const glm::vec2 tipAt[4] = {{-500, -200}, {0, 120}, {300, 200}, {300, 200}};
    for (int i = 0; i < 4; ++i) {
        engine::GameObject* tip = w::Panel(e, "GuideTip" + std::to_string(i), guideRoot, tipAt[i],
                                           {700, 110}, {0.10f, 0.12f, 0.25f, 0.92f});
        // A tip lets rays through, so it does not block a tap on whatever it happens to cover.
        Rays(*tip, false);
        w::Label(e, "GuideTip" + std::to_string(i) + "_Text", tip, {0, 0}, {680, 100},
                 "invade_guide_" + std::to_string(i), 36, w::kTitle);
        tip->SetActive(false);
        guide->tips.emplace_back(tip);
    }
    // Only the mask and the tips are hidden. The guide's root stays active, because InvadeGuide
    // sits on it and has to bring them up.
    maskObject->SetActive(false);
    return canvas;
}

}  // namespace Classic::invade_build
