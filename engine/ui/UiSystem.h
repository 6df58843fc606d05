#pragma once
// UiSystem: walks the canvases, hit-tests pointers and sends the pointer events of each frame to
// widgets. It attaches itself to the engine's Input (UiSystem::Of): after Input gathers a frame,
// every pointer sample of that frame is dispatched in order, then typed text goes to the focused
// TextInput. Tests and tools may Dispatch samples directly (at once, outside the frame).
//
// Drawing order: root canvases (Camera kind first, then Overlay; each kind by sortOrder, then
// creation order), and inside a canvas its tree depth first, a parent before its children, earlier
// siblings before later ones. Inactive objects and their subtrees are skipped.
//
// Hit testing: the hit at a screen point is the last graphic in drawing order that is active and
// enabled, is a raycast target, contains the point (and the point lies inside the viewport of any
// scroll list around it), and whose object and parents have no ray filter refusing the point.
// The walk's list of raycast targets and their placements is kept and reused for the frame: it
// is made again in a new frame, after any UI handler ran, when the object tree changed shape
// (Engine::TreeVersion) and on InvalidateHits (for code that moves rectangles between two hit
// tests of one frame; UiTestDriver calls it before each action).
//
// Event rules (see PointerEvents.h for the targets): per sample, enter / exit first, then:
//   down    -> down target; targets for click, drag and cancel are fixed here;
//   move    -> drag begin (once) and drag to the drag target while pressed; when the drag target
//              is not the down target (a list under a button), the drag waits for
//              dragThreshold pixels of travel and then ends the press: the down target gets up
//              and the click is dropped;
//   up      -> up to the down target; click when the pointer is still over the click target;
//              drag end; a touch then exits everything;
//   cancel  -> cancel to the cancel target, drag end, exits; no up, no click.
// A second down on a pointer that is still pressed first releases it. Samples of the right mouse
// button (kMouseRightPointerId) are ignored: right-clicks never reach widgets.

#include <cstdint>
#include <functional>
#include <glm/vec2.hpp>
#include <optional>
#include <typeinfo>
#include <utility>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/input/Input.h"
#include "engine/render/RenderFrame.h"
#include "engine/ui/PointerEvents.h"
#include "engine/ui/UiGeometry.h"

namespace engine {

class Canvas;
class Engine;
class GameObject;
class Graphic;
class TextInput;
class UiAssets;

/// One object of a canvas tree as the walk sees it.
struct UiNode {
    GameObject* object = nullptr;
    const Canvas* canvas = nullptr;
    Graphic* graphic = nullptr;  ///< first active, enabled graphic on the object, or null
    UiPlacement placement{};
    std::optional<UiBounds> clip;  ///< viewport of the enclosing scroll lists
    bool filtered = false;         ///< the object or a parent has a ray filter
};

class UiSystem {
public:
    /// The UI of `engine`, made on first use (it makes the engine's Input too).
    static UiSystem& Of(Engine& engine);
    explicit UiSystem(Engine& engine);
    UiSystem(const UiSystem&) = delete;
    UiSystem& operator=(const UiSystem&) = delete;

    Engine& GetEngine() const { return engine_; }
    Input& GetInput() const { return input_; }
    glm::vec2 ScreenSize() const { return input_.ScreenSize(); }

    /// Travel in pixels before a drag may take a press from another target (see above).
    float dragThreshold = 10.0f;

    // --- walking and hit testing -----------------------------------------------------------
    /// Root canvases that are active and enabled, in drawing order.
    std::vector<Canvas*> Canvases() const;
    /// Called by Canvas as it is enabled and disabled.
    void AddCanvas(const Canvas& canvas);
    void RemoveCanvas(const Canvas& canvas);
    std::uint64_t NextCanvasOrder() { return ++canvasOrder_; }
    /// Visits every active object of every canvas in drawing order.
    void Walk(const std::function<void(const UiNode&)>& visit) const;
    /// The object of the topmost graphic accepting a ray at `screenPoint`, or null.
    GameObject* HitTest(glm::vec2 screenPoint) const;
    /// Makes the next hit test walk the canvases again.
    void InvalidateHits() const { hitsDirty_ = true; }
    /// Times the hit list was made (for tests and benchmarks).
    std::uint64_t HitListBuilds() const { return hitBuilds_; }
    /// Whether the pointer (or, for kPrimary, the mouse or first touch) is over a widget now.
    static constexpr int kPrimary = -100;
    bool IsPointerOverUi(int pointerId = kPrimary) const;

    // --- events ----------------------------------------------------------------------------
    void Dispatch(const PointerSample& sample);
    /// Dispatches the samples of Input's current frame and the typing (run after Gather).
    void DispatchFrame();
    /// The object whose down handler the pointer's press reached; null when not pressed.
    GameObject* PressTarget(int pointerId) const;
    bool IsPressed(int pointerId) const;
    /// Last known position of a pointer seen by the UI (dispatched or gathered).
    std::optional<glm::vec2> PointerPosition(int pointerId) const;

    // --- text focus ------------------------------------------------------------------------
    void Focus(TextInput* input);
    TextInput* Focused() const;
    /// True while a TextInput has the focus (the app turns the on-screen keyboard on).
    bool WantsTextInput() const { return Focused() != nullptr; }

    // --- drawing ---------------------------------------------------------------------------
    /// Adds every canvas's screen items, in drawing order, to `out`.
    void Draw(std::vector<ScreenItem>& out, UiAssets* assets) const;

private:
    struct PointerRecord {
        int id = 0;
        glm::vec2 position{0.0f};
        bool known = false;
        bool pressed = false;
        bool dragging = false;
        bool clickAllowed = false;
        glm::vec2 pressPosition{0.0f};
        ObjectRef pressHit, downTarget, clickTarget, dragTarget, cancelTarget;
        std::vector<ObjectRef> hovered;  // the hit and its parents
    };
    PointerRecord& Record(int id);
    void UpdateHover(PointerRecord& record, GameObject* hit, const PointerEvent& event);
    void Release(PointerRecord& record, GameObject* hit, const PointerEvent& event);
    PointerEvent MakeEvent(const PointerRecord& record, glm::vec2 delta, GameObject* hit) const;
    void Type();
    const std::vector<UiNode>& HitList() const;
    bool IsRayFilter(const Component& component) const;
    /// Sends an event to the target's listeners; the hit list is made again afterwards.
    template <class I, class Call>
    void Notify(const ObjectRef& target, Call call);

    Engine& engine_;
    Input& input_;
    std::vector<PointerRecord> pointers_;
    std::vector<Ref<Canvas>> canvases_;
    std::uint64_t canvasOrder_ = 0;
    ObjectRef focused_;
    mutable std::vector<UiNode> hits_;
    mutable std::uint64_t hitsFrame_ = 0;
    mutable std::uint64_t hitsTree_ = 0;
    mutable std::uint64_t hitBuilds_ = 0;
    mutable bool hitsDirty_ = true;
    mutable std::vector<std::pair<const std::type_info*, bool>> filterTypes_;
};

}  // namespace engine
