/*
 * Builds the lab's 2D interface in two passes and hands it out as handles. BuildScreens makes the
 * main canvas with menu, HUD and popups, then the fade on a canvas of its own, and returns a
 * ScreenParts. BuildGuide has to run after it, because it reads buttons, pages and popups from
 * that struct and fills in its guide member. Screens that are not needed at the start are built
 * hidden and are switched through their handles. Guide rectangles over 3D objects are moved every
 * frame by ScreenSpot, which projects a world point from a stored camera pose.
 */
#include "lab/scenes/LabScreens.h"

#include "engine/core/Engine.h"
#include "engine/render/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UiBuild.h"

namespace Vesko::scene {
namespace {

namespace ui = engine::ui;

constexpr engine::Color kTeal{0.10f, 0.58f, 0.55f, 1.0f};
constexpr engine::Color kOrange{0.93f, 0.52f, 0.14f, 1.0f};
// Darker than the popups' grey and slightly see-through.
constexpr engine::Color kGrey{0.22f, 0.27f, 0.34f, 0.92f};
constexpr engine::Color kBox{0.05f, 0.09f, 0.14f, 0.88f};

// Anchors a control at a point of its parent, `position` away from it.
void Pin(engine::GameObject& object, glm::vec2 anchor, glm::vec2 position) {
    // Replaces the position the control was created with, and leaves an object without a UiRect
    // alone. Offsets point right and up: anchor {0, 1} with {90, -90} puts the centre of the
    // 110-unit settings button 90 in from the top left corner, a margin of 35.
    if (engine::UiRect* rect = object.Get<engine::UiRect>()) {
        rect->SetAnchor(anchor);
        rect->position = position;
    }
}

// The intro's screen: the title over the hall and the "Begin" button.
engine::GameObject* BuildMenuPanel(engine::Engine& e, engine::GameObject* canvas) {
    engine::GameObject* menu = ui::MakeFill(e, "MenuPanel", canvas);
    engine::GameObject* banner =
        ui::MakeRect(e, "MenuBanner", menu, {0.5f, 1.0f}, {0, -170}, {1100, 220});
    banner->Add<engine::UiImage>()->color = kBox;
    ui::MakeLabel(e, "MenuTitle", banner, {0, 30}, {1040, 120}, "怪兽实验室", 104,
                  {0.55f, 1.0f, 0.85f, 1});
    ui::MakeLabel(e, "MenuSubtitle", banner, {0, -62}, {1040, 60}, "融合DNA，培育你的怪物", 40);
    engine::Button* begin =
        ui::MakeButton(e, "Begin", menu, {0, -40}, {440, 130}, "开始实验", kOrange);
    // The intro takes over from here: the button goes with the menu screen.
    engine::GameObject* panel = menu;
    // The closure copies a plain pointer, so the panel has to live as long as the button; the
    // button is the panel's own child.
    begin->onClick.AddListener([panel] { panel->SetActive(false); });
    // Overrides the {0, -40} given above: the button's centre now lies a fifth of the way up the
    // screen, whatever its height.
    Pin(begin->Object(), {0.5f, 0.2f}, {0, 0});
    return menu;
}

// Everything hangs directly on the canvas in separate groups, so each can be shown by itself.
// Settings, offers and the message line start active; the console buttons, the back button, the
// fusion count and the story box start hidden.
void BuildHud(engine::Engine& e, engine::GameObject* canvas, HudParts& hud) {
    // Top left: settings; top right: the three offers.
    engine::Button* setting =
        ui::MakeButton(e, "Setting", canvas, {0, 0}, {110, 110}, "设置", kGrey);
    Pin(setting->Object(), {0.0f, 1.0f}, {90, -90});
    hud.obj_Setting = engine::ObjectRef(&setting->Object());
    engine::GameObject* rewards =
        ui::MakeRect(e, "Rewards", canvas, {1.0f, 1.0f}, {-330, -90}, {620, 120});
    // The three buttons are 190 wide and 205 apart, which leaves gaps of 15 within the 620-wide
    // holder. Hiding the holder hides all three.
    ui::MakeButton(e, "TipsReward", rewards, {-205, 0}, {190, 100}, "提示", kTeal);
    ui::MakeButton(e, "RefreshReward", rewards, {0, 0}, {190, 100}, "刷新任务", kTeal);
    ui::MakeButton(e, "CombinReward", rewards, {205, 0}, {190, 100}, "+3次", kOrange);
    hud.obj_Rewards = engine::ObjectRef(rewards);

    // The console's own buttons, bottom left and bottom right.
    engine::GameObject* buttons = ui::MakeFill(e, "ui_Buttons", canvas);
    engine::Button* tablet =
        ui::MakeButton(e, "Tablet", buttons, {0, 0}, {260, 130}, "平板", kTeal);
    Pin(tablet->Object(), {0.0f, 0.0f}, {170, 110});
    engine::Button* adjust =
        ui::MakeButton(e, "Adjust", buttons, {0, 0}, {260, 130}, "检测面板", kOrange);
    Pin(adjust->Object(), {1.0f, 0.0f}, {-170, 110});
    hud.ui_Buttons = engine::ObjectRef(buttons);
    // The pair is switched through its parent. BuildGuide later finds both by name under this
    // object even while it is hidden.
    buttons->SetActive(false);

    engine::Button* back =
        ui::MakeButton(e, "TabletPos", canvas, {0, 0}, {260, 110}, "返回操作台", kGrey);
    Pin(back->Object(), {0.5f, 0.0f}, {0, 100});
    hud.obj_Tableted = engine::ObjectRef(&back->Object());
    // Its rectangle exists while it is hidden, so BuildGuide can already take it for the
    // "tableted" step.
    back->Object().SetActive(false);

    // The fusions-left text, over the rack when the camera looks at it.
    engine::Text* count =
        ui::MakeLabel(e, "CombinText", canvas, {0, 0}, {700, 80}, "", 48, {1.0f, 0.88f, 0.40f, 1});
    Pin(count->Object(), {0.5f, 1.0f}, {0, -200});
    hud.text_Combin = engine::Ref(count);
    count->Object().SetActive(false);

    // The message line, high in the middle.
    engine::GameObject* message =
        ui::MakeRect(e, "MessageLine", canvas, {0.5f, 1.0f}, {0, -90}, {900, 96});
    // With alpha 0 the box is invisible although the object stays active; a message needs this
    // colour raised as well as its text set.
    message->Add<engine::UiImage>()->color = {0.05f, 0.09f, 0.14f, 0.0f};
    hud.text_Message = engine::Ref(
        ui::MakeLabel(e, "MessageText", message, {0, 0}, {880, 80}, "", 44, {1, 1, 1, 1}));
    hud.ani_Message = engine::ObjectRef(message);
    auto pop = std::make_shared<engine::AnimationClip>("Show", 2.0f, false);
    // The text grows from 0.8 to 1.05 in 0.12 seconds, settles at 1 by 0.2 and holds there until
    // the clip ends at 2. The key names the child "MessageText", so renaming the label breaks the
    // animation; the box behind it keeps its size.
    pop->AddScaleKeys("MessageText", {{0, glm::vec3(0.8f)},
                                      {0.12f, glm::vec3(1.05f)},
                                      {0.2f, glm::vec3(1.0f)},
                                      {2.0f, glm::vec3(1.0f)}});
    hud.messageClips = engine::Ref(message->Add<engine::ClipPlayerComponent>(
        std::vector<std::shared_ptr<const engine::AnimationClip>>{pop}));

    // The story box along the bottom, tapped through with "StoryNext".
    engine::GameObject* story =
        ui::MakeRect(e, "StoryBox", canvas, {0.5f, 0.0f}, {0, 190}, {1500, 280});
    story->Add<engine::UiImage>()->color = kBox;
    // The speaker's name is fixed and no handle is kept for it; only the spoken text changes.
    ui::MakeLabel(e, "StorySpeaker", story, {-560, 100}, {300, 60}, "博士", 42,
                  {0.55f, 1.0f, 0.85f, 1});
    hud.text_Story =
        engine::Ref(ui::MakeLabel(e, "StoryText", story, {0, -5}, {1380, 160}, "", 48));
    ui::MakeButton(e, "StoryNext", story, {620, -90}, {200, 80}, "继续 ▶", kTeal);
    hud.storyBox = engine::ObjectRef(story);
    story->SetActive(false);
}

}  // namespace

// Works from the stored pose and not from where the camera is now, so the rectangle already lies
// where its target will appear once the camera reaches that pose. OnFrame repeats this, which also
// follows changes of screen size or field of view.
void ScreenSpot::Place() {
    engine::UiRect* rect = Object().Get<engine::UiRect>();
    const engine::GameObject* from = pose.Get();
    const engine::CameraView* view = camera.Get();
    // With a part missing the rectangle keeps its last position.
    if (rect == nullptr || from == nullptr || view == nullptr) return;
    const engine::Canvas* canvas = rect->OwningCanvas();
    if (canvas == nullptr) return;
    engine::Camera cam;
    cam.position = from->Position();
    cam.rotation = from->Rotation();
    cam.fieldOfView = view->fieldOfView;
    cam.nearClip = view->nearClip;
    cam.farClip = view->farClip;
    // The camera counts rows from the top of the screen, the UI from the bottom.
    const glm::vec2 size = canvas->ScreenSize();
    const glm::vec3 at = cam.WorldToScreen(world, size);
    // Flips the row: on a screen 1080 high, a point 200 from the top becomes 880 from the bottom.
    rect->SetScreenPosition({at.x, size.y - at.y});
}

// The canvas has to come first, since every builder below except the fade hangs its objects on it.
ScreenParts BuildScreens(engine::Engine& e, const std::array<MonsterCard, 5>& monsters) {
    ScreenParts s;
    engine::GameObject* canvas = ui::MakeCanvas(e, "LabCanvas");
    s.canvas = engine::ObjectRef(canvas);
    s.menuPanel = engine::ObjectRef(BuildMenuPanel(e, canvas));
    BuildHud(e, canvas, s.hud);
    // The slot numbers are part of the contract: BuildGuide takes popups[2] to be the adjust
    // panel. Each builder returns its root already hidden.
    s.popups[0] = engine::ObjectRef(BuildSettingPopup(e, canvas, s.setting));
    s.popups[1] = engine::ObjectRef(BuildTabletPopup(e, canvas, monsters, s.tablet));
    s.popups[2] = engine::ObjectRef(BuildAdjustPopup(e, canvas, s.adjust));
    s.popups[3] = engine::ObjectRef(BuildTipsPopup(e, canvas, s.text_Tips));
    s.popups[4] = engine::ObjectRef(BuildResultPopup(e, canvas, s.obj_Succeed, s.obj_Failed));
    s.popups[5] = engine::ObjectRef(BuildRewardedPopup(e, canvas, s.text_Titles));

    // The fade over everything but the guide.
    engine::GameObject* fade = ui::MakeCanvas(e, "TransitionCanvas", 50);
    engine::GameObject* mask = ui::MakeFill(e, "TransitionMask", fade);
    engine::UiImage* image = mask->Add<engine::UiImage>();
    // The mask starts both transparent and inactive, so a fade has to activate the object and then
    // raise the alpha.
    image->color = {0.02f, 0.03f, 0.05f, 0.0f};
    s.transitionMask = engine::Ref(image);
    mask->SetActive(false);
    return s;
}

// The handles for the suit button, the back button and the third slider are used without a check,
// so BuildScreens must have filled them and their objects must still exist.
void BuildGuide(engine::Engine& e, ScreenParts& screens, const GuideAnchors& anchors) {
    GuideParts& g = screens.guide;
    engine::GameObject* canvas = ui::MakeCanvas(e, "GuideCanvas", 40);
    engine::GameObject* layer = ui::MakeFill(e, "GuideLayer", canvas);
    g.content = engine::ObjectRef(layer);
    engine::GameObject* maskObject = ui::MakeFill(e, "GuideMask", layer);
    g.mask = engine::Ref(maskObject->Add<engine::HoleMask>());

    // The rectangles: over screen controls, the control's own rectangle; over the world, a
    // rectangle that follows the thing through its camera pose.
    const auto spot = [&](const char* name, glm::vec3 world, const engine::ObjectRef& pose,
                          glm::vec2 size) {
        // The size is fixed in UI units; only the position follows the world point.
        engine::GameObject* o =
            ui::MakeRect(e, std::string("Guide_") + name, layer, {0.5f, 0.5f}, {0, 0}, size);
        ScreenSpot* follow = o->Add<ScreenSpot>();
        follow->world = world;
        follow->pose = pose;
        follow->camera = anchors.camera;
        // Has to come after the three fields are set, because Place gives up without a pose or a
        // camera. Calling it here gives a position at once instead of on the first frame.
        follow->Place();
        return engine::Ref(o->Get<engine::UiRect>());
    };
    engine::GameObject* screen = ui::MakeFill(e, "Guide_screen", layer);
    // The slots follow the order of kGuideRectNames, so a new entry needs the same index in both.
    g.rects[0] = engine::Ref(screen->Get<engine::UiRect>());
    // Page controls are found while their pages are hidden: FindObject sees active objects
    // only, so the rectangles are looked up through the parts instead.
    const auto child = [](const engine::ObjectRef& page, const char* name) {
        engine::GameObject* p = page.Get();
        // A missing page or child gives an empty handle instead of a failure, so a wrong name
        // shows only when the guide uses that slot.
        engine::GameObject* o = p != nullptr ? p->FindChild(name) : nullptr;
        return engine::Ref(o != nullptr ? o->Get<engine::UiRect>() : nullptr);
    };
    g.rects[1] = child(screens.hud.ui_Buttons, "Tablet");
    g.rects[2] = child(screens.tablet.views[0], "MonsterList");
    g.rects[3] = child(screens.tablet.views[1], "Monster1");
    g.rects[4] = engine::Ref(screens.tablet.suit_Button->Object().Get<engine::UiRect>());
    // The shelf is seen from the home pose but its capsules from the shelf pose, because the guide
    // points at them from different camera positions.
    g.rects[5] = spot("capsuleRight", anchors.shelf, anchors.homePose, {360, 260});
    g.rects[6] = spot("capsule_1", anchors.capsule1, anchors.shelfPose, {150, 230});
    g.rects[7] = spot("capsule_2", anchors.capsule2, anchors.shelfPose, {150, 230});
    g.rects[8] = engine::Ref(screens.hud.obj_Tableted->Get<engine::UiRect>());
    g.rects[9] = spot("combinButton", anchors.fusionButton, anchors.homePose, {200, 170});
    g.rects[10] = child(screens.hud.ui_Buttons, "Adjust");
    g.rects[11] = engine::Ref(screens.adjust.slider_3->Object().Get<engine::UiRect>());
    // The slash walks down two levels, from the popup's root to its panel and then to the close
    // button.
    g.rects[12] = child(screens.popups[2], "AdjustPopup_Panel/AdjustHide");

    // The hand and the bubble.
    engine::GameObject* hand =
        ui::MakeRect(e, "GuideHand", layer, {0.5f, 0.5f}, {0, 0}, {110, 110});
    engine::UiImage* handImage = hand->Add<engine::UiImage>();
    handImage->picture = "Lab/hand.png";
    // The hand lies over the control it points at, so taps have to pass through it. The bubble and
    // its text are set the same way below.
    handImage->raycastTarget = false;
    // The fingertip is the hand's top-left corner; the bubble hangs up and left of its point.
    if (engine::UiRect* r = hand->Get<engine::UiRect>()) r->pivot = {0.0f, 1.0f};
    g.hand = engine::ObjectRef(hand);
    engine::GameObject* tips =
        ui::MakeRect(e, "GuideTips", layer, {0.5f, 0.5f}, {0, 0}, {520, 120});
    engine::UiImage* bubble = tips->Add<engine::UiImage>();
    bubble->color = {1.0f, 0.97f, 0.86f, 0.96f};
    bubble->raycastTarget = false;
    g.text_Tips = engine::Ref(ui::MakeLabel(e, "GuideTipsText", tips, {0, 0}, {500, 100}, "", 40,
                                            {0.12f, 0.14f, 0.2f, 1}));
    g.text_Tips->raycastTarget = false;
    if (engine::UiRect* r = tips->Get<engine::UiRect>()) r->pivot = {1.0f, 0.0f};
    g.tips = engine::ObjectRef(tips);
    // Hand and bubble are hidden separately from the layer, so showing the layer brings up the
    // mask alone and each of them has to be activated when a step needs it.
    hand->SetActive(false);
    tips->SetActive(false);
    layer->SetActive(false);
}

}  // namespace Vesko::scene
