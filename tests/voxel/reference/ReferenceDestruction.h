#pragma once
// Literal shape tests: every cell index of the grid in ascending order, one test per cell, the
// way the cut rules describe them. The oracle for the shape jobs.

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <vector>

namespace Frangor::Reference {

std::vector<int> SphereCells(int cellCount, glm::ivec2 indexLength, glm::vec3 targetPoint,
                             float radiusSqr);
std::vector<int> CubeCells(int cellCount, glm::ivec2 indexLength, glm::vec3 targetPoint,
                           float halfExtend);
std::vector<int> LineCells(int cellCount, glm::ivec2 indexLength, glm::vec3 startPoint,
                           glm::vec3 endPoint, float radiusSqr);

}  // namespace Frangor::Reference
