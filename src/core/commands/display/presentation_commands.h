#pragma once

/// Steps of a battle that exist only for the screen. They take their place in the executed list, and so play in order
/// with the model's changes.

#include "core/battle/board/hex.h"
#include "core/battle/cards/card.h"
#include "core/battle/pawns/pawn.h"
#include "core/commands/display/tutorial_prompt.h"
#include "core/commands/game_command.h"
#include "core/data/ids.h"

#include <string>
#include <utility>

namespace veyrun {

class BattleDeck;
class EndTurnPresentationLogic;

/// A function of `(PresenterManagers&)` run as a command that changes nothing and waits for nothing.
template <class Action>
class VisualDelegateCommand final : public IGameCommand {
public:
    static constexpr bool ShownOnly = true;

    explicit VisualDelegateCommand(Action action) : _action(std::move(action)) {}

    void BeginEffects(PresenterManagers& presenters) override { _action(presenters); }

private:
    Action _action;
};

template <class Action>
CommandPtr VisualStep(Action action) {
    return MakeCommand<VisualDelegateCommand<Action>>(std::move(action));
}

/// A pause, in game time.
class DelayCommand final : public IGameCommand {
public:
    static constexpr bool ShownOnly = true;

    explicit DelayCommand(float milliseconds) : _durationSeconds(milliseconds / 1000) {}

    void BeginEffects(PresenterManagers& presenters) override;
    bool EffectsCompleted(PresenterManagers& presenters) override;

private:
    float _durationSeconds;
    float _startTime = 0;
};

/// Plays an effect on a hex without waiting for it.
class ShowVFXCommand final : public IGameCommand {
public:
    static constexpr bool ShownOnly = true;

    ShowVFXCommand(HexCoords coords, PawnVFXId vfx) : _coords(coords), _vfx(vfx) {}

    void BeginEffects(PresenterManagers& presenters) override;

private:
    HexCoords _coords;
    PawnVFXId _vfx;
};

/// Plays an effect on a hex, turned to a direction, without waiting for it.
class ShowVFXDirCommand final : public IGameCommand {
public:
    static constexpr bool ShownOnly = true;

    ShowVFXDirCommand(HexCoords coords, PawnVFXId vfx, Direction dir) : _coords(coords), _vfx(vfx), _dir(dir) {}

    void BeginEffects(PresenterManagers& presenters) override;

private:
    HexCoords _coords;
    PawnVFXId _vfx;
    Direction _dir;
};

class ShowCardCommand final : public IGameCommand {
public:
    static constexpr bool ShownOnly = true;

    ShowCardCommand(CardPtr drawnCard, bool unstable, int handIdx)
        : _card(std::move(drawnCard)), _unstable(unstable), _handIdx(handIdx) {}

    void BeginEffects(PresenterManagers& presenters) override;

private:
    CardPtr _card;
    bool _unstable;
    int _handIdx;
};

/// Lets the hand catch up with cards that were stabilised. The deck is read when the command is played.
class RefreshUnstableStatesCommand final : public IGameCommand {
public:
    static constexpr bool ShownOnly = true;

    explicit RefreshUnstableStatesCommand(const BattleDeck& deck) : _deck(deck) {}

    void BeginEffects(PresenterManagers& presenters) override;

private:
    const BattleDeck& _deck;
};

class HidePawnPresenterCommand final : public IGameCommand {
public:
    static constexpr bool ShownOnly = true;

    explicit HidePawnPresenterCommand(const Pawn& pawn) : _pawn(pawn) {}

    void BeginEffects(PresenterManagers& presenters) override;

private:
    const Pawn& _pawn;
};

class HideEnemyPanelCommand final : public IGameCommand {
public:
    static constexpr bool ShownOnly = true;

    void BeginEffects(PresenterManagers& presenters) override;
};

/// Switches the dispatcher in or out of its no-wait mode from inside a list: the opening board is shown at once, and
/// from this step on each command waits for its visuals.
class SetCommandQueueDontWait final : public IGameCommand {
public:
    static constexpr bool ShownOnly = true;

    explicit SetCommandQueueDontWait(bool value) : _value(value) {}

    void BeginEffects(PresenterManagers& presenters) override;

private:
    bool _value;
};

/// Hands the gamepad its navigation once the opening has been shown.
class EnableGamepadInputCommand final : public IGameCommand {
public:
    static constexpr bool ShownOnly = true;

    void BeginEffects(PresenterManagers& presenters) override;
};

/// Readies the end-turn button, which from then on starts the computer's turns.
class PrepareEndTurnPresenterCommand final : public IGameCommand {
public:
    static constexpr bool ShownOnly = true;

    explicit PrepareEndTurnPresenterCommand(EndTurnPresentationLogic& presenter) : _presenter(presenter) {}

    void BeginEffects(PresenterManagers& presenters) override;

private:
    EndTurnPresentationLogic& _presenter;
};

/// Lets the stat bars and the pawn views settle their pending buff displays.
class ResolveBuffDisplaysCommand final : public IGameCommand {
public:
    static constexpr bool ShownOnly = true;

    void BeginEffects(PresenterManagers& presenters) override;
};

/// Starts a dialogue, which then plays on by itself.
class StartDialogueCommand final : public IGameCommand {
public:
    static constexpr bool ShownOnly = true;

    explicit StartDialogueCommand(std::string id) : _id(std::move(id)) {}

    void BeginEffects(PresenterManagers& presenters) override;

private:
    std::string _id;
};

class ShowTutorialCommand final : public IGameCommand {
public:
    static constexpr bool ShownOnly = true;

    explicit ShowTutorialCommand(TutorialPrompt prompt) : _prompt(prompt) {}

    void BeginEffects(PresenterManagers& presenters) override;

private:
    TutorialPrompt _prompt;
};

/// Completes an achievement when played, so a prediction or the AI's search never earns one.
class UnlockAchievementCommand final : public IGameCommand {
public:
    static constexpr bool ShownOnly = true;

    explicit UnlockAchievementCommand(AchievementId achievement) : _achievement(achievement) {}

    void BeginEffects(PresenterManagers& presenters) override;

private:
    AchievementId _achievement;
};

/// Carries a pawn's values, as they are when the command executes, to its stat bar.
class UpdatePawnStatusDisplayCommand final : public IGameCommand {
public:
    static constexpr bool ShownOnly = true;

    explicit UpdatePawnStatusDisplayCommand(const Pawn& pawn) : _pawn(pawn) {}

    void Execute(BattleState& state, CommandContext& ctx) override;
    void BeginEffects(PresenterManagers& presenters) override;

private:
    const Pawn& _pawn;
    PawnStatusSnapshot _snapshot;
};

} // namespace veyrun
