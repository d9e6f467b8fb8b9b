/*
 * Carries a battle from turn to turn. EndTurnCommand settles the side that is finishing and, as
 * its last step, makes the next side current; StartTurnCommand then acts for whichever side is
 * current, and a new round begins when that is the human. Execute changes the battle and leaves
 * notes in members, such as the mulligan limit or the spawners used, from which BeginEffects
 * drives the views. The first round offers a mulligan in place of the usual draw, and the turn
 * controls come back once it is confirmed. Enemy cards and spawner waves hang on the enemy's turn.
 */
#include "core/commands/flow/turn_commands.h"

#include "core/battle/battle_state.h"
#include "core/battle/pawns/pawn_systems.h"
#include "core/commands/board/board_commands.h"
#include "core/commands/display/command_display_dispatcher.h"
#include "core/commands/display/presentation_commands.h"
#include "core/commands/display/presenter_managers.h"
#include "core/commands/flow/game_manager.h"
#include "core/commands/pawns/spawn_commands.h"
#include "core/data/game_constants.h"
#include "core/data/static_data.h"
#include "core/util/arrays.h"

#include <algorithm>

namespace veyrun {
namespace {

// The slot is unlocked before the refill, so it already counts this round: if 3 slots become 4,
// mana becomes 4. Mana is set and not added, so what was left over is lost.
void RefreshForNewRound(Player& player) {
    if (player.IncrementMana) {
        player.UnlockManaSlots(1);
    }
    player.Mana = player.ManaSlots;
    std::ranges::fill(player.CommanderSkillsUsed, false);
    player.LastSpellUsedThisTurn = nullptr;
    player.LastSpellUsesLastSpell = false;
}

void CheckTurnStart(BattleState& state, CommandContext& ctx) {
    state.GameStateManager.UpdateObjectives();
    // A side without pawns has lost its hero too, so the update above has ended the battle already unless hero deaths
    // are ignored; a second end command would show the end screen and hand out the rewards twice.
    if (state.CurrentPlayerId() == PlayerId::One && state.HumanPlayer().Pawns.empty() && !state.GameFinished) {
        state.GameStateManager.FinishBattle(/*victory=*/false, /*defeat=*/true);
    }
    if (state.CurrentPlayerId() == PlayerId::Two) {
        state.PawnsManager.TickPhaseIn(state.TurnCounter.RoundNumber, ctx);
    }
}

// The order is One, Two, Neutral, One. The neutral side is passed over while it has no pawns,
// which is looked at when the enemy's turn ends.
PlayerId NextPlayer(const BattleState& state) {
    if (state.CurrentPlayerId() == PlayerId::One) {
        return PlayerId::Two;
    }
    const bool neutralPlays = state.CurrentPlayerId() == PlayerId::Two && !state.NeutralPlayer().Pawns.empty();
    return neutralPlays ? PlayerId::Neutral : PlayerId::One;
}

void ShowMulligan(PresenterManagers& presenters, int maxMulligan) {
    presenters.UI().HideTurnEndManaUndo();
    presenters.UI().SetButtonsInteractable(false, /*isMulligan=*/true);
    // The state is looked up when the choice is confirmed, not when the mulligan opens. The
    // presenters are held by reference and must outlive the callback.
    const auto confirm = [&presenters](MulliganSelection selected) {
        presenters.CmdDispatch().Dispatch(presenters.State().Actions().Mulligan(selected));
    };
    presenters.Hand().StartMulligan(confirm, maxMulligan);
    presenters.Actions().BlockForMulligan();
    // The rest of the opening still plays behind the hand; a click on the shown Keep button must not be lost to it.
    // The board stays closed to actions until the mulligan ends, and its choice is queued after the opening.
    presenters.UI().EnableNavigation();
}

void ShowTurnControls(PresenterManagers& presenters, bool interactable) {
    presenters.UI().ShowTurnEndManaUndo();
    presenters.UI().SetButtonsInteractable(interactable, /*isMulligan=*/false);
    presenters.Actions().ReleaseMulliganBlock();
    presenters.Pawns().EnableHighlightsAfterMulligan();
    // Dropped whenever a turn's controls are shown or a mulligan ends, so an undo cannot reach
    // back into an earlier turn.
    presenters.Game().ClearUndo();
}

/// The rotation remembers its last two cards, the latest first, in the enemy's otherwise unused draw order.
int NextRotationIndex(BattleState& state) {
    const EnemyDeck::Kind kind = state.EnemyDeck.Type;
    if (kind == EnemyDeck::Kind::OneCard) {
        return 0;
    }
    auto& memory = state.EnemyPlayer().Deck.DrawOrder;
    // New entries start as 1, so with an empty memory the first pick is (1 + 1) % 2 = 0. Without
    // randomness the picks then alternate: 0, 1, 0, 1.
    memory.resize(std::max<std::size_t>(memory.size(), kind == EnemyDeck::Kind::Random ? 2 : 1), 1);
    int next = (memory[0] + 1) % 2;
    if (kind == EnemyDeck::Kind::Random) {
        // Two equal entries mean the same card came twice running, so the other one is forced:
        // after {0, 0} comes 1. The starting {1, 1} likewise gives 0.
        if (memory[0] != memory[1]) {
            next = state.RandInt(0, 2);
        }
        // Has to happen before the return statement overwrites the latest entry.
        memory[1] = memory[0];
    }
    return memory[0] = next;
}

class TriggerDelayedEffectsCommand final : public IGameCommand {
public:
    void Execute(BattleState& state, CommandContext& ctx) override {
        state.DelayedEffectManager.OnStartTurn(state.CurrentPlayerId(), ctx);
    }
};

class TriggerStartTurnScripts final : public IGameCommand {
public:
    void Execute(BattleState& state, CommandContext& ctx) override { state.Scripts().OnStartTurn(state, ctx); }
};

} // namespace

void StartTurnCommand::Execute(BattleState& state, CommandContext& ctx) {
    if (state.GameFinished) {
        _canceled = true;
        return;
    }
    // Kept for BeginEffects, so the visuals match the side whose turn was started here.
    _playerId = state.CurrentPlayerId();
    if (_playerId == PlayerId::One) {
        StartRound(state, ctx);
    } else if (BossContext* boss = state.TryGetBossContext()) {
        // Reached once the human's turn is over: at the start of the enemy's turn, and again for
        // the neutral side if it plays.
        boss->OnEndTurn(ctx);
    }
    state.ClearAchievementCountersWithReset(AchievementCounter::ResetType::StartTurn);
    state.CurrentPlayer().Deck.CanDiscardThisTurn = true;
    // Every pawn on the list hears of the new turn before the current side's own pawns get their
    // separate call.
    for (Pawn* pawn : state.Resolved(state.PawnsManager.PawnHandles)) {
        pawn->OnTurnStart();
    }
    for (Pawn* pawn : state.Resolved(state.CurrentPlayer().Pawns)) {
        pawn->OnMyTurnStart();
    }

    ctx.ScheduleTransaction<TriggerDelayedEffectsCommand>();
    ctx.ScheduleTransaction<TriggerStartTurnScripts>();
    // Queued behind the delayed effects and the scripts, so that the check counts the pawns they
    // leave.
    ctx.Schedule(Step(CheckTurnStart));
    // A state with a prediction log gets no spawner step, so its count of spawner rounds does not
    // advance here either.
    if (_playerId == PlayerId::Two && !state.PredictionLog) {
        ctx.Schedule<TriggerSpawnersCommand>();
    }
    ctx.ResolveBuffsAtTheEnd = true;
}

void StartTurnCommand::StartRound(BattleState& state, CommandContext& ctx) {
    state.TurnCounter.Increment();
    if (state.TurnCounter.RoundNumber == 1) {
        // The limit is the size of the draw pile: 7 cards allow up to 7. A tutorial or an empty
        // pile gives 0, and BeginEffects then shows the turn controls straight away.
        _maxMulligan = state.Descriptor->Tutorial ? 0 : Count(state.HumanPlayer().Deck.DrawOrder);
        return;
    }
    ctx.ScheduleImmediately<DrawPlayerCardCommand>(state.HumanPlayer());
    // All sides are refreshed together as the human's turn opens, not each at its own turn.
    for (Player& player : state.GameStateManager.Players) {
        RefreshForNewRound(player);
    }
}

void StartTurnCommand::BeginEffects(PresenterManagers& presenters) {
    if (_canceled) {
        return;
    }
    if (_maxMulligan > 0) {
        ShowMulligan(presenters, _maxMulligan);
    } else {
        ShowTurnControls(presenters,
                         GameManager::CurrentPlayerIsHuman() && !presenters.Actions().TurnEndBlockedByTutorial());
    }
    if (_playerId == PlayerId::One) {
        presenters.PlaySound("Play_Battle_turnstart");
    }
    presenters.UI().ShowTurnIndicator(_playerId);
    presenters.Actions().SetAllowActions(_playerId == PlayerId::One);
    presenters.UI().UpdateSkillState();
    presenters.Board().UpdateSpawners();
    presenters.Board().UpdateSpawnerPrediction();
}

void EndTurnCommand::Execute(BattleState& state, CommandContext& ctx) {
    // Bound now because the last step below changes the current side; the end-of-turn scripts
    // still need the one that is finishing.
    const Player& player = state.CurrentPlayer();
    ModifierSystem::ApplyRegen(player, ctx, *this);
    if (player.PlayerId == PlayerId::Two) {
        ctx.ScheduleImmediately<DrawEnemyCardCommand>();
    }
    ctx.ScheduleTransaction(Step([&player](BattleState& battle, CommandContext& stepCtx) {
        battle.Scripts().OnEndTurn(battle, player, stepCtx);
    }));
    ctx.Schedule(Step([](BattleState& battle, CommandContext&) {
        battle.GameStateManager.UpdateObjectives();
        battle.EventBus.TriggerEvent(OnTurnEnd{});
        // Comes last, so the objectives and the turn-end listeners still find the finishing side
        // as the current one.
        battle.GameStateManager.CurrentPlayerId = NextPlayer(battle);
    }));
    ctx.ResolveBuffsAtTheEnd = true;
}

void EndTurnCommand::BeginEffects(PresenterManagers& presenters) {
    presenters.Actions().SetAllowActions(false);
    presenters.UI().UpdateSkillState();
}

void MulliganCommand::Execute(BattleState& state, CommandContext& /*ctx*/) {
    _player.Deck.Mulligan(_selected, state.Rand);
}

void MulliganCommand::BeginEffects(PresenterManagers& presenters) {
    presenters.Hand().EndMulligan(_player.Deck, _selected);
    // Lifts the block on actions that ShowMulligan set.
    ShowTurnControls(presenters, true);
}

void DrawPlayerCardCommand::Execute(BattleState& state, CommandContext& /*ctx*/) {
    BattleDeck& deck = _player.Deck;
    // Makes at most one draw for each empty slot and leaves held cards alone. The deck is asked
    // again each time, since it may run out midway.
    for (int slot = 0; slot < Config::StandardDrawHandSize; ++slot) {
        if (deck.Hand[slot] || !deck.CanDraw()) {
            continue;
        }
        BattleDeck::DrawResult drawn = deck.Draw();
        // Compares addresses, so _player must be the object inside this state; a copy would never
        // match and its cards would not be shown.
        if (drawn.Card && &_player == &state.CurrentPlayer()) {
            state.CommandQueue.Push(MakeCommand<ShowCardCommand>(std::move(drawn.Card), drawn.Unstable, drawn.Slot));
        }
    }
}

void DrawPlayerCardCommand::BeginEffects(PresenterManagers& presenters) {
    presenters.PlaySound("Play_Battle_carddraw");
}

void DrawEnemyCardCommand::Execute(BattleState& state, CommandContext& /*ctx*/) {
    if (state.EnemyDeck.Type != EnemyDeck::Kind::None) {
        const CardId id = state.EnemyDeck[NextRotationIndex(state)];
        _cardDrawn = Card::Create(state.Cards(), id, CardUpgrades::Empty(), DeckPosition::Temporary, PlayerId::Two);
        // The enemy holds its card in slot 0, so each draw replaces the one before.
        state.EnemyPlayer().Deck.Hand[0] = _cardDrawn;
    }
}

void DrawEnemyCardCommand::BeginEffects(PresenterManagers& presenters) {
    presenters.EnemyPanel().SetCurrentSkill(_cardDrawn);
}

void TriggerSpawnersCommand::Execute(BattleState& state, CommandContext& ctx) {
    // Raised first, so the fog check and the wave lookups work on a state that already counts this
    // round.
    ++state.SpawnerRoundsExecuted;
    _spawnedFog = state.ShouldSpawnFogThisRound();
    if (_spawnedFog) {
        ctx.ScheduleImmediately<AddEnviroRuleCommand>(SpecificReferences::Load().SpawnerFogRule);
        return;
    }
    // The pawns are spawned by later commands, so the board does not show them yet. Without this
    // set, two neighbouring spawners could be given the same hex.
    BitBoard reserved;
    for (SpawnerHandle spawner; spawner.Idx < Count(state.BoardManager.Spawners); ++spawner.Idx) {
        const SpawnerSequencesInstance::Element wave = state.GetSpawnerSpawn(spawner, 0);
        if (wave.Count < 1) {
            continue;
        }
        const HexCoords origin = _triggeredSpawners.emplace_back(state.BoardManager.GetSpawnerCoords(spawner));
        HexList hexes = Spawner::FindSpawnFields(state, origin, wave.Count, reserved);
        // For a wave of 3, five hexes are cut to 3, while two stay 2 and the third pawn is not
        // spawned.
        hexes.resize(std::min(Count(hexes), wave.Count));
        for (const HexCoords hex : hexes) {
            ctx.Schedule<SpawnPawnCommand>(SpawnRequest{
                .Owner = PlayerId::Two,
                .Unit = &wave.Pawn.Get(),
                .Upgrades = CardUpgrades::WithLevel(wave.Level),
                .Coords = hex,
                .Facing = BoardManager::FindOptimalEnemyDirection(state, hex),
            });
            reserved.Set(hex);
        }
    }
}

void TriggerSpawnersCommand::BeginEffects(PresenterManagers& presenters) {
    presenters.Board().TriggerAllSpawnerAnims();
    if (_spawnedFog) {
        presenters.Board().StonificateSpawners();
    }
    // Empty in a fog round, as Execute returns before noting any spawner. A spawner whose wave
    // found no hex is still listed and gets its effect.
    for (const HexCoords spawner : _triggeredSpawners) {
        presenters.PlayEffect(StaticData::Load().Sprites.SpawnerSpawnVFX, spawner);
    }
}

} // namespace veyrun
