#pragma once
// The city's car models, written to content/city/vehicles/: three bodies (sedan, pickup,
// coupe), each as a shell and its loose parts (the two doors, the front and rear bumpers) so a
// car can lose them one by one, and the wheel they share. Painted at 0.1 m cells from boxes
// with fixed colours, so every run gives the same bytes. File axes: x right, y forward (the
// car's nose points along +y), z up; a part's file holds only that part, placed where it sits
// on its body (the parts of one car share the body's grid size).

#include <filesystem>
#include <string>
#include <vector>

#include "DemoModels.h"

namespace genmodels {

/// Every vehicle model, in the order the README lists them.
std::vector<DemoModel> MakeVehicleModels();

/// Writes every vehicle model and README.txt into `folder`; as WriteItemFolder.
std::vector<WrittenFile> WriteVehicleFolder(const std::filesystem::path& folder,
                                            std::string& error);

}  // namespace genmodels
