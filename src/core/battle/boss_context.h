#pragma once

#include "base/vectors.h"
#include "core/battle/board/hex.h"
#include "core/battle/cards/enemy_deck.h"
#include "core/battle/pawns/pawn_handle.h"

#include <array>
#include <cstdint>

namespace veyrun {

class CommandContext;

/// The two-phase boss. In phase 1 it fights as two parts, without mana or cards. When both are dead it is stunned,
/// and with the next enemy turn phase 2 gives back the mana and the deck.
class BossContext {
public:
    static constexpr int BossPartsPhase1 = 2;
    /// Index 0 is the right part, index 1 the left.
    using PartPositions = std::array<HexCoords, BossPartsPhase1>;

    enum class IdleState : std::int32_t { P1Base, P1LeftBroken, P1RightBroken, Stunned, P2 };

    /// The boss's look.
    IdleState State = IdleState::P1Base;
    /// The boss collides at most once for each action of the player. A copy starts with this false.
    bool PushedThisAction = false;

    /// The first part to be registered starts phase 1.
    void RegisterBossPart(BattleState& state, Pawn& pawn, int idx);

    /// The part hexes stay known after the parts have died.
    const PartPositions& GetBossPartPositions() const { return _bossPartsPosition; }
    bool IsBossPart(HexCoords coords) const;
    /// The point in the world between the two part hexes.
    Vector3 GetBossCenter() const;

    void OnP1PartDeath(BattleState& state, int idx, CommandContext& ctx);
    /// Called as each computer side's turn starts; begins phase 2 when it is due.
    void OnEndTurn(CommandContext& ctx);

private:
    void Start(BattleState& state);

    std::array<PawnHandle, BossPartsPhase1> _bossParts{};
    PartPositions _bossPartsPosition{};
    bool _started = false;
    bool _phase1Ended = false;
    bool _phase2Started = false;
    /// Held back during phase 1.
    int _p2Mana = 0;
    EnemyDeck _enemyDeck;
};

} // namespace veyrun
