/*
 * Works out regeneration, poison, embers, guards and spreading flame, and leaves healing and
 * damage to commands. The tick and the embers schedule theirs on the context, while the flame
 * appends its own to the caller's list. Stack counts and the embers of a cell are changed at once,
 * so commands that run later carry amounts read beforehand. The choice of a guard changes nothing
 * and only answers which pawn takes the blow.
 */
#include "core/battle/pawns/pawn_systems.h"

#include "core/battle/battle_state.h"
#include "core/battle/pawns/damage.h"
#include "core/commands/board/board_commands.h"
#include "core/commands/combat/damage_commands.h"
#include "core/commands/pawns/pawn_state_commands.h"
#include "core/data/rule_data.h"
#include "core/scripts/script_context.h"
#include "core/scripts/values/script_value_set.h"
#include "core/util/arrays.h"

namespace veyrun {
namespace {

/// Each acts at its full count and then fades by one stack.
void TickRegenAndPoison(BattleState& state, CommandContext& ctx, Pawn& pawn, IGameCommand& parent) {
    // The heal carries the count read here, so lowering the stack at once does not shrink it: 3
    // stacks heal 3 and leave 2.
    if (const int regen = pawn.ModifierStacks.Regen; regen > 0) {
        ctx.Schedule(HealPawnCommand::Create(pawn, regen));
        SetModifierCommand::RunImmediate(state, ctx, Modifier::Kind::Regen, regen - 1, pawn, parent, nullptr);
    }
    if (const int poison = pawn.ModifierStacks.Poison; poison > 0) {
        ctx.Schedule<ApplyDamageCommand>(DamageInstance(&pawn, poison, PlayerId::Neutral));
        SetModifierCommand::RunImmediate(state, ctx, Modifier::Kind::Poison, poison - 1, pawn, parent, nullptr);
    }
}

// The pawn's mask joins those of its keywords, so most pawns are turned away before a context is
// built. Selectors are evaluated with the guard's owner as the acting player, not the attacker's.
bool Covers(const Pawn& guard, HexCoords hex, BattleState& state) {
    constexpr auto Redirect = KeywordInfluenceKind::RedirectAttack;
    if (!guard.IsInPlay() || !HasAny(guard.InfluenceMask, Redirect)) return false;
    const ScriptContext context{.State = state, .Values = {.ThisPlayer = guard.Owner}};
    for (const KeywordId keyword : guard.Keywords) {
        if (!HasAny(keyword->InfluenceMask, Redirect)) continue;
        for (const KeywordInfluence& influence : keyword->Influence)
            if (influence.Type == Redirect &&
                influence.Values.Evaluate(context).Selector(influence.SelectorIdx).Contains(hex))
                return true;
    }
    return false;
}

/// The pawns that a fire on `start` reaches by passing from pawn to neighbouring pawn, depth first.
PawnsManager::PawnList FindConnectedPawns(const BattleState& state, HexCoords start) {
    PawnsManager::PawnList group;
    BitBoard visited;
    HexList pending{start};
    while (!pending.empty()) {
        const HexCoords hex = Pop(pending);
        // A hex is marked when popped, not when pushed, so two neighbours can both queue it and
        // the second copy is dropped here.
        if (visited[hex]) continue;
        visited.Set(hex);
        Pawn* pawn = state.PawnsManager.TryGetPawn(hex);
        // An empty hex stops the fire, and an empty start gives an empty group.
        if (!pawn) continue;
        TryAdd(group, pawn);
        for (const HexCoords offset : DirectionOffsets)
            if (state.BoardManager.IsWalkable(hex + offset) && !visited[hex + offset]) pending.push_back(hex + offset);
    }
    return group;
}

} // namespace

// Each pawn gets its own step, which resolves the handle only when it runs, so a pawn removed or
// taken off the board by then is skipped. The steps hold `schedulingCommand` by reference, so it
// must outlive them.
void ModifierSystem::ApplyRegen(const Player& currentPlayer, CommandContext& ctx, IGameCommand& schedulingCommand) {
    for (const PawnHandle handle : currentPlayer.Pawns) {
        ctx.Schedule(Step([handle, &schedulingCommand](BattleState& state, CommandContext& stepCtx) {
            if (Pawn* pawn = handle.Get(state); pawn && pawn->IsOnBoard())
                TickRegenAndPoison(state, stepCtx, *pawn, schedulingCommand);
        }));
    }
}

void EmbersSystem::ConsumeEmbers(BattleState& state, Pawn& pawn, CommandContext& ctx) {
    if (!pawn.IsOnBoard()) return;
    const int cell = Board::CoordsToIdx(pawn.Coordinates);
    const int embers = state.BoardManager.Embers[cell];
    if (embers == 0) return;

    if (pawn.Owner == PlayerId::Two) {
        state.Scripts().OnEmberDestroyed(state, pawn, embers, ctx);
    } else {
        // Without a hero on the board nobody gains the stacks, yet the script event still fires
        // and the cell is still emptied.
        if (Pawn* hero = state.HumanPlayer().Hero(); hero && hero->IsOnBoard())
            ctx.Schedule<AddModifierCommand>(*hero, Modifier::Kind::Embers, embers, &pawn);
        state.Scripts().OnEmberConsumed(state, pawn, embers, ctx);
    }
    state.BoardManager.Embers[cell] = 0;
    ctx.Schedule<UpdateEmberCommand>(cell, 0);
}

// Guards are tried in order of arrival: if the second and fifth pawns listed both cover the hex,
// the second takes the blow.
Pawn& KeywordInfluenceSystem::OnAttack(const Pawn& attacker, Pawn& defender, BattleState& state) {
    // Asked for every blow, and seldom does a guard stand by: only the attacker's enemy guards, and its pawns are
    // searched only where that side has ever been given a guarding keyword, through their handles rather than gathered
    // into a list first.
    const PlayerId guarding = GetEnemy(attacker.Owner);
    if (!AreEnemies(attacker.Owner, guarding) || !state.PawnsManager.MayHaveGuards(guarding)) return defender;
    for (const PawnHandle handle : state.PawnsManager.PawnHandles)
        if (Pawn& guard = *handle.Get(state);
            AreEnemies(attacker.Owner, guard.Owner) && Covers(guard, defender.Coordinates, state))
            return guard;
    return defender;
}

void LFlame::DoLFlame(BattleState& state, HexCoords coords, CommandList& outCmds) {
    constexpr int FlameDamage = 2;
    const Player& player = state.CurrentPlayer();
    outCmds.push_back(MakeCommand<CreateLandshapedFieldCommand>(coords, player.PlayerId));
    // The group is fixed before any appended command runs. A pawn at 0 health or below takes no
    // damage but still passes the fire on, as the search ignores health.
    for (Pawn* pawn : FindConnectedPawns(state, coords))
        if (pawn->Health > 0)
            outCmds.push_back(
                MakeCommand<ApplyDamageCommand>(DamageInstance(pawn, FlameDamage, player.PlayerId, player.Hero())));
}

} // namespace veyrun
