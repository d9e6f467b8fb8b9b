#include "game/battle_screen/board/boss_presenter.h"

#include "base/log.h"
#include "engine/animation/tween.h"

namespace veyrun {
namespace {

using enum BossContext::IdleState;

constexpr float StonificationTime = 2;
/// By `BossContext::IdleState`.
constexpr std::string_view RestingClips[] = {"idle", "idle_left_broken", "idle_right_broken", "stun_loop", "idle_p2"};

/// Any clip but a resting one plays once and gives way to the resting clip of the parameter "Pose".
const AnimatorGraph& BossGraph() {
    static const AnimatorGraph graph = [] {
        const std::vector<std::string_view> actions{"attack_right", "attack_left", "attack_p2", "hit",
                                                    "hit_p2",       "counter",     "stun",      "rise"};
        AnimatorGraph result;
        for (size_t pose = 0; pose < std::size(RestingClips); ++pose) {
            std::vector<std::string_view> others(std::begin(RestingClips), std::end(RestingClips));
            std::erase(others, RestingClips[pose]);
            result.States.push_back({.Name = RestingClips[pose], .Loops = true});
            result.Transitions.push_back({actions, RestingClips[pose], {{"Pose", float(pose)}}, true, 0.25f});
            result.Transitions.push_back({others, RestingClips[pose], {{"Pose", float(pose)}}, false, 0.5f});
        }
        for (const std::string_view action : actions)
            result.States.push_back({action});
        result.States.push_back({"death"});
        return result;
    }();
    return graph;
}

} // namespace

BossPresenter::BossPresenter(AssetHandle<Model> model)
    : Body(Add<ModelNode>("Body", std::move(model))), _animator(Body.AddComponent<Animator>(BossGraph())) {
    TweenTo(*this, Body.Look.StoneficationPhase = 1, 0.0f, StonificationTime);
}

void BossPresenter::OnBossHit(bool counter) {
    if (_dead) return;
    if (_pose == P2)
        _animator.Play(counter ? "attack_p2" : "hit_p2", 0.1f);
    else
        _animator.Play(counter ? "counter" : "hit", 0.1f);
}

void BossPresenter::TriggerPartAttack(int idx) {
    if (idx == 0 || idx == 1)
        _attacks.push_back(idx == 0 ? "attack_right" : "attack_left");
    else
        LogError(
            "boss_shama_attack with argument {} called - 0 is right and 1 is left, other numbers are not supported",
            idx);
}

void BossPresenter::TriggerPartDeath(int idx) {
    if (_pose != P1Base) return;
    OnBossHit(false);
    if (idx == 0 || idx == 1) SetPose(idx == 0 ? P1RightBroken : P1LeftBroken);
}

void BossPresenter::EndPhase1() {
    SetPose(Stunned);
    _animator.Play("stun", 0.2f);
}

void BossPresenter::StartPhase2() {
    SetPose(P2);
    _animator.Play("rise", 0.2f);
}

void BossPresenter::EndPhase2() {
    _attacks.clear();
    _dead = true;
    _animator.Play("death", 0.2f);
    TweenTo(*this, Body.Look.StoneficationPhase, 0.5f, StonificationTime).After(1);
}

void BossPresenter::RestoreBasedOn(const BossContext& context) {
    _attacks.clear();
    SetPose(context.State);
    _animator.Play(RestingClips[int(_pose)], 0.5f);
}

void BossPresenter::SetPose(BossContext::IdleState pose) {
    _pose = pose;
    _animator.SetInteger("Pose", int(pose));
}

void BossPresenter::Update() {
    if (_dead || _attacks.empty() || _animator.CurrentState().starts_with("attack")) return;
    _animator.Play(_attacks.front(), 0.1f);
    _attacks.pop_front();
}

} // namespace veyrun
