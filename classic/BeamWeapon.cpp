#include "classic/BeamWeapon.h"

namespace Classic {

void BeamWeapon::OnFrame() {
}

}  // namespace Classic
