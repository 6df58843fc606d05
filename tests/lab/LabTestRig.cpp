/*
 * Builds a headless copy of the lab scene in code and drives it like a player would. The
 * constructor installs services on the engine, loads the tables and registers a scene callback;
 * loading that scene runs BuildLab, which creates objects and writes references to them straight
 * into the managers' fields. Build has to come before the accessors and actions, because those
 * reach the scene through the managers' Instance() and GameMgr's references. Actions feed taps to
 * the lab's own handlers, and several then advance the frame stepper so that timed routines and
 * clip events play out. Accessors throw on a null reference, so a wiring gap shows up as a named
 * error.
 */
#include "tests/lab/LabTestRig.h"

#include <cstring>
#include <stdexcept>

#include "engine/anim/AnimationClip.h"
#include "engine/anim/AnimatorComponent.h"
#include "engine/anim/ClipPlayerComponent.h"
#include "engine/audio/AudioPlayerComponent.h"
#include "engine/audio/EngineAudio.h"
#include "engine/core/GameObject.h"
#include "engine/core/TemplateRegistry.h"
#include "engine/input/Input.h"
#include "engine/physics/Colliders.h"
#include "engine/physics/PhysicsService.h"
#include "engine/render/CameraView.h"
#include "engine/render/MeshView.h"
#include "engine/render/TextView.h"
#include "engine/resources/PackagedFiles.h"
#include "engine/resources/Resources.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/HoleMask.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/UiBuild.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiRect.h"
#include "lab/AnimationEvent.h"
#include "lab/BeginCamera.h"
#include "lab/CapsuleDNA.h"
#include "lab/DNAMgr.h"
#include "lab/GameMgr.h"
#include "lab/GameUIButton.h"
#include "lab/GuideMask.h"
#include "lab/GuideMgr.h"
#include "lab/LabReport.h"
#include "lab/MissionMgr.h"
#include "lab/MonsterMgr.h"
#include "lab/PlayerCamera.h"
#include "lab/ProjectorItem.h"
#include "lab/SoundMgr.h"
#include "lab/SuitMgr.h"
#include "lab/Transition.h"
#include "lab/UIMgr.h"
#include "shell/Constant.h"
#include "shell/NativeSide.h"
#include "shell/RewardNode.h"

namespace Vesko {

namespace {

using engine::GameObject;
using engine::ObjectRef;
namespace ui = engine::ui;

// The directory is fixed by a macro when the tests are compiled; nothing is looked up at run time.
std::filesystem::path ContentRoot() {
    return std::filesystem::path(BRICKFALL_SOURCE_DIR) / "content";
}

// A silent WAV of 0.1 s, named after the clip, so the recording backend tells clips apart.
std::optional<engine::AudioClip> SilentClip(std::string_view name) {
    // 800 samples at 8000 Hz last 0.1 s. With 16-bit mono samples that is 1600 bytes of data.
    const std::uint32_t samples = 800;
    const std::uint32_t dataBytes = samples * 2;
    // 44 bytes is the size of the plain PCM header. The zero fill doubles as the sound, since zero
    // is silence in signed 16-bit samples.
    engine::ByteBuffer bytes(44 + dataBytes, 0);
    // Copies values in host byte order. WAV fields are little-endian, so the header comes out
    // right on little-endian machines. memcpy also avoids writing through a misaligned pointer.
    auto put32 = [&](std::size_t at, std::uint32_t v) { std::memcpy(&bytes[at], &v, 4); };
    auto put16 = [&](std::size_t at, std::uint16_t v) { std::memcpy(&bytes[at], &v, 2); };
    std::memcpy(&bytes[0], "RIFF", 4);
    // The RIFF size leaves out its own 8 leading bytes: 44 + 1600 - 8 = 1636, which is 36 +
    // dataBytes.
    put32(4, 36 + dataBytes);
    // Eight bytes cover two tags at once, the form type "WAVE" and the chunk id "fmt " with its
    // required trailing space.
    std::memcpy(&bytes[8], "WAVEfmt ", 8);
    // Size of the format chunk that follows: 16 bytes, from offset 20 to 35, so the data chunk
    // starts at 36.
    put32(16, 16);
    // Format 1 is uncompressed PCM; the next field is the channel count, one.
    put16(20, 1);
    put16(22, 1);
    put32(24, 8000);
    // Bytes per second must agree with the other fields: 8000 samples times 2 bytes. The two
    // fields after it are the bytes per sample frame and the bits per sample.
    put32(28, 16000);
    put16(32, 2);
    put16(34, 16);
    std::memcpy(&bytes[36], "data", 4);
    put32(40, dataBytes);
    return engine::AudioClip::FromWav(std::string(name), std::move(bytes));
}

// Makes one clip per pair, in the order given, so a clip's index is its position in the list. All
// of them share one length.
std::vector<std::shared_ptr<const engine::AnimationClip>> Clips(
    std::initializer_list<std::pair<const char*, const char*>> namesAndEvents, float length) {
    std::vector<std::shared_ptr<const engine::AnimationClip>> out;
    for (const auto& [name, event] : namesAndEvents) {
        auto clip = std::make_shared<engine::AnimationClip>(name, length, false);
        // The event sits at the very end of the clip, so time must run for the full length before
        // it fires. A null or empty event name leaves the clip without one.
        if (event != nullptr && event[0] != '\0') clip->AddEvent(length, event);
        out.push_back(std::move(clip));
    }
    return out;
}

// Gives the object a clip player holding `count` clips without events, named after the object:
// "Door" with two clips gets "Door_0" and "Door_1". Callers rely on the count, as lab code picks
// clips by index.
engine::ClipPlayerComponent* AddClips(GameObject& object, int count, float length) {
    std::vector<std::shared_ptr<const engine::AnimationClip>> clips;
    for (int i = 0; i < count; ++i)
        clips.push_back(std::make_shared<engine::AnimationClip>(
            object.Name() + "_" + std::to_string(i), length, false));
    return object.Add<engine::ClipPlayerComponent>(std::move(clips));
}

// The name is passed on twice, as the object's name and as its caption, so a test that clicks by
// name uses the same word the screen shows.
engine::Button* LabButton(engine::Engine& e, const std::string& name, GameObject* parent,
                          glm::vec2 position, glm::vec2 size = {180, 80}) {
    engine::Button* button = ui::MakeButton(e, name, parent, position, size, name,
                                            engine::Color{0.2f, 0.4f, 0.6f, 1.0f});
    // Added to every button made here, so BuildLab can later fetch this component to change its
    // route.
    button->Object().Add<GameUIButton>();
    return button;
}

GameObject* Panel(engine::Engine& e, const std::string& name, GameObject* parent) {
    GameObject* panel = ui::MakeFill(e, name, parent);
    return panel;
}

// Tagged reads this instead of taking another parameter. It holds the rig's option only while the
// scene callback runs BuildLab and goes back to false afterwards.
bool g_physics = false;  // set by the rig for the build it runs

// Makes an object the console or intro can be tapped on. HandleHit receives the object itself, so
// name, tag and layer are enough for that route; a tap by screen position also needs the collider
// below.
GameObject* Tagged(engine::Engine& e, const std::string& name, const std::string& tag,
                   GameObject* parent, glm::vec3 position) {
    GameObject* object = e.CreateObject(name, parent);
    object->SetTag(tag);
    object->SetLayer(8);
    object->SetLocalPosition(position);
    // A cube of 0.6 reaches 0.3 from its centre. Slots stand 1.0 apart and shelf capsules 1.5, so
    // neighbouring boxes leave a gap and a ray aimed at one centre line does not start inside the
    // next.
    if (g_physics) object->Add<engine::BoxCollider>()->SetSize({0.6f, 0.6f, 0.6f});
    return object;
}

// Needs rig.tables filled already. Managers are created first so later sections can store
// references in them, and the guide comes last because it looks up screen controls that must exist
// by then.
void BuildLab(engine::Engine& e, const LabTestRig& rig) {
    const LabTables& tables = rig.tables;

    // --- managers ------------------------------------------------------------------------------
    GameObject* managers = e.CreateObject("LabManagers");
    auto* sound = managers->Add<SoundMgr>();
    auto* monsters = managers->Add<MonsterMgr>();
    auto* missions = managers->Add<MissionMgr>();
    auto* dna = managers->Add<DNAMgr>();
    auto* suit = managers->Add<SuitMgr>();
    auto* guide = managers->Add<GuideMgr>();
    auto* uiMgr = managers->Add<UIMgr>();
    managers->Add<LabReport>();
    // GameMgr last: its start (Game_Load) finds every other manager claimed.
    auto* game = managers->Add<GameMgr>();

    // Each player object is matched by its name to one SoundMgr source; a renamed entry would
    // leave that source unset.
    for (const char* name : {"AudioBgm", "AudioSfx", "AudioLong"}) {
        GameObject* player = e.CreateObject(name, managers);
        auto* component = player->Add<engine::AudioPlayerComponent>();
        if (std::string_view(name) == "AudioBgm") sound->source_Bgm = component;
        if (std::string_view(name) == "AudioSfx") sound->source_Sfx = component;
        if (std::string_view(name) == "AudioLong") sound->source_Long = component;
    }
    // ByName's result is dereferenced directly, so each entry of kNames has to match a field of
    // the sound table.
    for (std::string_view name : SoundClips::kNames)
        *sound->sounds.ByName(name) = SilentClip(name);

    monsters->monsters = tables.monsters;
    // The test is on the optional, not on its contents: an empty list in the options still
    // replaces the table and gives a lab without missions.
    missions->missions = rig.options.missions ? *rig.options.missions : tables.missions;

    // --- the stage ---------------------------------------------------------------------------
    GameObject* stageObject = e.CreateObject("Projector");
    auto* stage = stageObject->Add<ProjectorItem>();
    GameObject* stageText = e.CreateObject("StageText", stageObject);
    stage->combinText = stageText->Add<engine::TextView>();
    // Every part gets two clips of one second, then its player goes into the stage field of the
    // same meaning.
    for (const char* part : {"Door", "Bars", "BarsPivot", "Glass"}) {
        GameObject* object = e.CreateObject(part, stageObject);
        auto* clips = AddClips(*object, 2, 1.0f);
        if (std::string_view(part) == "Door") stage->door = clips;
        if (std::string_view(part) == "Bars") stage->bars = clips;
        if (std::string_view(part) == "BarsPivot") stage->barsPivot = clips;
        if (std::string_view(part) == "Glass") stage->glass = clips;
    }
    GameObject* toxic = e.CreateObject("GasToxic", stageObject);
    GameObject* hurt = e.CreateObject("GasHurt", stageObject);
    // Both gas objects start hidden, so a test sees one active only after lab code has switched it
    // on.
    toxic->SetActive(false);
    hurt->SetActive(false);
    stage->gas_Toxic = toxic;
    stage->gas_Hurt = hurt;
    GameObject* pivot = e.CreateObject("TurntablePivot", stageObject);
    pivot->SetLocalPosition({0.0f, 0.0f, 10.0f});
    GameObject* turntable = e.CreateObject("Turntable", stageObject);
    turntable->SetLocalPosition({0.0f, 0.0f, 10.0f});
    // The stage's `suit` is the turntable, not the object named "Suit". That one is created below
    // as a child of the turntable and so moves with it.
    stage->suit = turntable;
    stage->point = pivot;

    GameObject* holder = e.CreateObject("Suit", turntable);
    // The holder and each item under it start inactive. An item becomes visible only when both it
    // and the holder are switched on.
    holder->SetActive(false);
    suit->suitItem = holder;
    suit->suitBody = holder->Add<engine::AnimatorComponent>();
    suit->projector = stage;
    for (const MonsterInfo& monster : tables.monsters) {
        // The underscore keeps these objects apart from the list buttons made later: monster 1 is
        // "Monster_1" here, while its button is "Monster1".
        GameObject* item = e.CreateObject("Monster_" + std::to_string(monster.id), holder);
        item->SetActive(false);
        suit->monster_Items.push_back(
            {monster.name, monster.id, item, item->Add<engine::AnimatorComponent>()});
    }
    for (const FusionRow& fusion : tables.fusions) {
        // A dropped fusion gets neither an object nor a combin_Items entry, so its pair of kinds
        // finds no match in SuitMgr. Names have to match exactly; an unknown name drops nothing.
        if (std::find(rig.options.dropFusions.begin(), rig.options.dropFusions.end(),
                      fusion.name) != rig.options.dropFusions.end())
            continue;
        GameObject* item = e.CreateObject("Fusion_" + fusion.name, holder);
        item->SetActive(false);
        suit->combin_Items.push_back({fusion.name, static_cast<DNA>(fusion.dna_1),
                                      static_cast<DNA>(fusion.dna_2), item,
                                      item->Add<engine::AnimatorComponent>()});
    }

    // --- the console ---------------------------------------------------------------------------
    GameObject* console = e.CreateObject("Console");
    // One colour per kind, stored at the kind's own number. The red channel tells them apart: kind
    // 3 gets 0.3.
    for (int k = 0; k < kDnaKinds; ++k) {
        dna->materials.push_back(engine::Color{0.1f * static_cast<float>(k), 0.5f, 0.5f, 1.0f});
    }
    GameObject* flicker = e.CreateObject("Flicker", console);
    flicker->SetActive(false);
    dna->filcker = flicker;
    GameObject* fusionButton = Tagged(e, "FusionButton", "FusionButton", console, {0, 0, 2});
    dna->fusionBtn = AddClips(*fusionButton, 1, 0.2f);
    dna->projector = stage;
    // Shelf capsules carry their kind from the start, one for each number below kDnaKinds. Shelf()
    // finds them by this field, not by the name.
    for (int k = 0; k < kDnaKinds; ++k) {
        GameObject* object =
            Tagged(e, "Shelf_" + std::to_string(k), "Capsule", console, {3, 0, 1.5f * float(k)});
        auto* capsule = object->Add<CapsuleDNA>();
        capsule->dna = static_cast<DNA>(k);
        capsule->pos = CAPSULE_POS::RIGHT;
        capsule->aniamtion = AddClips(*object, 3, 0.5f);
        capsule->renderers.push_back(object->Add<engine::MeshView>());
        dna->capsules_Right.push_back(capsule);
    }
    // The two table slots start hidden and get no kind here.
    for (int i = 0; i < 2; ++i) {
        GameObject* object =
            Tagged(e, "Slot_" + std::to_string(i), "Capsule", console, {0, 0, float(i)});
        auto* capsule = object->Add<CapsuleDNA>();
        capsule->pos = CAPSULE_POS::TABLE;
        capsule->aniamtion = AddClips(*object, 3, 0.5f);
        capsule->renderers.push_back(object->Add<engine::MeshView>());
        object->SetActive(false);
        dna->capsules_Table.push_back(capsule);
    }
    // The rack length comes from the options, so a test can make it short and fill it quickly.
    // Zero gives a console without rack capsules.
    for (int i = 0; i < rig.options.rackSize; ++i) {
        GameObject* object =
            Tagged(e, "Rack_" + std::to_string(i), "Capsule", console, {-3, 0, float(i)});
        auto* capsule = object->Add<CapsuleDNA>();
        capsule->pos = CAPSULE_POS::LEFT;
        capsule->aniamtion = AddClips(*object, 3, 0.5f);
        // A rack capsule has two renderers on hidden child objects, such as "Rack_0_Half0" and
        // "Rack_0_Half1", where shelf and slot capsules have a single one on the capsule itself.
        for (int h = 0; h < 2; ++h) {
            GameObject* half = e.CreateObject(object->Name() + "_Half" + std::to_string(h), object);
            capsule->renderers.push_back(half->Add<engine::MeshView>());
            half->SetActive(false);
        }
        dna->capsules_Left.push_back(capsule);
    }
    // These targets need no component of their own; they are told apart by tag.
    Tagged(e, "MetalBars", "MetalBars", console, {0, 1, 5});
    Tagged(e, "V_Right", "V_Right", console, {3, 1, 0});
    Tagged(e, "V_Left", "V_Left", console, {-3, 1, 0});
    Tagged(e, "Glass", "Glass", console, {0, 1, 8});

    // --- cameras -------------------------------------------------------------------------------
    // The hall stands apart from the console, so no ray of one view meets the other's objects.
    GameObject* introObject = e.CreateObject("IntroCamera");
    introObject->SetLocalPosition({0.0f, 0.0f, -50.0f});
    auto* intro = introObject->Add<BeginCamera>();
    intro->camera = introObject->Add<engine::CameraView>();
    // The order is the clip index: clip 0 ends silently, while clips 1, 2 and 3 each raise an
    // event at 1.0 s. ToConsole's waits are matched to this length, so a longer clip needs longer
    // waits there.
    intro->beginCamera =
        introObject->Add<engine::ClipPlayerComponent>(Clips({{"Intro0", ""},
                                                             {"Intro1", "BeginCamera_Waiting"},
                                                             {"Intro2", "BeginCamera_Story"},
                                                             {"Intro3", "BeginCamera_End"}},
                                                            1.0f));
    introObject->Add<AnimationEvent>();
    GameObject* hall = e.CreateObject("Hall");
    // The hall shares the intro camera's position, so its children are placed relative to the
    // camera. The scientist at local z 5 stands at world z -45.
    hall->SetLocalPosition({0.0f, 0.0f, -50.0f});
    intro->beginDoor = AddClips(*e.CreateObject("BeginDoor", hall), 2, 1.0f);
    intro->startDoor = AddClips(*e.CreateObject("StartDoor", hall), 2, 1.0f);
    GameObject* scientist = Tagged(e, "Scientist", "Scientist", hall, {0, 0, 5});
    intro->scientist = scientist->Add<engine::AnimatorComponent>();
    GameObject* arrow = e.CreateObject("Arrow", hall);
    arrow->SetActive(false);
    intro->arrow = arrow;
    intro->tabletCanvas = e.CreateObject("TabletCanvas", hall);

    GameObject* consoleCamera = e.CreateObject("ConsoleCamera");
    auto* player = consoleCamera->Add<PlayerCamera>();
    player->camera = consoleCamera->Add<engine::CameraView>();
    GameObject* poses = e.CreateObject("Poses");
    // Makes an empty object that marks a camera position and heading. Yaw is in degrees about the
    // vertical axis, so 270 for the left pose is a quarter turn opposite to the right pose's 90.
    auto pose = [&](const char* name, glm::vec3 at, float yaw) {
        GameObject* object = e.CreateObject(name, poses);
        object->SetLocalPosition(at);
        object->SetLocalEulerAngles({0.0f, yaw, 0.0f});
        return ObjectRef(object);
    };
    player->pos_Tablet = pose("Pose_Tablet", {0, 1, -2}, 0.0f);
    player->pos_Right = pose("Pose_Right", {2, 1, -1}, 90.0f);
    player->pos_Left = pose("Pose_Left", {-2, 1, -1}, 270.0f);
    player->pos_Middle = pose("Pose_Middle", {0, 1, 4}, 0.0f);
    player->desk = AddClips(*e.CreateObject("Desk", console), 2, 0.5f);
    player->table = AddClips(*e.CreateObject("Table", console), 2, 0.5f);

    // Projector(), Intro() and Console() read these three references, so the accessors depend on
    // them as much as GameMgr does.
    game->beginCamera = intro;
    game->playerCamera = player;
    game->projector = stage;

    // --- screens -------------------------------------------------------------------------------
    GameObject* canvas = ui::MakeCanvas(e, "LabCanvas", 0);
    GameObject* hud = Panel(e, "HUD", canvas);
    // ToConsole clicks this button by name, as it does "StoryNext" below; renaming either breaks
    // that walk.
    LabButton(e, "Begin", hud, {0, -300});
    GameObject* settingButton = &LabButton(e, "Setting", hud, {860, 480}, {100, 80})->Object();
    uiMgr->hud.obj_Setting = settingButton;
    GameObject* rewards = ui::MakeRect(e, "Rewards", hud, {0.5f, 0.5f}, {0, 0}, {1920, 1080});
    LabButton(e, "TipsReward", rewards, {-860, 300}, {150, 70});
    LabButton(e, "RefreshReward", rewards, {-860, 200}, {150, 70});
    LabButton(e, "CombinReward", rewards, {-860, 100}, {150, 70});
    uiMgr->hud.obj_Rewards = rewards;
    uiMgr->hud.obj_Tableted = &LabButton(e, "TabletPos", hud, {0, -460})->Object();
    engine::Text* message = ui::MakeLabel(e, "Message", hud, {0, 380}, {900, 60}, "", 36);
    uiMgr->hud.text_Message = message;
    uiMgr->hud.ani_Message = AddClips(message->Object(), 1, 1.0f);
    GameObject* storyBox = ui::MakeRect(e, "StoryBox", hud, {0.5f, 0.5f}, {0, -350}, {1400, 200});
    uiMgr->hud.obj_Story = storyBox;
    uiMgr->hud.text_Story = ui::MakeLabel(e, "StoryText", storyBox, {0, 30}, {1300, 100}, "", 40);
    LabButton(e, "StoryNext", storyBox, {600, -60}, {150, 60});
    uiMgr->hud.text_Combin = ui::MakeLabel(e, "CombinText", hud, {0, 300}, {600, 60}, "", 36);
    // The guide section looks for targets under the path "HUD/ConsoleButtons/", so this object's
    // name and its place directly under the HUD matter.
    GameObject* consoleButtons =
        ui::MakeRect(e, "ConsoleButtons", hud, {0.5f, 0.5f}, {0, 0}, {1920, 1080});
    LabButton(e, "Tablet", consoleButtons, {-600, -460});
    LabButton(e, "Adjust", consoleButtons, {600, -460});
    player->ui_Buttons = consoleButtons;

    GameObject* popups = Panel(e, "Popups", canvas);
    // Every popup is a full panel under one parent and starts hidden, leaving it to the lab's code
    // to open it.
    auto popup = [&](const char* name) {
        GameObject* object = Panel(e, name, popups);
        object->SetActive(false);
        return object;
    };
    GameObject* settingPopup = popup("SettingPopup");
    uiMgr->setting.music = ui::MakeToggle(e, "Music", settingPopup, {-150, 100}, {200, 80}, "音乐");
    uiMgr->setting.sound = ui::MakeToggle(e, "Sound", settingPopup, {150, 100}, {200, 80}, "音效");
    uiMgr->setting.home = &LabButton(e, "Home", settingPopup, {0, -50})->Object();
    LabButton(e, "SettingHide", settingPopup, {300, 300}, {80, 80});

    GameObject* tabletPopup = popup("TabletPopup");
    GameObject* page0 = Panel(e, "MissionPage", tabletPopup);
    for (int i = 0; i < MissionMgr::kMissions; ++i) {
        // Rows go down in steps of 70: row 0 at 250, row 1 at 180, row 2 at 110. Label and toggle
        // of a mission share the height.
        const float y = 250.0f - 70.0f * static_cast<float>(i);
        missions->items[static_cast<std::size_t>(i)] =
            ui::MakeLabel(e, "MissionRow" + std::to_string(i), page0, {-100, y}, {800, 60}, "", 32);
        missions->toggles[static_cast<std::size_t>(i)] =
            ui::MakeToggle(e, "MissionMark" + std::to_string(i), page0, {400, y}, {60, 60}, "");
    }
    LabButton(e, "MonsterList", page0, {0, -200});
    LabButton(e, "TabletHide", tabletPopup, {600, 400}, {80, 80});
    GameObject* page1 = Panel(e, "MonsterPage", tabletPopup);
    // Ids start at 1, so the offset uses id - 1. The five buttons spread evenly about the centre,
    // at x = -500, -250, 0, 250 and 500.
    for (int id = 1; id <= 5; ++id)
        LabButton(e, "Monster" + std::to_string(id), page1, {-500.0f + 250.0f * float(id - 1), 0});
    LabButton(e, "MonsterListHide", page1, {0, -300});
    GameObject* page2 = Panel(e, "MonsterInfoPage", tabletPopup);
    uiMgr->tablet.text_Desc = ui::MakeLabel(e, "MonsterDesc", page2, {0, 100}, {900, 200}, "", 32);
    uiMgr->tablet.suit_Button = LabButton(e, "MonsterSuit", page2, {0, -150});
    // Made with MakeButton directly, so it carries no GameUIButton, and its background is fully
    // transparent. It serves as the caption below the real button: that one ends at y -190 and
    // this starts at -205.
    uiMgr->tablet.suit_Text = ui::MakeButton(e, "MonsterSuitLabel", page2, {0, -230}, {180, 50},
                                             "放上展台", engine::Color{0, 0, 0, 0});
    LabButton(e, "MonsterHide", page2, {0, -300});
    // The position in this list is the page number: missions 0, monster list 1, monster details 2.
    uiMgr->tablet.views = {ObjectRef(page0), ObjectRef(page1), ObjectRef(page2)};

    GameObject* adjustPopup = popup("AdjustPopup");
    const engine::Color track{0.2f, 0.2f, 0.2f, 1.0f};
    const engine::Color fill{0.2f, 0.8f, 0.2f, 1.0f};
    uiMgr->adjust.slider_1 =
        ui::MakeSlider(e, "Slider_Force", adjustPopup, {0, 200}, {600, 60}, track, fill);
    uiMgr->adjust.slider_2 =
        ui::MakeSlider(e, "Slider_Rotation", adjustPopup, {0, 100}, {600, 60}, track, fill);
    uiMgr->adjust.slider_3 =
        ui::MakeSlider(e, "Slider_Gas", adjustPopup, {0, 0}, {600, 60}, track, fill);
    uiMgr->adjust.clear_Button = LabButton(e, "ClearMonster", adjustPopup, {0, -150});
    // Same arrangement as the monster page: a transparent button without GameUIButton that shows
    // the text for the one above it.
    uiMgr->adjust.clear_Text = ui::MakeButton(e, "ClearMonsterLabel", adjustPopup, {0, -230},
                                              {180, 50}, "清除", engine::Color{0, 0, 0, 0});
    LabButton(e, "AdjustHide", adjustPopup, {400, 300}, {80, 80});

    GameObject* tipsPopup = popup("TipsPopup");
    uiMgr->rewarded.text_Tips = ui::MakeLabel(e, "TipsText", tipsPopup, {0, 0}, {900, 200}, "", 32);
    LabButton(e, "TipsHide", tipsPopup, {400, 300}, {80, 80});

    GameObject* resultPopup = popup("ResultPopup");
    GameObject* succeed = e.CreateObject("Succeed", resultPopup);
    GameObject* failed = e.CreateObject("Failed", resultPopup);
    uiMgr->result.obj_Succeed = succeed;
    uiMgr->result.obj_Failed = failed;
    LabButton(e, "Retry", resultPopup, {-200, -200});
    LabButton(e, "ReviveReward", resultPopup, {200, -200});
    engine::Button* back = LabButton(e, "BackHome", resultPopup, {0, -350});
    // The route is set explicitly because this button's name is "BackHome", not "Home", which
    // already belongs to the settings popup.
    if (auto* route = back->Object().Get<GameUIButton>()) route->route = GameUIButton::Route::Home;

    GameObject* rewardedPopup = popup("RewardedPopup");
    uiMgr->rewarded.text_Titles =
        ui::MakeLabel(e, "RewardTitles", rewardedPopup, {0, 100}, {900, 80}, "", 36);
    LabButton(e, "RewardConfirm", rewardedPopup, {-150, -100});
    LabButton(e, "RewardCancel", rewardedPopup, {150, -100});
    uiMgr->popups = {ObjectRef(settingPopup), ObjectRef(tabletPopup), ObjectRef(adjustPopup),
                     ObjectRef(tipsPopup),    ObjectRef(resultPopup), ObjectRef(rewardedPopup)};

    GameObject* fadeObject = e.CreateObject("Transition", canvas);
    auto* fade = fadeObject->Add<Transition>();
    GameObject* fadeMask = ui::MakeFill(e, "TransitionMask", fadeObject);
    auto* fadeImage = fadeMask->Add<engine::UiImage>();
    // The fade image must not take pointer hits, or it would swallow clicks meant for the controls
    // while it is shown.
    fadeImage->raycastTarget = false;
    // Only the mask is hidden. The parent with the Transition component stays active.
    fadeMask->SetActive(false);
    fade->mask = fadeImage;
    uiMgr->transition = fade;

    // --- the guide -----------------------------------------------------------------------------
    GameObject* guideCanvas = ui::MakeCanvas(e, "GuideCanvas", 10);
    GameObject* layer = ui::MakeFill(e, "GuideLayer", guideCanvas);
    guide->content = layer;
    GameObject* maskObject = ui::MakeFill(e, "GuideMask", layer);
    // The hole and the GuideMask that steers it sit on one object. References run from GuideMgr to
    // GuideMask to HoleMask.
    auto* hole = maskObject->Add<engine::HoleMask>();
    auto* cover = maskObject->Add<GuideMask>();
    cover->mask = hole;
    guide->mask = cover;
    // Hand and tips are anchored at {0, 0} instead of the centre used for most screen groups, so
    // their positions count from that corner.
    GameObject* handObject = ui::MakeRect(e, "GuideHand", layer, {0, 0}, {0, 0}, {80, 80});
    guide->hand = handObject->Get<engine::UiRect>();
    GameObject* tipsObject = ui::MakeRect(e, "GuideTips", layer, {0, 0}, {0, 0}, {400, 120});
    guide->tips = tipsObject->Get<engine::UiRect>();
    guide->text_Tips = ui::MakeLabel(e, "GuideTipsText", tipsObject, {0, 0}, {380, 100}, "", 30);
    guide->steps = tables.steps;
    guide->skip = rig.options.skipGuide;
    GameObject* rectRoot = ui::MakeFill(e, "GuideRects", canvas);
    // Gives each named guide rectangle a UiRect. A row that names a control points at that
    // control, so the guide follows its real place; otherwise a plain rectangle is made from the
    // row's anchor, position and size.
    for (const GuideRectRow& row : tables.rects) {
        // The pointer is written through at the end of the loop, so each row name must be a known
        // field of guide->rects.
        engine::Ref<engine::UiRect>* field = guide->rects.ByName(row.name);
        GameObject* target = nullptr;
        // The console buttons are tried first by path: target "Tablet" becomes
        // "HUD/ConsoleButtons/Tablet". An empty target skips both lookups.
        for (GameObject* root : {canvas})
            if (!row.target.empty()) target = root->FindChild("HUD/ConsoleButtons/" + row.target);
        if (target == nullptr && !row.target.empty()) {
            // Search the whole screen tree by name (controls inside popups).
            std::vector<GameObject*> stack{canvas};
            // Depth-first walk with an explicit stack that ends at the first match. Children are
            // popped in reverse, so with two controls of the same name the one under the later
            // sibling wins.
            while (!stack.empty() && target == nullptr) {
                GameObject* at = stack.back();
                stack.pop_back();
                // An object of the right name without a UiRect is passed over, since the guide
                // could not use it. Whether the object is active plays no part, so controls in
                // closed popups match.
                if (at->Name() == row.target && at->Get<engine::UiRect>() != nullptr) target = at;
                for (GameObject* child : at->Children())
                    stack.push_back(child);
            }
        }
        // Reached for rows without a target and also for a target that was not found; the latter
        // falls back to the row's own numbers without an error.
        if (target == nullptr) {
            target =
                ui::MakeRect(e, "GuideRect_" + row.name, rectRoot, {row.anchor[0], row.anchor[1]},
                             {row.position[0], row.position[1]}, {row.size[0], row.size[1]});
        }
        *field = target->Get<engine::UiRect>();
    }
}

}  // namespace

LabTestRig::LabTestRig(LabRigOptions rigOptions) : options(std::move(rigOptions)) {
    frames.SetFrameTime(options.frameTime);
    // The engine owns the service; `files` is a reference into it, used for Resources and again
    // for the tables, so this has to be installed first.
    const auto& files = engine.SetService(std::make_unique<engine::PackagedFiles>(ContentRoot()));
    engine.SetService(std::make_unique<engine::Resources>(files));
    // Registered under the Settings interface, which is how lab code finds it. The cast back is
    // valid because the object was created as MemorySettings in this very statement. The pointer
    // does not own it, and the same holds for `audio` and `native` below.
    settings = &static_cast<engine::MemorySettings&>(
        engine.SetService<engine::Settings>(std::make_unique<engine::MemorySettings>()));
    audio = &static_cast<engine::NullAudioBackend&>(
        engine::InstallAudio(engine, std::make_unique<engine::NullAudioBackend>()));
    native = &static_cast<Tarnok::FakeNativeSide&>(
        Tarnok::NativeSide::Install(engine, std::make_unique<Tarnok::FakeNativeSide>()));
    Tarnok::RewardNode::RegisterTemplate(engine::TemplateRegistry::Of(engine));
    tables = LoadLabTables(files);
    // Failing here keeps a rig with half-read tables from existing; the loader's message reaches
    // the test output.
    if (!tables) throw std::runtime_error(tables.error);
    if (options.guided) settings->SetInt("Guided", *options.guided);
    engine.Scenes().Register("ChooseScene", [](engine::Engine&) {});
    if (options.physics) engine::PhysicsService::Of(engine);
    // Only registered here and run at each load of the scene. Options such as missions or rackSize
    // may therefore still be changed before Build, while `guided` and `frameTime` have already
    // been used. The callback holds `this`, so the rig must stay at its address as long as scenes
    // can load.
    engine.Scenes().Register("VeskoGame", [this](engine::Engine& e) {
        g_physics = options.physics;
        BuildLab(e, *this);
        g_physics = false;
    });
    ui = std::make_unique<engine::UiTestDriver>(engine);
}

LabTestRig::~LabTestRig() = default;

// The scene is built at once, recorders are attached next, and only then does the first frame run,
// so what the managers ask of the animators in that frame is recorded too.
void LabTestRig::Build() {
    engine.Scenes().LoadNow("VeskoGame");
    // This flag lives outside the engine, so it is set on each Build instead of keeping whatever
    // an earlier test left in it.
    Tarnok::Constant::Instance().isTest = false;
    // Every monster animator records what the rules ask of it.
    // (FindAll sees active objects only; the monsters wait hidden.)
    std::vector<engine::AnimatorComponent*> animators = {Suit().suitBody.Get(),
                                                         Intro().scientist.Get()};
    for (const Monster_Info& monster : Suit().monster_Items)
        animators.push_back(monster.animation.Get());
    for (const Combin_Info& fusion : Suit().combin_Items)
        animators.push_back(fusion.animation.Get());
    // Empty references are skipped here, though Suit() and Intro() above have already thrown if
    // those objects are gone.
    for (engine::AnimatorComponent* animator : animators)
        if (animator != nullptr) animator->UseRecorder();
    frames.Step();
}

namespace {
// Turns a null pointer into an exception that names what was wanted, so a test fails with a
// readable message instead of a crash.
template <class T>
T& Must(T* pointer, const char* what) {
    if (pointer == nullptr) throw std::runtime_error(std::string("LabTestRig: no ") + what);
    return *pointer;
}
}  // namespace

// The managers are found through their class, not through this rig. With two rigs built in one
// process, the accessors of both would go through the same Instance().
GameMgr& LabTestRig::Game() const {
    return Must(GameMgr::Instance(), "GameMgr");
}
DNAMgr& LabTestRig::Dna() const {
    return Must(DNAMgr::Instance(), "DNAMgr");
}
SuitMgr& LabTestRig::Suit() const {
    return Must(SuitMgr::Instance(), "SuitMgr");
}
MissionMgr& LabTestRig::Missions() const {
    return Must(MissionMgr::Instance(), "MissionMgr");
}
MonsterMgr& LabTestRig::Monsters() const {
    return Must(MonsterMgr::Instance(), "MonsterMgr");
}
UIMgr& LabTestRig::Ui() const {
    return Must(UIMgr::Instance(), "UIMgr");
}
GuideMgr& LabTestRig::Guide() const {
    return Must(GuideMgr::Instance(), "GuideMgr");
}
SoundMgr& LabTestRig::Sound() const {
    return Must(SoundMgr::Instance(), "SoundMgr");
}
// Goes through Game(), so the error tells the two cases apart: "no GameMgr" when there is no
// manager, "no stage" when its reference is empty.
ProjectorItem& LabTestRig::Projector() const {
    return Must(Game().projector.Get(), "stage");
}
BeginCamera& LabTestRig::Intro() const {
    return Must(Game().beginCamera.Get(), "intro camera");
}
PlayerCamera& LabTestRig::Console() const {
    return Must(Game().playerCamera.Get(), "console camera");
}

// Returns the first shelf capsule whose current `dna` equals the kind, skipping empty references.
CapsuleDNA& LabTestRig::Shelf(DNA kind) const {
    for (const auto& c : Dna().capsules_Right)
        if (c.Get() != nullptr && c->dna == kind) return *c.Get();
    throw std::runtime_error("LabTestRig: no shelf capsule of that kind");
}

// Valid indexes are 0 and 1. Others throw from at(), negative ones too, because the cast turns
// them into huge numbers.
CapsuleDNA& LabTestRig::Slot(int index) const {
    return Must(Dna().capsules_Table.at(static_cast<std::size_t>(index)).Get(), "slot");
}

// Valid from 0 to rackSize - 1, so 0 to 6 by default; others throw as in Slot.
CapsuleDNA& LabTestRig::Rack(int index) const {
    return Must(Dna().capsules_Left.at(static_cast<std::size_t>(index)).Get(), "rack capsule");
}

// Throws with the looked-up name in the message when the engine finds no such object.
engine::GameObject& LabTestRig::Tapped(const std::string& name) const {
    return Must(engine.FindObject(name), name.c_str());
}

// Looks through the three capsule lists first and falls back to the engine's search for everything
// else. The prefixes Shelf_, Slot_ and Rack_ keep capsule names unique. The object goes straight
// to HandleHit, with no pointer input or ray involved.
void LabTestRig::Tap(const std::string& name) {
    engine::GameObject* object = nullptr;
    // Capsules are found hidden too, so a test can tap what the rules should refuse.
    for (const auto& list : {Dna().capsules_Right, Dna().capsules_Table, Dna().capsules_Left})
        for (const auto& c : list)
            if (c.Get() != nullptr && c->Object().Name() == name) object = &c->Object();
    if (object == nullptr) object = &Tapped(name);
    Console().HandleHit(*object);
}

// The long way round for a tap: the world point is projected through the chosen camera and sent in
// as pointer input. It can only hit objects that have colliders, so the rig must be built with
// physics on.
void LabTestRig::TapWorld(glm::vec3 world, bool console) {
    engine::Input& input = engine::Input::Of(engine);
    const engine::CameraView* camera = console ? Console().camera.Get() : Intro().camera.Get();
    const glm::vec3 screen = camera->WorldToScreen(world, input.ScreenSize());
    const glm::vec2 point = input.FromTopLeft({screen.x, screen.y});
    // Down and Up are queued for the same pointer at the same point before one frame runs, so that
    // frame receives a whole tap without movement.
    input.PushPointer(engine::PointerPhase::Down, 0, point);
    input.PushPointer(engine::PointerPhase::Up, 0, point);
    frames.Step();
}

// Finds the capsule by kind, so it works whatever the object is called. PlayerCamera still decides
// whether the tap is accepted.
void LabTestRig::Place(DNA kind) {
    Console().HandleHit(Shelf(kind).Object());
}

// FindAll returns active objects only, so clips on hidden objects are left as they are.
void LabTestRig::FinishClips() {
    for (engine::ClipPlayerComponent* clips : engine.FindAll<engine::ClipPlayerComponent>())
        clips->FinishClip();
}

// Expects a freshly built scene in the menu. Each wait of 1.05 s slightly outlasts a 1.0 s intro
// clip, so the event at the clip's end has fired before the next step relies on it.
void LabTestRig::ToConsole() {
    ui->Click("Begin");
    frames.RunFor(1.05);  // intro clip 1: BeginCamera_Waiting
    Intro().HandleHit(Tapped("Scientist"));
    frames.RunFor(1.05);  // intro clip 2: BeginCamera_Story
    // Clicks on until the story state ends or step 7 is reached. The limit of 20 makes a stuck
    // story end the loop instead of hanging the test.
    for (int i = 0; i < 20 && Game().state == GAMESTATE::STORY && Game().storyStep < 7; ++i) {
        ui->Click("StoryNext");
        frames.Step();
    }
    frames.RunFor(1.05);  // intro clip 3: BeginCamera_End
    frames.Step();
}

// Expects the console in GAME with both slots free. The first wait covers the fusion routine, the
// second the clearing of the stage; shortening either would act on a state not yet reached.
void LabTestRig::FuseAndClear(DNA a, DNA b) {
    Place(a);
    Place(b);
    TapFusion();
    frames.RunFor(6.05);
    // Calls the UIMgr handler directly, so the adjust popup need not be open.
    Ui().Button_Clicked("ClearMonster");
    frames.RunFor(3.6);
    // Back in GAME: return the drained pair so the next one can be placed.
    if (Game().state == GAMESTATE::GAME) {
        // Slots are tapped by name through Tap, which finds them even when hidden. After RESULT
        // this is skipped, and the pair stays where it is.
        Tap(Slot(0).Object().Name());
        Tap(Slot(1).Object().Name());
    }
}

// Goes from mission to kinds in two steps: the mission's info holds two monster ids, and
// MonsterMgr turns each into its DNA. An index past the list throws from at().
std::pair<DNA, DNA> LabTestRig::MissionPair(int i) const {
    const MissionItem& item = Missions().missionItems.at(static_cast<std::size_t>(i));
    return {Monsters().Get_MonsterDNA(item.info.id_1), Monsters().Get_MonsterDNA(item.info.id_2)};
}

// Takes the first fusion whose name matches no mission item. Fusions dropped by the options are
// not in the list and cannot be returned; with no missions at all the first entry is the answer.
std::pair<DNA, DNA> LabTestRig::WrongPair() const {
    for (const Combin_Info& fusion : Suit().combin_Items) {
        bool wanted = false;
        for (const MissionItem& item : Missions().missionItems)
            wanted = wanted || item.name == fusion.name;
        if (!wanted) return {fusion.dna_1, fusion.dna_2};
    }
    throw std::runtime_error("LabTestRig: every fusion is a mission");
}

}  // namespace Vesko
