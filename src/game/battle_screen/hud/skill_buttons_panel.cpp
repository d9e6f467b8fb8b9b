/*
 * Lays the hero's skills out as hexagonal buttons on a circle and turns a press on one of them
 * into a drag that uses the skill. Each button asks the displayed battle state on every update
 * whether its skill is available, so nothing has to tell it when that changes. For a gamepad the
 * panel keeps one selected index: BeginGamepadInteraction picks it, UpdateGamepadInput moves it
 * with the stick, and EndGamepadInteraction hands back the chosen button. Those three dereference
 * the selected button without a check, so CanInteract has to hold before they are used.
 */
#include "game/battle_screen/hud/skill_buttons_panel.h"

#include "core/battle/battle_state.h"
#include "core/battle/player_checks.h"
#include "core/commands/flow/game_manager.h"
#include "core/data/card_data.h"
#include "core/platform/platform_layer.h"
#include "engine/input/input.h"
#include "game/battle_screen/hud/ui_manager.h"
#include "game/battle_screen/input/actions_manager.h"
#include "game/presentation/sfx_manager.h"
#include "game/ui/popups/error_prompt.h"

#include <algorithm>
#include <numbers>

namespace veyrun {
namespace {

constexpr float ButtonHeight = 96;
constexpr float LeastPanelSide = 200;
constexpr float GrownScale = 1.3f;
constexpr float GrowSeconds = 0.5f;

/// The first skill is on top and the others follow clockwise. Up is positive, as on a stick.
glm::vec2 DirectionOf(size_t idx, size_t count) {
    // Sine goes to x and cosine to y, which puts index 0 at the top: with four skills, index 1 has
    // an angle of a quarter turn and gives (1, 0), to the right.
    const float angle = 2 * std::numbers::pi_v<float> * float(idx) / float(count);
    return {std::sin(angle), std::cos(angle)};
}

float RadiusFor(size_t count) {
    return count < 2 ? 0 : 0.55f * ButtonHeight / std::sin(std::numbers::pi_v<float> / float(count));
}

} // namespace

SkillButton::SkillButton(UIManager& ui)
    : HexButton(ButtonHeight), _ui(ui),
      _cost(Face.Add<Box>("Badge", At({0.08f, 0.22f}).Pivoted(Anchor::Center).Sized(33, 38), theme::Badge(theme::Mana))
                .Add<Label>("Cost", Fill(), theme::Number.Sized(22))) {
    // Keeps the size already in Place and changes only the anchor, so that the offsets the panel
    // sets count from its middle.
    Place = At(Anchor::Center).Sized(Place.Size.x, Place.Size.y);
}

// Reads the displayed state unchecked, so a battle must be on display before a skill is bound.
void SkillButton::SetData(SkillId skill) {
    Skill = skill;
    if (IsVuzo(BattleState::DisplayedState()->Descriptor->Inventory.Hero)) Accent = theme::Attack;
    _cost.SetText(std::to_string(skill->Cost));
    const auto press = [this](int) { BeginDrag(); };
    // The status passed on is the one the button already has, so binding a skill does not change
    // its availability. Update relies on this and sets the new status before it comes here.
    Show(0, skill->Icon, GetInteractable() ? Status::Available : Status::UnavailableHand,
         {.OnMouseEnter = [this](int) { OnPointerEnter(); },
          .OnMouseExit = [this](int) { OnPointerExit(); },
          .OnPointerDown = press});
    UpgradedHighlight(skill->Frame);
}

void SkillButton::Update() {
    const auto& state = BattleState::DisplayedState();
    // Without a displayed state the skill counts as unavailable; that test has to stay ahead of
    // the dereference.
    const bool available = state && _ui.Actions().AllowActions() && PlayerChecks::IsSkillAvailable(*state, Skill);
    // Goes on only when availability changes; otherwise the tile and its handlers would be set up
    // anew on every update.
    if (available == GetInteractable()) return;
    SetStatus(available ? Status::Available : Status::UnavailableHand);
    // An unavailable tile has lost its glow, which only showing it again brings back.
    if (available) SetData(Skill);
}

DragAction SkillButton::GetDragAction() const {
    return DragAction::UseSkill(Skill);
}

void SkillButton::OnPointerEnter() {
    BattleState& state = *BattleState::DisplayedState();
    // On mobile OnPointerExit returns at once, so this callback is what stops the preview there.
    _ui.ShowHeroSkillDetails(Skill, MatchFactions::Human(state), state.HumanPlayer().Deck.Flags, [this] {
        if (PlatformLayer::IsMobile()) _ui.StopSpellPreview();
    });
    SFXManager::PostEvent("Play_Battle_buttonhover");
    if (_ui.Actions().InDefaultState())
        _ui.ShowSpellPreview(
            state.ValidFieldsFor().Highlight(Skill->Effect, PlayerId::One, PlayerFlags::SkillsHaveReach));
}

void SkillButton::OnPointerExit() {
    if (PlatformLayer::IsMobile()) return;
    SFXManager::PostEvent("Stop_Battle_cardhover");
    _ui.HideSpellDetails();
    _ui.StopSpellPreview();
}

void SkillButton::BeginDrag() {
    if (!GetInput().Pointer.IsDown(MouseButton::Left) || !GameManager::CurrentPlayerIsHuman()) return;
    // An empty refusal means that the rules allow the skill.
    Refusal refusal = PlayerChecks::CheckSkill(*BattleState::DisplayedState(), Skill);
    // An unfinished mulligan replaces each other result, even an empty one, but a lack of mana is
    // still reported as such.
    if (refusal != ErrorPromptKind::NotEnoughMana && _ui.Actions().InMulligan())
        refusal = ErrorPromptKind::FinishMulliganBeforeUsingSkills;
    // A hero that cannot move is told so, and the skill is still taken up, as a card is; it finds no target.
    if (refusal == ErrorPromptKind::HeroCantMove) {
        _ui.ErrorPrompt.Show(*refusal);
        // The prompt is shown even for an unavailable button, but only an available one goes on to
        // the drag.
        if (!GetInteractable()) return;
    } else if (refusal) {
        return _ui.ErrorPrompt.Show(*refusal);
    }
    // Tested after the refusals, so that the player still gets a reason while actions are not
    // allowed.
    if (!_ui.Actions().AllowActions()) return;
    _ui.Actions().BeginDrag(GetDragAction(), *this, false);
    SFXManager::PostEvent("Play_Battle_cardclick");
}

SkillButtonsPanel::SkillButtonsPanel(UIManager& ui)
    : _buttons([this, &ui](size_t idx) -> SkillButton& { return Add<SkillButton>("Skill" + std::to_string(idx), ui); }),
      _gamepadHint(Add<GamepadButtonPrompt>("Prompt", At(Anchor::TopLeft), ButtonType::SkillSelect)) {
    Place.Size = glm::vec2(LeastPanelSide);
    SetControlsMode(CurrentButtonMode());
    SetActive(false);
}

void SkillButtonsPanel::Init() {
    SetActive(!BattleState::DisplayedState()->HumanPlayer().CommanderSkills.empty());
    UpdateSkillState();
}

void SkillButtonsPanel::UpdateSkillState() {
    const auto& skills = BattleState::DisplayedState()->HumanPlayer().CommanderSkills;
    const auto& buttons = _buttons.PrepareDisplays(skills.size());
    for (size_t i = 0; i < buttons.size(); ++i) {
        buttons[i]->SetData(skills[i]);
        // DirectionOf takes up as positive and offsets take down as positive, hence the flipped y.
        // With three skills the first button lands 61 above the middle.
        buttons[i]->Place.Offset = DirectionOf(i, buttons.size()) * glm::vec2(1, -1) * RadiusFor(buttons.size());
    }
    // The panel holds its whole circle, so that what must keep clear of the skills can go by its rectangle.
    Place.Size = glm::max(glm::vec2(LeastPanelSide), glm::vec2(2 * RadiusFor(buttons.size())) + HexSize(ButtonHeight));
    // With fewer skills than before, the selected index may lie past the end, where GetButton
    // gives null.
    if (!GetButton(_gamepadSelectedIdx)) _gamepadSelectedIdx = 0;
}

SkillButton* SkillButtonsPanel::GetButton(int idx) const {
    // A negative index turns into a huge size_t, so it gives null as well.
    return size_t(idx) < _buttons.ActiveDisplays.size() ? _buttons.ActiveDisplays[size_t(idx)] : nullptr;
}

void SkillButtonsPanel::SetControlsMode(ButtonMode mode) {
    _gamepadHint.SetActive(ShowsGamepadPrompts(mode));
}

void SkillButtonsPanel::Update() {
    // A lesson scales the panel too, so a resting one is left alone.
    if (_growth == (_choosing ? 1.0f : 0.0f)) return;
    FadeTowards(_growth, _choosing, GrowSeconds);
    // Eases in and out: a growth of 0.25 becomes about 0.16 and a scale of 1.05, while 0.5 gives
    // 1.15.
    Scale = std::lerp(1.0f, GrownScale, glm::smoothstep(0.0f, 1.0f, _growth));
}

bool SkillButtonsPanel::CanInteract() const {
    return IsActiveInTree() && std::ranges::any_of(_buttons.ActiveDisplays, &SkillButton::GetInteractable);
}

void SkillButtonsPanel::Select(int idx) {
    // The old button is released first, so that selecting the same index again leaves it selected.
    GetButton(_gamepadSelectedIdx)->OnGamepadSelected(false);
    _gamepadSelectedIdx = idx;
    GetButton(idx)->OnGamepadSelected(true);
}

void SkillButtonsPanel::BeginGamepadInteraction() {
    const auto& buttons = _buttons.ActiveDisplays;
    // With no ready button this equals the button count, an index that has no button.
    const auto firstReady = int(std::ranges::find_if(buttons, &SkillButton::GetInteractable) - buttons.begin());
    // The previous choice is kept for as long as its skill is ready.
    Select(GetButton(_gamepadSelectedIdx)->GetInteractable() ? _gamepadSelectedIdx : firstReady);
    _choosing = true;
}

void SkillButtonsPanel::UpdateGamepadInput(const GamepadNavigationAction& navigate) {
    const glm::vec2 stick = navigate.Value();
    // A stick pushed less than about 0.32 of the way, the root of 0.1, changes nothing, so letting
    // it spring back keeps the choice.
    if (glm::dot(stick, stick) < 0.1f) return;
    const size_t count = _buttons.ActiveDisplays.size();
    // The dot product is largest for the direction nearest the stick's. With four skills, a stick
    // at (0.9, 0.2) scores 0.2 for the top one and 0.9 for the right one.
    const auto score = [&](int idx) { return glm::dot(stick, DirectionOf(size_t(idx), count)); };
    // Starting from the current choice and asking for a strictly higher score keeps the selection
    // on a tie.
    int best = _gamepadSelectedIdx;
    for (int idx = 0; idx < int(count); ++idx)
        if (GetButton(idx)->GetInteractable() && score(idx) > score(best)) best = idx;
    if (best != _gamepadSelectedIdx) Select(best);
}

SkillButton& SkillButtonsPanel::EndGamepadInteraction() {
    // Update now shrinks the panel back, while the index stays for the next time.
    _choosing = false;
    SkillButton& button = *GetButton(_gamepadSelectedIdx);
    button.OnGamepadSelected(false);
    return button;
}

} // namespace veyrun
