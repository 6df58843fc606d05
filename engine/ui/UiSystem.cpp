/*
 * Walks the active root canvases to draw the UI, to find what lies under a point and to turn
 * pointer samples into widget events. The input's gather listener runs DispatchFrame, which sends
 * the samples through Dispatch and then passes typed text to the focused field. Dispatch keeps a
 * PointerRecord per pointer with the targets chosen at the press, so a drag stays with its target
 * wherever the pointer goes. Hit tests share a node list that is rebuilt for a new frame, a new
 * tree version or after a delivered event. Handlers can change the tree, so targets are held as
 * ObjectRef.
 */
#include "engine/ui/UiSystem.h"

#include <algorithm>
#include <glm/geometric.hpp>
#include <typeinfo>

#include "engine/core/Engine.h"
#include "engine/core/HookGuard.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/ScrollList.h"
#include "engine/ui/TextInput.h"
#include "engine/ui/UiRect.h"

namespace engine {

namespace {

bool IsRootCanvas(const Canvas& canvas) {
    for (const GameObject* node = canvas.Object().Parent(); node != nullptr;
         node = node->Parent()) {
        if (node->Get<Canvas>() != nullptr) return false;
    }
    return true;
}

/// Calls `call` on every active, enabled component of `object` that implements I. Stops when a
/// handler destroys or deactivates the object.
template <class I, class Call>
bool Send(const ObjectRef& target, Call call) {
    GameObject* object = target.Get();
    if (object == nullptr || !object->ActiveInHierarchy()) return false;
    bool called = false;
    for (std::size_t i = 0; i < object->ComponentSlots(); ++i) {
        // Checked before each slot, because the previous handler may have destroyed the object;
        // `target` then no longer resolves and `object` must not be touched.
        if (!target || !object->ActiveInHierarchy()) return called;
        Component* component = object->ComponentAt(i);
        if (component == nullptr || !component->IsActiveAndEnabled()) continue;
        if (I* listener = dynamic_cast<I*>(component)) {
            // Set before the call, so the target counts as called however the handler ends.
            called = true;
            Guarded("UI event", component, [&] { call(*listener); });
        }
    }
    return called;
}

template <class I>
bool Implements(const GameObject& object) {
    for (std::size_t i = 0; i < object.ComponentSlots(); ++i) {
        Component* component = object.ComponentAt(i);
        if (component != nullptr && component->IsActiveAndEnabled() &&
            dynamic_cast<I*>(component) != nullptr)
            return true;
    }
    return false;
}

/// The hit itself or its nearest parent with a listener of I.
template <class I>
ObjectRef FindUp(GameObject* hit) {
    for (GameObject* node = hit; node != nullptr; node = node->Parent()) {
        // Implements applies the same active-and-enabled test as Send, so a disabled listener is
        // passed over and a parent can take the event instead.
        if (Implements<I>(*node)) return node->Handle();
    }
    return {};
}

// The object and its ancestors must all accept the point: a single enabled filter that refuses is
// enough to reject it, and a chain without filters accepts.
bool FiltersAccept(const GameObject& object, glm::vec2 point) {
    for (const GameObject* node = &object; node != nullptr; node = node->Parent()) {
        for (std::size_t i = 0; i < node->ComponentSlots(); ++i) {
            Component* component = node->ComponentAt(i);
            if (component == nullptr || !component->IsActiveAndEnabled()) continue;
            if (const RayFilter* filter = dynamic_cast<const RayFilter*>(component)) {
                if (!filter->AcceptsRay(point)) return false;
            }
        }
    }
    return true;
}

template <class Visit>
void VisitTree(GameObject& object, const Canvas& canvas, const UiPlacement& parent,
               const std::optional<UiBounds>& clip, bool isRoot, bool parentFiltered, Visit& visit,
               const std::function<bool(const Component&)>& isFilter) {
    if (!object.IsAlive() || !object.ActiveInHierarchy()) return;
    UiNode node;
    node.object = &object;
    node.canvas = &canvas;
    node.clip = clip;
    node.filtered = parentFiltered;
    const UiRect* rect = nullptr;
    const ScrollList* list = nullptr;
    for (std::size_t i = 0; i < object.ComponentSlots(); ++i) {
        Component* component = object.ComponentAt(i);
        if (component == nullptr || !component->IsAlive()) continue;
        // Families by their kind bits: no type names compared, no casts for the common parts.
        const std::uint8_t kind = component->KindBits();
        if ((kind & ui_kind::kRect) != 0) {
            // The first rectangle counts even when its component is disabled, unlike graphics and
            // filters, which must be enabled.
            if (rect == nullptr) rect = static_cast<const UiRect*>(component);
            continue;
        }
        if ((kind & ui_kind::kScrollList) != 0) {
            if (list == nullptr) list = static_cast<const ScrollList*>(component);
            continue;
        }
        if ((kind & ui_kind::kGraphic) != 0 && node.graphic == nullptr &&
            component->IsActiveAndEnabled()) {
            node.graphic = static_cast<Graphic*>(component);
        }
        // The flag only records that a filter exists here or further up, so testing can stop once
        // it is set; HitTest puts the actual question to the filters.
        if (!node.filtered && component->IsActiveAndEnabled() && isFilter(*component)) {
            node.filtered = true;
        }
    }
    if (isRoot) {
        node.placement = canvas.Placement();
    } else if (rect != nullptr) {
        const glm::vec3 scale = object.LocalScale();
        node.placement = UiRect::ChildPlacement(parent, *rect, {scale.x, scale.y});
    } else {
        node.placement = parent;
    }
    visit(node);
    // The list's own graphic keeps the outer clip and only its children are cut to the viewport.
    // Nested lists clip to the overlap: viewports spanning 0 to 100 and 60 to 200 leave 60 to 100.
    std::optional<UiBounds> childClip = clip;
    if (list != nullptr && list->IsActiveAndEnabled() && list->clipsChildren) {
        const UiBounds viewport = node.placement.Screen();
        childClip = clip ? clip->Intersect(viewport) : viewport;
    }
    // By index: visitors do not change the tree, and this stays safe if one does.
    for (std::size_t i = 0; i < object.ChildCount(); ++i) {
        VisitTree(*object.Child(i), canvas, node.placement, childClip, false, node.filtered, visit,
                  isFilter);
    }
}

}  // namespace

// The first call creates the system, and its constructor registers the listener that drives event
// dispatch, so pointer events start flowing only after that call.
UiSystem& UiSystem::Of(Engine& engine) {
    if (UiSystem* ui = engine.Service<UiSystem>()) return *ui;
    return engine.SetService(std::make_unique<UiSystem>(engine));
}

UiSystem::UiSystem(Engine& engine) : engine_(engine), input_(Input::Of(engine)) {
    input_.AddGatherListener([this] { DispatchFrame(); });
}

void UiSystem::AddCanvas(const Canvas& canvas) {
    const Ref<Canvas> ref(&canvas);
    // A canvas added twice is kept once; a second entry would draw it and visit its tree twice.
    if (std::find(canvases_.begin(), canvases_.end(), ref) == canvases_.end())
        canvases_.push_back(ref);
}

void UiSystem::RemoveCanvas(const Canvas& canvas) {
    const Ref<Canvas> ref(&canvas);
    // References that no longer resolve are dropped in the same pass, so they do not pile up.
    std::erase_if(canvases_, [&ref](const Ref<Canvas>& held) {
        return held.ObjectHandle().Key() == ref.ObjectHandle().Key() || !held;
    });
}

std::vector<Canvas*> UiSystem::Canvases() const {
    std::vector<Canvas*> out;
    for (const Ref<Canvas>& held : canvases_) {
        Canvas* canvas = held.Get();
        // A nested canvas is left out because the walk reaches it through its root; listing it as
        // well would visit its subtree twice.
        if (canvas != nullptr && canvas->IsActiveAndEnabled() && IsRootCanvas(*canvas))
            out.push_back(canvas);
    }
    // Sorts back to front: camera canvases first, then lower sortOrder, then earlier registration.
    // A camera canvas with order 5 therefore still lies under a canvas of another kind with order
    // 0.
    std::sort(out.begin(), out.end(), [](const Canvas* a, const Canvas* b) {
        const int kindA = a->kind == CanvasKind::Camera ? 0 : 1;
        const int kindB = b->kind == CanvasKind::Camera ? 0 : 1;
        if (kindA != kindB) return kindA < kindB;
        if (a->sortOrder != b->sortOrder) return a->sortOrder < b->sortOrder;
        return a->RegistrationOrder() < b->RegistrationOrder();
    });
    return out;
}

bool UiSystem::IsRayFilter(const Component& component) const {
    // Cross casts are slow; the answer depends only on the type, so keep it per type.
    const std::type_info* type = &typeid(component);
    // Comparing addresses is enough here: a type with two type_info objects would merely get a
    // second entry with the same answer.
    for (const auto& [known, filter] : filterTypes_) {
        if (known == type) return filter;
    }
    const bool filter = dynamic_cast<const RayFilter*>(&component) != nullptr;
    filterTypes_.emplace_back(type, filter);
    return filter;
}

void UiSystem::Walk(const std::function<void(const UiNode&)>& visit) const {
    const std::function<bool(const Component&)> isFilter = [this](const Component& c) {
        return IsRayFilter(c);
    };
    for (const Canvas* canvas : Canvases()) {
        VisitTree(canvas->Object(), *canvas, canvas->Placement(), std::nullopt, true, false, visit,
                  isFilter);
    }
}

const std::vector<UiNode>& UiSystem::HitList() const {
    const std::uint64_t frame = engine_.Time().FrameCount();
    const std::uint64_t tree = engine_.TreeVersion();
    // Several samples in one frame share one build as long as no handler ran and the tree version
    // stayed the same.
    if (!hitsDirty_ && frame == hitsFrame_ && tree == hitsTree_) return hits_;
    hits_.clear();  // keeps its capacity: a rebuild allocates nothing once warm
    auto collect = [this](const UiNode& node) {
        // Only objects with an enabled graphic can be hit; the others still pass their placement
        // and clip on to their children.
        if (node.graphic != nullptr) hits_.push_back(node);
    };
    const std::function<bool(const Component&)> isFilter = [this](const Component& c) {
        return IsRayFilter(c);
    };
    for (const Canvas* canvas : Canvases()) {
        VisitTree(canvas->Object(), *canvas, canvas->Placement(), std::nullopt, true, false,
                  collect, isFilter);
    }
    hitsFrame_ = frame;
    hitsTree_ = tree;
    hitsDirty_ = false;
    ++hitBuilds_;
    return hits_;
}

GameObject* UiSystem::HitTest(glm::vec2 point) const {
    const std::vector<UiNode>& nodes = HitList();
    // Read backwards because the node visited last is drawn on top, so the first one to pass every
    // test wins. The filters come last, since asking them means climbing the parents and casting
    // their components.
    for (auto it = nodes.rbegin(); it != nodes.rend(); ++it) {
        if (!it->graphic->raycastTarget) continue;  // read now: a plain field, often flipped
        if (it->clip && !it->clip->Contains(point)) continue;
        if (!it->graphic->HitsAt(point, it->placement)) continue;
        if (it->filtered && !FiltersAccept(*it->object, point)) continue;
        return it->object;
    }
    return nullptr;
}

template <class I, class Call>
void UiSystem::Notify(const ObjectRef& target, Call call) {
    // Only a delivered event marks the hit list as stale; when no listener ran, nothing was
    // changed by this call.
    if (Send<I>(target, call)) hitsDirty_ = true;
}

std::optional<glm::vec2> UiSystem::PointerPosition(int pointerId) const {
    for (const PointerRecord& record : pointers_) {
        // The record holds the position of the last dispatched sample; until there is one, the
        // input's own state is asked.
        if (record.id == pointerId && record.known) return record.position;
    }
    if (const PointerState* state = input_.Pointer(pointerId)) return state->position;
    return std::nullopt;
}

bool UiSystem::IsPointerOverUi(int pointerId) const {
    if (pointerId == kPrimary) {
        // The first touch that is down, else the mouse.
        int touch = -1;
        for (const PointerRecord& record : pointers_) {
            // The lowest id wins whatever the order of the records: with touches 5 and 2 both
            // pressed, 2 is used.
            if (record.id >= 0 && record.pressed && (touch < 0 || record.id < touch))
                touch = record.id;
        }
        if (touch < 0) {
            // Falls back on the input's state for a touch that is held but has no pressed record
            // here.
            for (const PointerState& state : input_.Pointers()) {
                if (state.isTouch && state.held) {
                    touch = state.pointerId;
                    break;
                }
            }
        }
        pointerId = touch >= 0 ? touch : kMousePointerId;
    }
    const std::optional<glm::vec2> at = PointerPosition(pointerId);
    return at.has_value() && HitTest(*at) != nullptr;
}

UiSystem::PointerRecord& UiSystem::Record(int id) {
    for (PointerRecord& record : pointers_) {
        if (record.id == id) return record;
    }
    // Adding a record can reallocate the vector, so references from earlier calls are no longer
    // valid afterwards.
    PointerRecord record;
    record.id = id;
    pointers_.push_back(record);
    return pointers_.back();
}

PointerEvent UiSystem::MakeEvent(const PointerRecord& record, glm::vec2 delta,
                                 GameObject* hit) const {
    // The event is a snapshot of the record, so Dispatch has to rebuild or patch it after changing
    // the press state.
    PointerEvent event;
    event.pointerId = record.id;
    event.position = record.position;
    event.delta = delta;
    event.pressPosition = record.pressPosition;
    event.hit = hit;
    event.pressHit = record.pressHit;
    event.dragging = record.dragging;
    return event;
}

void UiSystem::UpdateHover(PointerRecord& record, GameObject* hit, const PointerEvent& event) {
    // The hovered set is the hit object plus all its parents. Moving from one child of a panel to
    // another therefore sends an exit to the first and an enter to the second, while the panel,
    // present in both sets, gets neither.
    std::vector<ObjectRef> now;
    for (GameObject* node = hit; node != nullptr; node = node->Parent())
        now.push_back(node);
    const std::vector<ObjectRef> before = std::move(record.hovered);
    // Stored before any handler runs; the loops below use only the local lists, because a handler
    // may cause the record to move.
    record.hovered = now;
    for (const ObjectRef& old : before) {  // innermost first
        if (std::find(now.begin(), now.end(), old) == now.end()) {
            Notify<PointerExitListener>(old,
                                        [&](PointerExitListener& l) { l.OnPointerExit(event); });
        }
    }
    for (auto it = now.rbegin(); it != now.rend(); ++it) {  // outermost first
        if (std::find(before.begin(), before.end(), *it) == before.end()) {
            Notify<PointerEnterListener>(*it,
                                         [&](PointerEnterListener& l) { l.OnPointerEnter(event); });
        }
    }
}

void UiSystem::Release(PointerRecord& record, GameObject* hit, const PointerEvent& event) {
    // The targets are copied out and the record is reset before the first notification, so a
    // handler already sees the pointer as released and the record is not touched after it may have
    // moved. The event was built before the reset, so its `dragging` still tells whether the press
    // had become a drag.
    const ObjectRef down = record.downTarget;
    const ObjectRef click = record.clickTarget;
    const ObjectRef drag = record.dragTarget;
    const bool wasDragging = record.dragging;
    const bool clickAllowed = record.clickAllowed;
    record.pressed = false;
    record.dragging = false;
    record.downTarget = record.clickTarget = record.dragTarget = record.cancelTarget = nullptr;

    Notify<PointerUpListener>(down, [&](PointerUpListener& l) { l.OnPointerUp(event); });
    // The click needs the nearest click listener under the release to be the one found at the
    // press: releasing on a child of the same button counts, sliding off to another button does
    // not.
    if (clickAllowed && click && FindUp<PointerClickListener>(hit) == click) {
        Notify<PointerClickListener>(click,
                                     [&](PointerClickListener& l) { l.OnPointerClick(event); });
    }
    if (wasDragging) Notify<DragListener>(drag, [&](DragListener& l) { l.OnDragEnd(event); });
}

void UiSystem::Dispatch(const PointerSample& sample) {
    // The right mouse button drags cameras; it never presses, hovers or drags widgets.
    if (sample.pointerId == kMouseRightPointerId) return;
    PointerRecord* record = &Record(sample.pointerId);
    // A pointer's first sample has no earlier position to compare with, so its delta is zero
    // instead of a jump from the default position.
    const glm::vec2 delta = record->known ? sample.position - record->position : glm::vec2(0.0f);
    record->position = sample.position;
    record->known = true;
    const int id = sample.pointerId;
    const bool touch = id != kMousePointerId;
    // Handlers may add pointers (and so move records): look the record up again after them.
    auto again = [this, id]() -> PointerRecord& { return Record(id); };

    GameObject* hit = HitTest(sample.position);
    PointerEvent event = MakeEvent(*record, delta, hit);

    switch (sample.phase) {
        case PointerPhase::Down: {
            // A Down that arrives while the pointer is still pressed ends the old press first, so
            // the old target gets its up event before the targets are replaced.
            if (record->pressed) Release(*record, hit, event);
            UpdateHover(again(), hit, event);
            record = &again();
            record->pressed = true;
            record->dragging = false;
            record->clickAllowed = true;
            record->pressPosition = sample.position;
            record->pressHit = hit;
            // Each kind of listener is searched for separately, so one press can send its click to
            // a button and its drag to a parent of that button.
            record->downTarget = FindUp<PointerDownListener>(hit);
            record->clickTarget = FindUp<PointerClickListener>(hit);
            record->dragTarget = FindUp<DragListener>(hit);
            record->cancelTarget = FindUp<PointerCancelListener>(hit);
            const ObjectRef down = record->downTarget;
            // Built again so that the handlers see the new press position and press target.
            event = MakeEvent(*record, delta, hit);
            // A press on nothing, or outside the focused field and its children, drops the focus.
            // This happens before the down handlers run, so a field that one of them focuses keeps
            // it.
            if (TextInput* focused = Focused();
                focused != nullptr && (hit == nullptr || !(hit == &focused->Object() ||
                                                           hit->IsChildOf(focused->Object())))) {
                Focus(nullptr);
            }
            Notify<PointerDownListener>(down,
                                        [&](PointerDownListener& l) { l.OnPointerDown(event); });
            break;
        }
        case PointerPhase::Move: {
            UpdateHover(*record, hit, event);
            record = &again();
            if (!record->pressed || !record->dragTarget || delta == glm::vec2(0.0f)) break;
            if (!record->dragging) {
                // When the drag target also takes the press, or nothing does, the drag starts with
                // the first movement. Otherwise the pointer must travel `dragThreshold` from the
                // press point, so a slight wobble on a button stays a click. With a threshold of
                // 10, moving 6 across and 8 up gives exactly 10 and starts the drag.
                const bool ownTarget =
                    !record->downTarget || record->downTarget == record->dragTarget;
                const float travel = glm::length(sample.position - record->pressPosition);
                if (!ownTarget && travel < dragThreshold) break;
                record->dragging = true;
                // The event was built before the drag began, so its flag is set by hand.
                event.dragging = true;
                const ObjectRef drag = record->dragTarget;
                if (!ownTarget) {
                    // The drag takes the press over: the button under the finger lets go.
                    const ObjectRef down = record->downTarget;
                    // Clearing the target keeps Release from sending a second up event, and the
                    // click stays barred until the next Down, even if the pointer returns to the
                    // button.
                    record->downTarget = nullptr;
                    record->clickAllowed = false;
                    Notify<PointerUpListener>(down,
                                              [&](PointerUpListener& l) { l.OnPointerUp(event); });
                }
                Notify<DragListener>(drag, [&](DragListener& l) { l.OnDragBegin(event); });
                // OnDragBegin may have moved the records. The first OnDrag follows within the same
                // sample, so the movement that started the drag is delivered too.
                record = &again();
            }
            const ObjectRef drag = record->dragTarget;
            Notify<DragListener>(drag, [&](DragListener& l) { l.OnDrag(event); });
            break;
        }
        case PointerPhase::Up: {
            if (record->pressed) Release(*record, hit, event);
            // A lifted finger hovers over nothing, so its hovered objects get their exits; the
            // mouse is still there after a release and keeps its hover.
            if (touch) UpdateHover(again(), nullptr, event);
            break;
        }
        case PointerPhase::Cancel: {
            if (record->pressed) {
                // Copies and resets as Release does, but sends neither an up event nor a click:
                // the cancel listener found at the press is told, then a running drag is ended.
                const ObjectRef cancel = record->cancelTarget;
                const ObjectRef drag = record->dragTarget;
                const bool wasDragging = record->dragging;
                record->pressed = false;
                record->dragging = false;
                record->downTarget = record->clickTarget = record->dragTarget =
                    record->cancelTarget = nullptr;
                Notify<PointerCancelListener>(
                    cancel, [&](PointerCancelListener& l) { l.OnPointerCancel(event); });
                if (wasDragging)
                    Notify<DragListener>(drag, [&](DragListener& l) { l.OnDragEnd(event); });
            }
            // Unlike an Up, a cancel ends the hover for the mouse as well.
            UpdateHover(again(), nullptr, event);
            break;
        }
    }
    if (touch && (sample.phase == PointerPhase::Up || sample.phase == PointerPhase::Cancel)) {
        // Keep the lifted touch's last position for IsPointerOverUi until the id is reused.
        PointerRecord& lifted = again();
        lifted.hovered.clear();
    }
}

void UiSystem::DispatchFrame() {
    hitsDirty_ = true;  // the frame's hooks and tweens may have moved anything
    for (const PointerSample& sample : input_.Samples())
        Dispatch(sample);
    // Text goes last, so a press in this frame can move the focus before the frame's typing is
    // delivered.
    Type();
}

GameObject* UiSystem::PressTarget(int pointerId) const {
    for (const PointerRecord& record : pointers_) {
        // Null also during a press, when nothing under it listens for the down event or once a
        // drag has taken the press over; IsPressed stays true in both cases.
        if (record.id == pointerId && record.pressed) return record.downTarget.Get();
    }
    return nullptr;
}

bool UiSystem::IsPressed(int pointerId) const {
    for (const PointerRecord& record : pointers_) {
        if (record.id == pointerId) return record.pressed;
    }
    return false;
}

void UiSystem::Focus(TextInput* input) {
    // Reads the holder directly and not through Focused(), so a field whose object has become
    // inactive is still told that it lost the focus.
    GameObject* holder = focused_.Get();
    TextInput* before = holder != nullptr ? holder->Get<TextInput>() : nullptr;
    if (before == input) return;
    // Stored before the callbacks, so code they run already finds the new holder.
    focused_ = input != nullptr ? input->Object().Handle() : ObjectRef{};
    if (before != nullptr) before->OnFocusChanged(false);
    if (input != nullptr) input->OnFocusChanged(true);
}

TextInput* UiSystem::Focused() const {
    GameObject* object = focused_.Get();
    if (object == nullptr || !object->ActiveInHierarchy()) return nullptr;
    TextInput* input = object->Get<TextInput>();
    return input != nullptr && input->IsActiveAndEnabled() ? input : nullptr;
}

void UiSystem::Type() {
    TextInput* input = Focused();
    if (input == nullptr) return;
    // Typed text goes in before Backspace and Return are handled, so a Return in the same frame
    // submits after the new text has been passed on.
    if (!input_.TextThisFrame().empty()) input->Type(input_.TextThisFrame());
    if (input_.KeyPressed(Key::Backspace)) input->DeleteLast();
    if (input_.KeyPressed(Key::Return)) input->Submit();
}

void UiSystem::Draw(std::vector<ScreenItem>& out, UiAssets* assets) const {
    UiDrawList list(out, ScreenSize(), assets);
    Walk([&list](const UiNode& node) {
        if (node.graphic == nullptr) return;
        // One draw list serves the whole walk, so the clip is set for each graphic, also to none;
        // otherwise the previous one would carry over.
        list.clip = node.clip;
        node.graphic->Draw(list, node.placement);
    });
}

}  // namespace engine
