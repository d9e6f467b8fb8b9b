/*
 * Turns keywords, status options and spell lines into the ordered entries that a details view
 * lists, and gathers the terms those entries refer to. EvaluateKeywords and EvaluateSpellDiff
 * build entries, marking what an upgrade adds or removes; EvaluateTerms then reads the keywords
 * back out of them. The functions keep no state between calls, and the order of entries is the
 * order of display.
 */
#include "game/ui/items/card_display.h"

#include "core/data/specific_references.h"
#include "core/util/arrays.h"
#include "game/ui/description_preprocessor.h"
#include "game/ui/theme.h"
#include "game/ui/ui_utility.h"

#include <algorithm>

namespace veyrun::CardDisplay {
namespace {

// Sets no Keyword, so such a line is never taken for a duplicate and adds no terms.
DisplayedKeyword EffectLine(std::string_view id, const MatchFactions& factions) {
    return {.Text = DescriptionPreprocessor::GetSpellDescription(id, factions)};
}

} // namespace

DisplayedKeyword Describe(KeywordId keyword, const MatchFactions& factions, UpgradeKind upgraded) {
    return {keyword, DescriptionPreprocessor::GetKeywordDescription(keyword->LocalizationId, factions), keyword->Icon,
            upgraded, keyword->Display};
}

// Entries come as status options, spell lines, base, removed, then upgraded keywords. `add` drops
// invisible keywords and those already listed, so the earliest source decides a keyword's mark.
std::vector<DisplayedKeyword> EvaluateKeywords(const MatchFactions& factions, const Sources& sources,
                                               const CardDisplayOptions& options) {
    const SpecificReferences& references = SpecificReferences::Load();
    std::vector<DisplayedKeyword> entries;
    const auto add = [&](KeywordId keyword, UpgradeKind upgraded = UpgradeKind::None) {
        const bool listed =
            std::ranges::any_of(entries, [&](const DisplayedKeyword& entry) { return entry.Keyword == keyword; });
        if (keyword->Visible() && !listed) entries.push_back(Describe(keyword, factions, upgraded));
    };

    if (options.Unstable) add(options.ChillMode ? references.UnstableKeywordChill : references.UnstableKeyword);
    if (options.Provoked) add(references.ProvokedKeyword);
    if (options.Reach) add(sources.SpellLines ? references.ReachSpellKeyword : references.ReachKeyword);
    if (options.Exhausted) add(references.ExhaustedKeyword);
    if (options.ConsumesEmbers) add(references.ConsumesEmbersKeyword);
    if (sources.SpellLines) {
        for (const std::string& id : *sources.SpellLines) {
            // A line that names a known keyword becomes that keyword's entry. Both reach ids map
            // to the spell variant, so a line does not repeat what `options.Reach` already added.
            if (id == references.DrainKeyword->LocalizationId)
                add(references.DrainKeyword);
            else if (id == references.ReachSpellKeyword->LocalizationId ||
                     id == references.ReachKeyword->LocalizationId)
                add(references.ReachSpellKeyword);
            else
                entries.push_back(EffectLine(id, factions));
        }
    }
    for (const KeywordId keyword : sources.Base)
        add(keyword);
    // Must run before the upgraded keywords: one found in both lists is entered here unmarked, and
    // the later attempt to mark it as an upgrade is dropped.
    for (const KeywordId keyword : sources.Removed)
        add(keyword, Contains(sources.Upgraded, keyword) ? UpgradeKind::None : UpgradeKind::Remove);
    for (const KeywordId keyword : sources.Upgraded)
        add(keyword, UpgradeKind::Upgrade);
    return entries;
}

// Old lines a and b against new lines b and c give a removed, b unmarked and c as an upgrade, in
// that order. Repeats within one list are kept.
std::vector<DisplayedKeyword> EvaluateSpellDiff(std::span<const std::string> oldIds,
                                                std::span<const std::string> newIds, const MatchFactions& factions) {
    const SpecificReferences& references = SpecificReferences::Load();
    const KeywordId keywords[] = {references.ReachKeyword, references.ReachSpellKeyword, references.DrainKeyword};
    std::vector<DisplayedKeyword> entries;
    const auto add = [&](const std::string& id, UpgradeKind upgraded) {
        const auto keyword = std::ranges::find(keywords, id, [](KeywordId known) { return known->LocalizationId; });
        entries.push_back(keyword == std::end(keywords) ? EffectLine(id, factions) : Describe(*keyword, factions));
        entries.back().Upgraded = upgraded;
        // Replaces the keyword's own display style, so keyword and plain lines look alike in a
        // comparison.
        entries.back().Style = KeywordData::DisplayStyle::Standard;
    };
    for (const std::string& id : oldIds)
        add(id, Contains(newIds, id) ? UpgradeKind::None : UpgradeKind::Remove);
    for (const std::string& id : newIds)
        if (!Contains(oldIds, id)) add(id, UpgradeKind::Upgrade);
    return entries;
}

// `otherTerms` come first, then the entries' terms in order, without repeats.
std::vector<std::string> EvaluateTerms(std::span<const DisplayedKeyword> entries,
                                       std::span<const std::string> otherTerms) {
    std::vector<std::string> terms;
    const auto add = [&terms](std::span<const std::string> more) {
        for (const std::string& term : more)
            if (!Contains(terms, term)) terms.push_back(term);
    };
    add(otherTerms);
    for (const DisplayedKeyword& entry : entries)
        if (entry.Keyword) add(entry.Keyword->Get().RelatedTerms);
    return terms;
}

// Colours a bold name at the very start, tags included. With a five-letter name the closing tag
// begins at 8 and the plain rest at 12. Text without a leading bold part, or with an unclosed one,
// comes back unchanged.
std::string WithGoldName(std::string_view text) {
    const size_t end = text.starts_with("<b>") ? text.find("</b>") : std::string_view::npos;
    if (end == std::string_view::npos) return std::string(text);
    const size_t rest = end + std::string_view("</b>").size();
    return Colored(text.substr(0, rest), theme::Gold).append(text.substr(rest));
}

} // namespace veyrun::CardDisplay
