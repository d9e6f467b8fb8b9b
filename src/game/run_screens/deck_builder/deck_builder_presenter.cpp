/*
 * Lays out the screen where deck, hero, guide, skills and orbs stand as tiles beside a row of
 * tools, and turns clicks, drags and gamepad input on them into the screen's state. The
 * constructor builds the widgets once; Show fills them from the current run through ShowTiles, and
 * RefreshStatuses then sets which tiles look usable and how the gamepad focus moves between them.
 * The pieces share _currentState: Normal at rest, otherwise the tool or orb in hand, which decides
 * the tiles that count as targets. Tiles are matched to the inventory by index, so they have to be
 * prepared before anything walks Targets.
 */
#include "game/run_screens/deck_builder/deck_builder_presenter.h"

#include "core/data/game_constants.h"
#include "core/data/static_data.h"
#include "core/util/arrays.h"
#include "engine/canvas/scroll_view.h"
#include "game/menus/profile/collection_3d_model_display.h"
#include "game/presentation/effects/canvas_fx_renderer.h"
#include "game/presentation/sfx_manager.h"
#include "game/run_screens/deck_builder/deck_builder_drag_button.h"
#include "game/run_screens/deck_builder/deck_builder_repair_confirm_panel.h"
#include "game/run_screens/roguelike_map_controller.h"
#include "game/run_screens/roguelike_state_panel.h"
#include "game/ui/controls/tab_panel.h"
#include "game/ui/items/card_details_presenter.h"
#include "game/ui/items/upgrade_orbs_presenter.h"
#include "game/ui/popups/error_prompt.h"
#include "game/ui/ui_utility.h"

namespace veyrun {
namespace {

/// Tiles in a grid, with room for their names. Each has a prompt, for when the gamepad must be held on it.
std::function<InventoryItemButton&(size_t)> TileMaker(Widget& grid, std::string name, float height, bool named) {
    // The maker keeps a reference to the grid, so the grid has to outlive the display array that
    // calls it. The name is captured by value because the maker runs after this function has
    // returned. The index is appended to it: index 3 of the card tiles is named Card3.
    return [&grid, name, height, named](size_t index) -> InventoryItemButton& {
        auto& tile = grid.Add<InventoryItemButton>(name + std::to_string(index),
                                                   Margins({0, 0, 0, named ? InventoryItemButton::NameHeight : 0}),
                                                   height, named);
        tile.Prompt();
        return tile;
    };
}

} // namespace

// No card, skill or orb is read here: the builders leave the display arrays empty, and ShowTiles
// sizes them whenever the screen is shown.
DeckBuilderPresenter::DeckBuilderPresenter(RoguelikeMapController& controller)
    : RunSceneScreen(controller, false, true) {
    AddComponent<AutoNavigation>();
    AddVeil(*this, 0.75f);
    Add("CloseAnywhere", Fill()).OnTap([this] {
        // A tap that ends a drag, or puts a phone's details away, is spent on that.
        const bool spent = _pressEndedDrag || (Details().Interactive && Details().IsActive());
        // Under the tutorial lock the tap does nothing, in step with BackButtonVisible and
        // HandleEscape, which close the other ways out.
        if (!_lockedByTutorial && !spent) _controller.PopScreen();
    });
    // The details view takes the right edge.
    Widget& frame = Add("Frame", At(Anchor::Center).Sized(1920, 1080),
                        Row(16).Aligned(Align::Stretch).Padded({theme::Margin, theme::Margin, 428, theme::Margin}));
    BuildCompanions(frame);
    BuildDeck(frame);
    BuildWorkbench(frame);
    _effects = &Add<CanvasFXRenderer>("Effects", Fill());
    _costMarker = &Add<LumiCostDisplay>("Cost");
    _gainMarker = &Add<LumiGainDisplay>("Gain");
    _errorPrompt = &Add<ErrorPrompt>("Error");
    _replaceOrbPanel = &Add<DeckBuilderRepairConfirmPanel>("ReplaceOrb");
}

void DeckBuilderPresenter::BuildCompanions(Widget& frame) {
    Widget& column = frame.Add("Companions", Width(288), Column(16).Padded({0, 120, 0, 0}));
    Box& panel = AddPanel(column, "Party", {}, Column(16).Padded({8, 28, 8, 20}));
    Widget& pair = panel.Add("Pair", Row(22).Centered());
    _heroTile = &pair.Add<InventoryItemButton>("Hero", 132.0f);
    _guideTile = &pair.Add<InventoryItemButton>("Guide", 132.0f);
    // These two tiles are not made by TileMaker, so they get their prompts here.
    for (InventoryItemButton* tile : {_heroTile, _guideTile})
        tile->Prompt();
    _skillTiles.emplace(TileMaker(panel.Add("Skills", Grid(3, {Auto, 92})), "Skill", 88.0f, false));
    _statePanel = &column.Add<RoguelikeStatePanel>("Purse", Details(), false);
    _statePanel->Init(_controller);
}

void DeckBuilderPresenter::BuildDeck(Widget& frame) {
    // CardsPerRow sets the columns here and the row length in LinkCardGrid; the two have to agree,
    // or the gamepad would move along rows that are not the ones on screen.
    Box& panel = AddPanel(frame, "Deck", Grow(), Column(8).Padded({12, 16, 12, 12}));
    AddScreenTitle(panel, UiTerm("UI_deckbuilder"), {});
    auto& cards = panel.Add<ScrollView>("Cards", Grow(), Grid(CardsPerRow, {Auto, 216}).Padded({8, 24, 8, 0}));
    cards.AddComponent<ScrollsByRows>();
    _cardGrid = &cards;
    // Tiles go into the scroll view's Content and not into the view itself, so that they move with
    // the page.
    _cardTiles.emplace(TileMaker(cards.Content, "Card", 144.0f, true));
    _cardGroup = &cards.AddComponent<GamepadNavigationGroup>();
    _cardGroup->SelectClosestWhenNavigating = true;
}

void DeckBuilderPresenter::BuildWorkbench(Widget& frame) {
    Widget& column = frame.Add("Workbench", Width(360), Column(16));
    Box& shelf = AddPanel(column, "Shelf", Grow(), Column(8).Padded(12));
    _tabPanel = &shelf.Add<TabPanel>("Tabs");
    // The two columns are repeated as the row length that LinkOrbGrid passes to ConnectGrid;
    // change both together.
    auto& orbs = shelf.Add<ScrollView>("Orbs", Grow(), Grid(2, {Auto, 188}).Padded({0, 12, 0, 0}));
    orbs.AddComponent<ScrollsByRows>();
    _orbGrid = &orbs;
    _orbTiles.emplace(TileMaker(orbs.Content, "Orb", 120.0f, true));
    _orbGroup = &orbs.AddComponent<GamepadNavigationGroup>();
    _orbGroup->SelectClosestWhenNavigating = true;
    _noOrbsNote = &orbs.Add<Label>("Note", At(Anchor::Center).Width(280), UiTerm("UI_deckbuilder_no_orbs"),
                                   theme::Quiet.Centered());
    Widget& preview = shelf.Add("Preview", Grow());
    _model = &preview.Add<Collection3DModelDisplay>("Model", Fill());
    // The shelf is narrow, and with a gamepad its tabs share it with two prompts.
    _tabPanel->Flow = Row(4).Centered();
    const auto addTab = [this](const char* caption, Widget& page) {
        DeckBuilderTabButton& tab = _tabPanel->AddTab(UiTerm(caption), &page);
        tab.Flow = Row().Centered().Padded(8);
        tab.Place.MinSize.x = 96;
    };
    // The order of these calls gives the tabs their numbers, which Show and OnPreviewTab compare
    // with the Tab enum: orbs first as 0, preview second as 1.
    addTab("UI_deckbuilder_orbs", orbs);
    addTab("UI_deckbuilder_preview", preview);
    _tabPanel->Init([this](int, bool) { OnSwitchTab(); });

    Box& bench = AddPanel(column, "Tools", {}, Column(40).Padded({12, 20, 12, 16}));
    Widget& tools = bench.Add("Row", Row(26).Centered());
    AddTool(tools, State::DraggingUpgrade, "Upgrade", "icon:upgrade", Color::Hex(0x2f78c4), "UI_deckbuilder_upgrade");
    AddTool(tools, State::DraggingHealFatigue, "Heal", "icon:heart-plus", Color::Hex(0x3f9a6a), "UI_deckbuilder_heal");
    AddTool(tools, State::DraggingDestroy, "Destroy", "icon:card-burn", theme::Health, "UI_deckbuilder_destroy");
    bench.Add<Label>("Hint", UiTerm("UI_deckbuilder_hint"), theme::Quiet.Sized(20).Centered());
    _undoButton = &Add<InventoryItemButton>("Undo", At(Anchor::BottomRight, {-170, -96}), 120.0f);
    // The button answers to its own prompt through UpdateGamepadInput, so the focus never needs to
    // rest on it.
    _undoButton->WithPrompt(ButtonType::Special).ForceUnselectable = true;
    _undoButton->Add<Label>("Caption", At(Anchor::Bottom, {0, 8}).Pivoted(Anchor::Top), UiTerm("UI_deckbuilder_undo"),
                            theme::Text.Shadowed());
    _undoButton->Add<Image>("Arrow", At(Anchor::Center).Sized(56), "icon:anticlockwise-rotation", theme::BrightGold)
        .Shadow = theme::Ink;
}

// A tool can be used in two ways. A click puts it in hand without the pointer offset and leaves it
// there until a later click on a target; a real drag asks for the offset and drops when the
// pointer is released. The state is stored beside the button so that ToolFor can find it.
void DeckBuilderPresenter::AddTool(Widget& row, State state, std::string name, std::string_view icon, Color light,
                                   const std::string& textId) {
    auto& tool = row.Add<DeckBuilderDragButton>(std::move(name), icon, light, textId);
    tool.Init([this, state, &tool] { BeginDrag(state, tool, false); });
    tool.On(PointerEvent::BeginDrag, [this, state, &tool] { BeginDrag(state, tool, true); });
    tool.On(PointerEvent::EndDrag, [this] { Drop(); });
    _tools.emplace_back(state, &tool);
}

DeckBuilderDragButton& DeckBuilderPresenter::ToolFor(State state) const {
    // The state has to be one that BuildWorkbench passed to AddTool. Normal and the two orb states
    // have no button, and the search result is dereferenced without a check.
    return *std::ranges::find(_tools, state, &decltype(_tools)::value_type::first)->second;
}

void DeckBuilderPresenter::Show() {
    const RoguelikeRunState& run = CurrentRun();
    // The run can block each tool on its own. This is settled before ShowTiles, whose LinkOrbGrid
    // ties the orbs to the upgrade tool.
    ToolFor(State::DraggingUpgrade).SetActive(!run.HasFlag(RoguelikeRunFlag::BlockedDeckUpgrades));
    ToolFor(State::DraggingHealFatigue).SetActive(!run.HasFlag(RoguelikeRunFlag::BlockedDeckHeal));
    ToolFor(State::DraggingDestroy).SetActive(!run.HasFlag(RoguelikeRunFlag::BlockedDeckDestroy));
    ForgetMousedOver();
    // Returning from another screen also comes through Show, so a destroyed card is remembered
    // only until then, and Tutorial_GetDestroyDone starts again at false.
    SetDestroyedCard(std::nullopt);
    SetActive(true);
    ShowTiles();
    // The tab comes last because its callback, OnSwitchTab, refreshes every target against the
    // inventory; tiles left from an earlier visit might no longer match it.
    _tabPanel->SwitchTab(int(Tab::Orbs));
}

void DeckBuilderPresenter::Hide() {
    // Leaving the screen answers a pending replacement with no, so the old orb stays where it was.
    _replaceOrbPanel->Hide();
    EndDrag();
    _model->StopDrawing();
    SetActive(false);
}

// Builds the callbacks that all tiles of one kind share; the tile passes its index, and the kind
// captured here completes the target. Enter and leave are ignored while the offset is active,
// because the finger then aims beside itself and the tile under it is not the one meant. Only orbs
// get an end-of-drag callback, since cards and skills are never picked up.
HexButton::CallbackSet DeckBuilderPresenter::CallbacksFor(Target::Kind kind) {
    HexButton::CallbackSet callbacks{.OnClick =
                                         [this, kind](int idx) {
                                             OnTileClick({kind, idx});
                                         },
                                     .OnMouseEnter =
                                         [this, kind](int idx) {
                                             if (!_offsetIsActive) Enter({kind, idx});
                                         },
                                     .OnMouseExit =
                                         [this, kind](int idx) {
                                             if (!_offsetIsActive) Leave({kind, idx});
                                         },
                                     .HighlightMask = HexStatus::Available | HexStatus::Exhausted};
    if (kind == Target::Kind::Orb) callbacks.OnEndDrag = [this](int) { Drop(); };
    return callbacks;
}

void DeckBuilderPresenter::ShowTiles() {
    const Inventory& inventory = CurrentRun().Inventory;
    // The arrays and the guide are set before the loop because Targets reads how many tiles are
    // active and whether the guide is shown. Locked skills count as none, so they get neither
    // tiles nor targets.
    _cardTiles->PrepareDisplays(inventory.AvailableCards.size());
    _skillTiles->PrepareDisplays(inventory.SkillsLocked ? 0 : inventory.Skills.size());
    _guideTile->SetActive(inventory.HasCommander());
    // Targets holds no orbs, so whatever is not a card here is a skill. Orbs are filled separately
    // below because they also take a callback for starting a drag.
    for (const Target target : Targets()) {
        if (target.Type == Target::Kind::Card)
            ShowSlot(target.Idx);
        else
            TileOf(target).ShowHeroSkill(inventory.Skills[size_t(target.Idx)], target.Idx, HexStatus::Available,
                                         CallbacksFor(target.Type));
    }
    const auto& orbs = _orbTiles->PrepareDisplays(inventory.Orbs.size());
    const HexButton::CallbackSet orbCallbacks = CallbacksFor(Target::Kind::Orb);
    for (size_t i = 0; i < orbs.size(); ++i) {
        UpgradeOrbsPresenter::Of(*orbs[i]).Display(
            inventory.Orbs[i], int(i), [this](int idx, Widget&) { BeginOrbDrag(idx, true); }, orbCallbacks.OnEndDrag,
            orbCallbacks.OnMouseEnter, orbCallbacks.OnMouseExit, orbCallbacks.OnClick);
        // Lumi globes share one orb tile, which gets its number from the run's globe count and not
        // from the orb itself.
        if (inventory.Orbs[i].Get().IsLumiGlobe()) orbs[i]->ShowStacks(inventory.LumiGlobes);
    }
    _noOrbsNote->SetActive(orbs.empty());
    LinkOrbGrid();
    // The tiles were filled as Available; this replaces that with the status that fits the tab,
    // exhaustion and any drag.
    RefreshStatuses();
}

// Redraws a single slot. The slot has to hold a card, since the lookup is used without a check.
// Deck cards keep their levels; the hero, whose slot is negative, loses them, and so does the
// guide unless the run has the talent that lets it level up.
void DeckBuilderPresenter::ShowSlot(int slot) {
    const RoguelikeRunState& run = CurrentRun();
    InventoryItemButton& tile = GetDisplayContainerFor(slot);
    tile.ShowCard(*run.Inventory.TryGetCardAtIdx(slot)->Get(), run.Inventory.GetUpgrades(slot), slot,
                  HexStatus::Available, CallbacksFor(Target::Kind::Card));
    const bool guideLevels =
        slot == Inventory::CommanderCardIdx && run.DifficultySettings.HasTalent(Talent::GuideCanLevelUp);
    if (slot < 0 && !guideLevels) tile.HideLevels();
}

// Brings tiles, tools and focus links into line with _currentState. With the upgrade tool in hand,
// tiles that accept it are Available, the others Unavailable, and the orbs and tools cannot take
// the focus. Statuses are set before LinkCardGrid runs, because that asks each card whether it can
// be selected.
void DeckBuilderPresenter::RefreshStatuses() {
    const bool dragging = _currentState != State::Normal;
    for (const Target target : Targets()) {
        InventoryItemButton& tile = TileOf(target);
        tile.SetStatus(!dragging                        ? RestingStatus(target)
                       : Accepts(_currentState, target) ? HexStatus::Available
                                                        : HexStatus::Unavailable);
        tile.SetRequireHold(dragging);
    }
    // During a drag the gamepad moves only between the targets.
    for (InventoryItemButton* orb : OrbTiles())
        orb->ForceUnselectable = dragging;
    for (const auto& [state, tool] : _tools) {
        tool->ForceUnselectable = dragging;
        tool->Dragging = state == _currentState;
    }
    _statePanel->ForceTrinketUnselectable = dragging;
    LinkCardGrid(dragging);
    // During a drag the focus must not wander from the targets to the orbs.
    _cardGroup->Right = dragging ? nullptr : _orbGroup;
}

// Nearest-leaf navigation alone can pass a target by: a lone card at the end of a row loses to the nearer cards
// diagonally below it from every side. Rows and columns of the grid keep every card within reach.
void DeckBuilderPresenter::LinkCardGrid(bool dragging) {
    const GamepadNavigation::Nodes leaves = GamepadNavigation::LeavesOf(_cardTiles->ActiveDisplays);
    // Cleared first because the group is refilled on every refresh, and tiles that are no longer
    // shown must not stay among its options.
    _cardGroup->DefaultOptions.clear();
    for (GamepadNavigationNode* leaf : leaves)
        _cardGroup->Add(*leaf);
    if (!dragging) return GamepadNavigation::ConnectGrid(leaves, CardsPerRow);
    // During a drag only the cards that take the tool are linked, and each row's first leads left to the hero.
    GamepadNavigation::MargeSelectableLeafs(leaves, CardsPerRow);
    for (GamepadNavigationNode* leaf : leaves)
        if (leaf->Selectable() && !leaf->Left) leaf->Left = &_heroTile->Leaf();
}

// The upgrade tool closes the orb grid, so that the tools are reached from the orbs above them; from any orb and
// from the upgrade tool, left goes back to the cards.
void DeckBuilderPresenter::LinkOrbGrid() {
    // Has to run after the orb tiles are prepared, as it links only the active ones. With no orbs
    // the grid holds just the upgrade tool.
    GamepadNavigation::Nodes orbs = GamepadNavigation::LeavesOf(OrbTiles());
    _orbGroup->DefaultOptions.clear();
    for (GamepadNavigationNode* orb : orbs)
        _orbGroup->Add(*orb);
    GamepadNavigationLeaf& upgrade = ToolFor(State::DraggingUpgrade).Leaf();
    // A copy, so that the loop below and the odd-count rule still see the orbs without the tool.
    GamepadNavigation::Nodes grid = orbs;
    grid.push_back(&upgrade);
    // With three orbs the list is orb 0, orb 1, orb 2, tool: two full rows, the tool beside the
    // last orb. With two orbs the tool starts a row of its own. The left links below come after
    // this call, which would otherwise replace them.
    GamepadNavigation::ConnectGrid(grid, 2);
    for (GamepadNavigationNode* orb : orbs)
        orb->Left = _cardGroup;
    upgrade.Left = _cardGroup;
    upgrade.Right = &ToolFor(State::DraggingHealFatigue).Leaf();
    // With an odd count the last orb stands alone in its row, below the orb before it.
    if (const size_t count = orbs.size(); count % 2 == 1 && count > 2) orbs[count - 2]->Down = orbs[count - 1];
}

HexStatus DeckBuilderPresenter::RestingStatus(Target target) const {
    const Inventory& inventory = CurrentRun().Inventory;
    if (target.Type != Target::Kind::Card) return HexStatus::Available;
    // Exhaustion is tested before the tab, so an exhausted spell stays Exhausted on the preview
    // tab too. Other spells are Unavailable there, having no unit to draw.
    if (inventory.IsExhausted(target.Idx)) return HexStatus::Exhausted;
    return OnPreviewTab() && inventory.TryGetCardAtIdx(target.Idx)->IsSpell() ? HexStatus::Unavailable
                                                                              : HexStatus::Available;
}

// With two cards, a guide and one skill this gives card 0, card 1, the guide, the hero, skill 0.
// The hero is always included, so the list is never empty.
std::vector<DeckBuilderPresenter::Target> DeckBuilderPresenter::Targets() const {
    std::vector<Target> targets;
    for (int i = 0; i < Count(_cardTiles->ActiveDisplays); ++i)
        targets.push_back({Target::Kind::Card, i});
    if (_guideTile->IsActive()) targets.push_back({Target::Kind::Card, Inventory::CommanderCardIdx});
    targets.push_back({Target::Kind::Card, Inventory::HeroCardIdx});
    for (int i = 0; i < Count(_skillTiles->ActiveDisplays); ++i)
        targets.push_back({Target::Kind::Skill, i});
    return targets;
}

InventoryItemButton& DeckBuilderPresenter::GetDisplayContainerFor(int slot) const {
    // Deck positions start at 0 and the special slots are negative. Any negative slot other than
    // the hero's leads to the guide tile, and a position beyond the active tiles throws.
    if (slot >= 0) return *_cardTiles->ActiveDisplays.at(size_t(slot));
    return slot == Inventory::HeroCardIdx ? *_heroTile : *_guideTile;
}

InventoryItemButton& DeckBuilderPresenter::TileOf(Target target) const {
    if (target.Type == Target::Kind::Card) return GetDisplayContainerFor(target.Idx);
    return *(target.Type == Target::Kind::Skill ? _skillTiles : _orbTiles)->ActiveDisplays.at(size_t(target.Idx));
}

bool DeckBuilderPresenter::OnPreviewTab() const {
    return _tabPanel->CurrentTab() == int(Tab::Preview3D);
}

void DeckBuilderPresenter::OnSwitchTab() {
    // A drag does not survive a change of tab. It is cancelled before the refresh, so that the
    // tiles get their resting statuses for the new tab.
    CancelDrag();
    RefreshStatuses();
    if (!OnPreviewTab()) return _model->StopDrawing();
    // With a gamepad the focused card carries over to the preview; otherwise the hero is shown.
    const bool onCard = UISceneController::InGamepadMode() && _mousedOverCardIdx != Inventory::InvalidItemIdx;
    PreviewModel(onCard ? _mousedOverCardIdx : Inventory::HeroCardIdx);
    // The focus may have been on an orb.
    if (!onCard) _controller.TryMoveToNode(*_heroTile);
}

// A slot without a unit, such as a spell, clears the model instead of leaving the previous one on
// show.
void DeckBuilderPresenter::PreviewModel(int slot) {
    if (const auto unit = CurrentRun().Inventory.TryGetCardAtIdx(slot)->AsUnit())
        _model->Draw(unit->Get());
    else
        _model->StopDrawing();
}

// Orbs are handled first, so a click on one reaches BeginOrbDrag whatever the state or tab. With
// something in hand, a click on a card or skill drops it only in gamepad mode. At rest on the
// preview tab, a mouse click changes the model, while the gamepad's confirm plays an attack.
void DeckBuilderPresenter::OnTileClick(Target target) {
    const bool gamepad = UISceneController::InGamepadMode();
    if (target.Type == Target::Kind::Orb) {
        BeginOrbDrag(target.Idx, false);
    } else if (_currentState != State::Normal) {
        if (gamepad) Drop();
    } else if (OnPreviewTab() && target.Type == Target::Kind::Card) {
        if (gamepad) return _model->TriggerAttackAnimation();
        PreviewModel(target.Idx);
        SFXManager::PostEvent("Play_Deckbuilder_cardselect");
    }
}

bool DeckBuilderPresenter::BackButtonVisible() const {
    return !_lockedByTutorial && !_replaceOrbPanel->IsOpen();
}

bool DeckBuilderPresenter::HandleEscape() {
    // The replace-orb question is not a yes/no popup of the screen stack: with it open and the back button hidden,
    // Escape goes on to the pause menu, and covering this screen answers the question no.
    return CancelDrag() || _lockedByTutorial;
}

// Tries the first card, then the first orb, then the destroy tool. An empty grid yields null and
// is passed over.
GamepadNavigationNode* DeckBuilderPresenter::DefaultNavigationNode() {
    const auto first = [](const std::vector<InventoryItemButton*>& tiles) -> MirelButton* {
        return tiles.empty() ? nullptr : tiles.front();
    };
    // A tool that the run has hidden cannot take the focus; the screen then chooses as any other does.
    for (MirelButton* button : {first(_cardTiles->ActiveDisplays), first(OrbTiles()),
                                static_cast<MirelButton*>(&ToolFor(State::DraggingDestroy))})
        if (button && button->NavigationSelectable()) return &button->Leaf();
    return Screen::DefaultNavigationNode();
}

void DeckBuilderPresenter::UpdateGamepadInput(GamepadInputActions& input) {
    // An open question takes all the input, so undo, the triggers and the tabs stay still until it
    // is answered.
    if (_replaceOrbPanel->IsOpen()) return _replaceOrbPanel->UpdateGamepadInput(input);
    // The pointer may have left a tool in hand that no card takes, and so nothing to focus.
    if (!_controller.CurrentNavigationLeaf()) CancelDrag();
    if (_undoButton->IsActive()) _undoButton->UpdateInput(input.Special);
    // Turns the model by a fixed step on each call while a trigger is held; with both held, the
    // right one wins.
    if (OnPreviewTab() && (input.TriggerRight.IsDown() || input.TriggerLeft.IsDown()))
        _model->Drag(input.TriggerRight.IsDown() ? Config::ControllerPawnRotationSpeed
                                                 : -Config::ControllerPawnRotationSpeed);
    _tabPanel->UpdateGamepadInput(input.BumperLeft, input.BumperRight);
}

} // namespace veyrun
