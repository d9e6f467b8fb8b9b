/*
 * Turns requests for a pawn's animations into parameters of an animator, whose graph decides when
 * each is played. A request stays set until the state that answers it is entered, so one made
 * during another animation waits its turn. Entering an attack also leaves a blow pending, which
 * the clip's event or the end of the state delivers, whichever comes first. Spellcasts and phasing
 * instead hold a parameter until a later call releases it.
 */
#include "game/presentation/stage/pawn_animation_controller.h"

#include <algorithm>
#include <array>
#include <iterator>

#include "engine/render/world/drawables.h"
#include "engine/scene/node.h"
#include "game/presentation/scene_components.h"

namespace veyrun {
namespace {

const std::vector<std::string_view> IdleStates{"idle", "idle1", "idle2"};

const std::vector<std::string_view> Moods{"happy", "sad", "amazed", "upset"};

// Appends the lists in the order given, which keeps the transitions in the order they are written
// in. The element type is that of the first list.
template <typename First, typename... Lists>
std::vector<typename First::value_type> Joined(const First& first, const Lists&... lists) {
    std::vector<typename First::value_type> all(std::begin(first), std::end(first));
    (all.insert(all.end(), std::begin(lists), std::end(lists)), ...);
    return all;
}

// Built at the first call and then shared by every pawn, so it must hold nothing that belongs to a
// single one.
const engine::AnimatorGraph& PawnGraph() {
    // The states from which an action may begin. An attack or a hit is not among them, so a
    // request made meanwhile waits for the return to idle.
    static const std::vector<std::string_view> ready =
        Joined(IdleStates, Moods, std::array<std::string_view, 2>{"cast", "release"});
    // `counter` is listed ahead of `attack`, whose one condition also holds when both parameters
    // are set. `hidden` is left only once `phasedOut` is 0 again.
    static const engine::AnimatorGraph graph{
        .States = {{"summon"},
                   {.Name = "idle", .Ambient = true},
                   {.Name = "idle1", .Ambient = true},
                   {.Name = "idle2", .Ambient = true},
                   {"attack"},
                   {"counter"},
                   {"hit-react", "hit"},
                   {"backstab"},
                   {"cast", "", true},
                   {"release"},
                   {"phase_out"},
                   {"hidden", "", true},
                   {"phase_in"},
                   {"happy", "", true},
                   {"sad", "", true},
                   {"amazed", "", true},
                   {"upset", "", true}},
        .Transitions = Joined(
            std::vector<engine::AnimatorGraph::Transition>{
                {{}, "summon", {{"restartSummon"}}, false, 0},
                {ready, "counter", {{"attack"}, {"counterattack"}}},
                {ready, "attack", {{"attack"}}},
                {ready, "hit-react", {{"hitReact"}}, false, 0.04f},
                {ready, "backstab", {{"hitBackstab"}}, false, 0.04f},
                {ready, "phase_out", {{"phasedOut"}}},
                {ready, "release", {{"completeSpellcast"}}},
                {{"cast"}, "idle", {{"cancelSpellcast"}}, false, 0.25f},
                {IdleStates, "cast", {{"preparingSpellcast"}}, false, 0.25f}},
            MoodTransitions(Joined(IdleStates, Moods)),
            std::vector<engine::AnimatorGraph::Transition>{
                {IdleStates, "idle1", {{"idle", 1}}, true, 0},
                {IdleStates, "idle2", {{"idle", 2}}, true, 0},
                {IdleStates, "idle", {}, true, 0},
                {{"phase_out"}, "hidden", {}, true, 0},
                {{"hidden"}, "phase_in", {{"phasedOut", 0}}, false, 0},
                {{"summon", "attack", "counter", "hit-react", "backstab", "release", "phase_in"}, "idle", {}, true}})};
    return graph;
}

bool IsIdleState(std::string_view state) {
    return std::ranges::count(IdleStates, state) > 0;
}

} // namespace

std::vector<engine::AnimatorGraph::Transition> MoodTransitions(const std::vector<std::string_view>& resting) {
    std::vector<engine::AnimatorGraph::Transition> transitions;
    // The index is also the value of the `mood` parameter that leads to the state, so the order of
    // `MoodStates` matters.
    for (int mood = 0; mood < std::ssize(MoodStates); ++mood) {
        const std::string_view state = MoodStates[mood];
        // Back to idle only from a mood, so that the idle keeps its own variants.
        std::vector<std::string_view> from;
        // A state is left out of its own sources, or it would keep restarting while the parameter
        // holds. For the pawn's graph, `happy` is reached from the three idles and the other three
        // moods.
        for (const std::string_view other : state == MoodStates[0] ? Moods : resting)
            if (other != state) from.push_back(other);
        transitions.push_back({from, state, {{"mood", float(mood)}}, false, 0.3f});
    }
    return transitions;
}

void PawnAnimationController::OnCreate() {
    _animator = &Owner().AddComponent<engine::Animator>(PawnGraph());
    _animator->OnStateEnter = [this](std::string_view state) { OnStateEnter(state); };
    // Leaving a state delivers a blow still pending, so an attack that is cut short, or whose clip
    // has no event, still reports its hit.
    _animator->OnStateExit = [this](std::string_view) { Hitted(); };
    // The model's cued effects wait for its clips' events.
    auto& effects = Owner().AddComponent<AnimationTriggeredVFX>();
    // On an owner that is not a model the list stays empty, and a cue would only be logged.
    if (const auto* model = dynamic_cast<const engine::ModelNode*>(&Owner())) effects.VFX = model->CuedEffects;
    _animator->OnEvent = [this, &effects](const engine::Clip::Event& event) {
        if (event.Name == "Hitted")
            Hitted();
        else if (event.Name == "TriggerVFX")
            effects.TriggerVFX(event.Argument);
        else if (event.Name == "StopVFX")
            effects.StopVFX(event.Argument);
    };
}

void PawnAnimationController::OnStateEnter(std::string_view state) {
    // Each request is used up by the state that plays it, so that several made at once are all played in turn.
    if (state == "attack" || state == "counter") {
        _animator->SetBool("attack", false);
        _blowPending = true;
    } else if (state == "hit-react") {
        _animator->SetBool("hitReact", false);
        // Entering `counter` does not clear this one; it is reset here or by the next attack or
        // hit request.
        _animator->SetBool("counterattack", false);
    } else if (state == "backstab") {
        _animator->SetBool("hitBackstab", false);
    } else if (state == "cast") {
        // Drops a cancel left over from before this cast, which would otherwise end it at once.
        _animator->SetBool("cancelSpellcast", false);
    } else if (IsIdleState(state)) {
        // Chosen on each entry to an idle: rolls 0 to 59 give the plain one, 60 to 79 the first
        // variant and 80 to 99 the second.
        const int roll = _random.NextInt(100);
        _animator->SetInteger("idle", roll < 60 ? 0 : roll < 80 ? 1 : 2);
    }
}

void PawnAnimationController::Hitted() {
    // The flag is cleared before the callback runs, so the event and the exit of one attack report
    // a single hit.
    if (!std::exchange(_blowPending, false)) return;
    // Called through a copy, so the callback may replace `OnHit` while it runs.
    if (const auto callback = OnHit) callback();
}

void PawnAnimationController::PlayAttack(bool withCounterattackReaction) {
    _animator->SetBool("attack", true);
    // Set either way, so a plain attack also clears a counter asked for earlier.
    _animator->SetBool("counterattack", withCounterattackReaction);
}

void PawnAnimationController::PlayHitReact() {
    _animator->SetBool("hitReact", true);
    _animator->SetBool("counterattack", false);
}

void PawnAnimationController::PlayBackstab() {
    _animator->SetBool("hitBackstab", true);
}

void PawnAnimationController::PlayPhaseOut() {
    // No state clears this parameter; it keeps the pawn hidden until `PlayPhaseIn`.
    _animator->SetBool("phasedOut", true);
}

void PawnAnimationController::PlayPhaseIn() {
    _animator->SetBool("phasedOut", false);
}

void PawnAnimationController::BeginSpellcast() {
    _showingSpellcast = true;
    _animator->SetBool("preparingSpellcast", true);
}

void PawnAnimationController::CancelSpellcast() {
    // Without a spellcast being shown, a cancel is ignored and leaves no trigger behind.
    if (!std::exchange(_showingSpellcast, false)) return;
    _animator->SetTrigger("cancelSpellcast");
    // Cleared along with the cancel, or the idle would lead straight back into the cast.
    _animator->SetBool("preparingSpellcast", false);
}

// Unlike a cancel, it needs no cast begun before: `release` can be reached from the idles and
// moods as well.
void PawnAnimationController::CompleteSpellcast() {
    _showingSpellcast = false;
    _animator->SetTrigger("completeSpellcast");
    _animator->SetBool("preparingSpellcast", false);
}

void PawnAnimationController::RestartSummonAnimation() {
    _animator->SetTrigger("restartSummon");
}

void PawnAnimationController::SkipSummon() {
    _animator->Play("idle");
}

bool PawnAnimationController::IsPhasedOut() const {
    // Still false while the animator blends, so a true answer means the change is over.
    return _animator->CurrentState() == "hidden" && !_animator->IsInTransition();
}

bool PawnAnimationController::IsIdle() const {
    // Any of the three idles counts, but a mood does not.
    return IsIdleState(_animator->CurrentState()) && !_animator->IsInTransition();
}

} // namespace veyrun
