#pragma once
// BattleCamera: the paper player's camera distance. The character tells it about the paper dash
// (through BattleMgr's CameraState): dashing is the far view. On a change the camera point's
// local position heads for (0, 0, z), z = -8 far / -5 near on map 0 and -5 / -3 on map 1,
// covering a quarter of the rest every 0.02 s of real time and snapping onto it once its z is
// within a relative 1e-6 of it. BattlePaperRoot reads far_Distance.

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/Ticker.h"

namespace Classic {

class BattleCamera final : public engine::ComponentOf<BattleCamera> {
public:
    static constexpr double kTick = 0.02;
    static constexpr float kStep = 0.25f;

    static BattleCamera* Instance() { return instance.Get(); }

    /// The camera's point (its local z moves).
    engine::ObjectRef camera;
    bool far_Distance = false;
    /// The map the distances follow (0 or 1).
    int mapIndex = 0;

    void ChangeState(bool far);
    /// The z the camera heads for now.
    float TargetZ() const;
    bool Moving() const { return ticker_.IsRunning(); }

    void OnCreated() override;
    void OnFrame() override;
    void OnDestroyed() override;

private:
    engine::Ticker ticker_{kTick, engine::ClockKind::Real};
    static inline engine::Ref<BattleCamera> instance;
};

}  // namespace Classic
