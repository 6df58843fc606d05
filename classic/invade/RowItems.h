#pragma once
// RowItems: one row of a designed level's opposing formation: the template numbers of its units,
// left to right, at most four (InvadeMgr::GetLayoutPos has slots for one to four).

#include <string>
#include <vector>

namespace Classic {

struct RowItems {
    static constexpr int kMaxUnits = 4;
    std::string name;
    std::vector<int> indexes;
};

}  // namespace Classic
