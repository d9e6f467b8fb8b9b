/*
 * Holds the asset addresses and colours that screens show, with small lookups that pick one by
 * effect name, modifier, faction or hero. The lookups return ids, string views or references into
 * the same object, so views already handed out do not survive its destruction or a change to their
 * string.
 */
#pragma once

/// Pictures, colours and effects that only the screens read. Assets are named by address; the rules never load them.

#include "base/color.h"
#include "core/battle/pawns/modifiers.h"
#include "core/data/faction.h"
#include "core/data/ids.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace veyrun {

/// An effect that a script can play on a hex.
struct PawnVFX {
    using Id = PawnVFXId;

    std::string Name;
    std::string Address;
};

struct VFXData {
    // The index of an effect here is its PawnVFXId, so reordering or removing entries changes what
    // existing ids refer to.
    std::vector<PawnVFX> FieldVFX;

    std::optional<PawnVFXId> TryFindByName(std::string_view name) const;
};

/// Each lookup logs an error and yields an empty address for a value that has no picture.
struct SpriteRefs {
    struct PerHeroSprites {
        std::string BeginRunScreen;
        std::string RefugeScreen;
        std::string ContinueRunScreen;
        std::string BattleVictoryScreen;
        std::string BattleDefeatScreen;
        Color ManaColor;
    };

    struct InventoryItemSprites {
        std::string Lumi;
    };

    struct StatusIconSprites {
        std::string Regen;
        std::string Poison;
        std::string Strength;
        std::string Weakness;
        std::string Shield;
        std::string Exposed;
        std::string Fatigue;

        std::string_view GetModifierSprite(Modifier::Kind kind) const;
    };

    struct FactionIcons {
        std::string Neutral;
        std::string Wilds;
        std::string Forest;
        std::string Sands;

        std::string_view Get(Faction faction) const;
    };

    struct CostIconColors {
        std::string CostBackgroundNoOrb;
        Color CostTextNoOrb;
        std::string CostBackgroundOrb;
        Color CostTextOrb;
    };

    // A grid of four tones (positive, negative, neutral, warning) by three uses (buff text, glow,
    // icon text), hence 12 colours.
    struct ColorsStruct {
        Color PositiveBuffText;
        Color PositiveGlow;
        Color PositiveIconText;
        Color NegativeBuffText;
        Color NegativeGlow;
        Color NegativeIconText;
        Color NeutralBuffText;
        Color NeutralGlow;
        Color NeutralIconText;
        Color WarningBuffText;
        Color WarningGlow;
        Color WarningIconText;
    };

    // Unlike FactionIcons this has no Neutral member, so Get treats Faction::Neutral as an error
    // and yields an empty view.
    struct FactionShapedFieldPrefabs {
        std::string Wilds;
        std::string Forest;
        std::string Sands;

        std::string_view Get(Faction faction) const;
    };

    PerHeroSprites LadySprites;
    PerHeroSprites VuzoSprites;
    InventoryItemSprites InventoryItems;
    StatusIconSprites StatusIcons;
    FactionIcons Factions;
    CostIconColors CostIcon;
    ColorsStruct Colors;
    FactionShapedFieldPrefabs ShapedFields;
    std::string SpawnerSpawnVFX;
    std::string SpawnerDestroyVFX;
    std::string DefenderConnectionVFX;
    std::string UnknownCardImage;
    std::string UnlockableCardImage;
    std::string SwampBossFlyoverPrefab;

    // A hero that is not Vuzo gets the Lady's set, so a third hero would show her screens until a
    // branch is added. The reference points into this object.
    const PerHeroSprites& ForHero(HeroId hero) const { return IsVuzo(hero) ? VuzoSprites : LadySprites; }
};

} // namespace veyrun
