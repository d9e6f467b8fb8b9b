/*
 * Builds a small game database in memory and compiles effect scripts from text against it. The
 * constructor adds blank records, then a few units, an objective and a level, and calls `Init`
 * once they are in. Most records pass through `AddInPlace`, which keeps them at fixed addresses
 * while a test adds more. Each compilation collects the names known at that moment, so a record
 * has to be added before a script that names it is compiled.
 */
#include "support/core/fixture_database.h"

#include "core/battle/board/bit_board.h"
#include "core/import/id_allocator.h"
#include "core/run/inventory/inventory.h"
#include "core/scripts/parser/effect_script_parser.h"

#include <stdexcept>

namespace veyrun {
namespace {

// The most records that a table filled through `AddInPlace` can hold.
constexpr std::size_t TableCapacity = 256;

// Growing the storage would move the records and leave references to them dangling. Room for all
// 256 is therefore reserved up front, which does nothing on later calls, and the 257th record is
// refused.
template <class Record>
TableId<Record> AddInPlace(Table<Record>& table, Record record) {
    table.Data.reserve(TableCapacity);
    if (table.Data.size() == TableCapacity) throw std::length_error("The fixture database is full");
    return table.Add(std::move(record));
}

// Serves scripts and selectors alike: `parse` is the parser's method for the kind wanted. Text
// that does not compile throws, with the text and the parser's error in the message.
template <class Result>
Result Parse(std::optional<Result> (EffectScriptParser::*parse)(std::string_view, std::string&) const,
             std::string_view text, const StaticData& data, std::span<const std::string> effectNames) {
    IdAllocator ids = CreateIdAllocator(data);
    // The table of effects holds no names, so they are supplied from the list kept beside it. A
    // name's position there has to match its record's.
    ids.SpellEffects.Add(effectNames);
    std::string error;
    std::optional<Result> result = (EffectScriptParser(data.VFX, ids).*parse)(text, error);
    if (!result) throw std::invalid_argument("Cannot compile \"" + std::string(text) + "\": " + error);
    return std::move(*result);
}

} // namespace

FixtureDatabase::FixtureDatabase() {
    AddBlankRecords();
    Hero = AddUnit("hero", 2, 20);
    // `UnitOptions` has no tier, so it is set on the finished record.
    Edit(Hero).Tier = UnitTier::Hero;
    _data->Heroes.Add({.StringId = "hero", .HeroCard = Hero});
    Soldier = AddUnit("soldier", 2, 5);
    Dummy = AddUnit("dummy", 0, 10);
    Archer = AddUnit("archer", 2, 3, {.Flags = PawnFlags::Shooter | PawnFlags::TempWasShooter});

    const LogicalNode noneLeft{
        .Eval = {ComparisonOp::LesserEqual, {ArgKind::InternalCounter, CounterDefinition::EnemiesLeft}, {}}};
    KillAll = AddObjective({.StringId = "kill_all", .InLevelConditions = {{{noneLeft}, ConditionEffect::Complete}}});
    // Needs `Soldier` and `KillAll`, whose ids go into the level.
    Skirmish = AddSkirmish();
    // Covers the records added so far. Those that a test adds later go in without another `Init`.
    _data->Init();
}

/// A default id names record 0, and so does every reference of the database that a test leaves unset. These records
/// do nothing, so that none of a test's own is mistaken for a special one.
void FixtureDatabase::AddBlankRecords() {
    AddUnit("blank_unit", 0, 1);
    AddKeyword("blank_keyword");
    AddRule("blank_rule");
    AddSpecialHex("blank_hex");
    // Name and record are added by hand as a pair, without compiling a script, and both take
    // position 0.
    _effectNames.emplace_back("blank_spell");
    AddInPlace(_data->SpellEffects, {});
    SpellCardData spell;
    spell.StringId = "blank_spell";
    AddInPlace(_data->Items.Cards.Spells, spell);
    AddInPlace(_data->Items.HeroSkills, {.StringId = "blank_skill"});
    _data->Achievements.Add({.StringId = "blank_achievement"});
    _data->Achievements.Counters.push_back({.StringId = "blank_counter", .Goal = 1});
    _data->Worlds.Add({.StringId = "blank_world"});
    _data->MapGeneration.EmptyDeck.Faction = Faction::Wilds;
    _data->MapGeneration.EmptyNeutralDeck.Faction = Faction::Neutral;
}

LevelId FixtureDatabase::AddSkirmish() {
    LevelData::Variant variant{.PlayerHeroPosition = {1, 5}};
    // Each soldier's random area is a single hex, which leaves nothing to chance. The level
    // likewise has just one variant to draw.
    for (const HexCoords hex : {HexCoords{5, 1}, HexCoords{4, 1}})
        variant.EnemyUnits.push_back({UnitReference(Soldier), RandomArea{{hex}}, Direction::Dir5});
    return AddInPlace(_data->Levels, {.StringId = "skirmish",
                                      .Layout = BitBoard::Valid.ToCoordsList(),
                                      .Variants = {variant},
                                      .VariantWeights = {1.0f},
                                      .MainEnemyPreview = UnitReference(Soldier),
                                      .MainObjectives = {{KillAll}},
                                      .MainObjectivesHard = {{KillAll}},
                                      .ProgressRequired = 1});
}

PawnCardId FixtureDatabase::AddUnit(std::string name, int attack, int health, UnitOptions options) {
    PawnCardData unit;
    unit.StringId = std::move(name);
    unit.Cost = options.Cost;
    // A single entry, so the unit has stats for one level only.
    unit.StatsForLevel = {{attack, health}};
    unit.InitialFlags = ToBits(options.Flags);
    unit.Keywords = std::move(options.Keywords);
    return AddInPlace(_data->Items.Cards.Units, std::move(unit));
}

SpellEffectId FixtureDatabase::AddEffect(std::string name, std::string_view script, std::string_view targets) {
    // Compiled before the name is registered, so a script cannot cast its own effect by name. If
    // compiling throws, names and records are both unchanged and still match.
    SpellEffect effect{.Script = Compile(script)};
    // One selector fills all four roles, so the hexes highlighted are the ones that may be
    // targeted, with or without reach.
    effect.TargetSelector = effect.HighlightSelector = CompileSelector(targets);
    effect.ReachTargetSelector = effect.ReachHighlightSelector = effect.TargetSelector;
    // Has to go together with the record below. After "blank_spell" at 0, the first effect of a
    // test takes position 1 in both lists.
    _effectNames.push_back(std::move(name));
    return AddInPlace(_data->SpellEffects, std::move(effect));
}

SpellCardId FixtureDatabase::AddSpell(std::string name, std::string_view script, const SpellOptions& options) {
    SpellCardData spell;
    // `AddEffect` gets a copy of the name, which is moved into the card only afterwards.
    spell.Effect = AddEffect(name, script, options.Targets);
    spell.StringId = std::move(name);
    spell.Cost = options.Cost;
    return AddInPlace(_data->Items.Cards.Spells, std::move(spell));
}

SkillId FixtureDatabase::AddSkill(std::string name, std::string_view script, const SpellOptions& options) {
    // Made in a statement of its own, because the initializer below moves `name` away before it
    // reaches `Effect`.
    const SpellEffectId effect = AddEffect(name, script, options.Targets);
    return AddInPlace(_data->Items.HeroSkills, {.StringId = std::move(name), .Cost = options.Cost, .Effect = effect});
}

// These three are added before their scripts are compiled, since a script may name the record that owns it.

KeywordId FixtureDatabase::AddKeyword(std::string name, const std::vector<TriggerText>& triggers) {
    const KeywordId id = AddInPlace(_data->Keywords, {.StringId = std::move(name)});
    // Edits the record in place, so the id handed out above stays good. Without triggers the
    // record simply does nothing.
    Edit(id).Triggers = CompileTriggers(triggers);
    return id;
}

EnviroRuleId FixtureDatabase::AddRule(std::string name, const std::vector<TriggerText>& triggers) {
    const EnviroRuleId id = AddInPlace<EnviroRule>(_data->EnviroRules, {.StringId = std::move(name)});
    Edit(id).Triggers = CompileTriggers(triggers);
    return id;
}

EnhancementId FixtureDatabase::AddEnhancement(std::string name, const std::vector<TriggerText>& triggers) {
    const EnhancementId id = AddInPlace(_data->Items.Enhancements, {.StringId = std::move(name)});
    Edit(id).Triggers = CompileTriggers(triggers);
    return id;
}

SpecialHexId FixtureDatabase::AddSpecialHex(std::string name, SpecialHexData data) {
    // Replaces any id that `data` came with.
    data.StringId = std::move(name);
    return AddInPlace(_data->SpecialHexes, std::move(data));
}

DelayedEffectId FixtureDatabase::AddDelayedEffect(std::string name, std::string_view script) {
    const SpellEffectId effect = AddEffect(name, script);
    return AddInPlace(_data->DelayedEffects, {.StringId = std::move(name), .Effect = effect});
}

ObjectiveId FixtureDatabase::AddObjective(LevelObjectiveDefinition objective) {
    return AddInPlace(_data->Objectives, std::move(objective));
}

Script FixtureDatabase::Compile(std::string_view script) const {
    return Parse(&EffectScriptParser::TryParseScript, script, *_data, _effectNames);
}

SelectorTable FixtureDatabase::CompileSelector(std::string_view selector) const {
    return Parse(&EffectScriptParser::TryParseSelector, selector, *_data, _effectNames);
}

// Slots keep the order of the texts, and an empty list gives no slots.
ScriptTriggers FixtureDatabase::CompileTriggers(const std::vector<TriggerText>& triggers) const {
    ScriptTriggers compiled;
    for (const TriggerText& text : triggers)
        compiled.Slots.push_back({{text.When, text.Mask, text.Keyword, text.Mod}, Compile(text.Script), text.Flag});
    return compiled;
}

// `Upgrades` runs parallel to the cards, one empty set of slots for each. The exhausted cards
// start behind the last card, so none is exhausted: with three cards the start is 3.
Inventory FixtureDatabase::MakeInventory(const std::vector<CardId>& cards) const {
    return {.AvailableCards = cards,
            .Upgrades = std::vector<UpgradeSlots>(cards.size()),
            .ExhaustedStart = static_cast<int>(cards.size()),
            .HeroCard = Hero};
}

} // namespace veyrun
