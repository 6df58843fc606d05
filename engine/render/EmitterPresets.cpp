/*
 * Builds ready-made emitter descriptions in code and offers them by function, as a list or by
 * name. Each function returns a new EmitterDesc by value, so a caller can adjust its copy without
 * changing the preset. Fields a function does not set keep the defaults of EmitterDesc, except in
 * FirePatch(), which starts from Flame(). ByName() searches the table that All() returns, so a
 * preset missing there can be called directly but not found by name.
 */
#include "engine/render/EmitterPresets.h"

#include <array>
#include <glm/geometric.hpp>
#include <string>

#include "engine/base/Log.h"

namespace engine::emitters {

// Smoke-like effects fade in over the first part of their life so new particles do not pop;
// fiery ones start bright and cool through orange to a dark, clear end.

EmitterDesc Gas() {
    EmitterDesc d;
    d.rate = 14.0f;
    // In each preset the cap lies above rate times the longest lifetime, here 14 * 4 = 56 against
    // 80. Raise the cap when raising either of the others, or it may cut the emission short.
    d.maxParticles = 80;
    d.shape = EmitterShape::Disc;
    d.shapeSize = {0.4f, 0.0f, 0.0f};
    d.spreadDegrees = 35.0f;
    d.speedMin = 0.3f, d.speedMax = 0.7f;
    d.lifetimeMin = 2.5f, d.lifetimeMax = 4.0f;
    // Positive y accelerates upwards, so the cloud keeps rising instead of falling.
    d.gravity = {0.0f, 0.15f, 0.0f};
    d.drag = 0.4f;
    // Each key is a time in the particle's life, from 0 to 1 in rising order, followed by a colour
    // with alpha last. The last alpha is 0 in every preset, so particles fade out rather than
    // vanish.
    d.colors = {{0.0f, {0.55f, 0.78f, 0.35f, 0.0f}},
                {0.15f, {0.52f, 0.74f, 0.32f, 0.38f}},
                {0.6f, {0.46f, 0.62f, 0.3f, 0.26f}},
                {1.0f, {0.42f, 0.52f, 0.32f, 0.0f}}};
    d.sizes = {{0.0f, 0.4f}, {1.0f, 1.7f}};
    d.sizeJitter = 0.3f;
    d.seed = 11;
    return d;
}

EmitterDesc Flame() {
    EmitterDesc d;
    d.rate = 60.0f;
    d.maxParticles = 64;
    d.shape = EmitterShape::Disc;
    d.shapeSize = {0.12f, 0.0f, 0.0f};
    d.spreadDegrees = 12.0f;
    d.speedMin = 0.8f, d.speedMax = 1.3f;
    d.lifetimeMin = 0.45f, d.lifetimeMax = 0.75f;
    d.gravity = {0.0f, 1.5f, 0.0f};
    d.drag = 1.0f;
    d.colors = {{0.0f, {1.0f, 0.9f, 0.55f, 0.55f}},
                {0.3f, {1.0f, 0.55f, 0.12f, 0.5f}},
                {0.7f, {0.85f, 0.22f, 0.04f, 0.3f}},
                {1.0f, {0.3f, 0.08f, 0.02f, 0.0f}}};
    // Swells until 0.3 of the life, then shrinks to a tip; together with the narrow disc and small
    // spread this gives the tapering shape.
    d.sizes = {{0.0f, 0.36f}, {0.3f, 0.46f}, {1.0f, 0.08f}};
    d.sizeJitter = 0.25f;
    d.flicker = 0.15f;
    d.glow = true;
    d.seed = 12;
    return d;
}

EmitterDesc WaterSpray() {
    EmitterDesc d;
    d.rate = 320.0f;
    d.maxParticles = 384;
    // Forward along +Z and about 31 degrees upwards, as atan(0.6) is roughly 31; gravity then
    // bends the jet into an arc.
    d.direction = glm::normalize(glm::vec3(0.0f, 0.6f, 1.0f));
    d.spreadDegrees = 6.0f;
    d.speedMin = 6.0f, d.speedMax = 7.5f;
    d.lifetimeMin = 0.8f, d.lifetimeMax = 1.1f;
    d.gravity = {0.0f, -9.81f, 0.0f};
    d.drag = 0.2f;
    d.colors = {{0.0f, {0.85f, 0.93f, 1.0f, 0.8f}},
                {0.6f, {0.62f, 0.8f, 1.0f, 0.45f}},
                {1.0f, {0.7f, 0.85f, 1.0f, 0.0f}}};
    d.sizes = {{0.0f, 0.07f}, {1.0f, 0.24f}};
    d.sizeJitter = 0.4f;
    d.seed = 13;
    return d;
}

EmitterDesc Exhaust() {
    EmitterDesc d;
    d.rate = 40.0f;
    d.maxParticles = 96;
    // Backwards along -Z, tilted up by about 11 degrees.
    d.direction = glm::normalize(glm::vec3(0.0f, 0.2f, -1.0f));
    d.spreadDegrees = 10.0f;
    d.speedMin = 1.6f, d.speedMax = 2.4f;
    d.lifetimeMin = 1.2f, d.lifetimeMax = 2.0f;
    d.gravity = {0.0f, 0.4f, 0.0f};
    d.drag = 1.2f;
    // Alpha climbs from 0 to 0.75 within the first 8 percent of the life, so the smoke looks dense
    // close to its source.
    d.colors = {{0.0f, {0.22f, 0.22f, 0.24f, 0.0f}},
                {0.08f, {0.26f, 0.26f, 0.28f, 0.75f}},
                {0.5f, {0.45f, 0.45f, 0.47f, 0.4f}},
                {1.0f, {0.6f, 0.6f, 0.62f, 0.0f}}};
    d.sizes = {{0.0f, 0.15f}, {1.0f, 1.0f}};
    d.sizeJitter = 0.3f;
    d.seed = 14;
    return d;
}

EmitterDesc Aura() {
    EmitterDesc d;
    d.rate = 70.0f;
    d.maxParticles = 128;
    // The only preset that sets local space; the others keep the default of EmitterDesc.
    d.space = EmitterSpace::Local;
    d.shape = EmitterShape::Ring;
    d.shapeSize = {0.5f, 0.0f, 0.0f};
    d.spreadDegrees = 5.0f;
    d.speedMin = 0.8f, d.speedMax = 1.2f;
    d.lifetimeMin = 1.0f, d.lifetimeMax = 1.6f;
    d.swirlDegrees = 90.0f;
    d.colors = {{0.0f, {0.4f, 0.7f, 1.0f, 0.0f}},
                {0.2f, {0.45f, 0.75f, 1.0f, 0.5f}},
                {0.7f, {0.7f, 0.45f, 1.0f, 0.35f}},
                {1.0f, {0.72f, 0.5f, 1.0f, 0.0f}}};
    d.sizes = {{0.0f, 0.14f}, {0.3f, 0.24f}, {1.0f, 0.05f}};
    d.flicker = 0.2f;
    d.glow = true;
    d.seed = 15;
    return d;
}

EmitterDesc Flicker() {
    EmitterDesc d;
    d.rate = 120.0f;
    d.maxParticles = 96;
    d.shape = EmitterShape::Sphere;
    d.shapeSize = {0.15f, 0.0f, 0.0f};
    d.spreadDegrees = 180.0f;
    d.speedMin = 0.4f, d.speedMax = 1.8f;
    d.lifetimeMin = 0.2f, d.lifetimeMax = 0.55f;
    d.gravity = {0.0f, -4.0f, 0.0f};
    d.colors = {{0.0f, {1.0f, 1.0f, 0.85f, 1.0f}},
                {0.5f, {0.6f, 0.8f, 1.0f, 0.9f}},
                {1.0f, {0.4f, 0.6f, 1.0f, 0.0f}}};
    d.sizes = {{0.0f, 0.3f}, {1.0f, 0.06f}};
    d.sizeJitter = 0.5f;
    d.flicker = 0.6f;
    d.glow = true;
    d.seed = 16;
    return d;
}

EmitterDesc FirePatch() {
    // Takes the disc shape, size jitter and glow from Flame(), so changing those there changes
    // this preset too. Everything else that Flame() sets is overwritten below.
    EmitterDesc d = Flame();
    d.rate = 240.0f;
    d.maxParticles = 320;
    // Ten times Flame()'s disc size, so about a hundred times the area, for only four times the
    // rate: particles are spread much more thinly than in a single flame.
    d.shapeSize = {1.2f, 0.0f, 0.0f};
    d.spreadDegrees = 10.0f;
    d.speedMin = 1.0f, d.speedMax = 2.0f;
    d.lifetimeMin = 0.5f, d.lifetimeMax = 1.0f;
    d.gravity = {0.0f, 1.5f, 0.0f};
    d.drag = 0.8f;
    d.colors = {{0.0f, {1.0f, 0.75f, 0.35f, 0.32f}},
                {0.3f, {1.0f, 0.45f, 0.08f, 0.32f}},
                {0.7f, {0.75f, 0.18f, 0.03f, 0.22f}},
                {1.0f, {0.2f, 0.06f, 0.02f, 0.0f}}};
    d.sizes = {{0.0f, 0.3f}, {0.3f, 0.42f}, {1.0f, 0.06f}};
    d.flicker = 0.1f;
    // Replaces the seed copied from Flame(); every preset here has a different one.
    d.seed = 17;
    return d;
}

EmitterDesc DustTrail() {
    EmitterDesc d;
    d.rate = 40.0f;
    d.maxParticles = 96;
    d.shape = EmitterShape::Disc;
    d.shapeSize = {0.25f, 0.0f, 0.0f};
    d.spreadDegrees = 60.0f;
    d.speedMin = 0.3f, d.speedMax = 0.8f;
    d.lifetimeMin = 1.2f, d.lifetimeMax = 2.0f;
    d.gravity = {0.0f, -0.3f, 0.0f};
    d.drag = 1.5f;
    d.colors = {{0.0f, {0.62f, 0.52f, 0.38f, 0.0f}},
                {0.1f, {0.65f, 0.55f, 0.4f, 0.55f}},
                {0.5f, {0.7f, 0.62f, 0.5f, 0.3f}},
                {1.0f, {0.75f, 0.68f, 0.55f, 0.0f}}};
    d.sizes = {{0.0f, 0.2f}, {1.0f, 0.75f}};
    d.sizeJitter = 0.3f;
    d.seed = 18;
    return d;
}

std::span<const Preset> All() {
    // Static, so the returned span stays valid after the call. The entries hold function pointers,
    // so no description is built until make() is called. The array size must be kept in step with
    // the list when a preset is added.
    static constexpr std::array<Preset, 8> kPresets{{
        {"gas", &Gas},
        {"flame", &Flame},
        {"water", &WaterSpray},
        {"exhaust", &Exhaust},
        {"aura", &Aura},
        {"flicker", &Flicker},
        {"fire_patch", &FirePatch},
        {"dust_trail", &DustTrail},
    }};
    return kPresets;
}

std::optional<EmitterDesc> ByName(std::string_view name) {
    // The match is exact and case-sensitive: "flame" is found, "Flame" is not.
    for (const Preset& preset : All())
        if (preset.name == name) return preset.make();
    // An unknown name yields an empty optional rather than some default effect, so callers have to
    // check the result.
    Log::Warning("emitters: no preset called '" + std::string(name) + "'");
    return std::nullopt;
}

}  // namespace engine::emitters
