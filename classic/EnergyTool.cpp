#include "classic/EnergyTool.h"

#include "classic/Character.h"
#include "classic/Character_Movement.h"

namespace Classic {

void EnergyTool::Press() {
    used = true;
}
void EnergyTool::Release() {
    used = false;
}
float EnergyTool::Fill() const {
    return Character::Energy() / Character::kEnergyMax;
}
void EnergyTool::OnPointerDown(const engine::PointerEvent&) {
    Press();
}
void EnergyTool::OnPointerUp(const engine::PointerEvent&) {
    Release();
}
void EnergyTool::OnFrame() {
}
void EnergyTool::OnDisabled() {
    Release();
}
Character_Movement* EnergyTool::Movement() const {
    return movement.Get();
}

}  // namespace Classic
