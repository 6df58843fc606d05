#pragma once
// SavePoint: a trigger volume on a Run course. The player (tag "Player") entering it hides it and
// tells RunMgr (Reached): the finish (`ended`) wins the course, any other point becomes the
// save point; a `guide` point moves the guide on to the shoot button while the guide runs.

#include "engine/core/Component.h"

namespace Classic {

class SavePoint final : public engine::ComponentOf<SavePoint> {
public:
    int index = 0;
    bool ended = false;
    bool guide = false;

    /// What the player's entry does (the trigger calls it).
    void Entered(engine::GameObject& other);
    void OnTriggerEnter(const engine::Contact& contact) override;
};

}  // namespace Classic
