#pragma once

#include <string>
#include <string_view>

#include "core/battle/sides.h"

/// Expands what a description says about the match: `{embers + 2}` becomes the sum, and `<allied_hex>` and its kin a
/// small hexagon in a faction's colour. The getters translate first, as their namesakes in `LocalizationHelper` do.
namespace veyrun::DescriptionPreprocessor {

/// Braces that do not mention embers, and one that is never closed, stay as they are.
std::string Preprocess(std::string_view text, const MatchFactions& factions);

std::string GetKeywordDescription(std::string_view id, const MatchFactions& factions);
std::string GetSpellDescription(std::string_view id, const MatchFactions& factions);
std::string GetEnvironmentalRuleDescription(std::string_view id, const MatchFactions& factions);
std::string GetEnhancementDescription(std::string_view id, const MatchFactions& factions);
std::string GetSpecialFieldDescription(std::string_view id, const MatchFactions& factions);
std::string GetDelayedEffectDescription(std::string_view id, const MatchFactions& factions);
std::string GetTermDescription(std::string_view id, const MatchFactions& factions);
std::string GetAchievementDescription(std::string_view id, const MatchFactions& factions);
std::string GetUIDescription(std::string_view id, const MatchFactions& factions);
std::string GetObjectiveTemplate(std::string_view id, const MatchFactions& factions);
/// Takes the whole key of a term.
std::string GetRaw(std::string_view term, const MatchFactions& factions);

} // namespace veyrun::DescriptionPreprocessor
