#pragma once

/// The definitions of what a player holds in hand: unit cards, spell cards and hero skills.

#include "base/flags.h"
#include "core/data/ids.h"
#include "core/data/unit_tier.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace veyrun {

struct CardUpgrades;
struct DifficultyInfo;

enum class FrameType : int { None = 0, ForestElder = 1, Guide = 2, OutcastElder = 3, Hollow = 4, Boss = 5 };

enum class StatDisplayMask : int { None = 0, Attack = 1, Health = 2, Cost = 4, All = 7 };
VEYRUN_FLAGS(StatDisplayMask)

enum class AISpellFlags : int { None = 0, ForceCast = 1, CastAfterMove = 2, All = 0x7FFFFFFF };
VEYRUN_FLAGS(AISpellFlags)

/// What a keyword does to attacks on the hexes around its bearer.
enum class KeywordInfluenceKind : std::uint8_t { None = 0, RedirectAttack = 2 };
VEYRUN_FLAGS(KeywordInfluenceKind)

/// Both read their word in any letter case.
std::optional<UnitTier> TryParseTier(std::string_view text);
std::optional<FrameType> TryParseFrame(std::string_view text);

/// What the deck builder pays for destroying a card.
struct DestroyReward {
    int Lumi = 0;
    int LumiGlobes = 0;

    friend bool operator==(DestroyReward, DestroyReward) = default;
};

/// What unit cards and spell cards have in common.
struct CardData {
    using Id = CardId;

    StatDisplayMask StatsToDisplay = StatDisplayMask::All;
    std::string StringId;
    int Cost = 0;
    /// Added to the score that the AI weighs when it plays this card.
    int AICastReward = 0;
    std::vector<std::string> RelatedTerms;
    std::string Image;
    std::vector<std::string> Sets;
    bool ConsumesEmbers = false;
    FrameType Frame = FrameType::None;

    /// Null when the card is of the other kind.
    const PawnCardData* AsUnit() const;
    const SpellCardData* AsSpell() const;

    /// The cost with upgrades, never below 0.
    static int EvaluateCost(const CardData& card, const CardUpgrades& upgrades);
    static DestroyReward GetDestroyReward(const CardData& card, int level, const DifficultyInfo& difficulty);

protected:
    explicit CardData(ItemKind kind) : _kind(kind) {}

private:
    ItemKind _kind;
};

struct PawnStatsPair {
    int Attack = 0;
    int Health = 0;
};

/// A unit card, and the definition of the pawn that it spawns.
struct PawnCardData : CardData {
    using Id = PawnCardId;

    PawnCardData() : CardData(ItemKind::UnitCard) {}

    /// The address of the unit's model.
    std::string PrefabRef;
    std::string BaseOverride;
    bool NoBase = false;
    bool Reach = false;
    std::vector<PawnStatsPair> StatsForLevel;
    int MaxLevel = 0;
    UnitTier Tier = UnitTier::Basic;
    std::vector<KeywordId> Keywords;
    std::string OnDeathSfx;
    std::string OnAttackSfx;
    std::string OnHitSfx;
    std::string OnSummonSfx;
    std::string OnPhaseInSfx;
    std::string OnPhaseOutSfx;
    std::string RangedProjectile;
    std::string Aura;
    bool RandomRotation = false;
    bool HasLongJumpAnimation = false;
    float ScaleMultiplier = 1.0f;
    /// The `PawnFlags` that a spawned pawn starts with.
    std::uint64_t InitialFlags = 0;

    /// The stats at `level`, or at the nearest level that the unit has.
    const PawnStatsPair& StatsAt(int level) const;
    int GetAttack(const CardUpgrades& upgrades) const;
    /// Health with upgrades, before fatigue.
    int GetBaseHealth(const CardUpgrades& upgrades) const;
    /// Health with upgrades, less fatigue; may be 0 or below.
    int GetHealth(const CardUpgrades& upgrades) const;
};

struct SpellCardData : CardData {
    using Id = SpellCardId;

    SpellCardData() : CardData(ItemKind::SpellCard) {}

    SpellEffectId Effect;
    std::vector<std::string> DescriptionLocIds;
    bool IsUpgraded = false;
    AISpellFlags AIFlags = AISpellFlags::None;

    bool AIForceCast() const { return HasAny(AIFlags, AISpellFlags::ForceCast); }
    bool CastAfterMove() const { return HasAny(AIFlags, AISpellFlags::CastAfterMove); }
};

/// A hero skill: cast like a spell, but always at hand.
struct SkillData {
    using Id = SkillId;

    std::string StringId;
    int Cost = 0;
    std::string Icon;
    SpellEffectId Effect;
    std::vector<std::string> RelatedTerms;
    std::vector<std::string> DescriptionLocIds;
    bool ConsumesEmbers = false;
    bool IsUpgraded = false;
    FrameType Frame = FrameType::None;
};

} // namespace veyrun
