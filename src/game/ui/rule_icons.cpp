/*
 * Fills icon buttons for enhancements and environmental rules and animates their highlight.
 * Display stores the item and wires the pointer callbacks, which build or request a description
 * only when they fire; Update then eases the glow and scale each frame. On mobile a rule's
 * description is closed from Update rather than by the pointer leaving, so that both platforms
 * share the same stored callback.
 */
#include "game/ui/rule_icons.h"

#include "core/data/localization.h"
#include "core/data/rule_data.h"
#include "core/platform/platform_layer.h"
#include "engine/animation/ease.h"
#include "engine/clock.h"
#include "engine/engine.h"
#include "engine/input/input.h"
#include "game/ui/description_preprocessor.h"

namespace veyrun {
namespace {

constexpr float HighlightSeconds = 0.5f;

/// Eases the button towards its lit or its resting look, and returns how lit it is.
float EaseHighlight(MirelButton& button, float amount, bool lit, float litScale) {
    // A full change takes half a second: a frame of 0.05 s moves the amount by 0.1. A reversal
    // starts from the current amount, so the look never jumps.
    amount = MoveTowards(amount, lit ? 1.0f : 0.0f, Time().RealDelta / HighlightSeconds);
    button.Scale = std::lerp(1.0f, litScale, amount);
    button.Look.Rest.Glow = theme::BrightGold.WithAlpha(0.7f * amount);
    return amount;
}

} // namespace

PassiveAbilityPresenter::PassiveAbilityPresenter() : MirelButton(std::string_view()) {
    Place.Size = HexSize(PlatformLayer::IsMobile() ? 80 : 68);
    Look.Rest.Fill = Gradient::Radial(Color::Hex(0x5c4a26), theme::Ink);
}

void PassiveAbilityPresenter::Display(EnhancementId enhancement, std::function<void(EnhancementId)> onMouseOver,
                                      std::function<void()> onMouseOut) {
    DisplayedEnhancement = enhancement;
    const auto show = [onMouseOver, enhancement](int) { InvokeCopy(onMouseOver, enhancement); };
    // Only on mobile does the first callback show the description too; elsewhere it is null and
    // the second one alone does so.
    Init(0, PlatformLayer::IsMobile() ? HexButton::Callback(show) : nullptr, show,
         [onMouseOut](int) { InvokeCopy(onMouseOut); });
    Glyph().SetSource(enhancement->Image);
    SetActive(!enhancement->Image.empty());
}

void PassiveAbilityPresenter::Update() {
    _highlight = EaseHighlight(*this, _highlight, _highlighted || IsSelected(), 1.2f);
}

EnvironmentalRulePresenter::EnvironmentalRulePresenter() : MirelButton(theme::CardButton) {
    Caption().Style = theme::Text.Sized(22);
    Glyph().Place = Sized(34);
    Flow = Row(10).Padded({14, 6});
    Place.MinSize = {0, PlatformLayer::IsMobile() ? 80 : 52};
}

void EnvironmentalRulePresenter::Display(EnviroRuleId rule, ShowDescription onMouseOver,
                                         std::function<void()> onMouseOut, const MatchFactions& factions) {
    DisplayedRule = rule;
    _onMouseOut = std::move(onMouseOut);
    // Rule and factions are captured by value, since the text is composed long after Display has
    // returned. onMouseOver is called directly and so must not be empty.
    const auto enter = [onMouseOver, rule, factions](int) {
        onMouseOver(DescriptionPreprocessor::GetEnvironmentalRuleDescription(rule->LocId, factions),
                    rule->RelatedTerms);
    };
    // Does nothing on mobile, where Update decides when the description closes.
    Init(0, nullptr, enter, [this](int) {
        if (!PlatformLayer::IsMobile()) InvokeCopy(_onMouseOut);
    });
    Caption().SetTerm({LocalizationHelper::GetEnvironmentalRuleNameLocalization(rule->LocId)});
    Glyph().SetSource(rule->Image);
    SetActive(true);
}

void EnvironmentalRulePresenter::Update() {
    _highlight = EaseHighlight(*this, _highlight, _highlighted, 1.08f);
    if (!PlatformLayer::IsMobile()) return;

    // A tap on a neighbour replaces the description, so it must not close it.
    const Pointer& pointer = GetInput().Pointer;
    // The press decides and the release acts. With nothing under the pointer the cast gives null,
    // so the tap counts as one elsewhere and closes.
    if (pointer.WasPressed(MouseButton::Left))
        _closing = !dynamic_cast<EnvironmentalRulePresenter*>(Engine::Get().Canvas.Hovered());
    // The exchange clears the flag, so one press closes at most once.
    if (pointer.WasReleased(MouseButton::Left) && std::exchange(_closing, false)) InvokeCopy(_onMouseOut);
}

RuleDescriptionPresenter::RuleDescriptionPresenter()
    : Box(theme::Panel, Column().Padded({24, 20})), _text(Add<Label>("Text", theme::Text.Sized(22))) {
    Interactive = false;
    AddComponent<Entrance>();
    Hide();
}

void RuleDescriptionPresenter::Show(std::string_view text) {
    _text.SetText(text);
    SetActive(true);
}

} // namespace veyrun
