/*
 * Runs the classic player's life in its game mode: set-up, weapon changes, harm, death and
 * revival. OnFrame drives it by polling, checking falls, fire, burning, the delayed reload and the
 * end of a weapon change. AnimationEndedHolster and AnimationEndedReload complete what an
 * animation began, and results leave through the mode's link. Energy, the shooting flag and the
 * chosen weapons are class-wide, so they outlast one character unless reset. Dead blocks harm and
 * most of the frame's work until Revive lifts it.
 */
#include "classic/Character.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/quaternion.hpp>
#include <string>

#include "classic/BattleLink.h"
#include "classic/Character_Animation.h"
#include "classic/Character_Movement.h"
#include "classic/ClassicLayers.h"
#include "classic/ClassicSound.h"
#include "classic/DataMgr.h"
#include "classic/RunLink.h"
#include "classic/SandboxLink.h"
#include "classic/StarLink.h"
#include "classic/Weapon.h"
#include "classic/sandbox/SandboxMgr.h"
#include "engine/audio/AudioPlayerComponent.h"
#include "engine/base/Log.h"
#include "engine/base/Random.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/physics/CharacterController.h"

namespace Classic {

namespace {

constexpr float kFullHealth = 100.0f;
constexpr double kDeathTick = 0.02;
// Share of the remaining turn made per tick: from 90 degrees the first tick leaves 72 and the
// second 57.6, so the fall starts fast and eases out.
constexpr float kDeathStep = 0.2f;
constexpr double kPaperDeathWait = 0.5;
// Lets a deadline count as reached when the clock falls a hair short of it, instead of waiting one
// more frame.
constexpr double kTimeTolerance = 1e-6;
constexpr float kEnergyCrumb = 1e-4f;

bool PaperTeam() {
    return DataMgr::BattleTeamIndex == 1;
}

void SetShown(const engine::ObjectRef& object, bool shown) {
    if (engine::GameObject* target = object.Get()) target->SetActive(shown);
}

}  // namespace

// --- statics ---------------------------------------------------------------------------------

void Character::SetEnergy(float value) {
    // A buff may add past the full gauge; the gauge and the jetpack's time stay within 0..10.
    energy = std::isfinite(value) ? std::clamp(value, 0.0f, kEnergyMax) : 0.0f;
    // Frame-time sums leave crumbs: a gauge within a hair of empty is empty.
    if (energy < kEnergyCrumb) energy = 0.0f;
    // Energy can be set without a character; the value then changes and no button is touched.
    const Character* self = Instance();
    if (self != nullptr && self->mode == GAMEMODE::Battle && PaperTeam()) {
        if (BattleLink* battle = BattleLink::Current()) battle->ShowJumpButton(energy > 0.0f);
    }
}

// Input that is not finite empties the gauge. The link gets a fraction, so 4 of 10 arrives as 0.4.
void Character::SetEnergy_Paper(float value) {
    energy_Paper = std::isfinite(value) ? std::clamp(value, 0.0f, kEnergyMax) : 0.0f;
    if (BattleLink* battle = BattleLink::Current())
        battle->SetEnergyFill(energy_Paper / kEnergyMax);
}

// Filled on first use: an empty choice falls back to place 1, so this getter may change the stored
// reference. Null is still possible, with no character or with nothing at that place.
Weapon* Character::MainWeapon() {
    if (!mainWeapon && instance) mainWeapon = instance->Place(1);
    return mainWeapon.Get();
}
void Character::SetMainWeapon(Weapon* weapon) {
    mainWeapon = weapon;
}

Weapon* Character::OtherWeapon() {
    // Place 7 is the first one past the main guns outside Star, where they end at 6.
    if (!otherWeapon && instance) otherWeapon = instance->Place(7);
    return otherWeapon.Get();
}
void Character::SetOtherWeapon(Weapon* weapon) {
    otherWeapon = weapon;
}

Weapon* Character::CurrentWeapon() {
    // With nothing chosen, the gravy weapon counts as the one in hand. WeaponId reads the raw
    // reference instead and answers -1 in both cases.
    if (!currentWeapon && instance) currentWeapon = instance->gravyWeapon;
    return currentWeapon.Get();
}
void Character::SetCurrentWeapon(Weapon* weapon) {
    currentWeapon = weapon;
}

// Statics outlive scenes and characters, so they are cleared by hand. The energies are written
// directly, not through their setters, so no link hears of it.
void Character::ResetStatics() {
    energy = 0.0f;
    energy_Paper = 0.0f;
    shooting = false;
    mainWeapon = nullptr;
    otherWeapon = nullptr;
    currentWeapon = nullptr;
    Character_Movement::Use_Gravity = true;
}

// --- set-up ------------------------------------------------------------------------------------

void Character::OnCreated() {
    // The newcomer wins: the older character is not destroyed here, but Instance no longer leads
    // to it.
    if (Character* current = instance.Get(); current != nullptr && current != this) {
        engine::Log::Warning("Character: a second character replaces the first");
    }
    instance = this;
    // A new scene's character starts with its own weapons, not the last scene's.
    mainWeapon = nullptr;
    otherWeapon = nullptr;
    currentWeapon = nullptr;
    shooting = false;
    Character_Movement::Use_Gravity = true;
    Object().SetLayer(ClassicLayers::Character);
}

void Character::OnStart() {
    SetUpByMode();
}

void Character::SetUpByMode() {
    switch (mode) {
        case GAMEMODE::Sandbox:
            SetEnergy(kEnergyMax);
            // OnCreated cleared the choice, so unless a weapon was set since, this shows the gravy
            // weapon.
            ShowOnly(CurrentWeapon());
            // Health is reported as it stands; Star and Battle set it to 100 here, this mode does
            // not.
            RefreshHealth();
            break;
        case GAMEMODE::Run:
            SetEnergy(0.0f);
            Default_MainWeapon();
            break;
        case GAMEMODE::Star: {
            SetEnergy(kEnergyMax);
            health = healthMax = kFullHealth;
            const StarLink* star = StarLink::Current();
            const bool endless = star != nullptr && star->Endless();
            // The main gun has to be chosen before Default_MainWeapon, which would otherwise take
            // the one at place 1. Endless play asks for id 0, other play for the stored index.
            SetMainWeapon(GetWeapon(endless ? 0 : DataMgr::WeaponIndex));
            Default_MainWeapon();
            break;
        }
        case GAMEMODE::Battle:
            ArmorState(false);
            health = healthMax = kFullHealth;
            StopSound(audio_Dead.Get());
            SetShown(obj_HumanRoot, !PaperTeam());
            SetShown(obj_PaperRoot, PaperTeam());
            SetEnergy(0.0f);
            if (PaperTeam()) {
                // The paper team starts with a full paper gauge and no weapon shown; currentWeapon
                // itself is left as it was.
                SetEnergy_Paper(kEnergyMax);
                ShowOnly(nullptr);
            } else {
                Default_MainWeapon();
            }
            break;
        case GAMEMODE::Invade:
            break;
    }
}

// --- weapons -----------------------------------------------------------------------------------

Weapon* Character::Place(int place) const {
    // A place out of range and an empty one both answer null, so callers need a single test.
    if (place < 0 || place >= static_cast<int>(weapons.size())) return nullptr;
    return weapons[static_cast<std::size_t>(place)].Get();
}

int Character::LastMainPlace() const {
    return mode == GAMEMODE::Star ? 13 : 6;
}

// Searches by id, not by position: if two places share an id the later one wins, and an unknown id
// gets place 1, which may be null.
Weapon* Character::GetWeapon(int id) const {
    Weapon* answer = Place(1);
    if (mode == GAMEMODE::Invade) return answer;
    for (int place = 1; place <= LastMainPlace(); ++place) {
        Weapon* weapon = Place(place);
        if (weapon != nullptr && weapon->id == id) answer = weapon;
    }
    return answer;
}

int Character::WeaponId() const {
    const Weapon* weapon = currentWeapon.Get();
    if (weapon == nullptr || weapon == gravyWeapon.Get()) return -1;
    return weapon->id;
}

// Compares identity, so null hides each weapon and leaves the animation's controller as it was.
void Character::ShowOnly(const Weapon* weapon) {
    if (Weapon* gravy = gravyWeapon.Get()) gravy->Object().SetActive(gravy == weapon);
    for (const engine::Ref<Weapon>& ref : weapons) {
        if (Weapon* each = ref.Get(); each != nullptr && each != gravyWeapon.Get()) {
            each->Object().SetActive(each == weapon);
        }
    }
    if (weapon != nullptr && animation) animation->SetController(weapon->controller);
}

void Character::Default_MainWeapon() {
    Weapon* main = MainWeapon();
    if (main == nullptr) {
        engine::Log::Warning("Character: no main gun at place 1");
        return;
    }
    SetCurrentWeapon(main);
    ShowOnly(main);
}

// Begins a change that ends later: the current reference moves at once, but the models swap in
// AnimationEndedHolster. A case that returns early leaves the holster state untouched.
void Character::Switch_Weapon(int type) {
    // One change must finish before the next, or a second call would move the weapon and the
    // deadline of the first.
    if (holstered) {
        engine::Log::Info("Character: weapon change refused while holstered");
        return;
    }
    Weapon* current = CurrentWeapon();
    switch (type) {
        case 2: {
            Weapon* other = OtherWeapon();
            if (other == nullptr || current == other) return;
            SetCurrentWeapon(other);
            break;
        }
        case 1: {
            Weapon* main = MainWeapon();
            if (main == nullptr) return;
            if (current == main) {
                // A picked-up copy of the gun in hand refills it.
                if (mode == GAMEMODE::Battle) {
                    if (BattleLink* battle = BattleLink::Current()) {
                        // With 12 rounds left and an amount of 30, the link is set to 42.
                        battle->SetWeaponAmmo(battle->WeaponAmmo() + main->amount);
                    }
                }
                return;
            }
            SetCurrentWeapon(main);
            break;
        }
        case 0: {
            Weapon* gravy = gravyWeapon.Get();
            if (gravy == nullptr || current == gravy) return;
            SetCurrentWeapon(gravy);
            break;
        }
        default:
            engine::Log::Warning("Character: Switch_Weapon(" + std::to_string(type) +
                                 ") is not a weapon kind");
            return;
    }
    if (mode == GAMEMODE::Sandbox) {
        // The current weapon has already moved on, but GravyState still accepts false; it asks for
        // the gravy weapon in hand just for switching on.
        if (type != 0) GravyState(false);
        if (SandboxLink* link = SandboxLink::Current()) {
            link->ShowGravyButton(CurrentWeapon() == gravyWeapon.Get());
        }
    }
    if (animation) animation->SetBool("Holstered", true);
    holsteredInterval = kHolsterTime;
    holstered = true;
    holsterEventSeen_ = false;
    // The deadline in game time is what counts; holsteredInterval is recomputed from it in
    // OnFrame.
    holsterEnds_ = OwnerEngine().Time().GameTime() + kHolsterTime;
}

void Character::AnimationEndedHolster() {
    // Tells OnFrame that the swap has been done, so it does not repeat it at the deadline.
    holsterEventSeen_ = true;
    Weapon* current = CurrentWeapon();
    ShowOnly(current);
    // The models are swapped even while paused; the Holstered flag and the link's display are then
    // left alone.
    if (DataMgr::paused) return;
    if (animation) animation->SetBool("Holstered", false);
    if (current == nullptr || current == gravyWeapon.Get()) return;
    if (mode == GAMEMODE::Sandbox) {
        if (SandboxLink* link = SandboxLink::Current()) {
            link->SetWeaponInfo(
                current->icon, current->cheat ? std::string("∞") : std::to_string(current->amount));
        }
    } else if (mode == GAMEMODE::Battle) {
        if (BattleLink* battle = BattleLink::Current()) {
            battle->SetWeaponIcon(current->icon);
            battle->SetWeaponAmmo(current->amount);
        }
    }
}

void Character::SetActiveMagazine() {
    if (Weapon* current = CurrentWeapon()) current->SetActiveMagazine(true);
}

void Character::AnimationEndedReload() {
    const Weapon* main = MainWeapon();
    // This gun becomes ready after a further delay, which OnFrame ends through WeaponCanShoot;
    // with another main gun, firing is allowed right away.
    if (main != nullptr && main->id == Weapon::kReloadId) {
        reloadEnds_ = OwnerEngine().Time().GameTime() + Weapon::kReloadDelay;
        return;
    }
    if (Weapon* current = CurrentWeapon()) current->CanShoot = true;
}

void Character::WeaponCanShoot() {
    // A negative time means no reload is pending; without this, OnFrame would come back here on
    // each later frame.
    reloadEnds_ = -1.0;
    if (Weapon* current = CurrentWeapon()) current->CanShoot = true;
}

// --- states ------------------------------------------------------------------------------------

void Character::ShootState(bool state) {
    shooting = state;
    if (Weapon* current = CurrentWeapon()) current->ShootState(state);
}

void Character::GravyState(bool state) {
    Weapon* gravy = gravyWeapon.Get();
    if (gravy == nullptr) return;
    if (state && CurrentWeapon() != gravy) return;
    gravy->Gravy(state);
}

void Character::Flaming(bool state) {
    // A call while already burning does not restart the ticker, so repeated contact with fire
    // cannot keep pushing the next burn away.
    if (state && !flaming) {
        flameTicker_ = engine::Ticker(flamInterval > 0.0 ? flamInterval : kFlameInterval);
        flameTicker_.Start(OwnerEngine().Time());
    }
    if (!state) flameTicker_.Stop();
    flaming = state;
}

void Character::ArmorState(bool state) {
    Armored = state;
    SetShown(obj_Armor, state);
}

// --- health ------------------------------------------------------------------------------------

void Character::RefreshHealth() {
    if (mode == GAMEMODE::Sandbox) {
        if (SandboxLink* link = SandboxLink::Current()) link->UpdateHealth(health, healthMax);
    } else if (mode == GAMEMODE::Star) {
        if (StarLink* star = StarLink::Current()) star->Update_Health(health, healthMax);
    }
}

void Character::Hurt(float damage, engine::ObjectRef att) {
    if (Dead || Armored) return;
    if (!std::isfinite(damage)) {
        engine::Log::Warning("Character: Hurt with a damage that is not a number");
        return;
    }
    // Fractions are dropped: a damage of 2.9 costs 2 health and one of 0.9 costs nothing.
    health -= std::trunc(damage);
    RefreshHealth();
    if (mode == GAMEMODE::Battle && health <= 0.0f) {
        // Death sets Dead right after this, and Hurt returns early on it, so one death is credited
        // once.
        if (BattleLink* battle = BattleLink::Current()) battle->Add_Score(att);
    }
    if (health <= 0.0f) Death();
}

void Character::ShowBody(bool shown) {
    if (mode == GAMEMODE::Battle) {
        SetShown(obj_HumanRoot, shown && !PaperTeam());
        SetShown(obj_PaperRoot, shown && PaperTeam());
        return;
    }
    SetShown(obj_HumanRoot, shown);
}

void Character::LeaveBody() {
    if (engine::GameObject* body = deathObj.Get()) {
        // The copy is remembered in deadBody so that Revive can destroy it, and it is activated by
        // hand in case the original is kept inactive.
        deadBody = OwnerEngine().Instantiate(*body, Object().Position(), Object().Rotation());
        if (engine::GameObject* copy = deadBody.Get()) copy->SetActive(true);
    }
    ShowBody(false);
}

void Character::Death() {
    if (Dead) return;
    // Set before the weapon and the links are told, so a call from them back into Hurt or Death
    // stops at the guard.
    Dead = true;
    ShootState(false);
    switch (mode) {
        case GAMEMODE::Sandbox:
            if (SandboxLink* link = SandboxLink::Current()) {
                link->Switch_Control_None();
                link->Open_Popup_Death();
            }
            if (SandboxMgr* sandbox = SandboxMgr::Instance()) sandbox->StopFight();
            LeaveBody();
            break;
        case GAMEMODE::Run:
            if (RunLink* run = RunLink::Current()) run->ShowLevelFail();
            break;
        case GAMEMODE::Star:
            if (StarLink* star = StarLink::Current()) star->Game_Over(false);
            LeaveBody();
            break;
        case GAMEMODE::Battle:
            PlayAtVolume(audio_Dead.Get());
            if (BattleLink* battle = BattleLink::Current()) battle->ShowDamage();
            BattleDeath();
            break;
        case GAMEMODE::Invade:
            break;
    }
}

// Starts one of two endings that StepBattleDeath completes: the paper figure vanishes and waits
// half a second, the human tips over tick by tick. Both are timed by the real clock, not by game
// time.
void Character::BattleDeath() {
    DataMgr::paused = true;
    const engine::Clocks& clocks = OwnerEngine().Time();
    if (PaperTeam()) {
        SetShown(obj_PaperSprite, false);
        deathOverAt_ = clocks.RealTime() + kPaperDeathWait;
        return;
    }
    if (animation) animation->SetBool("Holstered", true);
    const glm::vec3 euler = glm::radians(Object().EulerAngles());
    // Pitch goes to -90 degrees while yaw and roll stay, so the body tips over facing the way it
    // stood.
    deathTarget_ = glm::quat(glm::vec3(glm::radians(-90.0f), euler.y, euler.z));
    deathTicker_ = engine::Ticker(kDeathTick, engine::ClockKind::Real);
    deathTicker_.Start(clocks);
}

void Character::StepBattleDeath() {
    const engine::Clocks& clocks = OwnerEngine().Time();
    if (deathOverAt_ >= 0.0 && clocks.RealTime() + kTimeTolerance >= deathOverAt_) {
        // Cleared before the call, so the end of the match is reported once.
        deathOverAt_ = -1.0;
        if (BattleLink* battle = BattleLink::Current()) battle->Game_Over(false);
    }
    if (!deathTicker_.IsRunning()) return;
    // A long frame can owe several ticks: 0.1 s holds five of 0.02 s, and the loop makes them up.
    for (int ticks = deathTicker_.Due(clocks); ticks > 0; --ticks) {
        const glm::quat now = glm::slerp(Object().Rotation(), deathTarget_, kDeathStep);
        Object().SetRotation(now);
        // The engine's approximate equality of rotations: the dot product within 1e-6 of 1.
        if (std::abs(glm::dot(now, deathTarget_)) >= 1.0f - 1e-6f) {
            // Each step covers a fifth of what is left and so only approaches the target; the last
            // bit is set outright.
            Object().SetRotation(deathTarget_);
            deathTicker_.Stop();
            if (BattleLink* battle = BattleLink::Current()) battle->Game_Over(false);
            return;
        }
    }
}

// Moves the character with its controller switched off, and switches it on again only if it was on
// before.
void Character::Teleport(const glm::vec3& position) {
    engine::CharacterController* controller = Get<engine::CharacterController>();
    const bool wasOn = controller != nullptr && controller->Enabled();
    if (wasOn) controller->SetEnabled(false);
    Object().SetPosition(position);
    if (wasOn) controller->SetEnabled(true);
}

void Character::Revive(bool reward) {
    engine::CharacterController* controller = Get<engine::CharacterController>();
    const bool wasOn = controller != nullptr && controller->Enabled();
    if (wasOn) controller->SetEnabled(false);
    switch (mode) {
        case GAMEMODE::Sandbox:
            health = kFullHealth;
            ShowBody(true);
            RefreshHealth();
            // Revival happens on the spot except after a fall: left at or below this height, the
            // next OnFrame would kill the character again.
            if (Object().Position().y <= kFallDeathY) {
                const SandboxMgr* sandbox = SandboxMgr::Instance();
                if (sandbox != nullptr) Object().SetPosition(sandbox->SpawnPoint());
            }
            break;
        case GAMEMODE::Run: {
            glm::vec3 point(0.0f);
            const RunLink* run = RunLink::Current();
            // When the link gives no point, the character stays where it is.
            if (run != nullptr && run->CurrentPoint(DataMgr::SavePoint, point)) {
                Object().SetPosition(point);
            }
            break;
        }
        case GAMEMODE::Star: {
            health = kFullHealth;
            ShowBody(true);
            RefreshHealth();
            glm::vec3 spawn(0.0f);
            const StarLink* star = StarLink::Current();
            if (star != nullptr && star->FirstSpawn(spawn)) Object().SetPosition(spawn);
            break;
        }
        case GAMEMODE::Battle: {
            SetEnergy_Paper(kEnergyMax);
            health = kFullHealth;
            if (reward && !PaperTeam()) {
                SetMainWeapon(GetWeapon(Weapon::kReloadId));
                // Switch_Weapon refuses while holstered, so a change cut short by the death has to
                // be cleared first.
                holstered = false;
                Switch_Weapon(1);
            }
            StopSound(audio_Dead.Get());
            if (PaperTeam()) {
                SetShown(obj_PaperSprite, true);
            } else if (animation) {
                animation->SetBool("Holstered", false);
            }
            // Drops an ending still under way, so Game_Over is not reported after the revival.
            deathTicker_.Stop();
            deathOverAt_ = -1.0;
            BattleLink* battle = BattleLink::Current();
            if (battle != nullptr) {
                glm::vec3 spawn(0.0f);
                // The first map, index 0, and a map without this spawn use a random team's area,
                // or team 0's without a random service.
                if (DataMgr::BattleMapIndex != 0 && battle->SecondMapSpawn(spawn)) {
                    Object().SetPosition(spawn);
                } else {
                    engine::Random* random = OwnerEngine().Service<engine::Random>();
                    const int team = random != nullptr ? random->Range(0, 2) : 0;
                    Object().SetPosition(battle->Get_TeamRandomPos(team));
                }
            }
            break;
        }
        case GAMEMODE::Invade:
            break;
    }
    if (wasOn) controller->SetEnabled(true);
    OwnerEngine().Destroy(deadBody);
    deadBody = {};
    // Lifted once health and position are restored, since the fall test and Hurt act again from
    // here on.
    Dead = false;
}

// --- frame -------------------------------------------------------------------------------------

void Character::OnFrame() {
    // Placed before the Dead test, because the ending it advances plays while the character is
    // dead.
    if (mode == GAMEMODE::Battle) StepBattleDeath();
    if (Dead) return;
    const float y = Object().Position().y;
    if (mode == GAMEMODE::Run) {
        const RunLink* run = RunLink::Current();
        if (run != nullptr && y < run->Limit_Y()) {
            Death();
            return;
        }
    } else if (mode == GAMEMODE::Sandbox && y <= kFallDeathY) {
        Death();
        return;
    }
    if (shooting) {
        Weapon* current = CurrentWeapon();
        // Asked on each frame the trigger is held; the weapon's CanShoot sets the pace.
        if (current != nullptr && current->CanShoot) current->Shoot(engine::ObjectRef(&Object()));
    }
    if (flaming && flameTicker_.IsRunning()) {
        // Each tick costs one health, so a frame that owes three takes 3; armour turns them away
        // in Hurt.
        for (int ticks = flameTicker_.Due(OwnerEngine().Time()); ticks > 0 && !Dead; --ticks) {
            Hurt(1.0f);
        }
    }
    const engine::Clocks& clocks = OwnerEngine().Time();
    if (reloadEnds_ >= 0.0 && clocks.GameTime() + kTimeTolerance >= reloadEnds_) WeaponCanShoot();
    if (holstered) {
        holsteredInterval = std::max(0.0, holsterEnds_ - clocks.GameTime());
        if (clocks.GameTime() + kTimeTolerance >= holsterEnds_) {
            holsteredInterval = 0.0;
            holstered = false;
            // A rig whose holster clip lacks its end event must not leave the player unarmed.
            if (!holsterEventSeen_) AnimationEndedHolster();
        }
    }
}

void Character::OnDestroyed() {
    // A character that was replaced must not clear the reference to its successor.
    if (instance.Get() == this || !instance) instance = nullptr;
}

}  // namespace Classic
