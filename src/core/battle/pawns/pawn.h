#pragma once

#include "base/inline_list.h"
#include "core/battle/board/hex_list.h"
#include "core/battle/cards/card.h"
#include "core/battle/pawns/modifiers.h"
#include "core/battle/pawns/pawn_flags.h"
#include "core/battle/pawns/pawn_handle.h"
#include "core/battle/sides.h"
#include "core/data/card_data.h"
#include "core/scripts/trigger_kinds.h"

#include <boost/container/small_vector.hpp>

#include <algorithm>
#include <optional>
#include <string>

namespace veyrun {

/// The values of a pawn that change during a battle.
struct PawnState {
    /// Null for heroes, spawned creatures and objects.
    CardPtr CorrespondingCard;
    int BaseMaxHp = 0;
    int TempHpBuff = 0;
    int BaseAttack = 0;
    int Attack = 0;
    int AttackOnlyBonus = 0;
    /// May be 0 or below until the death has been processed.
    int Health = 0;
    bool ReportedDead = false;
    bool Unstable = false;
    bool IsHero = false;
    bool IsEntombed = false;
    /// Changed only through `Pawn::Move` and `Pawn::Place`, which keep the pawns manager's hexes up to date.
    HexCoords Coordinates = OffBoard;
    veyrun::Direction Direction = veyrun::Direction::Dir1;
    ModifierValues ModifierStacks;
    PawnFlags Flags = PawnFlags::None;
    /// Damage dealt by its attacks since the current turn, of any side, began.
    int HasAttackedFor = 0;
    /// One of those attacks drew no counter-attack.
    bool HasBackstabed = false;
};

/// What a stat bar shows, recorded so that the screen can show what a command changed.
struct PawnStatusSnapshot {
    int Health = 0;
    int MaxHealth = 0;
    int Attack = 0;
    int EffectiveAttack = 0;
    ModifierValues Modifiers;

    struct Change {
        int Health = 0;
        int MaxHealth = 0;
        /// The raw attack; what stacks add to it is in `Modifiers`.
        int Attack = 0;
        /// The displayed kinds only.
        ModifierValues Modifiers;
    };
    static Change Diff(const PawnStatusSnapshot& before, const PawnStatusSnapshot& after);

    bool operator==(const PawnStatusSnapshot&) const = default;
};

/// One unit of a battle: a hero, a summoned unit, a creature, an object or a piece of a boss. Its state owns it and
/// keeps it at one address, also after its death; only commands change it.
class Pawn : public PawnState {
public:
    explicit Pawn(PlayerId owner) : Owner(owner) {}

    // The two bytes come first, where they fill the room that the values' last flag leaves: a copy carries every
    // byte of each pawn.
    PlayerId Owner;
    /// The influences of all of `Keywords`.
    KeywordInfluenceKind InfluenceMask = KeywordInfluenceKind::None;
    /// Set on an attachment, which stands on a hex for its parent and never moves.
    std::optional<PawnHandle> Parent;
    PawnHandle Handle;
    /// In the order in which they were added. A keyword has no duplicate, and this holds more than any pawn is given;
    /// one more is refused.
    InlineList<KeywordId, 12> Keywords;
    const PawnCardData* Data = nullptr;
    /// Never null. The battle's table keeps it, so that a copy does not carry it in each pawn.
    const CardUpgrades* Upgrades = &NoUpgrades();
    /// What the scripts of all of `Keywords` wait for: most events pass over a pawn after this one look.
    TriggerKinds WatchedTriggers;

    static const CardUpgrades& NoUpgrades();

    /// The state that holds it. Only a pawn that a state has taken in has one.
    BattleState& Battle() const { return *_battle; }
    std::string ToString() const;

    bool IsOnBoard() const { return Coordinates.x != OffBoard.x; }
    /// A pawn can die or leave the board between the scheduling of a command and its execution.
    bool IsInPlay() const { return !ReportedDead && IsOnBoard(); }
    /// Every change of `Coordinates` goes through these two, which tell the pawns manager.
    void Move(HexCoords coords, veyrun::Direction direction);
    void Place(HexCoords coords);

    /// Modifiers never take a positive attack below 1.
    int EffectiveAttack() const { return std::max(Attack + ModifierStacks.AttackMod(), Attack > 0 ? 1 : 0); }
    int EffectiveMaxHp() const { return BaseMaxHp + TempHpBuff - ModifierStacks.Fatigue; }
    int DisplayedHealth() const { return std::max(Health, 0); }
    float GetHealthPercentage() const { return static_cast<float>(Health) / static_cast<float>(EffectiveMaxHp()); }
    bool IsAlive() const { return Health > 0 && ModifierStacks.Fatigue < BaseMaxHp; }
    int GetModifierStacks(Modifier::Kind kind) const { return ModifierStacks[kind]; }
    PawnStatusSnapshot Snapshot() const;

    bool IsPlayerHero() const { return IsHero && Owner == PlayerId::One; }
    int CardIdxInDeck() const;
    /// Whether changes to its stats can outlast the battle.
    bool HasPermanentUpgrades() const;

    bool HasFlagAny(PawnFlags flags) const { return (Flags & flags) != PawnFlags::None; }
    bool HasFlagAll(PawnFlags flags) const { return (Flags & flags) == flags; }
    void SetFlag(PawnFlags flags, bool value = true) { Flags = value ? Flags | flags : Flags & ~flags; }
    void ClearFlag(PawnFlags flags) { SetFlag(flags, false); }
    bool AttackAvailable() const { return HasFlagAny(PawnFlags::HasAttackAvailable); }
    bool IsShooter() const { return HasFlagAny(PawnFlags::Shooter); }
    bool TempWasShooter() const { return HasFlagAny(PawnFlags::TempWasShooter); }
    bool HasKeyword(KeywordId keyword) const;

    bool PossibleToMoveAtAll() const { return !Parent && IsOnBoard() && !HasFlagAny(PawnFlags::ImmovableMask); }
    bool PossibleToMoveByOwner() const { return PossibleToMoveAtAll() && !HasFlagAny(PawnFlags::UnrulyMove); }
    bool CanMove() const;
    bool CanAttack() const;
    bool CanAttackAndHasTarget() const;
    bool CanCounterattack() const { return EffectiveAttack() > 0 && !HasFlagAny(PawnFlags::CannotCounterattack); }
    bool CanBePushed() const;

    HexList GetFieldsInFrontalArc() const;
    HexList GetFieldsInRearArc() const;
    /// Whether `GetFieldsInRearArc` holds the hex.
    bool IsInRearArc(HexCoords hex) const;
    HexList GetVisibleTargetFieldsInLos() const;
    HexList GetVisibleTargetFieldsInAttackRange() const;
    /// The hexes in attack range that hold a pawn of another side, neutral ones included.
    HexList GetAvailableTargets() const;
    boost::container::small_vector<Pawn*, 8> GetAvailableTargetsIncludingFriendly() const;
    /// An attack from outside this range is a backstab.
    bool InCounterAttackRange(HexCoords attackerCoords) const {
        return AnswersBlowFrom(Direction, HasFlagAny(PawnFlags::Vigilant),
                               GetDirectionFromOffset(attackerCoords - Coordinates)) ||
               (HasFlagAny(PawnFlags::BossBody) && BossProxyAnswers(attackerCoords));
    }
    /// Whether a pawn that faces `facing` strikes back at a blow from the neighbour that lies `from` it, a boss's
    /// proxy aside: from its front, and a vigilant pawn from all but straight behind.
    static constexpr bool AnswersBlowFrom(veyrun::Direction facing, bool vigilant, veyrun::Direction from) {
        const bool inFront = vigilant ? from != Opposite(facing)
                                      : from == facing || from == RotateLeft(facing) || from == RotateRight(facing);
        return IsValid(from) && inFront;
    }

    /// Renews its move and attack at the start of its own side's turn.
    void OnMyTurnStart();
    /// Forgets its attacks at the start of every side's turn.
    void OnTurnStart();

private:
    friend class BattleState;
    /// Whether the proxy of the boss that this pawn is a part of answers a blow from there.
    bool BossProxyAnswers(HexCoords attackerCoords) const;

    /// Given by the state that takes the pawn in, and by each copy to the pawns that it takes over.
    BattleState* _battle = nullptr;
};

} // namespace veyrun
