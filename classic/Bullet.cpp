#include "classic/Bullet.h"

namespace Classic {

void Bullet::Init(float s, float d, float dis, engine::ObjectRef obj) {
    speed = s;
    damage = d;
    distance = dis;
    attacker = obj;
    inited = true;
}
void Bullet::Recycle() {
    inited = false;
}
void Bullet::CreateEffect(const engine::ObjectRef&) {
}
void Bullet::Hit(engine::GameObject&) {
}
void Bullet::OnCreated() {
}
void Bullet::OnPhysicsStep() {
}
void Bullet::OnContactEnter(const engine::Contact&) {
}
void Bullet::OnTriggerEnter(const engine::Contact&) {
}
void Bullet::Blast() {
}
void Bullet::InvadeBlast() {
}
bool Bullet::HurtEnemy(engine::GameObject&) {
    return true;
}

}  // namespace Classic
