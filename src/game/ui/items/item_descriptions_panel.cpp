/*
 * Fills an item's detail column with either styled entries or one text, and can set an arrow
 * between old and new entries. Each public method goes through `ShowKeywords`, which hides the
 * text, refills the rows and clears the arrow. The text or the arrow is therefore switched on only
 * after that call; done earlier, it would be wiped again.
 */
#include "game/ui/items/item_descriptions_panel.h"

#include "core/data/localization.h"
#include "game/ui/description_preprocessor.h"

namespace veyrun {
namespace {

struct KeywordStyle {
    Color Background, Text, Icon;
};

/// By `KeywordData::DisplayStyle`.
constexpr KeywordStyle Styles[] = {
    {Transparent, theme::Ivory, theme::Gold},
    {theme::Health.WithAlpha(0.2f), Color::Hex(0xffd9cf), theme::Bad},
    {theme::Attack.WithAlpha(0.2f), theme::BrightGold, theme::BrightGold},
    {theme::Mana.WithAlpha(0.18f), theme::Ivory, theme::Lumi},
};
constexpr KeywordStyle UpgradeStyle{theme::Good.WithAlpha(0.14f), Color::Hex(0xd8ffc8), theme::Good};
constexpr KeywordStyle RemovedStyle{Transparent, theme::Mist, theme::Mist};

bool IsRemoved(const DisplayedKeyword& entry) {
    return entry.Upgraded == UpgradeKind::Remove;
}

} // namespace

KeywordPresenter::KeywordPresenter()
    : Box({.Shape = BoxShape::CutCorners, .Corner = 6}, Row(12).Padded({8, 4})), _icon(Add<Image>("Icon", Sized(34))),
      _text(Add<Label>("Text", Grow(), theme::Text.Sized(23))) {}

void KeywordPresenter::Show(const DisplayedKeyword& entry) {
    // The upgrade state wins over the entry's own style. `Style` is used as an index only for
    // entries that are neither removed nor upgraded, and must then lie within `Styles`.
    const KeywordStyle& style = IsRemoved(entry)                         ? RemovedStyle
                                : entry.Upgraded == UpgradeKind::Upgrade ? UpgradeStyle
                                                                         : Styles[size_t(entry.Style)];
    Style.Fill = style.Background;
    _icon.SetActive(!entry.Icon.empty());
    _icon.SetSource(entry.Icon);
    _icon.Color = style.Icon;
    // Only a keyword without an upgrade state gets its name in gold. Added and removed entries
    // pass their text on unchanged.
    _text.SetText(entry.Keyword && entry.Upgraded == UpgradeKind::None ? CardDisplay::WithGoldName(entry.Text)
                                                                       : entry.Text);
    _text.Style.Color = style.Text;
    _text.Style.Strike = IsRemoved(entry);
    _text.Style.Horizontal = entry.Icon.empty() ? Align::Center : Align::Start;
    Opacity = IsRemoved(entry) ? 0.7f : 1.0f;
    SetActive(true);
}

ItemDescriptionsPanel::ItemDescriptionsPanel()
    : Widget(Column(4)), _displays(*this, "Entry"),
      _separator(Add<Image>("Separator", Height(22), "icon:plain-arrow", theme::Gold)),
      _descriptionBox(Add<Label>("Description", Margins({8, 4}), theme::Text.Sized(23).Centered())) {
    ShowKeywords({});
}

void ItemDescriptionsPanel::ShowDescription(std::string termKey, const MatchFactions& factions, bool preprocess) {
    // Clears the rows and the arrow left by earlier calls. It hides the text too, which is why the
    // text is activated at the end.
    ShowKeywords({});
    // The factions are captured by copy, because the label may run this function again on a change
    // of language, long after the caller's reference has gone.
    _descriptionBox.SetTerm({std::move(termKey)}, [factions, preprocess](std::string text) {
        return preprocess ? DescriptionPreprocessor::Preprocess(text, factions) : text;
    });
    _descriptionBox.SetActive(true);
}

void ItemDescriptionsPanel::ShowKeywords(std::span<const DisplayedKeyword> entries) {
    _descriptionBox.SetActive(false);
    const auto& displays = _displays.PrepareDisplays(entries.size());
    for (size_t i = 0; i < entries.size(); ++i)
        displays[i]->Show(entries[i]);
    PlaceSeparator(-1);
}

void ItemDescriptionsPanel::ShowKeywordsDiff(std::span<const DisplayedKeyword> entries) {
    ShowKeywords(entries);
    // The inner search finds the first removed entry and the outer one goes on from there. With
    // kept, removed, removed, upgraded, the result is 3, so three rows stand before the arrow.
    // Without a removed entry the outer search starts at the end and finds nothing.
    const auto added = std::ranges::find(std::ranges::find_if(entries, IsRemoved), entries.end(), UpgradeKind::Upgrade,
                                         &DisplayedKeyword::Upgraded);
    if (added != entries.end()) PlaceSeparator(int(added - entries.begin()));
}

void ItemDescriptionsPanel::ShowSpellDescriptions(std::vector<DisplayedKeyword> entries, bool upgradeNote) {
    // `entries` is taken by value, so the note is added to this method's own list and not to the
    // caller's.
    if (upgradeNote)
        entries.push_back({.Text = LocalizationHelper::GetUIDescription("UI_choose_upgrade_option"),
                           .Upgraded = UpgradeKind::Upgrade});
    ShowKeywords(entries);
}

void ItemDescriptionsPanel::ShowSpellDescriptionsWithDiff(std::span<const std::string> oldIds,
                                                          std::span<const std::string> newIds,
                                                          const MatchFactions& factions) {
    const std::vector<DisplayedKeyword> entries = CardDisplay::EvaluateSpellDiff(oldIds, newIds, factions);
    ShowKeywords(entries);
    // Counts one row for each old id: with two old ids the arrow goes below the second row.
    if (std::ranges::any_of(entries, IsRemoved)) PlaceSeparator(int(oldIds.size()));
}

// `position` is -1 for no arrow, or from 1 up to the number of rows, since the row before the
// arrow is looked up at `position - 1`.
void ItemDescriptionsPanel::PlaceSeparator(int position) {
    _separatorPosition = position;
    _separator.SetActive(position >= 0);
    if (position < 0) return;
    // The arrow leaves its old place before the row's index is read; otherwise that index would
    // depend on where the arrow last stood.
    _separator.MoveToFront();
    _separator.SetSiblingIndex(_displays.Displays[size_t(position - 1)]->SiblingIndex() + 1);
}

} // namespace veyrun
