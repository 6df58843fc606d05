/*
 * Runs a pickup through a cycle of shown, taken and shown again. OnTriggerEnter calls Pickup at
 * once or hands it over as a callback; Pickup applies the effect, hides the object and starts
 * back_, and OnFrame calls Show when that ticker is due. The shown_ flag gates the whole cycle, so
 * a hidden pickup can be neither entered nor taken.
 */
#include "classic/game/HolderTrigger.h"

#include <algorithm>

#include "classic/DataMgr.h"
#include "classic/MessageMgr.h"
#include "classic/game/PlayerActor.h"
#include "engine/audio/AudioPlayerComponent.h"
#include "engine/core/Contact.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/physics/Colliders.h"
#include "shell/Constant.h"

namespace Classic {

namespace {
void Toast(const char* text) {
    if (MessageMgr* messages = MessageMgr::Instance()) messages->Show(text, 2.0);
}
}  // namespace

void HolderTrigger::OnStart() {
    if (mode != GAMEMODE::Battle) return;
    const bool human = DataMgr::BattleTeamIndex == 0;
    // Deactivates the whole object instead of calling Hide, so shown_ stays true and no return is
    // scheduled.
    if ((type == HOLDER_TYPE::WEAPON && !human) || (type == HOLDER_TYPE::ENERGY && human)) {
        Object().SetActive(false);
    }
}

void HolderTrigger::ShowChildren(bool shown) {
    for (engine::GameObject* child : Object().Children())
        child->SetActive(shown);
}

void HolderTrigger::Hide() {
    shown_ = false;
    if (engine::GameObject* shown = look.Get()) shown->SetActive(false);
    // The zone is disabled apart from the look because it sits on this object, which must stay
    // active for OnFrame to bring the pickup back.
    if (engine::Collider* zone = Object().Get<engine::Collider>()) zone->SetEnabled(false);
    if (!look) ShowChildren(false);
}

void HolderTrigger::Show() {
    shown_ = true;
    back_.Stop();
    if (engine::GameObject* shown = look.Get()) shown->SetActive(true);
    if (engine::Collider* zone = Object().Get<engine::Collider>()) zone->SetEnabled(true);
    if (!look) ShowChildren(true);
}

void HolderTrigger::Pickup() {
    // A reward callback can arrive after the pickup was already taken; this makes the second call
    // do nothing.
    if (!shown_) return;
    PlayerActor* player = PlayerActor::Current();
    double backAfter = kBackAfter;
    switch (type) {
        case HOLDER_TYPE::WEAPON:
            if (player != nullptr) {
                player->EquipMainWeapon(weaponID);
                player->SwitchWeapon(1);
            }
            break;
        case HOLDER_TYPE::JETPACK:
            if (player != nullptr) player->SetEnergy(10.0f);
            break;
        case HOLDER_TYPE::ALLIES:
            Toast("已成功召唤友军");
            if (player != nullptr) player->CallAllies(Object(), 2);
            backAfter = kAlliesBackAfter;
            break;
        case HOLDER_TYPE::MEDKIT:
            Toast("角色生命恢复 10");
            if (player != nullptr) {
                // Capped at the maximum: at 95 of 100, min(105, 100) gives 100.
                player->SetHealth(std::min(player->Health() + 10, player->HealthMax()));
            }
            break;
        case HOLDER_TYPE::ENERGY:
            if (player != nullptr) player->SetPaperEnergy(10.0f);
            break;
        // Other kinds are hidden without a sound and without starting back_.
        default:
            Hide();
            return;
    }
    Hide();
    const int volume = DataMgr::Volume();
    if (engine::AudioPlayerComponent* audio = audioSource.Get();
        audio && clip_Pickup && volume > 0) {
        audio->Player().SetVolume(static_cast<float>(volume) / 100.0f);
        audio->Player().PlayOneShot(*clip_Pickup);
    }
    // A new ticker is made on each taking because the delay depends on the kind: taken at time
    // 100, a weapon returns at 130 and allies at 140.
    back_ = engine::Ticker(backAfter);
    back_.Start(OwnerEngine().Time());
}

void HolderTrigger::OnFrame() {
    if (!shown_ && back_.Due(OwnerEngine().Time()) > 0) Show();
}

void HolderTrigger::OnTriggerEnter(const engine::Contact& contact) {
    const engine::GameObject* other = contact.other.Get();
    if (other == nullptr || !other->CompareTag("Player") || !shown_) return;
    if (!reward) {
        Pickup();
        return;
    }
    // The callback may run much later, so it holds a Ref and checks it again rather than keeping a
    // raw this.
    engine::Ref<HolderTrigger> self(this);
    auto take = [self] {
        if (HolderTrigger* holder = self.Get()) holder->Pickup();
    };
    if (popup) {
        if (MessageMgr* messages = MessageMgr::Instance()) {
            messages->ShowDialog(weaponID, "观看视频获得并装备该武器", take);
        }
    } else {
        Tarnok::Constant::openVideo(take);
    }
}

}  // namespace Classic
