#pragma once

#include <functional>

#include "base/random.h"
#include "engine/animation/animator.h"

namespace veyrun {

/// Directs a unit model's animator; add it to a `ModelNode`. The model begins with its summon clip. A request made
/// while it is busy is played once it is idle again.
class PawnAnimationController : public engine::Component {
public:
    /// Called when an attack's blow lands, or at the latest when the attack is over or cut short.
    std::function<void()> OnHit;

    void PlayAttack(bool withCounterattackReaction);
    void PlayHitReact();
    void PlayBackstab();
    void PlayPhaseOut();
    void PlayPhaseIn();
    void BeginSpellcast();
    void CancelSpellcast();
    void CompleteSpellcast();
    void RestartSummonAnimation();
    /// For a figure that was there all along.
    void SkipSummon();
    void SetSpeed(float speed) { _animator->Speed = speed; }

    bool IsPhasedOut() const;
    bool IsIdle() const;
    const engine::Animator& Animator() const { return *_animator; }

private:
    void OnCreate() override;
    void OnStateEnter(std::string_view state);
    void Hitted();

    engine::Animator* _animator = nullptr;
    Random _random{FreshSeed()};
    bool _showingSpellcast = false;
    bool _blowPending = false;
};

} // namespace veyrun
