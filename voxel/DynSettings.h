#pragma once
// Moved: the settings assets live in voxel/settings/. This include keeps older code building.
#include "voxel/settings/DynSettings.h"
