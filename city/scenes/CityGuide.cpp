#include "city/scenes/CityGuide.h"

namespace Tarnok {

void BuildCityGuide(engine::Engine& engine) {
    (void)engine;
}

}  // namespace Tarnok
