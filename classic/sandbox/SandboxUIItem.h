#pragma once
// SandboxUIItem: one entry of the sandbox panel (a unit, a syringe kind or another weapon). It
// shows its picture and name, a "Video" marker while it still needs its one rewarded advert, and
// "Selected" when it is its tab's choice. Choosing it sets what the gravity gun places
// (DataMgr::ItemType / ItemIndex), the syringe kind, or the other weapon. Its tab
// (SandboxUIParent) refreshes it.
//
// A reward entry's stored key is the kind's name, "_" and its index ("ALLIES_3"); 1 there means
// unlocked for good.

#include <string>

#include "classic/ClassicTypes.h"
#include "engine/core/Component.h"
#include "engine/core/Handle.h"

namespace Classic {

class SandboxUIParent;

class SandboxUIItem final : public engine::ComponentOf<SandboxUIItem> {
public:
    bool reward = false;
    std::string img;  ///< picture path
    int index = 0;
    std::string name = "未知";
    ITEM_TYPE type = ITEM_TYPE::PAPER;
    engine::Ref<SandboxUIParent> parent;

    /// The stored key of a reward entry.
    std::string RewardKey() const;
    bool Unlocked() const;

    void Update_State();
    void Clicked();
    void Selected();

private:
    void FindChildren();
    engine::ObjectRef selected_;
    engine::ObjectRef video_;
    engine::ObjectRef nameText_;
    engine::ObjectRef icon_;
};

}  // namespace Classic
