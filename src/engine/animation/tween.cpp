/*
 * Drives values and delayed calls over time. `Animate` creates a shared state that both the runner
 * and the returned `Tween` hold, so options chained afterwards still reach it.
 * `TweenRunner::Update` advances each state once a frame. Ending a tween only marks it, and the
 * runner drops marked tweens and those of dead owners after its loop, which lets callbacks start
 * or kill tweens freely.
 */
#include "engine/animation/tween.h"

#include <cmath>

#include "engine/engine.h"

namespace veyrun::engine {

struct TweenState {
    // Shared with the owner, so it can still be read once the owner is gone.
    std::shared_ptr<const bool> OwnerAlive;
    std::function<void(float)> Step;
    std::function<void()> OnComplete;
    const void* Subject = nullptr;
    float Duration = 0.0f;
    /// Negative while the tween's delay runs.
    float Elapsed = 0.0f;
    Ease Easing = Ease::Linear;
    TimeBase Base = TimeBase::Game;
    bool PingPong = false;
    bool Ended = false;

    bool IsRunning() const { return !Ended && *OwnerAlive; }

    void Complete() {
        // Marked first, so a callback that completes this tween again does nothing. The owner is
        // checked once more below because `Step` may have destroyed it.
        Ended = true;
        if (Step) Step(1.0f);
        if (OnComplete && *OwnerAlive) OnComplete();
    }

    void Advance() {
        Elapsed += Time().DeltaOn(Base);
        if (Elapsed < 0.0f) return;
        // Also catches a zero duration, back and forth or not, before the divisions below.
        if (Duration <= 0.0f || (Elapsed >= Duration && !PingPong)) return Complete();
        Elapsed = std::fmod(Elapsed, 2.0f * Duration);
        // Rises to 1 and falls again: with a duration of 2, both 1 and 3 seconds give 0.5. A
        // one-way tween only uses the rising half.
        if (Step) Step(Eased(Easing, 1.0f - std::abs(1.0f - Elapsed / Duration)));
    }
};

Tween& Tween::After(float delay) {
    // Sets the clock back, so it belongs before the first step.
    if (_state) _state->Elapsed = -delay;
    return *this;
}

Tween& Tween::InRealTime() {
    if (_state) _state->Base = TimeBase::Real;
    return *this;
}

Tween& Tween::PingPong() {
    if (_state) _state->PingPong = true;
    return *this;
}

Tween& Tween::Then(std::function<void()> onComplete) {
    if (_state) _state->OnComplete = std::move(onComplete);
    return *this;
}

bool Tween::IsRunning() const {
    return _state && _state->IsRunning();
}

void Tween::Kill() {
    if (_state) _state->Ended = true;
}

void Tween::Complete() {
    if (IsRunning()) _state->Complete();
}

Tween Animate(const Object& owner, float seconds, std::function<void(float)> step, Ease ease, const void* subject) {
    auto tween = std::make_shared<TweenState>();
    tween->OwnerAlive = owner.AliveFlag();
    tween->Step = std::move(step);
    tween->Subject = subject;
    tween->Duration = seconds;
    tween->Easing = ease;
    return Engine::Get().Tweens.Add(std::move(tween));
}

// The wait is the duration of a tween without a step, so an added `After` lengthens it.
Tween CallAfter(const Object& owner, float seconds, std::function<void()> callback) {
    return Animate(owner, seconds, nullptr).Then(std::move(callback));
}

void KillTweens(const Object& owner) {
    Engine::Get().Tweens.Kill(&owner);
}

void KillAllTweens() {
    Engine::Get().Tweens.Kill(nullptr);
}

Tween TweenRunner::Add(std::shared_ptr<TweenState> tween) {
    // Runs before the new tween is added, so it cannot end itself. Tweens without a subject never
    // replace one another.
    for (const auto& running : _tweens)
        if (tween->Subject && running->Subject == tween->Subject) running->Ended = true;
    return Tween(_tweens.emplace_back(std::move(tween)));
}

void TweenRunner::Kill(const Object* owner) {
    // Two tweens have the same owner if they share its flag.
    for (const auto& tween : _tweens)
        if (!owner || tween->OwnerAlive == owner->AliveFlag()) tween->Ended = true;
}

bool TweenRunner::Update() {
    bool moving = false;
    // Tweens started by a callback take their first step next frame.
    for (size_t i = 0, count = _tweens.size(); i < count; ++i) {
        if (!_tweens[i]->IsRunning()) continue;
        _tweens[i]->Advance();
        // Pure delays have no `Step` and do not count as movement; a tween that finishes in this
        // frame still does.
        moving |= !_tweens[i]->PingPong && _tweens[i]->Elapsed >= 0 && _tweens[i]->Step;
    }
    std::erase_if(_tweens, [](const auto& tween) { return !tween->IsRunning(); });
    return moving;
}

} // namespace veyrun::engine
