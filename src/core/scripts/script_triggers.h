#pragma once

#include "core/battle/pawns/modifiers.h"
#include "core/battle/target_filter.h"
#include "core/data/ids.h"
#include "core/scripts/script.h"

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

/// The scripts that a keyword, an environmental rule or an enhancement carries, in declaration order.
struct ScriptTriggers {
    struct ScriptAndTrigger {
        ScriptTrigger Trigger;
        veyrun::Script Script;
        TriggerFlag Flag = TriggerFlag::None;
    };

    std::vector<ScriptAndTrigger> Slots;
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
