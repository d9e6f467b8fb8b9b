#pragma once

#include <string>

namespace veyrun {

/// One statement of a compiled script: what to do, and six slots whose meaning depends on the type.
struct ScriptAction {
    enum class ActionType {
        PrintInt,
        Push,
        PushBatch,
        PushUntilCollide,
        PushUntilCollideBatch,
        PushUntilBlocked,
        Rotate,
        RotateTowards,
        RotateAndTryPushTowards,
        AddKeyword,
        RemoveKeyword,
        AddModifierStacks,
        RemoveModifierStacks,
        ClearModifierStacks,
        Damage,
        DamageTriggeringSlay,
        DamageAndApply,
        DamageAndIfKillCast,
        DamageAndFatigue,
        DamageAndOverkill,
        Attack,
        AttackCleave,
        Kill,
        KillNoFarewell,
        Summon,
        SummonForce,
        SummonUpgraded,
        SummonNeutral,
        SummonNeutralForce,
        SummonEnemy,
        SummonAttachment,
        SpawnDelayed,
        RemoveDelayed,
        Drain,
        DrainAndIfKill,
        Heal,
        AddAttackOnlyBonus,
        ModStats,
        ModStatsPermanent,
        ModSpellCostPermanent,
        SetValue,
        TryMoveOrCastIfOccupied,
        MoveNearestAndCastIfOccupied,
        MoveForwardUntilBlocked,
        Swap,
        SwapWithRotations,
        Shape,
        ShapeForPlayer,
        ClearShape,
        AddMana,
        Exhaust,
        CreateSpecialHex,
        RemoveSpecialHex,
        DisableShrine,
        CreateEmber,
        IncObjectiveHex,
        DecObjectiveHex,
        CastSpell,
        CastSpellFrom,
        CastRandom,
        SpawnRandom,
        SetFlag,
        ClearFlag,
        SetHexFlag,
        ClearHexFlag,
        SetPlayerFlag,
        ClearPlayerFlag,
        AddCounter,
        AddEnviroRule,
        RemoveEnviroRule,
        PhaseOut,
        PhaseOutForce,
        PhaseOutToNearby,
        Entomb,
        EntombForce,
        CompleteAchievement,
        IncAchievementCounter,
        AddSpellPower,
        VFX,
        VFXDir,
        PushUp,
        Highlight,
        HighlightEnh,
        AddCardEnemy,
        AddCardEnemy2,
        Activate,
        ShowEntombTutorial,
        Prevent,
        RepeatLastSpell,
        ClearUnstableOnSpells,
        ClearUnstableOnSpellsInHand,
        MoveTowards,
        ChargeAt,
        ChargeAtAndAttack,
        StartDialogue,
        Delay,
        HideEnemyPanel,
        HideUnit,
        MarkBossSing,
        RunConditional,
        Builtin_LFlame,
        Builtin_Shama_Spawn,
        Builtin_Shama_P1_Death,
        Builtin_Shama_P1_Attack,
        Builtin_Shama_P2_Death,
        Builtin_ValleyElite_TwinCharge,
        Builtin_SwampBoss_Hunt,
        Builtin_Sing,
        Test1,
    };

    /// Most slots hold an index into one of the script's value tables; some hold a record id, flag bits or a number.
    struct ActionArguments {
        int Selector = 0;
        int Arg1 = 0;
        int Arg2 = 0;
        int Arg3 = 0;
        int Arg4 = 0;
        int Arg5 = 0;
        std::string String{};

        /// Slot 0 is `Selector`, 1 to 5 are `Arg1` to `Arg5`. Any other slot is logged; it reads 0 and takes nothing.
        int operator[](int slot) const;
        void Set(int slot, int value);
    };

    ActionType Type = ActionType::PrintInt;
    ActionArguments Args{};
};

/// The type's name, or its number when it has none.
std::string ToString(ScriptAction::ActionType type);

/// Whether an action of the type only shows something or only asks to be shown: it makes nothing but commands that are
/// made only where the run is shown, and changes nothing of the state or of the event but what a prediction records.
/// A conditional is not such an action of itself: its blocks decide.
bool OnlyShows(ScriptAction::ActionType type);

} // namespace veyrun
