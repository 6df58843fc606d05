#pragma once
// The lab's screens on one canvas (1920 x 1080 reference, expanding, so a phone held sideways
// and a desktop window both show all of it): the menu panel with "Begin", the HUD (settings and
// offer buttons, the back button "TabletPos", the message line, the story box with
// "StoryNext", the fusions-left text, the console buttons "Tablet" and "Adjust"), the six
// popups in their POPUPS order (settings, tablet with its three pages, the adjust panel with
// three sliders, tips, result, rewarded offer), the transition mask, and the guide layer (mask,
// hand, bubble) with its thirteen rectangles. Buttons carry the names the lab's button handler
// switches on, so scripts press them by name.
//
// Rectangles over things in the 3D world (the shelf, its first capsules, the fusion button)
// follow them through the console camera's poses with ScreenSpot.

#include <array>
#include <string>

#include "engine/anim/ClipPlayerComponent.h"
#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/render/CameraView.h"
#include "engine/ui/Button.h"
#include "engine/ui/HoleMask.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiRect.h"

namespace Vesko::scene {

/// Keeps its rectangle over the screen point where `world` appears from the camera `pose`
/// (position and turn of that object, the field of view of `camera`).
class ScreenSpot final : public engine::ComponentOf<ScreenSpot> {
public:
    glm::vec3 world{0.0f};
    engine::ObjectRef pose;
    engine::Ref<engine::CameraView> camera;

    void OnFrame() override { Place(); }
    void Place();
};

struct HudParts {
    engine::ObjectRef obj_Setting, obj_Rewards, obj_Tableted;
    engine::ObjectRef ani_Message;                          ///< the message line's box
    engine::Ref<engine::ClipPlayerComponent> messageClips;  ///< its show animation
    engine::Ref<engine::Text> text_Message;
    engine::ObjectRef storyBox;
    engine::Ref<engine::Text> text_Story;
    engine::Ref<engine::Text> text_Combin;
    engine::ObjectRef ui_Buttons;  ///< "Tablet" and "Adjust", shown at the console
};

struct SettingParts {
    engine::Ref<engine::Toggle> music, sound;
    engine::ObjectRef home;
    engine::ObjectRef exit;  ///< "LabExit": back to the menu scene
};

struct TabletParts {
    std::array<engine::ObjectRef, 3> views;  ///< missions, monster list, one monster
    std::array<engine::Ref<engine::Text>, 5> missionRows;
    std::array<engine::Ref<engine::Toggle>, 5> missionMarks;
    engine::Ref<engine::Text> text_Desc;
    engine::Ref<engine::UiImage> picture;  ///< the monster's picture on page 2
    engine::Ref<engine::Text> monsterName;
    engine::Ref<engine::Button> suit_Button;  ///< "MonsterSuit"
    engine::Ref<engine::Button> suit_Text;    ///< its label, itself a button
};

struct AdjustParts {
    engine::Ref<engine::Slider> slider_1, slider_2, slider_3;
    engine::Ref<engine::Button> clear_Button;  ///< "ClearMonster"
    engine::Ref<engine::Button> clear_Text;    ///< its label, itself a button
};

struct GuideParts {
    engine::ObjectRef content;  ///< the guide layer
    engine::ObjectRef tips;     ///< the bubble
    engine::Ref<engine::Text> text_Tips;
    engine::ObjectRef hand;
    engine::Ref<engine::HoleMask> mask;
    /// screen, tablet, monsterList, monster, monsterSuit, capsuleRight, capsule_1, capsule_2,
    /// tableted, combinButton, adjust, gasSlider, adjustHide.
    std::array<engine::Ref<engine::UiRect>, 13> rects;
};

inline constexpr std::array<const char*, 13> kGuideRectNames = {
    "screen",    "tablet",   "monsterList",  "monster", "monsterSuit", "capsuleRight", "capsule_1",
    "capsule_2", "tableted", "combinButton", "adjust",  "gasSlider",   "adjustHide"};

struct ScreenParts {
    engine::ObjectRef canvas;
    engine::ObjectRef menuPanel;  ///< the intro's screen with "Begin" (the tablet canvas)
    HudParts hud;
    std::array<engine::ObjectRef, 6> popups;  ///< POPUPS order
    SettingParts setting;
    TabletParts tablet;
    AdjustParts adjust;
    engine::Ref<engine::Text> text_Titles;  ///< the offer's question
    engine::Ref<engine::Text> text_Tips;    ///< the tips panel's text
    engine::ObjectRef obj_Succeed, obj_Failed;
    engine::Ref<engine::UiImage> transitionMask;
    GuideParts guide;
};

/// World points the guide's rectangles follow, and the poses they are seen from.
struct GuideAnchors {
    engine::ObjectRef homePose, shelfPose;
    engine::Ref<engine::CameraView> camera;
    glm::vec3 shelf{0.0f}, capsule1{0.0f}, capsule2{0.0f}, fusionButton{0.0f};
};

/// One of the five base monsters as the tablet's list shows it.
struct MonsterCard {
    std::string name;
    std::string picture;  ///< content path
};

/// `monsters` are the five buttons of the tablet's list page, in id order.
ScreenParts BuildScreens(engine::Engine& e, const std::array<MonsterCard, 5>& monsters);
/// The guide layer and its rectangles (over the screens built before).
void BuildGuide(engine::Engine& e, ScreenParts& screens, const GuideAnchors& anchors);

// The popups, one builder each (LabPopups.cpp).
engine::GameObject* BuildSettingPopup(engine::Engine& e, engine::GameObject* canvas,
                                      SettingParts& out);
engine::GameObject* BuildTabletPopup(engine::Engine& e, engine::GameObject* canvas,
                                     const std::array<MonsterCard, 5>& monsters, TabletParts& out);
engine::GameObject* BuildAdjustPopup(engine::Engine& e, engine::GameObject* canvas,
                                     AdjustParts& out);
engine::GameObject* BuildTipsPopup(engine::Engine& e, engine::GameObject* canvas,
                                   engine::Ref<engine::Text>& text);
engine::GameObject* BuildResultPopup(engine::Engine& e, engine::GameObject* canvas,
                                     engine::ObjectRef& succeed, engine::ObjectRef& failed);
engine::GameObject* BuildRewardedPopup(engine::Engine& e, engine::GameObject* canvas,
                                       engine::Ref<engine::Text>& titles);

/// A popup's frame: a dimmed backdrop over the screen and a titled panel; gives the panel.
engine::GameObject* MakePopupFrame(engine::Engine& e, engine::GameObject* canvas,
                                   const std::string& name, glm::vec2 size,
                                   const std::string& title, engine::GameObject*& root);

}  // namespace Vesko::scene
