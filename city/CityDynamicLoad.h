#pragma once
// CityDynamicLoad: brings the city up over the first frames instead of all at once. Its areas'
// buildings are built inactive; a routine started when the component begins activates them area
// by area, one building per wait of the area's delay, with one more wait after each area's last
// building. Activation is what makes a voxel building load its model and mesh it on the workers,
// so the work spreads over the loading screen's hold.

#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/Routine.h"

namespace Tarnok {

struct CityArea {
    std::string name;
    /// Seconds between two activations (game time).
    float delay = 0.02f;
    /// Scene objects, inactive at start.
    std::vector<engine::ObjectRef> buildings;
};

class CityDynamicLoad final : public engine::ComponentOf<CityDynamicLoad> {
public:
    std::vector<CityArea> areas;
    /// The wait in force (the current area's delay).
    float waitSecond = 0.0f;

    /// Objects activated so far, of all areas.
    int Activated() const { return activated_; }
    /// True once every area is done.
    bool Done() const { return done_; }

    void OnStart() override;

private:
    engine::Routine Load();
    int activated_ = 0;
    bool done_ = false;
};

}  // namespace Tarnok
