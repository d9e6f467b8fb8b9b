#pragma once

#include "core/ai/ai_move.h"
#include "core/battle/battle_descriptor.h"
#include "game/battle_screen/battle_scene_presenter.h"
#include "support/game/game_driver.h"

namespace veyrun {

class PlayerHandSlot;

/// A battle outside any run, with one of the content's inventory presets.
BattleDescriptor DescribeBattle(std::string_view level, std::string_view preset = "Inventory_C1_boss_Aya",
                                uint32_t seed = 1);

/// Plays the displayed battle through the driver's input device, as a player's hands would. Whatever does not go as
/// the rules say it should is thrown as an error.
class BattlePlayer {
public:
    explicit BattlePlayer(GameDriver& driver) : _driver(driver) {}

    /// With the mouse: click to pick up and click to drop, rather than hold.
    bool Clicks = false;
    /// When off, a hint stays open until it is confirmed by hand.
    bool DismissesHints = true;
    /// Called when an action is aimed, just before it is let go.
    std::function<void(const AIMove&)> OnAimed;

    BattleScenePresenter& Scene() const;
    BattleState& State() const;
    UIManager& UI() const { return Scene().UI; }

    /// Opens a battle outside any run and waits for its mulligan or first turn.
    void Begin(const BattleDescriptor& battle);
    /// The same for the first battle of a new run.
    void BeginInRun();
    /// Steps until everything has been shown and it is the player's move, or the battle is over. It reads past hints
    /// and dialogues.
    void Settle();
    /// Makes the bot's exchange, if the mulligan is open.
    void Mulligan();
    /// Picks the move's pawn, card or skill up and aims it.
    void Aim(const AIMove& move);
    /// Lets go of what is aimed.
    void Release();
    /// Makes the move, checks that the battle changed accordingly, and settles.
    void Play(const AIMove& move);
    void EndTurn();
    void Undo();
    /// The bot's moves for this turn, and the end of it.
    void PlayTurn();
    /// From the mulligan until the end screen or the ending shows; true for a victory.
    bool PlayToEnd(int maxRounds = 60);
    /// Presses the end screen's button.
    void Leave();

    // Short cuts that set a position up.
    /// Marks every hint as seen.
    static void SilenceHints();
    /// Confirms the mulligan and gives the player full mana.
    void KeepHand();
    /// Puts a card of the database into the hand.
    PlayerHandSlot& Give(std::string_view card);
    /// Summons units for both sides until that many pawns stand on the board.
    void Crowd(size_t pawns);
    /// Summons units, tall ones among them, onto every free hex.
    void FillBoard();
    /// Opens the largest shipped board, keeps the hand, fills the board and lets the figures settle.
    void BeginOnAFullBoard();
    /// Ends the battle and steps on to the end screen.
    void Finish(bool victory);
    /// Puts a unit on the board and hands its arrival to the display.
    Pawn& Summon(PlayerId owner, std::string_view unit, HexCoords coords, Direction facing = Direction::Dir1);

    /// A point of the canvas where a press takes the hex: on the figure that stands there, or on the ground that no
    /// nearer figure hides.
    glm::vec2 PointAt(HexCoords hex) const;

    /// How the pawns' views, their bars or the board differ from the displayed state; empty when they do not.
    std::string FindViewMismatch() const;

    // With the gamepad.
    void WalkCursorTo(HexCoords coords);
    void FocusCard(const Card& card);

private:
    bool UsesGamepad() const { return _driver.Input == InputDevice::Gamepad; }
    void Open(const std::shared_ptr<BattleContext>& context);
    bool IsOver() const;
    bool DismissMessage();
    void Press(const engine::Aim& aim, PadButton button);
    void Flick(glm::vec2 direction);
    glm::vec2 StickTowards(HexCoords from, HexCoords to) const;
    HexTarget TargetOf(const AIMove& move) const;
    Widget* SourceOf(const AIMove& move) const;
    void AimWithPointer(const AIMove& move);
    void AimWithGamepad(const AIMove& move);
    void ChooseSkill(const Widget& button);

    GameDriver& _driver;
};

} // namespace veyrun
