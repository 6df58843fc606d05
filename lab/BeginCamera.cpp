/*
 * Plays the intro as numbered steps, started from outside through Movement or by a tap on the
 * scientist. Each step pairs a camera clip with its door, scientist and sound changes. useRay is
 * the gate for taps: SetGuideState opens it, and an accepted hit closes it and runs step 2.
 * References are tested before use, so a missing door or scientist does not stop the rest of a
 * step.
 */
#include "lab/BeginCamera.h"

#include "engine/base/Log.h"
#include "engine/core/GameObject.h"
#include "engine/input/Input.h"
#include "lab/LabCalls.h"
#include "lab/LabRay.h"
#include "lab/SoundMgr.h"

namespace Vesko {

namespace {
void PlayClip(const engine::Ref<engine::ClipPlayerComponent>& player, int index) {
    if (engine::ClipPlayerComponent* p = player.Get()) p->Play(index);
}
}  // namespace

void BeginCamera::Show() {
    useRay = false;
    calls::SetShown(arrow, false);
    if (engine::CameraView* view = camera.Get()) view->Object().SetActive(true);
    calls::SetShown(tabletCanvas, true);
    if (engine::AnimatorComponent* man = scientist.Get()) man->Object().SetActive(false);
}

// Leaves the tablet canvas and the arrow as they are; Show sets them again.
void BeginCamera::Hide() {
    useRay = false;
    if (engine::CameraView* view = camera.Get()) view->Object().SetActive(false);
}

void BeginCamera::Movement(int index) {
    // cameraClips has four entries, so this check must precede the lookup. A bad index changes
    // nothing.
    if (index < 0 || index > 3) {
        engine::Log::Warning("BeginCamera: no intro clip " + std::to_string(index));
        return;
    }
    PlayClip(beginCamera, cameraClips[static_cast<std::size_t>(index)]);
    engine::AnimatorComponent* man = scientist.Get();
    switch (index) {
        case 0:
            useRay = false;
            PlayClip(beginDoor, beginDoorClips[0]);
            PlayClip(startDoor, startDoorClips[0]);
            break;
        case 1:
            useRay = false;
            calls::SetShown(arrow, false);
            // Step 3 leaves "Point" true, so a replay has to clear it before the scientist
            // appears.
            if (man != nullptr) man->Control().SetBool("Point", false);
            PlayClip(beginDoor, beginDoorClips[1]);
            if (man != nullptr) man->Object().SetActive(true);
            SoundMgr::OneShot("doorBeginning");
            break;
        case 2:
            // useRay is not touched here: HandleHit has already cleared it on the tap path.
            SoundMgr::OneShot("hey");
            break;
        case 3:
            if (man != nullptr) man->Control().SetBool("Point", true);
            PlayClip(startDoor, startDoorClips[1]);
            SoundMgr::OneShot("doorBeginning");
            break;
    }
}

void BeginCamera::SetGuideState(bool state) {
    useRay = state;
    // Turning tap reading off leaves the arrow visible; Show or step 1 hides it.
    if (state) calls::SetShown(arrow, true);
}

void BeginCamera::HandleHit(engine::GameObject& object) {
    // useRay is tested again because this can be called without going through OnFrame.
    if (!useRay || !object.CompareTag("Scientist")) return;
    useRay = false;
    Movement(2);
}

void BeginCamera::OnFrame() {
    if (!useRay) return;
    engine::Engine& e = OwnerEngine();
    for (const engine::PointerSample& sample : engine::Input::Of(e).Samples()) {
        // Only the press itself counts, so holding or releasing does not cast a ray.
        if (sample.phase != engine::PointerPhase::Down) continue;
        if (engine::GameObject* hit =
                RayTap(e, camera.Get(), sample.position, kRayLength, layerMask)) {
            HandleHit(*hit);
            // A frame can hold several presses. Once one is accepted the rest are dropped, while a
            // hit on another object lets the next sample try.
            if (!useRay) return;
        }
    }
}

}  // namespace Vesko
