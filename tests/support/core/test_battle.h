#pragma once

#include "core/battle/battle_state.h"
#include "core/commands/setup/init_level_data.h"
#include "support/core/fixture_database.h"

#include <gtest/gtest.h>

#include <memory>
#include <ostream>
#include <vector>

namespace veyrun {

/// A battle position built in a few lines, on a database of its own:
///
///     TEST_F(Combat, DefenderStrikesBack) {   // using Combat = BattleTest;
///         Pawn& ours = Place(Db.Soldier, One, {3, 3}, Dir3);
///         Pawn& theirs = Place(Db.AddUnit("brute", 4, 9), Two, {4, 3}, Dir6);
///         State.Actions().Attack(ours, theirs);
///         EXPECT_EQ(ours.Health, 1);
///     }
///
/// It starts in round 1 with player `One` to move on the whole, empty board. Both sides have 7 mana and no cards. It
/// has no objectives, and the hero's death counts only once `PlaceHero` has given player `One` a hero.
class TestBattle {
public:
    using enum PlayerId;
    static constexpr Direction Dir1 = Direction::Dir1, Dir2 = Direction::Dir2, Dir3 = Direction::Dir3,
                               Dir4 = Direction::Dir4, Dir5 = Direction::Dir5, Dir6 = Direction::Dir6;

    TestBattle();
    ~TestBattle();

    /// Spawns a unit, with its keywords and summoning scripts, and makes it ready to move and attack.
    Pawn& Place(PawnCardId unit, PlayerId owner, HexCoords hex, Direction facing = Direction::Dir1);
    Pawn& PlaceHero(PlayerId owner, HexCoords hex, Direction facing = Direction::Dir1);
    void Shape(PlayerId owner, const std::vector<HexCoords>& hexes);

    /// Puts a card that belongs to no deck into a hand.
    CardPtr GiveCard(PlayerId owner, CardId card);
    /// Replaces a side's deck. It is not shuffled: the last card is drawn first.
    BattleDeck& GiveDeck(PlayerId owner, const std::vector<CardId>& cards);
    void GiveSkill(PlayerId owner, SkillId skill);
    void GiveKeyword(Pawn& pawn, KeywordId keyword);
    void SetObjectives(const std::vector<LevelObjectiveBinding>& main,
                       const std::vector<LevelObjectiveBinding>& side = {});
    /// Hands the turn over without ending or starting one.
    void SetTurn(PlayerId player) { State.GameStateManager.CurrentPlayerId = player; }
    /// Makes `State` the displayed state until this object dies.
    void Display() const { BattleState::SetDisplayedState(SharedState); }

    /// These run the queue to its end and return what was executed.
    CommandList Run(CommandPtr command);
    template <class Command, class... Args>
    CommandList Run(Args&&... args) {
        return Run(MakeCommand<Command>(std::forward<Args>(args)...));
    }
    /// Runs a function of `(BattleState&, CommandContext&)` as a command.
    template <class Action>
    CommandList RunStep(Action action) {
        return Run(Step(std::move(action)));
    }
    /// Runs a script as `caster`'s spell aimed at `target`, free of charge.
    CommandList Cast(std::string_view script, HexCoords target, PlayerId caster = PlayerId::One,
                     Direction direction = Direction::Dir1);

    Pawn* PawnAt(HexCoords hex) const { return State.PawnsManager.TryGetPawn(hex); }

    FixtureDatabase Db;
    const std::shared_ptr<BattleState> SharedState = std::make_shared<BattleState>();
    BattleState& State = *SharedState;
    /// What `State` and its copies read as their descriptor and their level.
    const std::shared_ptr<BattleDescriptor> Descriptor = std::make_shared<BattleDescriptor>();
    const std::shared_ptr<InitLevelData> Level = std::make_shared<InitLevelData>();

private:
    Pawn& Spawn(PawnCardId unit, PlayerId owner, HexCoords hex, Direction facing, bool isHero);

    int _casts = 0;
};

class BattleTest : public testing::Test, public TestBattle {
public:
    using TestBattle::Run;
};

void PrintTo(HexCoords hex, std::ostream* out);

} // namespace veyrun
