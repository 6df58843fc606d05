/*
 * Assembles the lab scene in one pass and returns handles to its parts. Order matters: the aura
 * can move under the console's flicker only once console and stage exist, and the guide comes last
 * because its anchors are read from the finished console and cameras.
 */
#include "lab/scenes/VeskoScene.h"

#include "engine/core/Engine.h"
#include "game/figure/FigureModels.h"
#include "lab/scenes/LabStage.h"
#include "lab/scenes/LabWiring.h"
#include "lab/scenes/LabWorld.h"

namespace Vesko {

LabContent DefaultLabContent() {
    return {scene::DefaultBaseMonsters(), scene::DefaultFusedMonsters()};
}

LabScene BuildLabWorld(engine::Engine& e, const LabContent& content) {
    game::FigureModels models = game::FigureModels::FromPackagedFiles();
    const std::vector<scene::BaseMonsterSpec>& base = content.baseMonsters;
    // Always five cards: a longer monster list is cut, and with three monsters cards[3] and
    // cards[4] stay default-made.
    std::array<scene::MonsterCard, 5> cards;
    for (std::size_t i = 0; i < cards.size() && i < base.size(); ++i)
        cards[i] = {base[i].name, base[i].img};

    LabScene lab;
    scene::BuildLight(e);
    scene::BuildRooms(e, models);
    lab.console = scene::BuildConsole(e, models);
    lab.stage = scene::BuildStage(e, models);
    scene::BuildMonsters(e, models, lab.stage, base, content.fusedMonsters);
    // The fusion's aura rises on the stage while the flicker plays over the console.
    if (engine::GameObject* aura = lab.stage.aura.Get()) {
        aura->SetParent(lab.console.flicker.Get(), true);
        aura->SetActive(true);
    }
    lab.intro = scene::BuildIntroHall(e, models);
    // Takes lab.intro by reference to put the camera rig into it, so the intro hall must already
    // be built.
    lab.playerCamera = scene::BuildCameras(e, lab.intro, lab.console);
    lab.screens = scene::BuildScreens(e, cards);

    scene::GuideAnchors anchors;
    anchors.homePose = lab.playerCamera.pos_Tablet;
    anchors.shelfPose = lab.playerCamera.pos_Right;
    anchors.camera = lab.playerCamera.camera;
    anchors.shelf = lab.console.viewRight->Position();
    // Raised 0.25 above the capsule's origin: a capsule at height 1.0 gives an anchor at 1.25.
    anchors.capsule1 = lab.console.shelf[0].object->Position() + glm::vec3(0, 0.25f, 0);
    anchors.capsule2 = lab.console.shelf[1].object->Position() + glm::vec3(0, 0.25f, 0);
    // Looked up by name; without such an object the anchor keeps its default.
    if (engine::GameObject* button = e.FindObject("FusionButton"))
        anchors.fusionButton = button->Position() + glm::vec3(0, 0.2f, 0);
    scene::BuildGuide(e, lab.screens, anchors);
    return lab;
}

void BuildVeskoGame(engine::Engine& e) {
    BuildLabWorld(e, DefaultLabContent());
}

void RegisterLabScenes(engine::Engine& e) {
    e.Scenes().Register(kLabSceneName, BuildRuledVeskoGame);
}

}  // namespace Vesko
