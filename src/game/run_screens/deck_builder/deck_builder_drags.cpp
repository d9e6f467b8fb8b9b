// The deck builder's drags: what a tool or an orb would do to the tile under it, and doing it.

#include "base/log.h"
#include "core/data/game_constants.h"
#include "core/data/static_data.h"
#include "core/platform/platform_layer.h"
#include "engine/engine.h"
#include "game/presentation/effects/canvas_fx_renderer.h"
#include "game/run_screens/deck_builder/deck_builder_drag_button.h"
#include "game/run_screens/deck_builder/deck_builder_presenter.h"
#include "game/run_screens/deck_builder/deck_builder_repair_confirm_panel.h"
#include "game/run_screens/roguelike_map_controller.h"
#include "game/ui/items/card_details_presenter.h"
#include "game/ui/popups/error_prompt.h"
#include "game/ui/popups/yes_no_popup.h"
#include "game/ui/ui_utility.h"

namespace veyrun {

// Carries a drag on from frame to frame: aims the trace, then ends the drag or drops it. A drag
// ends with a new press, not with the release of a button.
void DeckBuilderPresenter::Update() {
    const Pointer& pointer = GetInput().Pointer;
    const bool dragging = _currentState != State::Normal, pressed = pointer.WasPressed(MouseButton::Left);
    // Noted before Drop can return the state to Normal, and kept until the next press.
    if (pressed) _pressEndedDrag = dragging;
    if (!dragging) return;

    glm::vec2 aim = PointerOnCanvas();
    // The trace ends beside the finger when the offset is on, at the tile pointed at when there is
    // no pointer, and otherwise at the pointer. With neither pointer nor target it ends where it
    // began.
    if (_offsetIsActive) {
        aim += glm::vec2(Config::Mobile::Offset.x, -Config::Mobile::Offset.y);
        AimBesideFinger(aim);
    } else if (!pointer.IsPresent()) {
        const std::optional<Target> aimedAt = MousedOver();
        aim = (aimedAt ? TileOf(*aimedAt) : *_dragSource).CanvasCenter();
    }
    _effects->DrawTrace(_dragSource->CanvasCenter(), aim);

    if (pointer.WasPressed(MouseButton::Right)) {
        PlayClickSound(ButtonKind::DeckBuilderSelectStop);
        EndDrag();
    } else if (pressed && Time().Frame != _dragStartFrame) {
        // The press that began the drag can still be seen in that same frame, and must not drop it
        // at once.
        Drop();
    }
}

// Stands in for hovering, as the point aimed at is not where the finger is. It calls Leave and
// Enter only when the tile changes, and Leave comes first because it hides the details that Enter
// then fills.
void DeckBuilderPresenter::AimBesideFinger(glm::vec2 point) {
    const Widget* aimedAt = Engine::Get().Canvas.WidgetAt(point);
    std::optional<Target> found;
    for (const Target target : Targets())
        if (aimedAt && aimedAt->IsWithin(TileOf(target))) found = target;
    const std::optional<Target> before = MousedOver();
    if (found == before) return;
    if (before) Leave(*before);
    if (found) Enter(*found);
}

// Returns a reference, so that Enter and Leave can write the index as well as read it.
int& DeckBuilderPresenter::MousedOverIdx(Target::Kind kind) {
    switch (kind) {
    case Target::Kind::Card: return _mousedOverCardIdx;
    case Target::Kind::Skill: return _mousedOverSkillIdx;
    case Target::Kind::Orb: break;
    }
    return _mouseOverOrbIdx;
}

// A card or skill goes before an orb, because an orb in hand keeps its own index set during the
// whole drag and would otherwise hide the tile under it.
std::optional<DeckBuilderPresenter::Target> DeckBuilderPresenter::MousedOver() const {
    if (const auto target = DropTarget()) return target;
    if (_mouseOverOrbIdx != Inventory::InvalidItemIdx) return Target{Target::Kind::Orb, _mouseOverOrbIdx};
    return std::nullopt;
}

// Orbs are left out, since nothing can be dropped on one.
std::optional<DeckBuilderPresenter::Target> DeckBuilderPresenter::DropTarget() const {
    if (_mousedOverCardIdx != Inventory::InvalidItemIdx) return Target{Target::Kind::Card, _mousedOverCardIdx};
    if (_mousedOverSkillIdx != Inventory::InvalidItemIdx) return Target{Target::Kind::Skill, _mousedOverSkillIdx};
    return std::nullopt;
}

void DeckBuilderPresenter::ForgetMousedOver() {
    _mousedOverCardIdx = _mousedOverSkillIdx = _mouseOverOrbIdx = Inventory::InvalidItemIdx;
}

void DeckBuilderPresenter::Enter(Target target) {
    const bool isCard = target.Type == Target::Kind::Card;
    // Cards with a negative index count as pointed at only while their tile is available.
    if (isCard && target.Idx < 0 && TileOf(target).GetStatus() != HexStatus::Available) return;
    if (UISceneController::InGamepadMode() && target.Type != Target::Kind::Skill)
        isCard ? FollowCard(target.Idx) : FollowOrb(target.Idx);
    MousedOverIdx(target.Type) = target.Idx;
    if (isCard && OnPreviewTab() && UISceneController::InGamepadMode()) PreviewModel(target.Idx);
    Describe(target);
}

// `slot` is an index into the inventory, while scrolling needs the position among the tiles shown.
// With slots 4, 7 and 9 on display, slot 7 is at position 1. Negative slots are not looked for.
void DeckBuilderPresenter::FollowCard(int slot) {
    if (slot < 0) return;
    const auto& tiles = _cardTiles->ActiveDisplays;
    const auto tile =
        std::ranges::find_if(tiles, [slot](const InventoryItemButton* shown) { return shown->Id() == slot; });
    if (tile == tiles.end()) {
        LogError("Invalid fixedIdx: {}\nCards in display: {}\nCard idx: {}\nCard presenter: {}", -1, tiles.size(), slot,
                 "none");
        return;
    }
    const int fixedIdx = int(tile - tiles.begin());
    // The tile pointed at before may have gone with a destroyed card.
    const auto before = std::ranges::find(tiles, _prevPresenter);
    // If the previous tile is still shown its present position counts, as it may have moved; if
    // not, the position remembered from last time must do. The old pointer is only compared here,
    // never followed.
    const int prevIdx = before == tiles.end() ? _prevIdx : int(before - tiles.begin());
    UiUtility::EnsureElementVisibility(*_cardGrid, fixedIdx, prevIdx, VisibleCardRows, Count(tiles), true);
    _prevPresenter = *tile;
    _prevIdx = fixedIdx;
}

void DeckBuilderPresenter::FollowOrb(int orbIdx) {
    UiUtility::EnsureElementVisibility(*_orbGrid, orbIdx, _prevOrbIdx, VisibleOrbRows, Count(OrbTiles()));
    _prevOrbIdx = orbIdx;
}

// Ignores a target that is no longer the current one. If card 5 is entered before card 3 is left,
// the late call finds 5 instead of 3 and leaves the new details up.
void DeckBuilderPresenter::Leave(Target target) {
    int& mousedOver = MousedOverIdx(target.Type);
    if (mousedOver != target.Idx) return;
    // An orb being dragged stays pointed at, and its details stay up until a target replaces them.
    const bool orbInHand = _currentState == State::DraggingOrb || _currentState == State::DraggingLumiGlobe;
    if (target.Type == Target::Kind::Orb && orbInHand) return;
    mousedOver = Inventory::InvalidItemIdx;
    HideCost();
    LeaveDetails();
}

void DeckBuilderPresenter::Describe(Target target) {
    const Inventory& inventory = CurrentRun().Inventory;
    HideCost();
    if (target.Type == Target::Kind::Card) return DescribeSlot(target.Idx);
    if (target.Type == Target::Kind::Orb)
        return Details().DisplayOrb(inventory.Orbs[size_t(target.Idx)], RunFactions());
    const SkillId skill = inventory.Skills[size_t(target.Idx)];
    const UpgradesData& upgrades = StaticData::Load().CardUpgrades;
    // Only the first upgrade option is compared, and front() relies on CanBeUpgraded to mean that
    // there is one.
    if (_currentState == State::DraggingLumiGlobe && upgrades.CanBeUpgraded(skill))
        Details().DisplaySkillDiff(skill, upgrades.GetUpgradeOptions(skill).front().Get(), RunFactions());
    else
        Details().DisplaySkill(skill, RunFactions());
}

// Shows a card as it is or, during a drag that it accepts, as it would become. A card that refuses
// the drag is shown plainly and without a price. The slot must hold a card, as both lookups are
// followed unchecked.
void DeckBuilderPresenter::DescribeSlot(int slot) {
    const RoguelikeRunState& run = CurrentRun();
    const CardData& card = *run.Inventory.TryGetCardAtIdx(slot)->Get();
    const UpgradeSlots& slots = *run.Inventory.GetUpgrades(slot);
    const State preview = Accepts(_currentState, {Target::Kind::Card, slot}) ? _currentState : State::Normal;
    const CardDisplayOptions options{.Exhausted = run.Inventory.IsExhausted(slot),
                                     .ChillMode = run.DifficultySettings.RelaxedMode,
                                     .UpgradeNote = preview == State::DraggingLumiGlobe};

    // Changes a copy, so pointing at a card leaves the run alone: at level 1 the details compare 1
    // with 2 while the inventory keeps 1.
    UpgradeSlots changed = slots;
    if (preview == State::DraggingUpgrade) ++changed.Level;
    if (preview == State::DraggingOrb) changed.OrbSlot = run.Inventory.Orbs[size_t(_draggedOrb)];
    // AsUnit is followed unchecked, so this relies on CanUpgrade and CanTakeOrb accepting nothing
    // but units.
    if (preview == State::DraggingUpgrade || preview == State::DraggingOrb)
        Details().DisplayPawnCardWithUpgradeDiff(*card.AsUnit(), slots, changed, RunFactions(), options);
    else
        Details().DisplayCard(card, &slots, RunFactions(), options);
    if (GetDisplayContainerFor(slot).ShownLevel().second == 0) Details().Tile.HideLevels();

    if (preview == State::DraggingUpgrade) ShowCost(Config::GameRules::Upgrades::UpgradeCost, slot);
    // value() needs a price to be there; only a slot that passed CanHeal gets this far.
    if (preview == State::DraggingHealFatigue) ShowCost(DeckBuilder::HealCost(run, slot).value(), slot);
    if (preview == State::DraggingDestroy) {
        const DestroyReward reward = DeckBuilder::RewardForDestroying(run, slot);
        _gainMarker->ShowLumiGain(reward.Lumi, &GetDisplayContainerFor(slot), reward.LumiGlobes > 0);
        if (PlatformLayer::IsMobile()) Details().ShowLumiGain(reward.Lumi, reward.LumiGlobes > 0);
    }
}

// The price is passed on as a change in lumi, so a cost of 30 goes out as -30.
void DeckBuilderPresenter::ShowCost(int cost, int slot) {
    _costMarker->ShowCost(-cost, &GetDisplayContainerFor(slot));
    if (PlatformLayer::IsMobile()) Details().ShowLumiCost(-cost);
}

void DeckBuilderPresenter::HideCost() {
    _costMarker->HideCost();
    _gainMarker->HideCost();
    Details().HideCost();
}

// The one rule for what may be dropped where. The preview, the first focus and the drop itself all
// ask it, so a new tool needs its case here to do anything. Orbs are refused as targets in every
// state, and skills take only a lumi globe.
bool DeckBuilderPresenter::Accepts(State state, Target target) const {
    const RoguelikeRunState& run = CurrentRun();
    if (target.Type != Target::Kind::Card)
        return target.Type == Target::Kind::Skill && state == State::DraggingLumiGlobe &&
               DeckBuilder::CanUpgradeSkill(run, target.Idx);
    switch (state) {
    case State::DraggingOrb: return DeckBuilder::CanTakeOrb(run, target.Idx);
    case State::DraggingLumiGlobe: return DeckBuilder::CanUpgradeSpell(run, target.Idx);
    case State::DraggingDestroy: return target.Idx >= 0;
    case State::DraggingUpgrade: return DeckBuilder::CanUpgrade(run, target.Idx);
    case State::DraggingHealFatigue: return DeckBuilder::CanHeal(run, target.Idx);
    case State::Normal: break;
    }
    return false;
}

ErrorPromptKind DeckBuilderPresenter::Refusal(State state) const {
    switch (state) {
    case State::DraggingLumiGlobe: return ErrorPromptKind::CantUpgradeSpell;
    case State::DraggingDestroy: return ErrorPromptKind::CantDestroy;
    case State::DraggingHealFatigue: return ErrorPromptKind::CantHeal;
    // Asked when no tile accepts the upgrade. If some card could still be upgraded, the lumi is
    // what is lacking.
    case State::DraggingUpgrade:
        return DeckBuilder::CanUpgradeAnyCard(CurrentRun()) ? ErrorPromptKind::NotEnoughLumi
                                                            : ErrorPromptKind::CantUpgrade;
    default: return ErrorPromptKind::CantUpgrade;
    }
}

void DeckBuilderPresenter::BeginOrbDrag(int orbIdx, bool addOffset) {
    // BeginDrag checks this too, but by then a second call in the middle of a drag would already
    // have replaced the orb in hand.
    if (_currentState != State::Normal) return;
    _draggedOrb = orbIdx;
    const bool globe = CurrentRun().Inventory.Orbs[size_t(orbIdx)].Get().IsLumiGlobe();
    BeginDrag(globe ? State::DraggingLumiGlobe : State::DraggingOrb, *OrbTiles()[size_t(orbIdx)], addOffset);
}

void DeckBuilderPresenter::BeginDrag(State state, MirelButton& source, bool addOffset) {
    if (_currentState != State::Normal) return;
    const std::vector<Target> targets = Targets();
    const auto first = std::ranges::find_if(targets, [&](Target target) { return Accepts(state, target); });
    // A pointer may drag in vain, but the gamepad's focus would have nowhere to go.
    if (first == targets.end() && UISceneController::InGamepadMode()) return _errorPrompt->Show(Refusal(state));
    // Set before the focus moves, because Enter and DescribeSlot read the state to choose the
    // preview for the tile they are given.
    _currentState = state;
    _dragSource = &source;
    _dragStartFrame = Time().Frame;
    _offsetIsActive = addOffset && PlatformLayer::IsMobile();
    RefreshStatuses();
    PlayClickSound(ButtonKind::DeckBuilderSelect);
    const bool focused = first != targets.end() && _controller.TryMoveToNode(TileOf(*first));
    if (UISceneController::InGamepadMode() && !focused) LogError("Error: valid ");
}

// Takes the state, target and source first, because EndDrag resets the state and, after an offset
// drag, forgets the target. The drag is thus over before anything is applied, and Apply may open a
// panel or leave the screen.
void DeckBuilderPresenter::Drop() {
    const State state = _currentState;
    if (state == State::Normal) return;
    const std::optional<Target> target = DropTarget();
    MirelButton* source = _dragSource;
    EndDrag();
    if (target && Accepts(state, *target))
        Apply(state, *target, *source);
    else
        PlayClickSound(ButtonKind::DeckBuilderSelectStop);
    // If applying it led away from this screen, the focus is no longer this one's to move.
    if (!IsActive()) return;
    if (state == State::DraggingOrb || state == State::DraggingLumiGlobe) {
        if (!OrbTiles().empty() && !_replaceOrbPanel->IsOpen()) _controller.TryMoveToNode(_orbGroup);
        return;
    }
    // After a level or a heal the focus stays on the card, to show what came of it.
    if (state != State::DraggingUpgrade && state != State::DraggingHealFatigue) ReturnFocusTo(source);
}

// Checks nothing itself: call it only with a target that Accepts has approved for this state.
void DeckBuilderPresenter::Apply(State state, Target target, Widget& source) {
    RoguelikeRunState& run = CurrentRun();
    // Measured before the run changes, since ShowTiles may move or remove either tile.
    const glm::vec2 from = source.CanvasCenter(), to = TileOf(target).CanvasCenter();
    const int slot = target.Idx;
    if (state == State::DraggingLumiGlobe) {
        // A spell is not upgraded here; its choice of upgrades is opened instead. A skill is
        // upgraded at once.
        if (target.Type == Target::Kind::Card)
            return _controller.ShowUpgrades(run.Inventory.AvailableCards[slot], slot);
        DeckBuilder::UpgradeSkill(run, target.Idx);
        PlayClickSound(ButtonKind::DeckBuilderUpgrade);
        _controller.ShowRewards();
    } else if (state == State::DraggingOrb) {
        // Copies the orb and the slot, because the panel may call this after the drag is long
        // over. A slot that already holds an orb asks first, and an empty one is filled directly.
        const auto place = [this, orb = _draggedOrb, slot] { PlaceOrb(orb, slot); };
        const auto keep = [this] {
            if (UISceneController::InGamepadMode()) _controller.TryMoveToNode(_orbGroup);
        };
        run.Inventory.GetUpgrades(slot)->OrbSlot ? _replaceOrbPanel->Show(_controller, place, keep) : place();
    } else if (state == State::DraggingDestroy) {
        // Flies from the card to the tool, the reverse of the other effects.
        _effects->TriggerProjectileFX(to, from);
        PlayClickSound(ButtonKind::DeckBuilderDestroy);
        SetDestroyedCard(DeckBuilder::Destroy(run, slot));
        // The index of the destroyed card must not be left behind as the tile pointed at.
        ForgetMousedOver();
        Details().Hide();
        ShowTiles();
    } else {
        _effects->TriggerProjectileFX(from, to);
        PlayClickSound(ButtonKind::DeckBuilderUpgrade);
        state == State::DraggingUpgrade ? DeckBuilder::LevelUp(run, slot) : DeckBuilder::Heal(run, slot);
        // Levelling or healing gives up the undo of the last destruction; placing an orb does not.
        SetDestroyedCard(std::nullopt);
        ShowTiles();
        DescribeSlot(slot);
    }
}

// The effect needs the orb's tile, so it starts before the orb leaves the inventory and the tiles
// are shown anew.
void DeckBuilderPresenter::PlaceOrb(int orbIdx, int slot) {
    _effects->TriggerProjectileFX(OrbTiles()[size_t(orbIdx)]->CanvasCenter(),
                                  GetDisplayContainerFor(slot).CanvasCenter());
    PlayClickSound(ButtonKind::DeckBuilderUpgrade);
    DeckBuilder::PlaceOrb(CurrentRun(), orbIdx, slot);
    _mouseOverOrbIdx = Inventory::InvalidItemIdx;
    ShowTiles();
    DescribeSlot(slot);
    // With the last orb placed the orbs' group is empty, and the focus must still land somewhere.
    if (!_controller.TryMoveToNode(_orbGroup)) ReturnFocusTo(nullptr);
}

// Does nothing when no drag is on. `_dragSource` and `_draggedOrb` keep their values, since
// CancelDrag and Apply still read them afterwards.
void DeckBuilderPresenter::EndDrag() {
    if (std::exchange(_currentState, State::Normal) == State::Normal) return;
    // Targets of an offset drag were entered by AimBesideFinger, which stops with the drag and so
    // would never leave them.
    if (std::exchange(_offsetIsActive, false)) ForgetMousedOver();
    _effects->HideTrace();
    HideCost();
    RefreshStatuses();
}

// Returns true only if there was a drag to cancel.
bool DeckBuilderPresenter::CancelDrag() {
    if (_currentState == State::Normal) return false;
    EndDrag();
    ReturnFocusTo(_dragSource);
    return true;
}

// Falls back to the screen's default node when there is no source or it can't take the focus.
void DeckBuilderPresenter::ReturnFocusTo(MirelButton* source) {
    if (!source || !_controller.TryMoveToNode(*source)) _controller.TryMoveToNode(DefaultNavigationNode());
}

// Remembers a single card, so a further destruction replaces it and only the last can be undone.
// Without a card the button is hidden.
void DeckBuilderPresenter::SetDestroyedCard(std::optional<DeckBuilder::DestroyedCard> card) {
    _destroyedCard = std::move(card);
    _undoButton->SetActive(_destroyedCard.has_value());
    if (!_destroyedCard) return;
    const auto undo = [this](int) {
        // A drag in hand was begun on the inventory as it stood, so it ends before the card comes
        // back.
        CancelDrag();
        DeckBuilder::UndoDestroy(CurrentRun(), *_destroyedCard);
        SetDestroyedCard(std::nullopt);
        ForgetMousedOver();
        ShowTiles();
        // The undo button has just hidden itself and may have held the focus, which then has to go
        // elsewhere.
        if (const auto* focus = _controller.CurrentNavigationLeaf(); focus && !focus->Selectable())
            ReturnFocusTo(nullptr);
    };
    _undoButton->ShowCard(*_destroyedCard->Card.Get(), nullptr, 0, HexStatus::Available, {.OnClick = undo});
    _undoButton->Hex.Icon.Tint = Color().Scaled(0.55f);
    _undoButton->CostDisplay.Hide();
    _undoButton->HideStats();
    _undoButton->HideLevels();
}

} // namespace veyrun
