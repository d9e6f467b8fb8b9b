#pragma once

/// The records whose behaviour is a set of triggered scripts: keywords, environmental rules, enhancements and special
/// hexes.

#include "core/battle/target_filter.h"
#include "core/data/card_data.h"
#include "core/data/ids.h"
#include "core/data/roguelike_command.h"
#include "core/scripts/script.h"
#include "core/scripts/script_triggers.h"

#include <string>
#include <vector>

namespace veyrun {

/// A keyword's hold on the hexes that one of its selectors covers.
struct KeywordInfluence {
    using Kind = KeywordInfluenceKind;

    Kind Type = Kind::None;
    ScriptTrigger Trigger;
    ScriptValueDefinitions Values;
    int SelectorIdx = 0;
};

struct KeywordData {
    using Id = KeywordId;
    enum class DisplayStyle : int { Standard = 0, Negative = 1, Warning = 2, Permanent = 3 };

    std::string StringId;
    /// Empty for a keyword that the player never sees.
    std::string LocalizationId;
    DisplayStyle Display = DisplayStyle::Standard;
    std::vector<std::string> RelatedTerms;
    ScriptTriggers Triggers;
    std::vector<KeywordInfluence> Influence;
    KeywordInfluenceKind InfluenceMask = KeywordInfluenceKind::None;
    std::string Icon;
    std::string StatusIcon;
    /// The AI adds up the bonuses of a pawn's keywords and multiplies their multipliers.
    float AIBonus = 0.0f;
    float AIMultiplier = 1.0f;
    std::string AuraPersistent;

    bool Visible() const { return !LocalizationId.empty(); }
};

/// A rule that holds for a whole battlefield.
struct EnviroRule {
    using Id = EnviroRuleId;

    std::string StringId;
    std::string Image;
    ScriptTriggers Triggers;
    std::vector<std::string> RelatedTerms;
    std::string LocId;

    bool Visible() const;
};

enum class EnhancementTier : int { Basic = 0, Rare = 1, Unique = 2 };

/// A trinket: carried through a run, and active in each of its battles.
struct Enhancement {
    using Id = EnhancementId;

    EnhancementTier Tier = EnhancementTier::Basic;
    std::string StringId;
    std::string Image;
    ScriptTriggers Triggers;
    std::vector<std::string> RelatedTerms;
    std::vector<RoguelikeCommand> OnAdded;
    std::vector<RoguelikeCommand> OnRemoved;
    std::vector<std::string> Sets;
};

enum class SpecialHexType : int { Field = 0, Totem = 1 };

struct SpecialHexData {
    using Id = SpecialHexId;

    struct TriggerAndScript {
        SpecialHexTrigger Trigger{};
        TargetMask Targets = TargetMask::Any;
        veyrun::Script Script;
    };

    std::string Prefab;
    std::string ReplacementHexPrefab;
    bool RandomizeRotation = false;
    std::vector<TriggerAndScript> Slots;
    std::string StringId;
    std::string LocalizationId;
    std::vector<std::string> RelatedTerms;
    SpecialHexType Type = SpecialHexType::Field;
    bool BlocksLoS = false;
    bool Unwalkable = false;
    bool HasHex = true;
    bool NoSpawn = false;
};

} // namespace veyrun
