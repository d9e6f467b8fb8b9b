/*
 * Lists explanations of terms, one label for each, and decides when they may appear. `Open` only
 * fills the labels and sets the earliest time; `Update` then activates the content once the panel
 * is not force-hidden, or once the time has come and the setting allows it. Active labels thus
 * mean open, and active content means on the screen.
 */
#include "game/ui/items/keyword_dictionary_panel.h"

#include "base/strings.h"
#include "core/save/player_profile.h"
#include "engine/engine.h"
#include "game/ui/description_preprocessor.h"
#include "game/ui/gamepad/gamepad_input.h"
#include "game/ui/items/card_display.h"

namespace veyrun {
namespace {

constexpr double OpenDelay = 0.35;
/// Side by side, a shorter term keeps to the top of its row.
constexpr TextStyle EntryStyle = theme::Quiet.Sized(21).AtTop();
constexpr Insets ContentPadding{24, 16};
constexpr float EntryGap = 12;

} // namespace

KeywordDictionaryPanel::KeywordDictionaryPanel()
    : _content(Add<Box>("Content", theme::Panel, Column(EntryGap).Padded(ContentPadding))),
      _entries(_content, "Term", EntryStyle) {
    Place.Size.x = DefaultWidth;
    Interactive = false;
    _content.Style.Corner = 10;
    _content.Style.Frame = theme::Gold.WithAlpha(0.3f);
    _content.AddComponent<Entrance>(glm::vec2(0.0f, -8.0f));
    _content.SetActive(false);
}

void KeywordDictionaryPanel::Open(std::span<const std::string> terms, const MatchFactions& factions, int fatigueStacks,
                                  int damageTakenStacks, bool ignoreDelay) {
    const std::vector<std::string> distinct = CardDisplay::EvaluateTerms({}, terms);
    if (distinct.empty()) return Close();
    // Real time, so a mouse user who opens at 10.0 waits until 10.35. The content is not hidden
    // here, so a panel already on the screen stays there with its new terms.
    _showTime = Time().RealNow + (ignoreDelay || CurrentButtonMode() == ButtonMode::Gamepad ? 0.0 : OpenDelay);
    const auto& entries = _entries.PrepareDisplays(distinct.size());
    for (size_t i = 0; i < distinct.size(); ++i) {
        const std::string text =
            CardDisplay::WithGoldName(DescriptionPreprocessor::GetTermDescription(distinct[i], factions));
        entries[i]->SetText(ReplaceAll(ReplaceAll(text, "<fatigue>", std::to_string(fatigueStacks)), "<damage_taken>",
                                       std::to_string(damageTakenStacks)));
    }
}

void KeywordDictionaryPanel::SetColumns(int columns) {
    _content.Flow = columns > 1 ? Grid(columns, glm::vec2(Auto), {2 * EntryGap, EntryGap}).Padded(ContentPadding)
                                : Column(EntryGap).Padded(ContentPadding);
}

float KeywordDictionaryPanel::TextSize() const {
    // Before the first `Open` there may be no label to ask, so the common style stands in. Size 21
    // with a font scale of 1.2 gives 25.2.
    const TextStyle& style = _entries.Displays.empty() ? EntryStyle : _entries.Displays.front()->Style;
    return style.Size * engine::Engine::Get().Text.FontScales[size_t(style.Font)];
}

void KeywordDictionaryPanel::Close() {
    _content.SetActive(false);
    // Without this `Visible` would stay true and `Update` could bring the content back.
    _entries.Hide();
}

void KeywordDictionaryPanel::ForceHide() {
    // Only the change to force-hidden hides the content. Repeated calls leave a panel alone that
    // has since appeared after its delay.
    if (!std::exchange(_forceHide, true)) _content.SetActive(false);
}

void KeywordDictionaryPanel::Update() {
    if (!Visible()) return;
    // Lifts the force-hiding until the next `ForceHide`, so later openings skip both the delay and
    // the setting.
    if (GetInput().Pointer.IsDown(MouseButton::Right)) ForceShow();
    if (!_forceHide || (Time().RealNow >= _showTime && PlayerProfile::Current().Settings.AutoShowTermsPanel))
        _content.SetActive(true);
}

} // namespace veyrun
