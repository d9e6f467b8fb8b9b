/*
 * Turns ids into visible text by building a term key and looking it up in tables that are read
 * from disk on demand. One function-local `Texts` object holds the folder, the tables read so far,
 * the registered terms, the current language and a revision counter. Nearly all the helpers shape
 * a key and pass it to `Get`, which tries the registered terms, the current language and then
 * English. `Reset`, `SetLanguage` and `RegisterTerm` change that state, and each raises the
 * revision so that texts already shown can be seen to be stale. There is no locking.
 */
#include "core/data/localization.h"

#include "base/log.h"
#include "base/paths.h"
#include "base/strings.h"
#include "core/import/content/text_file.h"
#include "core/util/arrays.h"

#include <optional>

namespace veyrun {

namespace {

constexpr int English = 0;

struct Texts {
    std::filesystem::path Folder = ContentFolder() / "text";
    std::array<std::optional<TermTable>, Languages.size()> ByLanguage;
    TermTable Registered;
    int Current = English;
    int Revision = 0;

    // Reads a language's file the first time it is asked for. The result is stored even when an
    // error is reported, so a bad file is logged once and not read again at each lookup. `at`
    // throws on an index outside the table.
    const TermTable& Of(int language) {
        std::optional<TermTable>& terms = ByLanguage.at(language);
        if (!terms) {
            std::string error;
            terms = ReadTextFile(Folder / fmt::format("{}.toml", Languages[language].Code), error);
            if (!error.empty()) LogError("{}", error);
        }
        return *terms;
    }
};

// Built on first use, which is also when the default folder is worked out.
Texts& TheTexts() {
    static Texts texts;
    return texts;
}

// The pointer leads into the table and is good only while that entry stays; `Get` therefore
// returns a copy.
const std::string* Find(const TermTable& terms, std::string_view term) {
    const auto found = terms.find(term);
    return found != terms.end() ? &found->second : nullptr;
}

// Searches by whichever member `field` points to and turns the address of the first match into its
// index; -1 means no match.
template <class Field, class Value>
int FindLanguage(Field Language::*field, Value value) {
    const Language* found = TryFind(Languages, [&](const Language& language) { return language.*field == value; });
    return found ? static_cast<int>(found - Languages.data()) : -1;
}

std::string Key(std::string_view prefix, std::string_view id, std::string_view suffix = {}) {
    return fmt::format("{}{}{}", prefix, id, suffix);
}

} // namespace

namespace Localization {

void Reset(const std::filesystem::path& folder) {
    Texts& texts = TheTexts();
    // The new value is built from the old one before the assignment, so the language survives
    // while tables and registered terms are dropped. The revision goes on from its old value, say
    // 7 to 8, since a restart at 0 could repeat a number that a screen has already seen.
    texts = {.Folder = folder, .Current = texts.Current, .Revision = texts.Revision + 1};
}

int CurrentLanguage() {
    return TheTexts().Current;
}

void SetLanguage(int index) {
    TheTexts().Current = IsValidIndex(Languages, index) ? index : English;
    ++TheTexts().Revision;
}

int Revision() {
    return TheTexts().Revision;
}

// Registered terms are kept apart from the languages' tables and searched first, so they hold
// whatever language is chosen, until `Reset`.
void RegisterTerm(std::string term, std::string text) {
    TheTexts().Registered.insert_or_assign(std::move(term), std::move(text));
    ++TheTexts().Revision;
}

} // namespace Localization

namespace LocalizationHelper {

std::string Get(std::string_view term) {
    Texts& texts = TheTexts();
    const std::string* text = Find(texts.Registered, term);
    if (!text) text = Find(texts.Of(texts.Current), term);
    // A text that a translation still lacks is shown in English rather than as a blank label or an empty button.
    if (!text) text = Find(texts.Of(English), term);
    return text ? *text : std::string();
}

int FindLanguageByName(std::string_view name) {
    return FindLanguage(&Language::Internal, name);
}

int FindLanguageByTag(std::string_view tag) {
    // Each field is tried over the whole table before the next: "pl" matches a `Tag` and gives 1,
    // while "en" matches neither kind of tag and is found as a `Code`, giving 0.
    for (const auto field : {&Language::Tag, &Language::TagAlt, &Language::Code}) {
        if (const int index = FindLanguage(field, tag); index >= 0) return index;
    }
    return -1;
}

int FindLanguageBySystemLanguage(int systemLanguage) {
    // This works because English is index 0 and a miss is -1, so the larger of the two is English.
    // English must stay first in `Languages`.
    return std::max(English, FindLanguage(&Language::SystemLanguage, systemLanguage));
}

std::string GetUIDescription(std::string_view id) {
    return Get(Key("UI/", id));
}

std::string GetDialogueLine(std::string_view id) {
    return Get(Key("Dialogue System/", id));
}

std::string GetTutorialLine(std::string_view id) {
    return Get(Key("Tutorial/", id));
}

std::string GetKeywordDescription(std::string_view id) {
    return Get(Key("Keywords/", id));
}

std::string GetObjectiveTemplate(std::string_view id) {
    return Get(Key("Objectives/", id));
}

std::string GetSpellName(std::string_view id) {
    return Get(Key("Spells/", id, "_name"));
}

std::string GetSpellDescription(std::string_view id) {
    return Get(Key("Spells/", id));
}

std::string GetPawnNameLoc(std::string_view id) {
    return Key("Pawns/", id, "_name");
}

std::string GetPawnName(std::string_view id) {
    return Get(GetPawnNameLoc(id));
}

std::string GetPawnDescriptionLoc(std::string_view id) {
    return Key("Pawns/", id, "_description");
}

std::string GetPawnDescription(std::string_view id) {
    return Get(GetPawnDescriptionLoc(id));
}

std::string GetSpecialFieldName(std::string_view id) {
    return Get(Key("SpecialFields/", id, "_name"));
}

std::string GetSpecialFieldDescription(std::string_view id) {
    return Get(Key("SpecialFields/", id, "_text"));
}

// Shares the prefix of the special fields but has no suffix, so the bare id is the description
// here.
std::string GetSpawnerDescription(std::string_view id) {
    return Get(Key("SpecialFields/", id));
}

std::string GetDelayedEffectName(std::string_view id) {
    return Get(Key("DelayedEffects/loc_", id, "_name"));
}

std::string GetDelayedEffectDescription(std::string_view id) {
    return Get(Key("DelayedEffects/loc_", id, "_text"));
}

std::string GetEnvironmentalRuleNameLocalization(std::string_view id) {
    return Key("EnvironmentalRules/", id, "_name");
}

std::string GetEnvironmentalRuleName(std::string_view id) {
    return Get(GetEnvironmentalRuleNameLocalization(id));
}

std::string GetEnvironmentalRuleDescription(std::string_view id) {
    return Get(Key("EnvironmentalRules/", id, "_text"));
}

std::string GetEnhancementName(std::string_view id) {
    return Get(Key("Enhancements/", id, "_name"));
}

std::string GetEnhancementDescriptionLoc(std::string_view id) {
    return Key("Enhancements/", id, "_text");
}

std::string GetEnhancementDescription(std::string_view id) {
    return Get(GetEnhancementDescriptionLoc(id));
}

// The keys of orbs lie under "Wisps/", not under a prefix of their own name.
std::string GetOrbName(std::string_view id) {
    return Get(Key("Wisps/", id, "_name"));
}

std::string GetEventName(std::string_view id) {
    return Get(Key("Events/loc_", id, "_name"));
}

std::string GetEventDescription(std::string_view id) {
    return Get(Key("Events/loc_", id, "_text"));
}

std::string GetAchievementName(std::string_view id) {
    return Get(Key("Unlocks/ach_", id, "_name"));
}

std::string GetAchievementDescriptionLoc(std::string_view id) {
    return Key("Unlocks/ach_", id, "_text");
}

std::string GetAchievementDescription(std::string_view id) {
    return Get(GetAchievementDescriptionLoc(id));
}

std::string GetAchievement(std::string_view id) {
    return Get(Key("Unlocks/ach_", id));
}

// Choices count from 0 in code but from 1 in the keys: `idx` 0 reads the term ending in "_1".
std::string GetEventChoiceText(std::string_view id, int idx) {
    return Get(fmt::format("Events/loc_{}_{}", id, idx + 1));
}

// Outcomes are lettered, so 0 gives "_a" and 2 gives "_c"; `idx` must be from 0 to 25 to stay
// within the letters.
std::string GetEventOutcomeText(std::string_view id, int idx) {
    return Get(fmt::format("Events/loc_{}_{}", id, static_cast<char>('a' + idx)));
}

std::string GetLevelName(std::string_view id) {
    if (!id.starts_with('"')) return Get(Key("Levels/", id));
    // Every quote at either end is cut off, while quotes inside the name stay. For "Foo" in
    // quotes, `first` is 1 and the last other character is at 3, so 3 characters are taken. An id
    // of nothing but quotes gives an empty name.
    const std::size_t first = id.find_first_not_of('"');
    return first == id.npos ? "" : std::string(id.substr(first, id.find_last_not_of('"') + 1 - first));
}

std::string GetLevelDescription(std::string_view id) {
    return GetLevelName(id);
}

std::string GetUnitTierName(UnitTier tier) {
    if (tier == UnitTier::Hero || tier == UnitTier::Boss) return GetUIDescription("UI_cardtype_hero");
    return GetUIDescription(tier == UnitTier::Object ? "UI_cardtype_object" : "UI_cardtype_unit");
}

std::string GetTermDescription(std::string_view id) {
    const auto parts = Split(id, ':');
    if (parts.size() <= 1) return Get(Key("Terms/", id));
    // The complaint is returned as well as logged, so a malformed reference shows up on the screen
    // itself. `Key` serves here merely to join the two texts.
    if (parts.size() > 2) {
        std::string complaint = Key("Invalid term reference ", id);
        LogError("{}", complaint);
        return complaint;
    }
    // "Keywords:a.b" puts the text of "Keywords/a" in bold above that of "Keywords/b"; without a
    // dot, "Keywords:a" reads that one term. Parts after a second dot are ignored.
    const auto keys = Split(parts[1], '.');
    if (keys.size() <= 1) return Get(Key(parts[0], "/", parts[1]));
    return fmt::format("<b>{}</b>\n{}", Get(Key(parts[0], "/", keys[0])), Get(Key(parts[0], "/", keys[1])));
}

} // namespace LocalizationHelper

} // namespace veyrun
