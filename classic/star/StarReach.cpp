/*
 * Forwards melee contacts to the owning item, or drops them without one.
 */
#include "classic/star/StarReach.h"

#include "classic/star/StarItem.h"

namespace Classic {

void StarReach::OnTriggerStay(const engine::Contact& contact) {
    if (StarItem* owner = item.Get()) owner->OnTriggerStay(contact);
}

}  // namespace Classic
