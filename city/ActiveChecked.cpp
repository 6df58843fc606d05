/*
 * Reads activity from the whole hierarchy, so an inactive parent counts as inactive too.
 */
#include "city/ActiveChecked.h"

#include "engine/core/GameObject.h"

namespace Tarnok {

bool ActiveChecked::IsActive() const {
    return Object().ActiveInHierarchy();
}

}  // namespace Tarnok
