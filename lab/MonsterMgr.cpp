/*
 * Looks up base monsters by id with a linear search; the getters go through Find and fall back to
 * defaults when it returns null.
 */
#include "lab/MonsterMgr.h"

namespace Vesko {

std::string WithLineBreaks(std::string text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        // The length test comes first, so a lone backslash at the end is copied as it is.
        if (text[i] == '\\' && i + 1 < text.size() && text[i + 1] == 'n') {
            out += '\n';
            ++i;
        } else {
            out += text[i];
        }
    }
    return out;
}

// The pointer aims into `monsters`, so it holds only until that vector is changed.
const MonsterInfo* MonsterMgr::Find(int id) const {
    for (const MonsterInfo& monster : monsters)
        if (monster.id == id) return &monster;
    return nullptr;
}

std::string MonsterMgr::Get_MonsterName(int id) const {
    const MonsterInfo* monster = Find(id);
    return monster != nullptr ? monster->name : std::string();
}

DNA MonsterMgr::Get_MonsterDNA(int id) const {
    const MonsterInfo* monster = Find(id);
    return monster != nullptr ? monster->dna : DNA::LightBlue;
}

std::string MonsterMgr::Get_MonsterDesc(int id) const {
    const MonsterInfo* monster = Find(id);
    return monster != nullptr ? WithLineBreaks(monster->desc) : std::string();
}

}  // namespace Vesko
