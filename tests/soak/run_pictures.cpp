/*
 * Takes the "run" picture set: the map, shop, rewards, deck builder, choices and end of a run on
 * four kinds of screen. RunTour combines a GameDriver with a RunPlayer and often writes straight
 * into the current run, then reopens the scene so that it shows the new state. Take, ShowBoss and
 * ShowReplaceOrb are separate scripts that each prepare a run of their own, and each gets a fresh
 * RunTour.
 */
#include "base/log.h"
#include "core/data/static_data.h"
#include "core/save/player_profile.h"
#include "game/presentation/dialogue/dialogue_presenter.h"
#include "game/run_screens/roguelike_map_controller.h"
#include "game/run_screens/run_scene_screen.h"
#include "game/ui/font_settings.h"
#include "pictures.h"
#include "support/game/run_player.h"

namespace veyrun {
namespace {

/// Walks one run through every screen of the run scene, and photographs each.
class RunTour {
public:
    RunTour(const PictureJob& job, std::string prefix, const GameOptions& options)
        : _job(job), _prefix(std::move(prefix)), _driver(options) {}

    // The run is furnished before the scene opens, so the first picture already shows the filled
    // inventory. ShowEnd must stay last, because it loses the run that the other steps work on.
    void Take() {
        Furnish(RunPlayer::Prepare());
        _player.Open();
        Save("title");
        _driver.Wait(4);
        ShowNodes();
        ShowDeckBuilder();
        ShowChoices();
        ShowEnd();
    }

private:
    // Fills the inventory so that the screens have something to show. Cards and enhancements come
    // from the rewards generated for the current world, which spares the tour from naming any.
    static void Furnish(RoguelikeRunState& run) {
        Inventory& inventory = run.Inventory;
        inventory.Lumi = 30;
        inventory.AddLumiGlobe(2);
        for (const RewardSet& set : run.GenerateChapterRewards(0, run.Map.CurrentChapter.World)) {
            for (const CardId card : set.Cards)
                inventory.AddCard(card);
            for (const EnhancementId enhancement : set.Enhancements)
                inventory.AddEnhancement(enhancement);
        }
        inventory.AddOrb({SpecificReferences::Load().TutorialOrb, 1, 0});
        // Takes the orb that was just added, so it must follow AddOrb.
        inventory.Upgrades[0] = {.OrbSlot = inventory.Orbs.back(), .Level = 1, .Fatigue = 1};
        inventory.HeroModifiers.Fatigue = 2;
    }

    // The prefix already ends in an underscore: "run_phone_" and "shop" give "run_phone_shop.png".
    // Text problems are logged before the picture is written, and do not prevent it.
    void Save(std::string_view name) {
        _driver.Wait(0.6);
        for (const std::string& problem : _driver.TextProblems())
            LogError("{}{}: {}", _prefix, name, problem);
        _job.Save(_driver, _prefix + std::string(name));
    }

    // Brings out what a control shows when it is pointed at, by focus on a gamepad and by hovering
    // with a mouse. Touch has neither, so nothing happens there.
    void Point(const char* path) {
        if (_driver.Input == InputDevice::Gamepad)
            _driver.FocusOn(path);
        else if (_driver.Input == InputDevice::Mouse)
            _driver.Hover(path);
    }

    // On a gamepad the shoulder button is pressed once, whatever the tab number; other devices
    // press the tab itself.
    void TurnTab(int tab) {
        if (_driver.Input == InputDevice::Gamepad) return _driver.Press(PadButton::RightShoulder);
        _player.Press(fmt::format("Shelf/Tab{}", tab));
    }

    // Lets the controller choose the screen again from the run's state. Needed after the run was
    // changed directly, since the scene would otherwise keep showing the old screen.
    void Reopen() {
        _player.Controller().ContinueRunBasedOnState();
        _driver.Wait(0.3);
    }

    // Turns the first available node into the wanted type and enters it, so the tour does not
    // depend on what the map happened to generate. At least one node must be available.
    void EnterNext(MapNodeType type) {
        RoguelikeMap& map = CurrentRun().Map;
        const int node = map.FindAvailableNodes().front();
        map.CurrentChapter.Nodes.Type[size_t(node)] = type;
        _player.EnterNode(node);
    }

    void ShowNodes() {
        EnterNext(MapNodeType::Refuge);
        Save("refuge");
        _player.Press("Refuge/Shape");
        _player.Press("Shop/Offer1");
        Save("shop");
        _player.GoBack();
        _player.Press("Refuge/Search");
        Point("Rewards/Slot1");
        Save("rewards");
        _player.TakeReward("Rewards", 0);
        _driver.Wait(1);
        EnterNext(MapNodeType::Event);
        Save("event");
        // Completes the event directly instead of playing it; Reopen then brings the map back with
        // its next nodes available.
        CurrentRun().CompleteCurrentNode();
        Reopen();
        Point("Graph/Node6");
        Save("map");
        EnterNext(MapNodeType::BattleElite);
        Point("Prepare/MainEnemy");
        Save("prepare");
    }

public:
    /// A boss speaks before its battle, over the panel that describes it.
    void ShowBoss() {
        RunPlayer::Prepare();
        _player.Open();
        _player.Visit(MapNodeType::Boss);
        Save("prepare_boss");
        Point("Prepare/MainEnemy");
        Save("prepare_boss_details");
        // Once the words are told the hero's portrait is still there, and the replay is offered.
        const auto& dialogue = _driver.Get<DialoguePresenter>("Prepare/Dialogue");
        // The limit of 40 presses ends the loop even if the dialogue never finishes.
        for (int lines = 0; dialogue.Displaying() && lines < 40; ++lines)
            _player.PressAnywhere(PadButton::RightStick);
        Save("prepare_boss_told");
        // The next battle has no words of its own, and offers no replay of the boss's.
        _player.GoBack();
        // The run is moved off the boss by hand, without fighting it, so that another battle can
        // be visited in the same scene.
        RoguelikeMap& map = CurrentRun().Map;
        map.CurrentNodeIdx = -1;
        map.CurrentChapter.Nodes.ConfigIdx[0] = -1;
        _player.Visit(MapNodeType::BattleElite);
        Save("prepare_after_words");
    }

    /// The question before an orb replaces another; Escape over it pauses the run, and the old orb stays.
    void ShowReplaceOrb() {
        Inventory& deck = RunPlayer::Prepare().Inventory;
        const UpgradeOrbId orb = SpecificReferences::Load().TutorialOrb;
        // Two orbs of the same kind with different values, so that the old and the new one can be
        // told apart in the question.
        deck.Orbs = {{orb, 1, 0}, {orb, 0, 1}};
        const auto unit = std::ranges::find_if(deck.AvailableCards, [](CardId card) { return !card.IsSpell(); });
        // The distance from the start of the deck is the card's number on screen: the third card
        // gives "Cards/Card2". The deck must hold a card that is not a spell.
        const std::string card = fmt::format("Cards/Card{}", unit - deck.AvailableCards.begin());
        _player.Open();
        _player.OpenDeckBuilder();
        _player.Apply("Orbs/Orb0", card);
        // The same path serves twice: once the first orb is spent on the card, the other stands at
        // Orb0, and applying it raises the question.
        _player.Apply("Orbs/Orb0", card);
        Save("replace_orb");
        _driver.Press(Key::Escape);
        Save("replace_orb_paused");
        _player.GoBack();
        Save("replace_orb_after");
    }

private:
    void ShowDeckBuilder() {
        CurrentRun().Inventory.ExhaustedStart -= 1;
        _player.OpenDeckBuilder();
        _player.Apply("Tools/Destroy", "Cards/Card2");
        _player.Press("Tools/Upgrade");
        Point("Cards/Card1");
        Save("deck_builder");
        _driver.Press(Key::Escape);
        TurnTab(1);
        Save("deck_figure");
        TurnTab(0);
        const auto& cards = CurrentRun().Inventory.AvailableCards;
        // Takes the first spell in the deck, since the picture that follows needs the upgrade
        // panel for spells. The deck must hold one.
        _player.Apply("Orbs/Orb0",
                      fmt::format("Cards/Card{}", std::ranges::find_if(cards, &CardId::IsSpell) - cards.begin()));
        Save("spell_upgrade");
        // The largest text sends the terms beside the option rather than below it.
        PlayerProfile::Current().Settings.BasicTextScale = TextScaleSteps - 1;
        ApplyFontSettings();
        Point("SpellUpgrade/Slot0");
        Save("spell_upgrade_terms");
        // The profile outlives this tour, so without this the later pictures would be taken with
        // the largest text. ApplyFontSettings must follow each change of the scale.
        PlayerProfile::Current().Settings.BasicTextScale = 1;
        ApplyFontSettings();
    }

    // Puts the run into the two waiting states by hand, first a request to select items and then a
    // choice of world, and reopens the scene for each.
    void ShowChoices() {
        RoguelikeRunState& run = CurrentRun();
        run.SelectRequest = SelectItemRequest{.ItemFilter = ItemKind::AnyCard, .CountMin = 1, .CountMax = 2};
        Reopen();
        _player.Press("SelectItems/Item1");
        Save("select_items");
        // The request is withdrawn first, so that the choice of world is the one thing the run is
        // waiting for.
        run.SelectRequest.reset();
        run.PendingWorldSelect = true;
        Reopen();
        Point("World0/Trinket");
        Save("worlds");
        // Cleared so that the Reopen in ShowEnd does not lead back to the worlds.
        run.PendingWorldSelect = false;
    }

    void ShowEnd() {
        CurrentRun().FinishBattleLose();
        PlayerProfile::Current().CurrentLevel = 1;
        Reopen();
        Save("after_loss");
        _player.Press("AfterLoss/Quit");
        Save("summary");
        // Gives the summary time to play out before the unlocks are photographed.
        _driver.Wait(7);
        Save("unlocks");
    }

    const PictureJob& _job;
    std::string _prefix;
    GameDriver _driver;
    // Built from _driver, so it must stay declared after it.
    RunPlayer _player{_driver};
};

const PictureSet RunScreens("run", [](const PictureJob& job) {
    // The options are given by position, the input device first and the window size second, so
    // they depend on the order of the members of GameOptions.
    const std::pair<const char*, GameOptions> devices[] = {{"desktop", {}},
                                                           {"phone", {InputDevice::Touch, {2400, 1080}}},
                                                           {"small", {InputDevice::Mouse, {1280, 720}}},
                                                           {"gamepad", {InputDevice::Gamepad, {1024, 768}}}};
    for (const auto& [name, options] : devices)
        if (job.Filter.empty() || job.Filter == name) {
            // The three tours share a prefix, so their picture names must differ or a later one
            // would overwrite an earlier. The filter "gamepad" runs all three for that device
            // alone.
            RunTour(job, fmt::format("run_{}_", name), options).Take();
            RunTour(job, fmt::format("run_{}_", name), options).ShowBoss();
            RunTour(job, fmt::format("run_{}_", name), options).ShowReplaceOrb();
        }
});

} // namespace
} // namespace veyrun
