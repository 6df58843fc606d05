/*
 * Ties event names raised by animation clips to the intro, the game and the sounds. OnCreated
 * registers the handlers; the ones that need the game look it up at each call and do nothing when
 * it is absent.
 */
#include "lab/AnimationEvent.h"

#include "engine/anim/AnimEventReceiver.h"
#include "lab/BeginCamera.h"
#include "lab/GameMgr.h"
#include "lab/SoundMgr.h"

namespace Vesko {

namespace {
// Null both without a GameMgr and when its beginCamera reference is empty.
BeginCamera* Intro() {
    GameMgr* game = GameMgr::Instance();
    return game != nullptr ? game->beginCamera.Get() : nullptr;
}
}  // namespace

void AnimationEvent::BeginCamera_Waiting() {
    if (BeginCamera* intro = Intro()) intro->SetGuideState(true);
}

void AnimationEvent::BeginCamera_Next(int index) {
    if (BeginCamera* intro = Intro()) intro->Movement(index);
}

void AnimationEvent::BeginCamera_Story() {
    if (GameMgr* game = GameMgr::Instance()) game->Game_Story();
}

void AnimationEvent::BeginCamera_End() {
    if (GameMgr* game = GameMgr::Instance()) game->Game_Start();
}

void AnimationEvent::PlayHurtSound() {
    SoundMgr::OneShot("ga");
}

// The strings must match the clips' event names exactly. The lambdas hold a bare this, so they may
// run only while this component lives.
void AnimationEvent::OnCreated() {
    engine::AnimEventReceiver::Of(Object())
        .Add("BeginCamera_Waiting", *this, [this] { BeginCamera_Waiting(); })
        .Add("BeginCamera_Next", *this, [this](int index) { BeginCamera_Next(index); })
        .Add("BeginCamera_Story", *this, [this] { BeginCamera_Story(); })
        .Add("BeginCamera_End", *this, [this] { BeginCamera_End(); })
        .Add("PlayHurtSound", *this, [this] { PlayHurtSound(); });
}

}  // namespace Vesko
