#include "city/scenes/CityPlayerSlot.h"

#include <glm/gtc/quaternion.hpp>

#include "engine/core/Engine.h"
#include "engine/render/CameraView.h"

namespace Tarnok {

namespace {

// Until the player rig fills this step: a body at the start with the eye-height camera.
CityPlayer StandInPlayer(engine::Engine& e, const CityLayoutRow& layout) {
    CityPlayer player;
    player.body = e.CreateObject("Player");
    player.body->SetTag("Player");
    player.body->SetLayer(6);
    player.body->SetPosition({layout.playerStart[0], layout.playerStart[1], layout.playerStart[2]});
    player.body->SetRotation(
        glm::angleAxis(glm::radians(layout.playerYaw), glm::vec3(0.0f, 1.0f, 0.0f)));
    player.camera = e.CreateObject("PlayerCamera", player.body);
    player.camera->SetTag(engine::CameraView::kMainTag);
    player.camera->SetLocalPosition({0.0f, 1.7f, 0.0f});
    player.camera->Add<engine::CameraView>()->fieldOfView = 60.0f;
    return player;
}

}  // namespace

CityPlayer BuildCityPlayer(engine::Engine& engine, engine::GameObject& canvas,
                           const CityLayoutRow& layout) {
    (void)canvas;
    return StandInPlayer(engine, layout);
}

}  // namespace Tarnok
