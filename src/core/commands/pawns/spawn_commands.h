#pragma once

/// Every pawn enters the board through these commands.

#include "core/battle/board/hex.h"
#include "core/battle/cards/card.h"
#include "core/battle/pawns/pawn_flags.h"
#include "core/battle/sides.h"
#include "core/commands/display/visual_steps.h"
#include "core/commands/game_command.h"
#include "core/data/ids.h"
#include "core/run/inventory/upgrade_slots.h"

#include <utility>

namespace veyrun {

class Pawn;

/// What to spawn, for whom and where.
struct SpawnRequest {
    PlayerId Owner = PlayerId::Neutral;
    /// Never null.
    const PawnCardData* Unit = nullptr;
    CardUpgrades Upgrades{};
    HexCoords Coords{};
    Direction Facing = Direction::Dir1;
    bool IsHero = false;
    /// The card that was played for the pawn, if any, and whether it was unstable.
    CardPtr CardUsed{};
    bool Unstable = false;
    /// Besides the unit's own.
    PawnFlags Flags = PawnFlags::None;
    /// Kills an occupant of the hex, which would otherwise cancel the spawn.
    bool Force = false;
};

/// Builds a pawn, then schedules its keywords, its summoning scripts and its late-summoning scripts, in that order.
class SpawnPawnCommand final : public IGameCommand {
public:
    explicit SpawnPawnCommand(SpawnRequest request) : _request(std::move(request)) {}

    void Execute(BattleState& state, CommandContext& ctx) override;
    void BeginEffects(PresenterManagers& presenters) override;
    bool EffectsCompleted(PresenterManagers& presenters) override;

    /// Null before execution and when the spawn was cancelled. A forced spawn answers for its second attempt.
    Pawn* CreatedPawn() const { return _retry ? _retry->CreatedPawn() : _createdPawn; }

private:
    Pawn& CreatePawn(BattleState& state) const;

    SpawnRequest _request;
    Pawn* _createdPawn = nullptr;
    const SpawnPawnCommand* _retry = nullptr;
    VisualTimer _timer;
};

/// Spawns a pawn that stands for `parent` on another hex. It has its parent before its keywords and scripts run.
class SpawnAttachmentCommand final : public IGameCommand {
public:
    SpawnAttachmentCommand(const Pawn& parent, SpawnRequest request)
        : _parentPawn(parent), _request(std::move(request)) {}

    void Execute(BattleState& state, CommandContext& ctx) override;

    /// Attaches the pawn that a spawn created to its parent; nothing when the spawn created none.
    class SpawnAttachmentInternalCommand;

private:
    const Pawn& _parentPawn;
    SpawnRequest _request;
};

} // namespace veyrun
