// Actions written for particular bosses and story moments. The script names the moment; a command does the work.

#include "base/log.h"
#include "core/battle/pawns/pawn_systems.h"
#include "core/commands/board/boss_commands.h"
#include "core/commands/display/presentation_commands.h"
#include "core/commands/movement/phase_commands.h"
#include "core/run/game_state.h"
#include "core/run/run_state.h"
#include "core/scripts/actions/script_run.h"

#include <bit>
#include <iterator>

namespace veyrun {
namespace {

/// By the number of bosses already sung to in the run.
constexpr const char* SongDialogues[] = {
    "m_pathfinder_unlock2_path_am",
    "m_pathfinder_unlock4_path_am",
    "m_pathfinder_unlock5_path_am",
};

void MarkBossSing(ScriptRun& run, const ActionArgs& /*args*/) {
    // Set before the early return below, so a copy of the state records the moment too, although
    // it starts no dialogue.
    run.State.BossSingTriggered = true;
    // The run belongs to the main thread, and a copy's dialogue would never be shown.
    const RoguelikeRunState* currentRun = run.State.IsDisplayed() ? GameState::CurrentRun.get() : nullptr;
    // Null for two reasons: the state is not the displayed one, or no run is under way.
    if (!currentRun) return;
    // Each set bit is one boss sung to, so the count picks the next dialogue: an empty mask gives
    // 0 and the first entry, and a mask of binary 101 gives 2 and the third. The cast is needed
    // because `std::popcount` accepts only unsigned types.
    const int songs = std::popcount(static_cast<unsigned>(currentRun->BossesSangToMask));
    // With three or more bosses in the mask the table is used up and no dialogue starts.
    if (songs < std::ssize(SongDialogues)) run.Add<StartDialogueCommand>(SongDialogues[songs]);
}

void Sing(ScriptRun& run, const ActionArgs& args) {
    for (Pawn* pawn : run.Pawns(args.Selector)) {
        if (!pawn->HasFlagAny(PawnFlags::ImmuneToSing)) run.Add<SingCommand>(*pawn);
    }
}

// Uses only the first hex of the selector. DoLFlame is handed the main command list instead of
// returning a command to add.
void LivingFlame(ScriptRun& run, const ActionArgs& args) {
    if (const auto hex = run.FirstHex(args.Selector)) LFlame::DoLFlame(run.State, *hex, run.Commands().Main);
}

void RegisterBossParts(ScriptRun& run, const ActionArgs& args) {
    // Created ahead of the loop, so the context exists afterwards even if the selector holds no
    // pawn. Registration acts on the state at once, without a command.
    BossContext& boss = run.State.CreateBossContextIfMissing();
    for (Pawn* pawn : run.Pawns(args.Selector))
        boss.RegisterBossPart(run.State, *pawn, run.Int(args.Arg1));
}

// Serves both the death and the attack of a part. The command gets only the number from Arg1; no
// pawn is looked up here.
template <class Command>
void ForBossPart(ScriptRun& run, const ActionArgs& args) {
    run.Add<Command>(run.Int(args.Arg1));
}

void BossFinalDeath(ScriptRun& run, const ActionArgs& /*args*/) {
    run.Add<BossFinalDeathCommand>();
}

void TwinCharge(ScriptRun& run, const ActionArgs& args) {
    run.Add<ValleyEliteTwinChargeCommand>(PawnCardId(args.Arg1), args.Arg2);
}

void SwampBossHunt(ScriptRun& run, const ActionArgs& args) {
    const SelectorContextValues& points = run.Context.Values;
    // The hunt takes its hexes and direction from the event's context, not from the script's
    // arguments. A missing direction is logged, while a missing pawn on Self just ends the action
    // quietly.
    if (points.Direction == Direction::None) {
        LogError("Builtin_SwampBoss_Hunt tried to run with no valid direction");
    } else if (Pawn* boss = run.PawnAt(points.Self)) {
        run.Add<TransactionCommand>(
            MakeCommand<SwampBossHuntCommand>(*boss, points.Target, points.Direction, PawnVFXId(args.Arg1)));
    }
}

// Gives Test1 an entry in the table, so the action has a handler that leaves the run untouched.
void DoNothing(ScriptRun& /*run*/, const ActionArgs& /*args*/) {}

constexpr ActionHandler BossHandlers[] = {
    {ActionType::MarkBossSing, MarkBossSing},
    {ActionType::Builtin_Sing, Sing},
    {ActionType::Builtin_LFlame, LivingFlame},
    {ActionType::Builtin_Shama_Spawn, RegisterBossParts},
    {ActionType::Builtin_Shama_P1_Death, ForBossPart<BossPartDeathCommand>},
    {ActionType::Builtin_Shama_P1_Attack, ForBossPart<BossPartAttackCommand>},
    {ActionType::Builtin_Shama_P2_Death, BossFinalDeath},
    {ActionType::Builtin_ValleyElite_TwinCharge, TwinCharge},
    {ActionType::Builtin_SwampBoss_Hunt, SwampBossHunt},
    {ActionType::Test1, DoNothing},
};

} // namespace

std::span<const ActionHandler> BossActions() {
    return BossHandlers;
}

} // namespace veyrun
