#pragma once
// The guide step of the City scene. No city guide runs yet: the step leaves the guide's statics
// as they are (inert: a NextStep asks nothing of a guide that is not there).

namespace engine {
class Engine;
}

namespace Tarnok {

void BuildCityGuide(engine::Engine& engine);

}  // namespace Tarnok
