#pragma once

#include "support/core/test_battle.h"

#include <map>
#include <span>
#include <string>

namespace veyrun {

/// The game's own database, compiled once for all tests.
const StaticData& ShippedData();

/// One crowded position for trying out the game's own cards.
///
///         . . . .        h  the hero, 2/20 with 5 damage and 3 embers, facing `near`
///        . . . . .       a  `ally`, 2/10 with 5 damage, facing `near`
///       . . . f . .      n  `near`, 2/10, facing the hero
///      . . a n w . .     f  `far`, 2/10, facing the same way
///       . + h . . .      w  `weak`, 2/3, facing away from everyone
///        + + . . .       +  shaped for the player, as are the hexes of `ally` and `near`
///         . . . .
///
/// None of them has a keyword, and the player has 5 of 7 mana.
class ShippedBattle : public TestBattle {
public:
    static constexpr HexCoords HeroHex{2, 4}, AllyHex{2, 3}, NearHex{3, 3}, FarHex{4, 2}, WeakHex{4, 3};

    explicit ShippedBattle(uint32_t seed = 1);

    /// Takes steps, separated by commas:
    ///
    ///     play sp_gust 3:3 1     a card or skill of the side to move, on a hex, with a facing if it needs one
    ///     hit ally near          an attack
    ///     move ally 3:2 4        a move, or a turn on the spot
    ///     end                    the end of the turn
    ///     give ally kw_thorns    a keyword
    ///     add er_tide            a rule or an enhancement
    ///     put hex_mire 3:2       a special hex, or a delayed effect that is about to fire
    ///     foe wu_burr 3:2 4      an enemy unit; `leader` makes it the enemy hero
    ///     hurt 1:4 2             damage that nothing sees: no trigger, no prediction
    ///     start                  the scripts of a battle's start
    ///
    /// A pawn is named as above or by its hex. Throws for a card that could not have been played so.
    void Do(std::string_view steps);

    /// Every number that a player could read off the board, by name: "near.health", "shaped", "mana"...
    using Readings = std::map<std::string, std::string>;
    Readings Read() const;
    /// The readings that differ from `before`, as "name=value" words in alphabetical order.
    std::string ChangesSince(const Readings& before) const;

private:
    void DoStep(std::span<const std::string_view> words);
    void Play(std::string_view id, HexTarget target);
    Pawn& Find(std::string_view nameOrHex) const;
    void Add(const std::string& name, PlayerId owner, HexCoords hex, Direction facing, int health, int damage);
    void ReadPawn(const Pawn& pawn, const std::string& name, Readings& readings) const;

    /// Takes the place of the fixture database.
    ScopedStaticData _shipped{ShippedData()};
    std::map<std::string, Pawn*, std::less<>> _named;
};

} // namespace veyrun
