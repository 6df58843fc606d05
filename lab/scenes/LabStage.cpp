/*
 * Builds the projector stage as one object tree and then fills it with monsters. BuildStage
 * returns refs to the nodes that the rules later drive, and BuildMonsters has to come after it,
 * because it hangs the figures under the suitItem node made there. Two default lists supply
 * monsters when no table does. The console should already be built when BuildStage runs, since the
 * lever is looked up by its object name.
 */
#include "lab/scenes/LabStage.h"

#include "engine/core/Engine.h"
#include "engine/render/BoxMesh.h"
#include "game/figure/FigureModels.h"
#include "lab/scenes/LabClips.h"
#include "lab/scenes/LabEffects.h"
#include "lab/scenes/LabMonsters.h"
#include "lab/scenes/LabWorld.h"

namespace Vesko::scene {
namespace {

constexpr glm::vec3 kStageCentre{0.0f, 0.0f, -4.2f};
constexpr float kFront = 1.85f;  // from the stage centre to the glass

}  // namespace

// Id and kind are separate numbers: ids 1 to 4 have kind id - 1, but id 5 has kind 6, so neither
// can be worked out from the other.
std::vector<BaseMonsterSpec> DefaultBaseMonsters() {
    return {{1, "冰霜史莱姆", 0, "Lab/monster_1.png"},
            {2, "毒藤怪", 1, "Lab/monster_2.png"},
            {3, "暗影蝠", 2, "Lab/monster_3.png"},
            {4, "熔岩兽", 3, "Lab/monster_4.png"},
            {5, "雷电蜥", 6, "Lab/monster_5.png"}};
}

std::vector<FusedMonsterSpec> DefaultFusedMonsters() {
    std::vector<FusedMonsterSpec> out;
    // Starting b at a + 1 puts the smaller kind first and leaves out pairs of equal kinds, which
    // gives 8 * 7 / 2 = 28 entries.
    for (int a = 0; a < 8; ++a)
        for (int b = a + 1; b < 8; ++b)
            out.push_back({"Fused_" + std::to_string(a) + "_" + std::to_string(b), a, b});
    return out;
}

StageParts BuildStage(engine::Engine& e, game::FigureModels& models) {
    StageParts s;
    engine::GameObject* stage = e.CreateObject("ProjectorStage");
    stage->SetPosition(kStageCentre);
    MakeProp(e, models, "Base", stage, "stage_base.vox", {0, 0, 0});
    MakeProp(e, models, "Projector", stage, "stage_projector.vox", {0, 4.2f, 0});

    engine::GameObject* point = e.CreateObject("Point", stage);
    point->SetLocalPosition({0, 0.4f, 0});
    s.point = engine::ObjectRef(point);
    engine::GameObject* suit =
        MakeProp(e, models, "Suit", stage, "stage_turntable.vox", {0, 0.4f, 0});
    s.suit = engine::ObjectRef(suit);
    // Monsters hang under this node, so they turn with the turntable, and while it is inactive
    // none of them shows.
    engine::GameObject* holder = e.CreateObject("SuitItem", suit);
    holder->SetLocalPosition({0, 0.16f, 0});
    holder->SetActive(false);
    s.suitItem = engine::ObjectRef(holder);

    // The hatch: two leaves over the turntable that slide apart.
    engine::GameObject* hatch = e.CreateObject("StageDoor", stage);
    hatch->SetLocalPosition({0, 0.5f, 0});
    s.door = engine::Ref(hatch->Add<engine::ClipPlayerComponent>(HatchClips(1.2f, 0.8f)));
    // One plate model serves both leaves: the right one is turned by 180 degrees. The 0.6 offset
    // sits on the plate, so the leaf node itself starts at zero.
    for (const float side : {-1.0f, 1.0f}) {
        engine::GameObject* leaf = e.CreateObject(side < 0 ? "Leaf_L" : "Leaf_R", hatch);
        MakeProp(e, models, "Plate", leaf, "stage_hatch.vox", {side * 0.6f, 0, 0},
                 side < 0 ? 0.0f : 180.0f);
    }

    // The glass: a frame with glints round a see-through pane, tapped to look closer.
    engine::GameObject* glass = e.CreateObject("StageGlass", stage);
    glass->SetLocalPosition({0, 0.35f, kFront});
    s.glass = engine::Ref(glass->Add<engine::ClipPlayerComponent>(GlassClips()));
    engine::GameObject* pane = e.CreateObject("Pane", glass);
    MakeProp(e, models, "Frame", pane, "stage_glass.vox", {0, 0, 0});
    engine::GameObject* sheet = e.CreateObject("Sheet", pane);
    engine::MeshView* sheetView = sheet->Add<engine::MeshView>();
    // The pane is 3.2 wide and runs from y 0.2 to 3.0. The tap box below covers the same height
    // (centre 1.6, size 2.8) and is 0.1 wider on each side, so a change to one needs the other.
    const std::vector<engine::Box> sheetBox = {
        {{-1.6f, 0.2f, -0.01f}, {1.6f, 3.0f, 0.01f}, {0.75f, 0.92f, 1.0f, 1}}};
    sheetView->SetMesh(
        std::make_shared<const engine::MeshData>(engine::MakeBoxMesh(sheetBox, 0x1AB6000)));
    sheetView->tint = {1, 1, 1, 0.16f};
    sheetView->shadowCasting = engine::ShadowCasting::Off;
    engine::GameObject* glassTap = e.CreateObject("Glass", glass);
    MakeTapTarget(*glassTap, "Glass", {3.4f, 2.8f, 0.2f}, {0, 1.6f, 0});
    s.glassTrigger = engine::ObjectRef(glassTap);

    // The bars hang above the glass and drop in front of it.
    engine::GameObject* bars = e.CreateObject("StageBars", stage);
    // In world space the glass stands at z -4.2 + 1.85 = -2.35 and the bars at -2.15, so they pass
    // in front of it. The status text at -2.05 stays in front of both.
    bars->SetLocalPosition({0, 3.4f, kFront + 0.2f});
    s.bars = engine::Ref(bars->Add<engine::ClipPlayerComponent>(BarsClips(3.0f)));
    engine::GameObject* grid = e.CreateObject("Grid", bars);
    MakeProp(e, models, "Bars", grid, "stage_bars.vox", {0, 0, 0});

    // The lever's handle turns with the bars; its base stands on the console desk.
    engine::GameObject* pivot = e.CreateObject("BarsPivot");
    // The pivot has no parent, so this is a world position: 0.3 above the console's "MetalBars"
    // node at (-1.8, 0.9, 3.05). Moving the lever base in BuildConsole means changing these
    // numbers too.
    pivot->SetPosition({-1.8f, 1.2f, 3.05f});
    s.barsPivot = engine::Ref(pivot->Add<engine::ClipPlayerComponent>(LeverClips()));
    engine::GameObject* handle = e.CreateObject("Handle", pivot);
    handle->SetLocalRotation(LabEuler({-35, 0, 0}));
    MakeProp(e, models, "Stick", handle, "lever_handle.vox", {0, 0, 0});
    // If no object of this name exists yet, barsTrigger keeps its default value and the build goes
    // on.
    if (engine::GameObject* lever = e.FindObject("MetalBars"))
        s.barsTrigger = engine::ObjectRef(lever);

    engine::GameObject* text = e.CreateObject("CombinText", stage);
    text->SetLocalPosition({0, 3.1f, kFront + 0.3f});
    engine::TextView* label = text->Add<engine::TextView>();
    label->height = 0.32f;
    label->text = "<color=#00FF00>准备就绪</color>";
    s.combinText = engine::Ref(label);

    const auto effect = [&](const char* name, LabEffect kind, float y) {
        engine::GameObject* o = MakeEffect(e, name, stage, kind);
        o->SetLocalPosition({0, y, 0});
        return engine::ObjectRef(o);
    };
    s.gasToxic = effect("gas_Toxic", LabEffect::Gas, 0.5f);
    s.gasHurt = effect("gas_Hurt", LabEffect::Haze, 1.2f);
    s.aura = effect("Aura", LabEffect::Aura, 0.5f);
    return s;
}

// Appends to the stage's two monster lists without clearing them, so a second call on the same
// stage would add the monsters twice. One controller is shared by all the figures.
void BuildMonsters(engine::Engine& e, game::FigureModels& models, StageParts& stage,
                   const std::vector<BaseMonsterSpec>& base,
                   const std::vector<FusedMonsterSpec>& fused) {
    const auto controller = MakeLabMonsterController();
    engine::GameObject* holder = stage.suitItem.Get();
    // Sizes set the five apart as much as their parts do.
    constexpr float kScales[] = {1.0f, 1.15f, 0.85f, 0.95f, 1.1f};
    // The size goes by place in the list, not by id, and the modulo lets a longer list start over:
    // a sixth monster gets 1.0 again.
    for (std::size_t i = 0; i < base.size(); ++i) {
        const BaseMonsterSpec& b = base[i];
        const BuiltMonster m =
            BuildBaseMonster(e, models, controller, b.kind, "Monster_" + std::to_string(b.id),
                             kScales[i % std::size(kScales)], holder);
        stage.baseMonsters.push_back({m.object, m.animator, b.name, b.id, b.kind, b.kind});
    }
    for (const FusedMonsterSpec& f : fused) {
        // The object's name is made from the two kinds, so it stays the same when a table gives
        // the fusion a display name of its own.
        const std::string object =
            "Fused_" + std::to_string(f.kind1) + "_" + std::to_string(f.kind2);
        const BuiltMonster m =
            BuildFusedMonster(e, models, controller, f.kind1, f.kind2, object, holder);
        stage.fusedMonsters.push_back({m.object, m.animator, f.name, 0, f.kind1, f.kind2});
    }
}

}  // namespace Vesko::scene
