#pragma once

#include "core/battle/pawns/modifiers.h"
#include "core/battle/target_filter.h"
#include "core/data/ids.h"
#include "core/scripts/script.h"
#include "core/scripts/trigger_kinds.h"

#include <cstddef>
#include <initializer_list>
#include <utility>
#include <vector>

namespace veyrun {

/// The battle event that a script of a keyword, an environmental rule or an enhancement waits for.
struct ScriptTrigger {
    enum class Kind {
        StartTurn,
        EndTurn,
        NewStyleKeywordAdded,
        NewStyleKeywordRemoved,
        BeforeHeal,
        Healed,
        UnitCreated,
        Summoned,
        AfterSummoned,
        AllySummoned,
        EnemySummoned,
        Pushed,
        Collision,
        BeforeDamageDone,
        DamageDone,
        AfterDamageDone,
        BeforeDamageTaken,
        DamageTaken,
        AfterDamageTaken,
        AnyMove,
        AllyMove,
        EnemyMove,
        BeforeCommandedMove,
        AfterCommandedMove,
        CommandedMove,
        CommandedRotateInPlace,
        ForcedMove,
        AttackOrder,
        BeforeAttack,
        Attack,
        Shoot,
        BeforeAttacked,
        Attacked,
        EnterAllyHex,
        LeaveAllyHex,
        EnterEnemyHex,
        LeaveEnemyHex,
        GameStart,
        HexShaped,
        Kill,
        Death,
        BeforePlayerSpellCast,
        PlayerSpellCast,
        EnemySpellCast,
        UnitCast,
        AnyAction,
        Added,
        Removed,
        GainedStacks,
        LostStacks,
        LostAllStacks,
        Overheal,
        Empower,
        FirstPlayerSkillUsed,
        LastPlayerSkillUsed,
        PlayerSkillUsed,
        PlayerHexCleared,
        HexShapeRemoved,
        HexConverted,
        EmberCreated,
        EmberDestroyed,
        EmberConsumed,
        ConsumesEmber,
        DestroysEmber,
        OnSing,
        Outsmart,
        NotOutsmart,
        Count,
    };

    Kind Type = Kind::StartTurn;
    /// The sides it fires for, always as seen by player `One`.
    veyrun::TargetMask TargetMask{};
    /// The keyword watched by `NewStyleKeywordAdded` and `NewStyleKeywordRemoved`.
    KeywordId NewStyleKeyword{};
    /// The modifier watched by `GainedStacks`, `LostStacks` and `LostAllStacks`.
    Modifier::Kind Mod{};
};

static_assert(static_cast<std::size_t>(ScriptTrigger::Kind::Count) == TriggerKinds::Count);

/// Labels a keyword's script so that the `activate` action can run it again.
enum class TriggerFlag {
    None,
    Awake,
    Farewell,
    Advance,
    Outsmart,
    Slay,
    StartTurn,
    EndTurn,
    Attack,
    SpellCast,
    Anger,
    Trait,
    Attacked,
};

struct ScriptAndTrigger {
    ScriptTrigger Trigger;
    veyrun::Script Script;
    TriggerFlag Flag = TriggerFlag::None;
};

/// Scripts in declaration order, together with the kinds of trigger that they wait for: events fire far more often
/// than a pawn's keywords have a script for them, and most of them pass a keyword by after one look.
class TriggerSlots {
public:
    TriggerSlots() = default;
    TriggerSlots(std::initializer_list<ScriptAndTrigger> slots) {
        for (const ScriptAndTrigger& slot : slots)
            push_back(slot);
    }

    void push_back(ScriptAndTrigger slot) {
        _kinds.Add(static_cast<std::size_t>(slot.Trigger.Type));
        _slots.push_back(std::move(slot));
    }

    /// Whether any of the scripts waits for `kind`.
    bool Watches(ScriptTrigger::Kind kind) const { return _kinds.Has(static_cast<std::size_t>(kind)); }
    const TriggerKinds& Kinds() const { return _kinds; }

    auto begin() const { return _slots.begin(); }
    auto end() const { return _slots.end(); }
    std::size_t size() const { return _slots.size(); }
    bool empty() const { return _slots.empty(); }
    const ScriptAndTrigger& operator[](std::size_t index) const { return _slots[index]; }
    const ScriptAndTrigger& at(std::size_t index) const { return _slots.at(index); }

private:
    std::vector<ScriptAndTrigger> _slots;
    TriggerKinds _kinds;
};

/// The scripts that a keyword, an environmental rule or an enhancement carries, in declaration order.
struct ScriptTriggers {
    using ScriptAndTrigger = veyrun::ScriptAndTrigger;

    TriggerSlots Slots;
};

/// The event that a script of a special hex waits for.
enum class SpecialHexTrigger {
    Enter,
    EnterAdjacent,
    Leave,
    BeforeSpellCast,
    SpellCast,
    Summon,
    Death,
    Disable,
    EndTurn,
    EndTurnPlayer,
    EndTurnEnemy,
    EndTurnNeutral,
    Created,
};

} // namespace veyrun
