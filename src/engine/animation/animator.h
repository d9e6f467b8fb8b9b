#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/animation/clip.h"
#include "engine/scene/component.h"

namespace veyrun::engine {

class ModelNode;

/// The states of an animator and the ways between them. Its texts are literals.
struct AnimatorGraph {
    struct State {
        std::string_view Name;
        /// The model's clip; the one named like the state when empty.
        std::string_view ClipName = {};
        bool Loops = false;
        /// Plays while nothing happens, as a figure's idle clips do one after another, so that it asks for no more
        /// frames than a loop does.
        bool Ambient = false;
    };

    /// Holds while the parameter has the value. A flag or a fired trigger is 1.
    struct Condition {
        std::string_view Parameter;
        float Value = 1;
    };

    struct Transition {
        /// Empty for any state.
        std::vector<std::string_view> From;
        std::string_view To;
        std::vector<Condition> Conditions = {};
        /// Waits until the clip has played through.
        bool AtEnd = false;
        float FadeSeconds = 0.12f;
    };

    /// The first is where an animator starts.
    std::vector<State> States;
    /// The first that applies is taken.
    std::vector<Transition> Transitions;
};

/// Plays the clips of the `ModelNode` it is added to, as a graph and its parameters direct. It keeps its state while
/// it is switched off. A state whose clip the model lacks holds the rest pose for a moment.
class Animator : public Component {
public:
    /// The graph outlives the animator.
    explicit Animator(const AnimatorGraph& graph) : _graph(graph), _state(&graph.States.front()) {}

    float Speed = 1;
    std::function<void(const Clip::Event& event)> OnEvent;
    /// A state is left, and the next entered, when the fade between them begins.
    std::function<void(std::string_view state)> OnStateExit;
    std::function<void(std::string_view state)> OnStateEnter;

    void SetFloat(std::string_view parameter, float value);
    void SetInteger(std::string_view parameter, int value) { SetFloat(parameter, float(value)); }
    void SetBool(std::string_view parameter, bool value) { SetFloat(parameter, value ? 1.0f : 0.0f); }
    /// Stays fired until a transition uses it.
    void SetTrigger(std::string_view parameter);
    float GetFloat(std::string_view parameter) const;

    /// Goes to a state whatever the transitions say; logs an error for an unknown one.
    void Play(std::string_view state, float fadeSeconds = 0);
    std::string_view CurrentState() const { return _state->Name; }
    bool IsInTransition() const { return _fade < 1; }

private:
    struct Parameter {
        std::string Name;
        float Value = 0;
        bool IsTrigger = false;
    };

    void OnCreate() override;
    void Update() override;
    Parameter& Declare(std::string_view name);
    void RaiseEvents(float from, float to);
    void TakeTransition(bool clipEnded);
    void ApplyPose();

    const AnimatorGraph& _graph;
    const AnimatorGraph::State* _state;
    ModelNode* _model = nullptr;
    const Clip* _clip = nullptr;
    std::vector<Parameter> _parameters;
    std::vector<JointPose> _fadeFrom;
    float _time = 0;
    float _fade = 1;
    float _fadeSeconds = 0;
};

} // namespace veyrun::engine
