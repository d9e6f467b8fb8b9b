#include "core/battle/boss_context.h"

#include "core/battle/battle_state.h"
#include "core/battle/board/terrain_data.h"
#include "core/commands/board/boss_commands.h"
#include "core/util/arrays.h"

#include <utility>

namespace veyrun {

void BossContext::Start(BattleState& state) {
    Player& enemy = state.EnemyPlayer();
    _started = true;
    _p2Mana = enemy.ManaSlots;
    enemy.MaxManaSlots = enemy.ManaSlots = enemy.Mana = 0;
    _enemyDeck = std::exchange(state.EnemyDeck, {});
}

void BossContext::RegisterBossPart(BattleState& state, Pawn& pawn, int idx) {
    if (!_started) Start(state);
    _bossParts.at(idx) = pawn.Handle;
    _bossPartsPosition.at(idx) = pawn.Coordinates;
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
    bool anyAlive = false;
    for (const PawnHandle handle : _bossParts) {
        const Pawn* part = handle.Get();
        if (!part || part->ReportedDead) continue;
        state.Scripts().OnEmpower(state, *part, ctx);
        anyAlive = true;
    }
    state.BoardManager.Walkable.Clear(_bossPartsPosition.at(idx));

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
    _phase2Started = true;
    State = IdleState::P2;
    ctx.ScheduleImmediately<StartBossPhase2Command>(_p2Mana, _bossPartsPosition, _enemyDeck);
}

void BossContext::Rebind(BattleState& state) {
    PushedThisAction = false;
    for (PawnHandle& part : _bossParts)
        part.Rebind(state);
}

} // namespace veyrun
