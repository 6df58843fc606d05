#include "classic/FireBullet.h"

namespace Classic {

void FireBullet::Init() {
    inited = true;
}
void FireBullet::Recycle() {
    inited = false;
}
void FireBullet::Hit(engine::GameObject&, glm::vec3, glm::vec3) {
}
void FireBullet::OnCreated() {
}
void FireBullet::OnPhysicsStep() {
}
void FireBullet::OnContactEnter(const engine::Contact&) {
}

}  // namespace Classic
