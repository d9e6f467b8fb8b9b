#pragma once

#include "core/battle/pawns/pawn_flags.h"
#include "core/data/static_data.h"

#include <string>
#include <string_view>
#include <vector>

namespace veyrun {

struct UnitOptions {
    int Cost = 1;
    PawnFlags Flags = PawnFlags::None;
    std::vector<KeywordId> Keywords{};
};

struct SpellOptions {
    int Cost = 1;
    /// The selector of the hexes at which it may be aimed.
    std::string Targets = "board";
};

/// One script of a keyword, a rule or an enhancement.
struct TriggerText {
    ScriptTrigger::Kind When = ScriptTrigger::Kind::StartTurn;
    std::string Script;
    TargetMask Mask = TargetMask::Any;
    Modifier::Kind Mod = Modifier::Kind::Unknown;
    KeywordId Keyword{};
    TriggerFlag Flag = TriggerFlag::None;
};

/// A small game database, installed for as long as this object lives. A test adds the records that it is about, with
/// their scripts as text; scripts can name whatever was added before them. Adding never moves a record, so it is safe
/// in the middle of a battle. A script that does not compile throws.
class FixtureDatabase {
public:
    FixtureDatabase();

    /// For whatever the functions below do not set.
    StaticData& Data() const { return *_data; }
    template <class Record>
    static Record& Edit(TableId<Record> id) {
        return const_cast<Record&>(id.Get());
    }

    PawnCardId AddUnit(std::string name, int attack, int health, UnitOptions options = {});
    /// Scripts can cast the effect by `name`. Spells and skills get an effect of their own name.
    SpellEffectId AddEffect(std::string name, std::string_view script, std::string_view targets = "board");
    SpellCardId AddSpell(std::string name, std::string_view script, const SpellOptions& options = {});
    SkillId AddSkill(std::string name, std::string_view script, const SpellOptions& options = {});
    KeywordId AddKeyword(std::string name, const std::vector<TriggerText>& triggers = {});
    EnviroRuleId AddRule(std::string name, const std::vector<TriggerText>& triggers = {});
    EnhancementId AddEnhancement(std::string name, const std::vector<TriggerText>& triggers = {});
    SpecialHexId AddSpecialHex(std::string name, SpecialHexData data = {});
    DelayedEffectId AddDelayedEffect(std::string name, std::string_view script);
    ObjectiveId AddObjective(LevelObjectiveDefinition objective);

    Script Compile(std::string_view script) const;
    SelectorTable CompileSelector(std::string_view selector) const;
    ScriptTriggers CompileTriggers(const std::vector<TriggerText>& triggers) const;

    /// `Hero` with these cards.
    Inventory MakeInventory(const std::vector<CardId>& cards = {}) const;

    /// "hero": 2 attack, 20 health.
    PawnCardId Hero;
    /// "soldier": 2 attack, 5 health.
    PawnCardId Soldier;
    /// "dummy": no attack, 10 health.
    PawnCardId Dummy;
    /// "archer": a shooter with 2 attack, 3 health.
    PawnCardId Archer;
    /// "kill_all": completed when no enemy is left.
    ObjectiveId KillAll;
    /// "skirmish": the whole board, the hero on (1, 5) against soldiers on (5, 1) and (4, 1), to be won by `KillAll`.
    LevelId Skirmish;

private:
    void AddBlankRecords();
    LevelId AddSkirmish();

    ScopedStaticData _data;
    /// Parallel to the table of spell effects, whose records have no names.
    std::vector<std::string> _effectNames;
};

} // namespace veyrun
