/*
 * Turns the HUD table into live controls: each row becomes an object with a picture, and the row's
 * kind decides which component it gets and how that reaches the player. Look pad and stick are
 * handed to the controller, while fire and button rows call the player through a handle. Links
 * between rows are made after the loop, so the table's order does not matter to them. The
 * detonator button is shown and hidden by a bus listener on the root, not by the player directly.
 */
#include <memory>

#include "city/ButtonDragging.h"
#include "city/CityTables.h"
#include "city/EnergyItem.h"
#include "city/NewGuideMgr.h"
#include "city/NewLookJoystick.h"
#include "city/NewWeapon.h"
#include "city/Player.h"
#include "city/PlayerController.h"
#include "city/PlayerRigParts.h"
#include "engine/core/Engine.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiBuild.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiRect.h"
#include "engine/ui/VirtualJoystick.h"
#include "shell/GameMsg.h"
#include "shell/Msg.h"

namespace Tarnok {
namespace {

/// Shows the detonator while a TNT block waits (UPDATE_TNTEXPLOSION). It sits on the controls'
/// root, which stays active while the button comes and goes.
class DetonatorSwitch final : public engine::ComponentOf<DetonatorSwitch> {
public:
    // Empty until the "Ignite" row is built; a notice that arrives before then, or in a HUD
    // without that row, changes nothing.
    engine::ObjectRef button;
    void OnCreated() override {
        GameMsg::Register(Msg::UPDATE_TNTEXPLOSION, this, &DetonatorSwitch::Show);
    }
    // Must mirror the registration exactly, because the bus calls its listeners without testing
    // that they still exist.
    void OnDestroyed() override {
        GameMsg::Remove(Msg::UPDATE_TNTEXPLOSION, this, &DetonatorSwitch::Show);
    }
    void Show(bool shown) {
        if (engine::GameObject* b = button.Get()) b->SetActive(shown);
    }
};

/// The next item of `list` after the one in hand (the first when the hand holds none of them).
NewWeapon* NextOf(const std::vector<engine::Ref<NewWeapon>>& list, const NewWeapon* current) {
    // The list's size stands for "not found", an index no entry can have.
    std::size_t at = list.size();
    for (std::size_t i = 0; i < list.size(); ++i) {
        if (list[i] == current) at = i;
    }
    // With three items and index 2 in hand, the steps try 0, 1, then 2, so a lone item yields
    // itself. With none in hand they try 0, 1, 2. Entries whose object is gone are skipped, and
    // null comes back only when nothing in the list is alive.
    for (std::size_t step = 1; step <= list.size(); ++step) {
        const std::size_t i = at == list.size() ? step - 1 : (at + step) % list.size();
        if (NewWeapon* w = list[i].Get()) return w;
    }
    return nullptr;
}

// Needs at least four numbers in `v`, in the order the engine's colour takes them; the length is
// not tested here.
engine::Color ColorOf(const std::vector<float>& v) {
    return {v[0], v[1], v[2], v[3]};
}

// The text size is three tenths of the shorter side: a 200 by 80 control gets 24. A row without a
// label gets no text object.
void Label(engine::Engine& e, engine::GameObject& object, const HudControlRow& row) {
    if (row.label.empty()) return;
    engine::Text* text =
        engine::ui::MakeLabel(e, row.name + "_Text", &object, {0, 0}, {row.size[0], row.size[1]},
                              row.label, std::min(row.size[0], row.size[1]) * 0.3f);
    // The text covers the whole control, so it must let touches through to the control beneath it.
    text->raycastTarget = false;
}

}  // namespace

// Expects tables that have already loaded. The listeners added here outlive this call, so they
// capture copies and handles, never references to the rows or to `player`.
engine::GameObject* BuildPlayerHud(engine::Engine& e, engine::GameObject& canvas,
                                   const PlayerTables& tables, Player& player,
                                   PlayerController& controller) {
    engine::GameObject* root = engine::ui::MakeFill(e, "PlayerControls", &canvas);
    DetonatorSwitch* detonator = root->Add<DetonatorSwitch>();
    // Each listener tests this handle when it runs, so a press after the player is destroyed does
    // nothing.
    const engine::Ref<Player> who = &player;
    // Gathered during the loop and joined after it, since a fire row may come before the look row.
    NewLookJoystick* look = nullptr;
    std::vector<ButtonDragging*> fires;

    for (const HudControlRow& row : tables.hud) {
        const glm::vec2 anchor{row.anchor[0], row.anchor[1]};
        const glm::vec2 position{row.position[0], row.position[1]};
        const glm::vec2 size{row.size[0], row.size[1]};
        engine::GameObject* object =
            engine::ui::MakeRect(e, row.name, root, anchor, position, size);
        engine::UiImage* image = object->Add<engine::UiImage>();
        image->color = ColorOf(row.color);
        image->picture = row.icon;
        if (row.kind == "look") {
            look = object->Add<NewLookJoystick>();
            controller.look = look;
        } else if (row.kind == "joystick") {
            // The knob is 42 percent of the pad: a 200 unit pad gets an 84 unit knob, centred.
            engine::GameObject* knob = engine::ui::MakeRect(e, row.name + "_Handle", object,
                                                            {0.5f, 0.5f}, {0, 0}, size * 0.42f);
            engine::UiImage* knobImage = knob->Add<engine::UiImage>();
            knobImage->color = {0.85f, 0.88f, 0.95f, 0.55f};
            // A touch on the knob has to land on the pad, which carries the joystick component.
            knobImage->raycastTarget = false;
            engine::VirtualJoystick* stick = object->Add<engine::VirtualJoystick>();
            stick->handle = knob->Get<engine::UiRect>();
            controller.joy = stick;
        } else if (row.kind == "image") {
            // Pure decoration, so it must not swallow touches meant for controls it overlaps.
            image->raycastTarget = false;
        } else if (row.kind == "fire") {
            ButtonDragging* fire = object->Add<ButtonDragging>();
            // The flag is raised before the first attack and stays up until release, so code that
            // reads it during AttackEvent already sees the button as held.
            fire->pointDownEvent.AddListener([who] {
                if (Player* pl = who.Get()) {
                    pl->attacking = true;
                    pl->AttackEvent();
                }
            });
            fire->pointUpEvent.AddListener([who] {
                if (Player* pl = who.Get()) pl->attacking = false;
            });
            fires.push_back(fire);
            Label(e, *object, row);
        } else if (row.kind == "jet") {
            // Twelve percent larger than the button, so on a 100 unit button the ring shows 6
            // units beyond each edge.
            engine::GameObject* ring =
                engine::ui::MakeRect(e, "EnergyRing", object, {0.5f, 0.5f}, {0, 0}, size * 1.12f);
            // Put first among the button's children so that the label, added later, is drawn over
            // it.
            ring->MoveToFirstSibling();
            engine::UiImage* gauge = ring->Add<engine::UiImage>();
            gauge->color = {0.35f, 0.85f, 1.0f, 0.45f};
            gauge->fillMethod = engine::FillMethod::Radial360;
            gauge->raycastTarget = false;
            // No listener is added for this kind: the component on the button is given the ring
            // and handles the rest itself.
            EnergyItem* jet = object->Add<EnergyItem>();
            jet->energyRing = gauge;
            Label(e, *object, row);
        } else if (row.kind == "button") {
            engine::Button* button = object->Add<engine::Button>();
            // The row's name selects the operation, so renaming a row in the table also changes
            // what its button does.
            const std::string& op = row.name;
            // Stays empty for a name not matched below; the click listener tests for that, so such
            // a button appears but does nothing.
            std::function<void(Player&)> action;
            if (op == "Jump")
                action = [](Player& pl) { pl.Jump(); };
            else if (op == "Throw")
                action = [](Player& pl) { pl.Throw(); };
            else if (op == "Ignite")
                action = [](Player& pl) { pl.Ignite(); };
            else if (op == "TakeObj")
                action = [](Player& pl) { pl.TakeObj(); };
            else if (op == "PutObj")
                action = [](Player& pl) { pl.PutObj(); };
            else if (op == "CheckWeapon")
                action = [](Player& pl) { pl.CheckWeapon(); };
            else if (op == "SwitchWeapon_Weapon")
                action = [](Player& pl) { pl.SwitchWeapon(WeaponType::Weapon); };
            else if (op == "SwitchWeapon_Prop")
                action = [](Player& pl) { pl.SwitchWeapon(WeaponType::Prop); };
            else if (op == "SwitchWeapon_Gravity")
                action = [](Player& pl) { pl.SwitchWeapon(WeaponType::Gravity); };
            else if (op == "NextWeapon")
                action = [](Player& pl) {
                    // With a prop in hand the search finds no match among the weapons and picks
                    // the first live one. If there is none, the held item stays.
                    if (NewWeapon* w = NextOf(pl.weapons, pl.currWeapon.Get())) pl.SetWeapon(w);
                    // Advances on every press, even when no weapon was switched.
                    NewGuideMgr::Advance();
                };
            else if (op == "NextProp")
                action = [](Player& pl) {
                    if (NewWeapon* w = NextOf(pl.props, pl.currWeapon.Get())) pl.SetWeapon(w);
                };
            // Copies the action into the listener, because the local one ends with this row.
            button->onClick.AddListener([who, action] {
                if (Player* pl = who.Get(); pl != nullptr && action) action(*pl);
            });
            Label(e, *object, row);
            if (op == "Ignite") detonator->button = object;
        }
        // Done last, so a hidden control is already complete and wired when something activates it
        // later.
        if (row.hidden) object->SetActive(false);
    }
    // Without a look row this hands over null.
    for (ButtonDragging* fire : fires)
        fire->lookJoy = look;
    return root;
}

}  // namespace Tarnok
