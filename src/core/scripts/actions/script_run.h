#pragma once

#include "base/flags.h"
#include "core/battle/battle_state.h"
#include "core/commands/rule_step.h"
#include "core/scripts/script.h"
#include "core/scripts/script_engine.h"
#include "core/scripts/values/script_value_set.h"

#include <algorithm>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <utility>

namespace veyrun {

inline constexpr int LargestActionAmount = 100'000;

/// What a run has done with the commands that it made, beside holding a step.
enum class RunMarks : std::uint8_t {
    None = 0,
    /// Its lists are made: it has put a command in them.
    Listed = 1,
    /// It has scheduled a command with the one being executed.
    Scheduled = 2,
    /// It has left out a command that only the screen would use.
    LeftOut = 4,
};
VEYRUN_FLAGS(RunMarks)

/// The working state of one run of a script, as its actions see it. Selectors and integers were evaluated before the
/// first action; pawns and directions are looked up when an action asks for them.
struct ScriptRun {
    /// A run given `scheduler`, the context of the command being executed, schedules its simultaneous commands there
    /// as it makes them; one without keeps them in its lists for the caller.
    ScriptRun(const veyrun::Script& script, ScriptContext& context, BattleState& state, const ScriptValueSet* values,
              int runIdx, int activationDepth, CommandContext* scheduler = nullptr)
        : Script(script), Context(context), State(state), Values(values), RunIdx(runIdx),
          ActivationDepth(activationDepth), _scheduler(scheduler) {}
    ScriptRun(const ScriptRun&) = delete;
    ScriptRun& operator=(const ScriptRun&) = delete;
    ~ScriptRun() {
        if (HasAny(_marks, RunMarks::Listed)) _made.~ScriptCommands();
    }

    const veyrun::Script& Script;
    ScriptContext& Context;
    BattleState& State;
    /// Null for a script whose tables are plain: its reference points and constants are read where they stand, which
    /// no action of a run moves, so they read as an evaluation before the first action would have left them; and for
    /// tables whose selections each give a hex or none, read from `Picked`.
    const ScriptValueSet* Values;
    /// Tags the run's stat changes, so that the screen shows them together.
    const int RunIdx;
    const int ActivationDepth;
    /// Where the integers are read while `Values` is null: the constants of plain tables, or the integers as evaluated
    /// for tables whose selectors are all reference points, which are read where they stand.
    const int* Ints = Script.ValueDefinitions.Constants.data();
    /// Where the selections other than the reference points are read while `Values` is null, for tables whose
    /// selections each give a hex or none; null where every selector that a run reads is a reference point, read where
    /// it stands.
    const OneHexSelections* Picked = nullptr;

    /// What the run has made so far, the effect that it holds as a rule step made into its command where it stood.
    ScriptCommands& Commands() {
        if (_held) Settle();
        return Made();
    }
    /// The run's one effect so far, kept as a rule step: only a run that nobody shows holds one, and only while it has
    /// made nothing else for its main list.
    const RuleStep* HeldStep() const { return _held ? &*_held : nullptr; }
    /// What the run has made beside the step that it holds, whose main list is then empty; null for a run that has
    /// made no command beside it, as most runs have not.
    ScriptCommands* CommandsBesideStep() { return HasAny(_marks, RunMarks::Listed) ? &_made : nullptr; }
    /// Whether the run holds a step, has a command in its lists, has scheduled one or has left one out: such a run
    /// counts towards a runaway chain.
    bool Acted() const { return _held || (_marks != RunMarks::None && (_marks != RunMarks::Listed || !_made.Empty())); }
    /// What the run has made, for a caller that schedules it. Its lists say whether a keyword that it activated left
    /// out a command, and its marks whether it left one out itself.
    ScriptCommands TakeCommands() {
        ScriptCommands taken = std::move(Commands());
        taken.LeftOut |= HasAny(_marks, RunMarks::LeftOut);
        taken.Scheduled |= HasAny(_marks, RunMarks::Scheduled);
        return taken;
    }

    PlayerId ThisPlayer() const { return Context.OwnerPlayer(); }
    Player& Owner() const { return State.GetPlayer(ThisPlayer()); }

    /// The integer as evaluated, as conditions read it.
    int RawInt(int index) const { return Values ? Values->Int(index) : Ints[index]; }
    /// An expression may wrap; what an action is handed is small enough to be added to a stat.
    int Int(int index) const { return std::clamp(RawInt(index), -LargestActionAmount, LargestActionAmount); }
    /// In line, as every action on a selection's hexes reads them so, and most read a reference point.
    [[gnu::always_inline]] std::span<const HexCoords> Hexes(int selector) const {
        if (!Values) return ReferencePoint(selector);
        const SelectedHexes& hexes = Values->Selector(selector).Hexes;
        return {hexes.data(), hexes.size()};
    }
    SelectedPawns Pawns(int selector) const {
        if (Values) return Values->Selector(selector).Pawns(State);
        Pawn* pawn = PawnOnFirstHex(selector);
        return pawn ? SelectedPawns{pawn} : SelectedPawns{};
    }
    /// The pawns of `Pawns`, all found before the first is visited.
    template <class Visit>
    void ForEachPawn(int selector, Visit visit) const {
        if (Values) return ForEachSelected(selector, visit);
        // A reference point is one hex, so it yields its pawn as a selection of one hex does.
        if (Pawn* pawn = PawnOnFirstHex(selector)) visit(*pawn);
    }
    Pawn* PawnAt(HexCoords hex) const { return State.PawnsManager.TryGetPawn(hex); }

    std::optional<HexCoords> FirstHex(int selector) const {
        return Hexes(selector).empty() ? std::nullopt : std::optional(Hexes(selector).front());
    }

    [[gnu::always_inline]] Pawn* PawnOnFirstHex(int selector) const {
        const std::span<const HexCoords> hexes = Hexes(selector);
        return hexes.empty() ? nullptr : PawnAt(hexes.front());
    }

    /// The facing for something on `hex`, which stands in for the run's target.
    Direction Facing(int direction, HexCoords hex) const {
        SelectorContextValues points = Context.Values;
        points.Target = hex;
        return GetDirection(DirectionAt(direction), points, State);
    }

    HexCoords PushOffset(int direction, HexCoords pushed) const {
        return GetPushOffset(DirectionAt(direction), Context.Values, pushed, State);
    }

    void IncreaseAchievementCounter(AchievementCounterId counter, int amount) {
        if (State.AddToAchievementCounter(counter, amount)) Unlock(counter);
    }

    /// The selection of a selector while `Values` is null: one of the run's reference points, or one that `Picked`
    /// holds. Only a selector of another kind looks at `Picked`, so a run on the reference points pays for no test.
    [[gnu::always_inline]] std::span<const HexCoords> ReferencePoint(int selector) const {
        const auto point = veyrun::ReferencePoint(
            Script.ValueDefinitions.Selectors[static_cast<std::size_t>(selector)].Type, Context.Values);
        return point ? *point : Picked->Of(selector);
    }

    DirectionDefinition DirectionAt(int index) const {
        return Script.ValueDefinitions.Directions[static_cast<std::size_t>(index)];
    }

    template <class Command, class... Args>
    void Add(Args&&... args) {
        if (Makes<Command>()) Append(Commands().Main, MakeCommand<Command>(std::forward<Args>(args)...));
    }

    /// The command of the step that `make` returns at the end of the main list. A run that nobody shows keeps a first
    /// one as the step itself, made where the run keeps it, which its transaction then holds with no command made.
    template <class Make>
    void AddStep(Make make) {
        if (State.Unseen && !_held && (!HasAny(_marks, RunMarks::Listed) || _made.Main.empty())) {
            _held.emplace(StepFrom<Make>{make});
        } else {
            AddCommandOf(make());
        }
    }

    /// Ahead of everything that the main list holds so far.
    template <class Command, class... Args>
    void AddFirst(Args&&... args) {
        if (Makes<Command>()) {
            CommandList& main = Commands().Main;
            main.insert(main.begin(), MakeCommand<Command>(std::forward<Args>(args)...));
        }
    }

    /// Scheduled at once where the run has a scheduler, unless its list already holds some, which go first.
    template <class Command, class... Args>
    void AddSimultaneous(Args&&... args) {
        if (!Makes<Command>()) return;
        if (_scheduler && (!HasAny(_marks, RunMarks::Listed) || _made.Simultaneous.empty())) {
            _scheduler->ScheduleSimultanousWithCurrent(MakeCommand<Command>(std::forward<Args>(args)...));
            _marks |= RunMarks::Scheduled;
        } else {
            Append(Made().Simultaneous, MakeCommand<Command>(std::forward<Args>(args)...));
        }
    }

    /// A run makes a command or two, so a list takes room for a few at once rather than growing one by one.
    static void Append(CommandList& list, CommandPtr command) {
        if (list.capacity() == 0) list.reserve(FewCommands);
        list.push_back(std::move(command));
    }
    static constexpr std::size_t FewCommands = 4;

    /// Commands that only the screen uses are made only where the run will be shown.
    template <class Command>
    bool Makes() {
        if constexpr (ShownOnly<Command>) {
            if (State.Unseen) {
                _marks |= RunMarks::LeftOut;
                return false;
            }
        }
        return true;
    }

private:
    /// Turns into the step that `Make` returns, so that the step is made in its place rather than copied there.
    template <class Make>
    struct StepFrom {
        Make& make;
        operator RuleStep() const { return make(); }
    };

    /// The selection's pawns, for a run whose tables were evaluated. Out of line, so that a run on the reference
    /// points, as most keyword scripts are, gives its actions no frame for a selection.
    template <class Visit>
    [[gnu::noinline]] void ForEachSelected(int selector, Visit visit) const {
        Values->Selector(selector).ForEachPawn(State, visit);
    }

    /// Out of line, so that an action whose run holds its step needs no frame for the command.
    [[gnu::noinline]] void AddCommandOf(const RuleStep& step) { Append(Commands().Main, step.MakeCommand()); }

    /// Makes the command that unlocks the counter's achievement. Out of line, so that an increase that unlocks nothing,
    /// as nearly all do, holds no command.
    [[gnu::cold]] void Unlock(AchievementCounterId counter);

    [[gnu::noinline]] void Settle() {
        Append(Made().Main, _held->MakeCommand());
        _held.reset();
    }

    /// The run's lists, made in place with the first command that the run puts in them, so that a run that lists
    /// nothing, as most do, neither makes nor drops them.
    ScriptCommands& Made() {
        if (!HasAny(_marks, RunMarks::Listed)) {
            std::construct_at(&_made);
            _marks |= RunMarks::Listed;
        }
        return _made;
    }

    CommandContext* const _scheduler;
    union {
        ScriptCommands _made;
    };
    /// Beside the lists, so that a run makes no lists only to say that it scheduled or left out a command.
    RunMarks _marks = RunMarks::None;
    std::optional<RuleStep> _held;
};

using ActionType = ScriptAction::ActionType;
using ActionArgs = ScriptAction::ActionArguments;
using ActionFunction = void (*)(ScriptRun& run, const ActionArgs& args);

struct ActionHandler {
    ActionType Type;
    ActionFunction Run;
};

/// The actions by family, a source file each. "core/scripts/parser/script_words.cpp" says what each slot holds.
std::span<const ActionHandler> CombatActions();
std::span<const ActionHandler> MovementActions();
std::span<const ActionHandler> PawnActions();
std::span<const ActionHandler> CardActions();
std::span<const ActionHandler> BoardActions();
std::span<const ActionHandler> BattleActions();
std::span<const ActionHandler> BossActions();

} // namespace veyrun
