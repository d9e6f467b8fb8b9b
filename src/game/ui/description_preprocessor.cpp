/*
 * Expands a description in two passes: brace formulas that mention embers become numbers first,
 * then hexagon placeholders become sprite tags that carry a faction's colour. The named getters
 * each look up a localized text and send it through the same `Preprocess`, so a new kind of
 * description needs only its own lookup. No state is kept here between calls, so a text must be
 * expanded again when the embers or the factions change.
 */
#include "game/ui/description_preprocessor.h"

#include "base/log.h"
#include "base/numbers.h"
#include "base/strings.h"
#include "core/data/game_constants.h"
#include "core/data/localization.h"

namespace veyrun::DescriptionPreprocessor {
namespace {

constexpr std::string_view EmbersWord = "embers";

// Adds the parts between plus signs from left to right, with the ember word standing for the
// current count: with 3 embers, "embers+2" gives 3 + 2 = 5. Plus is the only operator. A part that
// is neither the word nor a number ends the sum, but what was added before it is still returned.
int Sum(std::string_view formula, int embers) {
    int sum = 0;
    for (const std::string_view part : Split(formula, '+')) {
        const std::optional<int> value = Trim(part) == EmbersWord ? embers : ParseInt(part);
        if (!value) {
            LogInfo("Invalid ember value formula {}", formula);
            break;
        }
        // A sum past the range of `int` wraps round here, where a plain `+` would be undefined
        // behaviour.
        sum = WrappingAdd(sum, *value);
    }
    return sum;
}

} // namespace

// Works on its own copy of the text. One with neither an ember formula nor a placeholder comes
// back unchanged, and so does an empty one.
std::string Preprocess(std::string_view source, const MatchFactions& factions) {
    std::string text(source);
    for (size_t open = text.find('{'); open != std::string::npos; open = text.find('{', open)) {
        const size_t close = text.find('}', open);
        if (close == std::string::npos) break;
        // This is a view into `text`, so it holds only until the replacement below changes the
        // string; the sum is computed before that happens.
        const std::string_view formula = std::string_view(text).substr(open + 1, close - open - 1);
        // A skipped group resumes the search at its closing brace, and a replaced one at the first
        // character of the number put in its place. Neither is an opening brace, so the loop
        // always moves on.
        if (formula.find(EmbersWord) == std::string_view::npos)
            open = close;
        else
            text.replace(open, close - open + 1, std::to_string(Sum(formula, factions.Embers)));
    }

    // Placeholders are matched to the letter, case included: the first three are lower case and
    // the last two upper case.
    const std::pair<std::string_view, Faction> hexes[] = {{"<allied_hex>", factions.Owner},
                                                          {"<neutral_hex>", Faction::Neutral},
                                                          {"<wild_hex>", Faction::Wilds},
                                                          {"<PLAYER_HEX>", factions.Player},
                                                          {"<ENEMY_HEX>", factions.Enemy}};
    for (const auto& [placeholder, faction] : hexes) {
        // Asking for the colour of a faction that has none is an error, so it is asked for only when it is shown.
        if (text.find(placeholder) == std::string::npos) continue;
        text = ReplaceAll(text, placeholder,
                          fmt::format("<sprite name=\"hex\" color={}>", Config::FactionColor::Get(faction)));
    }
    return text;
}

// The lookup must come first, because the braces and placeholders stand in the localized text and
// not in the id.
std::string GetKeywordDescription(std::string_view id, const MatchFactions& factions) {
    return Preprocess(LocalizationHelper::GetKeywordDescription(id), factions);
}

std::string GetSpellDescription(std::string_view id, const MatchFactions& factions) {
    return Preprocess(LocalizationHelper::GetSpellDescription(id), factions);
}

std::string GetEnvironmentalRuleDescription(std::string_view id, const MatchFactions& factions) {
    return Preprocess(LocalizationHelper::GetEnvironmentalRuleDescription(id), factions);
}

std::string GetEnhancementDescription(std::string_view id, const MatchFactions& factions) {
    return Preprocess(LocalizationHelper::GetEnhancementDescription(id), factions);
}

std::string GetSpecialFieldDescription(std::string_view id, const MatchFactions& factions) {
    return Preprocess(LocalizationHelper::GetSpecialFieldDescription(id), factions);
}

std::string GetDelayedEffectDescription(std::string_view id, const MatchFactions& factions) {
    return Preprocess(LocalizationHelper::GetDelayedEffectDescription(id), factions);
}

std::string GetTermDescription(std::string_view id, const MatchFactions& factions) {
    return Preprocess(LocalizationHelper::GetTermDescription(id), factions);
}

std::string GetAchievementDescription(std::string_view id, const MatchFactions& factions) {
    return Preprocess(LocalizationHelper::GetAchievementDescription(id), factions);
}

std::string GetUIDescription(std::string_view id, const MatchFactions& factions) {
    return Preprocess(LocalizationHelper::GetUIDescription(id), factions);
}

std::string GetObjectiveTemplate(std::string_view id, const MatchFactions& factions) {
    return Preprocess(LocalizationHelper::GetObjectiveTemplate(id), factions);
}

std::string GetRaw(std::string_view term, const MatchFactions& factions) {
    return Preprocess(LocalizationHelper::Get(term), factions);
}

} // namespace veyrun::DescriptionPreprocessor
