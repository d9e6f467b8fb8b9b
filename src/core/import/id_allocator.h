#pragma once

/// Turns the string ids that sheets and scripts use into table ids, and hands out indices to new records.

#include "core/data/ids.h"

#include <filesystem>
#include <map>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace veyrun {

struct DialoguesData;
struct StaticData;

/// The string ids of one table. An id is *reserved* when a lock file gave it an index, and *defined* once a record has
/// it; only defined ids resolve.
class IdLookup {
public:
    /// The string id of every index handed out; a skipped index holds the empty text.
    std::vector<std::string> AllIds;

    explicit IdLookup(std::string_view recordName) : _recordName(recordName) {}

    /// Ties the lookup to `<lockName>.lock` in `lockDir` and reserves the ids listed there, line k for index k.
    void UseLockFile(const std::filesystem::path& lockDir, std::string_view lockName);
    /// Empty for a lookup without a lock file.
    std::string_view LockName() const { return _lockName; }
    [[nodiscard]] bool SaveLockFile(const std::filesystem::path& lockDir) const;

    /// The index that the next new id receives.
    int Count() const { return _currentId; }
    void SetIdCursor(int value) { _currentId = value; }

    /// A new id takes the cursor's index; a known one keeps its own.
    void Add(std::string_view stringId, bool defined = true);
    void Add(std::span<const std::string> stringIds, bool defined = true);
    /// Defines an id at a given index and leaves the cursor behind it.
    void Place(std::string_view stringId, int index);

    bool IsDefined(std::string_view stringId) const { return FindDefined(stringId).has_value(); }

protected:
    std::optional<int> FindDefined(std::string_view stringId) const;
    std::optional<int> FindDefined(std::string_view stringId, std::string& error) const;
    int IndexOf(std::string_view stringId) const;

private:
    struct Entry {
        int Index;
        bool Defined;
    };

    std::filesystem::path LockPath(const std::filesystem::path& lockDir) const;

    std::string_view _recordName;
    std::string_view _lockName;
    std::map<std::string, Entry, std::less<>> _lookup;
    int _currentId = 0;
};

class IdAllocator {
public:
    template <class Id>
    class Lookup : public IdLookup {
    public:
        using IdLookup::IdLookup;

        std::optional<Id> TryGet(std::string_view stringId) const { return ToId(FindDefined(stringId)); }
        /// As `TryGet`, but a failure appends a line to `error`.
        std::optional<Id> TryFindById(std::string_view stringId, std::string& error) const {
            return ToId(FindDefined(stringId, error));
        }
        /// For an id that is reserved or defined.
        Id operator[](std::string_view stringId) const { return *ToId(IndexOf(stringId)); }

    private:
        static std::optional<Id> ToId(std::optional<int> index) {
            if (!index) return std::nullopt;
            if constexpr (std::same_as<Id, LootId>) {
                return LootId::RandomTable(*index);
            } else {
                return Id(*index);
            }
        }
    };

    Lookup<AchievementId> Achievements{"Achievement"};
    Lookup<AchievementCounterId> AchievementCounters{"AchievementCounter"};
    Lookup<HeroId> Heroes{"HeroData"};
    Lookup<GuideId> Guides{"GuideData"};
    Lookup<KeywordId> Keywords{"KeywordData"};
    Lookup<PawnCardId> Units{"PawnCardData"};
    Lookup<SpellCardId> Spells{"SpellCardData"};
    Lookup<EventId> Events{"EventData"};
    Lookup<EnhancementId> Enhancements{"Enhancement"};
    Lookup<SpellEffectId> SpellEffects{"SpellEffect"};
    Lookup<EnviroRuleId> EnviroRules{"EnviroRule"};
    Lookup<SkillId> HeroSkills{"SkillData"};
    Lookup<UpgradeOrbId> Orbs{"UpgradeOrb"};
    Lookup<SpecialHexId> SpecialHexes{"SpecialHexData"};
    Lookup<DelayedEffectId> DelayedEffects{"DelayedEffect"};
    Lookup<LevelId> Levels{"LevelData"};
    Lookup<WorldId> Worlds{"WorldDefinition"};
    Lookup<ObjectiveId> Objectives{"LevelObjectiveDefinition"};
    Lookup<SpawnerSequencesId> SpawnerSequences{"SpawnerSequences"};
    Lookup<LootId> Loot{"LootTable"};

    /// The dialogues that levels may name; not owned, and may be null.
    const DialoguesData* Dialogues = nullptr;

    /// An allocator that touches no file.
    IdAllocator() = default;
    /// Reserves the ids of the lock files in `lockDir`, which is created if need be.
    explicit IdAllocator(const std::filesystem::path& lockDir);

    /// Searches the units first.
    std::optional<CardId> TryGetCard(std::string_view stringId) const;

    std::vector<IdLookup*> AllLookups();
    [[nodiscard]] bool SaveLockFiles(const std::filesystem::path& lockDir);
    void SetIdCursor(int value);
};

/// An allocator that knows every string id of `data`, which must outlive it. Spell effects have no string id. With an
/// empty `lockDir` no lock file is read.
IdAllocator CreateIdAllocator(const StaticData& data, const std::filesystem::path& lockDir = {});

} // namespace veyrun
