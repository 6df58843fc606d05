#include "classic/Explosion.h"

namespace Classic {

void Explosion::OnEnabled() {
}
void Explosion::OnFrame() {
}

}  // namespace Classic
