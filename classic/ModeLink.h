#pragma once
// ModeLink<Link>: the base of the narrow interfaces through which the classic character, its
// weapons and the shared projectiles reach the mode they play in (SandboxLink, RunLink,
// StarLink, BattleLink, InvadeLink). Each mode puts one component implementing its link into its
// scene (its manager, or a small adapter); the character asks Link::Current() and does nothing,
// with one log line, when the scene has none.
//
// A link is a component, so Current() reads as missing once the scene that made it is gone.
// The link registers itself when created; an implementation that overrides OnCreated calls
// ModeLink::OnCreated() (or RegisterLink()) first. The newest registered link wins.

#include "engine/core/Component.h"

namespace Classic {

template <class Link>
class ModeLink : public engine::Component {
public:
    /// The scene's link of this mode; null when none lives.
    static Link* Current() { return current_.Get(); }

    /// Makes this component the current link of its mode.
    void RegisterLink() { current_ = engine::Ref<Link>(static_cast<const Link*>(this)); }
    void OnCreated() override { RegisterLink(); }

protected:
    ModeLink() = default;
    ModeLink(const ModeLink&) = default;

private:
    static inline engine::Ref<Link> current_;
};

}  // namespace Classic
