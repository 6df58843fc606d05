/*
 * Burns whatever touches the patch while it is shown. Enabling stamps the game time, the frame
 * check compares against it, and Recycle hands the object back to the pool. Trigger events look
 * for a character first and for a sandbox unit only when there is none.
 */
#include "classic/FireField.h"

#include "classic/Character.h"
#include "classic/sandbox/SandboxItem.h"
#include "engine/core/Contact.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "shell/PoolMgr.h"

namespace Classic {

namespace {
constexpr double kTimeTolerance = 1e-6;

Character* CharacterOn(engine::GameObject& object) {
    if (Character* self = object.Get<Character>()) return self;
    // The touching collider may be a child, so the direct parent is tried as well, but nothing
    // higher.
    return object.Parent() != nullptr ? object.Parent()->Get<Character>() : nullptr;
}
}  // namespace

void FireField::OnEnabled() {
    shownAt_ = OwnerEngine().Time().GameTime();
}

void FireField::OnFrame() {
    if (OwnerEngine().Time().GameTime() + kTimeTolerance >= shownAt_ + duration) Recycle();
}

void FireField::Recycle() {
    // The patch keeps no record of who is inside, so this reaches the current character wherever
    // it stands.
    if (Character* self = Character::Instance()) self->Flaming(false);
    Tarnok::PoolMgr::Instance().Push(Object());
}

void FireField::OnTriggerEnter(const engine::Contact& contact) {
    engine::GameObject* other = contact.other.Get();
    if (other == nullptr) return;
    if (Character* self = CharacterOn(*other)) {
        self->Flaming(true);
        return;
    }
    SandboxItem* unit = other->Get<SandboxItem>();
    if (unit == nullptr && other->Parent() != nullptr) unit = other->Parent()->Get<SandboxItem>();
    if (unit != nullptr && unit->flammable) unit->Flaming();
}

void FireField::OnTriggerExit(const engine::Contact& contact) {
    engine::GameObject* other = contact.other.Get();
    if (other == nullptr) return;
    if (Character* self = CharacterOn(*other)) self->Flaming(false);
}

}  // namespace Classic
