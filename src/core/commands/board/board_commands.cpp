/*
 * Changes the board's hexes, embers, delayed effects and rules in Execute and shows the result
 * later in BeginEffects. Several commands note in a member what Execute really did, because the
 * state may already hold the results of later commands when the visuals start. A command that
 * finds nothing to do leaves the board as it was, and its notes keep BeginEffects from showing a
 * change. Scripts are called in the middle of Execute, so whether a call stands before or after a
 * write decides which board they see.
 */
#include "core/commands/board/board_commands.h"

#include "base/log.h"
#include "core/battle/battle_state.h"
#include "core/battle/pawns/pawn_systems.h"
#include "core/commands/display/presenter_managers.h"
#include "core/data/rule_data.h"
#include "core/scripts/delayed_effect.h"

#include <algorithm>
#include <cstdint>
#include <iterator>
#include <ranges>
#include <utility>

namespace veyrun {
namespace {

// Writes one value into the up to six neighbours of the totem, not into its own hex: the totem's
// cell index when it appears, NoTotem when it goes. Neighbours beyond the edge have no cell and
// are skipped.
void SetTotemInfluenceAround(BoardManager& board, HexCoords coords, std::int8_t totemCell) {
    for (const HexCoords offset : DirectionOffsets) {
        if (Board::CoordsValid(coords + offset)) {
            board.TotemInfluence[Board::CoordsToIdx(coords + offset)] = totemCell;
        }
    }
}

} // namespace

void CreateLandshapedFieldCommand::Execute(BattleState& state, CommandContext& ctx) {
    BoardManager& board = state.BoardManager;
    // The validity test comes first, because the others look the hex up on the board. The last one
    // makes repeated shaping by the same side a no-op, and likewise shaping an unshaped hex for
    // the neutral side, as Neutral is the value that unshaped hexes hold.
    _canceled = !Board::CoordsValid(_coords) || board.HasSpawner(_coords) ||
                board.HasFlag(_coords, HexFlags::CantBeShaped) || board.GetShape(_coords) == _player;
    if (_canceled) {
        return;
    }
    _removedLandshaped = board.IsShaped(_coords);
    if (_removedLandshaped) {
        // Must run before the write below: the hex still names its old owner here, and that owner
        // is what the scripts are given.
        state.Scripts().OnHexConverted(state, _coords, board.GetShape(_coords), ctx);
    }
    board.Shaped[Board::CoordsToIdx(_coords)] = _player;
    state.Scripts().OnHexShaped(state, _coords, _player,
                                _player == PlayerId::One ? TargetMask::Friendly : TargetMask::Enemy, ctx);
}

void CreateLandshapedFieldCommand::BeginEffects(PresenterManagers& presenters) {
    // When a hex changes sides, the old owner's visual is removed first and the new one is created
    // after it on the same hex.
    if (_removedLandshaped) {
        presenters.Board().RemoveLandshapedFieldPresenter(_coords);
    }
    // Shaping for the neutral side leaves the hex unshaped.
    if (!_canceled && _player != PlayerId::Neutral) {
        presenters.Board().CreateLandshapedFieldPresenter(_coords, presenters.State().GetPlayer(_player).Faction);
    }
}

void RemoveLandshapedCommand::Execute(BattleState& state, CommandContext& ctx) {
    _removed = state.BoardManager.IsShaped(_coords);
    if (!_removed) {
        return;
    }
    // Clears the hex and keeps the old owner in one step, so the scripts run on a board where the
    // hex is already unshaped and still learn whose it was.
    const PlayerId old = std::exchange(state.BoardManager.Shaped[Board::CoordsToIdx(_coords)], PlayerId::Neutral);
    state.Scripts().OnHexShapeRemoved(state, _coords, old, ctx);
    // Losing a hex of side One raises a second script event, and counts as consumed if the command
    // was created to count it. For a hex of another side the general event above is all.
    if (old == PlayerId::One) {
        state.Scripts().OnPlayerHexShapeCleared(state, _coords, old, ctx);
        if (_incConsumeCounter) {
            state.GameStateManager.IncrementCounter(CounterDefinition::PlayerHexesConsumed);
        }
    }
}

void RemoveLandshapedCommand::BeginEffects(PresenterManagers& presenters) {
    if (_removed) {
        presenters.Board().RemoveLandshapedFieldPresenter(_coords);
    }
}

void CreateSpecialHexCommand::Execute(BattleState& state, CommandContext& ctx) {
    BoardManager& board = state.BoardManager;
    // The last term is the placement itself: SetSpecialHex writes the hex and reports whether it
    // could. It stands last so that it is tried on a valid hex without a special one, and when it
    // fails no flag below is touched.
    _canceled = !Board::CoordsValid(_coords) || board.TryGetSpecialHex(_coords) ||
                !board.SetSpecialHex(Board::CoordsToIdx(_coords), _obj);
    if (_canceled) {
        return;
    }
    const SpecialHexData& record = _obj.Get();
    const auto cell = static_cast<std::int8_t>(Board::CoordsToIdx(_coords));
    // The cell counts as part of the board from now on, even if it was a hole before.
    board.Exists.Set(_coords);
    board.SpecialHex.Set(_coords);
    if (record.Unwalkable) {
        board.Walkable.Clear(_coords);
    }
    // An unwalkable hex is closed to spawning as well. A record with Unwalkable alone therefore
    // clears both Walkable and AllowSpawn, while one with NoSpawn alone can still be walked on.
    if (record.Unwalkable || record.NoSpawn) {
        board.AllowSpawn.Clear(_coords);
    }
    if (record.BlocksLoS) {
        board.Visible.Clear(_coords);
    }
    state.Scripts().OnSpecialHexCreated(state, _obj, _coords, ctx);
    if (record.Type == SpecialHexType::Totem) {
        SetTotemInfluenceAround(board, _coords, cell);
    }
}

void CreateSpecialHexCommand::BeginEffects(PresenterManagers& presenters) {
    if (!_canceled) {
        presenters.Board().CreateSpecialHex(_obj, _coords);
        presenters.Board().UpdateSpawners();
    }
}

void RemoveSpecialHexCommand::Execute(BattleState& state, CommandContext& ctx) {
    BoardManager& board = state.BoardManager;
    // The id is a copy, so it can still supply the record and the script argument after the hex
    // has been cleared below.
    const std::optional<SpecialHexId> id = board.TryGetSpecialHex(_coords);
    if (!id) {
        return;
    }
    _removed = true;
    const SpecialHexData& record = id->Get();
    board.SetSpecialHex(Board::CoordsToIdx(_coords), std::nullopt);
    if (record.Type == SpecialHexType::Totem) {
        SetTotemInfluenceAround(board, _coords, BoardManager::NoTotem);
    }
    // A hex that Unwalkable alone had closed to spawning stays closed, in step with its
    // walkability, which is not given back either.
    if (record.NoSpawn) {
        board.AllowSpawn.Set(_coords);
    }
    board.SpecialHex.Clear(_coords);
    board.Visible.Set(_coords);
    state.Scripts().OnSpecialHexDestroyed(state, *id, _coords, ctx);
}

void RemoveSpecialHexCommand::BeginEffects(PresenterManagers& presenters) {
    if (_removed) {
        presenters.Board().RemoveSpecialHex(_coords);
    }
}

void CreateEmberCommand::Execute(BattleState& state, CommandContext& ctx) {
    if (!Board::CoordsValid(_coords)) {
        return;
    }
    // Taken before a pawn on the hex can consume anything, so the visuals show the embers arriving
    // even if they are used up in the same Execute.
    _newValue = state.BoardManager.AddEmbers(Board::CoordsToIdx(_coords), _count);
    if (state.PredictionLog) {
        state.PredictionLog->EmbersCreated.Set(_coords);
    }
    if (Pawn* pawn = state.PawnsManager.TryGetPawn(_coords)) {
        EmbersSystem::ConsumeEmbers(state, *pawn, ctx);
    } else {
        // Scripts hear of new embers when no pawn stands there to take them.
        state.Scripts().OnEmberCreated(state, _coords, ctx);
    }
}

void CreateEmberCommand::BeginEffects(PresenterManagers& presenters) {
    // Tested again because Execute may have returned early, and a hex off the grid has no cell to
    // show a count on.
    if (Board::CoordsValid(_coords)) {
        presenters.Board().SetEmberCount(Board::CoordsToIdx(_coords), _newValue);
    }
}

void UpdateEmberCommand::Execute(BattleState& state, CommandContext& /*ctx*/) {
    // Scripts run between the change and this command can have left new embers on the hex: show what it holds.
    _count = state.BoardManager.Embers[_hexIdx];
}

void UpdateEmberCommand::BeginEffects(PresenterManagers& presenters) {
    presenters.Board().SetEmberCount(_hexIdx, _count);
}

void SpawnDelayedEffectCommand::Execute(BattleState& state, CommandContext& /*ctx*/) {
    if (state.DelayedEffectManager.HasDelayedEffect(_coords)) {
        LogError("Tried to spawn delayed effect {} on ({}, {}), but the field already has a delayed effect",
                 _id->StringId, _coords.x, _coords.y);
    } else if (Board::CoordsValid(_coords)) {
        // The effect belongs to the side whose turn it is when the command runs, not to one chosen
        // when the command was made.
        state.DelayedEffectManager.Effects.push_back({_delay, state.CurrentPlayerId(), _coords, _id});
        _placed = true;
    }
}

void SpawnDelayedEffectCommand::BeginEffects(PresenterManagers& presenters) {
    // A refused effect's marker would replace the countdown of the effect that stays on the hex.
    if (_placed) {
        presenters.Board().CreateDelayedEffect(_coords, _id, _delay);
        presenters.PlayEffect(_id->OnSpawnVFX, _coords, Direction::Dir1);
        presenters.UI().ShowTutorialBubble(_coords, TutorialPrompt::DelayedEffect, false);
    }
}

void RemoveDelayedEffectCommand::Execute(BattleState& state, CommandContext& /*ctx*/) {
    // The latest effect placed on the hex goes first.
    auto& effects = state.DelayedEffectManager.Effects;
    // The base() of a reverse iterator points one past the element found. With effects on hexes A,
    // B, A, a search for A finds index 2, base() is index 3, and std::prev leads back to index 2.
    // When nothing matches, base() equals begin() and nothing is erased.
    const auto effect = std::ranges::find(effects | std::views::reverse, _coords, &DelayedEffectInstance::Coords);
    if (effect.base() != effects.begin()) {
        effects.erase(std::prev(effect.base()));
    }
}

void RemoveDelayedEffectCommand::BeginEffects(PresenterManagers& presenters) {
    presenters.Board().DestroyDelayedEffect(_coords);
}

void AddEnviroRuleCommand::Execute(BattleState& state, CommandContext& ctx) {
    state.GameStateManager.AddRule(_rule, &ctx);
}

void AddEnviroRuleCommand::BeginEffects(PresenterManagers& presenters) {
    presenters.ShowEnvironmentalRules();
}

void RemoveEnviroRuleCommand::Execute(BattleState& state, CommandContext& /*ctx*/) {
    state.GameStateManager.RemoveRule(_rule);
}

void RemoveEnviroRuleCommand::BeginEffects(PresenterManagers& presenters) {
    presenters.ShowEnvironmentalRules();
}

} // namespace veyrun
