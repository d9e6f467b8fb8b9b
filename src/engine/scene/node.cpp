/*
 * Keeps ownership, life and activity in step as the scene tree changes. Adding, moving, switching
 * or destroying a node ends in `RefreshActivity`, which works out whether it is active and passes
 * a change down to its components and children. Destroying only marks a subtree dead and flags its
 * ancestors; the memory stays until the scene tree follows those flags and detaches the node.
 */
#include "engine/scene/node.h"

#include <algorithm>

#include "base/log.h"
#include "engine/engine.h"

namespace veyrun::engine {

// Also covers objects freed without `Destroy`, so their handles turn null too.
Object::~Object() {
    *_alive = false;
}

TaskHandle Object::Run(Task task) {
    return Engine::Get().Tasks.Run(*this, std::move(task));
}

void Object::StopTasks() {
    Engine::Get().Tasks.StopAll(*this);
}

void Object::SetActiveInTree(bool active) {
    // Calls that change nothing stop here, so `OnEnable` and `OnDisable` alternate.
    if (_activeInTree == active) return;
    _activeInTree = active;
    if (active)
        OnEnable();
    else
        OnDisable();
}

void Component::SetEnabled(bool enabled) {
    _enabled = enabled;
    // There is no owner yet in the component's constructor; `Attach` applies the switch later.
    if (_owner) SetActiveInTree(enabled && _owner->IsActiveInTree());
}

Node::~Node() = default;

Node& Node::Adopt(std::unique_ptr<Node> child) {
    // The reference is to the node itself, not its slot in the list, so it holds even if
    // `OnCreate` adds siblings and the list grows.
    Node& node = *_children.emplace_back(std::move(child));
    node._parent = this;
    node.OnCreate();
    if (!IsAlive()) node.MarkDestroyed();
    // The child may have destroyed descendants before it had a parent, so their mark is carried up
    // now for the freeing walk to find.
    if (node._holdsDestroyed)
        for (Node* ancestor = this; ancestor; ancestor = ancestor->_parent)
            ancestor->_holdsDestroyed = true;
    node.RefreshActivity();
    return node;
}

Component& Node::Attach(std::unique_ptr<Component> component) {
    Component& added = *_components.emplace_back(std::move(component));
    added._owner = this;
    added.OnCreate();
    *added._alive = IsAlive();
    // Read after `OnCreate`, which may have switched the component off; it then never sees
    // `OnEnable` here.
    added.SetActiveInTree(added._enabled && _activeInTree);
    return added;
}

// Needs a parent. The caller takes ownership, and dropping the result frees the whole subtree.
// Activity is left as it was.
std::unique_ptr<Node> Node::Detach() {
    auto& siblings = _parent->_children;
    const auto place = std::ranges::find(siblings, this, &std::unique_ptr<Node>::get);
    std::unique_ptr<Node> self = std::move(*place);
    siblings.erase(place);
    _parent = nullptr;
    return self;
}

void Node::Destroy() {
    if (!IsAlive() || _isRoot) return;
    // Marked before the refresh, so handles are already null when `OnDisable` runs.
    MarkDestroyed();
    for (Node* ancestor = _parent; ancestor; ancestor = ancestor->_parent)
        ancestor->_holdsDestroyed = true;
    RefreshActivity();
}

void Node::DestroyChildren() {
    // Indexed because `OnDisable` may add children, which can move the list's storage; those are
    // destroyed as well.
    for (size_t i = 0; i < _children.size(); ++i)
        _children[i]->Destroy();
}

void Node::MarkDestroyed() {
    *_alive = false;
    for (const auto& component : _components)
        *component->_alive = false;
    for (const auto& child : _children)
        child->MarkDestroyed();
}

void Node::SetActive(bool active) {
    if (_active == active) return;
    _active = active;
    RefreshActivity();
}

void Node::RefreshActivity() {
    // Without a parent only the root can be active, so a subtree built before it is adopted stays
    // quiet.
    const bool active = IsAlive() && _active && (_parent ? _parent->_activeInTree : _isRoot);
    if (active == _activeInTree) return;
    // Callbacks may add nodes or flip the switch again, so the lists are indexed and the state is read afresh.
    SetActiveInTree(active);
    for (size_t i = 0; i < _components.size(); ++i)
        _components[i]->SetActiveInTree(_activeInTree && _components[i]->_enabled);
    for (size_t i = 0; i < _children.size(); ++i)
        _children[i]->RefreshActivity();
}

void Node::SetParent(Node& parent) {
    if (!IsAlive() || !_parent) return;
    // `IsWithin` counts the node itself, so this also refuses a node as its own parent. Either
    // would make the subtree own itself.
    if (parent.IsWithin(*this)) {
        LogError("{} cannot become a child of its own descendant", Path());
        return;
    }
    std::unique_ptr<Node> self = Detach();
    // Placed directly rather than through `Adopt`, which would run `OnCreate` a second time.
    parent._children.push_back(std::move(self));
    _parent = &parent;
    if (!parent.IsAlive()) MarkDestroyed();
    if (_holdsDestroyed)
        for (Node* ancestor = _parent; ancestor; ancestor = ancestor->_parent)
            ancestor->_holdsDestroyed = true;
    RefreshActivity();
}

bool Node::IsWithin(const Node& ancestor) const {
    for (const Node* node = this; node; node = node->_parent)
        if (node == &ancestor) return true;
    return false;
}

int Node::SiblingIndex() const {
    if (!_parent) return 0;
    int index = 0;
    for (const auto& sibling : _parent->_children) {
        if (sibling.get() == this) break;
        // Adds 1 for a living sibling and 0 for one waiting to be freed.
        index += sibling->IsAlive();
    }
    return index;
}

void Node::SetSiblingIndex(int index) {
    Node* parent = _parent;
    if (!parent) return;
    std::unique_ptr<Node> self = Detach();
    auto place = parent->_children.begin();
    // Dead siblings are passed without being counted. Among A, a dead B and C, index 1 lands right
    // after A and index 2 after C; zero or less means first, and too large an index means last.
    for (; place != parent->_children.end() && index > 0; ++place)
        index -= (*place)->IsAlive();
    parent->_children.insert(place, std::move(self));
    _parent = parent;
}

void Node::MoveToFront() {
    // The size counts this node and the dead too, so the index is large enough to reach the end of
    // the list.
    if (_parent) SetSiblingIndex(static_cast<int>(_parent->_children.size()));
}

int Node::ChildCount() const {
    return static_cast<int>(std::ranges::count_if(_children, [](const auto& child) { return child->IsAlive(); }));
}

Node* Node::Find(std::string_view path) const {
    const size_t slash = path.find('/');
    for (const auto& child : _children) {
        if (!child->IsAlive()) continue;
        if (child->Name == path.substr(0, slash)) {
            if (slash == std::string_view::npos) return child.get();
            if (Node* found = child->Find(path.substr(slash + 1))) return found;
        }
        // Tried even after a name match whose remainder was not found, since the full path may
        // still match deeper down.
        if (Node* found = child->Find(path)) return found;
    }
    return nullptr;
}

std::string Node::Path() const {
    // The root's own name is left out: a "Buy" under a "Shop" under the root gives "Shop/Buy".
    return _parent && !_parent->_isRoot ? _parent->Path() + "/" + Name : Name;
}

glm::mat4 Node::WorldMatrix() const {
    return _parent ? _parent->WorldMatrix() * Transform.Matrix() : Transform.Matrix();
}

glm::vec3 Node::WorldPosition() const {
    glm::vec3 position = Transform.Position;
    // Climbs one parent at a time, applying its scale, then its rotation, then its position.
    for (const Node* node = _parent; node; node = node->_parent)
        position = node->Transform.Position + node->Transform.Rotation * (position * node->Transform.Scale);
    return position;
}

glm::quat Node::WorldRotation() const {
    return _parent ? _parent->WorldRotation() * Transform.Rotation : Transform.Rotation;
}

void Node::SetWorldPosition(glm::vec3 position) {
    Transform.Position =
        _parent ? glm::vec3(glm::inverse(_parent->WorldMatrix()) * glm::vec4(position, 1.0f)) : position;
}

void Node::SetWorldRotation(glm::quat rotation) {
    // World rotation is the parent's times the local one, so the parent's inverse goes on the
    // left.
    Transform.Rotation = _parent ? glm::inverse(_parent->WorldRotation()) * rotation : rotation;
}

} // namespace veyrun::engine
