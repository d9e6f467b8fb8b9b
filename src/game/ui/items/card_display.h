#pragma once

#include "core/battle/sides.h"
#include "core/data/rule_data.h"

#include <optional>
#include <span>
#include <string>
#include <vector>

/// What an item's details say, worked out without widgets: its lines, and the terms that those mention.
namespace veyrun {

struct CardDisplayOptions {
    bool Unstable = false;
    bool Exhausted = false;
    bool ChillMode = false;
    /// Ends a spell's lines with the note that an upgrade is still to be chosen.
    bool UpgradeNote = false;
    bool HasOrb = false;
    bool Reach = false;
    bool Provoked = false;
    bool ConsumesEmbers = false;

    bool operator==(const CardDisplayOptions&) const = default;
};

enum class UpgradeKind { None, Upgrade, Remove };

struct DisplayedKeyword {
    /// Nothing for a line of a spell's effect.
    std::optional<KeywordId> Keyword;
    std::string Text;
    std::string Icon;
    UpgradeKind Upgraded = UpgradeKind::None;
    KeywordData::DisplayStyle Style = KeywordData::DisplayStyle::Standard;
};

namespace CardDisplay {

/// Name what the item has: `{.Base = unit.Keywords}`.
struct Sources {
    std::span<const KeywordId> Base;
    std::span<const KeywordId> Upgraded;
    std::span<const KeywordId> Removed;
    /// Set for a spell or a skill: the ids of its effect's lines.
    const std::vector<std::string>* SpellLines = nullptr;
};

DisplayedKeyword Describe(KeywordId keyword, const MatchFactions& factions, UpgradeKind upgraded = UpgradeKind::None);
/// Each visible keyword once: the states from `options`, the spell's lines, then base, removed and upgraded keywords.
std::vector<DisplayedKeyword> EvaluateKeywords(const MatchFactions& factions, const Sources& sources,
                                               const CardDisplayOptions& options = {});
/// The old lines, marked as removed unless they are kept, then the lines that are new.
std::vector<DisplayedKeyword> EvaluateSpellDiff(std::span<const std::string> oldIds,
                                                std::span<const std::string> newIds, const MatchFactions& factions);
/// `otherTerms`, then those of the entries' keywords, each once.
std::vector<std::string> EvaluateTerms(std::span<const DisplayedKeyword> entries,
                                       std::span<const std::string> otherTerms = {});

/// Turns the bold name that a keyword's or a term's text begins with to gold.
std::string WithGoldName(std::string_view text);

} // namespace CardDisplay
} // namespace veyrun
