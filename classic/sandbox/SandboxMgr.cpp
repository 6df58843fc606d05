#include "classic/sandbox/SandboxMgr.h"

#include "classic/sandbox/SandboxItem.h"

namespace Classic {

engine::GameObject* SandboxMgr::Create(const glm::vec3&) {
    return nullptr;
}
void SandboxMgr::Fight() {
}
void SandboxMgr::StopFight() {
    fighting = false;
}
engine::ObjectRef SandboxMgr::NearestTarget(const SandboxItem&) const {
    return {};
}
bool SandboxMgr::HasItem(const SandboxItem&) const {
    return false;
}
void SandboxMgr::ClearItem(SandboxItem&) {
}
void SandboxMgr::Erase() {
}
const std::vector<engine::ObjectRef>* SandboxMgr::Templates(ITEM_TYPE) const {
    return nullptr;
}
glm::vec3 SandboxMgr::SpawnPoint() const {
    return glm::vec3(0.0f);
}
void SandboxMgr::OnCreated() {
    instance = this;
}
void SandboxMgr::OnStart() {
}
void SandboxMgr::SetMovableFighting(bool) {
}

}  // namespace Classic
