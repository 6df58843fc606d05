#include "classic/Gravy_Movement.h"

#include "engine/core/GameObject.h"

namespace Classic {

void Gravy_Movement::SetTarget(engine::GameObject* object) {
    target = object;
    looked_ = false;
}
void Gravy_Movement::OnFrame() {
}

}  // namespace Classic
