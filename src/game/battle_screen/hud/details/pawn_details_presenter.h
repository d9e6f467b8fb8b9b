#pragma once

/// The details of a unit as it is in the battle: a pawn on the board, or a card that is about to become one.

#include "core/battle/pawns/modifiers.h"
#include "game/ui/items/card_display.h"
#include "game/ui/items/details_card.h"

#include <vector>

namespace veyrun {

class Pawn;
class Player;
struct CardUpgrades;

struct PawnDetailsData {
    PawnDetailsData(const Pawn& pawn, const Player& owner);
    PawnDetailsData(const PawnCardData& unit, const CardUpgrades& upgrades, const Player& owner, bool unstable);

    int Attack = 0;
    int BaseAttack = 0;
    int Health = 0;
    /// The maximum, less fatigue.
    int BaseHealth = 0;
    int Cost = 0;
    int Level = 0;
    bool HasOrb = false;
    std::vector<KeywordId> Keywords;
    ModifierValues ModifierStacks;
    const PawnCardData* PawnData = nullptr;
    /// An id, because an undo replaces every pawn. Nothing for a card.
    std::optional<int> PawnId;
    CardDisplayOptions Options;

    /// Every field counts, the keywords by their contents and the pawn by its id: a keyword gained in place, or
    /// another pawn just like the one shown, must be shown rather than taken for what is already there.
    bool operator==(const PawnDetailsData&) const = default;
};

class PawnDetailsPresenter : public DetailsCard {
public:
    PawnDetailsPresenter();

    /// Opening what is already shown costs only the comparison.
    void Open(const PawnDetailsData& details, const MatchFactions& factions);
    void Close() { Hide(); }
    /// Nothing while it is closed or shows a card.
    std::optional<int> ShownPawnId() const;

private:
    /// Fills the modifier rows, and answers the terms that explain them.
    std::vector<std::string> ShowModifiers(const ModifierValues& stacks);

    Widget& _modifiers;
    std::optional<PawnDetailsData> _displayedDetails;
};

} // namespace veyrun
