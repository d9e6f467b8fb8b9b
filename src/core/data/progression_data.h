#pragma once

/// The tables behind progress outside a battle: profile levels, upgrades, shop prices, talents and the glossary.

#include "base/random.h"
#include "core/data/ids.h"
#include "core/run/inventory/difficulty_info.h"
#include "core/util/arrays.h"

#include <string>
#include <unordered_map>
#include <vector>

namespace veyrun {

/// Record i describes profile level i + 1.
struct UnlockData {
    struct Record {
        std::vector<ItemId> Items;
        int ExpRequiredFromPreviousLevel = 0;
    };

    struct Progress {
        int Level = 0;
        int Exp = 0;

        friend bool operator==(Progress, Progress) = default;
    };

    std::vector<Record> Data;

    int MaxLevel() const { return static_cast<int>(Data.size()); }
    /// One flag per item, in global item order, set for the items unlocked up to `level`.
    std::vector<bool> EvaluateUnlocked(int level) const;
    std::vector<ItemId> GetUnlockDelta(int previousLevel, int newLevel) const;
    /// Experience beyond the highest level is dropped.
    Progress IncreaseLevel(int level, int exp, int expDelta) const;
    float GetLevelProgress(int level, int exp) const;
};

/// What each card and skill can be upgraded into.
class UpgradesData {
public:
    template <class Id>
    struct Record {
        Id BasicVersion;
        std::vector<Id> Options;
    };
    using CardRecord = Record<CardId>;
    using SkillRecord = Record<SkillId>;

    std::vector<CardRecord> Cards;
    std::vector<SkillRecord> Skills;

    /// Builds the lookups; of two records for one basic version the later holds.
    void Init();

    bool CanBeUpgraded(CardId card) const { return _cardLut.contains(card); }
    bool CanBeUpgraded(SkillId skill) const { return _skillLut.contains(skill); }
    /// Only for what `CanBeUpgraded` accepts.
    const std::vector<CardId>& GetUpgradeOptions(CardId card) const { return _cardLut.at(card); }
    const std::vector<SkillId>& GetUpgradeOptions(SkillId skill) const { return _skillLut.at(skill); }

private:
    std::unordered_map<CardId, std::vector<CardId>> _cardLut;
    std::unordered_map<SkillId, std::vector<SkillId>> _skillLut;
};

struct ShopData {
    std::vector<RandomRange> Prices;
    /// Parallel to `Prices`.
    std::vector<LootId> Options;

    /// One draw; an item without a price logs an error and costs 0 without a draw.
    int GetItemPrice(LootId item, Random& rng) const;
};

struct TalentData {
    Talent Id = Talent::None;
    int Tier = 0;
    int Branch = 0;
    std::string LocId;
    int UnlockOrder = 0;
    std::string Icon;
    bool ShowGuidePreview = false;
    bool ShowGuideSkillPreview = false;
};

/// Entry k describes the talent with bit k.
struct TalentsData {
    std::vector<TalentData> Data;

    const TalentData& Get(Talent talent) const { return Data.at(ToIdx(talent)); }
};

struct DifficultyData {
    DifficultyMod Id = DifficultyMod::None;
    int Tier = 0;
    int Branch = 0;
    std::string LocId;
    std::string Icon;
};

/// Entry k describes the handicap with bit k.
struct DifficultiesData {
    std::vector<DifficultyData> Data;

    const DifficultyData& Get(DifficultyMod mod) const { return Data.at(ToIdx(mod)); }
};

struct GlossaryData {
    struct AbilityEntry {
        std::string NameLocId;
        std::vector<std::string> TextLocIds;
        std::string Icon;
    };

    struct MechanicEntry {
        std::string NameLocId;
        std::vector<std::string> TextLocId;
        std::string Thumbnail;
        std::string VideoClip;
    };

    std::vector<AbilityEntry> Abilities;
    std::vector<MechanicEntry> Mechanics;
};

} // namespace veyrun
