#include "core/commands/game_command.h"

#include <array>
#include <cstdint>
#include <memory>
#include <utility>

namespace veyrun {
namespace {

#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
// The sanitizers watch every command's memory only when each one has its own.
constexpr bool KeepDroppedCommands = false;
#else
constexpr bool KeepDroppedCommands = true;
#endif

constexpr std::size_t CommandGranule = alignof(std::max_align_t);
/// Larger commands and lists are rare enough to go to the heap.
constexpr std::size_t LargestKeptCommand = 512;
/// Per size, so that a thread that drops more commands than it makes holds on to a bounded amount.
constexpr std::size_t MostKeptPerSize = 1024;

struct DroppedCommand {
    DroppedCommand* Next;
};

class DroppedCommands {
public:
    DroppedCommands() = default;
    DroppedCommands(const DroppedCommands&) = delete;
    DroppedCommands& operator=(const DroppedCommands&) = delete;
    ~DroppedCommands();

    void* Take(std::size_t size) {
        DroppedCommand*& first = _first[SizeClass(size)];
        if (!first) return nullptr;
        --_kept[SizeClass(size)];
        return std::exchange(first, first->Next);
    }

    bool Keep(void* memory, std::size_t size) {
        const std::size_t sizeClass = SizeClass(size);
        if (_kept[sizeClass] == MostKeptPerSize) return false;
        ++_kept[sizeClass];
        _first[sizeClass] = new (memory) DroppedCommand{_first[sizeClass]};
        return true;
    }

    static bool Kept(std::size_t size) { return KeepDroppedCommands && size != 0 && size <= LargestKeptCommand; }
    /// Each size class allocates its largest size, so that any block of it serves any command of it.
    static std::size_t BlockSize(std::size_t size) { return (SizeClass(size) + 1) * CommandGranule; }

private:
    static std::size_t SizeClass(std::size_t size) { return (size - 1) / CommandGranule; }

    std::array<DroppedCommand*, LargestKeptCommand / CommandGranule> _first{};
    std::array<std::size_t, LargestKeptCommand / CommandGranule> _kept{};
};

/// Commands may still be dropped while the program ends, after this thread's own store is gone.
constinit thread_local bool droppedCommandsGone = false;
thread_local DroppedCommands droppedCommands;

DroppedCommands::~DroppedCommands() {
    droppedCommandsGone = true;
    for (std::size_t sizeClass = 0; sizeClass < _first.size(); ++sizeClass)
        while (_first[sizeClass])
            ::operator delete(std::exchange(_first[sizeClass], _first[sizeClass]->Next),
                              (sizeClass + 1) * CommandGranule);
}

/// Enough for the commands of an attack or a turn's end many times over; a run that needs more takes the rest as
/// any other.
constexpr std::size_t RunRoomSize = 32 * 1024;

/// Where the next command of an open room goes, and how far it may reach: `Limit` equals `Next` while no room is open.
struct OpenRoom {
    std::byte* Begin = nullptr;
    std::byte* Next = nullptr;
    std::byte* Limit = nullptr;

    bool Holds(const void* memory) const {
        return reinterpret_cast<std::uintptr_t>(memory) - reinterpret_cast<std::uintptr_t>(Begin) < RunRoomSize;
    }
};
constinit thread_local OpenRoom room;
constinit thread_local std::size_t made = 0;

/// Gives the room back when the thread ends.
struct RoomBlock {
    std::unique_ptr<std::byte[]> Memory;
    ~RoomBlock() { room = {}; }
};
thread_local RoomBlock roomBlock;

void* TakeFromStore(std::size_t size) {
    if (!DroppedCommands::Kept(size)) return ::operator new(size);
    if (!droppedCommandsGone)
        if (void* memory = droppedCommands.Take(size)) return memory;
    return ::operator new(DroppedCommands::BlockSize(size));
}

std::size_t RoundedUp(std::size_t size) {
    return (size + CommandGranule - 1) & ~(CommandGranule - 1);
}

/// Once a thread, out of line, so that opening a room saves no registers.
[[gnu::noinline]] void MakeRoom() {
    roomBlock.Memory = std::make_unique_for_overwrite<std::byte[]>(RunRoomSize);
    room.Begin = room.Next = room.Limit = roomBlock.Memory.get();
}

} // namespace

CommandMemory::RunRoom::RunRoom() {
    if (KeepDroppedCommands && !room.Begin) MakeRoom();
    _next = room.Next;
    _limit = std::exchange(room.Limit, room.Begin ? room.Begin + RunRoomSize : nullptr);
}

CommandMemory::RunRoom::~RunRoom() {
    room.Next = _next;
    room.Limit = _limit;
}

void* CommandMemory::Take(std::size_t size) {
    ++made;
    // A size of nothing wraps round and is never taken from the room.
    const std::size_t rounded = RoundedUp(size);
    if (rounded - 1 < static_cast<std::size_t>(room.Limit - room.Next))
        return std::exchange(room.Next, room.Next + rounded);
    return TakeFromStore(size);
}

void* CommandMemory::TakeApart(std::size_t size) {
    ++made;
    return TakeFromStore(size);
}

void CommandMemory::Drop(void* memory, std::size_t size) noexcept {
    if (room.Holds(memory)) return;
    if (!DroppedCommands::Kept(size)) return ::operator delete(memory, size);
    if (droppedCommandsGone || !droppedCommands.Keep(memory, size))
        ::operator delete(memory, DroppedCommands::BlockSize(size));
}

std::size_t CommandMemory::Made() {
    return made;
}

void CommandMemory::DropRun(std::span<IGameCommand* const> commands) noexcept {
    // The room is given back as a whole, so a command there that owns nothing else leaves nothing to do.
    for (IGameCommand* command : commands)
        if (!command->_ownsOnlyItsBytes || !room.Holds(command)) delete command;
}

void* IGameCommand::operator new(std::size_t size) {
    return CommandMemory::Take(size);
}

void IGameCommand::operator delete(void* memory, std::size_t size) noexcept {
    CommandMemory::Drop(memory, size);
}

} // namespace veyrun
