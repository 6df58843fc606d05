/*
 * Starts a match and finishes its set-up when GAME_LOADED arrives. Game_Start initialises the
 * match, then listens; Game_Loaded does the work that waits for the scene and drops the listener;
 * OnDestroyed drops it if the message never came. registered_ tells them whether a removal is
 * still owed.
 */
#include "city/GameModeMgr.h"

#include "city/NewGuideMgr.h"
#include "shell/GameMsg.h"
#include "shell/Msg.h"
#include "shell/NewLoadScene.h"

namespace Tarnok {

void GameModeMgr::Game_Start() {
    GameMgr::Game_Init(OwnerEngine(), mode);
    GameMsg::Register(Msg::GAME_LOADED, this, &GameModeMgr::Game_Loaded);
    registered_ = true;
    // Must follow the registration: without a loading screen, this is the send that reaches
    // Game_Loaded.
    if (NewLoadScene::Instance() == nullptr) GameMsg::Send(Msg::GAME_LOADED);
}

void GameModeMgr::Game_Loaded() {
    loaded_ = true;
    // The scene is shown: the tutorial's intro comes up while it still has to run.
    if (NewGuideMgr* guide = NewGuideMgr::Instance()) guide->GuideInit();
    if (mode == GameMode::Burst) GameMsg::Send(Msg::BURST_BOSSCREATE);
    if (registered_) {
        GameMsg::Remove(Msg::GAME_LOADED, this, &GameModeMgr::Game_Loaded);
        registered_ = false;
    }
}

void GameModeMgr::OnDestroyed() {
    // registered_ alone is not enough here: the removal is made only while the dispatcher still
    // has an entry for the message.
    if (registered_ && GameMsg::Instance().MsgDict.contains(Msg::GAME_LOADED))
        GameMsg::Remove(Msg::GAME_LOADED, this, &GameModeMgr::Game_Loaded);
    registered_ = false;
}

}  // namespace Tarnok
