/*
 * A press on a unit button writes the shared match state and chosen index in InvadeMgr, then has
 * the canvas update that side; Refresh derives the mark from the same index.
 */
#include "classic/invade/InvadeUIItem.h"

#include "classic/invade/InvadeCanvas.h"
#include "classic/invade/InvadeGuide.h"
#include "classic/invade/InvadeMgr.h"
#include "engine/core/GameObject.h"

namespace Classic {

void InvadeUIItem::Selected() {
    InvadeCanvas* canvas = InvadeCanvas::Instance();
    if (canvas != nullptr) canvas->PlaySound();
    // PlacingJoystick places only in READY, so without this the next ground tap would do nothing.
    if (InvadeMgr::state == INVADE_STATE::DELETE) {
        InvadeMgr::state = INVADE_STATE::READY;
        if (canvas != nullptr) canvas->ResetDelete();
    }
    // Pressing the chosen button again skips the canvas update.
    if (InvadeMgr::SelectedIndex != index) {
        InvadeMgr::SelectedIndex = index;
        if (canvas != nullptr) {
            if (side == INVADE_TYPE::ENEMY)
                canvas->Update_Enemies();
            else
                canvas->Update_Humans();
        }
    }
    if (InvadeGuide* guide = InvadeGuide::Instance(); guide != nullptr && InvadeGuide::Guiding) {
        guide->HideMask();
        guide->SetGuideTip(1);
    }
}

void InvadeUIItem::Refresh() {
    if (engine::GameObject* mark = obj_Selected.Get())
        mark->SetActive(InvadeMgr::SelectedIndex == index);
}

}  // namespace Classic
