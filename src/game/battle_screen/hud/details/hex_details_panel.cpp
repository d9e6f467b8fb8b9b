/*
 * Fills the boxes that describe the hex under the pointer: its special field or spawner, a delayed
 * effect, the embers and the related terms. Each show method looks up localized text and opens its
 * box, while closing is left to the caller through CloseSpecialFields, the boxes' own Close, or an
 * ember count of 0. Texts are worked out for the human player's factions, so a displayed battle
 * state must exist before fields or a spawner are shown.
 */
#include "game/battle_screen/hud/details/hex_details_panel.h"

#include "core/battle/battle_state.h"
#include "core/data/localization.h"
#include "core/data/rule_data.h"
#include "core/scripts/delayed_effect.h"
#include "game/ui/description_preprocessor.h"
#include "game/ui/items/keyword_dictionary_panel.h"

#include <algorithm>

namespace veyrun {
namespace {

Label& AddTurnCounter(Widget& mark) {
    mark.Add<Image>("Icon", Sized(26), "icon:hourglass", theme::BrightGold);
    return mark.Add<Label>("Turns", theme::Number);
}

MatchFactions HumanFactions() {
    return MatchFactions::Human(*BattleState::DisplayedState());
}

} // namespace

SpecialFieldDetailsPresenter::SpecialFieldDetailsPresenter()
    : Box(theme::Panel, Column(4).Padded({24, 16})), _heading(Add("Heading", Row(8))),
      _name(_heading.Add<Label>("Name", Grow(), theme::Heading.Sized(28))),
      _turnsLeftMark(_heading.Add("TurnsLeft", Row(4))), _turnsLeft(AddTurnCounter(_turnsLeftMark)),
      _description(Add<Label>("Description", theme::Text.Sized(22))) {
    AddComponent<Entrance>(glm::vec2(-16, 0));
    Close();
}

void SpecialFieldDetailsPresenter::Show(std::string_view name, std::string_view description, int turnsLeft) {
    _name.SetText(name);
    _description.SetText(description);
    _turnsLeft.SetText(std::to_string(turnsLeft));
    // With the default of 0 the hourglass and its number are hidden, though the text is still set.
    _turnsLeftMark.SetActive(turnsLeft > 0);
    SetActive(true);
}

SpawnerDetailsPresenter::SpawnerDetailsPresenter()
    : Box(theme::Panel, Column(4).Padded({24, 12})), _description(Add<Label>("Description", theme::Heading.Sized(28))) {
    AddComponent<Entrance>(glm::vec2(-16, 0));
    Close();
}

void SpawnerDetailsPresenter::Open() {
    _description.SetText(LocalizationHelper::GetSpawnerDescription("sh_spawner_name"));
    SetActive(true);
}

HexDetailsPanel::HexDetailsPanel()
    : Widget(Column(8)), SpecialField(Add<SpecialFieldDetailsPresenter>("SpecialField")),
      DelayedEffect(Add<SpecialFieldDetailsPresenter>("DelayedEffect")),
      Embers(Add<SpecialFieldDetailsPresenter>("Embers")), Spawner(Add<SpawnerDetailsPresenter>("Spawner")),
      Terms(Add<KeywordDictionaryPanel>("Terms")) {
    Interactive = false;
    Terms.Place.Size.x = Auto;
}

// A missing hex or effect leaves its box as it was, so a box from an earlier hex stays until
// CloseSpecialFields.
void HexDetailsPanel::ShowSpecialFields(std::optional<SpecialHexId> hex, const DelayedEffectInstance* effect) {
    const MatchFactions factions = HumanFactions();
    std::vector<std::string> terms;
    if (hex) {
        const SpecialHexData& data = hex->Get();
        terms = data.RelatedTerms;
        SpecialField.Show(LocalizationHelper::GetSpecialFieldName(data.LocalizationId),
                          DescriptionPreprocessor::GetSpecialFieldDescription(data.LocalizationId, factions));
    }
    if (effect && effect->Effect->Visible()) {
        // The namespace is needed because the panel's member DelayedEffect hides the type of that
        // name.
        const veyrun::DelayedEffect& data = effect->Effect.Get();
        // The hex's terms keep their order and the effect adds those not yet listed: a, b and then
        // b, c give a, b, c.
        for (const std::string& term : data.RelatedTerms)
            if (std::ranges::find(terms, term) == terms.end()) terms.push_back(term);
        DelayedEffect.Show(LocalizationHelper::GetDelayedEffectName(data.LocId),
                           DescriptionPreprocessor::GetDelayedEffectDescription(data.LocId, factions),
                           effect->RoundsLeft);
    }
    Terms.Open(terms, factions);
}

void HexDetailsPanel::CloseSpecialFields() {
    SpecialField.Close();
    DelayedEffect.Close();
    Terms.Close();
}

void HexDetailsPanel::ShowSpawner() {
    // Uses the special field box, not Spawner, so CloseSpecialFields takes it away too.
    SpecialField.Show(LocalizationHelper::GetSpecialFieldName("sh_spawner"),
                      DescriptionPreprocessor::GetSpecialFieldDescription("sh_spawner", HumanFactions()));
}

void HexDetailsPanel::ShowEmbers(int count) {
    if (count <= 0) return Embers.Close();
    std::string description =
        LocalizationHelper::GetSpecialFieldDescription(count == 1 ? "loc_hex_ember" : "loc_hex_ember_multiple");
    // For several embers the first braced part gives way to the count: with 3, "a {n} b" becomes
    // "a 3 b". If there is no opening brace, the search for the closing one starts at npos and
    // fails too, so the text stays whole.
    const size_t open = description.find('{');
    if (const size_t close = description.find('}', open); count > 1 && close != std::string::npos)
        description.replace(open, close - open + 1, std::to_string(count));
    Embers.Show(LocalizationHelper::GetSpecialFieldName("loc_hex_ember"), description);
}

} // namespace veyrun
