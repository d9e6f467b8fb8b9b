#pragma once

/// Ways of taking a pawn out of play without killing it. A pawn off the board stands at (-1, -1) and is in no list of
/// pawns, but its handle keeps resolving.

#include "core/battle/board/hex.h"
#include "core/battle/sides.h"
#include "core/commands/game_command.h"
#include "core/data/ids.h"

#include <optional>

namespace veyrun {

class Pawn;

/// Takes a pawn off the board for `turnCount` rounds. The other arguments are those of its `PhaseInCommand`.
class PhaseOutCommand final : public IGameCommand {
public:
    PhaseOutCommand(Pawn& pawn, HexCoords targetCoords, int turnCount, bool force, bool findNearest,
                    std::optional<SpellEffectId> effect)
        : _pawn(pawn), _target(targetCoords), _turnCount(turnCount), _force(force), _findNearest(findNearest),
          _effect(effect) {}

    void Execute(BattleState& state, CommandContext& ctx) override;
    void BeginEffects(PresenterManagers& presenters) override;
    bool EffectsCompleted(PresenterManagers& presenters) override;

private:
    Pawn& _pawn;
    HexCoords _target;
    int _turnCount;
    bool _force;
    bool _findNearest;
    std::optional<SpellEffectId> _effect;
    bool _nothingToShow = false;
};

/// Brings a pawn back. On a taken hex it lands on the nearest free one (`findNearest`), or crushes the occupant
/// (`force`), or else stays away for good. The effect is cast on the requested hex in every case.
class PhaseInCommand final : public IGameCommand {
public:
    /// A null pawn, one that no longer exists, does nothing.
    PhaseInCommand(Pawn* pawn, HexCoords coords, bool force, bool findNearest, std::optional<SpellEffectId> effect,
                   bool useOptimalDirection)
        : _pawn(pawn), _landing{coords, force, findNearest, useOptimalDirection}, _effect(effect) {}

    void Execute(BattleState& state, CommandContext& ctx) override;

private:
    class PhaseInInternalCommand;

    struct Landing {
        HexCoords Coords;
        bool Force;
        bool FindNearest;
        bool UseOptimalDirection;
    };

    Pawn* _pawn;
    Landing _landing;
    std::optional<SpellEffectId> _effect;
};

/// Replaces a pawn by a unit of `player`, whose death frees it again.
class EntombCommand final : public IGameCommand {
public:
    /// Marks the pawn as entombed at once, so that moves scheduled before this command executes are refused.
    EntombCommand(Pawn& pawn, PawnCardId replacement, PlayerId player);

    void Execute(BattleState& state, CommandContext& ctx) override;
    void BeginEffects(PresenterManagers& presenters) override;

private:
    Pawn& _pawn;
    PawnCardId _replacement;
    PlayerId _player;
    bool _canceled = false;
};

/// Entombs whatever stands on the hex when the command executes.
class EntombAtCoordsCommand final : public IGameCommand {
public:
    EntombAtCoordsCommand(HexCoords coords, PawnCardId replacement, PlayerId player)
        : _coords(coords), _replacement(replacement), _player(player) {}

    void Execute(BattleState& state, CommandContext& ctx) override;
    void BeginEffects(PresenterManagers& presenters) override;

private:
    HexCoords _coords;
    PawnCardId _replacement;
    PlayerId _player;
    std::optional<EntombCommand> _cmd;
};

/// The pawn goes over to the neutral side and forgets its keywords.
class SingCommand final : public IGameCommand {
public:
    explicit SingCommand(Pawn& pawn) : _pawn(pawn) {}

    void Execute(BattleState& state, CommandContext& ctx) override;
    void BeginEffects(PresenterManagers& presenters) override;

private:
    Pawn& _pawn;
    bool _canceled = false;
};

} // namespace veyrun
