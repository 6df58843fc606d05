#include "classic/sandbox/SandboxItem.h"

#include "classic/sandbox/UnitGroup.h"

namespace Classic {

void SandboxItem::Init(bool fight) {
    fighting = fight;
    currHealth = health;
    Inited = true;
}
void SandboxItem::Hurt(engine::ObjectRef item, float amount) {
    if (invincible) return;
    attacker = item;
    currHealth -= amount;
}
void SandboxItem::Flaming() {
    flaming = true;
}
void SandboxItem::SyringeBuff() {
}
void SandboxItem::FindTarget() {
}
void SandboxItem::RemoveTarget() {
    target = {};
}
void SandboxItem::Death() {
    Dead = true;
}
void SandboxItem::Recycle() {
    Inited = false;
}
float SandboxItem::StepScaleRate(float rate, float) {
    return rate;
}
void SandboxItem::OnCreated() {
}
void SandboxItem::OnFrame() {
}
void SandboxItem::OnPhysicsStep() {
}
void SandboxItem::OnContactStay(const engine::Contact&) {
}
void SandboxItem::OnContactEnter(const engine::Contact&) {
}
void SandboxItem::SetState(ITEM_STATE next) {
    state = next;
}
void SandboxItem::AttackStep() {
}
void SandboxItem::ContactAttack(engine::GameObject&) {
}
void SandboxItem::Shoot() {
}
void SandboxItem::AttackTrigger() {
}
void SandboxItem::Trigger(const char*) {
}

}  // namespace Classic
