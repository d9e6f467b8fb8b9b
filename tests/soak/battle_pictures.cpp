/// Pictures of the battle screen, on a desktop and on a phone.

#include "base/log.h"
#include "core/battle/player_checks.h"
#include "core/data/static_data.h"
#include "game/battle_screen/battle_scene_presenter.h"
#include "game/battle_screen/hud/cards/player_hand_presenter.h"
#include "game/battle_screen/hud/turn_buttons.h"
#include "game/battle_screen/input/actions_manager.h"
#include "pictures.h"
#include "support/game/hud_driver.h"

namespace veyrun {
namespace {

using Snap = std::function<void(std::string_view name)>;

BattleDescriptor InWorld(BattleDescriptor battle, std::string_view world) {
    battle.World = StaticData::Load().Worlds.TryFindById(world).value();
    battle.Enhancements = battle.Inventory.Enhancements;
    return battle;
}

void Press(HudDriver& driver, const Aim& aim) {
    driver.Input == InputDevice::Touch ? driver.Tap(aim) : driver.Click(aim);
}

void Opening(HudDriver& driver, const Snap& snap) {
    driver.Open(InWorld(HudDriver::Describe("lv_meadow"), "world_crown"));
    Press(driver, "Hand/Slot1");
    driver.Wait(2);
    snap("opening");

    Press(driver, "Hint/Confirm");
    HudDriver::SilenceHints();
    driver.KeepHand();
    Press(driver, "DeckButton");
    driver.Wait(0.5);
    snap("deck");
}

void AimedSpell(HudDriver& driver, const Snap& snap) {
    HudDriver::SilenceHints();
    driver.Open(InWorld(HudDriver::Describe("lv_boss_stag"), "world_crown"));
    driver.KeepHand();
    HudDriver::UI().TurnEndButton.EndTurn();
    driver.Settle();
    PlayerHandSlot& slot = driver.Give("sp_impale");
    const HexTargetList targets = PlayerChecks::CardTargets(HudDriver::State(), *slot.DisplayedCard);
    driver.Input == InputDevice::Touch ? driver.TouchDown(slot) : driver.MouseDown(slot);
    if (!targets.empty())
        driver.MoveTo(HudDriver::UI().Scene().HexToCanvas(targets.front().Coords) - ActionsManager::HoldOffset());
    driver.Wait(1);
    snap("aimed_spell");
}

void Crowded(HudDriver& driver, const Snap& snap) {
    HudDriver::SilenceHints();
    driver.Open(InWorld(HudDriver::Describe("lv_ant_road", "Inventory_C1_boss_Vuzo"), "world_amber_falls"));
    driver.KeepHand();
    BattleState& state = HudDriver::State();
    for (const char* unit : {"oc_kiln_guard", "oc_sun_lion", "oc_cinder_pup", "oc_glass_scorpion", "oc_ash_runner"}) {
        const CardPtr card = driver.Give(unit).DisplayedCard;
        state.HumanPlayer().Mana = Player::MaxMana;
        if (const HexList free = state.ValidFieldsFor().Spawn(*card); !free.empty())
            HudDriver::UI().Scene().Dispatcher().Dispatch(state.Actions().Spawn(card, free.back()));
        driver.Settle();
    }
    HudDriver::UI().TurnEndButton.EndTurn();
    driver.Settle();
    while (state.HumanPlayer().Deck.CardsOnHand() < BattleDeck::MaxCardsOnHand)
        driver.Give("sp_firebrand");
    HudDriver::UI().ShowPawnDetails(*state.HumanPlayer().Hero());
    driver.Wait(1);
    snap("crowded");
}

void Boss(HudDriver& driver, const Snap& snap) {
    HudDriver::SilenceHints();
    driver.Open(InWorld(HudDriver::Describe("lv_boss_shama"), "world_core"));
    driver.KeepHand();
    if (driver.Input == InputDevice::Mouse) driver.UseGamepad();
    driver.Wait(1);
    snap("boss");
}

void EndScreen(HudDriver& driver, const Snap& snap, bool victory) {
    HudDriver::SilenceHints();
    driver.OpenInRun();
    driver.KeepHand();
    HudDriver::State().HumanPlayer().Deck.CardStates[0] = CardState::Exhausted;
    driver.Finish(victory);
    driver.Wait(2);
    snap(victory ? "victory" : "defeat");
}

const PictureSet Battle("battle", [](const PictureJob& job) {
    using namespace std::placeholders;
    const std::pair<std::string_view, std::function<void(HudDriver&, const Snap&)>> scenes[] = {
        {"opening", Opening},
        {"aimed_spell", AimedSpell},
        {"crowded", Crowded},
        {"boss", Boss},
        {"victory", std::bind(EndScreen, _1, _2, true)},
        {"defeat", std::bind(EndScreen, _1, _2, false)}};
    const std::pair<std::string_view, GameOptions> devices[] = {{"desktop", {}},
                                                                {"phone", {InputDevice::Touch, {2400, 1080}}}};
    for (const auto& device : devices) {
        for (const auto& [scene, play] : scenes) {
            if (fmt::format("{}_{}", scene, device.first).find(job.Filter) == std::string::npos) continue;
            HudDriver driver(device.second);
            play(driver, [&](std::string_view name) {
                job.Save(driver, fmt::format("battle_{}_{}", name, device.first));
                for (const std::string& problem : driver.TextProblems())
                    LogError("{}", problem);
            });
        }
    }
});

} // namespace
} // namespace veyrun
