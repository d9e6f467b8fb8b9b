/*
 * Runs a boss that begins as two pawns and later becomes one fight with mana and cards.
 * Registering a part records its handle and hex and, the first time, takes the enemy's mana and
 * deck away. Part deaths change the look until no part is left, which schedules the stun. The
 * following OnEndTurn passes what was held back to the phase 2 command. The private flags only go
 * from false to true, so neither Start nor phase 2 runs twice.
 */
#include "core/battle/boss_context.h"

#include "base/log.h"
#include "core/battle/battle_state.h"
#include "core/battle/board/terrain_data.h"
#include "core/commands/board/boss_commands.h"
#include "core/util/arrays.h"

#include <utility>

namespace veyrun {
namespace {

/// A script computes the index, so the content's checks cannot have seen it.
bool CheckPartIndex(int idx) {
    const bool valid = idx >= 0 && idx < BossContext::BossPartsPhase1;
    if (!valid) LogError("The boss has no body part with index {}", idx);
    return valid;
}

} // namespace

void BossContext::Start(BattleState& state) {
    Player& enemy = state.EnemyPlayer();
    _started = true;
    // Has to be read before the next line sets the slots to zero.
    _p2Mana = enemy.ManaSlots;
    enemy.MaxManaSlots = enemy.ManaSlots = enemy.Mana = 0;
    _enemyDeck = std::exchange(state.EnemyDeck, {});
}

void BossContext::RegisterBossPart(BattleState& state, Pawn& pawn, int idx) {
    if (!CheckPartIndex(idx)) return;
    if (!_started) Start(state);
    _bossParts[idx] = pawn.Handle;
    _bossPartsPosition[idx] = pawn.Coordinates;
    pawn.SetFlag(PawnFlags::BossPart);
}

bool BossContext::IsBossPart(HexCoords coords) const {
    return Contains(_bossPartsPosition, coords);
}

Vector3 BossContext::GetBossCenter() const {
    const auto& [right, left] = _bossPartsPosition;
    return (TerrainData::GetFieldPosition(right) + TerrainData::GetFieldPosition(left)) * 0.5f;
}

void BossContext::OnP1PartDeath(BattleState& state, int idx, CommandContext& ctx) {
    if (!CheckPartIndex(idx)) return;
    bool anyAlive = false;
    for (const PawnHandle handle : _bossParts) {
        const Pawn* part = handle.Get(state);
        // A handle may still find a pawn that is already reported dead; counting it would keep
        // phase 1 going.
        if (!part || part->ReportedDead) continue;
        state.Scripts().OnEmpower(state, *part, ctx);
        anyAlive = true;
    }
    // Done for either part, whether or not the other one still stands.
    state.BoardManager.Walkable.Clear(_bossPartsPosition[idx]);

    if (anyAlive) {
        State = idx == 0 ? IdleState::P1RightBroken : IdleState::P1LeftBroken;
        return;
    }
    _phase1Ended = true;
    State = IdleState::Stunned;
    ctx.ScheduleImmediately<SetBossStunnedCommand>();
}

void BossContext::OnEndTurn(CommandContext& ctx) {
    if (!_phase1Ended || _phase2Started) return;
    // Set before the hexes are compared, so that a boss whose parts share a hex logs its error
    // once and not on each later call.
    _phase2Started = true;
    if (_bossPartsPosition[0] == _bossPartsPosition[1])
        return LogError("The boss needs two hexes for its second phase");
    State = IdleState::P2;
    ctx.ScheduleImmediately<StartBossPhase2Command>(_p2Mana, _bossPartsPosition, _enemyDeck);
}

} // namespace veyrun
