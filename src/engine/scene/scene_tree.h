#pragma once

#include <memory>
#include <vector>

#include "engine/scene/node.h"

namespace veyrun::engine {

/// The root node, and the passes of the frame loop over everything under it.
class SceneTree {
public:
    SceneTree();

    Node& Root() { return _root; }

    /// Parents before children, a node before its components. What appears meanwhile joins at `LateUpdate`.
    void Update();
    void LateUpdate();
    /// Calls `OnDestroy` on the nodes destroyed so far and frees them.
    void FreeDestroyed();
    bool HoldsDestroyed() const { return _root._holdsDestroyed; }

private:
    void CollectActive(Node& node);
    void CollectDestroyed(Node& node, std::vector<Node*>& destroyed);
    static void NotifyDestroyed(Node& node);

    Node _root;
    std::vector<Object*> _active;
};

} // namespace veyrun::engine
