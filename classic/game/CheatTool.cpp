/*
 * Builds a small on-screen panel whose switches and buttons act on the running game. Install makes
 * it once and wires each control to a method; the setters copy their state to static flags on the
 * movement, weapon and energy classes, and the buttons go through the current PlayerActor, the
 * scene loader or the settings store. Controls hold a Ref to the tool and do nothing once it is
 * gone.
 */
#include "classic/game/CheatTool.h"

#include <cstdlib>
#include <string>

#include "classic/Character_Movement.h"
#include "classic/DataMgr.h"
#include "classic/EnergyTool.h"
#include "classic/Weapon.h"
#include "classic/game/PlayerActor.h"
#include "engine/base/Log.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/storage/Settings.h"
#include "engine/ui/Button.h"
#include "engine/ui/Panel.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/UiBuild.h"

namespace Classic {

void CheatTool::OnCreated() {
    // The first tool keeps the slot; a later one destroys its whole object, not just itself.
    if (CheatTool* existing = instance.Get(); existing != nullptr && existing != this) {
        OwnerEngine().Destroy(&Object());
        return;
    }
    instance = engine::Ref<CheatTool>(this);
}

CheatTool* CheatTool::Install(engine::Engine& engine) {
    // A repeated call returns the existing panel, so it can be called more than once.
    if (CheatTool* existing = Instance()) return existing;
    engine::GameObject* root = engine::ui::MakeCanvas(engine, "CheatCanvas", 60);
    root->KeepAcrossScenes();
    CheatTool* tool = root->Add<CheatTool>();
    engine::Ref<CheatTool> self(tool);
    engine::GameObject* panel =
        engine::ui::MakeRect(engine, "CheatPanel", root, {0.5f, 1.0f}, {0, -260}, {760, 300});
    panel->Add<engine::Panel>()->color = {0.05f, 0.05f, 0.08f, 0.85f};
    // The button hangs on the canvas, not on the panel it toggles, so it stays visible while the
    // panel is closed.
    engine::Button* open = engine::ui::MakeButton(engine, "Cheat", root, {0, 500}, {160, 60},
                                                  "Cheat", {0.6f, 0.1f, 0.6f, 1});
    engine::ObjectRef shown = panel->Handle();
    open->onClick.AddListener([shown] {
        if (engine::GameObject* p = shown.Get()) p->SetActive(!p->ActiveSelf());
    });
    struct Switch {
        const char* name;
        void (CheatTool::*set)(bool);
        bool CheatTool::*value;
    };
    const Switch switches[] = {{"CheatSpeed", &CheatTool::SetSpeed, &CheatTool::speed},
                               {"CheatDamage", &CheatTool::SetDamage, &CheatTool::damage},
                               {"CheatJetpack", &CheatTool::SetJetpack, &CheatTool::jetpack}};
    // Three toggles 220 wide at -240, 0 and 240, centred with gaps of 20.
    float x = -240;
    for (const Switch& sw : switches) {
        engine::Toggle* toggle = engine::ui::MakeToggle(engine, sw.name, panel, {x, 80}, {220, 80},
                                                        sw.name + 5);  // "Speed"
        // Copied because the listener outlives this local table.
        auto set = sw.set;
        toggle->onValueChanged.AddListener([self, set](bool on) {
            if (CheatTool* t = self.Get()) (t->*set)(on);
        });
        x += 240;
    }
    // The counter starts at 1 and the remainder wraps it, so presses give ids 1 to 12, then 0,
    // then 1 again.
    const std::pair<const char*, void (*)(CheatTool&)> buttons[] = {
        {"CheatWeapon", [](CheatTool& t) { t.GiveWeapon((t.nextWeapon_++) % 13); }},
        {"CheatJump",
         [](CheatTool& t) {
             if (PlayerActor* player = PlayerActor::Current()) {
                 const engine::GameObject& body = player->Object();
                 t.JumpTo(body.Position() + body.Forward() * 20.0f + glm::vec3(0, 2, 0));
             }
         }},
        {"CheatReload", [](CheatTool& t) { t.Reload(); }},
        {"CheatClear", [](CheatTool& t) { t.ClearData(); }}};
    // Four buttons at -285, -95, 95 and 285; at 180 wide they reach 375 to each side, inside the
    // panel's 380.
    x = -285;
    for (const auto& [name, act] : buttons) {
        engine::Button* button = engine::ui::MakeButton(engine, name, panel, {x, -60}, {180, 80},
                                                        name + 5, {0.25f, 0.25f, 0.35f, 1});
        auto call = act;
        button->onClick.AddListener([self, call] {
            if (CheatTool* t = self.Get()) call(*t);
        });
        x += 190;
    }
    // Starts closed; the "Cheat" button opens it.
    panel->SetActive(false);
    return tool;
}

void CheatTool::SetSpeed(bool on) {
    speed = on;
    // The rule reads this static flag, not the member, so both have to be set together.
    Character_Movement::CheatSpeed = on;
}

void CheatTool::SetDamage(bool on) {
    damage = on;
    Weapon::CheatDamage = on;
}

void CheatTool::SetJetpack(bool on) {
    jetpack = on;
    EnergyTool::CheatJetpack = on;
}

CheatTool* CheatTool::InstallFromEnvironment(engine::Engine& engine) {
    const char* flag = std::getenv("BRICKFALL_CHEATS");
    // Only the exact text "1" counts; "true" or an empty value gives no panel.
    if (flag == nullptr || std::string(flag) != "1") return nullptr;
    return Install(engine);
}

void CheatTool::Reload() {
    engine::Engine& e = OwnerEngine();
    const std::string current = e.Scenes().ActiveName();
    // NextScene must be set before Loading starts, since it names where to go next. With no active
    // scene name it falls back to "ChooseScene".
    DataMgr::NextScene = current.empty() ? "ChooseScene" : current;
    e.Scenes().Load("Loading");
}

void CheatTool::ClearData() {
    if (engine::Settings* store = DataMgr::Store()) store->DeleteAll();
    engine::Log::Info("CheatTool: stored data cleared");
}

void CheatTool::JumpTo(const glm::vec3& position) {
    if (PlayerActor* player = PlayerActor::Current()) {
        // The current rotation is passed back in, so the player moves without turning.
        player->PlaceAt(position, player->Object().Rotation());
    }
}

void CheatTool::GiveWeapon(int id) {
    if (PlayerActor* player = PlayerActor::Current()) {
        // Equipped before switching, so that place 1 already holds the new gun when it is drawn.
        player->EquipMainWeapon(id);
        player->SwitchWeapon(1);
    }
}

}  // namespace Classic
