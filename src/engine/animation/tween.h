#pragma once

#include <functional>
#include <memory>
#include <type_traits>
#include <vector>

#include <glm/gtc/quaternion.hpp>

#include "engine/animation/ease.h"
#include "engine/tasks/task.h"

namespace veyrun::engine {

class Object;
struct TweenState;

/// Names a running tween, which ends with its owner. Chain the options straight after starting it:
///
///     TweenTo(panel, panel.Opacity, 0.0f, 0.2f).After(1.0f).Then([&panel] { panel.SetActive(false); });
///
/// A sequence is a task that awaits one tween after another.
class Tween final : public Wait {
public:
    Tween() = default;
    explicit Tween(std::shared_ptr<TweenState> state) : _state(std::move(state)) {}

    Tween& After(float delay);
    Tween& InRealTime();
    /// Runs back and forth until it is killed.
    Tween& PingPong();
    /// Called when the tween reaches its end, not when it is killed.
    Tween& Then(std::function<void()> onComplete);

    bool IsRunning() const;
    /// Stops where it is.
    void Kill();
    /// Jumps to the end and calls the completion callback.
    void Complete();
    bool IsOver() override { return !IsRunning(); }

private:
    std::shared_ptr<TweenState> _state;
};

/// Calls `step` each frame with the eased progress, last with exactly 1. Starting a tween kills the running one that
/// has the same `subject`, if one is given.
Tween Animate(const Object& owner, float seconds, std::function<void(float)> step, Ease ease = Ease::OutQuad,
              const void* subject = nullptr);

/// Moves a number, vector, colour or rotation that lives as long as `owner` from the value it has at the first step
/// to `target`, replacing any tween of the same variable.
template <class T>
Tween TweenTo(const Object& owner, T& value, std::type_identity_t<T> target, float seconds, Ease ease = Ease::OutQuad) {
    auto step = [&value, target, from = std::optional<T>()](float t) mutable {
        if (!from) from = value;
        if constexpr (std::is_same_v<T, glm::quat>)
            value = glm::slerp(*from, target, t);
        else if constexpr (requires { Lerp(target, target, t); })
            value = Lerp(*from, target, t);
        else
            value = *from * (1.0f - t) + target * t;
    };
    return Animate(owner, seconds, std::move(step), ease, &value);
}

/// Calls back after some seconds of game time, unless the owner is destroyed or the tween killed first.
Tween CallAfter(const Object& owner, float seconds, std::function<void()> callback);

void KillTweens(const Object& owner);
void KillAllTweens();

/// Steps the running tweens; part of the engine.
class TweenRunner {
public:
    Tween Add(std::shared_ptr<TweenState> tween);
    /// Kills the owner's tweens, or every tween for null.
    void Kill(const Object* owner);
    /// True while a tween moves something, other than one that goes back and forth for ever.
    bool Update();

private:
    std::vector<std::shared_ptr<TweenState>> _tweens;
};

} // namespace veyrun::engine
