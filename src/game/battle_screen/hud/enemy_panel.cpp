/*
 * Shows the portrait of the level's main enemy with up to two of its cards, and makes the upcoming
 * card larger and brighter. Initialize decides whether there is a portrait at all, and must run
 * before Show and InitializeSkills, which do nothing without one. InitializeSkills stores the
 * deck, on which the card count, the hover details and the gamepad steps all depend.
 * SetCurrentSkill then starts the swap of the two cards. Pointer and gamepad both address the
 * buttons by the same ids.
 */
#include "game/battle_screen/hud/enemy_panel.h"

#include "core/battle/battle_state.h"
#include "core/commands/setup/init_level_data.h"
#include "core/data/card_data.h"
#include "core/platform/platform_layer.h"
#include "engine/animation/tween.h"
#include "engine/clock.h"
#include "game/battle_screen/hud/ui_manager.h"
#include "game/presentation/pictures.h"

namespace veyrun {
namespace {

// The ids index the buttons, and a card's id less one is its index in the deck. They grow from
// right to left, which the gamepad navigation relies on.
constexpr int Portrait = 0, FirstCard = 1, SecondCard = 2;
constexpr float PortraitHeight = 160, NextCardHeight = 108, EvenCardHeight = 92, LaterCardHeight = 76;
/// Of the portrait's scale-in and of the swap of the two cards.
constexpr float AnimationTime = 2.0f;

/// The enemy's hero if it is of that unit and on the board, else the last pawn of that unit on the board, in the
/// order in which the board lists them.
const Pawn* FindEnemy(const BattleState& state, PawnCardId unit) {
    // Pawns are matched by the address of their unit's data, so every pawn of the unit matches,
    // whatever its current stats.
    const auto isOfUnit = [&](const Pawn* pawn) { return pawn && pawn->Data == &unit.Get() && pawn->IsOnBoard(); };
    if (const Pawn* hero = state.EnemyPlayer().Hero(); isOfUnit(hero)) return hero;
    const Pawn* last = nullptr;
    for (const Pawn* pawn : state.PawnsManager.Pawns())
        if (isOfUnit(pawn)) last = pawn;
    return last;
}

} // namespace

EnemyPanel::EnemyPanel(UIManager& ui) : Widget(Row(12)), _ui(ui) {
    // Added in reverse order of the ids, because the row lays its children out from left to right
    // and the portrait stands at the right end.
    _buttons[SecondCard] = &Add<HexButton>("SecondCard", EvenCardHeight);
    _buttons[FirstCard] = &Add<HexButton>("FirstCard", EvenCardHeight);
    _buttons[Portrait] = &Add<HexButton>("Portrait", PortraitHeight);
    _prompt = &_buttons[Portrait]->Add<GamepadButtonPrompt>("Prompt", At({0.9f, 0.86f}).Pivoted(Anchor::Center),
                                                            ButtonType::AnalogPressRight);
    for (HexButton* button : _buttons) {
        button->Accent = Color::Hex(0x6a45a8);
        button->Hide();
    }
    SetControlsMode(CurrentButtonMode());
}

void EnemyPanel::Initialize(const InitLevelData& level) {
    IsShowingBoss = level.EnemyPortrait.has_value();
    if (IsShowingBoss) _enemyId = level.GetUnitFromReference(*level.EnemyPortrait).Unit;
}

void EnemyPanel::ShowButton(int id, const CardData& card, std::string_view picture) {
    HexButton& button = *_buttons[size_t(id)];
    button.Show(id, picture, HexStatus::Available,
                {.OnMouseEnter = [this](int entered) { OnPointerEnter(entered); },
                 .OnMouseExit = [this](int) { OnPointerExit(); }});
    button.UpgradedHighlight(card.Frame);
}

void EnemyPanel::Show() {
    if (!IsShowingBoss) return;
    ShowButton(Portrait, _enemyId.Get(), UnitPortrait(_enemyId));
    // Starts from nothing and grows past full size before it settles, as the ease overshoots.
    _buttons[Portrait]->Scale = 0;
    TweenTo(*this, _buttons[Portrait]->Scale, 1.0f, AnimationTime, Ease::OutBack);
}

int EnemyPanel::CardCount() const {
    return _deck.Type == EnemyDeck::Kind::None ? 0 : _deck.Type == EnemyDeck::Kind::OneCard ? 1 : 2;
}

void EnemyPanel::InitializeSkills(const EnemyDeck& deck) {
    if (!IsShowingBoss) return;
    _deck = deck;
    for (const int id : {FirstCard, SecondCard}) {
        // With one card, id 1 is shown and id 2 hidden; with an empty deck both are hidden.
        if (id > CardCount())
            _buttons[size_t(id)]->Hide();
        else
            ShowButton(id, *deck[id - 1].Get(), deck[id - 1].Get()->Image);
    }
    // A single card is always the next one: it takes the next card's place at once.
    if (CardCount() == 1) {
        HexButton& only = *_buttons[FirstCard];
        only.Place.Size = HexSize(NextCardHeight);
        only.GlowOpacity = 1;
        only.Tint = Color();
    }
}

void EnemyPanel::SetCurrentSkill(const CardPtr& card) {
    // With fewer than two cards there is nothing to swap: a single card got its final look in
    // InitializeSkills. A card that is in neither place of the deck leaves the marking as it is.
    if (!card || CardCount() < 2) return;
    if (card->Id == _deck.FirstCard)
        MarkNext(FirstCard);
    else if (card->Id == _deck.SecondCard)
        MarkNext(SecondCard);
}

void EnemyPanel::MarkNext(int next) {
    // The running swap must end first, or two tasks would pull the same buttons towards different
    // sizes. The new one starts from whatever sizes the old one had reached.
    _swap.Stop();
    _swap = Run(MoveAnimation(next));
}

Task EnemyPanel::MoveAnimation(int next) {
    const double start = Time().Now;
    for (const int id : {FirstCard, SecondCard})
        _buttons[size_t(id)]->Tint = Color().Scaled(id == next ? 1.0f : 0.65f);
    const auto target = [next](int id) { return HexSize(id == next ? NextCardHeight : LaterCardHeight); };
    // Each frame the cards go a growing share of the way that is left, which grows as the swap's time runs.
    for (float t = 0; t < 1; t = float((Time().Now - start) / AnimationTime)) {
        for (const int id : {FirstCard, SecondCard}) {
            HexButton& button = *_buttons[size_t(id)];
            // The step is a share of the remaining gap, not of the whole way: a card 16 short of
            // its target grows by 4 in a frame where t is 0.25.
            button.Place.Size += (target(id) - button.Place.Size) * t;
            button.GlowOpacity = id == next ? t : 1 - t;
        }
        co_await NextFrame();
    }
    // The loop ends as soon as t reaches 1, without a step for it, so the exact final sizes and
    // glows are set here.
    for (const int id : {FirstCard, SecondCard}) {
        _buttons[size_t(id)]->Place.Size = target(id);
        _buttons[size_t(id)]->GlowOpacity = id == next ? 1.0f : 0.0f;
    }
}

void EnemyPanel::OnPointerEnter(int id) {
    // Needs a displayed battle state, so the buttons must not be hovered without one.
    BattleState& state = *BattleState::DisplayedState();
    if (id == Portrait) {
        // The enemy may not be on the board, and then the portrait opens no details.
        if (const Pawn* enemy = FindEnemy(state, _enemyId)) _ui.ShowPawnDetails(*enemy);
        return;
    }
    const CardId card = _deck[id - 1];
    _ui.ShowSpellDetails(card, {}, MatchFactions::AI(state));
    // Only a spell has fields to highlight; they are worked out as if the second player cast it.
    if (const SpellCardData* spell = card.Get()->AsSpell())
        _ui.ShowSpellPreview(Card::GetFieldsForHighlight(*spell, PlayerId::Two, state));
}

void EnemyPanel::OnPointerExit() {
    // On mobile the details stay open after the pointer leaves, while the preview on the board
    // stops on every platform.
    if (!PlatformLayer::IsMobile()) _ui.HideDetails();
    _ui.StopSpellPreview();
}

void EnemyPanel::SetControlsMode(ButtonMode mode) {
    _prompt->SetActive(ShowsGamepadPrompts(mode));
}

void EnemyPanel::Select(int id) {
    // Must come before the index changes, because it takes the highlight off the button that the
    // old index names.
    OnGamepadDeselect();
    IsSelected = true;
    _selectedSkillIndex = id;
    _buttons[size_t(id)]->OnGamepadSelected(true);
}

void EnemyPanel::OnGamepadSelect(bool selectBoss) {
    // Without the boss the selection enters at the leftmost card: id 2 of two cards, id 1 of one.
    // With no cards the count is 0, which is the portrait.
    Select(selectBoss ? Portrait : CardCount());
}

void EnemyPanel::OnGamepadDeselect() {
    if (std::exchange(IsSelected, false)) _buttons[size_t(_selectedSkillIndex)]->OnGamepadSelected(false);
}

bool EnemyPanel::HandleNavigationLeft() {
    // The count is also the id of the leftmost card. With two cards the selection goes 0, 1, 2,
    // and the next step answers false so that the caller can move the focus elsewhere.
    if (_selectedSkillIndex >= CardCount()) return false;
    Select(_selectedSkillIndex + 1);
    return true;
}

void EnemyPanel::HandleNavigationRight() {
    if (_selectedSkillIndex > Portrait) Select(_selectedSkillIndex - 1);
}

} // namespace veyrun
