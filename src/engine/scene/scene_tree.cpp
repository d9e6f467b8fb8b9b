/*
 * Drives the callbacks of the tree's objects from flat lists of the active ones, gathered anew for
 * each pass. Callbacks can change the tree freely, because destroyed nodes keep their memory until
 * `FreeDestroyed`, which must not run during a pass.
 */
#include "engine/scene/scene_tree.h"

#include <utility>

namespace veyrun::engine {

SceneTree::SceneTree() {
    _root._isRoot = true;
    _root.RefreshActivity();
}

void SceneTree::Update() {
    _active.clear();
    CollectActive(_root);
    // Activity is checked again, since an earlier callback may have switched the object off. All
    // the starts come before the first update.
    for (Object* object : _active)
        if (object->_activeInTree && !std::exchange(object->_started, true)) object->Start();
    for (Object* object : _active)
        if (object->_activeInTree && object->_started) object->Update();
}

void SceneTree::LateUpdate() {
    // Collected again, so that what was shown during this frame is in place before it is first drawn.
    _active.clear();
    CollectActive(_root);
    for (Object* object : _active)
        if (object->_activeInTree && !std::exchange(object->_started, true)) object->Start();
    for (Object* object : _active)
        if (object->_activeInTree && object->_started) object->LateUpdate();
}

void SceneTree::CollectActive(Node& node) {
    _active.push_back(&node);
    for (const auto& component : node._components)
        _active.push_back(component.get());
    // Disabled components are listed too and skipped by the loops, but inactive children are left
    // out with their subtrees.
    for (const auto& child : node._children)
        if (child->_activeInTree) CollectActive(*child);
}

void SceneTree::FreeDestroyed() {
    std::vector<Node*> destroyed;
    CollectDestroyed(_root, destroyed);
    // Everyone is notified before anything is freed, so `OnDestroy` can still reach other dying
    // nodes.
    for (Node* node : destroyed)
        NotifyDestroyed(*node);
    for (Node* node : destroyed)
        node->Detach();
}

void SceneTree::CollectDestroyed(Node& node, std::vector<Node*>& destroyed) {
    // Subtrees without the flag are skipped. It is cleared before the callbacks, so a `Destroy`
    // made in `OnDestroy` raises it for the next call.
    if (!std::exchange(node._holdsDestroyed, false)) return;
    for (const auto& child : node._children) {
        if (child->IsAlive())
            CollectDestroyed(*child, destroyed);
        else
            destroyed.push_back(child.get());
    }
}

void SceneTree::NotifyDestroyed(Node& node) {
    static_cast<Object&>(node).OnDestroy();
    for (size_t i = 0; i < node._components.size(); ++i)
        static_cast<Object&>(*node._components[i]).OnDestroy();
    for (size_t i = 0; i < node._children.size(); ++i)
        NotifyDestroyed(*node._children[i]);
}

} // namespace veyrun::engine
