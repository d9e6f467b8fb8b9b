/*
 * Answers which units, enemy deck and dialogue a level uses for a given difficulty, hero and
 * guide. A unit reference either carries its card or names a slot, and the lookup of a single
 * reference is the one place where slots are resolved; the functions that return lists go through
 * it. Both kinds of dialogue share one selection template. Nothing is cached, so a change to the
 * level's data shows in the next call.
 */
#include "core/data/level_data.h"

#include "core/battle/board/bit_board.h"
#include "core/data/hero_data.h"
#include "core/run/inventory/difficulty_info.h"
#include "core/util/arrays.h"

namespace veyrun {

namespace {

// The first pair that matches both hero and guide wins at once, even after a fallback was found,
// while each later pair for the hero alone replaces the fallback. Pairs A and B for the hero
// alone, then C for guide G, give C with G and B with another guide. The result points into
// `pairs`.
template <class DialogueRef>
const DialogueRef* ChooseDialogue(const std::vector<GuidePair<DialogueRef>>& pairs, PawnCardId guideCard,
                                  PawnCardId heroCard) {
    const DialogueRef* fallback = nullptr;
    for (const GuidePair<DialogueRef>& pair : pairs) {
        if (pair.Hero->HeroCard != heroCard) continue;
        if (!pair.RequireGuide) {
            fallback = &pair.Dialogue;
        } else if (pair.Guide->GuideCard == guideCard) {
            return &pair.Dialogue;
        }
    }
    return fallback;
}

} // namespace

SpecialHexPlacement SpecialHexPlacement::FromEditor(SpecialHexChances chances, const BitBoard& hexes) {
    std::erase(chances.Object, SpecialHexId::Invalid());
    return {std::move(chances), RandomArea{hexes.ToCoordsList()}};
}

LeveledCardId LevelData::GetUnitFromReference(const UnitReference& reference, const DifficultyInfo& difficulty) const {
    if (!reference.IsSlot) return reference.LeveledCardId;

    const int slot = reference.SlotIdx;
    // The order matters when several modifiers are on: the first list with an active slot decides.
    // If the elite slot is inactive, the search goes on to the hollow lists.
    const std::pair<DifficultyMod, const std::vector<CardSlot>&> hardestFirst[] = {
        {DifficultyMod::ElitesAndBossesAreStronger, UnitSlotsElite},
        {DifficultyMod::MoreEnemiesAreHollow2, UnitSlotsHollowPlus},
        {DifficultyMod::MoreEnemiesAreHollow1, UnitSlotsHollow},
    };
    for (const auto& [mod, slots] : hardestFirst) {
        if (difficulty.HasDifficultyMod(mod) && IsValidIndex(slots, slot) && slots[slot].IsActive)
            return slots[slot].Card;
    }
    // The basic list is the last resort: its `IsActive` is not consulted, and `at` throws if the
    // slot does not exist.
    return UnitSlotsBasic.at(slot).Card;
}

std::vector<LeveledCardId> LevelData::GetUnitsFromReferences(std::span<const UnitReference> references,
                                                             const DifficultyInfo& difficulty) const {
    std::vector<LeveledCardId> units;
    for (const UnitReference& reference : references)
        units.push_back(GetUnitFromReference(reference, difficulty));
    return units;
}

std::vector<LeveledCardId> LevelData::ResolveSlots(const DifficultyInfo& difficulty) const {
    std::vector<LeveledCardId> units;
    // The basic list sets the number of units, and each unit's position in the result is its slot
    // number.
    for (int slot = 0; slot < Count(UnitSlotsBasic); ++slot) {
        units.push_back(GetUnitFromReference(UnitReference::Slot(slot), difficulty));
    }
    return units;
}

bool LevelData::HasEnemyDeckOverride() const {
    return EnemyDeck.Type != veyrun::EnemyDeck::Kind::None;
}

const EnemyDeck& LevelData::GetEnemyDeck(const DifficultyInfo& difficulty) const {
    return difficulty.HasDifficultyMod(DifficultyMod::ElitesAndBossesAreStronger) ? EnemyDeckHard : EnemyDeck;
}

const DialogueSetup* LevelData::GetDialogue(PawnCardId guideCard, PawnCardId heroCard) const {
    const DialogueSetupPtr* dialogue = ChooseDialogue(Dialogues, guideCard, heroCard);
    return dialogue ? dialogue->get() : nullptr;
}

// The view refers to the string stored in the level and must not outlive it.
std::string_view LevelData::GetPrepareScreenDialogue(PawnCardId guideCard, PawnCardId heroCard) const {
    const std::string* sequence = ChooseDialogue(PrepareScreenDialogues, guideCard, heroCard);
    return sequence ? std::string_view(*sequence) : std::string_view();
}

} // namespace veyrun
