/*
 * Drives the menu by filling the panel registry, switching panels by view type and starting the
 * chosen mode. The switches go through GameUI's static functions, so they depend on the Init made
 * in OnStart. Main_Load hides the main and mode panels before it picks a route by mode number.
 */
#include "shell/NewMainMgr.h"

#include "engine/core/Engine.h"
#include "shell/GameUI.h"
#include "shell/NewLoadScene.h"
#include "shell/SoundMgr.h"

namespace Tarnok {

void NewMainMgr::OnStart() {
    SoundMgr::Instance().PlayBgm();
    // Must come before Main_Home, because a view not yet registered is not shown.
    if (GameUI* ui = GameUI::Instance()) ui->Init();
    Main_Home();
}

void NewMainMgr::Main_Home() {
    GameUI::ShowView(View::MainView);
    GameUI::HideView(View::ModeView);
    GameUI::HideView(View::SettingView);
}

void NewMainMgr::Main_Setting() {
    GameUI::HideView(View::MainView);
    GameUI::ShowView(View::SettingView);
}

void NewMainMgr::Main_Yinsi() {
    GameUI::HideView(View::SettingView);
}

void NewMainMgr::Main_Mode() {
    GameUI::HideView(View::MainView);
    GameUI::ShowView(View::ModeView);
}

void NewMainMgr::Main_Load(int mode) {
    GameUI::HideView(View::MainView);
    GameUI::HideView(View::ModeView);
    NewLoadScene* loading = NewLoadScene::Instance();
    // Modes 1 and 2 go through the loading screen, while 9 switches directly, without its mask.
    switch (mode) {
        case 1:
            if (loading != nullptr) loading->Load("City", kLoadSeconds);
            break;
        case 2:
            if (loading != nullptr) loading->Load("Burst", kLoadSeconds);
            break;
        case 9:
            OwnerEngine().Scenes().Load("VeskoGame");
            break;
        default:
            break;
    }
}

}  // namespace Tarnok
