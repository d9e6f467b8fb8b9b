#pragma once

/// The commands that change one pawn's keywords, modifier stacks, health and stats.

#include "core/battle/cards/card.h"
#include "core/battle/pawns/modifiers.h"
#include "core/battle/pawns/pawn.h"
#include "core/commands/display/visual_steps.h"
#include "core/commands/game_command.h"
#include "core/data/ids.h"

#include <optional>
#include <utility>

namespace veyrun {

class AddKeywordCommand final : public IGameCommand {
public:
    AddKeywordCommand(Pawn& targetPawn, KeywordId keyword) : _targetPawn(targetPawn), _keyword(keyword) {}

    void Execute(BattleState& state, CommandContext& ctx) override;
    void BeginEffects(PresenterManagers& presenters) override;

private:
    Pawn& _targetPawn;
    KeywordId _keyword;
    bool _effectCanceled = false;
};

class RemoveKeywordCommand final : public IGameCommand {
public:
    RemoveKeywordCommand(Pawn& targetPawn, KeywordId keyword) : _targetPawn(targetPawn), _keyword(keyword) {}

    void Execute(BattleState& state, CommandContext& ctx) override;
    void BeginEffects(PresenterManagers& presenters) override;

private:
    Pawn& _targetPawn;
    KeywordId _keyword;
    bool _effectCanceled = false;
};

/// Sets a modifier's stacks without asking the gain and loss triggers.
class SetModifierCommand : public IGameCommand {
public:
    SetModifierCommand(Pawn& pawn, Modifier::Kind mod, int value) : _pawn(pawn), _mod(mod), _resultStacks(value) {}

    void Execute(BattleState& state, CommandContext& ctx) override;
    void BeginEffects(PresenterManagers& presenters) override;

    /// The one place where a stack is written. A death by fatigue waits for `parentCommand` and is credited to
    /// `source`, which may be null.
    static void RunImmediate(BattleState& state, CommandContext& ctx, Modifier::Kind mod, int value, Pawn& pawn,
                             IGameCommand& parentCommand, Pawn* source) {
        RunImmediate(state, ctx, mod, value, pawn, &parentCommand, source);
    }
    /// Without a `parentCommand`, a death by fatigue waits for no visuals.
    static void RunImmediate(BattleState& state, CommandContext& ctx, Modifier::Kind mod, int value, Pawn& pawn,
                             IGameCommand* parentCommand, Pawn* source) {
        // Every blow spends the striker's strength and weakness, which it seldom has: nothing to write then.
        if (value != 0 || pawn.GetModifierStacks(mod) != 0) {
            Write(state, ctx, mod, value, pawn, parentCommand, source);
        }
    }

protected:
    Pawn& _pawn;
    Modifier::Kind _mod;
    int _resultStacks;

private:
    static void Write(BattleState& state, CommandContext& ctx, Modifier::Kind mod, int value, Pawn& pawn,
                      IGameCommand* parentCommand, Pawn* source);
};

/// The stacks gained first cancel those of the opposite modifier; only the rest is added.
class AddModifierCommand final : public SetModifierCommand {
public:
    AddModifierCommand(Pawn& pawn, Modifier::Kind mod, int stacks, Pawn* source = nullptr)
        : SetModifierCommand(pawn, mod, 0), _stacks(stacks), _source(source) {}

    void Execute(BattleState& state, CommandContext& ctx) override;

    /// What `Execute` does, also for a step of the rules that stands for the command; returns the stacks that the
    /// modifier is left with. A death by fatigue waits for the visuals of `parentCommand`, where there is one.
    static int Run(BattleState& state, CommandContext& ctx, Pawn& pawn, Modifier::Kind mod, int stacks, Pawn* source,
                   IGameCommand* parentCommand);

private:
    int _stacks;
    Pawn* _source;
};

class RemoveModifierCommand final : public SetModifierCommand {
public:
    RemoveModifierCommand(Pawn& pawn, Modifier::Kind mod, int stacks)
        : SetModifierCommand(pawn, mod, 0), _stacks(stacks) {}

    void Execute(BattleState& state, CommandContext& ctx) override;

private:
    int _stacks;
};

/// Heals up to the maximum. Every heal, even of nothing, takes one stack of poison away.
class HealPawnCommand final : public IGameCommand {
public:
    HealPawnCommand(Pawn& pawn, int value) : _pawn(pawn), _value(value) {}

    /// The heal as a transaction, so that everything it schedules stays inside it.
    static CommandPtr Create(Pawn& pawn, int value);

    void Execute(BattleState& state, CommandContext& ctx) override;

private:
    Pawn& _pawn;
    int _value;
};

/// Changes health, with no lower bound. A drain source is healed by the whole loss.
class ModifyHealthCommand final : public IGameCommand {
public:
    ModifyHealthCommand(Pawn& pawn, int value, Pawn* drainSource = nullptr)
        : _pawn(pawn), _value(value), _drainSource(drainSource) {}

    void Execute(BattleState& /*state*/, CommandContext& ctx) override { Run(ctx, _pawn, _value, _drainSource); }

    static void Run(CommandContext& ctx, Pawn& pawn, int value, Pawn* drainSource);

private:
    /// The drain's healing and the refreshes of the bars that follow a change.
    [[gnu::noinline]] static void Follow(CommandContext& ctx, Pawn& pawn, int value, Pawn* drainSource);

    Pawn& _pawn;
    int _value;
    Pawn* _drainSource;
};

/// Changes attack and maximum health for the rest of the battle.
class ModifyStatsCommand final : public IGameCommand {
public:
    ModifyStatsCommand(Pawn& pawn, int atk, int hp, int buffId) : _pawn(pawn), _atk(atk), _hp(hp), _buffId(buffId) {}

    void Execute(BattleState& state, CommandContext& ctx) override;
    void BeginEffects(PresenterManagers& presenters) override;
    bool EffectsCompleted(PresenterManagers& presenters) override;

private:
    Pawn& _pawn;
    int _atk;
    int _hp;
    int _buffId;
    /// Set when the change was made.
    std::optional<PawnStatusSnapshot> _status;
    VisualTimer _timer;
};

/// Changes a card of the human's deck, or the `hero`, for the rest of the run, and with it the pawn played from it.
/// The card or the pawn may be null. Predictions and the AI's copies never apply it.
class AddPermanentStatModCommand final : public IGameCommand {
public:
    AddPermanentStatModCommand(CardPtr card, Pawn* pawn, int atk, int hp, int cost, bool hero, int effectId)
        : _card(std::move(card)), _pawn(pawn), _atk(atk), _hp(hp), _cost(cost), _hero(hero), _effectId(effectId) {}

    void Execute(BattleState& state, CommandContext& ctx) override;
    void BeginEffects(PresenterManagers& presenters) override;

private:
    std::optional<int> AffectedDeckIdx() const;

    CardPtr _card;
    Pawn* _pawn;
    int _atk;
    int _hp;
    int _cost;
    bool _hero;
    int _effectId;
    /// Set when a pawn was changed.
    std::optional<PawnStatusSnapshot> _status;
};

} // namespace veyrun
