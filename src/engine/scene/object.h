#pragma once

#include <memory>

#include "engine/scene/handle.h"
#include "engine/tasks/task.h"

namespace veyrun::engine {

/// What nodes and components share: the callbacks of the frame loop, checked handles, and tasks that end with them.
class Object {
public:
    Object() = default;
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;
    virtual ~Object();

    /// False from the call to `Destroy` on; the memory stays valid until the end of the frame.
    bool IsAlive() const { return *_alive; }
    /// Whether the object is in the scene tree with itself and all its ancestors switched on.
    bool IsActiveInTree() const { return _activeInTree; }

    /// Runs the task up to its first wait now and the rest from the frame loop. It goes on while this object is
    /// inactive and ends with it.
    TaskHandle Run(Task task);
    void StopTasks();

    const std::shared_ptr<bool>& AliveFlag() const { return _alive; }

protected:
    /// Once, right after the object was added to its parent or owner.
    virtual void OnCreate() {}
    virtual void OnEnable() {}
    /// Once, before the first `Update`.
    virtual void Start() {}
    virtual void Update() {}
    /// After every object's `Update` and after the frame's tasks and tweens.
    virtual void LateUpdate() {}
    virtual void OnDisable() {}
    /// At the end of the frame in which the object was destroyed; its children still exist.
    virtual void OnDestroy() {}

private:
    friend class Node;
    friend class Component;
    friend class SceneTree;

    void SetActiveInTree(bool active);

    std::shared_ptr<bool> _alive = std::make_shared<bool>(true);
    bool _activeInTree = false;
    bool _started = false;
};

} // namespace veyrun::engine
