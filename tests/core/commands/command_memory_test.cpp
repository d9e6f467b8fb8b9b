#include "core/commands/game_command.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <functional>
#include <thread>
#include <vector>

namespace veyrun {
namespace {

/// A command that fills its whole body with one number, to show any overlap with another command's memory.
template <std::size_t Bytes>
class Filled final : public IGameCommand {
public:
    explicit Filled(int value) { Body.fill(static_cast<unsigned char>(value)); }
    bool HoldsOnly(int value) const {
        return std::ranges::all_of(Body, [&](unsigned char byte) { return byte == static_cast<unsigned char>(value); });
    }
    std::array<unsigned char, Bytes> Body;
};

/// Commands of sizes just inside and beyond the reused ones, with those made in one round dropped on another thread.
TEST(CommandMemory, CommandsOfEverySizeKeepTheirOwnMemoryAcrossThreads) {
    struct Made {
        CommandPtr Command;
        std::function<bool(int)> Holds;
        int Value;
    };
    const auto make = [](int value) {
        std::vector<Made> made;
        for (int i = 0; i < 300; ++i) {
            const int tag = value + i;
            const auto add = [&]<std::size_t Bytes>(std::integral_constant<std::size_t, Bytes>) {
                auto command = MakeCommand<Filled<Bytes>>(tag);
                const Filled<Bytes>* filled = command.get();
                made.push_back({std::move(command), [filled](int v) { return filled->HoldsOnly(v); }, tag});
            };
            switch (i % 4) {
            case 0: add(std::integral_constant<std::size_t, 1>()); break;
            case 1: add(std::integral_constant<std::size_t, 90>()); break;
            case 2: add(std::integral_constant<std::size_t, 495>()); break;
            default: add(std::integral_constant<std::size_t, 700>()); break;
            }
        }
        return made;
    };
    const auto expectIntact = [](const std::vector<Made>& made) {
        for (const Made& entry : made)
            ASSERT_TRUE(entry.Holds(entry.Value));
    };

    std::vector<Made> first = make(0);
    expectIntact(first);
    std::thread([&] { first.resize(first.size() / 2); }).join();
    const std::vector<Made> second = make(7);
    expectIntact(first);
    expectIntact(second);
    first.clear();
    const std::vector<Made> third = make(13);
    expectIntact(second);
    expectIntact(third);
}

/// Lists that grow through every kept size and past it, made among commands and dropped on another thread, keep both
/// their own storage and their commands intact.
TEST(CommandMemory, ListsShareTheStoreWithoutOverlappingCommandsOrEachOther) {
    const auto make = [](int value) {
        std::vector<CommandList> lists;
        for (int i = 0; i < 40; ++i) {
            CommandList& list = lists.emplace_back();
            for (int entry = 0; entry < i * 3; ++entry)
                list.push_back(MakeCommand<Filled<8>>(value + i));
        }
        return lists;
    };
    const auto expectIntact = [](const std::vector<CommandList>& lists, int value) {
        for (int i = 0; i < static_cast<int>(lists.size()); ++i) {
            ASSERT_EQ(lists[i].size(), static_cast<std::size_t>(i * 3));
            for (const CommandPtr& command : lists[i])
                ASSERT_TRUE(static_cast<const Filled<8>&>(*command).HoldsOnly(value + i));
        }
    };

    std::vector<CommandList> first = make(0);
    std::thread([&] { first.resize(first.size() / 2); }).join();
    const std::vector<CommandList> second = make(50);
    expectIntact(first, 0);
    expectIntact(second, 50);
    first.clear();
    const std::vector<CommandList> third = make(100);
    expectIntact(second, 50);
    expectIntact(third, 100);
}

/// Commands made in a run's room, more than it holds, and in a run nested in it stay intact while they live, whether
/// they were made before, during or after the nested run; commands made outside may be dropped meanwhile; and once
/// the run is over, the next one is served from the same room.
TEST(CommandMemory, ARunsRoomKeepsItsCommandsApartUntilItEnds) {
    using Command = Filled<90>;
    const auto make = [](std::vector<CommandPtr>& made, int value, int count) {
        for (int i = 0; i < count; ++i)
            made.push_back(MakeCommand<Command>(value));
    };
    const auto expectIntact = [](const std::vector<CommandPtr>& made, int value) {
        for (const CommandPtr& command : made)
            ASSERT_TRUE(static_cast<const Command&>(*command).HoldsOnly(value));
    };

    std::vector<CommandPtr> outside;
    make(outside, 1, 50);
    [[maybe_unused]] const IGameCommand* firstOfTheRun = nullptr;
    {
        const CommandMemory::RunRoom room;
        std::vector<CommandPtr> before, after;
        make(before, 2, 150);
        firstOfTheRun = before.front().get();
        {
            const CommandMemory::RunRoom nested;
            std::vector<CommandPtr> within;
            make(within, 3, 300);
            outside.resize(25);
            expectIntact(before, 2);
            expectIntact(within, 3);
        }
        make(after, 4, 150);
        expectIntact(before, 2);
        expectIntact(after, 4);
    }
    expectIntact(outside, 1);

    const CommandMemory::RunRoom next;
    const CommandPtr again = MakeCommand<Command>(6);
#if !defined(__SANITIZE_ADDRESS__) && !defined(__SANITIZE_THREAD__)
    EXPECT_EQ(again.get(), firstOfTheRun);
#endif
    EXPECT_TRUE(static_cast<const Command&>(*again).HoldsOnly(6));
}

} // namespace
} // namespace veyrun
