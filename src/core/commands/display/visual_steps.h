#pragma once

/// Small tools with which a command tracks its visuals between frames.

#include <functional>
#include <memory>
#include <optional>

namespace veyrun {

struct PresenterManagers;

/// Game time since a command's visuals began.
class VisualTimer {
public:
    void Start(const PresenterManagers& presenters);

    /// A timer that was never started has nothing to wait for and answers true.
    bool HasPassed(const PresenterManagers& presenters, float seconds) const;

private:
    std::optional<float> _startTime;
};

/// Counts the animations that a command waits for. A view may call back long after the command is gone.
class PendingVisuals {
public:
    /// One more animation to wait for, which ends with the first call of the returned function.
    std::function<void()> Add();

    bool Completed() const { return !_count || *_count == 0; }

private:
    std::shared_ptr<int> _count;
};

/// A projectile in flight. One whose effect has been destroyed counts as arrived.
class IProjectile {
public:
    virtual ~IProjectile() = default;
    virtual bool ReachedTarget() const = 0;
};

/// The projectile that a command waits for, if it launched one.
struct EffectsHandle {
    std::shared_ptr<const IProjectile> Projectile;

    bool Complete() const { return !Projectile || Projectile->ReachedTarget(); }
};

} // namespace veyrun
