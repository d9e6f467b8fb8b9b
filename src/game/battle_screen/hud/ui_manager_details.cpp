/// What the interface explains: the details of whatever is pointed at, and the hints.

#include "core/battle/battle_state.h"
#include "core/data/specific_references.h"
#include "core/platform/platform_layer.h"
#include "core/save/player_profile.h"
#include "game/battle_screen/battle_scene_presenter.h"
#include "game/battle_screen/board/board_manager_presenter.h"
#include "game/battle_screen/hud/cards/deck_preview_button.h"
#include "game/battle_screen/hud/cards/player_hand_presenter.h"
#include "game/battle_screen/hud/details/hex_details_panel.h"
#include "game/battle_screen/hud/details/pawn_details_presenter.h"
#include "game/battle_screen/hud/tutorial_bubble.h"
#include "game/battle_screen/hud/ui_manager.h"
#include "game/presentation/sfx_manager.h"
#include "game/ui/items/card_details_presenter.h"

namespace veyrun {
namespace {

/// Whether the hint is due, which also uses it up for this profile.
bool ClaimHint(TutorialPrompt prompt) {
    // The order of the two tests matters: in a tutorial battle the first one fails and RunTutorial
    // is never called, so the hint stays unused for a later ordinary battle.
    return !BattleState::DisplayedState()->Descriptor->Tutorial && PlayerProfile::Current().RunTutorial(prompt);
}

} // namespace

// The preview has a highlight type of its own, apart from the Action type that ActionsManager sets
// and stops for a drag. Needs `_scene`, so it may be called only after `Initialize`.
void UIManager::ShowSpellPreview(const HexList& fields) {
    _scene->Board.HighlightFields(fields, FieldHighlightType::SpellPreview);
}

void UIManager::StopSpellPreview() {
    _scene->Board.StopFieldsHighlight(FieldHighlightType::SpellPreview);
}

// The other view is closed before this one opens; ShowSpellDetails and ShowHeroSkillDetails do the
// same in reverse. A new way of opening either view has to keep to this, or both could stand open
// together.
void UIManager::ShowPawnDetails(const PawnDetailsData& details, const MatchFactions& factions) {
    HideSpellDetails();
    PawnDetails.Open(details, factions);
}

// The faction comes from the pawn's owner, not from whoever is looking, so an enemy's pawn is
// described with the enemy's faction.
void UIManager::ShowPawnDetails(const Pawn& pawn) {
    const BattleState& state = *BattleState::DisplayedState();
    const Player& owner = state.GetPlayer(pawn.Owner);
    ShowPawnDetails(PawnDetailsData(pawn, owner), MatchFactions(owner.Faction, state));
}

void UIManager::HidePawnDetails() {
    PawnDetails.Close();
    PawnDetails.Terms.ForceHide();
}

void UIManager::ShowCardDetails(const Card& card, bool unstable) {
    const BattleState& state = *BattleState::DisplayedState();
    const Player& owner = state.GetPlayer(card.Owner);
    const MatchFactions factions(owner.Faction, state);
    // A unit card is read as the pawn it holds, and leaves here: relaxed mode, the owner's flags
    // and the discard callback below reach spells only.
    if (card.IsUnit())
        return ShowPawnDetails(PawnDetailsData(*card.UnitData(), card.Upgrades, owner, unstable), factions);
    ShowSpellDetails(card.Id, card.Upgrades, factions, state.DifficultyInfo().RelaxedMode, unstable, owner.Deck.Flags,
                     [this] {
                         // The callback holds `this` and may run long after this call has
                         // returned, so the manager has to outlive it. Off mobile it does nothing.
                         if (PlatformLayer::IsMobile()) StopSpellPreview();
                     });
}

void UIManager::ShowSpellDetails(CardId card, const CardUpgrades& upgrades, const MatchFactions& factions,
                                 bool chillMode, bool unstable, PlayerFlags flags, Callback onDiscard) {
    HidePawnDetails();
    // Only SpellsHaveReach is taken from the flags. A caller that leaves `flags` at its default
    // therefore gets a card without reach.
    const CardDisplayOptions options{
        .Unstable = unstable, .ChillMode = chillMode, .Reach = HasAny(flags, PlayerFlags::SpellsHaveReach)};
    CardDetails.DisplayCard(*card.Get(), upgrades, factions, options, std::move(onDiscard));
}

void UIManager::ShowHeroSkillDetails(SkillId skill, const MatchFactions& factions, PlayerFlags flags,
                                     Callback onDiscard) {
    HidePawnDetails();
    CardDetails.DisplaySkill(skill, factions, flags, std::move(onDiscard));
}

void UIManager::HideSpellDetails() {
    CardDetails.Hide();
}

void UIManager::HideDetails() {
    HidePawnDetails();
    HideSpellDetails();
}

void UIManager::ShowSpecialFields(std::optional<SpecialHexId> hex, const DelayedEffectInstance* effect) {
    HexDetails.ShowSpecialFields(hex, effect);
}

void UIManager::CloseSpecialFieldDetails() {
    HexDetails.CloseSpecialFields();
}

void UIManager::ShowSpawnerDetails(SpawnerHandle spawner) {
    const BattleState& state = *BattleState::DisplayedState();
    // Index 0 is the spawner's next entry in the displayed state. Only when that entry is fog does
    // the explosion card appear.
    if (!state.GetSpawnerSpawn(spawner, 0).IsFog()) {
        HexDetails.Spawner.Close();
        return HexDetails.ShowSpawner();
    }
    // The card tells what the rift's end brings; the small box says which hex it is about.
    ShowSpellDetails(SpecificReferences::Load().SpawnerExplosion, {}, MatchFactions::AI(state));
    HexDetails.Spawner.Open();
}

// Undoes either outcome of ShowSpawnerDetails without asking which one ran. A special field's box
// or a spell card opened by something else closes with it.
void UIManager::CloseSpawnerDetails() {
    HexDetails.SpecialField.Close();
    HexDetails.Spawner.Close();
    HideSpellDetails();
}

void UIManager::ShowEmberDetails(int emberCount) {
    HexDetails.ShowEmbers(emberCount);
}

void UIManager::ShowTutorialBubble(HexCoords coords, TutorialPrompt prompt, bool arrow) {
    // Claiming comes first, so a hint that is not due neither moves the bubble nor plays the
    // sound.
    if (!ClaimHint(prompt)) return;
    TutorialBubble.DisplayScreenSpace(_scene->HexToCanvas(coords), TutorialPrompts::ToLocString(prompt), arrow);
    SFXManager::PostEvent("Play_Popup_open");
}

void UIManager::ShowTutorialBubbleScreenSpace(glm::vec2 position, TutorialPrompt prompt, bool arrow) {
    if (ClaimHint(prompt)) TutorialBubble.DisplayScreenSpace(position, TutorialPrompts::ToLocString(prompt), arrow);
}

void UIManager::ShowTutorialBubbleAnchored(Widget& anchor, glm::vec2 offset, TutorialPrompt prompt, bool arrow) {
    if (ClaimHint(prompt)) TutorialBubble.DisplayAnchored(anchor, offset, TutorialPrompts::ToLocString(prompt), arrow);
}

void UIManager::ShowTutorialBubbleAtHandSlot(int handSlot, TutorialPrompt prompt) {
    // Ten pixels of the screen above the slot's middle; the canvas's y runs down.
    const glm::vec2 abovePixels(0, 10);
    // Dividing by the scale turns screen pixels into canvas units: at a scale of 2, ten pixels
    // become an offset of (0, -5).
    ShowTutorialBubbleAnchored(PlayerHand.GetSlot(handSlot), -abovePixels / CanvasScale(), prompt, true);
}

void UIManager::ShowTutorialBubbleAtDeckButton(TutorialPrompt prompt) {
    // The button has only just been shown, so it is placed before it is read.
    LayOutNow();
    const glm::vec2 abovePixels(0, 50);
    // The centre is read once, so the bubble keeps this point even if the button moves later. At a
    // scale of 2 it lies 25 canvas units above the centre.
    ShowTutorialBubbleScreenSpace(DeckPreviewButton.CanvasCenter() - abovePixels / CanvasScale(), prompt, true);
}

} // namespace veyrun
