#include "core/commands/command_queue.h"

#include "base/random.h"
#include "core/commands/display/presentation_commands.h"
#include "core/commands/runaway_guard.h"
#include "support/core/shown_battle_test.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <utility>

namespace veyrun {
namespace {

/// Writes its name when it executes, when it is shown and each time it is polled, and takes a number of polls to
/// complete.
class Probe final : public IGameCommand {
public:
    struct Trace {
        std::string Executed;
        std::string Shown;
        std::string Polled;
    };

    Probe(Trace& trace, char name) : _trace(trace), _name(name) {}

    void Execute(BattleState&, CommandContext& ctx) override {
        _trace.Executed += _name;
        if (OnExecute) OnExecute(ctx);
    }
    void BeginEffects(PresenterManagers&) override { _trace.Shown += _name; }
    bool EffectsCompleted(PresenterManagers&) override {
        _trace.Polled += _name;
        return --PollsLeft <= 0;
    }

    std::function<void(CommandContext&)> OnExecute;
    int PollsLeft = 0;

private:
    Trace& _trace;
    char _name;
};

class Queue : public ShownBattleTest {
protected:
    std::unique_ptr<Probe> Make(char name, std::function<void(CommandContext&)> onExecute = {}) {
        auto probe = MakeCommand<Probe>(Trace, name);
        probe->OnExecute = std::move(onExecute);
        return probe;
    }
    std::unique_ptr<Probe> Slow(char name, int polls) {
        auto probe = Make(name);
        probe->PollsLeft = polls;
        return probe;
    }
    void SetUp() override { Shown(); }

    /// Runs an action alone, as the search does on a state that nobody shows and as the battle does on a shown one.
    static void RunAction(BattleState& state, CommandPtr action) {
        if (state.Unseen) {
            state.CommandQueue.ExecuteUnshown(
                {&action, 1}, [](BattleState&) {}, state);
        } else {
            state.CommandQueue.PushTransaction(std::move(action));
            state.CommandQueue.Execute(state);
        }
    }

    Probe::Trace Trace;
    CommandDisplayDispatcher& Dispatcher = Scene.Playback.Dispatcher;
};

TEST_F(Queue, EachWayOfSchedulingHasItsPlace) {
    State.CommandQueue.Push(Make('a', [&](CommandContext& ctx) {
        ctx.ScheduleEndOfQueue(Make('y', [&](CommandContext& last) { last.ScheduleEndOfQueue(Make('z')); }));
        ctx.Schedule(Make('h'));
        ctx.ScheduleImmediately(Make('e', [&](CommandContext& next) { next.ScheduleImmediately(Make('E')); }));
        ctx.ScheduleImmediately(Make('f'));
        ctx.ScheduleSimultanousWithCurrent(
            Make('b', [&](CommandContext& member) { member.ScheduleSimultanousWithCurrent(Make('d')); }));
        ctx.ScheduleSimultanousWithCurrent(Make('c'));
        ctx.ScheduleTransaction(CommandList());
    }));
    CommandList executed = Run(Make('g'));

    EXPECT_EQ(Trace.Executed, "abcdeEfghyz");
    EXPECT_EQ(executed.size(), 8u) << "a to d are one group";
    Show(std::move(executed));
    EXPECT_EQ(Trace.Shown, Trace.Executed);
}

TEST_F(Queue, ATransactionResolvesWhollyBeforeWhatFollows) {
    State.CommandQueue.PushTransaction(Make('a', [&](CommandContext& ctx) {
        ctx.ScheduleEndOfQueue(Make('e'));
        ctx.ScheduleTransaction(Make('c', [&](CommandContext& inner) { inner.ScheduleEndOfQueue(Make('d')); }));
        // Enough direct pushes to move the list that is being walked.
        for (int i = 0; i < 40; ++i)
            State.CommandQueue.Push(MakeCommand<IGameCommand>());
        State.CommandQueue.Push(Make('b'));
        ctx.ScheduleSimultanousWithCurrent(Make('A'));
    }));
    Show(Run(Make('f')));

    EXPECT_EQ(Trace.Executed, "aAbcdef");
    EXPECT_EQ(Trace.Shown, "aAbcdef");
}

TEST_F(Queue, ARunThatNobodyShowsKeepsTheOrderWithoutMakingGroups) {
    for (const bool unseen : {false, true}) {
        SCOPED_TRACE(unseen);
        Trace = {};
        const auto copy = State.Copy();
        copy->Unseen = unseen;
        copy->CommandQueue.Push(Make('a', [&](CommandContext& ctx) {
            ctx.ScheduleSimultanousWithCurrent(Make('b', [&](CommandContext& member) {
                member.ScheduleSimultanousWithCurrent(Make('d'));
                member.ScheduleImmediately(Make('f'));
            }));
            ctx.ScheduleSimultanousWithCurrent(
                Make('c', [&](CommandContext& member) { member.ScheduleTransactionImmediately(Make('g')); }));
            ctx.ScheduleImmediately(Make('e'));
            ctx.Schedule(Make('i'));
        }));
        copy->CommandQueue.Push(Make('h'));
        const CommandList executed = copy->CommandQueue.Execute(*copy);

        EXPECT_EQ(Trace.Executed, "abcdefghi");
        // Unshown, the members stand in the list behind the command that they joined.
        EXPECT_EQ(executed.size(), unseen ? 9u : 6u);
    }
}

TEST_F(Queue, ActionsThatNobodyShowsRunAsTheirTransactionsAndTheCommandBehindThemWould) {
    static decltype(this) test = nullptr;
    test = this;
    // Like the end of an action that ends the battle, it pushes what must still run in the same call.
    const auto closing = [](BattleState& state) {
        test->Trace.Executed += 'f';
        state.CommandQueue.PushLast(test->Make('h'));
        state.CommandQueue.Push(test->Make('g', [](CommandContext& ctx) { ctx.ScheduleEndOfQueue(test->Make('i')); }));
    };
    for (const bool unseen : {false, true}) {
        SCOPED_TRACE(unseen);
        Trace = {};
        const auto copy = State.Copy();
        copy->Unseen = unseen;
        std::optional<CommandMemory::RunRoom> room;
        if (unseen) room.emplace();
        std::array<CommandPtr, 2> actions{Make('a',
                                               [&](CommandContext& ctx) {
                                                   ctx.ScheduleEndOfQueue(Make('c'));
                                                   copy->CommandQueue.Push(Make('b'));
                                               }),
                                          Make('d', [&](CommandContext& ctx) { ctx.Schedule(Make('e')); })};
        if (unseen) {
            ASSERT_TRUE(copy->CommandQueue.Idle());
            copy->CommandQueue.ExecuteUnshown(actions, closing, *copy);
        } else {
            for (CommandPtr& action : actions)
                copy->CommandQueue.PushTransaction(std::move(action));
            copy->CommandQueue.Push(Step([&](BattleState& state, CommandContext&) { closing(state); }));
            EXPECT_EQ(copy->CommandQueue.Execute(*copy).size(), 6u);
        }

        EXPECT_EQ(Trace.Executed, "abcdefghi");
        EXPECT_TRUE(copy->CommandQueue.Idle());
    }
}

// An unshown action keeps its steps as values, transactions included, so every way of scheduling must still land
// where it does in a run that is shown.
TEST_F(Queue, AnActionThatNobodyShowsKeepsEachWayOfSchedulingInItsPlace) {
    for (const bool unseen : {false, true}) {
        SCOPED_TRACE(unseen);
        Trace = {};
        const auto copy = State.Copy();
        copy->Unseen = unseen;
        BattleState& state = *copy;
        std::optional<CommandMemory::RunRoom> room;
        if (unseen) room.emplace();
        CommandPtr action = Make('a', [&](CommandContext& ctx) {
            ctx.ScheduleEndOfQueue(Make('y', [&](CommandContext& last) { last.ScheduleEndOfQueue(Make('z')); }));
            ctx.Schedule(Make('h'));
            ctx.ScheduleImmediately(Make('e', [&](CommandContext& next) { next.ScheduleImmediately(Make('E')); }));
            ctx.ScheduleTransactionImmediately(MakeCommandList(Make('f',
                                                                    [&](CommandContext& inner) {
                                                                        inner.ScheduleEndOfQueue(Make('F'));
                                                                        // Enough to outgrow the level's own room.
                                                                        for (int i = 0; i < 40; ++i)
                                                                            state.CommandQueue.Push(
                                                                                MakeCommand<IGameCommand>());
                                                                        state.CommandQueue.Push(Make('G'));
                                                                    }),
                                                               Make('g')));
            ctx.ScheduleSimultanousWithCurrent(
                Make('b', [&](CommandContext& member) { member.ScheduleSimultanousWithCurrent(Make('d')); }));
            ctx.ScheduleSimultanousWithCurrent(Make('c'));
            ctx.ScheduleTransaction(Make('i', [&](CommandContext& inner) { inner.ScheduleImmediately(Make('j')); }));
            ctx.ScheduleTransaction(CommandList());
        });
        RunAction(state, std::move(action));

        EXPECT_EQ(Trace.Executed, "abcdeEfgGFhijyz");
        EXPECT_TRUE(copy->CommandQueue.Idle());
    }
}

// A group made by the rules, such as the lifts of a push, may stand among a command's simultaneous commands; it takes
// in what its own members schedule with them before the next of those, shown or not, and so does a group within it.
TEST_F(Queue, AGroupAmongSimultaneousCommandsTakesInWhatItsMembersScheduleWithThem) {
    for (const bool unseen : {false, true}) {
        SCOPED_TRACE(unseen);
        Trace = {};
        const auto copy = State.Copy();
        copy->Unseen = unseen;
        std::optional<CommandMemory::RunRoom> room;
        if (unseen) room.emplace();
        CommandPtr action = Make('a', [&](CommandContext& ctx) {
            ctx.ScheduleSimultanousWithCurrent(MakeCommand<SimultaneousCommandGroup>(MakeCommandList(
                Make('b', [&](CommandContext& member) { member.ScheduleSimultanousWithCurrent(Make('d')); }),
                MakeCommand<SimultaneousCommandGroup>(
                    Make('c', [&](CommandContext& member) { member.ScheduleSimultanousWithCurrent(Make('C')); })))));
            ctx.ScheduleSimultanousWithCurrent(Make('e'));
        });
        RunAction(*copy, std::move(action));

        EXPECT_EQ(Trace.Executed, "abcCde");
    }
}

/// Commands that schedule children in every way there is, each child's ways drawn from its name, so that a run gives
/// the same commands whatever order it executes them in; each writes its name as it executes.
class Scheduling {
public:
    Scheduling(std::uint32_t seed, std::string& trace) : _seed(seed), _trace(trace) {}

    CommandPtr Make(const std::string& name) {
        return Step([this, name](BattleState& state, CommandContext& ctx) { Run(name, state, ctx); });
    }

private:
    void Run(const std::string& name, BattleState& state, CommandContext& ctx) {
        _trace += name + ' ';
        if (name.size() > 4) return;
        std::uint32_t hash = _seed;
        for (const char letter : name)
            hash = hash * 31 + static_cast<std::uint8_t>(letter);
        Random random(hash | 1);
        const int children = random.NextInt(4);
        for (int child = 0; child < children; ++child) {
            const std::string first = name + static_cast<char>('a' + 2 * child);
            const std::string second = name + static_cast<char>('b' + 2 * child);
            switch (random.NextInt(12)) {
            case 0: ctx.Schedule(Make(first)); break;
            case 1: ctx.ScheduleImmediately(Make(first)); break;
            case 2: ctx.ScheduleImmediately(MakeCommandList(Make(first), Make(second))); break;
            case 3: ctx.ScheduleSimultanousWithCurrent(Make(first)); break;
            case 4: ctx.ScheduleSimultanousWithCurrent(MakeCommandList(Make(first), Make(second))); break;
            case 5:
                ctx.ScheduleSimultanousWithCurrent(
                    MakeCommand<SimultaneousCommandGroup>(MakeCommandList(Make(first), Make(second))));
                break;
            case 6: ctx.ScheduleTransaction(MakeCommandList(Make(first), Make(second))); break;
            case 7: ctx.ScheduleTransaction(Make(first)); break;
            case 8: ctx.ScheduleTransactionImmediately(MakeCommandList(Make(first), Make(second))); break;
            case 9: ctx.ScheduleEndOfQueue(Make(first)); break;
            case 10: state.CommandQueue.Push(Make(first)); break;
            default: state.CommandQueue.PushLast(Make(first)); break;
            }
        }
    }

    std::uint32_t _seed;
    std::string& _trace;
};

// Every way of scheduling, nested in every other, lands where it does in a run that is shown.
TEST_F(Queue, AnActionThatNobodyShowsRunsWhatItSchedulesInTheOrderOfAShownOne) {
    int longest = 0;
    for (std::uint32_t seed = 1; seed <= 300; ++seed) {
        std::string traces[2];
        for (const bool unseen : {false, true}) {
            const auto copy = State.Copy();
            copy->Unseen = unseen;
            Scheduling scheduling(seed, traces[unseen]);
            CommandPtr action = scheduling.Make("a");
            RunAction(*copy, std::move(action));
            EXPECT_TRUE(copy->CommandQueue.Idle());
        }
        EXPECT_EQ(traces[1], traces[0]) << "seed " << seed;
        longest = std::max(longest, static_cast<int>(std::ranges::count(traces[0], ' ')));
    }
    // The schedules reach deep enough to nest every way in the others.
    EXPECT_GT(longest, 40);
}

// Fatigue that takes a pawn's last health sets off the check for its death, which belongs to the transaction of the
// stacks: the pawn is gone before the command scheduled behind them.
TEST_F(Queue, ATransactionOfOneRuleStepResolvesWhatTheStepSetsOffBeforeWhatFollows) {
    const PawnHandle placed = Place(Db.Soldier, Two, {3, 3}).Handle;
    Scene.Adopt(SharedState);
    for (const bool unseen : {false, true}) {
        const auto copy = State.Copy();
        copy->Unseen = unseen;
        Pawn& pawn = *placed.Get(*copy);
        bool inPlayBehind = true;
        RunAction(*copy, Make('a', [&](CommandContext& ctx) {
            ctx.ScheduleTransactionImmediately(RuleStep::AddStacks(pawn, Modifier::Kind::Fatigue, 99, nullptr));
            ctx.Schedule(Make('b', [&](CommandContext&) { inPlayBehind = pawn.IsInPlay(); }));
        }));
        EXPECT_FALSE(inPlayBehind) << (unseen ? "unseen" : "shown");
        EXPECT_TRUE(copy->CommandQueue.Idle());
    }
    EXPECT_EQ(Trace.Executed, "abab");
}

// A death that a check finds is processed where the check schedules its kill, shown or not: right behind the check
// where it stands alone in its level, and behind the others where it executes among simultaneous commands or in a
// group, which take in the kill after their other members.
TEST_F(Queue, AKillStandsWhereTheCheckThatFoundTheDeathSchedulesIt) {
    enum class Check { Alone, AmongSimultaneous, InAGroup };
    const PawnHandle placed = Place(Db.Soldier, Two, {3, 3}).Handle;
    Scene.Adopt(SharedState);
    for (const auto& [check, inPlayBehind] : {std::pair{Check::Alone, false}, std::pair{Check::AmongSimultaneous, true},
                                              std::pair{Check::InAGroup, true}}) {
        for (const bool unseen : {false, true}) {
            SCOPED_TRACE(::testing::Message() << static_cast<int>(check) << (unseen ? " unseen" : " shown"));
            const auto copy = State.Copy();
            copy->Unseen = unseen;
            Pawn& pawn = *placed.Get(*copy);
            pawn.Health = 0;
            std::optional<bool> seenBehind;
            RunAction(*copy, Make('a', [&](CommandContext& ctx) {
                const auto makeCheck = [&] { return RuleStep::CheckDeath(pawn, DamageInstance(), nullptr); };
                CommandPtr behind = Make('b', [&](CommandContext&) { seenBehind = pawn.IsInPlay(); });
                switch (check) {
                case Check::Alone:
                    ctx.Schedule(makeCheck);
                    ctx.Schedule(std::move(behind));
                    break;
                case Check::AmongSimultaneous:
                    ctx.ScheduleSimultanousWithCurrent(MakeCommandList(makeCheck().MakeCommand(), std::move(behind)));
                    break;
                case Check::InAGroup:
                    ctx.Schedule(MakeCommand<SimultaneousCommandGroup>(
                        MakeCommandList(makeCheck().MakeCommand(), std::move(behind))));
                    break;
                }
            }));
            EXPECT_EQ(seenBehind, inPlayBehind);
            EXPECT_FALSE(pawn.IsInPlay());
            EXPECT_TRUE(copy->CommandQueue.Idle());
        }
    }
}

// The dead leave the table of ids only once their level has run out, shown or not: what the level runs after the
// kill, however late it was scheduled, still finds the dead pawn by its handle.
TEST_F(Queue, ADeadPawnResolvesUntilItsLevelHasRunOut) {
    const PawnHandle placed = Place(Db.Soldier, Two, {3, 3}).Handle;
    Scene.Adopt(SharedState);
    for (const bool unseen : {false, true}) {
        SCOPED_TRACE(unseen ? "unseen" : "shown");
        const auto copy = State.Copy();
        copy->Unseen = unseen;
        Pawn& pawn = *placed.Get(*copy);
        pawn.Health = 0;
        std::optional<bool> foundLater;
        RunAction(*copy, Make('a', [&](CommandContext& ctx) {
            ctx.Schedule([&] { return RuleStep::CheckDeath(pawn, DamageInstance(), nullptr); });
            ctx.Schedule(Make('b', [&](CommandContext& behind) {
                behind.Schedule(Make('c', [&](CommandContext&) { foundLater = placed.Get(*copy) != nullptr; }));
            }));
        }));
        EXPECT_FALSE(pawn.IsInPlay());
        EXPECT_EQ(foundLater, true);
        EXPECT_EQ(placed.Get(*copy), nullptr);
        EXPECT_TRUE(copy->CommandQueue.Idle());
    }
}

// A command of a run that nobody shows may run an action on another such state; each run keeps its own levels.
TEST_F(Queue, AnUnshownRunWithinAnotherKeepsTheOuterOnesSteps) {
    const auto outer = State.Copy();
    const auto inner = State.Copy();
    outer->Unseen = inner->Unseen = true;
    RunAction(*outer, Make('a', [&](CommandContext& ctx) {
        ctx.Schedule(Make('c'));
        RunAction(*inner, Make('x', [&](CommandContext& within) { within.Schedule(Make('y')); }));
        ctx.ScheduleImmediately(Make('b'));
    }));
    EXPECT_EQ(Trace.Executed, "axybc");
    EXPECT_TRUE(outer->CommandQueue.Idle());
    EXPECT_TRUE(inner->CommandQueue.Idle());
}

TEST_F(Queue, ACommandThatThrowsLeavesTheQueueTakingCommandsForTheNextRun) {
    const auto copy = State.Copy();
    copy->CommandQueue.PushTransaction(Make('a', [](CommandContext&) { throw std::runtime_error("broken"); }));
    EXPECT_THROW(copy->CommandQueue.Execute(*copy), std::runtime_error);
    // Every level that the throw left is closed: a run of the thread left deeper would be cut short before its time.
    EXPECT_EQ(RunawayGuard::current.Depth, 0);
    copy->CommandQueue.Push(Make('b'));
    copy->CommandQueue.Execute(*copy);
    EXPECT_EQ(Trace.Executed, "ab");
}

// What the end of an unshown action pushed before it broke lay in that run's room: none of it may reach the next run
// on the same state, which takes the same room.
TEST_F(Queue, AnUnshownRunThatBreaksAfterPushingLeavesNothingForTheNextOne) {
    static decltype(this) test = nullptr;
    test = this;
    const auto breaking = [](BattleState& state) {
        state.CommandQueue.Push(test->Make('b'));
        state.CommandQueue.PushLast(test->Make('c'));
        throw std::runtime_error("broken");
    };
    const auto closing = [](BattleState& state) { state.CommandQueue.Push(test->Make('f')); };
    const auto copy = State.Copy();
    copy->Unseen = true;
    {
        const CommandMemory::RunRoom room;
        std::array<CommandPtr, 1> broken{Make('a')};
        EXPECT_THROW(copy->CommandQueue.ExecuteUnshown(broken, breaking, *copy), std::runtime_error);
    }
    ASSERT_TRUE(copy->CommandQueue.Idle());
    EXPECT_EQ(RunawayGuard::current.Depth, 0);

    const CommandMemory::RunRoom room;
    std::array<CommandPtr, 1> next{Make('d', [](CommandContext& ctx) { ctx.Schedule(test->Make('e')); })};
    copy->CommandQueue.ExecuteUnshown(next, closing, *copy);
    EXPECT_EQ(Trace.Executed, "adef");
    EXPECT_TRUE(copy->CommandQueue.Idle());
}

// A run that nobody shows lets go of its commands without destroying those that own nothing beyond their bytes in its
// room, but one that owns more, as a step that holds a share does, is destroyed with its run.
TEST_F(Queue, AnUnshownRunDestroysTheCommandsThatOwnMoreThanTheirBytes) {
    const auto copy = State.Copy();
    copy->Unseen = true;
    std::string executed;
    auto share = std::make_shared<int>(0);
    const std::weak_ptr<int> watched = share;
    {
        const CommandMemory::RunRoom room;
        std::array<CommandPtr, 1> actions{Make('a', [&](CommandContext& ctx) {
            ctx.Schedule(
                Step([&executed, held = std::move(share)](BattleState&, CommandContext&) { executed += 'b'; }));
            ctx.Schedule(Step([&executed](BattleState&, CommandContext&) { executed += 'c'; }));
        })};
        copy->CommandQueue.ExecuteUnshown(
            actions, [](BattleState&) {}, *copy);
    }

    EXPECT_EQ(executed, "bc");
    EXPECT_TRUE(watched.expired());
}

TEST_F(Queue, OnceAskedForEveryRunEndsWithABuffRefresh) {
    EXPECT_TRUE(State.CommandQueue.Execute(State).empty());
    RunStep([](BattleState&, CommandContext& ctx) { ctx.ResolveBuffsAtTheEnd = true; });

    Dispatcher.ExecuteAndDispatch(State);
    EXPECT_GT(Screen.Count("ResolveBuffs"), 0);
    const auto copy = State.Copy();
    EXPECT_TRUE(copy->CommandQueue.Execute(*copy).empty());
}

TEST_F(Queue, ListsWaitForTheVisualsAndForEachOther) {
    Dispatcher.Dispatch(MakeCommandList(
        Slow('a', 3), VisualStep([&](PresenterManagers&) { Dispatcher.Dispatch(MakeCommandList(Make('d'))); }),
        Make('b')));
    Dispatcher.Dispatch(MakeCommandList(Make('c')));
    Scene.Frame(0);
    EXPECT_EQ(Trace.Shown, "a");

    Scene.Frame(0);
    EXPECT_EQ(Trace.Shown, "abcd");
    EXPECT_TRUE(Dispatcher.IsIdle());
}

TEST_F(Queue, AnAwaitedListEndsOnlyOnceTheListsThatJoinedMeanwhileHaveBeenShown) {
    Dispatcher.Dispatch(MakeCommandList(Slow('a', 2)));
    FrameTask shown = Dispatcher.DispatchAsync(MakeCommandList(
        Slow('b', 2), VisualStep([&](PresenterManagers&) { Dispatcher.Dispatch(MakeCommandList(Slow('c', 3))); })));
    EXPECT_FALSE(shown.Done());

    for (int frame = 1; frame <= 4; ++frame) {
        Scene.Frame(0);
        EXPECT_EQ(shown.Step(), frame == 4) << "frame " << frame << ", shown " << Trace.Shown;
    }
    EXPECT_EQ(Trace.Shown, "abc");
    EXPECT_TRUE(Dispatcher.IsIdle());
}

TEST_F(Queue, AnAwaitedEmptyListEndsAtOnceWhenIdleAndElseWithThePlayingList) {
    EXPECT_TRUE(Dispatcher.DispatchAsync({}).Done());

    Dispatcher.Dispatch(MakeCommandList(Slow('a', 2)));
    FrameTask empty = Dispatcher.DispatchAsync({});
    EXPECT_FALSE(empty.Done());
    Scene.Frame(0);
    EXPECT_TRUE(empty.Step());
}

TEST_F(Queue, AWrapperStartsWhenWhatItAwaitsCompletes) {
    auto awaited = Slow('a', 5);
    auto wrapper = MakeCommand<VisuallyDelayedCommandWrapper>(Make('b'), *awaited);
    Dispatcher.Dispatch(MakeCommandList(
        MakeCommand<SimultaneousCommandGroup>(MakeCommandList(std::move(awaited), std::move(wrapper), Make('c'))),
        Make('d')));
    EXPECT_EQ(Trace.Shown, "ac");

    Scene.Settle();
    EXPECT_EQ(Trace.Shown, "acbd");
}

TEST_F(Queue, WithoutWaitingAWrapperStartsAlthoughWhatItAwaitsIsUnfinished) {
    Dispatcher.SetDontWait(true);
    auto awaited = Slow('a', 99);
    auto wrapper = MakeCommand<VisuallyDelayedCommandWrapper>(Make('b'), *awaited);
    Dispatcher.Dispatch(MakeCommandList(
        Make('z'), MakeCommand<SimultaneousCommandGroup>(MakeCommandList(std::move(awaited), std::move(wrapper)))));

    EXPECT_EQ(Trace.Shown, "zab");
    EXPECT_TRUE(Dispatcher.IsIdle());
}

TEST_F(Queue, NoWaitModeBeginsEverythingAtOnce) {
    Dispatcher.SetDontWait(true);
    Dispatcher.Dispatch(MakeCommandList(Slow('a', 99), MakeCommand<TransactionCommand>(Slow('b', 99)), Slow('c', 99)));
    Dispatcher.Dispatch(MakeCommandList(Slow('d', 99)));

    EXPECT_EQ(Trace.Shown, "abcd");
    EXPECT_TRUE(Dispatcher.IsIdle());
    // Each is polled once as it begins, except the first of a list. The dispatcher has dropped them all by now, so
    // only the trace can tell.
    EXPECT_EQ(Trace.Polled, "bc");
}

TEST_F(Queue, AStopEndsTheInnermostListAndDropsThoseWaiting) {
    const auto stop = [&] { return VisualStep([&](PresenterManagers&) { Dispatcher.StopDispatch(); }); };
    Dispatcher.Dispatch(MakeCommandList(Slow('a', 2),
                                        MakeCommand<TransactionCommand>(MakeCommandList(stop(), Make('x'))), Make('b'),
                                        stop(), Make('y')));
    Dispatcher.Dispatch(MakeCommandList(Make('z')));
    Scene.Settle();

    EXPECT_EQ(Trace.Shown, "ab");
}

TEST_F(Queue, ADelayRunsOnGameTime) {
    Dispatcher.Dispatch(MakeCommandList(MakeCommand<DelayCommand>(500), Make('a')));
    Scene.Frame(0.25f);
    EXPECT_EQ(Trace.Shown, "");
    Scene.Frame(0.25f);
    EXPECT_EQ(Trace.Shown, "a");
}

struct Listener final : ISubscriber<OnTurnEnd>, ISubscriber<OnPawnRenewed> {
    void OnEvent(const OnTurnEnd&) override {
        ++Heard;
        if (Then) Then();
    }
    void OnEvent(const OnPawnRenewed&) override { Heard += 10; }

    int Heard = 0;
    std::function<void()> Then;
};

TEST(EventBus, DeliversOncePerSubscriptionUntilCleared) {
    EventBus bus;
    Listener listener;
    bus.Presentation().Subscribe(listener);
    bus.Presentation().Subscribe(listener);
    bus.TriggerEvent(OnTurnEnd{});
    bus.Presentation().Unsubscribe(listener);
    bus.TriggerEvent(OnPawnRenewed{});
    bus.Clear();
    bus.TriggerEvent(OnTurnEnd{});

    EXPECT_EQ(listener.Heard, 12);
}

TEST(EventBus, AHandlerMayUnsubscribeItselfAndDestroyAnotherListener) {
    EventBus bus;
    Listener first;
    auto doomed = std::make_unique<Listener>();
    Listener last;
    doomed->Then = [] { FAIL() << "A destroyed listener was called"; };
    first.Then = [&] {
        bus.Presentation().Unsubscribe(first);
        doomed.reset();
    };
    for (Listener* listener : {&first, doomed.get(), &last})
        bus.Presentation().Subscribe(*listener);

    bus.TriggerEvent(OnTurnEnd{});
    bus.TriggerEvent(OnTurnEnd{});
    EXPECT_EQ(first.Heard, 1);
    EXPECT_EQ(last.Heard, 2);
}

TEST(EventBus, AListenerOfOneTypeHearsOnlyThatAndAGoneOneLeavesItsListWhenItsTypeIsNextRaised) {
    EventBus bus;
    PresentationEventBus& presentation = bus.Presentation();
    struct ManaListener final : ISubscriber<OnPlayerManaChange> {
        void OnEvent(const OnPlayerManaChange&) override { ++Heard; }
        int Heard = 0;
    } mana;
    Listener both;
    auto gone = std::make_unique<Listener>();
    presentation.Subscribe(mana);
    presentation.Subscribe<OnPawnRenewed>(both);
    presentation.Subscribe(*gone);
    gone.reset();

    bus.TriggerEvent(OnPlayerManaChange{});
    bus.TriggerEvent(OnTurnEnd{});
    EXPECT_EQ(mana.Heard, 1);
    EXPECT_EQ(both.Heard, 0) << "subscribed for the renewal only";
    EXPECT_TRUE(presentation.GetSubscriberList<OnTurnEnd>().empty());
    EXPECT_EQ(presentation.GetSubscriberList<OnPawnRenewed>().size(), 2u) << "not raised since the listener went";
    bus.TriggerEvent(OnPawnRenewed{});
    EXPECT_EQ(both.Heard, 10);
    EXPECT_EQ(presentation.GetSubscriberList<OnPawnRenewed>().size(), 1u);

    presentation.Unsubscribe<OnPawnRenewed>(both);
    bus.TriggerEvent(OnPawnRenewed{});
    EXPECT_EQ(both.Heard, 10);
}

} // namespace
} // namespace veyrun
