#pragma once

#include "game/ui/display_array.h"
#include "game/ui/items/card_display.h"
#include "game/ui/theme.h"

/// The lines of an item's details.
namespace veyrun {

/// One keyword, or one line of a spell's effect.
class KeywordPresenter : public Box {
public:
    KeywordPresenter();

    void Show(const DisplayedKeyword& entry);
    void Hide() { SetActive(false); }

private:
    Image& _icon;
    Label& _text;
};

/// A column of entries, or a single text.
class ItemDescriptionsPanel : public Widget {
public:
    ItemDescriptionsPanel();

    /// Takes the whole key of a term, and follows changes of language.
    void ShowDescription(std::string termKey, const MatchFactions& factions, bool preprocess = true);
    void ShowKeywords(std::span<const DisplayedKeyword> entries);
    /// Puts an arrow before the first new entry that follows a removed one.
    void ShowKeywordsDiff(std::span<const DisplayedKeyword> entries);
    void ShowSpellDescriptions(std::vector<DisplayedKeyword> entries, bool upgradeNote);
    void ShowSpellDescriptionsWithDiff(std::span<const std::string> oldIds, std::span<const std::string> newIds,
                                       const MatchFactions& factions);

    /// How many entries stand before the arrow; -1 without one.
    int SeparatorPosition() const { return _separatorPosition; }

private:
    void PlaceSeparator(int position);

    DisplayArray<KeywordPresenter> _displays;
    Image& _separator;
    Label& _descriptionBox;
    int _separatorPosition = -1;
};

} // namespace veyrun
