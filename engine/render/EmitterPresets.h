#pragma once
// The stock looping effects, sized for figures about 1.8 units tall, for an EmitterView or a
// ParticleEmitter. Each returns a plain EmitterDesc, so a game tunes a copy (rate, colours, seed)
// before handing it over. ByName finds one by the name the scene data uses.
//
//   gas        a slow green cloud rising from a vent or a broken pipe
//   flame      a torch or burner flame
//   water      a hose or fountain jet along the emitter's forward, falling under gravity
//   exhaust    grey puffs out of the back (the emitter's -Z) of a vehicle
//   aura       a rising, turning ring round a figure; local, so it walks with its figure
//   flicker    blinking sparks of a short circuit or a damaged machine
//   fire_patch burning ground two and a half units across
//   dust_trail brown dust kicked up behind a moving wheel or runner (world space)

#include <optional>
#include <span>
#include <string_view>

#include "engine/render/ParticleEmitter.h"

namespace engine::emitters {

EmitterDesc Gas();
EmitterDesc Flame();
EmitterDesc WaterSpray();
EmitterDesc Exhaust();
EmitterDesc Aura();
EmitterDesc Flicker();
EmitterDesc FirePatch();
EmitterDesc DustTrail();

struct Preset {
    std::string_view name;
    EmitterDesc (*make)();
};

/// Every preset, in the order above.
std::span<const Preset> All();
/// The preset called `name`; nothing (and a warning naming it) for an unknown name.
std::optional<EmitterDesc> ByName(std::string_view name);

}  // namespace engine::emitters
