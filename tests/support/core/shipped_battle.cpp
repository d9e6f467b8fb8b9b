/*
 * Sets up one fixed position on the shipped database, drives it with short text steps and turns
 * the board into a map of readings. Do cuts the text into steps, DoStep picks an action by the
 * first word, and Play checks a card or skill against the generated legal moves before executing
 * it. Pawns are looked up through `_named`, which Add fills during construction. Tests compare two
 * states by keeping the result of Read and passing it to ChangesSince later.
 */
#include "support/core/shipped_battle.h"

#include "base/strings.h"
#include "core/commands/board/board_commands.h"
#include "core/commands/pawns/spawn_commands.h"
#include "core/data/game_data_loader.h"
#include "support/core/battle_bot.h"

#include <numeric>
#include <stdexcept>

namespace veyrun {
namespace {

// A kind that is missing here does not show up in the readings. Those listed are written for a
// present pawn even at zero, so a stack that runs out is reported as a change of value.
constexpr std::pair<Modifier::Kind, std::string_view> ShownStacks[] = {
    {Modifier::Kind::Shield, "shield"},     {Modifier::Kind::Exposed, "exposed"},
    {Modifier::Kind::Strength, "strength"}, {Modifier::Kind::Weakness, "weakness"},
    {Modifier::Kind::Regen, "regen"},       {Modifier::Kind::Poison, "poison"},
    {Modifier::Kind::Fatigue, "fatigue"},   {Modifier::Kind::Embers, "embers"}};

// Takes one digit from position 0 and one from position 2, so "3:2" becomes {3, 2}. The character
// between them is not looked at, and text shorter than three characters makes at() throw
// std::out_of_range.
HexCoords ParseHex(std::string_view text) {
    return {text.at(0) - '0', text.at(2) - '0'};
}

} // namespace

const StaticData& ShippedData() {
    static const StaticData data = GameDataLoader::LoadNoMods();
    return data;
}

ShippedBattle::ShippedBattle(uint32_t seed) {
    State.Rand = Random(seed);
    // These five must be the first pawns spawned, because Read tells them from later arrivals by
    // their handle ids.
    Add("hero", One, HeroHex, Dir2, 20, 5);
    Add("ally", One, AllyHex, Dir3, 10, 5);
    Add("near", Two, NearHex, Dir5, 10, 0);
    Add("far", Two, FarHex, Dir5, 10, 0);
    Add("weak", Two, WeakHex, Dir3, 3, 0);
    Shape(One, {AllyHex, NearHex, {1, 4}, {1, 5}, {0, 5}});
    Find("hero").ModifierStacks.Set(Modifier::Kind::Embers, 3);
    State.HumanPlayer().Mana = 5;
}

void ShippedBattle::Add(const std::string& name, PlayerId owner, HexCoords hex, Direction facing, int health,
                        int damage) {
    const PawnCardData& plain = _shipped->Units().TryFindById("wu_orbling_wild").value().Get();
    Run<SpawnPawnCommand>(
        SpawnRequest{.Owner = owner, .Unit = &plain, .Coords = hex, .Facing = facing, .IsHero = name == "hero"});
    Pawn& pawn = *PawnAt(hex);
    // The stats are overwritten after the spawn, so the unit's own numbers do not matter. The hero
    // ends with 20 - 5 = 15 health out of 20.
    pawn.Attack = pawn.BaseAttack = 2;
    pawn.BaseMaxHp = health;
    pawn.Health = health - damage;
    // The spawn command is run directly here, not through TestBattle::Spawn, so the pawn has to be
    // made ready to act by hand.
    pawn.OnMyTurnStart();
    _named[name] = &pawn;
}

Pawn& ShippedBattle::Find(std::string_view nameOrHex) const {
    const auto named = _named.find(nameOrHex);
    // Names are tried first, and other text is read as a hex. An empty hex gives null, which
    // becomes an exception below.
    Pawn* pawn = named != _named.end() ? named->second : PawnAt(ParseHex(nameOrHex));
    if (!pawn) throw std::invalid_argument(fmt::format("Nobody stands on {}", nameOrHex));
    return *pawn;
}

void ShippedBattle::Do(std::string_view steps) {
    for (const std::string_view step : Split(steps, ','))
        if (!step.empty()) DoStep(Split(Trim(step), ' '));
}

void ShippedBattle::DoStep(std::span<const std::string_view> words) {
    const std::string_view verb = words[0];
    // This is a lambda because words[2] may be read only for verbs that have a target; "end" has a
    // single word. Facings are written from 1, so '4' - '1' gives Direction(3), and ReadPawn adds
    // the 1 back.
    const auto target = [&] {
        return HexTarget{ParseHex(words[2]), words.size() > 3 ? Direction(words[3][0] - '1') : Direction::None};
    };
    if (verb == "play") {
        Play(words[1], target());
    } else if (verb == "hit") {
        State.Actions().Attack(Find(words[1]), Find(words[2]));
    } else if (verb == "move") {
        State.Actions().Move(Find(words[1]), target().Coords, target().Direction);
    } else if (verb == "end") {
        State.Actions().EndTurn();
    } else if (verb == "give") {
        GiveKeyword(Find(words[1]), _shipped->Keywords.TryFindById(words[2]).value());
    } else if (verb == "add" && words[1].starts_with("er_")) {
        // The prefix test has to come before the plain "add", which would look the rule up among
        // the enhancements. The two "put" branches depend on their order in the same way.
        Run<AddEnviroRuleCommand>(_shipped->EnviroRules.TryFindById(words[1]).value());
    } else if (verb == "add") {
        State.GameStateManager.AddEnhancement(_shipped->Enhancements().TryFindById(words[1]).value());
    } else if (verb == "put" && words[1].starts_with("hex_")) {
        Run<CreateSpecialHexCommand>(_shipped->SpecialHexes.TryFindById(words[1]).value(), target().Coords);
    } else if (verb == "put") {
        Run<SpawnDelayedEffectCommand>(target().Coords, _shipped->DelayedEffects.TryFindById(words[1]).value(), 1);
    } else if (verb == "foe" || verb == "leader") {
        Run<SpawnPawnCommand>(SpawnRequest{.Owner = Two,
                                           .Unit = &_shipped->Units().TryFindById(words[1]).value().Get(),
                                           .Coords = target().Coords,
                                           .Facing = target().Direction,
                                           .IsHero = verb == "leader"});
    } else if (verb == "hurt") {
        Find(words[1]).Health -= std::stoi(std::string(words[2]));
    } else if (verb == "start") {
        RunStep([](BattleState& state, CommandContext& ctx) { state.Scripts().OnGameStart(state, ctx); });
    } else {
        throw std::invalid_argument(fmt::format("Unknown step {}", verb));
    }
}

void ShippedBattle::Play(std::string_view id, HexTarget target) {
    AIMove move;
    // Skills are tried before cards, so an id found in both would be used as a skill.
    if (const auto skill = _shipped->Skills().TryFindById(id)) {
        GiveSkill(State.CurrentPlayerId(), *skill);
        move = AIMove::HeroSkill(*skill, target);
    } else {
        const CardPtr card = GiveCard(State.CurrentPlayerId(), _shipped->Cards().TryFindById(id).value());
        move = AIMove::PlayCard(State.CurrentPlayer(), card, target);
    }
    // The moves are generated after the skill or card has been handed over, since it could not be
    // among them before.
    const GeneratedMoves legal = BattleBot::LegalMoves(State);
    const std::array lists = {&legal.Spawns, &legal.AttackCards, &legal.DirCards, &legal.HeroSkills};
    if (std::ranges::none_of(lists, [&](const MoveList* moves) { return Contains(*moves, move); }))
        throw std::invalid_argument(fmt::format("{} cannot be played on {}:{}", id, target.Coords.x, target.Coords.y));
    move.Execute(State);
}

void ShippedBattle::ReadPawn(const Pawn& pawn, const std::string& name, Readings& readings) const {
    const auto note = [&](std::string_view what, auto value) {
        readings[fmt::format("{}.{}", name, what)] = fmt::to_string(value);
    };
    // A dead or absent pawn gets the single reading "at=gone" and loses the others. ChangesSince
    // passes over those lost names, so a death is told in one word, such as "near.at=gone".
    const bool present = !pawn.ReportedDead && pawn.IsOnBoard();
    note("at", present ? fmt::format("{}:{}", pawn.Coordinates.x, pawn.Coordinates.y) : "gone");
    if (!present) return;
    note("facing", static_cast<int>(pawn.Direction) + 1);
    note("attack", pawn.Attack);
    note("health", pawn.Health);
    note("side", static_cast<int>(pawn.Owner) + 1);
    for (const auto& [kind, word] : ShownStacks)
        note(word, pawn.ModifierStacks[kind]);
    for (const KeywordId keyword : pawn.Keywords)
        note(keyword->StringId, 1);
}

ShippedBattle::Readings ShippedBattle::Read() const {
    Readings readings;
    for (const auto& [name, pawn] : _named)
        ReadPawn(*pawn, name, readings);
    for (const Pawn* pawn : State.Resolved(State.PawnsManager.PawnHandles)) {
        // The named pawns are already covered above. With five names, ids up to 5 are skipped and
        // 6 is the first one listed here.
        if (pawn->Handle.Id <= Count(_named)) continue;
        // The hex is part of the name, so a unit that moves from 3:2 to 3:1 is reported twice: its
        // name at 3:2 as gone and its name at 3:1 as new. The value holds the effective attack,
        // whereas ReadPawn notes the plain one.
        readings[fmt::format("{}@{}:{}", pawn->Data->StringId, pawn->Coordinates.x, pawn->Coordinates.y)] =
            fmt::format("{}/{}", pawn->EffectiveAttack(), pawn->Health);
    }
    const BoardManager& board = State.BoardManager;
    readings["shaped"] = fmt::to_string(std::ranges::count(board.Shaped, One));
    readings["blighted"] = fmt::to_string(std::ranges::count(board.Shaped, Two));
    readings["dropped"] = fmt::to_string(std::accumulate(board.Embers.begin(), board.Embers.end(), 0));
    readings["marks"] = fmt::to_string(State.DelayedEffectManager.Effects.size());
    readings["mana"] = fmt::to_string(State.HumanPlayer().Mana);
    readings["special"] = fmt::to_string(board.SpecialHex.Count());
    readings["finds"] = fmt::to_string(State.MapEffects.size());
    return readings;
}

std::string ShippedBattle::ChangesSince(const Readings& before) const {
    std::vector<std::string> changes;
    for (const auto& [name, value] : Read()) {
        const auto old = before.find(name);
        // A name that `before` lacks counts as a change, which is how a newly gained keyword or a
        // new unit is reported.
        if (old == before.end() || old->second != value) changes.push_back(name + '=' + value);
    }
    for (const auto& [name, value] : before)
        if (name.find('@') != name.npos && !Read().contains(name)) changes.push_back(name + "=gone");
    // The "gone" words were appended after the others, so the list has to be sorted again as a
    // whole.
    std::ranges::sort(changes);
    return fmt::to_string(fmt::join(changes, " "));
}

} // namespace veyrun
