/*
 * Shows heroes and guides in two forms: small hexagonal portraits to pick from, and a large panel
 * with a figure, texts and tiles. A portrait takes its index in Show and is marked as the pick by
 * UpdateCurrent, and the navigation group searches for that mark when the gamepad's focus enters.
 * Both Show overloads of the panel reduce their character to a card, skills, enhancements and
 * starting cards, and hand these to ShowCharacter, which fills the tiles and then links their rows
 * for the gamepad. Each tile keeps a callback that fills the details window when hovered.
 */
#include "game/menus/selection/character_widgets.h"

#include "base/log.h"
#include "core/data/card_data.h"
#include "core/data/hero_data.h"
#include "core/data/localization.h"
#include "core/save/player_profile.h"
#include "engine/canvas/painter.h"
#include "game/menus/shared_menus.h"
#include "game/presentation/pictures.h"
#include "game/presentation/stage/pawn_animation_controller.h"
#include "game/presentation/stage/stage.h"
#include "game/ui/description_preprocessor.h"

namespace veyrun {
namespace {

constexpr float SpecialHeight = 84;
// The card area holds two rows of these with a gap of 4 between them, 2 * 76 + 4 = 156 high, which
// is room for ten cards at five to a row.
constexpr float CardHeight = 76;
constexpr size_t CardsPerRow = 5;

/// The preview's two special tiles beside the card: a hero's first two skills, a guide's first skill and its talisman.
std::span<const SkillId> Leading(std::span<const SkillId> skills, size_t count) {
    // Asking a span for more elements than it has is undefined, so a hero with a single skill
    // yields one tile here instead of two.
    return skills.first(std::min(count, skills.size()));
}

FigureView& AddLitFigure(Widget& column) {
    const auto light = [](Painter& painter, const Rect& area) {
        painter.DrawGlow(area, Color::Hex(0x4fa596, 0.5f));
        painter.DrawGlow(Rect::Around(area.At({0.5f, 0.88f}), {area.Width() * 0.6f, 44}), theme::Shade);
    };
    return column.Add<Drawing>("Light", Grow(), light).Add<FigureView>("Figure", Fill({0, -24, 0, -16}));
}

} // namespace

CharacterSelectionButton::CharacterSelectionButton(float height)
    : HexTileButton(height),
      _label(Add<Label>("Name", At(Anchor::Bottom, {0, height * 0.07f}).Pivoted(Anchor::Top).Width(height * 1.05f),
                        theme::Heading.Sized(30).Colored(theme::Ivory).Shadowed().Centered())) {}

// A portrait that is not available shows as locked and hides its name. Show can be called again to
// reuse the button for another character.
void CharacterSelectionButton::Show(int value, std::string_view picture, PawnCardId card, bool available,
                                    HexButton::Callback onSelected) {
    Init(value, std::move(onSelected));
    available ? ShowPicture(picture) : ShowLocked();
    _label.SetTerm({LocalizationHelper::GetPawnNameLoc(card->StringId)});
    _label.SetActive(available);
    // Indices count from 0, so -1 matches no button and clears a mark left from earlier use.
    // IsCurrent stays false until UpdateCurrent receives this button's index.
    UpdateCurrent(-1);
}

void CharacterSelectionButton::UpdateCurrent(int value) {
    // A button that cannot be clicked does not become current, even when its index is the one
    // passed in.
    _isCurrent = value == Id() && Interactable();
    // The one picked shows as picked and nothing more: the hover it was clicked under must not stay on it.
    Hex.HighlightSelected(false);
    Hex.Highlight(false);
    Hex.HighlightSelected(_isCurrent);
}

void CharacterSelectionButton::OnGamepadSelected(bool selected) {
    HexTileButton::OnGamepadSelected(selected);
    // Losing the focus does nothing, so the pick stays when the gamepad moves on to another part
    // of the screen.
    if (selected) OnClick();
}

// The group keeps plain pointers and does not own the buttons, so they must outlive its use of
// them.
void CharacterSelectionNavigationGroup::SetButtons(std::span<CharacterSelectionButton* const> buttons) {
    _buttons.assign(buttons.begin(), buttons.end());
    for (CharacterSelectionButton* button : _buttons)
        button->Leaf().Group = this;
}

// The position the focus comes from is ignored on purpose. With no button marked, as right after
// the portraits are shown and before UpdateCurrent, this logs an error and returns null.
GamepadNavigationNode* CharacterSelectionNavigationGroup::GetDefault(glm::vec2) {
    const auto current = std::ranges::find_if(_buttons, &CharacterSelectionButton::IsCurrent);
    if (current != _buttons.end()) return &(*current)->Leaf();
    LogError("No character button was selected");
    return nullptr;
}

CharacterPreviewPanel::CharacterPreviewPanel()
    : Box(theme::Panel, Column(10).Padded(24)), _figure(AddLitFigure(*this)),
      _name(Add<Label>("Name", theme::Heading.Sized(42).Centered())),
      _description(Add<Label>("Description", Height(88), theme::Quiet.Centered().AtTop())),
      _specials(Add("Specials", Row(8).Centered()), "Special", SpecialHeight),
      _cards([&rows = Add("Cards", Height(2 * CardHeight + 4), Column(4))](size_t index) -> HexTileButton& {
          const std::string name = fmt::format("Row{}", index / CardsPerRow);
          // Every fifth tile opens a new row and the others look theirs up by name, so tiles must
          // be created in index order. Index 5 adds Row1, and index 7 finds it, since 7 / 5 is 1.
          Node& row = index % CardsPerRow == 0 ? rows.Add(name, Row(10).Centered()) : *rows.Find(name);
          return row.Add<HexTileButton>(fmt::format("Card{}", index), CardHeight);
      }) {
    BlocksPointer = true;
}

void CharacterPreviewPanel::Show(HeroId hero) {
    ShowCharacter(hero->HeroCard, Leading(hero->Skills, 2), {}, hero->Cards, [hero](CardDetailsPresenter& details) {
        details.DisplayCard({hero->HeroCard, 0}, MenuFactions());
    });
}

void CharacterPreviewPanel::Show(GuideId guide) {
    // The single enhancement is passed as a span of one element. That is enough because the span
    // is read before the call returns and the tile callbacks copy the ids they need.
    ShowCharacter(guide->GuideCard, Leading(guide->Skills, 1), {&guide->Enhancement, 1}, guide->Cards,
                  [guide](CardDetailsPresenter& details) {
                      // The settings are read when the tile is hovered, not when the panel is
                      // filled, so the details follow a talent or mode changed in between.
                      details.DisplayGuide(guide, PlayerProfile::Current().DifficultySettings, MenuFactions());
                  });
}

void CharacterPreviewPanel::ShowCharacter(PawnCardId card, std::span<const SkillId> skills,
                                          std::span<const EnhancementId> enhancements,
                                          std::span<const LeveledCardId> cards,
                                          std::function<void(CardDetailsPresenter&)> describe) {
    // The figure is rebuilt only when the card differs from the last one shown, so showing the
    // same character again leaves it undisturbed. On the first call _shown is empty, which differs
    // from every card.
    if (std::exchange(_shown, card) != card)
        _figure.Show(card->PrefabRef).AddComponent<PawnAnimationController>().SkipSummon();
    _name.SetTerm({LocalizationHelper::GetPawnNameLoc(card->StringId)});
    _description.SetTerm({LocalizationHelper::GetPawnDescriptionLoc(card->StringId)}, [](const std::string& text) {
        return DescriptionPreprocessor::Preprocess(text, MenuFactions());
    });

    // The count must match the ShowItem calls below, which advance one iterator through the tiles:
    // the card first, then the skills, then the enhancements. A hero with two or more skills gets
    // 1 + 2 + 0 = 3 tiles, a guide with a skill 1 + 1 + 1 = 3.
    auto special = _specials.PrepareDisplays(1 + skills.size() + enhancements.size()).begin();
    ShowItem(**special++, card, std::move(describe));
    for (const SkillId skill : skills)
        ShowItem(**special++, skill,
                 [skill](CardDetailsPresenter& details) { details.DisplaySkill(skill, MenuFactions()); });
    for (const EnhancementId gift : enhancements)
        ShowItem(**special++, gift,
                 [gift](CardDetailsPresenter& details) { details.DisplayEnhancement(gift, MenuFactions()); });

    auto tile = _cards.PrepareDisplays(cards.size()).begin();
    for (const LeveledCardId held : cards)
        ShowItem(**tile++, held.Card,
                 [held](CardDetailsPresenter& details) { details.DisplayCard(held, MenuFactions()); });
    // The links are made from the active tiles, so both arrays must be filled first.
    LinkRows();
    SetActive(true);
}

void CharacterPreviewPanel::LinkRows() {
    // LeftExit is read here, on each Show, so a value set later takes effect at the next Show.
    if (!LeftExit) return;
    const auto link = [this](std::span<HexTileButton* const> row) {
        const GamepadNavigation::Nodes leaves = GamepadNavigation::LeavesOf(row);
        GamepadNavigation::ConnectRow(leaves);
        if (!leaves.empty()) leaves.front()->Left = LeftExit;
    };
    link(_specials.ActiveDisplays);
    // The last row may be short: with 7 cards the first pass links 5 tiles and the second min(5, 7
    // - 5) = 2.
    for (size_t first = 0; first < _cards.ActiveDisplays.size(); first += CardsPerRow)
        link(std::span(_cards.ActiveDisplays)
                 .subspan(first, std::min(CardsPerRow, _cards.ActiveDisplays.size() - first)));
}

void CharacterPreviewPanel::ShowItem(HexTileButton& tile, ItemId item,
                                     std::function<void(CardDetailsPresenter&)> describe) {
    tile.ShowPicture(ItemPicture(item));
    tile.Hex.Accent = item.IsHeroSkill() ? theme::Mana : item.IsEnhancement() ? theme::DeepGold : Color::Hex(0x3f9a6a);
    tile.Hex.UpgradedHighlight(item.IsCard() ? (*item.AsCard())->Frame : FrameType::None);
    // The empty callback is the click: these tiles only explain themselves while hovered. The
    // description is stored by value because it runs long after this call has returned.
    tile.Init(
        0, {}, [this, describe = std::move(describe)](int) { describe(MenuDetails::Beside(*this)); },
        [this](int) { MenuDetails::Leave(*this); });
}

} // namespace veyrun
