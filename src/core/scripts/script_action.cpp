/*
 * Gives action types their printable names, tells the types that only show something from the
 * rest, and maps slot numbers to argument fields. The name table is indexed by the enum's numeric
 * value, so the two lists must keep the same order. Reading and writing a slot share one lookup,
 * which yields null outside 0 to 5; the reader turns that into 0 and the writer drops the value.
 */
#include "core/scripts/script_action.h"

#include "base/log.h"

#include <array>
#include <fmt/format.h>

namespace veyrun {
namespace {

// `Push` has the value 1 and so finds its name at position 1. An enumerator inserted midway needs
// its name at the same place, or the types after it print a neighbour's name.
constexpr std::array<std::string_view, 109> ActionTypeNames{
    "PrintInt",
    "Push",
    "PushBatch",
    "PushUntilCollide",
    "PushUntilCollideBatch",
    "PushUntilBlocked",
    "Rotate",
    "RotateTowards",
    "RotateAndTryPushTowards",
    "AddKeyword",
    "RemoveKeyword",
    "AddModifierStacks",
    "RemoveModifierStacks",
    "ClearModifierStacks",
    "Damage",
    "DamageTriggeringSlay",
    "DamageAndApply",
    "DamageAndIfKillCast",
    "DamageAndFatigue",
    "DamageAndOverkill",
    "Attack",
    "AttackCleave",
    "Kill",
    "KillNoFarewell",
    "Summon",
    "SummonForce",
    "SummonUpgraded",
    "SummonNeutral",
    "SummonNeutralForce",
    "SummonEnemy",
    "SummonAttachment",
    "SpawnDelayed",
    "RemoveDelayed",
    "Drain",
    "DrainAndIfKill",
    "Heal",
    "AddAttackOnlyBonus",
    "ModStats",
    "ModStatsPermanent",
    "ModSpellCostPermanent",
    "SetValue",
    "TryMoveOrCastIfOccupied",
    "MoveNearestAndCastIfOccupied",
    "MoveForwardUntilBlocked",
    "Swap",
    "SwapWithRotations",
    "Shape",
    "ShapeForPlayer",
    "ClearShape",
    "AddMana",
    "Exhaust",
    "CreateSpecialHex",
    "RemoveSpecialHex",
    "DisableShrine",
    "CreateEmber",
    "IncObjectiveHex",
    "DecObjectiveHex",
    "CastSpell",
    "CastSpellFrom",
    "CastRandom",
    "SpawnRandom",
    "SetFlag",
    "ClearFlag",
    "SetHexFlag",
    "ClearHexFlag",
    "SetPlayerFlag",
    "ClearPlayerFlag",
    "AddCounter",
    "AddEnviroRule",
    "RemoveEnviroRule",
    "PhaseOut",
    "PhaseOutForce",
    "PhaseOutToNearby",
    "Entomb",
    "EntombForce",
    "CompleteAchievement",
    "IncAchievementCounter",
    "AddSpellPower",
    "VFX",
    "VFXDir",
    "PushUp",
    "Highlight",
    "HighlightEnh",
    "AddCardEnemy",
    "AddCardEnemy2",
    "Activate",
    "ShowEntombTutorial",
    "Prevent",
    "RepeatLastSpell",
    "ClearUnstableOnSpells",
    "ClearUnstableOnSpellsInHand",
    "MoveTowards",
    "ChargeAt",
    "ChargeAtAndAttack",
    "StartDialogue",
    "Delay",
    "HideEnemyPanel",
    "HideUnit",
    "MarkBossSing",
    "RunConditional",
    "Builtin_LFlame",
    "Builtin_Shama_Spawn",
    "Builtin_Shama_P1_Death",
    "Builtin_Shama_P1_Attack",
    "Builtin_Shama_P2_Death",
    "Builtin_ValleyElite_TwinCharge",
    "Builtin_SwampBoss_Hunt",
    "Builtin_Sing",
    "Test1",
};
// Compares sizes only: swapped names still compile, and as the length is written out above, one
// name too few leaves an empty last entry. It also relies on `Test1` staying the last enumerator.
static_assert(ActionTypeNames.size() == static_cast<std::size_t>(ScriptAction::ActionType::Test1) + 1);

} // namespace

std::string ToString(ScriptAction::ActionType type) {
    // A negative type wraps to a huge index, so -1 fails the bound check and prints as its number.
    const auto index = static_cast<std::size_t>(type);
    return index < ActionTypeNames.size() ? std::string(ActionTypeNames[index])
                                          : fmt::format("{}", static_cast<int>(type));
}

bool OnlyShows(ScriptAction::ActionType type) {
    using enum ScriptAction::ActionType;
    switch (type) {
    case CompleteAchievement:
    case VFX:
    case VFXDir:
    case Highlight:
    case HighlightEnh:
    case PrintInt:
    case ShowEntombTutorial:
    case StartDialogue:
    case Delay:
    case HideEnemyPanel: return true;
    // A new type counts as acting until it is listed above. Listing one that changes the state
    // could make `ScriptEngine::Run` skip it where nobody shows the state.
    default: return false;
    }
}

namespace {

// `Arguments` is deduced as const for the reader and non-const for the writer, so one switch
// returns `const int*` or `int*`.
template <class Arguments>
auto* SlotOf(Arguments& args, int slot) {
    switch (slot) {
    case 0: return &args.Selector;
    case 1: return &args.Arg1;
    case 2: return &args.Arg2;
    case 3: return &args.Arg3;
    case 4: return &args.Arg4;
    case 5: return &args.Arg5;
    // The cast gives null the same pointer type as the other returns, which the deduced return
    // type requires.
    default: LogError("ERROR: requested arg {}", slot); return static_cast<decltype(&args.Arg1)>(nullptr);
    }
}

} // namespace

int ScriptAction::ActionArguments::operator[](int slot) const {
    const int* value = SlotOf(*this, slot);
    return value ? *value : 0;
}

void ScriptAction::ActionArguments::Set(int slot, int value) {
    if (int* field = SlotOf(*this, slot)) *field = value;
}

} // namespace veyrun
