/*
 * Turns the player's entry into one report: the point is switched off first, then handed to RunMgr
 * if there is one.
 */
#include "classic/run/SavePoint.h"

#include "classic/run/RunMgr.h"
#include "engine/core/Contact.h"
#include "engine/core/GameObject.h"

namespace Classic {

void SavePoint::Entered(engine::GameObject& other) {
    if (!other.CompareTag("Player") || !Object().ActiveInHierarchy()) return;
    // Once inactive, it fails the test above, so it cannot report twice.
    Object().SetActive(false);
    if (RunMgr* mgr = RunMgr::Instance()) mgr->Reached(*this);
}

void SavePoint::OnTriggerEnter(const engine::Contact& contact) {
    if (engine::GameObject* other = contact.other.Get()) Entered(*other);
}

}  // namespace Classic
