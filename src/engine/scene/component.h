#pragma once

#include "engine/scene/object.h"

namespace veyrun::engine {

class Node;

/// A behaviour hung on a node with `Node::AddComponent`; it lives as long as the node.
class Component : public Object {
public:
    /// Available from `OnCreate` on, not in the constructor.
    Node& Owner() const { return *_owner; }

    bool IsEnabled() const { return _enabled; }
    void SetEnabled(bool enabled);

private:
    friend class Node;

    Node* _owner = nullptr;
    bool _enabled = true;
};

} // namespace veyrun::engine
