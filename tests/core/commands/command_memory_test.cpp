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

} // namespace
} // namespace veyrun
