/*
 * Animates the boss by combining a graph of clips with a remembered pose. The pose picks the
 * resting clip to which hits, attacks and phase changes return. Attacks are queued and fired from
 * Update, while hits, phase changes and death start their clips directly. A broken hand is
 * recorded first and becomes a pose in a later Update, once the animator is not blending.
 */
#include "game/battle_screen/board/boss_presenter.h"

#include "base/log.h"
#include "engine/animation/tween.h"

namespace veyrun {
namespace {

using enum BossContext::IdleState;

constexpr float StonificationTime = 2;
/// By `BossContext::IdleState`.
constexpr std::string_view RestingClips[] = {"idle", "idle_left_broken", "idle_right_broken", "stun_loop", "idle_p2"};

// These constants outlive the presenter, so the trigger queue can hold plain string views of them.
constexpr std::string_view AttackRight = "AttackRight";
constexpr std::string_view AttackLeft = "AttackLeft";

/// Any clip but a resting one plays once and gives way to the resting clip of the parameter "Pose". An attack's
/// trigger starts it from rest; fired during another clip, it waits for the rest that follows.
const AnimatorGraph& BossGraph() {
    // Built on first use and shared, since the graph holds no state of a particular boss.
    static const AnimatorGraph graph = [] {
        const std::vector<std::string_view> actions{"attack_right", "attack_left", "attack_p2", "hit",
                                                    "hit_p2",       "counter",     "stun",      "rise"};
        const std::vector<std::string_view> resting(std::begin(RestingClips), std::end(RestingClips));
        AnimatorGraph result;
        result.Transitions.push_back({resting, "attack_right", {{AttackRight}}, false, 0.1f});
        result.Transitions.push_back({resting, "attack_left", {{AttackLeft}}, false, 0.1f});
        for (size_t pose = 0; pose < std::size(RestingClips); ++pose) {
            std::vector<std::string_view> others(std::begin(RestingClips), std::end(RestingClips));
            // A resting clip is left out of its own sources, or it would keep blending into itself
            // while its pose holds.
            std::erase(others, RestingClips[pose]);
            result.States.push_back({.Name = RestingClips[pose], .Loops = true});
            // After an action the pose's rest follows once the clip has ended; from another rest,
            // on the next line, the change of pose alone is enough.
            result.Transitions.push_back({actions, RestingClips[pose], {{"Pose", float(pose)}}, true, 0.25f});
            result.Transitions.push_back({others, RestingClips[pose], {{"Pose", float(pose)}}, false, 0.5f});
        }
        for (const std::string_view action : actions)
            result.States.push_back({action});
        // No transition leads out of this state, so the graph never brings the boss back to rest
        // after it.
        result.States.push_back({"death"});
        return result;
    }();
    return graph;
}

} // namespace

BossPresenter::BossPresenter(AssetHandle<Model> model)
    : Body(Add<ModelNode>("Body", std::move(model))), _animator(Body.AddComponent<Animator>(BossGraph())) {
    // The assignment turns the body to stone at once, and the tween then brings it to life.
    TweenTo(*this, Body.Look.StoneficationPhase = 1, 0.0f, StonificationTime);
}

void BossPresenter::OnBossHit(bool counter) {
    // Keeps a late hit from cutting into the death clip.
    if (_dead) return;
    if (_pose == P2)
        _animator.Play(counter ? "attack_p2" : "hit_p2", 0.1f);
    else
        _animator.Play(counter ? "counter" : "hit", 0.1f);
}

void BossPresenter::TriggerPartAttack(int idx) {
    if (idx == 0 || idx == 1)
        _animTriggerQueue.push_back(idx == 0 ? AttackRight : AttackLeft);
    else
        LogError(
            "boss_shama_attack with argument {} called - 0 is right and 1 is left, other numbers are not supported",
            idx);
}

// The first hand to break decides the pose; the next part to die leads to the stun instead.
void BossPresenter::TriggerPartDeath(int idx) {
    if (_brokenHandTarget != 0) return;
    OnBossHit(false);
    // Part 0 is the right hand and gives 1, part 1 is the left and gives 0.5. Any other part plays
    // the hit but leaves the target at 0, so a hand may still break later.
    if (idx == 0 || idx == 1) _brokenHandTarget = idx == 0 ? 1.0f : 0.5f;
}

void BossPresenter::EndPhase1() {
    // The pose is set before the clip, so that "stun" gives way to "stun_loop" and not to a
    // first-phase rest.
    SetPose(Stunned);
    _animator.Play("stun", 0.2f);
}

void BossPresenter::StartPhase2() {
    SetPose(P2);
    _animator.Play("rise", 0.2f);
}

void BossPresenter::EndPhase2() {
    // Attacks still waiting would otherwise have no place after the death; the flag also stops
    // Update from firing new ones.
    _animTriggerQueue.clear();
    _dead = true;
    _animator.Play("death", 0.2f);
    TweenTo(*this, Body.Look.StoneficationPhase, 0.5f, StonificationTime).After(1);
}

void BossPresenter::RestoreBasedOn(const BossContext& context) {
    _animTriggerQueue.clear();
    // Emptying the queue is not enough: a trigger already handed to the animator may still be
    // waiting for rest and would play an attack after the restore.
    _animator.SetBool(AttackRight, false);
    _animator.SetBool(AttackLeft, false);
    SetPose(context.State);
    // Target and current value are set alike, so Update sees nothing to catch up on and the
    // context's pose stands.
    _brokenHandTarget = _currentBrokenHand = context.State == P1LeftBroken    ? 0.5f
                                             : context.State == P1RightBroken ? 1.0f
                                                                              : 0;
    _animator.Play(RestingClips[int(_pose)], 0.5f);
}

// Keeps _pose and the animator's parameter equal; changing one alone would send clips back to the
// wrong rest.
void BossPresenter::SetPose(BossContext::IdleState pose) {
    _pose = pose;
    _animator.SetInteger("Pose", int(pose));
}

void BossPresenter::Update() {
    if (!_animTriggerQueue.empty() && !_dead) {
        _animator.SetTrigger(_animTriggerQueue.front());
        _animTriggerQueue.pop_front();
    }
    // Waits for a running blend, such as the one into the hit clip, before the pose changes. If
    // part 1 dies in P1Base, the target is 0.5 against a current 0, and the first Update without a
    // blend sets P1LeftBroken.
    if (_brokenHandTarget == _currentBrokenHand || _animator.IsInTransition()) return;
    _currentBrokenHand = _brokenHandTarget;
    // A broken hand shows in the first phase's rest; the stun and the second phase have rests of their own.
    if (_pose == P1Base || _pose == P1LeftBroken || _pose == P1RightBroken)
        SetPose(_currentBrokenHand == 0 ? P1Base : _currentBrokenHand < 1 ? P1LeftBroken : P1RightBroken);
}

} // namespace veyrun
