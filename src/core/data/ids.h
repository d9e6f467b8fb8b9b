#pragma once

/// The ids by which runs, saves, battles and scripts name the records of the game database. An id is the record's
/// position in its table, which makes it part of the save format. Each record aliases its id as a nested `Id`.

#include "base/flags.h"

#include <compare>
#include <concepts>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <limits>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

namespace veyrun {

struct Achievement;
struct AchievementCounter;
struct CardData;
struct DelayedEffect;
struct Enhancement;
struct EnviroRule;
struct EventData;
struct GuideRecord;
struct HeroData;
struct KeywordData;
struct LevelData;
struct LevelObjectiveDefinition;
struct LootTable;
struct PawnCardData;
struct PawnVFX;
struct SkillData;
struct SpawnerSequences;
struct SpecialHexData;
struct SpellCardData;
struct SpellEffect;
struct UpgradeOrb;
struct WorldDefinition;
struct WorldPart;

class CardId;

/// An id that a save stores as one 32-bit integer.
template <class T>
concept IDataId = requires(T id, int raw) {
    { id.GetId() } -> std::same_as<int>;
    id.SetId(raw);
};

/// The integer that holds a record's position in its table. A keyword's takes 16 bits: every pawn lists its keywords,
/// and a copy of a battle carries every pawn. Content validation holds the keyword table to what its ids can name.
template <class Record>
struct TableIndex {
    using Type = int;
};
template <>
struct TableIndex<KeywordData> {
    using Type = std::int16_t;
};

/// The position of a record in its table. A default id names record 0, which is a real record.
template <class Record>
struct TableId {
    using Index = typename TableIndex<Record>::Type;
    /// The most records that the table may hold.
    static constexpr int MostRecords = std::numeric_limits<Index>::max();

    Index Idx = 0;

    constexpr TableId() = default;
    /// A position past what the id can hold names no record.
    constexpr explicit TableId(int idx) : Idx(std::in_range<Index>(idx) ? static_cast<Index>(idx) : Index{-1}) {}

    static constexpr TableId Invalid() { return TableId(-1); }

    /// The record in the installed database. An index outside the table is a programming error.
    const Record& Get() const;
    const Record* operator->() const { return &Get(); }

    /// Whether the installed database has this record; for ids that come from outside, such as from a save.
    bool Exists() const;

    constexpr CardId AsCard() const requires std::same_as<Record, PawnCardData> || std::same_as<Record, SpellCardData>;

    constexpr int GetId() const { return Idx; }
    constexpr void SetId(int raw) { *this = TableId(raw); }

    friend constexpr auto operator<=>(TableId, TableId) = default;
};

using AchievementCounterId = TableId<AchievementCounter>;
using AchievementId = TableId<Achievement>;
using DelayedEffectId = TableId<DelayedEffect>;
using EnhancementId = TableId<Enhancement>;
using EnviroRuleId = TableId<EnviroRule>;
using EventId = TableId<EventData>;
using GuideId = TableId<GuideRecord>;
using HeroId = TableId<HeroData>;
using KeywordId = TableId<KeywordData>;
using LevelId = TableId<LevelData>;
using ObjectiveId = TableId<LevelObjectiveDefinition>;
using PawnCardId = TableId<PawnCardData>;
using PawnVFXId = TableId<PawnVFX>;
using SkillId = TableId<SkillData>;
using SpawnerSequencesId = TableId<SpawnerSequences>;
using SpecialHexId = TableId<SpecialHexData>;
using SpellCardId = TableId<SpellCardData>;
using SpellEffectId = TableId<SpellEffect>;
using UpgradeOrbId = TableId<UpgradeOrb>;
using WorldId = TableId<WorldDefinition>;

/// One of the two halves of a world: the first for `Idx` 0, the second for any other value.
struct WorldPartId {
    veyrun::WorldId WorldId;
    int Idx = 0;

    const WorldDefinition& GetWorld() const { return WorldId.Get(); }
    const WorldPart& Get() const;

    friend constexpr bool operator==(WorldPartId, WorldPartId) = default;
};

/// What an item is. Ids hold a single kind; selection filters combine them.
enum class ItemKind : int {
    None = 0,
    UnitCard = 1,
    SpellCard = 2,
    AnyCard = 3,
    Orb = 4,
    Enhancement = 8,
    HeroSkill = 16,
    Explicit = 32,
};
VEYRUN_FLAGS(ItemKind)

/// "Unit", "Spell", "Orb", "Enhancement" or "Skill"; "Unknown" for anything else.
std::string_view ItemKindName(ItemKind kind);

/// The layout shared by card, item and loot ids: table index in bits 0-15, item kind in 16-23, flags in 24-31.
namespace ObjectId {

inline constexpr int IdMaskBits = 16;
inline constexpr int IdMask = (1 << IdMaskBits) - 1;
inline constexpr int ItemTypeOffset = IdMaskBits;
inline constexpr int ItemTypeBits = 8;
inline constexpr int ItemTypeMask = ((1 << ItemTypeBits) - 1) << ItemTypeOffset;
inline constexpr int FlagsOffset = ItemTypeOffset + ItemTypeBits;

constexpr int Idx(int id) {
    return id & IdMask;
}
constexpr ItemKind GetItemKind(int id) {
    return static_cast<ItemKind>((id & ItemTypeMask) >> ItemTypeOffset);
}
constexpr int GetFlags(int id) {
    return id >> FlagsOffset;
}
constexpr int Combine(int idx, ItemKind kind, int flags) {
    return idx | (static_cast<int>(kind) << ItemTypeOffset) | (flags << FlagsOffset);
}

/// The index of `id` as a table id, when `id` is of `kind`.
template <class Id>
constexpr std::optional<Id> As(int id, ItemKind kind) {
    return GetItemKind(id) == kind ? std::optional(Id(Idx(id))) : std::nullopt;
}

} // namespace ObjectId

/// Names a unit card or a spell card. The default value names no card.
class CardId {
public:
    constexpr CardId() = default;
    constexpr explicit CardId(int raw) : _internalId(raw) {}
    constexpr CardId(int idx, ItemKind kind) : _internalId(ObjectId::Combine(idx, kind, 0)) {}
    constexpr CardId(PawnCardId unit) : CardId(unit.Idx, ItemKind::UnitCard) {}
    constexpr CardId(SpellCardId spell) : CardId(spell.Idx, ItemKind::SpellCard) {}

    constexpr ItemKind Type() const { return ObjectId::GetItemKind(_internalId); }
    constexpr int Idx() const { return ObjectId::Idx(_internalId); }
    constexpr bool IsValid() const { return Type() != ItemKind::None; }

    constexpr bool IsUnit() const { return Type() == ItemKind::UnitCard; }
    constexpr bool IsSpell() const { return Type() == ItemKind::SpellCard; }
    constexpr std::optional<PawnCardId> AsUnit() const {
        return ObjectId::As<PawnCardId>(_internalId, ItemKind::UnitCard);
    }
    constexpr std::optional<SpellCardId> AsSpell() const {
        return ObjectId::As<SpellCardId>(_internalId, ItemKind::SpellCard);
    }

    /// The unit or spell; logs an error and yields null for any other kind.
    const CardData* Get() const;
    const CardData* operator->() const { return Get(); }
    bool Exists() const;

    constexpr int GetId() const { return _internalId; }
    constexpr void SetId(int raw) { _internalId = raw; }

    friend constexpr auto operator<=>(CardId, CardId) = default;

private:
    int _internalId = 0;
};

template <class Record>
constexpr CardId
TableId<Record>::AsCard() const requires std::same_as<Record, PawnCardData> || std::same_as<Record, SpellCardData> {
    return CardId(*this);
}

/// Names anything that a player can own in a run: a card, an orb, an enhancement or a hero skill.
class ItemId {
public:
    constexpr ItemId() = default;
    constexpr ItemId(int idx, ItemKind kind) : _internalId(ObjectId::Combine(idx, kind, 0)) {}
    constexpr ItemId(CardId card) : _internalId(card.GetId()) {}
    constexpr ItemId(PawnCardId unit) : ItemId(unit.Idx, ItemKind::UnitCard) {}
    constexpr ItemId(SpellCardId spell) : ItemId(spell.Idx, ItemKind::SpellCard) {}
    constexpr ItemId(UpgradeOrbId orb) : ItemId(orb.Idx, ItemKind::Orb) {}
    constexpr ItemId(EnhancementId enhancement) : ItemId(enhancement.Idx, ItemKind::Enhancement) {}
    constexpr ItemId(SkillId skill) : ItemId(skill.Idx, ItemKind::HeroSkill) {}

    constexpr ItemKind Type() const { return ObjectId::GetItemKind(_internalId); }
    constexpr int Idx() const { return ObjectId::Idx(_internalId); }

    constexpr bool IsUnit() const { return Type() == ItemKind::UnitCard; }
    constexpr bool IsSpell() const { return Type() == ItemKind::SpellCard; }
    constexpr bool IsCard() const { return IsUnit() || IsSpell(); }
    constexpr bool IsOrb() const { return Type() == ItemKind::Orb; }
    constexpr bool IsEnhancement() const { return Type() == ItemKind::Enhancement; }
    constexpr bool IsHeroSkill() const { return Type() == ItemKind::HeroSkill; }

    constexpr std::optional<CardId> AsCard() const {
        return IsCard() ? std::optional(CardId(_internalId)) : std::nullopt;
    }
    constexpr std::optional<PawnCardId> AsUnit() const {
        return ObjectId::As<PawnCardId>(_internalId, ItemKind::UnitCard);
    }
    constexpr std::optional<SpellCardId> AsSpell() const {
        return ObjectId::As<SpellCardId>(_internalId, ItemKind::SpellCard);
    }
    constexpr std::optional<UpgradeOrbId> AsOrb() const {
        return ObjectId::As<UpgradeOrbId>(_internalId, ItemKind::Orb);
    }
    constexpr std::optional<EnhancementId> AsEnhancement() const {
        return ObjectId::As<EnhancementId>(_internalId, ItemKind::Enhancement);
    }
    constexpr std::optional<SkillId> AsHeroSkill() const {
        return ObjectId::As<SkillId>(_internalId, ItemKind::HeroSkill);
    }

    bool Exists() const;
    std::string ToString() const;

    constexpr int GetId() const { return _internalId; }
    constexpr void SetId(int raw) { _internalId = raw; }
    constexpr int GetHashCode() const { return Idx() ^ (static_cast<int>(Type()) * 397); }

    /// Unlike card ids, item ids ignore the flag bits.
    friend constexpr bool operator==(ItemId a, ItemId b) { return a.Type() == b.Type() && a.Idx() == b.Idx(); }

private:
    int _internalId = 0;
};

enum class LootKind : int { Invalid = 0, SpecificItem = 1, Table = 2 };

/// An entry of a loot table: one item, or another table to draw from. The default value names nothing.
class LootId {
public:
    constexpr LootId() = default;

    static constexpr LootId Create(ItemId item) { return {item.Idx(), item.Type(), LootKind::SpecificItem}; }
    static constexpr LootId RandomTable(int index) { return {index, ItemKind::None, LootKind::Table}; }

    constexpr LootKind Type() const { return static_cast<LootKind>(ObjectId::GetFlags(_internalId)); }
    constexpr bool IsValid() const { return Type() != LootKind::Invalid; }
    constexpr bool IsTable() const { return Type() == LootKind::Table; }
    constexpr bool IsSpecificItem() const { return Type() == LootKind::SpecificItem; }

    /// A table has no item kind, so every kind test on its `SpecificItem` fails.
    constexpr ItemId SpecificItem() const { return {ObjectId::Idx(_internalId), ObjectId::GetItemKind(_internalId)}; }
    constexpr int RandomIdx() const { return ObjectId::Idx(_internalId); }

    /// The table that this id names; only for an id of kind `Table`.
    const LootTable& GetTable() const;
    bool Exists() const;
    std::string ToString() const;

    constexpr int GetId() const { return _internalId; }
    constexpr void SetId(int raw) { _internalId = raw; }

    friend constexpr auto operator<=>(LootId, LootId) = default;

private:
    constexpr LootId(int idx, ItemKind item, LootKind kind)
        : _internalId(ObjectId::Combine(idx, item, static_cast<int>(kind))) {}

    int _internalId = 0;
};

/// A card together with the level at which it appears.
struct LeveledCardId {
    CardId Card;
    int Level = 0;

    friend constexpr bool operator==(LeveledCardId, LeveledCardId) = default;
};

bool IsLady(HeroId hero);
bool IsVuzo(HeroId hero);
/// Whether this is either hero's version of the Pathfinder's guide card.
bool IsPathfinder(PawnCardId card);

std::string ToString(KeywordId keyword);
std::string ToString(EventId event);

/// Points `guide` at the guide with this string id; logs an error and leaves it unchanged when there is none.
void SetPersistentId(GuideId& guide, std::string_view stringId);

} // namespace veyrun

template <veyrun::IDataId Id>
struct std::hash<Id> {
    std::size_t operator()(Id id) const noexcept {
        if constexpr (std::same_as<Id, veyrun::ItemId>) {
            return static_cast<std::size_t>(id.GetHashCode());
        } else {
            return static_cast<std::size_t>(id.GetId());
        }
    }
};
