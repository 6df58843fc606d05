/*
 * Connects the screen's shared vehicle events to the vehicle whose zone the player stands in.
 * Entering empties the event lists, then registers handlers at once or after the unlock dialog is
 * granted; leaving removes them by the ids kept in registered_. The canvas flag AddedEvent records
 * that the player is inside a zone: the dialog's callback reads it, and so do the vehicles when a
 * rider gets out.
 */
#include "classic/game/TriggerTool.h"

#include "classic/MessageMgr.h"
#include "classic/game/GameCanvas.h"
#include "classic/game/Ship.h"
#include "classic/game/Turret.h"
#include "engine/core/Contact.h"
#include "engine/core/GameObject.h"

namespace Classic {

namespace {
// The contact's object may already be gone, in which case it does not count as the player.
bool IsPlayer(const engine::Contact& contact) {
    const engine::GameObject* other = contact.other.Get();
    return other != nullptr && other->CompareTag("Player");
}
}  // namespace

// Looks on the parent object first and then below it, so `parent` may be a holder with the ship as
// its child.
Ship* TriggerTool::ShipOf() const {
    engine::GameObject* vehicle = parent.Get();
    if (vehicle == nullptr) return nullptr;
    if (Ship* ship = vehicle->Get<Ship>()) return ship;
    return vehicle->GetInChildren<Ship>(true);
}

Turret* TriggerTool::TurretOf() const {
    engine::GameObject* vehicle = parent.Get();
    if (vehicle == nullptr) return nullptr;
    if (Turret* turret = vehicle->Get<Turret>()) return turret;
    return vehicle->GetInChildren<Turret>(true);
}

// A turret needs unlocking whatever its kind, a ship just when powered: with bs false it boards at
// once. A zone without a vehicle counts as unlocked.
bool TriggerTool::Locked() const {
    if (type == TRIGGER_TYPE::TURRET) {
        const Turret* turret = TurretOf();
        return turret != nullptr && !turret->unlocked;
    }
    const Ship* ship = ShipOf();
    return ship != nullptr && ship->bs && !ship->unlocked;
}

// Sets the flag on the vehicle, not the zone, so it lasts until the vehicle's Init clears it.
void TriggerTool::Unlock() {
    if (type == TRIGGER_TYPE::TURRET) {
        if (Turret* turret = TurretOf()) turret->unlocked = true;
    } else if (Ship* ship = ShipOf()) {
        ship->unlocked = true;
    }
}

// Adds one listener that runs `call` for a ship or `turretCall` for a turret, and notes its id for
// removal. Without a canvas or an event of that name, nothing is added or noted.
void TriggerTool::Add(const char* event, void (*call)(Ship&), void (*turretCall)(Turret&)) {
    GameCanvas* canvas = GameCanvas::Instance();
    if (canvas == nullptr) return;
    GameCanvas::Event* list = canvas->EventNamed(event);
    if (list == nullptr) return;
    // Copied out so that the handler captures the vehicle's handle and not this zone, and does not
    // depend on the zone staying alive.
    const engine::ObjectRef vehicle = parent;
    const bool turret = type == TRIGGER_TYPE::TURRET;
    // The handlers find the vehicle again at each press: a vehicle gone meanwhile does nothing.
    const int id = list->AddListener([vehicle, turret, call, turretCall] {
        engine::GameObject* root = vehicle.Get();
        if (root == nullptr) return;
        if (turret) {
            Turret* t =
                root->Get<Turret>() ? root->Get<Turret>() : root->GetInChildren<Turret>(true);
            if (t != nullptr && turretCall != nullptr) turretCall(*t);
        } else {
            Ship* s = root->Get<Ship>() ? root->Get<Ship>() : root->GetInChildren<Ship>(true);
            if (s != nullptr && call != nullptr) call(*s);
        }
    });
    registered_.emplace_back(event, id);
}

void TriggerTool::Register() {
    // Starts a fresh list, so OnTriggerExit removes the ids of this registration alone.
    registered_.clear();
    Add(
        "Enter", [](Ship& s) { s.Enter(); }, [](Turret& t) { t.Enter(); });
    Add(
        "Exit", [](Ship& s) { s.Exit(); }, [](Turret& t) { t.Exit(); });
    Add(
        "ShootDown", [](Ship& s) { s.Shoot_Start(); }, [](Turret& t) { t.Shoot_Start(); });
    Add(
        "ShootUp", [](Ship& s) { s.Shoot_Stop(); }, [](Turret& t) { t.Shoot_Stop(); });
    // Roll and boost exist just for ships; a turret leaves those events without a handler.
    if (type == TRIGGER_TYPE::SHIP) {
        Add(
            "RotateLeftDown", [](Ship& s) { s.Rotate_Left_Start(); }, nullptr);
        Add(
            "RotateLeftUp", [](Ship& s) { s.Rotate_Left_Stop(); }, nullptr);
        Add(
            "RotateRightDown", [](Ship& s) { s.Rotate_Right_Start(); }, nullptr);
        Add(
            "RotateRightUp", [](Ship& s) { s.Rotate_Right_Stop(); }, nullptr);
        Add(
            "NitroDown", [](Ship& s) { s.Nitro_Start(); }, nullptr);
        Add(
            "NitroUp", [](Ship& s) { s.Nitro_Stop(); }, nullptr);
    }
    if (GameCanvas* canvas = GameCanvas::Instance()) {
        if (engine::GameObject* enter = canvas->enterBtn.Get()) enter->SetActive(true);
    }
}

void TriggerTool::OnTriggerEnter(const engine::Contact& contact) {
    if (!IsPlayer(contact)) return;
    GameCanvas* canvas = GameCanvas::Instance();
    if (canvas == nullptr) return;
    // Handlers of a zone entered earlier go too, so a button press drives one vehicle: the one
    // entered last.
    canvas->ClearAllEvents();
    // The ids noted here went with the emptied lists and must not be used for removal later.
    registered_.clear();
    // Set before the dialog opens, because its callback takes a cleared flag to mean the player
    // has left.
    canvas->AddedEvent = true;
    if (Locked()) {
        MessageMgr* messages = MessageMgr::Instance();
        if (messages == nullptr) return;
        const bool turret = type == TRIGGER_TYPE::TURRET;
        // The dialog can outlast the zone, so the callback holds a handle and checks it instead of
        // capturing `this`.
        engine::Ref<TriggerTool> self(this);
        messages->ShowDialog(turret ? kTurretIcon : kShipIcon,
                             turret ? "观看视频解锁该强力炮塔" : "观看视频解锁该强力星舰", [self] {
                                 TriggerTool* zone = self.Get();
                                 if (zone == nullptr) return;
                                 zone->Unlock();
                                 // Left meanwhile: unlocked, but nothing to register.
                                 GameCanvas* screen = GameCanvas::Instance();
                                 if (screen != nullptr && screen->AddedEvent) zone->Register();
                             });
        return;
    }
    Register();
}

void TriggerTool::OnTriggerExit(const engine::Contact& contact) {
    if (!IsPlayer(contact)) return;
    GameCanvas* canvas = GameCanvas::Instance();
    if (canvas == nullptr) return;
    if (canvas->AddedEvent) {
        canvas->AddedEvent = false;
        // Removal by id leaves listeners added by others in place.
        for (const auto& [event, id] : registered_) {
            if (GameCanvas::Event* list = canvas->EventNamed(event)) list->RemoveListener(id);
        }
    }
    registered_.clear();
    if (engine::GameObject* enter = canvas->enterBtn.Get()) enter->SetActive(false);
}

}  // namespace Classic
