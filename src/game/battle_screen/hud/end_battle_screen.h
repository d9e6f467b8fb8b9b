#pragma once

/// The screen that covers a decided battle. By the time that it shows, the run already has the results.

#include "game/ui/controls/mirel_button.h"

namespace veyrun {

class BattleState;
struct BattleSummary;

/// What the battle paid, and the run's lumi counting up by each amount in turn.
class LumiGainPanel : public Box {
public:
    explicit LumiGainPanel(const BattleSummary& summary);

    int CurrentTotal;

private:
    Label& AddLine(std::string name, std::string_view captionId, std::string_view amount, const TextStyle& style);
    void ChangeTotal(int delta);

    Label* _total = nullptr;
};

class EndBattleScreen : public Widget {
public:
    EndBattleScreen();

    /// Asked before a click or press confirms the screen; true when what stands over it, such as a hint that is still
    /// being typed, has used it instead.
    std::function<bool()> TakesConfirmFirst;

    /// Takes the pointer from the board while the losers fall.
    void Prepare() { SetActive(true); }
    void Show(bool victory, const BattleSummary& summary, const BattleState& state, std::function<void()> onConfirm);
    bool IsShown() const { return _confirmButton != nullptr; }
    /// Whether it names cards that the run has lost for now.
    static bool WarnsOfLostCards(const BattleSummary& summary, const BattleState& state);
    void UpdateInput(GamepadButton& confirm);

private:
    void AddLostCards(Widget& column, const BattleSummary& summary, const BattleState& state);
    void Confirm();

    MirelButton* _confirmButton = nullptr;
    std::function<void()> _onConfirm;
};

} // namespace veyrun
