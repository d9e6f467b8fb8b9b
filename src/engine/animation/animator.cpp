/*
 * Runs a state machine over a model's clips. Each `Update` advances the clip time, writes the
 * sampled pose into the model, raises the events passed on the way and then looks for a
 * transition. State changes go through `Play`, which keeps the pose shown at that moment as the
 * start of the fade. `OnCreate` has to run before `Play` or `Update`, since it sets the model and
 * the clip they use; parameters can be set earlier.
 */
#include "engine/animation/animator.h"

#include <algorithm>

#include "base/log.h"
#include "engine/engine.h"
#include "engine/render/world/drawables.h"

namespace veyrun::engine {
namespace {

const Clip* ClipOf(const Model& model, const AnimatorGraph::State& state) {
    static const Clip rest{.Seconds = 0.3f};
    const Clip* clip = model.FindClip(state.ClipName.empty() ? state.Name : state.ClipName);
    return clip ? clip : &rest;
}

/// The callback may replace itself.
template <typename Argument>
void Call(std::function<void(Argument)> callback, Argument argument) {
    // `callback` is a copy, so it stays alive while it runs even if it assigns a new function to
    // the member it came from.
    if (callback) callback(argument);
}

} // namespace

void Animator::OnCreate() {
    // The cast to a reference throws if the owner is not a `ModelNode`.
    _model = &dynamic_cast<ModelNode&>(Owner());
    _clip = ClipOf(*_model->Model, *_state);
    _fadeFrom = _model->Pose;
    for (const auto& transition : _graph.Transitions)
        for (const auto& condition : transition.Conditions)
            Declare(condition.Parameter);
    ApplyPose();
}

// The reference holds only until another name is added, which may move the vector's contents.
Animator::Parameter& Animator::Declare(std::string_view name) {
    const auto known = std::ranges::find(_parameters, name, &Parameter::Name);
    return known != _parameters.end() ? *known : _parameters.emplace_back(Parameter{std::string(name)});
}

void Animator::SetFloat(std::string_view parameter, float value) {
    Declare(parameter).Value = value;
}

void Animator::SetTrigger(std::string_view parameter) {
    Parameter& trigger = Declare(parameter);
    trigger.Value = 1;
    trigger.IsTrigger = true;
}

float Animator::GetFloat(std::string_view parameter) const {
    const auto known = std::ranges::find(_parameters, parameter, &Parameter::Name);
    return known == _parameters.end() ? 0 : known->Value;
}

void Animator::Play(std::string_view state, float fadeSeconds) {
    const auto next = std::ranges::find(_graph.States, state, &AnimatorGraph::State::Name);
    if (next == _graph.States.end()) return LogError("{} has no animation state {}", Owner().Name, state);
    // Runs while `_state` is still the old one; the enter callback runs once the new state is
    // fully set up.
    Call<std::string_view>(OnStateExit, _state->Name);
    _state = &*next;
    _clip = ClipOf(*_model->Model, *_state);
    _time = 0;
    // Copies what is on screen, so a fade that is cut short by another continues without a jump.
    _fadeFrom = _model->Pose;
    _fadeSeconds = fadeSeconds;
    // Without a fade this is 1 at once, which keeps `Update` from dividing by a zero
    // `_fadeSeconds`.
    _fade = fadeSeconds > 0 ? 0 : 1;
    ApplyPose();
    Call<std::string_view>(OnStateEnter, _state->Name);
}

void Animator::Update() {
    const float seconds = Time().Delta * Speed;
    const float before = _time;
    // Counted in clip lengths: 0.1 seconds of a 0.5 second clip add 0.2. A loop lets it grow past
    // 1, and its whole part counts the rounds.
    const float after = _time += seconds / _clip->Seconds;
    if (_fade < 1) _fade = std::min(1.0f, _fade + seconds / _fadeSeconds);
    // A blow, a hop or a fade between clips wants every frame while it plays; an idle is ambient, and so is the last
    // pose of a clip that has played through.
    if (_fade < 1 || (!_state->Loops && !_state->Ambient && before < 1)) Engine::Get().KeepLively();
    ApplyPose();
    RaiseEvents(before, after);
    // An event callback may have destroyed the owner. A loop ends only in the frame that crosses a
    // whole number, whereas a clip that plays once counts as ended in every frame after its end.
    if (Owner().IsAlive()) TakeTransition(_state->Loops ? std::floor(_time) > std::floor(before) : _time >= 1);
}

void Animator::RaiseEvents(float from, float to) {
    for (const Clip::Event& event : _clip->Events) {
        // For a loop, the first occurrence at or after `from`. From 1.9 to 2.1, an event at 0.05
        // gives ceil(1.85) + 0.05 = 2.05 and fires. The range excludes `to`, so an event exactly
        // between two frames fires once.
        const float next = _state->Loops ? std::ceil(from - event.Time) + event.Time : event.Time;
        if (from <= next && next < to) Call<const Clip::Event&>(OnEvent, event);
    }
}

void Animator::TakeTransition(bool clipEnded) {
    const auto holds = [this](const AnimatorGraph::Condition& condition) {
        // An exact comparison, which suits flags, triggers and whole numbers.
        return GetFloat(condition.Parameter) == condition.Value;
    };
    for (const auto& transition : _graph.Transitions) {
        if (transition.AtEnd && !clipEnded) continue;
        if (!transition.From.empty() && std::ranges::count(transition.From, _state->Name) == 0) continue;
        if (!std::ranges::all_of(transition.Conditions, holds)) continue;
        // Only the transition taken uses up its triggers; one held back by another condition
        // leaves them fired.
        for (const auto& condition : transition.Conditions)
            if (Parameter& used = Declare(condition.Parameter); used.IsTrigger) used.Value = 0;
        return Play(transition.To, transition.FadeSeconds);
    }
}

void Animator::ApplyPose() {
    std::vector<JointPose>& pose = _model->Pose;
    _clip->Sample(_state->Loops ? _time - std::floor(_time) : std::min(_time, 1.0f), pose);
    // `Sample` has overwritten the pose with the new clip alone, and the fade mixes the saved pose
    // back in. Both need the same number of joints.
    if (_fade >= 1) return;
    const float share = glm::smoothstep(0.0f, 1.0f, _fade);
    for (size_t joint = 0; joint < pose.size(); ++joint)
        for (size_t i = 0; i < JointPose::ChannelCount; ++i)
            pose[joint].Values[i] = std::lerp(_fadeFrom[joint].Values[i], pose[joint].Values[i], share);
}

} // namespace veyrun::engine
