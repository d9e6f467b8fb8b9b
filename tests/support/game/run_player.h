#pragma once

#include "support/core/run_bot.h"
#include "support/game/game_driver.h"

namespace veyrun {

class RoguelikeMapController;

/// Plays the run scene through the driver's input device, with the bot choosing. A screen with no way on is thrown as
/// an error.
class RunPlayer {
public:
    explicit RunPlayer(GameDriver& driver, uint32_t botSeed = 1) : _driver(driver), _bot(botSeed) {}

    /// When off, battles are decided by the rules alone, which is many times faster.
    bool ShowsBattles = true;
    /// Restarts the game on each screen before answering it, and requires the same screen and offers to come back.
    bool QuitsOnEveryScreen = false;

    /// Makes a new run current, in the default world of its first chapter and with nothing pending.
    static RoguelikeRunState& Prepare(const DifficultyInfo& difficulty = {}, uint32_t seed = 1);
    /// Continues the current run as from the main menu, and waits for its first screen.
    void Open();
    RoguelikeMapController& Controller() const;
    /// The name of the screen on top.
    std::string CurrentScreen() const;

    /// Clicks, taps or confirms a button.
    void Press(const std::string& path);
    /// Skips the chapter's title if that shows.
    void EnterNode(int node);
    /// Turns the first node into this kind and enters it.
    void Visit(MapNodeType type);
    void TakeReward(const std::string& screen, int slot);
    void OpenDeckBuilder();
    /// In the deck builder: takes a tool or an orb to a tile.
    void Apply(const std::string& source, const std::string& target);
    void GoBack();
    /// Does what the bot would on the screen of that name.
    void Answer(const std::string& screen);
    /// From its preparation, reading past the dialogue, until its scene is open.
    void BeginBattle();

    /// Until the summary shows; true for a victory.
    bool PlayToEnd();
    /// That button of a gamepad, else a click or a tap in the middle of the screen.
    void PressAnywhere(PadButton button);

private:
    bool UsesGamepad() const { return _driver.Input == InputDevice::Gamepad; }
    void QuitAndReturn();
    void Travel();
    void TendDeck();
    void Fight();
    void FightUnseen();
    void WatchEnding();
    void ChooseRewards();
    void ChooseItems();
    void ChooseInEvent();
    void ChooseAtRefuge();

    GameDriver& _driver;
    RunBot _bot;
    std::optional<bool> _won;
};

} // namespace veyrun
