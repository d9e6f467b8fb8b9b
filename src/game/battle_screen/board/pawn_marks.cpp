/*
 * Turns the forecast outcome of an action, and the statuses of a pawn, into small widgets. The
 * prediction panel builds its whole widget tree once in its constructor; after that, showing
 * something means switching everything off through `Clear` and then switching on what applies. Its
 * icon row is filled with status indicators, which take their icon, colours and stack count from
 * the static data and the keyword or modifier they are given.
 */
#include "game/battle_screen/board/pawn_marks.h"

#include "base/log.h"
#include "core/data/static_data.h"
#include "engine/animation/tween.h"
#include "game/ui/ui_utility.h"

namespace veyrun {
namespace {

using DisplayStyle = KeywordData::DisplayStyle;

constexpr BoxStyle Plate{.Shape = BoxShape::CutCorners,
                         .Corner = 9,
                         .Fill = {theme::Slate.WithAlpha(0.94f), theme::Ink.WithAlpha(0.94f)},
                         .Frame = theme::Gold.WithAlpha(0.6f),
                         .Shadow = theme::Shade,
                         .ShadowSize = 8};

// Doubles as the list of modifiers that can have an icon: an empty result makes the indicator log
// an error and stay as it was.
std::optional<DisplayStyle> StyleOf(Modifier::Kind kind) {
    switch (kind) {
        using enum Modifier::Kind;
    case Shield:
    case Strength:
    case Regen: return DisplayStyle::Standard;
    case Exposed:
    case Weakness:
    case Poison: return DisplayStyle::Negative;
    case Fatigue: return DisplayStyle::Warning;
    default: return std::nullopt;
    }
}

Color ColorOfChange(int change) {
    const auto& colors = StaticData::Load().Sprites.Colors;
    return change > 0 ? colors.PositiveBuffText : change < 0 ? colors.NegativeBuffText : colors.NeutralBuffText;
}

} // namespace

PawnStatusIndicator::PawnStatusIndicator()
    : Box(BoxStyle{.Shape = BoxShape::Circle, .Fill = theme::Ink.WithAlpha(0.92f), .FrameWidth = 2}),
      _image(Add<Image>("Icon", Fill(5))),
      _text(Add<Label>("Stacks", At(Anchor::BottomRight, {5, 5}), theme::Number.Sized(20).Outlined(theme::Ink))) {
    Place.Size = glm::vec2(Side);
}

void PawnStatusIndicator::Show(KeywordId keyword) {
    Show(keyword->StatusIcon, keyword->Display);
    // Set after the shared `Show`, which resets both `Displayed` fields; the other order would
    // lose the keyword.
    DisplayedKeyword = keyword;
}

void PawnStatusIndicator::Show(Modifier::Kind kind, int value) {
    const auto style = StyleOf(kind);
    if (!style) return LogError("Tried to display invalid modifier {}", Modifier::ToString(kind));
    Show(StaticData::Load().Sprites.StatusIcons.GetModifierSprite(kind), *style);
    DisplayedMod = kind;
    _text.SetText(std::to_string(value));
}

// Common to both public overloads. It wipes the stacks and the identity of the last use, so a
// reused indicator can't keep the number of a modifier once it shows a keyword.
void PawnStatusIndicator::Show(std::string_view icon, DisplayStyle style) {
    const auto& colors = StaticData::Load().Sprites.Colors;
    const std::pair<Color, Color> looks[] = {{colors.PositiveIconText, colors.PositiveGlow},
                                             {colors.NegativeIconText, colors.NegativeGlow},
                                             {colors.WarningIconText, colors.WarningGlow},
                                             {colors.NeutralIconText, theme::Mist.WithAlpha(0.6f)}};
    // The style's numeric value picks the row, so the rows above must stay in the order of
    // `DisplayStyle`.
    const auto& [ink, frame] = looks[int(style)];
    Style.Frame = frame;
    _image.SetSource(icon);
    _image.Color = ink;
    _text.SetText("");
    DisplayedKeyword.reset();
    DisplayedMod = Modifier::Kind::Unknown;
    SetActive(true);
}

// A zero keeps its plus sign and takes the neutral colour: 0 and 3 give "(+0/" in neutral and
// "+3)" in the positive colour.
std::string StatChangeText(int attack, int health) {
    return Colored(fmt::format("({:+}/", attack), ColorOfChange(attack)) +
           Colored(fmt::format("{:+})", health), ColorOfChange(health));
}

PawnStatsPredictionPresenter::PawnStatsPredictionPresenter()
    : Box(Plate, Column(4).Centered().Padded({12, 6})), _firstRow(Add("Health", Row(8))),
      _total(_firstRow.Add<Label>("Total", theme::Number.Sized(38))),
      _parts(_firstRow.Add<Label>("Parts", theme::Number.Sized(20))),
      _death(AddMark("Death", "icon:death-skull", theme::Bad, 46)),
      _fatigueDeath(AddMark("FatigueDeath", "icon:dead-head", Color::Hex(0xc9a2ff), 46)),
      _brokenShieldMark(AddMark("BrokenShield", "icon:broken-shield", theme::Ivory)),
      _entombMark(AddMark("Entomb", "icon:cage", theme::Ivory)),
      _emberMark(AddMark("Ember", "icon:flame", Color::Hex(0xffa24a))),
      _change(Add<Label>("Change", theme::Number.Sized(26))), _buffsRoot(Add("Icons", Row(6))),
      _buffs(_buffsRoot, "Icon") {
    Layer = 1;
    Clear();
}

// Adds to `_firstRow`, so that member has to be initialised before any of the marks.
Image& PawnStatsPredictionPresenter::AddMark(std::string name, std::string_view icon, Color color, float size) {
    return _firstRow.Add<Image>(std::move(name), Sized(size), icon, color);
}

void PawnStatsPredictionPresenter::Clear() {
    for (Node& mark : _firstRow.Children())
        mark.SetActive(false);
    _change.SetActive(false);
    _buffsRoot.SetActive(false);
    SetActive(false);
}

void PawnStatsPredictionPresenter::ShowDeath(bool byFatigue) {
    Clear();
    (byFatigue ? _fatigueDeath : _death).SetActive(true);
    _firstRow.SetActive(true);
    // An earlier prediction with several rows may have left the panel shrunk.
    Scale = 1;
    SetActive(true);
}

void PawnStatsPredictionPresenter::Show(const PawnPrediction& prediction) {
    constexpr float ScaleByRows[] = {1, 1, 0.92f, 0.84f};
    Clear();
    // Relies on the `Clear` above: when there are no totals, `ShowTotals` returns without touching
    // its labels.
    const bool totals = ShowTotals(prediction);
    _brokenShieldMark.SetActive(prediction.BrokenShield && prediction.Damage == 0 && prediction.Heal == 0);
    _entombMark.SetActive(prediction.Entomb);
    _emberMark.SetActive(prediction.Ember);
    // The assignment yields the scale itself, so the mark starts from 0 and the tween grows it to
    // 1, slightly overshooting on the way.
    if (prediction.Ember) TweenTo(_emberMark, _emberMark.Scale = 0, 1.0f, 0.5f, Ease::OutBack);
    _firstRow.SetActive(totals || _brokenShieldMark.IsActive() || prediction.Entomb || prediction.Ember);

    _change.SetActive(prediction.AttackChange != 0 || prediction.HealthChange != 0);
    _change.SetText(StatChangeText(prediction.AttackChange, prediction.HealthChange));
    _buffsRoot.SetActive(ShowIcons(prediction));

    // Counts the visible rows, 0 to 3, as an index into `ScaleByRows`: totals with icons but no
    // stat change make 2, hence 0.92.
    const int rows = _firstRow.IsActive() + _change.IsActive() + _buffsRoot.IsActive();
    Scale = ScaleByRows[rows];
    SetActive(rows > 0);
}

bool PawnStatsPredictionPresenter::ShowTotals(const PawnPrediction& prediction) {
    const int damage = prediction.Damage;
    const int heal = prediction.Heal;
    const bool unchanged = damage == 0 && heal == 0;
    // With neither damage nor healing, only a forced heal still shows, as "+0", and a broken
    // shield suppresses even that.
    if (unchanged && (!prediction.ForceShowHeal || prediction.BrokenShield)) return false;

    // Damage 3 and heal 5 give a good "+2" with both parts beside it; 5 and 3 give "-2", whose
    // sign comes from the number. Equal amounts, such as 3 and 3, show "0" in the bad colour.
    const bool heals = heal > damage || unchanged;
    _total.SetText(fmt::format("{}{}", heals ? "+" : "", heal - damage));
    _total.Style.Color = heals ? theme::Good : theme::Bad;
    _total.SetActive(true);
    _parts.SetText(Colored(fmt::format("-{}", damage), theme::Bad) + "\n" +
                   Colored(fmt::format("+{}", heal), theme::Good));
    _parts.SetActive(damage != 0 && heal != 0);
    return true;
}

bool PawnStatsPredictionPresenter::ShowIcons(const PawnPrediction& prediction) {
    const auto& changes = prediction.ModifierChanges;
    // One icon per keyword plus one per nonzero change. The loops below must advance the iterator
    // exactly this often, so their conditions and this sum have to change together.
    const size_t count = prediction.GainedKeywords.size() + changes.size() - std::ranges::count(changes, 0);
    auto icon = _buffs.PrepareDisplays(count).begin();
    for (const KeywordId keyword : prediction.GainedKeywords)
        (*icon++)->Show(keyword);
    for (size_t kind = 0; kind < changes.size(); ++kind)
        if (changes[kind] != 0) (*icon++)->Show(Modifier::Kind(kind), changes[kind]);
    return count > 0;
}

} // namespace veyrun
