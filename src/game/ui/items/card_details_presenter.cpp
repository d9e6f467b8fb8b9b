/*
 * Fills the large details view for cards, skills, orbs, enhancements and achievements, alone or as
 * a before-and-after comparison. A display puts the item on the Tile, turns its keywords or text
 * into Descriptions, and ends in Finish, which presents the view and delivers the terms. Overloads
 * and guide displays reduce their input to upgrades or slots and pass it on to the card displays.
 * A stored discard callback is shared state: Hide takes it out and runs it.
 */
#include "game/ui/items/card_details_presenter.h"

#include "core/data/localization.h"
#include "core/data/static_data.h"
#include "core/run/game_state.h"
#include "core/run/run_state.h"
#include "game/app/game.h"
#include "game/presentation/sfx_manager.h"

#include <bit>

namespace veyrun {
namespace {

using LocalizationHelper::GetUIDescription;

// The span owns nothing, so the upgrades must outlive its use.
std::span<const KeywordId> SpanOf(const CardUpgrades::KeywordList& keywords) {
    return {keywords.data(), keywords.size()};
}

// An override list stands in for the added keywords rather than joining them.
std::span<const KeywordId> ChangedKeywords(const CardUpgrades& upgrades) {
    return SpanOf(upgrades.OverrideKeywords ? *upgrades.OverrideKeywords : upgrades.Keywords);
}

std::vector<std::string> Joined(std::vector<std::string> terms, const std::vector<std::string>& more) {
    terms.insert(terms.end(), more.begin(), more.end());
    return terms;
}

// Empty when the achievement is completed or has no goal, which leaves the type line without text.
// For SaveTinker a Current of 11, binary 1011, has three bits set and gives "3/4".
std::string ProgressText(AchievementId achievement) {
    const AchievementProgress progress = GetAchievementProgress(achievement);
    if (progress.Completed || progress.Goal == 0) return {};
    // This counter is a mask with one bit for each rescue.
    if (achievement == SpecificReferences::Load().Achievement.SaveTinker)
        return fmt::format("{}/4", std::popcount(unsigned(progress.Current)));
    return fmt::format("{}/{}", progress.Current, progress.Goal);
}

} // namespace

// Both displays sit at the same anchor and offset, so they are meant for one amount at a time.
CardDetailsPresenter::CardDetailsPresenter()
    : _lumiCost(Panel.Add<LumiCostDisplay>("LumiCost", At(Anchor::TopRight, {-12, 16}))),
      _lumiGain(Panel.Add<LumiGainDisplay>("LumiGain", At(Anchor::TopRight, {-12, 16}))) {}

// Comes last in a display, after the Tile and Descriptions are filled. The sound plays on each
// call, so clear ShouldPlayAppearSound before refreshing a view silently.
void CardDetailsPresenter::Finish(std::string_view type, std::vector<std::string> terms,
                                  const MatchFactions& factions) {
    Present(type);
    DeliverTerms(std::move(terms), factions);
    if (ShouldPlayAppearSound) SFXManager::PostEvent("Play_Deckbuilder_cardhover");
}

// A card that is not a unit is treated as a spell, and AsSpell() is dereferenced without a check,
// so `card` must be one of the two. For a spell, `upgrades` affects the Tile but not the
// description lines; those take `options.UpgradeNote` instead.
void CardDetailsPresenter::DisplayCard(const CardData& card, const CardUpgrades& upgrades,
                                       const MatchFactions& factions, CardDisplayOptions options, Discard onDiscard) {
    Tile.ShowCard(card, upgrades, options.HasOrb, 0, options.Unstable ? HexStatus::Unstable : HexStatus::Available,
                  TileCallbacks());
    if (const PawnCardData* unit = card.AsUnit()) {
        // An override replaces the unit's own keywords, and the added ones follow as upgrades.
        // With base A and added A and B, A stays unmarked, because the first entry for a keyword
        // wins, and B is marked.
        const std::span<const KeywordId> base =
            upgrades.OverrideKeywords ? SpanOf(*upgrades.OverrideKeywords) : unit->Keywords;
        const auto entries =
            CardDisplay::EvaluateKeywords(factions, {.Base = base, .Upgraded = SpanOf(upgrades.Keywords)}, options);
        Descriptions.ShowKeywords(entries);
        Finish(LocalizationHelper::GetUnitTierName(unit->Tier), CardDisplay::EvaluateTerms(entries), factions);
    } else {
        // `options` is a copy, so the card's own flag joins the caller's without changing the
        // caller's value.
        options.ConsumesEmbers |= card.ConsumesEmbers;
        const auto entries =
            CardDisplay::EvaluateKeywords(factions, {.SpellLines = &card.AsSpell()->DescriptionLocIds}, options);
        Descriptions.ShowSpellDescriptions(entries, options.UpgradeNote);
        Finish(GetUIDescription("UI_cardtype_spell"), CardDisplay::EvaluateTerms(entries, card.RelatedTerms), factions);
    }
    _onDiscard = std::move(onDiscard);
}

// HasOrb is overwritten from the slots, whatever the caller set. Null slots mean no orb and no
// upgrades.
void CardDetailsPresenter::DisplayCard(const CardData& card, const UpgradeSlots* slots, const MatchFactions& factions,
                                       CardDisplayOptions options) {
    options.HasOrb = slots && slots->OrbSlot;
    DisplayCard(card, slots ? slots->Evaluate() : CardUpgrades::Empty(), factions, options);
}

void CardDetailsPresenter::DisplayCard(LeveledCardId card, const MatchFactions& factions, CardDisplayOptions options) {
    DisplayCard(*card.Card.Get(), CardUpgrades::WithLevel(card.Level), factions, options);
}

void CardDetailsPresenter::DisplayGuide(GuideId guide, const DifficultyInfo& difficulty,
                                        const MatchFactions& factions) {
    const UpgradeSlots slots = difficulty.EvaluateGuideUpgrades(guide.Get());
    DisplayCard(guide->GuideCard.Get(), &slots, factions);
}

void CardDetailsPresenter::DisplayGuideDiff(GuideId guide, const DifficultyInfo& base, const DifficultyInfo& changed,
                                            const MatchFactions& factions) {
    DisplayPawnCardWithUpgradeDiff(guide->GuideCard.Get(), base.EvaluateGuideUpgrades(guide.Get()),
                                   changed.EvaluateGuideUpgrades(guide.Get()), factions);
    // Runs after the diff has put the guide on the Tile. The talent is looked up in `changed`
    // alone.
    changed.HasTalent(Talent::GuideCanLevelUp) ? Tile.HighlightLevels() : Tile.HideLevels();
}

// The Tile shows the unit with the new slots; the old ones serve for comparison.
void CardDetailsPresenter::DisplayPawnCardWithUpgradeDiff(const PawnCardData& unit, const UpgradeSlots& oldSlots,
                                                          const UpgradeSlots& newSlots, const MatchFactions& factions,
                                                          CardDisplayOptions options) {
    const CardUpgrades before = oldSlots.Evaluate(), after = newSlots.Evaluate();
    Tile.ShowCard(unit, &newSlots, 0, HexStatus::Available, TileCallbacks());
    // A gain of zero skips the highlight. Attack going from 3 to 5 passes true, from 5 to 3 false.
    if (const int gain = unit.GetAttack(after) - unit.GetAttack(before)) Tile.HighlightAttack(gain > 0);
    if (const int gain = unit.GetHealth(after) - unit.GetHealth(before)) Tile.HighlightHealth(gain > 0);
    // For keywords not in the unit's base, A and B before and B and C after give A as removed, B
    // unmarked and C as an upgrade.
    const auto entries = CardDisplay::EvaluateKeywords(
        factions, {.Base = unit.Keywords, .Upgraded = ChangedKeywords(after), .Removed = ChangedKeywords(before)},
        options);
    Descriptions.ShowKeywordsDiff(entries);
    Finish(LocalizationHelper::GetUnitTierName(unit.Tier), CardDisplay::EvaluateTerms(entries), factions);
}

void CardDetailsPresenter::DisplaySpellCardDiff(const SpellCardData& oldSpell, const SpellCardData& newSpell,
                                                const UpgradeSlots& slots, const MatchFactions& factions) {
    // The old spell contributes its description lines and terms, but does not appear on the Tile.
    Tile.ShowCard(newSpell, &slots, 0, HexStatus::Available, TileCallbacks());
    Terms.ForceHide();
    Descriptions.ShowSpellDescriptionsWithDiff(oldSpell.DescriptionLocIds, newSpell.DescriptionLocIds, factions);
    Finish(GetUIDescription("UI_cardtype_spell"), Joined(oldSpell.RelatedTerms, newSpell.RelatedTerms), factions);
}

void CardDetailsPresenter::DisplaySkill(SkillId skill, const MatchFactions& factions, PlayerFlags flags,
                                        Discard onDiscard) {
    // Hiding first runs the previous item's discard callback. The new callback is stored at the
    // end; stored before this call, it would run at once.
    Hide();
    Tile.ShowHeroSkill(skill, 0, HexStatus::Available, TileCallbacks());
    const CardDisplayOptions options{.Reach = HasAny(flags, PlayerFlags::SkillsHaveReach),
                                     .ConsumesEmbers = skill->ConsumesEmbers};
    Descriptions.ShowKeywords(
        CardDisplay::EvaluateKeywords(factions, {.SpellLines = &skill->DescriptionLocIds}, options));
    Finish(GetUIDescription("UI_cardtype_ability"), skill->RelatedTerms, factions);
    _onDiscard = std::move(onDiscard);
}

void CardDetailsPresenter::DisplaySkillDiff(SkillId oldSkill, const SkillData& newSkill,
                                            const MatchFactions& factions) {
    Hide();
    // The Tile takes the old skill's id, while the new skill arrives as plain data and supplies
    // text and terms.
    Tile.ShowHeroSkill(oldSkill, 0, HexStatus::Available, TileCallbacks());
    Descriptions.ShowSpellDescriptionsWithDiff(oldSkill->DescriptionLocIds, newSkill.DescriptionLocIds, factions);
    Finish(GetUIDescription("UI_cardtype_ability"), Joined(oldSkill->RelatedTerms, newSkill.RelatedTerms), factions);
}

void CardDetailsPresenter::DisplayOrb(const OrbInstance& orb, const MatchFactions& factions) {
    Hide();
    Tile.ShowOrb(orb, 0, HexStatus::Available, TileCallbacks());
    const auto entries = CardDisplay::EvaluateKeywords(factions, {.Base = orb.Get().NewStyleKeywords});
    Descriptions.ShowKeywords(entries);
    Finish(GetUIDescription("UI_cardtype_wisp"), CardDisplay::EvaluateTerms(entries, orb.Get().RelatedTerms), factions);
}

void CardDetailsPresenter::DisplayEnhancement(EnhancementId enhancement, const MatchFactions& factions) {
    Hide();
    Tile.ShowEnhancement(enhancement, 0, HexStatus::Available, TileCallbacks());
    Descriptions.ShowDescription(LocalizationHelper::GetEnhancementDescriptionLoc(enhancement->StringId), factions);
    Finish(GetUIDescription("UI_cardtype_talisman"), enhancement->RelatedTerms, factions);
}

void CardDetailsPresenter::DisplayAchievement(AchievementId achievement) {
    Hide();
    // No factions are passed in, so the text is resolved for the selected hero's faction; a hero
    // must be selected.
    const MatchFactions factions = MatchFactions::Default(PlayerProfile::Current().SelectedHero->Faction);
    Tile.ShowAchievement(achievement.Get(), TileCallbacks());
    Descriptions.ShowDescription(LocalizationHelper::GetAchievementDescriptionLoc(achievement->StringId), factions);
    Finish(ProgressText(achievement), {}, factions);
}

// An item of none of these kinds leaves the view as it was.
void CardDetailsPresenter::DisplayItem(const ItemInstance& item, const MatchFactions& factions) {
    if (const auto card = item.AsCard()) {
        // The run is checked first because its inventory is dereferenced next. Outside a run, or
        // for a card not in the deck, null slots show the card without upgrades.
        const bool inDeck = GameState::CurrentRun && !Inventory::IsNonDeckCard(item.DeckIdx);
        DisplayCard(*card->Get(), inDeck ? GameState::CurrentRun->Inventory.GetUpgrades(item.DeckIdx) : nullptr,
                    factions);
    } else if (const auto orb = item.AsOrb()) {
        DisplayOrb(*orb, factions);
    } else if (const auto enhancement = item.AsEnhancement()) {
        DisplayEnhancement(*enhancement, factions);
    } else if (const auto skill = item.AsSkill()) {
        DisplaySkill(*skill, factions);
    }
}

void CardDetailsPresenter::Hide() {
    // The member is emptied before the callback runs, so a callback that calls Hide again does not
    // run twice.
    InvokeCopy(std::exchange(_onDiscard, nullptr));
    DetailsCard::Hide();
}

void CardDetailsPresenter::HideCost() {
    _lumiCost.HideCost();
    _lumiGain.HideCost();
}

} // namespace veyrun
