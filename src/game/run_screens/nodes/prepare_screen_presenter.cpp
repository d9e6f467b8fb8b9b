/*
 * Builds the panel shown before a battle and fills it from the level data inside the
 * BattleContext. Show stores the battle and sets what may be left, then ShowInternal fills the
 * portrait, the texts, the enemies, the objectives and the rules, and starts the dialogue.
 * OnReturn runs ShowInternal again on the stored battle, so Show has to come first. The begin
 * button passes that same battle to the game. Card details, rule descriptions and keyword terms
 * appear through callbacks that the tiles and icons hold.
 */
#include "game/run_screens/nodes/prepare_screen_presenter.h"

#include "base/log.h"
#include "base/strings.h"
#include "core/battle/objectives/objective_localization.h"
#include "core/commands/setup/battle_context.h"
#include "core/data/localization.h"
#include "game/app/game.h"
#include "game/presentation/dialogue/dialogue_display_slot.h"
#include "game/presentation/dialogue/dialogue_presenter.h"
#include "game/run_screens/roguelike_map_controller.h"
#include "game/ui/controls/condition_toggle.h"
#include "game/ui/description_preprocessor.h"
#include "game/ui/items/card_details_presenter.h"
#include "game/ui/rule_icons.h"

namespace veyrun {

// Cuts from the first opening mark to the end and puts the full stop back. "Break 3 rocks (0/3)."
// becomes "Break 3 rocks.", while a text that does not end in a closing mark, with or without a
// stop after it, comes back unchanged.
std::string WithoutProgress(std::string objective) {
    // Chinese and Japanese write their parentheses full width.
    constexpr std::pair<std::string_view, std::string_view> Marks[] = {{"(", ")"}, {"\uFF08", "\uFF09"}};
    // The empty stop covers a line that ends directly with its closing mark.
    for (const std::string_view stop : {".", "\u3002", ""}) {
        for (const auto& [opening, closing] : Marks) {
            // Only a progress goes, and a progress has something between its parentheses.
            const size_t open = objective.find(opening);
            // Where the closing mark would start. In a text too short to hold it the subtraction
            // wraps to a huge number, and the other two tests then turn the text down. For "Win
            // ()" open is 4 and close is 5, so nothing lies between the marks and the text stays
            // whole.
            const size_t close = objective.size() - stop.size() - closing.size();
            if (open == std::string::npos || open + opening.size() >= close ||
                !objective.ends_with(fmt::format("{}{}", closing, stop)))
                continue;
            // One space before the mark goes too, or it would be left standing before the full
            // stop. The test for open > 0 keeps the look back inside the string.
            return objective.substr(0, open > 0 && objective[open - 1] == ' ' ? open - 1 : open) + std::string(stop);
        }
    }
    return objective;
}

PrepareScreenPresenter::PrepareScreenPresenter(RoguelikeMapController& controller)
    : RunSceneScreen(controller, true, true) {
    AddVeil(*this);
    _exitAnywhere = &Add("ExitAnywhere", Fill());
    _exitAnywhere->OnTap([this] {
        // While the words go on a tap beside the panel moves them on; on a phone it is also how the details are put
        // away.
        if (_dialoguePresenter->Displaying()) return;
        // A tap closes the screen unless interactive details are showing.
        if (!Details().Interactive || !Details().IsActive()) _controller.PopScreen();
    });
    _exitAnywhere->Add<Label>("Hint", At(Anchor::Bottom, {0, -20}), UiTerm("UI_prepare_leave"),
                              theme::Quiet.Shadowed());

    Box& panel = AddPanel(*this, "Level", At(Anchor::Center, {0, 56}).Width(840).AtMost(840, 860),
                          Column(12).Padded({48, 136, 48, 32}));
    Widget& rivals = panel.Add("Rivals", At(Anchor::Top).Pivoted(Anchor::Center), Row(40));
    _avatarSocket = &rivals.Add<AvatarSocket>("Hero", Sized(HexSize(224).x, 224));
    _versus = &rivals.Add<Box>("Versus", Sized(HexSize(84).x, 84), theme::IconButton.Rest);
    _versus->Add<Image>("Swords", Fill(14), "icon:crossed-swords", theme::Gold);
    _mainEnemy = &rivals.Add<InventoryItemButton>("MainEnemy", 224.0f);
    _name = &AddScreenTitle(panel, {}, {});
    _description = &panel.Add<Label>("Description", theme::Quiet.Sized(24).Italicized().Centered());
    _sideEnemies.emplace(panel.Add("SideEnemies", Margins({0, 8}), Row(24).Centered()), "Enemy", 116.0f);
    _objectives.emplace(panel.Add<Box>("Objectives", theme::Well, Column(8).Padded({24, 16})), "Objective");
    _environmentLabel =
        &panel.Add<Label>("Environment", UiTerm("UI_prepare_environment"), theme::Heading.Sized(26).Centered());
    _rules.emplace(panel.Add("Rules", Row(16).Centered()), "Rule");
    _beginButton = &panel.Add<MirelButton>("Begin", Aligned(Align::Center).Margins({0, 12, 0, 0}),
                                           UiTerm("UI_prepare_begin"), theme::PrimaryButton);
    // The battle is read when the button is pressed, not here, where none has been set yet.
    _beginButton->Init([this] { Game::Instance().BeginBattle(*_battle); }).WithSound(ButtonKind::StartLevel);

    Widget& explanation = Add(
        "Explanation", At(Anchor::Right, {-theme::Margin, 0}).Width(KeywordDictionaryPanel::DefaultWidth), Column(8));
    _ruleDescription = &explanation.Add<RuleDescriptionPresenter>("RuleDescription");
    _terms = &explanation.Add<KeywordDictionaryPanel>("Terms");
    // The dialogue fills the whole screen and is added last, so it has to let clicks through for
    // the panel to stay usable.
    _dialoguePresenter = &Add<DialoguePresenter>("Dialogue", Fill(), true);
    _dialoguePresenter->LetClicksThrough();
    // The words stand beside the level's panel, which they must not cover, and above the replay button.
    constexpr float BesideThePanel = 500;
    _dialoguePresenter->Slots[0]->PlaceAt(At(Anchor::BottomLeft, {theme::Margin, -128}).Width(BesideThePanel));
    _dialoguePresenter->Slots[1]->PlaceAt(At(Anchor::BottomRight, {-theme::Margin, -128}).Width(BesideThePanel));
    _dialoguePresenter->ReplayButton.ForceUnselectable = true;
}

// A forced battle loses both ways back, the back button and the tap beside the panel. These
// settings are made here only, and so they hold when OnReturn fills the screen again.
void PrepareScreenPresenter::Show(std::shared_ptr<BattleContext> battle, bool forced, bool showDeckbuilder) {
    _battle = std::move(battle);
    Chrome.Back = !forced;
    Chrome.StatusPanel = showDeckbuilder;
    _exitAnywhere->SetActive(!forced);
    ShowInternal();
}

// Needs the battle that Show stored. Player 0 is the hero's side and player 1 the enemy's, and
// at() throws if the level lacks either.
void PrepareScreenPresenter::ShowInternal() {
    const InitLevelData& level = *_battle->InitLevelData;
    const Faction player = level.PlayersData.at(0).Deck.Faction;
    // The first faction is the side whose texts are being described, followed by the player's and
    // the enemy's. ShowEnemies puts the enemy first for this reason.
    const MatchFactions factions(player, player, level.PlayersData.at(1).Deck.Faction);
    SetActive(true);
    // The run's hero, in the neutral mood, is shown and then saved as the socket's default portrait, so that the
    // socket has the hero to come back to. A socket keeps the first default it is given, which in a run scene is
    // that run's hero. Each hero shows its own model: a hero that a mod adds is not shown with another's face.
    _avatarSocket->Display(_battle->BattleDescriptor.Inventory.HeroCard->PrefabRef, ActorMood::Neutral);
    _avatarSocket->SaveDefaultAvatar();
    _name->SetText(LocalizationHelper::GetLevelName(level.NameLocId));
    _description->SetText(LocalizationHelper::GetLevelDescription(level.DescriptionLocId));
    // A description of nothing but spaces would leave a gap in the column, so its label is
    // switched off.
    _description->SetActive(!Trim(_description->Text()).empty());
    ShowEnemies(level);
    ShowObjectives(level, factions);
    ShowRules(level, factions);
    _dialoguePresenter->ShowDialogueStart(level.PrepareScreenDialogue);
}

// Fills the large tile and the row of small ones by the same steps. A preview without a valid card
// hides its tile.
void PrepareScreenPresenter::ShowEnemies(const InitLevelData& level) {
    const Faction enemy = level.PlayersData.at(1).Deck.Faction;
    const MatchFactions factions(enemy, level.PlayersData.at(0).Deck.Faction, enemy);
    const auto show = [&](InventoryItemButton& tile, LeveledCardId card) {
        tile.SetActive(card.Card.IsValid());
        if (!card.Card.IsValid()) return;
        // The hover callback outlives this call, so it holds its own copies of the card and the
        // factions.
        tile.ShowCard(*card.Card.Get(), CardUpgrades::WithLevel(card.Level), false, 0, HexStatus::Available,
                      {.OnMouseEnter = [this, card, factions](int) { Details().DisplayCard(card, factions); }});
        tile.CostDisplay.Hide();
        tile.HideLevels();
    };
    show(*_mainEnemy, level.MainEnemyPreview);
    // The crossed swords stand between two portraits and go when there is no main enemy.
    _versus->SetActive(_mainEnemy->IsActive());
    const auto& tiles = _sideEnemies->PrepareDisplays(level.SideEnemyPreview.size());
    for (size_t i = 0; i < tiles.size(); ++i)
        show(*tiles[i], level.SideEnemyPreview[i]);
}

// Lists the main objectives first and the side objectives after them, in one array of toggles.
void PrepareScreenPresenter::ShowObjectives(const InitLevelData& level, const MatchFactions& factions) {
    ObjectiveLocalization texts;
    if (!ObjectiveLocalization::TryPrepareLocalization(level.Objectives, factions, texts)) {
        LogError("Failed parsing template {}", level.Id);
        // Without texts there is nothing to list, so the whole box goes and the rest of the screen
        // still fills.
        return _objectives->Hide();
    }
    // The texts are evaluated with counters, and before the battle each stands at zero. The
    // progress that this yields is then cut off by WithoutProgress.
    const CountersArray counters(level.Objectives.CounterDefs.size(), 0);
    const size_t mainCount = texts.MainObjectives.size();
    const auto& toggles = _objectives->PrepareDisplays(mainCount + texts.SideObjectives.size());
    for (size_t i = 0; i < toggles.size(); ++i) {
        // With two main objectives and one side objective, toggle 2 is the first bonus and reads
        // side text 0.
        const bool bonus = i >= mainCount;
        const auto& text = bonus ? texts.SideObjectives[i - mainCount] : texts.MainObjectives[i];
        // The arguments are found through the text's own ObjectiveIndex, not through i, because
        // that index refers to the level's list of the same kind.
        const auto& binding =
            (bonus ? level.Objectives.SideObjectives : level.Objectives.MainObjectives)[size_t(text.ObjectiveIndex)];
        toggles[i]->IsBonus = bonus;
        toggles[i]->SetState(ObjectiveStatus::None, WithoutProgress(text.Evaluate(counters, binding.Args)),
                             ObjectiveStatus::None);
    }
}

// Shows an icon for each visible rule, and the heading only if there is one.
void PrepareScreenPresenter::ShowRules(const InitLevelData& level, const MatchFactions& factions) {
    // A copy, so that dropping the hidden rules leaves the level's own list as it is.
    std::vector<EnviroRuleId> rules = level.EnvironmentalRules;
    std::erase_if(rules, [](EnviroRuleId rule) { return !rule->Visible(); });
    // Card details are put away first, so that they and the rule's explanation are not up
    // together.
    const auto explain = [this, factions](const std::string& description, const std::vector<std::string>& terms) {
        Details().Hide();
        _ruleDescription->Show(description);
        _terms->Open(terms, factions);
    };
    const auto& icons = _rules->PrepareDisplays(rules.size());
    for (size_t i = 0; i < icons.size(); ++i)
        icons[i]->Display(
            rules[i], explain, [this] { HideRuleDescription(); }, factions);
    _environmentLabel->SetActive(!rules.empty());
    HideRuleDescription();
}

// UpdateGamepadInput can have forced the terms open, so closing them is followed by taking that
// back.
void PrepareScreenPresenter::HideRuleDescription() {
    _ruleDescription->Hide();
    _terms->Close();
    _terms->ForceHide();
}

void PrepareScreenPresenter::Hide() {
    _dialoguePresenter->Close();
    SetActive(false);
}

// A forced battle has no way back to the map, so escape leads to the main menu and counts as
// handled. Otherwise false leaves the escape to the caller.
bool PrepareScreenPresenter::HandleEscape() {
    if (!Chrome.Back) Game::Instance().ReturnToMainMenu();
    return !Chrome.Back;
}

// The terms are forced open only as long as the left trigger is held: the first call after its
// release hides them again.
void PrepareScreenPresenter::UpdateGamepadInput(GamepadInputActions& input) {
    _dialoguePresenter->UpdateInput(input);
    input.TriggerLeft.IsDown() ? _terms->ForceShow() : _terms->ForceHide();
}

} // namespace veyrun
