#pragma once

#include "core/battle/boss_context.h"
#include "core/commands/display/presenters.h"
#include "engine/animation/animator.h"
#include "engine/render/world/drawables.h"
#include "game/ui/theme.h"

#include <deque>

namespace veyrun {

/// The one figure that stands for all the pawns of the two-phase boss.
class BossPresenter final : public Node, public IBossPresenter {
public:
    explicit BossPresenter(AssetHandle<Model> model);

    ModelNode& Body;

    void OnBossHit(bool counter) override;
    void TriggerPartAttack(int idx) override;
    void TriggerPartDeath(int idx) override;
    void EndPhase1() override;
    void StartPhase2() override;
    void EndPhase2() override;
    void RestoreBasedOn(const BossContext& context);

    BossContext::IdleState Pose() const { return _pose; }
    /// 0 for none, 0.5 for the left hand, 1 for the right, as the animator was last given it.
    float BrokenHand() const { return _currentBrokenHand; }
    const Animator& Animation() const { return _animator; }

private:
    void Update() override;
    void SetPose(BossContext::IdleState pose);

    Animator& _animator;
    BossContext::IdleState _pose = BossContext::IdleState::P1Base;
    /// One is fired a frame, so that two attacks asked for at once are both played.
    std::deque<std::string_view> _animTriggerQueue;
    float _brokenHandTarget = 0;
    float _currentBrokenHand = 0;
    bool _dead = false;
};

} // namespace veyrun
