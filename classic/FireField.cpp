#include "classic/FireField.h"

namespace Classic {

void FireField::Recycle() {
}
void FireField::OnEnabled() {
}
void FireField::OnFrame() {
}
void FireField::OnTriggerEnter(const engine::Contact&) {
}
void FireField::OnTriggerExit(const engine::Contact&) {
}

}  // namespace Classic
