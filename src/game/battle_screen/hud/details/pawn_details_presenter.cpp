/*
 * Gathers what the details panel shows about a unit and lays it out as a tile, keyword
 * descriptions, modifier chips and terms. PawnDetailsData takes a snapshot either of a pawn or of
 * a card with its upgrades, so Open treats both alike. Open skips its work when the same snapshot
 * is already on show. ShowModifiers has to run before the terms are delivered, since it returns
 * the modifiers' share of them.
 */
#include "game/battle_screen/hud/details/pawn_details_presenter.h"

#include "core/battle/battle_state.h"
#include "core/data/localization.h"
#include "core/data/static_data.h"
#include "game/presentation/sfx_manager.h"
#include "game/ui/items/inventory_item_button.h"
#include "game/ui/items/item_descriptions_panel.h"
#include "game/ui/items/stat_display.h"

namespace veyrun {
namespace {

struct ModifierRow {
    Modifier::Kind Kind;
    bool Good;
};

// The order here is the order of the chips. Fatigue and DamageTaken are absent because they yield
// terms without a chip.
constexpr ModifierRow ModifierRows[] = {
    {Modifier::Kind::Strength, true}, {Modifier::Kind::Weakness, false}, {Modifier::Kind::Shield, true},
    {Modifier::Kind::Exposed, false}, {Modifier::Kind::Regen, true},     {Modifier::Kind::Poison, false},
};

} // namespace

// Current and base values are kept apart so that the tile can show both. The board test precedes
// the defender test, which is thus asked only about a pawn on the board.
PawnDetailsData::PawnDetailsData(const Pawn& pawn, const Player& owner)
    : Attack(pawn.Attack), BaseAttack(pawn.BaseAttack), Health(pawn.DisplayedHealth()),
      BaseHealth(pawn.EffectiveMaxHp()), Cost(CardData::EvaluateCost(*pawn.Data, *pawn.Upgrades)),
      Level(pawn.Upgrades->Level), HasOrb(pawn.Upgrades->HasOrb), Keywords(pawn.Keywords.begin(), pawn.Keywords.end()),
      ModifierStacks(pawn.ModifierStacks), PawnData(pawn.Data),
      PawnId(pawn.Handle.Id), Options{.Unstable = pawn.Unstable,
                                      .Reach = owner.HasFlagAny(PlayerFlags::UnitsHaveReach),
                                      .Provoked = pawn.IsOnBoard() &&
                                                  Defender::IsInAnyDefenderInfluence(pawn, pawn.Battle())} {}

// BaseAttack and BaseHealth copy the members before them, so Attack and Health must be declared
// earlier in the class. PawnId stays empty, and the unit is held by pointer, so it must outlive
// the details.
PawnDetailsData::PawnDetailsData(const PawnCardData& unit, const CardUpgrades& upgrades, const Player& owner,
                                 bool unstable)
    : Attack(unit.GetAttack(upgrades)), BaseAttack(Attack), Health(unit.GetHealth(upgrades)), BaseHealth(Health),
      Cost(CardData::EvaluateCost(unit, upgrades)), Level(upgrades.Level), HasOrb(upgrades.HasOrb),
      Keywords(unit.Keywords),
      PawnData(&unit), Options{.Unstable = unstable, .Reach = owner.HasFlagAny(PlayerFlags::UnitsHaveReach)} {
    ModifierStacks.Set(Modifier::Kind::Fatigue, upgrades.Fatigue);
    // An override replaces the unit's own keywords, and the upgrades' keywords are added
    // afterwards in either case. Unit A, override B and upgrade C give B, C; in the reverse order
    // the assignment would wipe out C.
    if (upgrades.OverrideKeywords)
        Keywords.assign(upgrades.OverrideKeywords->begin(), upgrades.OverrideKeywords->end());
    Keywords.insert(Keywords.end(), upgrades.Keywords.begin(), upgrades.Keywords.end());
}

PawnDetailsPresenter::PawnDetailsPresenter() : _modifiers(Panel.Add("Modifiers", Row(8).Centered())) {
    // Add puts the row last; taking over the index of the descriptions moves it ahead of them.
    _modifiers.SetSiblingIndex(Descriptions.SiblingIndex());
}

void PawnDetailsPresenter::Open(const PawnDetailsData& details, const MatchFactions& factions) {
    // Comes before the comparison, so that pointing at the same unit again while the panel is
    // closing keeps it open, without a rebuild or a second sound.
    InterruptClosing();
    if (IsActive() && _displayedDetails == details) return;
    _displayedDetails = details;

    const PawnCardData& unit = *details.PawnData;
    const ModifierValues& stacks = details.ModifierStacks;
    Tile.ShowPawnBattleVersion(unit, details.Attack, details.BaseAttack, details.Health, details.BaseHealth,
                               details.Cost, details.Level, details.HasOrb, details.Options.Unstable, TileCallbacks());
    if (unit.Tier == UnitTier::Guide &&
        !BattleState::DisplayedState()->DifficultyInfo().HasTalent(Talent::GuideCanLevelUp))
        Tile.HideLevels();
    // The maximum that fatigue has lowered stands beside the health, below its base.
    Tile.HealthMaxDisplay.SetActive(stacks.Fatigue > 0 && HasAny(unit.StatsToDisplay, StatDisplayMask::Health));
    // Adding the fatigue back gives the base to compare with: a BaseHealth of 7 under 2 fatigue is
    // passed as 7 and 9.
    Tile.HealthMaxDisplay.Display(details.BaseHealth, 0, details.BaseHealth + stacks.Fatigue, false);

    const std::vector<DisplayedKeyword> entries =
        CardDisplay::EvaluateKeywords(factions, {.Base = details.Keywords}, details.Options);
    Descriptions.ShowKeywords(entries);
    const std::vector<std::string> modifierTerms = ShowModifiers(stacks);
    SFXManager::PostEvent("Play_Deckbuilder_cardhover");
    Present(LocalizationHelper::GetUnitTierName(unit.Tier));
    DeliverTerms(CardDisplay::EvaluateTerms(entries, modifierTerms), factions, stacks.Fatigue, stacks.DamageTaken);
}

// Rebuilds the chips and returns the term of each modifier present. With Fatigue 3, Strength 2 and
// Poison 1, the terms come in that order, but only Strength and Poison get a chip.
std::vector<std::string> PawnDetailsPresenter::ShowModifiers(const ModifierValues& stacks) {
    std::vector<std::string> terms;
    for (const Modifier::Kind kind : {Modifier::Kind::Fatigue, Modifier::Kind::DamageTaken})
        if (stacks[kind] > 0) terms.emplace_back(ModifierSystem::GetModifierTermId(kind));

    _modifiers.DestroyChildren();
    for (const auto [kind, good] : ModifierRows) {
        if (stacks[kind] <= 0) continue;
        terms.emplace_back(ModifierSystem::GetModifierTermId(kind));
        // The chip is named after the term just added, so the term has to be appended first.
        Box& chip = _modifiers.Add<Box>(terms.back(), theme::RaisedPanel, Row(6).Padded({12, 6}));
        chip.Add<Image>("Icon", Sized(30), StaticData::Load().Sprites.StatusIcons.GetModifierSprite(kind),
                        good ? theme::Good : theme::Bad);
        chip.Add<Label>("Stacks", std::to_string(stacks[kind]), theme::Number.Sized(24));
    }
    _modifiers.SetActive(_modifiers.ChildCount() > 0);
    return terms;
}

std::optional<int> PawnDetailsPresenter::ShownPawnId() const {
    // The last details are still remembered after closing, hence the test for an active panel. A
    // unit shown from a card has no id and also gives nothing.
    return IsActive() && _displayedDetails ? _displayedDetails->PawnId : std::nullopt;
}

} // namespace veyrun
