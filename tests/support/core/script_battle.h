#pragma once

#include "support/core/test_battle.h"

#include <fmt/format.h>

#include <string>

namespace veyrun {

/// The position that the tables of script cases start from. Four pawns stand in the column x = 3, each side facing
/// the other, and a neutral one stands apart:
///
///     (3, 1) far: enemy dummy 0/10
///     (3, 3) foe: enemy soldier 2/5      (5, 3) stray: neutral dummy 0/10
///     (3, 4) ally: our soldier 2/5
///     (3, 5) hero: ours, 2/20
class ScriptBattle : public TestBattle {
public:
    Pawn& Hero = PlaceHero(One, {3, 5}, Dir1);
    Pawn& Ally = Place(Db.Soldier, One, {3, 4}, Dir1);
    Pawn& Foe = Place(Db.Soldier, Two, {3, 3}, Dir4);
    Pawn& Far = Place(Db.Dummy, Two, {3, 1}, Dir4);
    Pawn& Stray = Place(Db.Dummy, Neutral, {5, 3}, Dir6);

    /// Runs a script as our hero's spell aimed at the foe, with `Dir3` as the chosen direction.
    void CastAtFoe(std::string_view script) { Cast(script, {3, 3}, One, Dir3); }

    static std::string Text(HexCoords hex) { return fmt::format("{},{}", hex.x, hex.y); }
};

} // namespace veyrun
