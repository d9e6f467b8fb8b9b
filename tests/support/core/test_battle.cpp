/*
 * Fills in a battle state by hand and gives tests short ways to change it. Spawning, keywords and
 * scripts go through Run, which pushes a command and executes the queue, so their consequences
 * have happened by the time the helper returns. Shape, GiveCard, GiveDeck and GiveSkill write to
 * the state directly and run no command.
 */
#include "support/core/test_battle.h"

#include "core/commands/pawns/pawn_state_commands.h"
#include "core/commands/pawns/spawn_commands.h"
#include "core/scripts/run_effect_script_command.h"

#include <stdexcept>

namespace veyrun {

TestBattle::TestBattle() {
    *Descriptor = {.Seed = 1, .LevelData = Db.Skirmish, .Inventory = Db.MakeInventory()};
    // The board below is built from this list, so it has to be filled first.
    Level->AllFields = BitBoard::Valid.ToCoordsList();
    Level->ProgressRequired = 1;

    State.SetDescriptor(Descriptor);
    State.SetLevelData(Level);
    State.Rand = Random(Descriptor->Seed);
    State.BoardManager = BoardManager(Level->AllFields, {});
    State.TurnCounter.RoundNumber = 1;
    // Grows the list to its full capacity with default elements, so that counters can be reached
    // by index at once.
    State.AchievementCounters.resize(State.AchievementCounters.capacity());
    State.GameStateManager.ProgressRequired = Level->ProgressRequired;
    State.GameStateManager.DEBUG_IgnoreHeroDeath = true;
    for (const PlayerId side : {One, Two}) {
        Player& player = State.GetPlayer(side);
        player.Mana = player.ManaSlots = player.MaxManaSlots = Player::MaxMana;
        player.Faction = side == One ? InitLevelData::PlayerFaction : InitLevelData::EnemyFaction;
    }
}

TestBattle::~TestBattle() {
    // The displayed state is global and would outlive the test. This body runs before the members
    // are destroyed, so the display lets go while Db still exists.
    BattleState::SetDisplayedState(nullptr);
}

Pawn& TestBattle::Spawn(PawnCardId unit, PlayerId owner, HexCoords hex, Direction facing, bool isHero) {
    auto command = MakeCommand<SpawnPawnCommand>(
        SpawnRequest{.Owner = owner, .Unit = &unit.Get(), .Coords = hex, .Facing = facing, .IsHero = isHero});
    // Run takes over the pointer, so a reference is kept for asking about the pawn afterwards.
    // `executed` has to stay in scope until then, as it holds the commands that were run.
    const SpawnPawnCommand& spawn = *command;
    const CommandList executed = Run(std::move(command));
    Pawn* pawn = spawn.CreatedPawn();
    // A spawn that created nothing, for instance on an unusable hex, stops the test here instead
    // of leaving it with a null pawn.
    if (!pawn) throw std::invalid_argument("Cannot place " + unit->StringId + " on " + testing::PrintToString(hex));
    pawn->OnMyTurnStart();
    return *pawn;
}

Pawn& TestBattle::Place(PawnCardId unit, PlayerId owner, HexCoords hex, Direction facing) {
    return Spawn(unit, owner, hex, facing, false);
}

Pawn& TestBattle::PlaceHero(PlayerId owner, HexCoords hex, Direction facing) {
    if (owner == One) State.GameStateManager.DEBUG_IgnoreHeroDeath = false;
    return Spawn(Db.Hero, owner, hex, facing, true);
}

void TestBattle::Shape(PlayerId owner, const std::vector<HexCoords>& hexes) {
    for (const HexCoords hex : hexes)
        State.BoardManager.Shaped[Board::CoordsToIdx(hex)] = owner;
}

CardPtr TestBattle::GiveCard(PlayerId owner, CardId card) {
    const CardPtr created = Card::Create(State.Cards(), card, {}, DeckPosition::Temporary, owner);
    State.GetPlayer(owner).AddCardToHand(created);
    return created;
}

BattleDeck& TestBattle::GiveDeck(PlayerId owner, const std::vector<CardId>& cards) {
    return State.GetPlayer(owner).Deck =
               BattleDeck::Create(Db.MakeInventory(cards), owner, false, State.Cards(), State.DeckRoom);
}

void TestBattle::GiveSkill(PlayerId owner, SkillId skill) {
    Player& player = State.GetPlayer(owner);
    std::vector skills(player.CommanderSkills.begin(), player.CommanderSkills.end());
    skills.push_back(skill);
    // The list is copied, extended and stored anew through Keep, because the player's own list is
    // not extended in place.
    player.CommanderSkills = State.Cards().Keep(std::move(skills));
    // The flags run parallel to the skills, so both must grow together.
    player.CommanderSkillsUsed.push_back(false);
}

void TestBattle::GiveKeyword(Pawn& pawn, KeywordId keyword) {
    Run<AddKeywordCommand>(pawn, keyword);
}

void TestBattle::SetObjectives(const std::vector<LevelObjectiveBinding>& main,
                               const std::vector<LevelObjectiveBinding>& side) {
    State.GameStateManager.SetObjectives(std::make_shared<const ObjectiveSet>(ObjectiveSet::Create(main, side)));
}

CommandList TestBattle::Run(CommandPtr command) {
    State.CommandQueue.Push(std::move(command));
    return State.CommandQueue.Execute(State);
}

CommandList TestBattle::Cast(std::string_view script, HexCoords target, PlayerId caster, Direction direction) {
    // The counter gives each script a name of its own, cast_1, cast_2 and so on, so one test can
    // cast many.
    const SpellEffectId effect = Db.AddEffect("cast_" + std::to_string(++_casts), script);
    return Run<RunEffectScriptCommand>(effect, caster, target, direction, State.GetPlayer(caster).TryGetHeroPosition(),
                                       0);
}

// GoogleTest finds this by argument-dependent lookup and uses it in failure messages, as does the
// exception in Spawn: (3, 3).
void PrintTo(HexCoords hex, std::ostream* out) {
    *out << '(' << hex.x << ", " << hex.y << ')';
}

} // namespace veyrun
