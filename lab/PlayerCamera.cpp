/*
 * Turns presses into console actions and glides the camera between its poses. OnFrame filters the
 * presses and hands each hit to HandleHit, which either acts on the object or stores the tapped
 * view trigger and calls Movement. Movement starts MoveRoutine, and Arrived then sets up the back
 * button, the guide and the combine count for the pose reached. pose_ holds the destination from
 * the start of a move, and move_ holds the one glide that may be running.
 */
#include "lab/PlayerCamera.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/input/Input.h"
#include "engine/ui/UiSystem.h"
#include "lab/CapsuleDNA.h"
#include "lab/DNAMgr.h"
#include "lab/GameMgr.h"
#include "lab/GuideMgr.h"
#include "lab/LabCalls.h"
#include "lab/LabRay.h"
#include "lab/ProjectorItem.h"
#include "lab/SoundMgr.h"
#include "lab/UIMgr.h"

namespace Vesko {

namespace {
void PlayClip(const engine::Ref<engine::ClipPlayerComponent>& player, int index) {
    if (engine::ClipPlayerComponent* p = player.Get()) p->Play(index);
}

void ShowBackButton(bool shown) {
    if (UIMgr* ui = UIMgr::Instance()) calls::SetShown(ui->hud.obj_Tableted, shown);
}

bool TapsRefused() {
    return GameMgr::CompareState(GAMESTATE::COMBINING) || GameMgr::CompareState(GAMESTATE::RESULT);
}
}  // namespace

void PlayerCamera::Show() {
    Object().SetActive(true);
    // The camera is put at home directly, without a glide, so Arrived does not run here and the
    // back button is hidden by hand below.
    if (const engine::GameObject* home = pos_Tablet.Get())
        Object().SetPositionAndRotation(home->Position(), home->Rotation());
    pose_ = pos_Tablet;
    ShowBackButton(false);
    PlayClip(desk, deskClips[1]);
    PlayClip(table, tableClips[1]);
    SoundMgr::OneShot("doorMetal");
    if (GuideMgr* guide = GuideMgr::Instance(); guide != nullptr && guide->Guided())
        guide->Show_Guide(0);
    calls::SetShown(ui_Buttons, true);
}

void PlayerCamera::Hide() {
    // A glide left running would still reach Arrived and bring up the back button for a hidden
    // console.
    if (!move_.IsEmpty()) OwnerEngine().Routines().Stop(move_);
    move_ = {};
    Object().SetActive(false);
    PlayClip(desk, deskClips[0]);
    PlayClip(table, tableClips[0]);
    if (DNAMgr* dna = DNAMgr::Instance()) {
        dna->RemoveTableCapsule();
        dna->RemoveCombinCapsule();
    }
    calls::SetShown(ui_Buttons, false);
}

bool PlayerCamera::Moving() const {
    return OwnerEngine().Routines().IsRunning(move_);
}

void PlayerCamera::Movement(engine::ObjectRef target) {
    if (target.Get() == nullptr) target = pos_Tablet;
    const engine::GameObject* goal = target.Get();
    // The trigger just tapped is switched off so it cannot catch presses meant for what lies
    // behind it; Arrived switches it on again at home.
    if (engine::Collider* last = collider.Get()) last->SetEnabled(false);
    if (UIMgr* ui = UIMgr::Instance()) ui->Set_CombinCountState(false);
    pose_ = target;
    // The old glide has to end first, or two routines would set the camera's position in the same
    // frames. The new one starts from wherever the camera is now.
    if (!move_.IsEmpty()) OwnerEngine().Routines().Stop(move_);
    move_ = {};
    // Reached only when pos_Tablet is empty as well; the arrival steps still run, without any
    // motion.
    if (goal == nullptr) {
        Arrived();
        return;
    }
    move_ = StartRoutine(
        MoveRoutine(Object().Position(), Object().Rotation(), goal->Position(), goal->Rotation()));
}

engine::Routine PlayerCamera::MoveRoutine(glm::vec3 fromPos, glm::quat fromRot, glm::vec3 toPos,
                                          glm::quat toRot) {
    engine::Engine& e = OwnerEngine();
    const double start = e.Time().RealTime();
    // The shortest way round: the goal on the same hemisphere as the start.
    if (glm::dot(fromRot, toRot) < 0.0f) toRot = -toRot;
    for (;;) {
        co_await engine::NextFrame{};
        // Progress follows real time, not frame count: 0.14 s into the 0.35 s move, t is 0.4. The
        // cap at 1 makes the last step land on the goal.
        const float t = static_cast<float>(
            std::min(1.0, (e.Time().RealTime() - start) / static_cast<double>(kMoveSeconds)));
        Object().SetPositionAndRotation(glm::mix(fromPos, toPos, t), glm::slerp(fromRot, toRot, t));
        if (t >= 1.0f) break;
    }
    // Cleared before Arrived, so a move started from there would not try to stop the routine it is
    // called from.
    move_ = {};
    Arrived();
}

void PlayerCamera::Arrived() {
    const bool home = pose_ == pos_Tablet;
    if (home) {
        if (engine::Collider* last = collider.Get()) last->SetEnabled(true);
        ShowBackButton(false);
        return;
    }
    ShowBackButton(true);
    SoundMgr::OneShot("swoosh");
    GuideMgr::Advance(7);
    // Movement hides the combine count on every departure, so it comes back only on reaching the
    // left pose.
    if (pose_ == pos_Left) {
        if (UIMgr* ui = UIMgr::Instance()) ui->Set_CombinCountState(true);
    }
}

void PlayerCamera::HandleHit(engine::GameObject& object) {
    // Checked here as well as in OnFrame because this method can be called directly, without a
    // ray.
    if (TapsRefused()) return;
    if (object.CompareTag("Capsule")) {
        if (CapsuleDNA* capsule = object.GetInParents<CapsuleDNA>(true)) capsule->Select_Capsule();
    } else if (object.CompareTag("FusionButton")) {
        if (DNAMgr* dna = DNAMgr::Instance()) dna->Combining();
    } else if (object.CompareTag("MetalBars")) {
        const GameMgr* game = GameMgr::Instance();
        if (ProjectorItem* stage = game != nullptr ? game->projector.Get() : nullptr)
            stage->Set_BarState(!stage->BarState());
    } else if (object.CompareTag("V_Right")) {
        // The trigger must be stored before Movement, which disables whatever `collider` holds at
        // that moment.
        collider = engine::Ref<engine::Collider>(object.Get<engine::Collider>());
        Movement(pos_Right);
        GuideMgr::Advance(6);
    } else if (object.CompareTag("V_Left")) {
        collider = engine::Ref<engine::Collider>(object.Get<engine::Collider>());
        Movement(pos_Left);
    } else if (object.CompareTag("Glass")) {
        collider = engine::Ref<engine::Collider>(object.Get<engine::Collider>());
        Movement(pos_Middle);
    }
}

void PlayerCamera::OnFrame() {
    if (TapsRefused()) return;
    engine::Engine& e = OwnerEngine();
    const engine::UiSystem& ui = engine::UiSystem::Of(e);
    for (const engine::PointerSample& sample : engine::Input::Of(e).Samples()) {
        if (sample.phase != engine::PointerPhase::Down) continue;
        // A press on a screen control (or on the guide's mask outside its hole) is the UI's.
        if (ui.HitTest(sample.position) != nullptr) continue;
        if (engine::GameObject* hit =
                RayTap(e, camera.Get(), sample.position, kRayLength, layerMask))
            HandleHit(*hit);
        // A hit can change the game state, so the remaining presses of this frame are dropped once
        // taps are refused.
        if (TapsRefused()) return;
    }
}

}  // namespace Vesko
