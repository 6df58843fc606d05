/*
 * Owns the objects and their components and runs the frame loop that calls their hooks. Objects
 * sit in reusable slots, while flat lists of raw pointers drive the passes. Attaching, enabling
 * and activation all lead to Refresh, which works out the hooks that are due. Destroy just marks
 * things dead and queues them; ProcessDestroyed, late in the frame, runs the teardown hooks,
 * purges the flat lists and then frees the memory, so pointers held by a running pass stay valid
 * until it is over.
 */
#include "engine/core/Engine.h"

#include <algorithm>
#include <atomic>

#include "engine/base/Log.h"
#include "engine/core/HookGuard.h"
#include "engine/core/RemapTable.h"

namespace engine {

Engine* Engine::current_ = nullptr;

namespace {
// Each engine starts its slot generations far from the previous one's, so a handle kept from an
// earlier engine (a test's) cannot name an object of a later one.
std::atomic<std::uint32_t> g_generationBase{1};
// Summed frame times can fall a hair short of a step boundary; this slack lets the step due there
// still run in the same frame.
constexpr double kClockTolerance = 1e-6;
}  // namespace

Engine::Engine(EngineOptions options)
    : routines_(clocks_),
      timers_(clocks_, &calling_),
      scenes_(*this),
      jobs_(std::make_unique<JobSystem>(options.jobMode, options.workers)),
      firstGeneration_(g_generationBase.fetch_add(1u << 20)) {
    clocks_.SetFixedStep(options.fixedStep);
    clocks_.SetMaxPhysicsSteps(options.maxPhysicsSteps);
    objectSlots_.reserve(256);
    objects_.reserve(256);
    components_.reserve(512);
    // Engines nest: the newest is current and its destructor puts the previous one back, so they
    // must be destroyed in reverse order of creation.
    previous_ = current_;
    current_ = this;
}

Engine::~Engine() {
    Shutdown();
    // Jobs are waited for before the services go, so a job still running cannot outlive a service
    // it uses.
    jobs_->WaitAll();
    // Services go last-set first, after every object is gone.
    while (!services_.empty())
        services_.pop_back();
    current_ = previous_;
}

Engine* Engine::Current() {
    return current_;
}

// --- objects --------------------------------------------------------------------------------

GameObject* Engine::Allocate(std::string name, GameObject* parent, bool isTemplate) {
    std::uint32_t index;
    if (!freeSlots_.empty()) {
        // A reused slot keeps the generation that FreeTree raised, so the new object's handle
        // differs from the old object's.
        index = freeSlots_.back();
        freeSlots_.pop_back();
    } else {
        index = static_cast<std::uint32_t>(objectSlots_.size());
        objectSlots_.push_back({nullptr, firstGeneration_, false});
    }
    ObjectSlot& slot = objectSlots_[index];
    ++treeVersion_;
    slot.object.reset(new GameObject(*this, std::move(name)));
    slot.live = true;
    GameObject* object = slot.object.get();
    object->self_ = ObjectRef(index, slot.generation);
    object->serial_ = nextSerial_++;
    // Being a template is inherited from the parent, and a template is never active in the
    // hierarchy, which keeps its whole tree free of hooks.
    object->template_ = isTemplate || (parent != nullptr && parent->template_);
    if (parent != nullptr) {
        object->parent_ = parent;
        parent->children_.push_back(object);
    }
    object->activeInHierarchy_ =
        !object->template_ && (parent == nullptr || parent->activeInHierarchy_);
    objects_.push_back(object);
    return object;
}

GameObject* Engine::CreateObject(std::string name, GameObject* parent) {
    if (parent != nullptr && !parent->alive_) {
        Log::Error("CreateObject: the parent of '" + name + "' is destroyed");
        parent = nullptr;
    }
    return Allocate(std::move(name), parent, false);
}

GameObject* Engine::CreateTemplate(std::string name) {
    return Allocate(std::move(name), nullptr, true);
}

GameObject* Engine::Instantiate(const GameObject& source, GameObject* parent) {
    return InstantiateImpl(source, parent, nullptr, nullptr);
}

GameObject* Engine::Instantiate(const GameObject& source, const glm::vec3& position,
                                const glm::quat& rotation, GameObject* parent) {
    return InstantiateImpl(source, parent, &position, &rotation);
}

GameObject* Engine::CopyTree(const GameObject& source, GameObject* parent,
                             std::vector<std::pair<const GameObject*, GameObject*>>& pairs) {
    // Created as a plain object even when the source is a template; this is how a template turns
    // into live objects.
    GameObject* copy = Allocate(source.name_, parent, false);
    // Inactive until the whole copy is placed; ApplyActive then walks it from the root down.
    copy->activeInHierarchy_ = false;
    copy->tag_ = source.tag_;
    copy->layer_ = source.layer_;
    copy->activeSelf_ = source.activeSelf_;
    copy->localPosition_ = source.localPosition_;
    copy->localRotation_ = source.localRotation_;
    copy->localScale_ = source.localScale_;
    pairs.emplace_back(&source, copy);
    for (const GameObject* child : source.children_) {
        if (child->alive_) CopyTree(*child, copy, pairs);
    }
    return copy;
}

GameObject* Engine::InstantiateImpl(const GameObject& source, GameObject* parent,
                                    const glm::vec3* position, const glm::quat* rotation) {
    if (!source.alive_) {
        Log::Error("Instantiate: '" + source.name_ + "' is destroyed");
        return nullptr;
    }
    if (parent != nullptr && (!parent->alive_ || parent->template_)) {
        Log::Error("Instantiate: '" + source.name_ + "' cannot be copied under that parent");
        parent = nullptr;
    }
    OpenBatch();
    // The whole tree first, so every handle in the components can be mapped to its copy.
    std::vector<std::pair<const GameObject*, GameObject*>> pairs;
    // Copied without a parent and linked below. If the parent were the source itself, linking
    // first would put the copy among the children being walked, and the copying would never end.
    GameObject* root = CopyTree(source, nullptr, pairs);
    root->name_ += "(Clone)";
    if (parent != nullptr) {
        root->parent_ = parent;
        parent->children_.push_back(root);
    }
    if (position != nullptr) root->SetPosition(*position);
    if (rotation != nullptr) root->SetRotation(*rotation);
    // The copies have no components yet, so this just settles the active flags down the tree; the
    // hooks follow in CloseBatch, when the flags are final.
    ApplyActive(*root, parent == nullptr || parent->activeInHierarchy_);

    detail::RemapTable table;
    table.map.reserve(pairs.size());
    for (const auto& [from, to] : pairs)
        table.map.emplace(from->self_.Key(), to->self_);
    // The pairs list a parent before its children, so components get their serials, and later
    // their OnCreated calls, from the root down.
    for (const auto& [from, to] : pairs) {
        for (const auto& component : from->components_) {
            if (component == nullptr || !component->alive_) {
                to->components_.emplace_back();  // keeps component indices aligned
                continue;
            }
            std::unique_ptr<Component> clone;
            {
                const detail::RemapScope scope(table);
                clone = component->Clone();
            }
            Attach(*to, std::move(clone));
        }
    }
    CloseBatch();
    return root;
}

// Gives the component its owner, index and serial, then enters it in the engine's lists.
// Components of templates and of destroyed objects stop before the lists, so they are stored but
// run no hooks. Appending keeps the step lists in creation order.
void Engine::Attach(GameObject& object, std::unique_ptr<Component> component) {
    Component* raw = component.get();
    ++treeVersion_;
    raw->owner_ = &object;
    raw->index_ = static_cast<std::uint32_t>(object.components_.size());
    raw->serial_ = nextSerial_++;
    raw->alive_ = object.alive_;
    object.components_.push_back(std::move(component));
    if (!object.alive_ || object.template_) return;
    components_.push_back(raw);
    if ((raw->stepHooks_ & detail::kHookFrame) != 0) frameList_.push_back(raw);
    if ((raw->stepHooks_ & detail::kHookPhysics) != 0) physicsList_.push_back(raw);
    if ((raw->stepHooks_ & detail::kHookAfterFrame) != 0) afterFrameList_.push_back(raw);
    // While a batch is open the hooks wait, so that OnCreated finds the whole copied tree in
    // place.
    if (batchDepth_ > 0) {
        raw->pendingBatch_ = true;
        pendingCreate_.push_back(raw);
    } else {
        Refresh(*raw);
    }
}

void Engine::CloseBatch() {
    if (--batchDepth_ > 0) return;
    // Created hooks may make more objects (which run at once: the batch is closed); a nested
    // copy fills pendingCreate_ again, so take the list out while walking it.
    while (!pendingCreate_.empty()) {
        std::vector<Component*> batch;
        batch.swap(pendingCreate_);
        for (Component* component : batch) {
            // Cleared one component at a time: if a hook here enables or activates a component
            // further on in the batch, Refresh still sees its mark and returns, and its hooks run
            // when its own turn comes.
            component->pendingBatch_ = false;
            Refresh(*component);
        }
    }
}

// Brings a component's hooks in line with its current state; a call when nothing has changed runs
// no hook. Each flag is set before its hook, so a hook that leads back here, say through
// SetEnabled, does not run itself again.
void Engine::Refresh(Component& c) {
    if (!c.alive_ || c.pendingBatch_) return;
    const GameObject& object = *c.owner_;
    if (object.activeInHierarchy_ && !c.createdBegun_) {
        c.createdBegun_ = true;
        Guarded("OnCreated", &c, [&c] { c.OnCreated(); });
        // createdDone_ stays false on this path, which makes Teardown leave out OnDestroyed.
        if (!c.alive_) return;  // destroyed in its own created hook: nothing more runs
        c.createdDone_ = true;
    }
    // Read again after OnCreated, since that hook may have deactivated its own object.
    if (!object.activeInHierarchy_) {
        if (c.activeEnabled_) {
            c.activeEnabled_ = false;
            Guarded("OnDisabled", &c, [&c] { c.OnDisabled(); });
        }
        // Routines stop when the object goes inactive; disabling just the component, in the last
        // branch, leaves them running.
        if (c.routineCount_ > 0) routines_.StopAll(&c);
        return;
    }
    if (c.enabled_ && !c.activeEnabled_) {
        c.activeEnabled_ = true;
        // startQueued_ keeps a component that is switched off and on before the next FlushStarts
        // from being queued twice.
        if (!c.started_ && !c.startQueued_) {
            c.startQueued_ = true;
            pendingStart_.push_back(&c);
        }
        Guarded("OnEnabled", &c, [&c] { c.OnEnabled(); });
    } else if (!c.enabled_ && c.activeEnabled_) {
        c.activeEnabled_ = false;
        Guarded("OnDisabled", &c, [&c] { c.OnDisabled(); });
    }
}

void Engine::UpdateActive(GameObject& object) {
    ++treeVersion_;
    // A root has no parent to ask, so it counts as under an active one unless it is a template.
    ApplyActive(object,
                object.parent_ == nullptr ? !object.template_ : object.parent_->activeInHierarchy_);
}

void Engine::ApplyActive(GameObject& object, bool parentActive) {
    if (!object.alive_) return;
    const bool active = parentActive && object.activeSelf_ && !object.template_;
    // An unchanged object ends the walk for its whole subtree. When a parent is activated over a
    // child whose activeSelf_ is false, the child stays inactive and nothing below it is visited.
    if (active == object.activeInHierarchy_) return;
    object.activeInHierarchy_ = active;
    // Hooks may change the tree under us; walk by index and re-read sizes.
    for (std::size_t i = 0; i < object.components_.size(); ++i) {
        if (Component* component = object.components_[i].get()) Refresh(*component);
    }
    for (std::size_t i = 0; i < object.children_.size(); ++i) {
        // The flag is read afresh for each child instead of using the local value, because a hook
        // may have switched this object meanwhile.
        ApplyActive(*object.children_[i], object.activeInHierarchy_);
    }
}

void Engine::Destroy(GameObject* object, double delaySeconds) {
    // Ignoring the dead means an object is queued at most once, which FreeTree relies on to free
    // it just once.
    if (object == nullptr || !object->alive_) return;
    ++treeVersion_;
    if (delaySeconds > 0.0) {
        // The call only holds a handle: it outlives its caller and the scene.
        const ObjectRef target = object->Handle();
        // If the object has gone by the time the call fires, the handle gives null and Destroy
        // returns at once.
        timers_.AfterDetached(delaySeconds, [this, target] { Destroy(target.Get()); });
        return;
    }
    // The object stays under its parent (its world placement holds in its teardown hooks)
    // until ProcessDestroyed frees it.
    destroyedObjects_.push_back(object);
    MarkDestroyed(*object);
}

void Engine::Destroy(Component* component) {
    if (component == nullptr || !component->alive_) return;
    ++treeVersion_;
    // activeEnabled_ is left as it was: Teardown reads it to know that OnDisabled is still owed.
    component->alive_ = false;
    deadPending_ = true;
    if (component->routineCount_ > 0) routines_.StopAll(component);
    destroyedComponents_.push_back(component);
}

void Engine::MarkDestroyed(GameObject& object) {
    object.alive_ = false;
    objectSlots_[object.self_.Index()].live = false;
    deadPending_ = true;
    for (const auto& component : object.components_) {
        if (component == nullptr || !component->alive_) continue;
        component->alive_ = false;
        if (component->routineCount_ > 0) routines_.StopAll(component.get());
    }
    // A child destroyed earlier is visited again, but its components are already dead and get
    // skipped.
    for (GameObject* child : object.children_)
        MarkDestroyed(*child);
}

// Clears each flag before its hook, so a second call does nothing. That matters when a component
// and then its object are destroyed in one frame: the component is reached through both lists.
void Engine::Teardown(Component& c) {
    if (c.activeEnabled_) {
        c.activeEnabled_ = false;
        Guarded("OnDisabled", &c, [&c] { c.OnDisabled(); });
    }
    if (c.createdDone_) {
        c.createdDone_ = false;
        Guarded("OnDestroyed", &c, [&c] { c.OnDestroyed(); });
    }
}

void Engine::DetachFromParent(GameObject& object) {
    if (object.parent_ == nullptr) return;
    auto& siblings = object.parent_->children_;
    // The object must be in its parent's list, as erasing at end() is undefined. Erasing, not
    // swapping with the last entry, keeps the order of the siblings.
    siblings.erase(std::find(siblings.begin(), siblings.end(), &object));
    object.parent_ = nullptr;
}

void Engine::TeardownTree(GameObject& object) {
    // Parents are torn down before their children. The index loop copes with hooks that add
    // components or children along the way.
    for (std::size_t i = 0; i < object.components_.size(); ++i) {
        if (Component* component = object.components_[i].get()) Teardown(*component);
    }
    for (std::size_t i = 0; i < object.children_.size(); ++i)
        TeardownTree(*object.children_[i]);
}

void Engine::FreeTree(GameObject& object) {
    // Children go first, while the parent's list of them still exists. They are not detached one
    // by one, since that would change the list during the walk.
    for (GameObject* child : object.children_)
        FreeTree(*child);
    const std::uint32_t index = object.self_.Index();
    ObjectSlot& slot = objectSlots_[index];
    // Raised before the slot can be reused, so a handle with the old generation does not match the
    // next object placed here.
    ++slot.generation;
    freeSlots_.push_back(index);
    slot.object.reset();  // frees `object`
}

void Engine::ProcessDestroyed() {
    // Teardown hooks may destroy more; go round until nothing is left.
    while (!destroyedObjects_.empty() || !destroyedComponents_.empty()) {
        // The queues are swapped out, so whatever a teardown hook destroys lands in the fresh ones
        // and waits for the next round.
        std::vector<GameObject*> objects;
        objects.swap(destroyedObjects_);
        std::vector<Component*> components;
        components.swap(destroyedComponents_);
        for (Component* component : components)
            Teardown(*component);
        for (GameObject* object : objects)
            TeardownTree(*object);
        // Must come before anything is freed, because it reads alive_ through the raw pointers in
        // the flat lists.
        PurgeDead();
        for (Component* component : components) {
            GameObject& owner = *component->owner_;
            // The entry becomes null and is not erased, as a Ref finds its component by index:
            // removing the second of three leaves the third at index 2. When the owner is dead
            // too, FreeTree frees the component along with it.
            if (owner.alive_) owner.components_[component->index_].reset();
        }
        // A destroyed object's destroyed parent is never in the list (Destroy skips the dead),
        // so freeing one tree cannot free another listed object.
        for (GameObject* object : objects) {
            // Without this a surviving parent would keep a pointer to a freed child.
            DetachFromParent(*object);
            FreeTree(*object);
        }
    }
}

void Engine::PurgeDead() {
    if (!deadPending_) return;
    deadPending_ = false;
    // remove_if keeps the survivors in their order, so hooks go on running in creation order.
    const auto dead = [](const Component* c) { return !c->alive_; };
    for (auto* list :
         {&components_, &frameList_, &physicsList_, &afterFrameList_, &pendingStart_}) {
        list->erase(std::remove_if(list->begin(), list->end(), dead), list->end());
    }
    objects_.erase(std::remove_if(objects_.begin(), objects_.end(),
                                  [](const GameObject* o) { return !o->alive_; }),
                   objects_.end());
}

GameObject* Engine::FindObject(std::string_view name) const {
    // The oldest match wins. Templates are passed over because they are never active in the
    // hierarchy.
    for (GameObject* object : objects_) {
        if (object->alive_ && object->activeInHierarchy_ && object->name_ == name) return object;
    }
    return nullptr;
}

std::size_t Engine::ObjectCount() const {
    std::size_t count = 0;
    // Inactive objects count too; the dead are tested for because they stay in the list until the
    // next purge.
    for (const GameObject* object : objects_)
        count += object->alive_ && !object->template_ ? 1 : 0;
    return count;
}

void Engine::SendContact(const ObjectRef& target, ContactKind kind, const Contact& contact) {
    GameObject* object = target.Get();
    if (object == nullptr) return;
    for (std::size_t i = 0; i < object->components_.size(); ++i) {
        Component* c = object->components_[i].get();
        // Checked for each component in turn, since the hook of an earlier one may have disabled
        // or destroyed it.
        if (c == nullptr || !c->IsActiveAndEnabled()) continue;
        const CallingScope scope(c);
        try {
            switch (kind) {
                case ContactKind::ContactEnter:
                    c->OnContactEnter(contact);
                    break;
                case ContactKind::ContactStay:
                    c->OnContactStay(contact);
                    break;
                case ContactKind::ContactExit:
                    c->OnContactExit(contact);
                    break;
                case ContactKind::TriggerEnter:
                    c->OnTriggerEnter(contact);
                    break;
                case ContactKind::TriggerStay:
                    c->OnTriggerStay(contact);
                    break;
                case ContactKind::TriggerExit:
                    c->OnTriggerExit(contact);
                    break;
            }
        } catch (...) {
            // Indexed by the kind's value, so the names must stay in the order of ContactKind.
            static constexpr const char* kHooks[] = {"OnContactEnter", "OnContactStay",
                                                     "OnContactExit",  "OnTriggerEnter",
                                                     "OnTriggerStay",  "OnTriggerExit"};
            ReportException(kHooks[static_cast<int>(kind)], c);
        }
    }
}

void Engine::DestroySceneObjects() {
    for (std::size_t i = 0; i < sceneChange_.size(); ++i)
        Guarded("scene change hook", nullptr, [this, i] { sceneChange_[i](); });
    // Calls nobody owns belong to the scene that is ending.
    timers_.CancelUnowned();
    // Roots are enough, as Destroy marks the whole tree below them. A child of a kept root
    // therefore stays, and keepAcrossScenes_ on a child has no effect here. Destroy does not
    // shorten objects_, so the index loop skips nothing.
    for (std::size_t i = 0; i < objects_.size(); ++i) {
        GameObject* object = objects_[i];
        if (object->alive_ && object->parent_ == nullptr && !object->template_ &&
            !object->keepAcrossScenes_) {
            Destroy(object);
        }
    }
}

// --- frame ----------------------------------------------------------------------------------

void Engine::FlushStarts() {
    // An OnStart may create or enable more components; the loop goes on until they have started
    // too.
    while (!pendingStart_.empty()) {
        startBatch_.swap(pendingStart_);
        for (std::size_t i = 0; i < startBatch_.size(); ++i) {
            Component* c = startBatch_[i];
            // Cleared even if the start is skipped below, so that a component disabled in the
            // meantime is queued again when it is next enabled.
            c->startQueued_ = false;
            if (!c->alive_ || !c->activeEnabled_ || c->started_) continue;
            c->started_ = true;
            Guarded("OnStart", c, [c] { c->OnStart(); });
        }
        startBatch_.clear();
    }
}

template <void (Component::*Hook)()>
void Engine::RunStep(const std::vector<Component*>& list, const char* name) {
    // Components added during the pass start stepping next time round.
    const std::size_t count = list.size();
    for (std::size_t i = 0; i < count; ++i) {
        // Read by index because a hook that adds components can make the vector reallocate. Dead
        // entries stay until the purge at the end of the frame, and CanStep skips them.
        Component* c = list[i];
        if (c->CanStep()) Guarded(name, c, [c] { (c->*Hook)(); });
    }
}

namespace {
void GuardedSlot(const char* name, const std::function<void()>& slot) {
    // Unset slots are skipped, since calling an empty std::function throws.
    if (slot) Guarded(name, nullptr, slot);
}
}  // namespace

void Engine::RunFrame(double realDelta) {
    // At a time scale of 0.5 a real frame of 0.016 s moves the game clock by 0.008 s; at 0 the
    // game clock stands still and no new physics step falls due.
    RunFrame(realDelta * clocks_.timeScale_, realDelta);
}

void Engine::RunFrame(double gameDelta, double realDelta) {
    // A nested frame could free components that the outer pass still points to.
    if (inFrame_) {
        Log::Error("RunFrame: called from inside a frame");
        return;
    }
    inFrame_ = true;
    ++clocks_.frameCount_;
    clocks_.frameDelta_ = static_cast<float>(gameDelta);
    clocks_.realDelta_ = static_cast<float>(realDelta);
    clocks_.gameTime_ += gameDelta;
    clocks_.realTime_ += realDelta;

    GuardedSlot("input", frameSlots_.gatherInput);
    jobs_->BeginFrame();

    const double step = clocks_.fixedStep_;
    // Game time short of a full step carries over. With a step of 0.02, a first frame of 0.05 runs
    // two steps and reaches 0.04; a second one brings the game clock to 0.10 and runs three.
    for (int steps = 0; clocks_.physicsTime_ + step <= clocks_.gameTime_ + kClockTolerance;
         ++steps) {
        // Reached just when one more step than allowed is due. With 8 steps of 0.02, a first frame
        // of one second simulates 0.16 s and then jumps to 1.0.
        if (steps == clocks_.maxPhysicsSteps_) {
            clocks_.physicsTime_ = clocks_.gameTime_;  // too far behind: drop the backlog
            break;
        }
        clocks_.physicsTime_ += step;
        // While this is set, DeltaTime() gives the fixed step, also to the OnStart hooks flushed
        // next.
        clocks_.inPhysicsStep_ = true;
        FlushStarts();
        RunStep<&Component::OnPhysicsStep>(physicsList_, "OnPhysicsStep");
        if (frameSlots_.stepPhysicsWorld) {
            Guarded("physics step", nullptr,
                    [this] { frameSlots_.stepPhysicsWorld(clocks_.fixedStep_); });
        }
        GuardedSlot("contact dispatch", frameSlots_.dispatchContacts);
        clocks_.inPhysicsStep_ = false;
    }

    // Needed even after physics steps: it starts components made during the last one, and those of
    // frames in which no step was due.
    FlushStarts();
    RunStep<&Component::OnFrame>(frameList_, "OnFrame");
    for (std::size_t i = 0; i < frameSystems_.size(); ++i)
        Guarded("frame system", nullptr, [this, i] { frameSystems_[i](); });
    // Routines and timers run between the two passes, so OnAfterFrame sees what they changed in
    // this frame.
    routines_.ResumeDue();
    timers_.FireDue();
    RunStep<&Component::OnAfterFrame>(afterFrameList_, "OnAfterFrame");

    // Clears this frame's dead before a pending scene change is applied; the second call frees
    // what that change destroyed, within the same frame.
    ProcessDestroyed();
    scenes_.ApplyPending();
    ProcessDestroyed();
    PurgeDead();
    inFrame_ = false;

    // Drawn last, when the destroyed objects are gone. Anything destroyed while drawing waits for
    // the next frame's cleanup.
    GuardedSlot("draw", frameSlots_.draw);
}

void Engine::Shutdown() {
    if (shutDown_) return;
    shutDown_ = true;
    // Runs before anything is torn down, so these hooks can still reach other objects.
    for (std::size_t i = 0; i < components_.size(); ++i) {
        Component* c = components_[i];
        if (c->alive_ && c->createdDone_) Guarded("OnProgramEnd", c, [c] { c->OnProgramEnd(); });
    }
    for (std::size_t i = 0; i < programEnd_.size(); ++i)
        Guarded("program end hook", nullptr, [this, i] { programEnd_[i](); });
    // Stopped before the objects go, so no routine or timer is left waiting on a component about
    // to be freed.
    routines_.StopEverything();
    timers_.CancelEverything();
    for (std::size_t i = 0; i < objects_.size(); ++i) {
        GameObject* object = objects_[i];
        // Unlike a scene change, this also takes templates and the objects kept across scenes.
        if (object->alive_ && object->parent_ == nullptr) Destroy(object);
    }
    ProcessDestroyed();
    PurgeDead();
}

}  // namespace engine
