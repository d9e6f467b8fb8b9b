#pragma once

#include "game/ui/items/details_card.h"
#include "game/ui/shared_panels.h"

namespace veyrun {

struct DifficultyInfo;

/// The large view of any item, and of an item before and after an upgrade. A display replaces what was shown; a
/// discard callback runs once, when the view next hides. Decorate the item through `Tile`.
class CardDetailsPresenter : public DetailsCard, public IDetailsView {
public:
    using Discard = std::function<void()>;

    CardDetailsPresenter();

    bool ShouldPlayAppearSound = true;

    void DisplayCard(const CardData& card, const CardUpgrades& upgrades, const MatchFactions& factions,
                     CardDisplayOptions options = {}, Discard onDiscard = {});
    /// `slots` may be null.
    void DisplayCard(const CardData& card, const UpgradeSlots* slots, const MatchFactions& factions,
                     CardDisplayOptions options = {});
    void DisplayCard(LeveledCardId card, const MatchFactions& factions, CardDisplayOptions options = {});
    void DisplayGuide(GuideId guide, const DifficultyInfo& difficulty, const MatchFactions& factions);
    void DisplayGuideDiff(GuideId guide, const DifficultyInfo& base, const DifficultyInfo& changed,
                          const MatchFactions& factions);
    void DisplayPawnCardWithUpgradeDiff(const PawnCardData& unit, const UpgradeSlots& oldSlots,
                                        const UpgradeSlots& newSlots, const MatchFactions& factions,
                                        CardDisplayOptions options = {});
    void DisplaySpellCardDiff(const SpellCardData& oldSpell, const SpellCardData& newSpell, const UpgradeSlots& slots,
                              const MatchFactions& factions);
    void DisplaySkill(SkillId skill, const MatchFactions& factions, PlayerFlags flags = PlayerFlags::None,
                      Discard onDiscard = {});
    void DisplaySkillDiff(SkillId oldSkill, const SkillData& newSkill, const MatchFactions& factions);
    void DisplayOrb(const OrbInstance& orb, const MatchFactions& factions);
    void DisplayEnhancement(EnhancementId enhancement, const MatchFactions& factions);
    void DisplayAchievement(AchievementId achievement);
    /// A deck card shows with its upgrades in the current run.
    void DisplayItem(const ItemInstance& item, const MatchFactions& factions);

    void Hide() override;
    void ShowTermsPanel() override { Terms.ForceShow(); }
    void HideTermsPanel() override { Terms.ForceHide(); }

    void ShowLumiCost(int lumi) { _lumiCost.ShowCost(lumi); }
    void ShowLumiGain(int lumi, bool withGlobe) { _lumiGain.ShowLumiGain(lumi, nullptr, withGlobe); }
    void HideCost();

private:
    void Finish(std::string_view type, std::vector<std::string> terms, const MatchFactions& factions);

    LumiCostDisplay& _lumiCost;
    LumiGainDisplay& _lumiGain;
    Discard _onDiscard;
};

} // namespace veyrun
