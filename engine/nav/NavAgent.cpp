/*
 * Keeps a game object and its agent in the navigation queries in step. Settings are stored here
 * and passed to a live agent; calls that need one answer neutrally while the component is inactive
 * or id_ is null. Attach creates the agent, PlaceObject moves the object to it and notes the spot
 * in placed_, and Follow compares the object with that spot to tell a push from ordinary walking.
 * Disabling only switches the agent off, whereas Detach gives up the id, so enabling again either
 * warps the old agent or makes a new one.
 */
#include "engine/nav/NavAgent.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/constants.hpp>
#include <glm/gtc/quaternion.hpp>
#include <glm/vec2.hpp>

#include "engine/core/Engine.h"
#include "engine/nav/NavService.h"

namespace engine {

namespace {
constexpr glm::vec3 kUp(0.0f, 1.0f, 0.0f);
// Below this horizontal speed the velocity's direction is noise: keep the heading.
constexpr float kMinTurnSpeed = 0.05f;
// An object found this far (horizontally) from where its agent last put it was moved by someone
// else. Heights are left out: the mesh is quantised and bodies settle on the ground.
constexpr float kMovedAway = 0.05f;

float FlatDistance(const glm::vec3& a, const glm::vec3& b) {
    return glm::length(glm::vec2(a.x - b.x, a.z - b.z));
}

float WrapAngle(float radians) {
    const float twoPi = glm::two_pi<float>();
    radians = std::fmod(radians + glm::pi<float>(), twoPi);
    if (radians < 0.0f) radians += twoPi;
    return radians - glm::pi<float>();
}
}  // namespace

NavAgent::NavAgent(const NavAgentDesc& desc) : desc_(desc) {
}

// id_, destination_ and placed_ are left out on purpose: two components sharing one id would both
// steer and destroy the same agent.
NavAgent::NavAgent(const NavAgent& other)
    : ComponentOf<NavAgent>(other),
      baseOffset(other.baseOffset),
      angularSpeed(other.angularSpeed),
      updatePosition(other.updatePosition),
      updateRotation(other.updateRotation),
      desc_(other.desc_) {
}

NavQueries& NavAgent::Queries() const {
    return NavService::Of(OwnerEngine()).Queries();
}

// Stored first, so an agent made later by Attach starts with this speed too.
void NavAgent::SetSpeed(float speed) {
    desc_.speed = speed;
    if (id_) Queries().SetSpeed(id_, speed);
}

void NavAgent::SetStoppingDistance(float distance) {
    desc_.stoppingDistance = distance;
    if (id_) Queries().SetStoppingDistance(id_, distance);
}

bool NavAgent::SetDestination(glm::vec3 target) {
    if (!IsActiveAndEnabled() || !id_) return false;
    if (!Queries().SetDestination(id_, target)) return false;
    // Written only once accepted; a refused target leaves the earlier destination in place.
    destination_ = target;
    return true;
}

bool NavAgent::Stop() {
    destination_.reset();
    return IsActiveAndEnabled() && id_ && Queries().Stop(id_);
}

float NavAgent::RemainingDistance() const {
    if (!IsActiveAndEnabled() || !id_) return 0.0f;
    return Queries().RemainingDistance(id_);
}

NavPathStatus NavAgent::PathStatus() const {
    if (!IsActiveAndEnabled() || !id_) return NavPathStatus::Invalid;
    return Queries().AgentPathStatus(id_);
}

NavPathStatus NavAgent::PathStatusTo(glm::vec3 target) const {
    if (!IsActiveAndEnabled() || !id_) return NavPathStatus::Invalid;
    return Queries().PathStatusTo(id_, target);
}

bool NavAgent::Warp(glm::vec3 position) {
    if (!IsActiveAndEnabled() || !id_) return false;
    NavQueries& queries = Queries();
    // Dropped before the attempt, so a failed warp loses the destination as well.
    destination_.reset();
    if (!queries.Warp(id_, position - kUp * baseOffset)) return false;
    PlaceObject(queries);
    return true;
}

bool NavAgent::IsOnNavMesh() const {
    return IsActiveAndEnabled() && id_ && Queries().IsOnNavMesh(id_);
}

glm::vec3 NavAgent::Velocity() const {
    if (!IsActiveAndEnabled() || !id_) return glm::vec3(0.0f);
    return Queries().Velocity(id_);
}

glm::vec3 NavAgent::AgentPosition() const {
    if (!id_) return Object().Position() - kUp * baseOffset;
    return Queries().Position(id_);
}

void NavAgent::OnCreated() {
    NavService::Of(OwnerEngine()).Register(*this);
}

void NavAgent::OnEnabled() {
    NavQueries& queries = Queries();
    // An id may have outlived its agent; it is then forgotten and a new agent made.
    if (!id_ || !queries.IsAgentAlive(id_)) {
        id_ = {};
        Attach();
        return;
    }
    // The object may have been moved while the agent rested: it starts from there.
    queries.Warp(id_, Object().Position() - kUp * baseOffset);
    queries.SetEnabled(id_, true);
    destination_.reset();
    PlaceObject(queries);
}

void NavAgent::OnDisabled() {
    destination_.reset();
    if (id_) Queries().SetEnabled(id_, false);
}

void NavAgent::OnDestroyed() {
    Detach(true);
}

void NavAgent::Attach() {
    NavService& service = NavService::Of(OwnerEngine());
    destination_.reset();
    // Without a mesh id_ stays null, and another Attach is needed once there is one.
    if (!service.HasMesh()) return;
    NavQueries& queries = service.Queries();
    id_ = queries.CreateAgent(desc_, Object().Position() - kUp * baseOffset);
    if (id_) PlaceObject(queries);
}

void NavAgent::PlaceObject(const NavQueries& queries) {
    // Cleared first, so an agent off the mesh leaves no old spot for Follow to measure against.
    placed_.reset();
    if (!updatePosition || !queries.IsOnNavMesh(id_)) return;
    placed_ = queries.Position(id_) + kUp * baseOffset;
    Object().SetPosition(*placed_);
}

// Pass release = false when the agent is already gone; then only the local state is cleared.
void NavAgent::Detach(bool release) {
    if (release && id_) Queries().DestroyAgent(id_);
    id_ = {};
    destination_.reset();
    placed_.reset();
}

void NavAgent::Follow(float dt) {
    if (!IsActiveAndEnabled() || !id_) return;
    NavQueries& queries = Queries();
    if (!queries.IsOnNavMesh(id_)) {
        placed_.reset();
        return;
    }
    GameObject& object = Object();
    if (placed_ && FlatDistance(object.Position(), *placed_) > kMovedAway) {
        // Moved by someone else (a rule, a push): the agent goes along, keeping its way.
        queries.Warp(id_, object.Position() - kUp * baseOffset);
        if (destination_ && !queries.SetDestination(id_, *destination_)) destination_.reset();
    }
    PlaceObject(queries);
    if (!updateRotation) return;
    glm::vec3 velocity = queries.Velocity(id_);
    velocity.y = 0.0f;
    if (glm::dot(velocity, velocity) < kMinTurnSpeed * kMinTurnSpeed) return;
    // Headings are measured about the y axis from +z: velocity along +x gives a quarter turn.
    const float wanted = std::atan2(velocity.x, velocity.z);
    glm::vec3 forward = object.Forward();
    forward.y = 0.0f;
    // An object facing straight up or down has no flat heading; taking the wanted one makes it
    // turn at once.
    const float heading =
        glm::dot(forward, forward) > 1e-8f ? std::atan2(forward.x, forward.z) : wanted;
    float turn = WrapAngle(wanted - heading);
    if (angularSpeed > 0.0f) {
        // At 720 degrees per second and a dt of 1/60 s, the turn is limited to 12 degrees.
        const float most = glm::radians(angularSpeed) * dt;
        turn = std::clamp(turn, -most, most);
    }
    // The rotation is rebuilt from the heading alone, so any pitch or roll is lost.
    object.SetRotation(glm::angleAxis(heading + turn, kUp));
}

}  // namespace engine
