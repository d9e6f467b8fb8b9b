#pragma once

#include "core/battle/sides.h"
#include "game/ui/display_array.h"
#include "game/ui/theme.h"

namespace veyrun {

/// Explains the terms that a description mentions. Once force-hidden, it waits after each `Open` for a moment and for
/// the player's setting, a right click or `ForceShow`. It takes no room while it is closed or waiting.
class KeywordDictionaryPanel : public Widget {
public:
    static constexpr float DefaultWidth = 380.0f;

    KeywordDictionaryPanel();

    /// Closes when there are no terms.
    void Open(std::span<const std::string> terms, const MatchFactions& factions, int fatigueStacks = 0,
              int damageTakenStacks = 0, bool ignoreDelay = false);
    void Close();
    void ForceHide();
    void ForceShow() { _forceHide = false; }
    /// Open, though perhaps still waiting.
    bool Visible() const { return !_entries.ActiveDisplays.empty(); }
    /// Open and on the screen.
    bool IsPlaced() const { return _content.IsActive(); }
    /// Lays the terms out in rows of this many, left to right.
    void SetColumns(int columns);
    /// The size of the terms' text on the canvas, as the text options make it, before any `Scale`.
    float TextSize() const;

protected:
    void Update() override;

private:
    Box& _content;
    DisplayArray<Label> _entries;
    double _showTime = 0.0;
    bool _forceHide = false;
};

} // namespace veyrun
