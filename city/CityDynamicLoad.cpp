#include "city/CityDynamicLoad.h"

#include "engine/core/GameObject.h"

namespace Tarnok {

void CityDynamicLoad::OnStart() {
    StartRoutine(Load());
}

engine::Routine CityDynamicLoad::Load() {
    for (const CityArea& area : areas) {
        waitSecond = area.delay;
        for (const engine::ObjectRef& building : area.buildings) {
            // A building destroyed before its turn is passed over, its wait kept.
            if (engine::GameObject* object = building.Get()) {
                object->SetActive(true);
                ++activated_;
            }
            co_await engine::WaitSeconds{waitSecond};
        }
        co_await engine::WaitSeconds{waitSecond};
    }
    done_ = true;
}

}  // namespace Tarnok
