#pragma once

#include "base/flags.h"
#include "core/data/faction.h"

#include <cstddef>
#include <cstdint>

namespace veyrun {

class BattleState;

/// The sides of a battle: the human, the enemy, and the creatures that belong to neither.
enum class PlayerId : std::uint8_t { One, Two, Neutral, Invalid };

inline constexpr std::size_t PlayerCount = 3;

/// The side that `id` fights. Neutral pawns fear the enemy, so they answer `Two`.
constexpr PlayerId GetEnemy(PlayerId id) {
    return id == PlayerId::Two ? PlayerId::One : PlayerId::Two;
}

/// True for `One` against `Two` only; `Neutral` is nobody's enemy.
constexpr bool AreEnemies(PlayerId lhs, PlayerId rhs) {
    return (lhs == PlayerId::One && rhs == PlayerId::Two) || (lhs == PlayerId::Two && rhs == PlayerId::One);
}

/// Rule changes that apply to a whole side. They come from the run and from effect scripts.
enum class PlayerFlags : std::int32_t {
    None = 0,
    SkillsHaveEcho = 1,
    LosSeeThrough = 2,
    UnitsHaveReach = 4,
    SpellsHaveReach = 8,
    SkillsHaveReach = 16,
    CannotGetFatigue = 32,
    NextSpellHasDrain = 64,
    CanMoveAfterAttack = 128,
    IgnoresNoSummoningOnEnemyHexesMastery = 256,
};
VEYRUN_FLAGS(PlayerFlags)

/// The factions of a match, for the texts and pictures that depend on them.
struct MatchFactions {
    /// The faction of the side that the thing being shown belongs to.
    Faction Owner = Faction::Neutral;
    Faction Enemy = Faction::Neutral;
    Faction Player = Faction::Neutral;
    int Embers = 0;

    MatchFactions() = default;
    MatchFactions(Faction owner, Faction player, Faction enemy) : Owner(owner), Enemy(enemy), Player(player) {}
    MatchFactions(Faction owner, const BattleState& state);

    static MatchFactions Human(const BattleState& state);
    static MatchFactions AI(const BattleState& state);
    /// Outside a battle. Menus pass the faction of the hero selected in the profile.
    static MatchFactions Default(Faction owner) { return {owner, owner, Faction::Wilds}; }
};

} // namespace veyrun
