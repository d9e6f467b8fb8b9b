/*
 * Looks through a finished level, and through run commands, for things that a battle or run could
 * not use, and reports them as lines of text. CheckLevelIsPlayable lets LevelCheck gather
 * complaints in a string of its own, then passes each distinct line on once. The checks do not
 * stop one another, so one pass can report several problems. CheckRunCommands also serves the
 * rewards of objectives. Level and data are only read, and the ids in the level must already fit
 * the tables of `data`.
 */
#include "core/import/sheets/level_check.h"

#include "base/strings.h"
#include "core/battle/board/bit_board.h"
#include "core/data/static_data.h"
#include "core/import/error_text.h"
#include "core/import/sheets/level_data_importer.h"

#include <cmath>
#include <set>

namespace veyrun {

namespace {

// A sum of floats can reach infinity though every weight is finite, and such a total cannot be
// shared out in proportion, so it is refused along with NaN.
bool CanBeDrawn(const RandomIntWithWeights& weights) {
    return weights.IsValid() && std::isfinite(weights.WeightsTotal);
}

// Holds references only, so the level, the data and the error text must outlive it.
struct LevelCheck {
    const LevelData& Level;
    const StaticData& Data;
    std::string& Error;

    // The complaint goes in as an argument, not as the format, so braces in it would do no harm.
    void Require(bool holds, std::string_view complaint) const {
        if (!holds) Fail(Error, "{}", complaint);
    }

    /// Only the enemy previews may show a spell.
    void CheckCard(const LeveledCardId& card, bool mustBeUnit) const {
        // Applies to spells too, whatever `mustBeUnit` says.
        Require(card.Level >= 0, "a card's level is negative");
        if (const auto spell = card.Card.AsSpell(); spell && mustBeUnit) {
            Fail(Error, "the spell {} stands where a unit is needed", Data.SpellCards().Get(*spell).StringId);
        }
    }

    // A reference holds either a card, checked directly, or the index of a unit slot. A slot
    // stands for a different card in each of the four slot lists, so the card at that index is
    // checked in each list that has one.
    void CheckReference(const UnitReference& unit, bool mustBeUnit = true) const {
        if (!unit.IsSlot) return CheckCard(unit.LeveledCardId, mustBeUnit);
        if (!IsValidIndex(Level.UnitSlotsBasic, unit.SlotIdx)) {
            // Indices start at 0 but the sheet counts from #1, so index 2 is reported as #3.
            // Adding a long long keeps the largest int from overflowing.
            Fail(Error, "there is no unit slot #{}", unit.SlotIdx + 1LL);
            return;
        }
        for (const auto* slots :
             {&Level.UnitSlotsBasic, &Level.UnitSlotsHollow, &Level.UnitSlotsHollowPlus, &Level.UnitSlotsElite}) {
            if (IsValidIndex(*slots, unit.SlotIdx)) CheckCard((*slots)[unit.SlotIdx].Card, mustBeUnit);
        }
    }

    void CheckPlacedUnits(std::span<const InitialUnitPosition> units) const {
        for (const InitialUnitPosition& unit : units) {
            CheckReference(unit.Pawn);
            Require(unit.Position.IsValid(), "a unit has no hex to stand on");
        }
    }

    // A sequence is shared data, but its pawns may refer to unit slots, which mean something only
    // within a level; hence the check is repeated for each level that uses the sequence. The ids
    // must be valid indices, which the importer's CheckSpawners sees to.
    void CheckSpawnerUnits(std::span<const SpawnerSequencesId> ids) const {
        for (const SpawnerSequencesId id : ids) {
            for (const SpawnerSequences::Sequence& sequence : Data.Spawners.Data[id.Idx].Spawners) {
                for (const SpawnerSequences::Element& round : sequence.SpawnerEvents)
                    CheckReference(round.Pawn);
            }
        }
    }

    void CheckVariant(const LevelData::Variant& variant) const {
        for (const auto* units : {&variant.PlayerUnits, &variant.EnemyUnits, &variant.NeutralUnits})
            CheckPlacedUnits(*units);
        // Wrapped as a span of one, so that the hero goes through the same check as the other
        // placed units.
        if (variant.HasEnemyHero) CheckPlacedUnits({&variant.EnemyHero, 1});
        for (const SpecialHexPlacement& placement : variant.SpecialHexes) {
            Require(placement.Coords.IsValid(), "a special hex has no hex to lie on");
            Require(CanBeDrawn(placement.Chances.Weights), "a special hex has no choice with a weight");
        }
        // A variant without sequences needs no weights, so its empty weight table is no complaint.
        Require(variant.SpawnerSequences.empty() || CanBeDrawn(variant.SpawnerSequenceWeights),
                "no spawner sequence has a weight");
        // Goes one way only: chances without any shrine hexes are accepted.
        Require(!variant.ShrinePositions.IsValid() || CanBeDrawn(Level.ShrineType.Weights),
                "there are shrine hexes but no shrine chances");
        // A board holds each hex once, so a repeat lowers the count: three spawners of which two
        // share a hex give 2 against 3.
        Require(BitBoard(variant.Spawners).Count() == Count(variant.Spawners), "a spawner hex is listed twice");
        Require(!Contains(variant.Spawners, variant.PlayerHeroPosition), "the hero starts on a spawner");
        CheckSpawnerUnits(variant.SpawnerSequences);
        CheckSpawnerUnits(variant.SpawnerSequencesExpert);
    }

    void CheckBinding(const LevelObjectiveBinding& binding, const LevelObjectiveDefinition& objective) const {
        CheckRunCommands(binding.Rewards, Data, Error);
        // Counter pawns come from the shared objective definition, yet may name a slot, so they
        // are checked against this level's slots.
        for (const CounterDefinition& counter : objective.CounterDefs)
            CheckReference(counter.Pawn);
        if (binding.Args.size() < objective.Arguments.size()) {
            Fail(Error, "{} takes {} arguments", objective.StringId, objective.Arguments.size());
            return;
        }
        for (int i = 0; i < Count(objective.Arguments); ++i) {
            CheckReference(binding.Units[i]);
            // Only arguments of kind Unit must name one; for the other kinds an empty reference is
            // accepted.
            if (objective.Arguments[i].Type == LevelObjectiveDefinition::Argument::Kind::Unit &&
                binding.Units[i].IsEmpty()) {
                Fail(Error, "the argument {} of {} must be a unit", objective.Arguments[i].Name, objective.StringId);
            }
        }
    }

    void Run() const {
        // The area syntax takes any hex of the grid, but the battle screen finds the hex under the pointer among the
        // board's hexagon alone, and shows no outcome past it: a unit that walks there could not be played.
        for (const HexCoords hex : Level.Layout) {
            if (!BitBoard::Valid[hex]) Fail(Error, "the board hex {}:{} is outside the board's hexagon", hex.x, hex.y);
        }
        Require(CanBeDrawn(Level.VariantWeights), "no variant has a weight");
        Require(Level.ProgressRequired >= 1, "the progress required is below 1");
        // One test covers both coordinates, since NaN or infinity in either keeps the sum from
        // being finite.
        Require(std::isfinite(Level.CenterOffset.x + Level.CenterOffset.y), "the centre offset is not a number");
        // The importer builds the deadly distribution without the first weight, so a list of a
        // single weight leaves that one empty.
        Require(!Level.LumiObjectType.Exists ||
                    (CanBeDrawn(Level.LumiObjectCount) && CanBeDrawn(Level.LumiObjectCountDeadlyEnvironment)),
                "the lumi weights give no chance of any lumi");
        // The list mixes previews with placed units, so spells have to pass here; the checks of
        // variants and bindings below are strict about them. Units seen by both can give the same
        // complaint twice, which CheckLevelIsPlayable filters out.
        for (const UnitReference& unit : AllUnitReferences(Level))
            CheckReference(unit, false);
        for (const LevelData::Variant& variant : Level.Variants)
            CheckVariant(variant);
        // Hard lists that were left blank are copies of the normal ones, so their complaints
        // repeat too.
        for (const auto* bindings :
             {&Level.MainObjectives, &Level.SideObjectives, &Level.MainObjectivesHard, &Level.SideObjectivesHard}) {
            for (const LevelObjectiveBinding& binding : *bindings)
                CheckBinding(binding, Data.Objectives.Get(binding.Obj));
        }
    }
};

} // namespace

void CheckLevelIsPlayable(const LevelData& level, const StaticData& data, std::string& error) {
    std::string complaints;
    LevelCheck{level, data, complaints}.Run();
    // Starting with the empty string drops the blank pieces that splitting leaves. The views point
    // into `complaints`, which must not change while they are in use.
    std::set<std::string_view> seen{""};
    for (const std::string_view line : Split(complaints, '\n')) {
        if (seen.insert(line).second) Fail(error, "{}", line);
    }
}

void CheckRunCommands(std::span<const RoguelikeCommand> commands, const StaticData& data, std::string& error) {
    using enum RoguelikeCommand::Kind;
    for (const RoguelikeCommand& command : commands) {
        const RoguelikeCommand::Arguments& args = command.IntArguments;
        // Arg1 has to lie between 1 and MaxRewardOptions, so 0 and 4 are both refused; a negative
        // Arg0 gets the same line.
        if (command.Type == AddLoot && (args.Arg0 < 0 || args.Arg1 < 1 || args.Arg1 > MaxRewardOptions)) {
            Fail(error, "add_loot must offer 1 to {} options", MaxRewardOptions);
        }
        const bool startsLevel = command.Type == StartBattle || command.Type == StartDuel;
        // The index is tested before it is used. An entry with an empty StringId counts as no
        // level, even though its index is in range.
        if (startsLevel &&
            (!IsValidIndex(data.Levels.Data, args.Arg0) || data.Levels.Data[args.Arg0].StringId.empty())) {
            Fail(error, "a command starts a level that is not in the game");
        } else if (startsLevel && data.References.IsLesson(LevelId(args.Arg0))) {
            // Reached only for a level that exists, so its StringId can be looked up for the
            // message.
            Fail(error, "a command starts {}, a lesson of the tutorial", data.Levels.Data[args.Arg0].StringId);
        }
    }
}

} // namespace veyrun
