#pragma once

#include <functional>
#include <string_view>
#include <vector>

#include "base/random.h"
#include "engine/animation/animator.h"

namespace veyrun {

/// The state a figure plays for each value of its animator's integer "mood", in the order of the moods of speech (none,
/// neutral, happy, sad, amazed, upset). The first two are its idle: the other moods play over it.
inline constexpr std::string_view MoodStates[] = {"idle", "idle", "happy", "sad", "amazed", "upset"};

/// The ways from any of the `resting` states into the state of the animator's "mood" as it changes, and back to idle.
/// Give them a graph that has a looping state for each mood.
std::vector<engine::AnimatorGraph::Transition> MoodTransitions(const std::vector<std::string_view>& resting);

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
