#pragma once

#include <concepts>
#include <memory>
#include <ranges>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/scene/component.h"
#include "engine/scene/object.h"
#include "engine/scene/transform.h"

namespace veyrun::engine {

class Widget;

/// One place in the scene tree; it owns its children and components. Derive from it for things with a subtree of
/// their own: the constructor may already add children and components.
class Node : public Object {
public:
    ~Node() override;

    std::string Name;
    engine::Transform Transform;

    /// Builds a `T` from `args` as the last child.
    template <std::derived_from<Node> T = Node, class... Args>
    T& Add(std::string name, Args&&... args) {
        auto child = std::make_unique<T>(std::forward<Args>(args)...);
        static_cast<Node&>(*child).Name = std::move(name);
        return static_cast<T&>(Adopt(std::move(child)));
    }
    Node& Adopt(std::unique_ptr<Node> child);

    template <std::derived_from<Component> T, class... Args>
    T& AddComponent(Args&&... args) {
        return static_cast<T&>(Attach(std::make_unique<T>(std::forward<Args>(args)...)));
    }

    /// Switches the node off and voids its handles, tasks and tweens at once; it is freed at the end of the frame,
    /// so this is safe inside its own callbacks.
    void Destroy();
    void DestroyChildren();

    /// The node's own switch; see `IsActiveInTree` for whether it takes part in the frame.
    bool IsActive() const { return _active; }
    void SetActive(bool active);

    Node* Parent() const { return _parent; }
    /// Moves the node to the end of another parent's children, keeping its local transform.
    void SetParent(Node& parent);
    bool IsWithin(const Node& ancestor) const;
    int SiblingIndex() const;
    void SetSiblingIndex(int index);
    void MoveToFront();

    /// The living children, in order, as `Node&`. Do not add or move children while walking them.
    auto Children() const {
        return _children | std::views::filter([](const auto& child) { return child->IsAlive(); }) |
               std::views::transform([](const auto& child) -> Node& { return *child; });
    }
    int ChildCount() const;

    /// The first descendant of that name, depth first; "Shop/Buy" finds a "Buy" at any depth under a "Shop".
    Node* Find(std::string_view path) const;
    template <class T>
    T* Find(std::string_view path) const {
        return dynamic_cast<T*>(Find(path));
    }
    /// The names from the root down, joined by slashes.
    std::string Path() const;

    /// This node if it is a `T`, else its first component that is.
    template <class T>
    T* Get() {
        if (auto* self = dynamic_cast<T*>(this)) return self;
        for (const auto& component : _components)
            if (auto* match = dynamic_cast<T*>(component.get())) return match;
        return nullptr;
    }
    template <class T>
    T* GetInParents() {
        for (Node* node = this; node; node = node->_parent)
            if (T* match = node->Get<T>()) return match;
        return nullptr;
    }
    template <class T>
    T* GetInChildren() {
        if (T* match = Get<T>()) return match;
        for (const auto& child : _children)
            if (T* match = child->IsAlive() ? child->template GetInChildren<T>() : nullptr) return match;
        return nullptr;
    }
    /// Calls `visit(Node&)` for this node and every living descendant, parents first.
    template <class Visitor>
    void ForEachNode(Visitor&& visit) {
        visit(*this);
        for (size_t i = 0; i < _children.size(); ++i)
            if (_children[i]->IsAlive()) _children[i]->ForEachNode(visit);
    }

    glm::mat4 WorldMatrix() const;
    glm::vec3 WorldPosition() const;
    glm::quat WorldRotation() const;
    void SetWorldPosition(glm::vec3 position);
    void SetWorldRotation(glm::quat rotation);

private:
    friend class SceneTree;
    friend class Widget;
    friend class Canvas;

    Component& Attach(std::unique_ptr<Component> component);
    std::unique_ptr<Node> Detach();
    void RefreshActivity();
    void MarkDestroyed();

    Node* _parent = nullptr;
    std::vector<std::unique_ptr<Component>> _components;
    std::vector<std::unique_ptr<Node>> _children;
    bool _active = true;
    bool _isRoot = false;
    bool _isWidget = false;
    /// Some descendant waits to be freed.
    bool _holdsDestroyed = false;
};

} // namespace veyrun::engine
