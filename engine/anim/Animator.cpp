/*
 * Runs layered animation state machines and writes the blended result onto a target's nodes.
 * Update first advances each layer's clips and fades or checks its transitions, then composes a
 * pose from rest upwards, writes it, and last of all sends the clip events gathered on the way.
 * Parameters of every type live as floats in one array indexed like the controller's parameter
 * list, and transitions read them by name. Rest poses and channel ownership outlive a controller
 * swap, while layers, bindings and warnings are rebuilt. The scratch buffers and blend weights are
 * shared members, so each sampling step overwrites what the previous one left there.
 */
#include "engine/anim/Animator.h"

#include <algorithm>
#include <cmath>
#include <glm/common.hpp>

#include "engine/base/Log.h"

namespace engine {

namespace {

bool ExitReached(float exitTime, float prev, float now, bool loops) {
    if (!loops || exitTime >= 1.0f) return now >= exitTime;
    // A looping state offers its exit once per pass, when the pass crosses the exit time.
    float mark = std::floor(prev) + exitTime;
    // A mark equal to prev was offered by the previous step, so it moves on a pass. The exception
    // is exit time 0 at the very start, which no earlier step could have crossed.
    if (mark <= prev && !(prev == 0.0f && exitTime == 0.0f)) mark += 1.0f;
    return prev <= mark && mark <= now && prev < now;
}

// Channels outside the mask keep a's value; w runs from 0 for a to 1 for b.
NodePose Blend(const NodePose& a, const NodePose& b, std::uint8_t channels, float w) {
    NodePose r = a;
    if (channels & kChannelPosition) r.position = glm::mix(a.position, b.position, w);
    if (channels & kChannelRotation) r.rotation = glm::slerp(a.rotation, b.rotation, w);
    if (channels & kChannelScale) r.scale = glm::mix(a.scale, b.scale, w);
    return r;
}

// Copies the channels of `from` that `channels` names onto `to`.
void Take(NodePose& to, const NodePose& from, std::uint8_t channels) {
    if (channels & kChannelPosition) to.position = from.position;
    if (channels & kChannelRotation) to.rotation = from.rotation;
    if (channels & kChannelScale) to.scale = from.scale;
}

}  // namespace

Animator::Animator(std::shared_ptr<const AnimatorController> controller) {
    SetController(std::move(controller));
}

// A parameter of another type counts as missing, so a setter cannot store a value its type does
// not expect. Setters then do nothing and getters return zero or false.
int Animator::ParamIndex(std::string_view name, AnimParamType type) const {
    const int i = controller_ ? controller_->FindParameter(name) : -1;
    const bool typeOk =
        i >= 0 && controller_->Parameters()[static_cast<std::size_t>(i)].type == type;
    if (typeOk) return i;
    // Warn once per name: game code sets some parameters every frame.
    if (warned_.insert(std::string(name)).second) {
        Log::Warning("Animator parameter not found: " + std::string(name));
    }
    return -1;
}

void Animator::SetTrigger(std::string_view name) {
    const int i = ParamIndex(name, AnimParamType::Trigger);
    // The trigger stays raised until a transition that tests it is taken or ResetTrigger clears
    // it; raising it twice before that counts once.
    if (i >= 0) values_[static_cast<std::size_t>(i)] = 1.0f;
}
void Animator::ResetTrigger(std::string_view name) {
    const int i = ParamIndex(name, AnimParamType::Trigger);
    if (i >= 0) values_[static_cast<std::size_t>(i)] = 0.0f;
}
void Animator::SetBool(std::string_view name, bool value) {
    const int i = ParamIndex(name, AnimParamType::Bool);
    if (i >= 0) values_[static_cast<std::size_t>(i)] = value ? 1.0f : 0.0f;
}
bool Animator::GetBool(std::string_view name) const {
    const int i = ParamIndex(name, AnimParamType::Bool);
    return i >= 0 && values_[static_cast<std::size_t>(i)] != 0.0f;
}
void Animator::SetFloat(std::string_view name, float value) {
    const int i = ParamIndex(name, AnimParamType::Float);
    if (i >= 0) values_[static_cast<std::size_t>(i)] = value;
}
float Animator::GetFloat(std::string_view name) const {
    const int i = ParamIndex(name, AnimParamType::Float);
    return i >= 0 ? values_[static_cast<std::size_t>(i)] : 0.0f;
}
void Animator::SetInteger(std::string_view name, int value) {
    const int i = ParamIndex(name, AnimParamType::Int);
    if (i >= 0) values_[static_cast<std::size_t>(i)] = static_cast<float>(value);
}
int Animator::GetInteger(std::string_view name) const {
    const int i = ParamIndex(name, AnimParamType::Int);
    return i >= 0 ? static_cast<int>(values_[static_cast<std::size_t>(i)]) : 0;
}

// Accepts -1 for "no state", so callers can pass a layer's current or next index unchecked.
const AnimState* Animator::State(int layer, int state) const {
    if (!controller_ || layer < 0 || layer >= LayerCount() || state < 0) return nullptr;
    const auto& states = controller_->Layers()[static_cast<std::size_t>(layer)].states;
    return static_cast<std::size_t>(state) < states.size()
               ? &states[static_cast<std::size_t>(state)]
               : nullptr;
}

// A state's own clip wins over its blend tree. For a tree this is the reference clip, whose length
// and events stand for the whole mix; the result can be null.
const AnimationClip* Animator::Clip(int layer, int state) const {
    const AnimState* s = State(layer, state);
    if (!s) return nullptr;
    if (s->clip || !s->blend) return s->clip.get();
    return s->blend->Reference();
}

// An axis without a parameter name, or with an unknown one, reads 0. The result stays in weights_
// only until the next call, so use it before another tree is evaluated.
void Animator::TreeWeights(const BlendTree& tree) {
    const auto value = [this](const std::string& name) {
        const int i = name.empty() ? -1 : controller_->FindParameter(name);
        return i >= 0 ? values_[static_cast<std::size_t>(i)] : 0.0f;
    };
    tree.Weights({value(tree.ParameterX()), value(tree.ParameterY())}, weights_);
}

float Animator::StateStep(const AnimState& state, float seconds) {
    const float scaled = seconds * state.speed;
    if (state.clip || !state.blend || !state.blend->Reference()) return scaled;
    // The tree's clips share one phase: its reference clip moves through its own length in
    // the time a cycle of the current mix takes.
    TreeWeights(*state.blend);
    // With a 1.0 s reference clip and a mix whose cycle takes 0.8 s, a step of 0.1 s moves the
    // reference by 0.125 s, so one full pass takes 0.8 s.
    return scaled * state.blend->Reference()->Length() / state.blend->CycleLength(weights_);
}

// A negative layer means the first layer that has a state of this name; an explicit layer is not
// widened to the others.
int Animator::ResolveLayer(std::string_view state, int layer) const {
    if (!controller_) return -1;
    if (layer >= 0) return controller_->FindState(layer, state) >= 0 ? layer : -1;
    for (int i = 0; i < LayerCount(); ++i) {
        if (controller_->FindState(i, state) >= 0) return i;
    }
    return -1;
}

// Leaves next set only with a duration above zero, which the division by fadeDuration in Update
// relies on. With no duration, or no current state to fade from, the layer cuts over at once.
void Animator::StartTransition(int layer, int to, float duration) {
    LayerRun& run = layers_[static_cast<std::size_t>(layer)];
    // The remembered time belongs to the state being left and would distort the exit check of the
    // new one.
    run.carriedPrev.reset();
    if (duration <= 0.0f || run.current < 0) {
        run.current = to;
        run.cursor = {};
        run.next = -1;
        return;
    }
    run.next = to;
    run.nextCursor = {};
    run.fade = 0.0f;
    run.fadeDuration = duration;
}

void Animator::CrossFade(std::string_view state, float duration, int layer) {
    const int l = ResolveLayer(state, layer);
    if (l < 0) {
        Log::Warning("Animator state not found: " + std::string(state));
        return;
    }
    LayerRun& run = layers_[static_cast<std::size_t>(l)];
    if (run.next >= 0 && run.fade >= 0.5f) {
        // Interrupting a fade: continue from whichever side dominates the pose now.
        run.current = run.next;
        // The cursor moves along with the state, so the incoming clip goes on from where it was. A
        // fade still below one half is dropped instead and the old state stays the source.
        run.cursor = run.nextCursor;
    }
    run.next = -1;
    StartTransition(l, controller_->FindState(l, state), duration);
}

// A zero duration makes StartTransition cut, which restarts the state from time 0 even if it is
// already playing.
void Animator::Play(std::string_view state, int layer) {
    CrossFade(state, 0.0f, layer);
}

void Animator::SetSpeed(float speed) {
    // Zero speed freezes clips, fades and transition checks, but Update still writes the pose.
    speed_ = std::max(0.0f, speed);
}

void Animator::SetLayerWeight(int layer, float weight) {
    if (layer < 0 || layer >= LayerCount()) return;
    layers_[static_cast<std::size_t>(layer)].weight = std::clamp(weight, 0.0f, 1.0f);
}

float Animator::LayerWeight(int layer) const {
    if (layer < 0 || layer >= LayerCount()) return 0.0f;
    // The base layer always counts fully; a weight set on layer 0 is stored but not reported or
    // used in blending.
    return layer == 0 ? 1.0f : layers_[static_cast<std::size_t>(layer)].weight;
}

// Parameters that exist in both controllers with the same name and type keep their current value;
// the others take their default. Every layer starts over in its default state.
void Animator::SetController(std::shared_ptr<const AnimatorController> controller) {
    std::vector<float> values;
    if (controller) {
        for (const AnimParam& p : controller->Parameters()) {
            // GetInteger truncates, so a default of 2.6 is rounded here to read as 3 rather than
            // 2.
            float v = p.type == AnimParamType::Int ? std::round(p.defaultValue) : p.defaultValue;
            if (controller_) {
                const int old = controller_->FindParameter(p.name);
                if (old >= 0 &&
                    controller_->Parameters()[static_cast<std::size_t>(old)].type == p.type)
                    v = values_[static_cast<std::size_t>(old)];
            }
            values.push_back(v);
        }
    }
    // The old controller and its values must stay in place until the loop above has copied from
    // them.
    controller_ = std::move(controller);
    values_ = std::move(values);
    warned_.clear();
    // Bindings are keyed by clip address, so entries of the old controller must not survive it.
    // rest_ and owned_ are kept on purpose: channels the old clips drove can still return to their
    // rest pose.
    bindings_.clear();
    layers_.clear();
    if (!controller_) return;
    // Room for the events of a busy frame, so the first attack of a warm unit takes no heap.
    pending_.reserve(8);
    firing_.reserve(8);
    for (const AnimLayer& l : controller_->Layers()) {
        LayerRun run;
        run.weight = std::clamp(l.defaultWeight, 0.0f, 1.0f);
        // The layer is pushed at the end of the loop body, so the size now is its own index.
        const int layerIndex = static_cast<int>(layers_.size());
        // A layer without states gets -1 and is skipped by Update; an unknown default name falls
        // back to the first state.
        run.current = l.states.empty() ? -1 : 0;
        if (!l.defaultState.empty()) {
            const int named = controller_->FindState(layerIndex, l.defaultState);
            if (named >= 0) {
                run.current = named;
            } else {
                Log::Warning("Animator state not found: " + l.defaultState);
            }
        }
        layers_.push_back(run);
    }
}

// All conditions must hold; an empty list holds, and a condition on an unknown parameter fails.
bool Animator::ConditionsHold(const AnimTransition& t) const {
    for (const AnimCondition& c : t.conditions) {
        const int i = controller_->FindParameter(c.parameter);
        if (i < 0) return false;
        const float v = values_[static_cast<std::size_t>(i)];
        bool ok = false;
        switch (c.mode) {
            case AnimConditionMode::If:
                ok = v != 0.0f;
                break;
            case AnimConditionMode::IfNot:
                ok = v == 0.0f;
                break;
            case AnimConditionMode::Greater:
                ok = v > c.threshold;
                break;
            case AnimConditionMode::Less:
                ok = v < c.threshold;
                break;
            case AnimConditionMode::Equals:
                // Both sides are rounded, so a float of 1.6 equals a threshold of 2.
                ok = std::round(v) == std::round(c.threshold);
                break;
            case AnimConditionMode::NotEqual:
                ok = std::round(v) != std::round(c.threshold);
                break;
        }
        if (!ok) return false;
    }
    return true;
}

// Runs only for the transition actually taken, so a trigger tested by a rejected one stays raised
// for later updates.
void Animator::ConsumeTriggers(const AnimTransition& t) {
    for (const AnimCondition& c : t.conditions) {
        const int i = controller_->FindParameter(c.parameter);
        if (i >= 0 &&
            controller_->Parameters()[static_cast<std::size_t>(i)].type == AnimParamType::Trigger)
            values_[static_cast<std::size_t>(i)] = 0.0f;
    }
}

// The first transition in list order that passes every test wins. prevNormalized is the time
// before this update's step, so that an exit time lying between it and the present time is
// noticed.
void Animator::CheckTransitions(int layer, float prevNormalized) {
    LayerRun& run = layers_[static_cast<std::size_t>(layer)];
    const AnimLayer& def = controller_->Layers()[static_cast<std::size_t>(layer)];
    const AnimState* current = State(layer, run.current);
    const AnimationClip* clip = Clip(layer, run.current);
    const float now = run.cursor.Normalized(clip);
    for (const AnimTransition& t : def.transitions) {
        const bool anyState = t.from.empty();
        if (!anyState && (!current || current->name != t.from)) continue;
        const int to = controller_->FindState(layer, t.to);
        if (to < 0) continue;
        if (anyState && to == run.current && !t.canTransitionToSelf) continue;
        // A terminal state refuses only the any-state transitions; one that names it as its source
        // can still leave it.
        if (anyState && current && current->terminal) continue;
        if (!t.exitTime && t.conditions.empty()) continue;  // would fire every frame
        if (t.exitTime && !ExitReached(*t.exitTime, prevNormalized, now, clip && clip->Loops()))
            continue;
        // Exit time and conditions must agree in the same check. In a loop with exit time 0.75, a
        // condition that turns true at 0.8 waits for 1.75; in a non-looping clip the exit stays
        // open.
        if (!ConditionsHold(t)) continue;
        ConsumeTriggers(t);
        StartTransition(layer, to, t.duration);
        return;
    }
}

void Animator::Update(float dt, PoseTarget& target) {
    if (!controller_) return;
    const float step = std::max(0.0f, dt) * speed_;
    // Events are held by address: they live in the controller's clips, which the dispatch below
    // keeps alive.
    const AnimEventDispatch collect = [this](const AnimEvent& e) { pending_.push_back(&e); };
    // Events are only collected in this block, so no handler can replace layers_ while a reference
    // into it is in use.
    if (step > 0.0f) {
        for (int l = 0; l < LayerCount(); ++l) {
            LayerRun& run = layers_[static_cast<std::size_t>(l)];
            if (run.current < 0) continue;
            const AnimState* cur = State(l, run.current);
            if (cur == nullptr) continue;
            // After a FinishClip jump the time before the jump counts as the previous one, so exit
            // times that were jumped over are still seen.
            const float prev =
                run.carriedPrev.value_or(run.cursor.Normalized(Clip(l, run.current)));
            run.carriedPrev.reset();
            run.cursor.Advance(Clip(l, run.current), StateStep(*cur, step), collect);
            if (run.next >= 0) {
                const AnimState* next = State(l, run.next);
                if (next != nullptr)
                    run.nextCursor.Advance(Clip(l, run.next), StateStep(*next, step), collect);
                // Step already includes the playback speed, so fades speed up and slow down with
                // it. A fade of 0.2 s gains 0.25 from a step of 0.05 s.
                run.fade += step / run.fadeDuration;
                if (run.fade >= 1.0f) {
                    run.current = run.next;
                    run.cursor = run.nextCursor;
                    run.next = -1;
                }
            } else {
                // Transitions are checked only outside a fade. One started here has fade 0, so
                // this update still shows the old state.
                CheckTransitions(l, prev);
            }
        }
    }

    // Pose: rest for every owned channel, then each layer over it by its weight.
    const int nodes = target.NodeCount();
    // A different node count, including the first update, invalidates every node index, so
    // ownership, rest poses and bindings start afresh.
    if (static_cast<int>(owned_.size()) != nodes) {
        owned_.assign(static_cast<std::size_t>(nodes), 0);
        rest_.assign(static_cast<std::size_t>(nodes), NodePose{});
        bindings_.clear();
    }
    // Every clip of the controller is bound to the target at once, not when it first plays:
    // a unit's first attack or death then finds its binding made.
    if (bindings_.empty()) {
        for (const AnimLayer& layer : controller_->Layers()) {
            for (const AnimState& s : layer.states) {
                if (s.clip) Binding(s.clip.get(), target);
                if (s.blend)
                    for (const BlendTree::Motion& m : s.blend->Motions())
                        if (m.clip) Binding(m.clip.get(), target);
            }
        }
    }
    // Starting from rest is what brings a channel back when no playing clip drives it any more.
    accum_.Reset(nodes);
    for (int n = 0; n < nodes; ++n)
        accum_.poses[static_cast<std::size_t>(n)] = rest_[static_cast<std::size_t>(n)];
    for (int l = 0; l < LayerCount(); ++l) {
        const LayerRun& run = layers_[static_cast<std::size_t>(l)];
        const float weight = LayerWeight(l);
        if (run.current < 0 || weight <= 0.0f) continue;
        a_.Reset(nodes);
        SampleState(l, run.current, run.cursor, target, a_);
        if (run.next >= 0) {
            b_.Reset(nodes);
            SampleState(l, run.next, run.nextCursor, target, b_);
        }
        for (int n = 0; n < nodes; ++n) {
            const std::size_t i = static_cast<std::size_t>(n);
            const std::uint8_t wa = a_.written[i];
            const std::uint8_t wb = run.next >= 0 ? b_.written[i] : 0;
            const std::uint8_t w = wa | wb;
            if (!w) continue;
            // Must come before the pose beneath is read: for a channel driven for the first time,
            // Own puts the node's real rest value there.
            Own(n, w, target);
            // A channel only one side drives blends against what lies beneath this layer.
            NodePose from = accum_.poses[i];
            Take(from, a_.poses[i], wa);
            NodePose layerPose = from;
            if (run.next >= 0) {
                NodePose to = accum_.poses[i];
                Take(to, b_.poses[i], wb);
                layerPose = Blend(from, to, w, std::clamp(run.fade, 0.0f, 1.0f));
            }
            // An upper layer at weight 0.25 moves the pose a quarter of the way from the layers
            // below towards its own.
            accum_.poses[i] = Blend(accum_.poses[i], layerPose, w, l == 0 ? 1.0f : weight);
        }
    }
    for (int n = 0; n < nodes; ++n) {
        const std::size_t i = static_cast<std::size_t>(n);
        if (!owned_[i]) continue;
        // The node is read back first so that channels no clip has driven keep whatever other code
        // wrote to them.
        NodePose p = target.GetNode(n);
        Take(p, accum_.poses[i], owned_[i]);
        target.SetNode(n, p);
    }

    if (pending_.empty()) return;
    // A handler may set another controller: the clips the events live in stay until the end.
    const std::shared_ptr<const AnimatorController> keep = controller_;
    if (dispatching_) {
        // A handler updated this animator again while the outer events are still being sent.
        std::vector<const AnimEvent*> events;
        // Taking the events into a local list leaves firing_ alone, which the outer Dispatch is
        // still iterating.
        events.swap(pending_);
        Dispatch(events);
        return;
    }
    // Both buffers keep their room between frames; a nested update collects into the other one.
    firing_.swap(pending_);
    dispatching_ = true;
    Dispatch(firing_);
    dispatching_ = false;
    firing_.clear();
}

// References into the map stay valid when further clips are added; clearing the map ends them.
const std::vector<int>& Animator::Binding(const AnimationClip* clip, const PoseTarget& target) {
    auto it = bindings_.find(clip);
    if (it == bindings_.end()) it = bindings_.emplace(clip, clip->Bind(target)).first;
    return it->second;
}

// A state without any clip writes nothing into out, so the layer leaves the pose beneath
// unchanged.
void Animator::SampleState(int layer, int state, const ClipCursor& cursor, const PoseTarget& target,
                           PoseBuffer& out) {
    const AnimState* s = State(layer, state);
    if (s && !s->clip && s->blend) {
        SampleBlend(*s->blend, cursor, target, out);
        return;
    }
    const AnimationClip* clip = Clip(layer, state);
    if (!clip) return;
    clip->Sample(cursor.time, Binding(clip, target), target, out);
}

void Animator::SampleBlend(const BlendTree& tree, const ClipCursor& cursor,
                           const PoseTarget& target, PoseBuffer& out) {
    const AnimationClip* reference = tree.Reference();
    if (!reference) return;
    TreeWeights(tree);
    // Motions are matched by phase, not seconds: at 0.3 s of a 1.2 s reference the phase is 0.25,
    // and a 0.8 s clip is sampled at 0.2 s.
    const float phase = reference->Length() > 0.0f ? cursor.time / reference->Length() : 0.0f;
    const int nodes = static_cast<int>(out.poses.size());
    float total = 0.0f;
    for (std::size_t m = 0; m < tree.Motions().size(); ++m) {
        const float w = weights_[m];
        // Skipping negligible weights saves a sampling and keeps total above zero for the division
        // below.
        if (w <= 1e-4f) continue;
        const AnimationClip* clip = tree.Motions()[m].clip.get();
        motion_.Reset(nodes);
        clip->Sample(phase * clip->Length(), Binding(clip, target), target, motion_);
        // A running weighted mean: each motion pulls the mix towards itself by its share of
        // the weight seen so far. A channel a motion leaves alone counts as the pose beneath.
        total += w;
        // Weights 0.5, 0.3 and 0.2 give shares of 1, 0.375 and 0.2, which leaves each motion with
        // its own weight in the end. The first share is always 1, so the initial content of out
        // drops away.
        const float f = w / total;
        for (int n = 0; n < nodes; ++n) {
            const std::size_t i = static_cast<std::size_t>(n);
            const std::uint8_t wm = motion_.written[i];
            const std::uint8_t wo = out.written[i];
            if (!(wm | wo)) continue;
            NodePose mixed = accum_.poses[i];
            Take(mixed, out.poses[i], wo);
            NodePose mine = accum_.poses[i];
            Take(mine, motion_.poses[i], wm);
            out.poses[i] = Blend(mixed, mine, wm | wo, f);
            out.written[i] = wm | wo;
        }
    }
}

// Captures each channel's rest once, before Update first writes to it; a later capture would
// record an animated value. Ownership lasts until the target's node count changes.
void Animator::Own(int node, std::uint8_t channels, const PoseTarget& target) {
    const std::size_t i = static_cast<std::size_t>(node);
    const std::uint8_t fresh = channels & static_cast<std::uint8_t>(~owned_[i]);
    if (!fresh) return;
    // The rest of a channel is what the node held before any clip drove it.
    Take(rest_[i], target.GetNode(node), fresh);
    // No lower layer has driven a fresh channel, so replacing it in the accumulated pose loses
    // nothing.
    NodePose under = accum_.poses[i];
    Take(under, rest_[i], fresh);
    accum_.poses[i] = under;
    owned_[i] |= fresh;
}

// The pointers lead into the controller's clips, so callers hold the controller for the whole
// loop.
void Animator::Dispatch(const std::vector<const AnimEvent*>& events) {
    if (!dispatch_) return;
    for (const AnimEvent* e : events)
        dispatch_(*e);
}

// The view points into the controller's state name and must not outlive that controller. During a
// fade this is still the state being left.
std::string_view Animator::CurrentState(int layer) const {
    if (layer < 0 || layer >= LayerCount()) return {};
    const AnimState* s = State(layer, layers_[static_cast<std::size_t>(layer)].current);
    return s ? std::string_view(s->name) : std::string_view();
}

std::string_view Animator::NextState(int layer) const {
    if (layer < 0 || layer >= LayerCount()) return {};
    const AnimState* s = State(layer, layers_[static_cast<std::size_t>(layer)].next);
    return s ? std::string_view(s->name) : std::string_view();
}

bool Animator::IsInTransition(int layer) const {
    return layer >= 0 && layer < LayerCount() && layers_[static_cast<std::size_t>(layer)].next >= 0;
}

float Animator::NormalizedTime(int layer) const {
    if (layer < 0 || layer >= LayerCount()) return 0.0f;
    const LayerRun& run = layers_[static_cast<std::size_t>(layer)];
    return run.cursor.Normalized(Clip(layer, run.current));
}

// Goes straight to the owner's callback, without queueing or checking that a clip has such an
// event.
void Animator::FireEvent(std::string_view function, std::optional<int> intArg) {
    if (dispatch_) dispatch_(AnimEvent{0.0f, std::string(function), intArg});
}

void Animator::FinishClip(int layer) {
    if (layer < 0 || layer >= LayerCount()) return;
    LayerRun& run = layers_[static_cast<std::size_t>(layer)];
    if (run.next >= 0) {
        run.current = run.next;
        run.cursor = run.nextCursor;
        run.next = -1;
    }
    if (run.current < 0) return;
    const AnimationClip* clip = Clip(layer, run.current);
    // An exit time the jump passes must still be seen by the next Update's transition check.
    if (!run.carriedPrev) run.carriedPrev = run.cursor.Normalized(clip);
    const std::shared_ptr<const AnimatorController> keep = controller_;
    // A local list is used because this may be called from a handler while firing_ is being sent.
    std::vector<const AnimEvent*> events;
    run.cursor.Finish(clip, [&events](const AnimEvent& e) { events.push_back(&e); });
    // Sent last because a handler may swap the controller, which clears layers_ and leaves run
    // dangling.
    Dispatch(events);
}

}  // namespace engine
