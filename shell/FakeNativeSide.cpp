/*
 * Plays the native side's part in an advert request, with grants delivered by method name through
 * the receiver.
 */
#include "shell/FakeNativeSide.h"

#include "shell/RewardNode.h"

namespace Tarnok {

void FakeNativeSide::openVideo() {
    ++videoRequests;
    switch (answer) {
        case Answer::Grant:
            Grant();
            break;
        case Answer::Refuse:
            break;
        case Answer::Pending:
            ++pending;
            break;
    }
}

int FakeNativeSide::GrantPending() {
    // Zeroed before granting, so a request made by a listener meanwhile stays held for the next
    // call.
    const int granted = pending;
    pending = 0;
    for (int i = 0; i < granted; ++i)
        Grant();
    return granted;
}

void FakeNativeSide::Grant() {
    if (!RewardNode::SendToReceiver("RewardSuccess")) ++undelivered;
}

}  // namespace Tarnok
