#pragma once

/// Every visible text is a term, looked up by key in the current language. Records carry only the ids that keys are
/// built from, so the key shapes here are the contract between the code and the files in content/text. Main thread
/// only.

#include "core/data/unit_tier.h"

#include <array>
#include <filesystem>
#include <string>
#include <string_view>

namespace veyrun {

struct Language {
    /// As the options screen shows it.
    std::string_view Displayed;
    std::string_view Internal;
    /// The ISO 639-1 code, which names the language's text file.
    std::string_view Code;
    int SystemLanguage;
    std::string_view Tag;
    std::string_view TagAlt;
};

/// The profile stores a position in this table.
inline constexpr std::array<Language, 6> Languages{{
    {"English", "English", "en", 10, "en-US", "en-GB"},
    {"Polski", "Polish", "pl", 27, "pl", "pl-PL"},
    {"Deutsch", "German", "de", 15, "de", ""},
    {"Français", "French", "fr", 14, "fr", ""},
    {"简体中文", "Chinese", "zh", 40, "zn-CN", "zn-Hans"},
    {"日本語", "Japanese", "ja", 22, "jp", ""},
}};

namespace Localization {

/// Forgets every term, registered ones included, and from now on reads the languages' files from `folder`, each when
/// it is first needed. Until this is called the folder is content/text.
void Reset(const std::filesystem::path& folder);

int CurrentLanguage();
/// An index outside `Languages` selects English.
void SetLanguage(int index);
/// Changes whenever a lookup may answer differently, so that a screen can tell when to refresh its texts.
int Revision();

/// Adds a term, or replaces one, in every language.
void RegisterTerm(std::string term, std::string text);

} // namespace Localization

/// Functions that end in `Loc` yield the key; the others yield its translation.
namespace LocalizationHelper {

/// The term in the current language, else in English, else the empty text.
std::string Get(std::string_view term);

/// Positions in `Languages`; -1 when unknown, except that an unknown system language is English.
int FindLanguageByName(std::string_view name);
int FindLanguageByTag(std::string_view tag);
int FindLanguageBySystemLanguage(int systemLanguage);

std::string GetUIDescription(std::string_view id);
std::string GetDialogueLine(std::string_view id);
std::string GetTutorialLine(std::string_view id);
std::string GetKeywordDescription(std::string_view id);
std::string GetObjectiveTemplate(std::string_view id);
std::string GetSpellName(std::string_view id);
std::string GetSpellDescription(std::string_view id);
std::string GetPawnNameLoc(std::string_view id);
std::string GetPawnName(std::string_view id);
std::string GetPawnDescriptionLoc(std::string_view id);
std::string GetPawnDescription(std::string_view id);
std::string GetSpecialFieldName(std::string_view id);
std::string GetSpecialFieldDescription(std::string_view id);
std::string GetSpawnerDescription(std::string_view id);
std::string GetDelayedEffectName(std::string_view id);
std::string GetDelayedEffectDescription(std::string_view id);
std::string GetEnvironmentalRuleNameLocalization(std::string_view id);
std::string GetEnvironmentalRuleName(std::string_view id);
std::string GetEnvironmentalRuleDescription(std::string_view id);
std::string GetEnhancementName(std::string_view id);
std::string GetEnhancementDescriptionLoc(std::string_view id);
std::string GetEnhancementDescription(std::string_view id);
std::string GetOrbName(std::string_view id);
std::string GetEventName(std::string_view id);
std::string GetEventDescription(std::string_view id);
std::string GetEventChoiceText(std::string_view id, int idx);
std::string GetEventOutcomeText(std::string_view id, int idx);
std::string GetAchievementName(std::string_view id);
std::string GetAchievementDescriptionLoc(std::string_view id);
std::string GetAchievementDescription(std::string_view id);
std::string GetAchievement(std::string_view id);
/// An id in double quotes is the text itself, which is how a mod names its levels.
std::string GetLevelName(std::string_view id);
std::string GetLevelDescription(std::string_view id);
std::string GetUnitTierName(UnitTier tier);
/// A glossary term: `key`, `category:key`, or `category:title.body` for a bold title above a text.
std::string GetTermDescription(std::string_view id);

} // namespace LocalizationHelper

} // namespace veyrun
