#pragma once

#include "core/battle/battle_state.h"
#include "core/scripts/script.h"
#include "core/scripts/script_engine.h"
#include "core/scripts/values/script_value_set.h"

#include <algorithm>
#include <optional>
#include <span>
#include <utility>

namespace veyrun {

inline constexpr int LargestActionAmount = 100'000;

/// The working state of one run of a script, as its actions see it. Selectors and integers were evaluated before the
/// first action; pawns and directions are looked up when an action asks for them.
struct ScriptRun {
    const veyrun::Script& Script;
    ScriptContext& Context;
    BattleState& State;
    const ScriptValueSet& Values;
    /// Tags the run's stat changes, so that the screen shows them together.
    const int RunIdx;
    const int ActivationDepth;
    ScriptCommands Commands{};

    PlayerId ThisPlayer() const { return Context.OwnerPlayer(); }
    Player& Owner() const { return State.GetPlayer(ThisPlayer()); }

    /// An expression may wrap; what an action is handed is small enough to be added to a stat.
    int Int(int index) const { return std::clamp(Values.Int(index), -LargestActionAmount, LargestActionAmount); }
    const SelectedHexes& Hexes(int selector) const { return Values.Selector(selector).Hexes; }
    SelectedPawns Pawns(int selector) const { return Values.Selector(selector).Pawns(State); }
    /// The pawns of `Pawns`, all found before the first is visited.
    template <class Visit>
    void ForEachPawn(int selector, Visit visit) const {
        Values.Selector(selector).ForEachPawn(State, visit);
    }
    Pawn* PawnAt(HexCoords hex) const { return State.PawnsManager.TryGetPawn(hex); }

    std::optional<HexCoords> FirstHex(int selector) const {
        return Hexes(selector).empty() ? std::nullopt : std::optional(Hexes(selector).front());
    }

    Pawn* PawnOnFirstHex(int selector) const {
        const auto hex = FirstHex(selector);
        return hex ? PawnAt(*hex) : nullptr;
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
        if (CommandPtr unlock = State.IncreaseAchievementCounter(counter, amount))
            Commands.Main.push_back(std::move(unlock));
    }

    DirectionDefinition DirectionAt(int index) const {
        return Script.ValueDefinitions.Directions[static_cast<std::size_t>(index)];
    }

    template <class Command, class... Args>
    void Add(Args&&... args) {
        if (Makes<Command>()) Commands.Main.push_back(MakeCommand<Command>(std::forward<Args>(args)...));
    }

    /// Ahead of everything that the main list holds so far.
    template <class Command, class... Args>
    void AddFirst(Args&&... args) {
        if (Makes<Command>())
            Commands.Main.insert(Commands.Main.begin(), MakeCommand<Command>(std::forward<Args>(args)...));
    }

    template <class Command, class... Args>
    void AddSimultaneous(Args&&... args) {
        if (Makes<Command>()) Commands.Simultaneous.push_back(MakeCommand<Command>(std::forward<Args>(args)...));
    }

    /// Commands that only the screen uses are made only where the run will be shown.
    template <class Command>
    bool Makes() {
        if constexpr (ShownOnly<Command>) {
            if (State.Unseen) {
                Commands.LeftOut = true;
                return false;
            }
        }
        return true;
    }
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
