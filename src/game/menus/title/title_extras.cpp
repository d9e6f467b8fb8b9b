/*
 * Makes the title's small extras: a difficulty emblem with a tooltip, and a panel with a notice.
 * The emblem holds two finished looks, and switching swaps which one is active and which text id
 * the tooltip uses.
 */
#include "game/menus/title/title_extras.h"

#include "game/menus/menu_widgets.h"
#include "game/menus/shared_menus.h"

namespace veyrun {
namespace {

constexpr float EmblemHeight = 78;

HexButton& AddEmblemLook(Widget& emblem, const char* name, std::string_view icon, Color accent) {
    auto& look = emblem.Add<HexButton>(name, Fill(), EmblemHeight);
    look.Accent = accent;
    // The look is shown as available but given callbacks that do nothing; the tooltip's handlers
    // sit on the parent widget.
    look.Show(0, icon, HexStatus::Available, HexButton::CallbackSet::Noop());
    return look;
}

} // namespace

DifficultyTooltip::DifficultyTooltip(MenuTooltip& tooltip, Widget& subject) {
    // The text id is read on each entry, so a change made while the pointer rests here shows at
    // the next one. The handler keeps `this`, so the object must stay at its address.
    subject.On(PointerEvent::Enter, [this, &tooltip, &subject] {
        if (!_localizationId.empty()) tooltip.Show(subject, UiDescription(_localizationId));
    });
    subject.On(PointerEvent::Exit, [&tooltip, &subject] { tooltip.HideFor(subject); });
}

// Neither look is hidden here and the tooltip has no text yet, so one of the two ChangeLook
// methods has to be called to settle both.
ButtonExpert::ButtonExpert(MenuTooltip& tooltip)
    : ExpertButtonLook(AddEmblemLook(*this, "Expert", "icon:star-medal", theme::Mana)),
      MasterButtonLook(AddEmblemLook(*this, "Master", "icon:laurels-trophy", theme::DeepGold)),
      DifficultyTooltipHandler(tooltip, *this) {
    Place = Sized(EmblemHeight * 1.16f, EmblemHeight);
}

void ButtonExpert::ChangeLookToExpert() {
    MasterButtonLook.SetActive(false);
    ExpertButtonLook.SetActive(true);
    DifficultyTooltipHandler.SetLocalizationId("UI_mode_expert");
}

void ButtonExpert::ChangeLookToMaster() {
    ExpertButtonLook.SetActive(false);
    MasterButtonLook.SetActive(true);
    DifficultyTooltipHandler.SetLocalizationId("UI_mode_master");
}

EarlyAccessPanel::EarlyAccessPanel() {
    auto& panel = Add<Box>("Panel", Fill(), theme::Panel, Column(8).Padded(20));
    panel.Add<Label>("Notice", UiTerm("UI_menu_early_access"), theme::Quiet.Centered());
}

} // namespace veyrun
