#pragma once

/// The few changes that every hit makes and the stacks that keywords add, held as plain values, and the lists in which
/// a run that nobody shows keeps them.

#include "core/battle/pawns/damage.h"
#include "core/battle/pawns/modifiers.h"
#include "core/battle/pawns/pawn_handle.h"
#include "core/commands/game_command.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <new>
#include <type_traits>

namespace veyrun {

enum class DeathReason : std::uint8_t { Damage, Fatigue };

/// Every hit changes health and checks for a death, and those steps are most of what the enemy's search executes. So
/// the rules schedule them as values: a run that nobody shows keeps them so and, where the queue would execute the
/// command, calls the function that the command's `Execute` calls; everywhere else scheduling makes the command.
class RuleStep {
public:
    /// `ModifyHealthCommand`.
    static RuleStep ChangeHealth(Pawn& pawn, int value, Pawn* drainSource) {
        RuleStep step(Kind::ChangeHealth, pawn);
        step._value = value;
        step._other = drainSource;
        return step;
    }
    /// `CheckPawnDeathCommand`, whose kill waits for the visuals of `waitWithKillOn`.
    static RuleStep CheckDeath(Pawn& pawn, const DamageInstance& damage, IGameCommand& waitWithKillOn) {
        return CheckDeath(pawn, damage, &waitWithKillOn);
    }
    /// Without `waitWithKillOn`, the kill waits for no visuals.
    static RuleStep CheckDeath(Pawn& pawn, const DamageInstance& damage, IGameCommand* waitWithKillOn) {
        RuleStep step(Kind::CheckDeath, pawn, damage);
        step._waitWithKillOn = waitWithKillOn;
        return step;
    }
    /// `KillPawnCommand`, for the hit of the check that found the death, which lives as long as the run: the step
    /// points at it.
    static RuleStep Kill(Pawn& pawn, const DamageInstance& damage, DeathReason reason) {
        RuleStep step(Kind::Kill, pawn);
        step._hit = &damage;
        step._reason = reason;
        return step;
    }
    /// `AddModifierCommand`, whose death by fatigue waits for no visuals where it stays a value.
    static RuleStep AddStacks(Pawn& pawn, Modifier::Kind modifier, int stacks, Pawn* source) {
        RuleStep step(Kind::AddStacks, pawn);
        step._modifier = modifier;
        step._value = stacks;
        step._other = source;
        return step;
    }
    /// `KillPawnCommand::RemovePawnFromBattleStateCommand`.
    static RuleStep Remove(PawnHandle pawn) {
        RuleStep step(Kind::Remove);
        step._handle = pawn;
        return step;
    }

    /// Whether the step checks `pawn` for a death.
    bool ChecksDeathOf(const Pawn& pawn) const { return _kind == Kind::CheckDeath && _pawn == &pawn; }

    /// The command that stands for the step where the run keeps commands.
    CommandPtr MakeCommand() const;
    /// What the step's command does when it executes, defined in line in `rule_step_execution.h` for the few places
    /// that execute steps: the queue's loops and a step executed where it is made.
    inline void Execute(BattleState& state, CommandContext& ctx) const;

private:
    enum class Kind : std::uint8_t { ChangeHealth, CheckDeath, Kill, AddStacks, Remove };

    // Only a check for a death carries the hit's record; the others leave those bytes unwritten.
    explicit RuleStep(Kind kind) : _kind(kind) {}
    RuleStep(Kind kind, Pawn& pawn) : _kind(kind), _pawn(&pawn) {}
    RuleStep(Kind kind, Pawn& pawn, const DamageInstance& damage) : _kind(kind), _pawn(&pawn), _damage(damage) {}

    Kind _kind;
    DeathReason _reason = DeathReason::Damage;
    union {
        PawnHandle _handle{};
        /// The modifier whose stacks are added.
        Modifier::Kind _modifier;
    };
    union {
        /// The drain's source of a health change, or the source of stacks added.
        Pawn* _other = nullptr;
        IGameCommand* _waitWithKillOn;
    };
    Pawn* _pawn = nullptr;
    union {
        /// The hit of a check for a death.
        DamageInstance _damage;
        /// The hit of a kill.
        const DamageInstance* _hit;
        /// The amount of a health change, or the stacks added.
        int _value;
    };
};

// A run's lists move their steps as bytes.
static_assert(std::is_trivially_copyable_v<RuleStep>);

/// A function that returns a step, so that the step can be made in the place that keeps it.
template <class Make>
concept RuleStepMaker = std::is_same_v<std::invoke_result_t<Make&>, RuleStep>;

/// Plain values in a row, with room for `Inline` of them inside the list; more room comes from the memory of commands,
/// never from a run's room, so that a list that a run has grown keeps its room for the next run. Elements are moved as
/// bytes.
template <class T, std::size_t Inline>
class StepArray {
    static_assert(std::is_trivially_copyable_v<T>);

public:
    StepArray() = default;
    StepArray(const StepArray&) = delete;
    StepArray& operator=(const StepArray&) = delete;
    ~StepArray() {
        if (_data != InlineElements()) CommandMemory::Drop(_data, _capacity * sizeof(T));
    }

    std::size_t size() const { return _size; }
    bool empty() const { return _size == 0; }
    T& operator[](std::size_t idx) { return _data[idx]; }
    const T* begin() const { return _data; }
    const T* end() const { return _data + _size; }

    void push_back(const T& element) {
        if (_size == _capacity) Grow(_size + 1);
        std::memcpy(static_cast<void*>(_data + _size++), &element, sizeof(T));
    }
    T& back() { return _data[_size - 1]; }
    const T& back() const { return _data[_size - 1]; }
    void pop_back() { --_size; }
    void clear() { _size = 0; }
    /// Leaves the first `size` elements.
    void Truncate(std::size_t size) { _size = size; }

    /// Moves all of `source` in before position `at`, leaving it empty.
    template <class Source>
    void TakeAll(std::size_t at, Source& source) {
        TakeTail(at, source, 0);
    }
    /// Moves the elements of `source` from `from` on in before position `at`, leaving the first `from`.
    template <class Source>
    void TakeTail(std::size_t at, Source& source, std::size_t from) {
        const std::size_t count = source.size() - from;
        if (_size + count > _capacity) Grow(_size + count);
        // Most steps schedule a step or two of a kind, and most of those go to the end: a few elements are copied in
        // line rather than through a call.
        if (at != _size) std::memmove(static_cast<void*>(_data + at + count), _data + at, (_size - at) * sizeof(T));
        const T* const taken = source.begin() + from;
        if (count <= ElementsCopiedInLine) {
            for (std::size_t idx = 0; idx != count; ++idx)
                _data[at + idx] = taken[idx];
        } else {
            std::memcpy(static_cast<void*>(_data + at), taken, count * sizeof(T));
        }
        _size += count;
        source.Truncate(from);
    }

private:
    static constexpr std::size_t ElementsCopiedInLine = 4;

    T* InlineElements() { return reinterpret_cast<T*>(_inline); }

    [[gnu::noinline]] void Grow(std::size_t needed) {
        const std::size_t capacity = std::max(needed, 2 * _capacity);
        auto* grown = static_cast<T*>(CommandMemory::TakeApart(capacity * sizeof(T)));
        std::memcpy(static_cast<void*>(grown), _data, _size * sizeof(T));
        if (_data != InlineElements()) CommandMemory::Drop(_data, _capacity * sizeof(T));
        _data = grown;
        _capacity = capacity;
    }

    T* _data = InlineElements();
    std::size_t _size = 0;
    std::size_t _capacity = Inline;
    alignas(T) std::byte _inline[Inline * sizeof(T)];
};

/// The values of a run's rule steps, which keep their places until the run ends.
class RuleRecords {
public:
    RuleRecords() = default;
    RuleRecords(const RuleRecords&) = delete;
    RuleRecords& operator=(const RuleRecords&) = delete;
    ~RuleRecords() { DropChunks(); }

    /// Forgets every value, for the next run.
    void Reset() {
        if (_chunks) DropChunks();
        _next = reinterpret_cast<RuleStep*>(_inline);
        _limit = _next + InlineRecords;
    }

    const RuleStep* Add(const RuleStep& step) {
        if (_next == _limit) Grow();
        std::memcpy(static_cast<void*>(_next), &step, sizeof(RuleStep));
        return _next++;
    }
    /// Makes the step that `make` returns in its place.
    template <RuleStepMaker Make>
    const RuleStep* Emplace(Make& make) {
        if (_next == _limit) Grow();
        RuleStep* const step = ::new (static_cast<void*>(_next)) RuleStep(make());
        ++_next;
        return step;
    }

private:
    static constexpr std::size_t InlineRecords = 16;
    static constexpr std::size_t ChunkRecords = 16;
    struct Chunk {
        Chunk* Previous;
        alignas(RuleStep) std::byte Records[ChunkRecords * sizeof(RuleStep)];
    };

    void DropChunks() {
        while (Chunk* chunk = _chunks) {
            _chunks = chunk->Previous;
            CommandMemory::Drop(chunk, sizeof(Chunk));
        }
    }

    [[gnu::noinline]] void Grow() {
        auto* chunk = static_cast<Chunk*>(CommandMemory::Take(sizeof(Chunk)));
        chunk->Previous = _chunks;
        _chunks = chunk;
        _next = reinterpret_cast<RuleStep*>(chunk->Records);
        _limit = _next + ChunkRecords;
    }

    alignas(RuleStep) std::byte _inline[InlineRecords * sizeof(RuleStep)];
    RuleStep* _next = reinterpret_cast<RuleStep*>(_inline);
    RuleStep* _limit = _next + InlineRecords;
    Chunk* _chunks = nullptr;
};

/// One entry of a level of a run that nobody shows, in one word: a command that the run keeps alive, a rule step among
/// the run's values, a transaction of the commands `First` to `First + Count` that the run keeps, or a transaction of
/// one rule step. Levels copy and move their entries, so the fewer bytes the better.
class QueuedStep {
public:
    QueuedStep() = default;
    explicit QueuedStep(IGameCommand* command) : _bits(reinterpret_cast<std::uintptr_t>(command)) {}
    explicit QueuedStep(const RuleStep* rule) : _bits(reinterpret_cast<std::uintptr_t>(rule) | RuleTag) {}
    static QueuedStep Transaction(const RuleStep* rule) {
        QueuedStep step;
        step._bits = reinterpret_cast<std::uintptr_t>(rule) | RuleTransactionTag;
        return step;
    }
    static QueuedStep Transaction(std::uint32_t first, std::uint32_t count) {
        QueuedStep step;
        step._bits = std::uintptr_t{first} << 32 | std::uintptr_t{count} << 2 | TransactionTag;
        return step;
    }

    /// Null unless the entry is a command.
    IGameCommand* Command() const { return (_bits & TagMask) == 0 ? reinterpret_cast<IGameCommand*>(_bits) : nullptr; }
    /// Null unless the entry is a rule step.
    const RuleStep* Rule() const {
        return (_bits & TagMask) == RuleTag ? reinterpret_cast<const RuleStep*>(_bits & ~TagMask) : nullptr;
    }
    /// Null unless the entry is a transaction of one rule step.
    const RuleStep* RuleTransaction() const {
        return (_bits & TagMask) == RuleTransactionTag ? reinterpret_cast<const RuleStep*>(_bits & ~TagMask) : nullptr;
    }
    std::uint32_t First() const { return static_cast<std::uint32_t>(_bits >> 32); }
    std::uint32_t Count() const { return static_cast<std::uint32_t>(_bits >> 2) & CountMask; }

private:
    // Commands and rule steps are aligned to pointers, which leaves two bits for the kind of entry.
    static constexpr std::uintptr_t TagMask = 3;
    static constexpr std::uintptr_t RuleTag = 1;
    static constexpr std::uintptr_t TransactionTag = 2;
    static constexpr std::uintptr_t RuleTransactionTag = 3;
    static constexpr std::uint32_t CountMask = (1u << 30) - 1;
    static_assert(alignof(IGameCommand) > TagMask && alignof(RuleStep) > TagMask);
    static_assert(sizeof(std::uintptr_t) == 8, "a transaction packs its first command and its count into one word");

    std::uintptr_t _bits = 0;
};

/// What a run that nobody shows keeps until its end: every command made in it, since commands point at each other, and
/// the values of its rule steps.
class UnshownRun {
public:
    UnshownRun() = default;
    UnshownRun(const UnshownRun&) = delete;
    UnshownRun& operator=(const UnshownRun&) = delete;
    ~UnshownRun() { DropCommands(); }

    /// Drops every command and value, for the next run.
    void Reset() {
        DropCommands();
        Commands.clear();
        Rules.Reset();
    }

    QueuedStep Keep(CommandPtr command) {
        const QueuedStep step(command.get());
        Own(std::move(command));
        return step;
    }
    QueuedStep Keep(const RuleStep& rule) { return QueuedStep(Rules.Add(rule)); }
    template <RuleStepMaker Make>
    QueuedStep KeepStep(Make& make) {
        return QueuedStep(Rules.Emplace(make));
    }
    QueuedStep KeepTransaction(CommandList& commands) {
        const QueuedStep step = QueuedStep::Transaction(static_cast<std::uint32_t>(Commands.size()),
                                                        static_cast<std::uint32_t>(commands.size()));
        for (CommandPtr& command : commands)
            Own(std::move(command));
        return step;
    }
    QueuedStep KeepTransaction(const RuleStep& rule) { return QueuedStep::Transaction(Rules.Add(rule)); }
    QueuedStep KeepTransaction(CommandPtr command) {
        const QueuedStep step = QueuedStep::Transaction(static_cast<std::uint32_t>(Commands.size()), 1);
        Own(std::move(command));
        return step;
    }

    /// Every command made in the run, in the order in which it was kept; the run owns them.
    StepArray<IGameCommand*, 16> Commands;

private:
    void DropCommands() {
        if (!Commands.empty()) CommandMemory::DropRun({Commands.begin(), Commands.end()});
    }

    void Own(CommandPtr command) {
        Commands.push_back(command.get());
        command.release();
    }

    RuleRecords Rules;
};

} // namespace veyrun
