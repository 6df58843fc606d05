#pragma once
// MonsterMgr: the five base monsters of the lab (the tablet's monster pages, the mission tips,
// the stage button). The scene fills `monsters` from the base monster table.

#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "lab/DNA.h"
#include "lab/SceneInstance.h"

namespace Vesko {

struct MonsterInfo {
    std::string name;
    int id = 0;
    DNA dna = DNA::LightBlue;
    /// The monster's picture (a resource path).
    std::string img;
    /// May hold the two characters backslash and "n", read as a line break.
    std::string desc;
};

class MonsterMgr final : public engine::ComponentOf<MonsterMgr>, public SceneInstance<MonsterMgr> {
public:
    std::vector<MonsterInfo> monsters;

    /// The record with `id`, or null.
    const MonsterInfo* Find(int id) const;
    /// Empty when no record has the id.
    std::string Get_MonsterName(int id) const;
    /// Kind 0 (LightBlue) when no record has the id.
    DNA Get_MonsterDNA(int id) const;
    /// The description with real line breaks; empty when no record has the id.
    std::string Get_MonsterDesc(int id) const;

    void OnCreated() override { Claim(*this); }
};

/// `text` with every backslash-n pair turned into a line break.
std::string WithLineBreaks(std::string text);

}  // namespace Vesko
