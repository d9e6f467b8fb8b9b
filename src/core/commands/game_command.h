#pragma once

/// The contract of every change to a battle.

#include <cstddef>
#include <memory>
#include <new>
#include <span>
#include <utility>
#include <vector>

namespace veyrun {

class BattleState;
class CommandContext;
class IGameCommand;
class TransactionCommand;
struct PresenterManagers;

namespace CommandMemory {
void DropRun(std::span<IGameCommand* const> commands) noexcept;
}

/// A command has two lives. It first executes against a state, at once and completely. Later, and only for the
/// displayed state, the dispatcher plays its visuals; the model has moved on by then, so `Execute` records whatever the
/// visuals need. Each step does nothing by default, so a command overrides only the lives that it has.
class IGameCommand {
public:
    IGameCommand() = default;
    IGameCommand(const IGameCommand&) = delete;
    IGameCommand& operator=(const IGameCommand&) = delete;
    virtual ~IGameCommand() = default;

    /// Changes the state and schedules what follows. Never touches the screen.
    virtual void Execute(BattleState& /*state*/, CommandContext& /*ctx*/) {}

    /// Starts the visuals. Called at most once.
    virtual void BeginEffects(PresenterManagers& /*presenters*/) {}

    /// Whether the next command may start. Polled every frame, and possibly before `BeginEffects` or again after
    /// answering true; it may advance the command's own visual steps.
    virtual bool EffectsCompleted(PresenterManagers& /*presenters*/) { return true; }

    /// The queue and the dispatcher descend into a transaction instead of calling it. Asked of every command of every
    /// run, so it is a mark rather than a virtual call.
    TransactionCommand* AsTransaction();

    /// The enemy's search makes and drops thousands of commands a turn, so each thread keeps the memory of those that
    /// it dropped for the next ones of the same size.
    static void* operator new(std::size_t size);
    static void operator delete(void* memory, std::size_t size) noexcept;
    static void* operator new(std::size_t size, std::align_val_t alignment) { return ::operator new(size, alignment); }
    static void operator delete(void* memory, std::size_t size, std::align_val_t alignment) noexcept {
        ::operator delete(memory, size, alignment);
    }

protected:
    struct TransactionMark {};
    explicit IGameCommand(TransactionMark /*mark*/) : _isTransaction(true) {}

    /// Says whether everything that the command owns lies within its own bytes, so that its destructor frees nothing:
    /// a run that laid it in its room then lets go of it without calling the destructor.
    void OwnOnlyBytes(bool only) { _ownsOnlyItsBytes = only; }

private:
    friend void CommandMemory::DropRun(std::span<IGameCommand* const> commands) noexcept;

    bool _isTransaction = false;
    bool _ownsOnlyItsBytes = false;
};

/// A command whose execution records only what its visuals need and schedules nothing, so that a run which nobody will
/// show can leave it out. Such a command says so with `static constexpr bool ShownOnly = true;`.
template <class Command>
concept ShownOnly = Command::ShownOnly;

/// The memory that each thread keeps of the commands and command lists that it dropped, for the next ones of the same
/// size. Memory may be dropped on another thread than the one that took it.
namespace CommandMemory {
void* Take(std::size_t size);
void Drop(void* memory, std::size_t size) noexcept;
/// As `Take`, but never from a run's room: for memory that may outlive the run, which `Drop` gives back the same way.
void* TakeApart(std::size_t size);
/// How many commands and lists this thread has made, for measuring what a run makes.
std::size_t Made();
/// Destroys the commands of a run that nobody shows, passing over those that own only their bytes where those lie in
/// the room.
void DropRun(std::span<IGameCommand* const> commands) noexcept;

/// While one lives, the commands and lists that this thread makes are laid one after the other in room that the thread
/// keeps for a run that nobody shows, and dropping one gives nothing back: the room is all free again once the scope
/// ends. Every command made in the scope must be gone by then, and none may leave the thread. Scopes may nest.
class RunRoom {
public:
    RunRoom();
    ~RunRoom();
    RunRoom(const RunRoom&) = delete;
    RunRoom& operator=(const RunRoom&) = delete;

private:
    std::byte* _next;
    std::byte* _limit;
};
} // namespace CommandMemory

/// Every run makes and drops its lists, so their storage is kept like that of the commands.
template <class T>
class CommandListAllocator {
public:
    using value_type = T;

    CommandListAllocator() = default;
    template <class U>
    CommandListAllocator(const CommandListAllocator<U>& /*other*/) {}

    T* allocate(std::size_t count) { return static_cast<T*>(CommandMemory::Take(count * sizeof(T))); }
    void deallocate(T* memory, std::size_t count) noexcept { CommandMemory::Drop(memory, count * sizeof(T)); }

    friend bool operator==(CommandListAllocator, CommandListAllocator) { return true; }
};

/// Commands of one run may point at each other: they keep their addresses and die together with the executed list.
using CommandPtr = std::unique_ptr<IGameCommand>;
using CommandList = std::vector<CommandPtr, CommandListAllocator<CommandPtr>>;

template <class Command, class... Args>
std::unique_ptr<Command> MakeCommand(Args&&... args) {
    return std::make_unique<Command>(std::forward<Args>(args)...);
}

/// The given commands as a list, in order.
template <class... Commands>
CommandList MakeCommandList(std::unique_ptr<Commands>... commands) {
    CommandList list;
    list.reserve(sizeof...(commands));
    (list.push_back(std::move(commands)), ...);
    return list;
}

} // namespace veyrun
