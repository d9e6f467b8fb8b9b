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

private:
    void Update() override;
    void SetPose(BossContext::IdleState pose);

    Animator& _animator;
    BossContext::IdleState _pose = BossContext::IdleState::P1Base;
    std::deque<std::string_view> _attacks;
    bool _dead = false;
};

} // namespace veyrun
