/*
 * Turns an effect name, modifier kind or faction into an effect id or asset address. The sprite
 * lookups return views into strings of the object they are called on, so a result lasts only while
 * that object lives and its string stays unchanged. A kind or faction that no case covers is
 * logged and gives an empty view.
 */
#include "core/data/presentation_refs.h"

#include "base/log.h"
#include "core/util/arrays.h"

namespace veyrun {

namespace {

// Works for a struct with Forest, Wilds and Sands strings. Neutral falls into the default branch,
// so a caller with a neutral picture must handle it first.
template <class Sprites>
std::string_view ForPlayingFaction(const Sprites& sprites, Faction faction) {
    switch (faction) {
    case Faction::Forest: return sprites.Forest;
    case Faction::Wilds: return sprites.Wilds;
    case Faction::Sands: return sprites.Sands;
    default: LogError("Invalid faction {}", static_cast<int>(faction)); return {};
    }
}

} // namespace

std::optional<PawnVFXId> VFXData::TryFindByName(std::string_view name) const {
    // The position becomes the id, and of two effects with one name the earlier wins.
    for (int i = 0; i < Count(FieldVFX); ++i) {
        if (FieldVFX[i].Name == name) return PawnVFXId(i);
    }
    return std::nullopt;
}

std::string_view SpriteRefs::StatusIconSprites::GetModifierSprite(Modifier::Kind kind) const {
    switch (kind) {
    case Modifier::Kind::Shield: return Shield;
    case Modifier::Kind::Strength: return Strength;
    case Modifier::Kind::Regen: return Regen;
    case Modifier::Kind::Fatigue: return Fatigue;
    case Modifier::Kind::Exposed: return Exposed;
    case Modifier::Kind::Weakness: return Weakness;
    case Modifier::Kind::Poison: return Poison;
    default: LogError("Invalid modifier kind: {}", Modifier::ToString(kind)); return {};
    }
}

std::string_view SpriteRefs::FactionIcons::Get(Faction faction) const {
    return faction == Faction::Neutral ? std::string_view(Neutral) : ForPlayingFaction(*this, faction);
}

std::string_view SpriteRefs::FactionShapedFieldPrefabs::Get(Faction faction) const {
    return ForPlayingFaction(*this, faction);
}

} // namespace veyrun
