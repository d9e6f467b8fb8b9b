#pragma once

/// One pawn attacks another.

#include "core/battle/board/hex.h"
#include "core/commands/game_command.h"

#include <utility>
#include <vector>

namespace veyrun {

class Pawn;

/// Decides a whole attack when it executes: whom it cleaves, who steps in to take the blow, whether the defender
/// strikes back, and the damage of every hit.
class AttackCommand final : public IGameCommand {
public:
    /// An attack that `isOrder` was given by the attacker's owner and uses up its turn.
    AttackCommand(Pawn& attacker, Pawn& defender, bool isOrder, bool noCounterAttack)
        : _attacker(attacker), _defender(&defender), _isOrder(isOrder), _noCounterAttack(noCounterAttack) {}

    /// An attack on prepared targets, of which the last is the defender. Without targets nothing happens.
    AttackCommand(Pawn& attacker, std::vector<Pawn*> cleaveTargets, bool isOrder, bool noCounterAttack)
        : _attacker(attacker), _cleaveTargets(std::move(cleaveTargets)), _isOrder(isOrder),
          _noCounterAttack(noCounterAttack) {}

    void Execute(BattleState& state, CommandContext& ctx) override;

    static bool IsBackstab(const Pawn& defender, HexCoords attackerCoords);

private:
    bool ChooseTargets(BattleState& state);
    void SpendAttack(BattleState& state);

    Pawn& _attacker;
    Pawn* _defender = nullptr;
    /// Once the targets are chosen: the pawns hit besides the defender.
    std::vector<Pawn*> _cleaveTargets;
    bool _isOrder;
    bool _noCounterAttack;
};

} // namespace veyrun
