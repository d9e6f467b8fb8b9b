#pragma once

#include "core/battle/battle_state.h"
#include "game/battle_screen/hud/ui_manager.h"
#include "support/game/game_driver.h"

namespace veyrun {

class PlayerHandSlot;

/// The game in a battle of the shipped content, with short cuts to the positions that the interface is tried in.
class HudDriver : public GameDriver {
public:
    using GameDriver::GameDriver;

    /// Marks every hint as seen.
    static void SilenceHints();
    static BattleDescriptor Describe(std::string_view level, std::string_view preset = "Inventory_C1_boss_Aya");
    static BattleState& State() { return *BattleState::DisplayedState(); }
    static UIManager& UI() { return *UIManager::Instance; }

    // Both step on to the mulligan, past any dialogue.
    void Open(const BattleDescriptor& battle);
    /// The first battle of a new run.
    void OpenInRun();

    /// Steps until the display has caught up and the panels have come to rest.
    void Settle();
    /// Confirms the mulligan and gives the player full mana.
    void KeepHand();
    /// Puts a card of the database into the hand.
    PlayerHandSlot& Give(std::string_view card);
    /// Ends the battle and steps on to the end screen.
    void Finish(bool victory);

private:
    void Begin(const std::shared_ptr<BattleContext>& context);
};

} // namespace veyrun
