/*
 * Judges achievements from the state at hand: the hero's attack and the cards' upgrades in the
 * inventory, or the pawns standing in a battle. Nothing is counted or remembered here. Both checks
 * work everything out anew from their argument and report a success to the current PlayerProfile,
 * with the achievement taken from SpecificReferences; a check that is not met changes nothing.
 */
#include "core/platform/achievements.h"

#include "core/battle/battle_state.h"
#include "core/battle/valid_fields.h"
#include "core/data/card_data.h"
#include "core/data/game_constants.h"
#include "core/data/specific_references.h"
#include "core/run/inventory/inventory.h"
#include "core/save/player_profile.h"

namespace veyrun::AchievementSystem {
namespace {

// A card that is no unit and an empty orb slot both answer false, and each is tested before its
// content is read.
bool IsFullyGrownElder(CardId card, const UpgradeSlots& upgrades) {
    const auto unit = card.AsUnit();
    return unit && (*unit)->Tier == UnitTier::Elder && upgrades.Level == (*unit)->MaxLevel && upgrades.OrbSlot &&
           upgrades.OrbSlot->Get().Tier == UpgradeOrb::Kind::Unique;
}

} // namespace

void CheckMapAchievements(const Inventory& inventory) {
    PlayerProfile& profile = PlayerProfile::Current();
    const auto& achievements = SpecificReferences::Load().Achievement;
    const int heroAttack = inventory.HeroCard->StatsAt(0).Attack + inventory.HeroModifiers.Evaluate().Attack;
    if (heroAttack >= Config::Achievements::HeroAttackAchievementTarget)
        profile.CompleteAchievement(achievements.HeroAttack);
    // Card i and upgrades i belong together, so both lists have to keep the same order.
    for (int i = 0; i < inventory.CardCount(); ++i)
        if (IsFullyGrownElder(inventory.AvailableCards[i], inventory.Upgrades[i]))
            profile.CompleteAchievement(achievements.MaxUpgradedUnit);
}

void CheckBattleEndActionAchievements(BattleState& state) {
    const Player& human = state.HumanPlayer();
    if (!human.Deck.CommanderCard || human.Deck.CommanderCard->UnitData()->StringId != "fc_enju") return;
    const Pawn* enju = nullptr;
    // The commander is known by its deck index; without such a pawn on the field there is nothing
    // to judge.
    for (const Pawn* pawn : state.Resolved(human.Pawns))
        if (pawn->CardIdxInDeck() == Inventory::CommanderCardIdx) enju = pawn;
    if (!enju) return;

    for (const Pawn* enemy : state.Resolved(state.EnemyPlayer().Pawns)) {
        const auto influences = [&](const Pawn* pawn) { return Defender::Influences(*pawn, *enemy); };
        // Enju has to influence this enemy herself, and as one of human.Pawns she is counted too:
        // were the target 3, she and two others would reach it.
        if (Defender::Influences(*enju, *enemy) && std::ranges::count_if(state.Resolved(human.Pawns), influences) >=
                                                       Config::Achievements::EnjuDefendersInfluencingEnemy)
            PlayerProfile::Current().CompleteAchievement(SpecificReferences::Load().Achievement.EnjuMultipleDefenders);
    }
}

} // namespace veyrun::AchievementSystem
