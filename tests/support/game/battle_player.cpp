/*
 * Plays battles on the real battle scene through mouse, touch or gamepad, and checks that the
 * display and the rules agree. Opening a battle leads to `Settle`, which runs frames until nothing
 * moves and is called again after each gesture that changes the battle. `Play` carries out a move
 * on a copy of the state, makes the same move by gesture, compares the two states, and then
 * compares the settled views with the state. The bot picks the moves for whole turns and battles.
 * The helpers towards the end skip the gestures and change the displayed state directly to set up
 * a situation.
 */
#include "support/game/battle_player.h"

#include "core/battle/battle_state.h"
#include "core/battle/board/terrain_data.h"
#include "core/commands/pawns/spawn_commands.h"
#include "core/commands/setup/battle_context.h"
#include "core/data/specific_references.h"
#include "core/data/static_data.h"
#include "core/run/game_state.h"
#include "core/run/rules/node_rules.h"
#include "core/run/rules/run_flow.h"
#include "core/save/player_profile.h"
#include "engine/render/space.h"
#include "game/app/scenes.h"
#include "game/battle_screen/board/board_manager_presenter.h"
#include "game/battle_screen/board/field_presenter.h"
#include "game/battle_screen/board/pawn_stats_manager_presenter.h"
#include "game/battle_screen/board/pawns_manager_presenter.h"
#include "game/battle_screen/hud/cards/player_hand_presenter.h"
#include "game/battle_screen/hud/end_battle_screen.h"
#include "game/battle_screen/hud/skill_buttons_panel.h"
#include "game/battle_screen/hud/turn_buttons.h"
#include "game/battle_screen/hud/tutorial_bubble.h"
#include "game/battle_screen/hud/ui_manager.h"
#include "game/battle_screen/input/actions_manager.h"
#include "game/battle_screen/input/battle_gamepad_input.h"
#include "game/presentation/dialogue/dialogue_presenter.h"
#include "game/presentation/stage/stage.h"
#include "support/core/battle_audit.h"
#include "support/core/battle_bot.h"
#include "support/core/run_bot.h"

namespace veyrun {
namespace {

constexpr double LongFrameSeconds = 0.1;
// With frames of 0.1 seconds this allows the display about 500 seconds of its own time.
constexpr int MostFramesToSettle = 5000;

template <class... Args>
void Require(bool holds, fmt::format_string<Args...> complaint, Args&&... args) {
    // The text is formatted only on failure, but the arguments are evaluated on every call, so
    // they must be valid even when the condition holds.
    if (!holds) throw std::runtime_error(fmt::format(complaint, std::forward<Args>(args)...));
}

/// The first line in which two texts differ, from both; empty when they are the same.
std::string FirstDifference(std::string_view actual, std::string_view expected) {
    if (actual == expected) return {};
    const auto at = size_t(std::ranges::mismatch(actual, expected).in1 - actual.begin());
    // Goes back to the start of the line. Without an earlier line break `rfind` gives `npos`, and
    // adding 1 wraps it to 0. For "a\nbc" and "a\nbd" the texts part at 3, the line starts at 2,
    // and "bc" and "bd" are reported. Up to that point the texts are equal, so the start is valid
    // in both, even if one is a prefix of the other.
    const size_t start = actual.substr(0, at).rfind('\n') + 1;
    const auto line = [start](std::string_view text) { return text.substr(start, text.find('\n', start) - start); };
    return fmt::format("{}\nin place of\n{}", line(actual), line(expected));
}

/// A faction by its number, or "no one".
std::string ShapeName(std::optional<Faction> faction) {
    return faction ? fmt::format("faction {}", int(*faction)) : "no one";
}

} // namespace

BattleDescriptor DescribeBattle(std::string_view level, std::string_view preset, uint32_t seed) {
    const StaticData& data = StaticData::Load();
    const InventoryConfig* config = data.TryFindInventoryPreset(preset);
    const auto id = data.Levels.TryFindById(level);
    Require(config && id, "There is no level {} or no preset {}", level, preset);
    Inventory inventory = config->ToInventory().first;
    if (config->Faction == Faction::Sands) inventory.Hero = SpecificReferences::Load().Heroes.Vuzo;
    return BattleDescriptor::Create(inventory, {}, *id, seed, BattleType::Standard, {});
}

BattleScenePresenter& BattlePlayer::Scene() const {
    Require(BattleScenePresenter::Instance(), "No battle is on the screen");
    return *BattleScenePresenter::Instance();
}

// Expects a battle to be on display. `Scene` is the call that complains when there is none.
BattleState& BattlePlayer::State() const {
    return *BattleState::DisplayedState();
}

void BattlePlayer::Begin(const BattleDescriptor& battle) {
    Open(BattleContext::CreateDebugContext(battle));
}

// Takes a fresh run to its first battle by the rules alone, without the screens in between. Only
// the hero of the described battle is used here.
void BattlePlayer::BeginInRun() {
    StartNormalRun(DescribeBattle("lv_meadow").Inventory.Hero, StaticData::Load().Guides.TryFindById("fc_aya").value(),
                   {}, 1);
    RoguelikeRunState& run = *GameState::CurrentRun;
    // A run may first ask for a world. After that choice the next screen must be worked out anew,
    // and its result is not needed, only what the call does to the run before a node is entered.
    if (ChooseNextScreen(run).Screen == RunScreen::WorldSelect) WorldChoice::Choose(run, WorldChoice::Preview(run), 0);
    ChooseNextScreen(run);
    EnterNode(run, RunBot(1).ChooseNode(run));
    Open(BattleContext::CreateRoguelikeContext(DescribePreparedBattle(run), run.AchievementCounters));
}

// Returns once the scene is loaded and has come to rest, so the caller's first gesture meets a
// still display.
void BattlePlayer::Open(const std::shared_ptr<BattleContext>& context) {
    Require(context != nullptr, "The battle cannot be played");
    _driver.Game().BeginBattle(*context);
    _driver.Step();
    _driver.WaitForScene(SceneName::RoguelikeBattle);
    Settle();
}

// A finished game is not over here until the interface has a screen for it. `Settle` relies on the
// gap between the two to keep stepping.
bool BattlePlayer::IsOver() const {
    return Scene().UI.EndScreen.IsShown() || (State().GameFinished && Scene().UI.ScreenExists());
}

// A gamepad ignores the aim and presses the button on whatever has the focus, so the caller must
// have moved the focus first. Mouse and touch ignore the button.
void BattlePlayer::Press(const engine::Aim& aim, PadButton button) {
    if (UsesGamepad())
        _driver.Press(button);
    else if (_driver.Input == InputDevice::Touch)
        _driver.Tap(aim);
    else
        _driver.Click(aim);
}

// Deals with one message at a time and tells whether there was one, so callers repeat it. A hint
// is confirmed only if this player dismisses hints and the playback is idle; otherwise it stays up
// and does not keep `Settle` waiting.
bool BattlePlayer::DismissMessage() {
    UIManager& ui = Scene().UI;
    if (ui.Dialogue.Displaying()) {
        Press(CanvasSize() / 2.0f, PadButton::RightStick);
    } else if (DismissesHints && ui.TutorialBubble.IsActive() && Scene().Playback().IsIdle()) {
        Press("Hint/Confirm", PadButton::South);
    } else {
        return false;
    }
    return true;
}

void BattlePlayer::Settle() {
    if (UsesGamepad() && !UISceneController::InGamepadMode()) _driver.UseGamepad();
    // A phone would take these long frames for its own slowness, and ask about it.
    PlayerProfile::Current().Settings.IgnoreLowerGraphicsSettings = true;
    BattlePlayback& playback = Scene().Playback();
    const double frameSeconds = _driver.Clock.FrameSeconds;
    // Messages come first in the condition because a dialogue can hold up the playback. A finished
    // game keeps the loop going until `IsOver`, even while the playback is idle.
    for (int frames = 0; !IsOver() && (DismissMessage() || !playback.IsIdle() || State().GameFinished);) {
        Require(++frames < MostFramesToSettle, "The battle's display never ends");
        // Long frames get through animations quickly. The usual length is restored right after the
        // step, since `DismissMessage` makes gestures that need ordinary frames.
        _driver.Clock.FrameSeconds = LongFrameSeconds;
        _driver.Step();
        _driver.Clock.FrameSeconds = frameSeconds;
    }
    // Cards that were just drawn are still on their way to their slots.
    _driver.Clock.FrameSeconds = LongFrameSeconds;
    // Eight long frames give the cards 0.8 seconds to arrive.
    _driver.Step(8);
    _driver.Clock.FrameSeconds = frameSeconds;
}

// Does nothing outside the mulligan, so it can be called at the start of any battle.
void BattlePlayer::Mulligan() {
    if (!Scene().Actions.InMulligan()) return;
    const auto exchange = BattleBot::ChooseMulligan(State());
    for (int slot = 0; slot < int(exchange.size()); ++slot) {
        if (!exchange[slot]) continue;
        // The press below does not aim with a gamepad, so the card must have the focus before it.
        if (UsesGamepad()) FocusCard(*State().HumanPlayer().Hand()[slot]);
        Press(Scene().UI.PlayerHand.GetSlot(slot), PadButton::South);
    }
    Press("Mulligan/Confirm", PadButton::North);
    Settle();
    Require(!Scene().Actions.InMulligan(), "The mulligan does not end");
}

HexTarget BattlePlayer::TargetOf(const AIMove& move) const {
    // Other moves carry their own target. An attack names two pawns, the attacker in `Arg1` and
    // the struck one in `Arg2`, and a hex has to be found for it.
    if (move.Type != MoveType::Attack) return move.Target();
    // A boss may be in reach only by one of the hexes that it covers.
    for (const HexCoords hex : State().ValidFieldsFor().Attack(*State().FindPawn(move.Arg1)))
        if (State().PawnsManager.TryGetPawn(hex) == State().FindPawn(move.Arg2)) return {hex};
    throw std::runtime_error("Out of reach: " + move.Print(State()));
}

// Returns null for moves that start from a pawn on the board. The others start from a card's slot
// in the hand or from the button of the skill in `Arg1`.
Widget* BattlePlayer::SourceOf(const AIMove& move) const {
    if (move.Type == MoveType::Move || move.Type == MoveType::Attack) return nullptr;
    Widget* source = move.Card ? Scene().UI.PlayerHand.FindSlot(*move.CardIn(State())) : nullptr;
    // The buttons are counted up until there is none at that index.
    for (int idx = 0; SkillButton* button = Scene().UI.SkillButtons.GetButton(idx); ++idx)
        if (!move.Card && button->Skill == SkillId(move.Arg1)) source = button;
    Require(source, "Nothing on the screen offers: {}", move.Print(State()));
    return source;
}

void BattlePlayer::Aim(const AIMove& move) {
    if (UsesGamepad())
        AimWithGamepad(move);
    else
        AimWithPointer(move);
    // Caught here, before the release, a gesture that did not take is told apart from one that did
    // the wrong thing.
    Require(!Scene().Actions.InDefaultState(), "No drag began for: {}", move.Print(State()));
}

// Finds a canvas point that the scene itself assigns to the hex, since something in front may
// claim the centre. It tries the centre, then two rings of six points on the ground, then points
// above the centre, where a tall figure may be seen. In the first ring the second point lies at 60
// degrees, 0.4 along x and 0.69 along z.
glm::vec2 BattlePlayer::PointAt(HexCoords hex) const {
    const auto takes = [&](glm::vec2 point) {
        const FieldPresenter* field = Scene().Actions.FieldAt(point);
        return field && field->Coords == hex;
    };
    const glm::vec3 center = HexPosition(hex);
    if (takes(Scene().HexToCanvas(hex))) return Scene().HexToCanvas(hex);
    for (const float reach : {0.8f, 1.5f})
        for (int corner = 0; corner < 6; ++corner) {
            const float angle = glm::radians(60.0f * float(corner));
            const glm::vec3 ground = center + glm::vec3(std::cos(angle), 0, std::sin(angle)) * reach;
            if (const glm::vec2 point = Scene().Stage.WorldToCanvas(ground); takes(point)) return point;
        }
    for (const float height : {1.0f, 2.0f, 3.0f})
        if (const glm::vec2 point = Scene().Stage.WorldToCanvas(center + glm::vec3(0, height, 0)); takes(point))
            return point;
    // Nothing fits, so the centre has to do. If no drag begins from there, `Aim` reports it.
    return Scene().HexToCanvas(hex);
}

void BattlePlayer::AimWithPointer(const AIMove& move) {
    Widget* widget = SourceOf(move);
    const engine::Aim source =
        widget ? engine::Aim(*widget) : engine::Aim(PointAt(State().FindPawn(move.Arg1)->Coordinates));
    // The three ways to begin must match `Release`: a finger stays down until it is lifted, a
    // click is followed by a second click, and a held button is let go.
    if (_driver.Input == InputDevice::Touch)
        _driver.TouchDown(source);
    else if (Clicks)
        _driver.Click(source);
    else
        _driver.MouseDown(source);

    const auto [hex, facing] = TargetOf(move);
    // The game aims at the pointer plus this offset, so it is subtracted from the places the
    // pointer goes to. With an offset of (0, -100), a target at (400, 300) needs the pointer at
    // (400, 400).
    const glm::vec2 offset = ActionsManager::HoldOffset();
    // A point 1.3 units from the centre of the hex towards the wanted facing.
    const glm::vec3 aimed = HexPosition(hex) + ToVec3(ToWorldDirection3D(facing)) * 1.3f;
    // A drag ends on the ground, whatever stands in front of it.
    const glm::vec2 target = Scene().HexToCanvas(hex);
    // A finger aims above itself, and a pawn is pressed where its figure is seen, so the finger may be at its target
    // already; lifted without a stroke, it would have tapped.
    if (glm::distance(PointerOnCanvas(), target - offset) < 60) _driver.MoveTo(PointerOnCanvas() - glm::vec2(0, 150));
    // Two strokes: the first reaches the hex, the second pulls towards the facing.
    _driver.MoveTo(target - offset);
    _driver.MoveTo(Scene().Stage.WorldToCanvas(aimed) - offset);
    // Any sooner, and letting go nearby would count as a click.
    _driver.Wait(0.2);
}

// Out for one frame and back in the next, so that the stick does not stay deflected and further
// flicks can be told apart.
void BattlePlayer::Flick(glm::vec2 direction) {
    _driver.SetStick(direction);
    _driver.SetStick({});
}

// The canvas counts y downwards and the stick upwards, hence the flipped sign. A hex drawn 30 to
// the right and 40 lower gives (0.6, -0.8). The two hexes must differ, as a vector of length zero
// has no direction.
glm::vec2 BattlePlayer::StickTowards(HexCoords from, HexCoords to) const {
    return glm::normalize(Scene().HexToCanvas(to) - Scene().HexToCanvas(from)) * glm::vec2(1, -1);
}

void BattlePlayer::WalkCursorTo(HexCoords coords) {
    const BattleGamepadInput& pad = Scene().UI.GamepadInput();
    // While the hand has the focus, a flick upwards takes it to the board.
    if (pad.CurrentState() == BattleGamepadInput::State::HandSelected) Flick({0, 1});
    const BoardManager& board = State().BoardManager;
    const BitBoard open = board.Walkable | board.SpecialHex;
    // A fixed seed, so that a walk that succeeds or fails does so again.
    Random stray(7);
    for (int step = 0; pad.SelectedPosition() != coords; ++step) {
        const HexCoords at = pad.SelectedPosition();
        Require(step < 200, "The cursor does not get from ({}, {}) to ({}, {}) in state {}", at.x, at.y, coords.x,
                coords.y, int(pad.CurrentState()));
        // During an action the flicks point straight at the goal. The same happens if no path is
        // found below.
        HexCoords next = coords;
        if (!Scene().Actions.ActiveAction()) {
            // Grows a set of hexes outwards from the goal over open ground until it holds a
            // neighbour of the cursor, which is then one step nearer. For a goal three steps away,
            // the set holds only the goal at first, then the hexes one step from it, then those
            // two steps away, and among these is the neighbour to take.
            BitBoard nearer(coords);
            for (int ring = 0; ring < Board::MaxCells; ++ring) {
                const auto way = std::ranges::find_if(DirectionOffsets, [&](HexCoords by) { return nearer[at + by]; });
                if (way != DirectionOffsets.end()) {
                    next = at + *way;
                    break;
                }
                nearer.Expand(open);
            }
        }
        // Among targets the cursor prefers near ones, and may go to and fro between two until it is led astray.
        const bool strays = step > 8 && Scene().Actions.ActiveAction() && stray.NextInt(2) == 0;
        const float angle = stray.NextFloat(0, FullTurn);
        // One flick for each pass, after which the cursor's position is read again, so a flick
        // that went elsewhere is corrected by the next.
        Flick(strays ? glm::vec2(std::cos(angle), std::sin(angle)) : StickTowards(at, next));
    }
}

void BattlePlayer::FocusCard(const Card& card) {
    PlayerHandPresenter& hand = Scene().UI.PlayerHand;
    const PlayerHandSlot* slot = hand.FindSlot(card);
    // Outside the hand, one press of the shoulder button moves the focus into it.
    if (Scene().UI.GamepadInput().CurrentState() != BattleGamepadInput::State::HandSelected)
        _driver.Press(PadButton::RightShoulder);
    for (int step = 0; &hand.SelectedSlot() != slot; ++step) {
        // A card without a slot fails here on the first pass, before its slot is read below.
        Require(slot && step < 12, "The focus does not reach {}", card.Data->StringId);
        _driver.Press(slot->Id() < hand.SelectedSlot().Id() ? PadButton::LeftShoulder : PadButton::RightShoulder);
    }
}

void BattlePlayer::ChooseSkill(const Widget& button) {
    _driver.SetButton(PadButton::RightTrigger, true);
    // The flick follows the button's offset, with y flipped for the stick. A button within one
    // unit of the middle has no direction to flick in and gets none.
    if (const glm::vec2 way = button.Place.Offset; glm::length(way) > 1) Flick(glm::normalize(way) * glm::vec2(1, -1));
    _driver.SetButton(PadButton::RightTrigger, false);
}

void BattlePlayer::AimWithGamepad(const AIMove& move) {
    if (move.Type == MoveType::HeroSkill) {
        ChooseSkill(*SourceOf(move));
    } else {
        if (move.Card)
            FocusCard(*move.CardIn(State()));
        else
            WalkCursorTo(State().FindPawn(move.Arg1)->Coordinates);
        // Picks up the focused card or the pawn under the cursor. The target comes afterwards.
        _driver.Press(PadButton::South);
    }
    const auto [hex, facing] = TargetOf(move);
    // Without an active action there is nothing to steer to a hex. `Aim` then checks whether the
    // move has begun at all.
    if (!Scene().Actions.ActiveAction()) return;
    WalkCursorTo(hex);
    // A move without a facing is left on its hex for `Release` to confirm. With one, the press
    // here fixes the hex, the flick turns towards the neighbour on that side, and `Release`
    // confirms the facing.
    if (!IsValid(facing)) return;
    _driver.Press(PadButton::South);
    Flick(StickTowards(hex, GetFieldInDirection(hex, facing)));
}

void BattlePlayer::Release() {
    if (UsesGamepad())
        _driver.Press(PadButton::South);
    else if (_driver.Input == InputDevice::Touch)
        _driver.TouchUp();
    else if (Clicks)
        _driver.Click(PointerOnCanvas());
    else
        _driver.MouseUp();
}

void BattlePlayer::Play(const AIMove& move) {
    if (move.Type == MoveType::EndTurn) return EndTurn();
    // Described before the gesture, because the state that the description reads is about to
    // change.
    const std::string name = move.Print(State());
    // The copy must be taken before the gesture too, since both have to start from the same state.
    const auto expected = State().Copy();
    move.Execute(*expected);
    const size_t persistentEffects = State().PersistentEffects.size();

    Aim(move);
    // Runs while the move is aimed but not yet released, so a test can look at what is shown
    // during a drag.
    if (OnAimed) OnAimed(move);
    Release();
    Require(Scene().Actions.InDefaultState(), "The drag goes on after: {}", name);
    // Echoing a spell that the guide made stable counts towards an achievement on the displayed state alone.
    const int stabilized = SpecificReferences::Load().AchievementCounter.RaikuStabilize.Idx;
    if (IsValidIndex(expected->AchievementCounters, stabilized))
        expected->AchievementCounters[stabilized] = State().AchievementCounters.at(stabilized);
    // Compared before settling: the state has changed on release, while the display may still be
    // playing it out.
    const std::string difference = FirstDifference(DescribeState(State()), DescribeState(*expected));
    // Changes that outlast the battle are made to the displayed state alone.
    const bool isComparable = State().PersistentEffects.size() == persistentEffects;
    // When the move has added or removed a persistent effect, the two states may rightly differ,
    // so the comparison is ignored.
    Require(difference.empty() || !isComparable, "The gesture did something else than: {}\n{}", name, difference);
    Settle();
    const std::string mismatch = FindViewMismatch();
    Require(mismatch.empty(), "{} after: {}", mismatch, name);
}

// The round is noted first, because `Settle` runs on through whatever follows the end of the turn.
// Ended in round 3, the turn must lead to round 4 or later, or to the end of the game.
void BattlePlayer::EndTurn() {
    const int round = State().TurnCounter.RoundNumber;
    // On a gamepad the button has to be held. The extra 0.1 seconds take it past the required
    // time.
    if (UsesGamepad())
        _driver.Hold(PadButton::North, GamepadButton::HoldSeconds + 0.1);
    else
        Press(Scene().UI.TurnEndButton, PadButton::North);
    Settle();
    Require(State().GameFinished || State().TurnCounter.RoundNumber > round, "Round {} does not end", round);
    const std::string mismatch = FindViewMismatch();
    Require(mismatch.empty(), "{} after round {}", mismatch, round);
}

// Makes no comparison with the earlier state, which is left to the caller.
void BattlePlayer::Undo() {
    Press(Scene().UI.UndoButton, PadButton::East);
    Settle();
}

void BattlePlayer::PlayTurn() {
    for (const AIMove& move : BattleBot::PlanTurn(State())) {
        // A move may end the battle before the plan is used up, and the remaining moves could not
        // be played.
        if (State().GameFinished) return;
        // After a walk the search may strike one part of a large pawn, where a hand can only strike the whole.
        const Pawn* part = move.Type == MoveType::Attack ? State().FindPawn(move.Arg2) : nullptr;
        // Looking up the hex of the part gives the pawn that a hand would strike. If that is
        // another pawn, the whole is attacked and the turn is planned afresh, because the rest of
        // the plan counted on a different outcome.
        if (const Pawn* whole = part ? State().PawnsManager.TryGetPawn(part->Coordinates) : nullptr; whole != part) {
            Play(AIMove::Attack(*State().FindPawn(move.Arg1), *whole));
            return PlayTurn();
        }
        Play(move);
    }
}

bool BattlePlayer::PlayToEnd(int maxRounds) {
    Settle();
    Mulligan();
    while (!State().GameFinished) {
        // Checked between turns: with a limit of 30, a turn that begins in round 30 is still
        // played and one in round 31 throws.
        Require(State().TurnCounter.RoundNumber <= maxRounds, "The battle is undecided after {} rounds", maxRounds);
        PlayTurn();
    }
    return State().GameWonByPlayer1;
}

void BattlePlayer::Leave() {
    // The handle becomes null when the scene is gone, which is what ends the loop. `Scene` itself
    // would throw by then.
    const Handle<BattleScenePresenter> scene = Scene();
    for (int attempt = 0; scene; ++attempt) {
        // Sixty waits of half a second allow 30 seconds.
        Require(attempt < 60, "The end screen cannot be left");
        _driver.Wait(0.5);
        // The scene is tested again because it may have gone during the wait. A message is
        // dismissed before the button is tried, as it may cover it.
        if (scene && !DismissMessage() && _driver.CanPress("EndScreen/Continue"))
            Press("EndScreen/Continue", PadButton::South);
    }
}

void BattlePlayer::SilenceHints() {
    // Inverting the empty mask sets all its bits, so each prompt counts as completed.
    PlayerProfile::Current().CompletedTutorialMask = ~TutorialPrompt::None;
}

// Ends the mulligan without exchanging a card and fills the mana, so that cost does not limit what
// a test plays next.
void BattlePlayer::KeepHand() {
    UI().PlayerHand.ConfirmMulligan({});
    Player& player = State().HumanPlayer();
    player.Mana = player.ManaSlots = Player::MaxMana;
    Settle();
}

// Puts the card into the hand directly instead of by a command, so the hand's view has to be told
// about it as well. The slot is returned once the card has settled there.
PlayerHandSlot& BattlePlayer::Give(std::string_view card) {
    const CardPtr made = Card::Create(State().Cards(), StaticData::Load().Cards().TryFindById(card).value(), {},
                                      DeckPosition::Temporary, PlayerId::One);
    const int slot = State().HumanPlayer().AddCardToHand(made);
    UI().PlayerHand.ShowCard(slot, made, false);
    Settle();
    return UI().PlayerHand.GetSlot(slot);
}

void BattlePlayer::Crowd(size_t pawns) {
    constexpr const char* Casts[2][3] = {{"fc_barkguard", "fc_thornling", "fc_mossback"},
                                         {"wu_tusker", "wu_spitter_wild", "wu_tusker"}};
    Random random(3);
    // The pawns are counted again each time, and their number also picks the next unit. With 5 on
    // the board, the owner is 5 % 2 = 1 and the index 5 / 2 % 3 = 2, which gives the second
    // "wu_tusker".
    for (size_t count; (count = State().PawnsManager.PawnHandles.size()) < pawns;) {
        HexList free;
        // Collected anew for each unit, because the one before has taken up room.
        for (const HexCoords hex : State().BoardManager.GetFreeBitboard(State().PawnsManager))
            free.push_back(hex);
        const HexCoords hex = free[random.NextInt(int(free.size()))];
        Summon(PlayerId(count % 2), Casts[count % 2][count / 2 % 3], hex, Direction(random.NextInt(6)));
    }
    Settle();
}

void BattlePlayer::FillBoard() {
    constexpr const char* Casts[2][4] = {{"fc_glade_doe", "fc_barkguard", "fc_old_oak", "fc_thornling"},
                                         {"hu_hulk", "wu_tusker", "wu_spitter_wild", "hu_wail"}};
    Random random(5);
    int count = 0;
    // Goes once over the free hexes, with owners taking turns. Unit number 7 goes to owner 1 with
    // index 7 / 2 % 4 = 3, which is "hu_wail".
    for (const HexCoords hex : State().BoardManager.GetFreeBitboard(State().PawnsManager)) {
        Summon(PlayerId(count % 2), Casts[count % 2][count / 2 % 4], hex, Direction(random.NextInt(6)));
        ++count;
    }
    Settle();
}

void BattlePlayer::BeginOnAFullBoard() {
    Begin(DescribeBattle("lv_amber_nests"));
    // The mulligan has to be over before the board is filled.
    KeepHand();
    FillBoard();
    _driver.Wait(1);
}

void BattlePlayer::Finish(bool victory) {
    State().GameStateManager.FinishBattle(victory, !victory);
    // Carries the result to the scene. `Settle` then runs until the end of the battle is on the
    // screen.
    Scene().Dispatcher().ExecuteAndDispatch(State());
    Settle();
}

// Goes through the command queue and the dispatcher, so the scene learns of the pawn like any
// other change. It does not settle, which lets callers summon many pawns and wait once. The name
// must belong to a unit's card.
Pawn& BattlePlayer::Summon(PlayerId owner, std::string_view unit, HexCoords coords, Direction facing) {
    const PawnCardId card = StaticData::Load().Cards().TryFindById(unit).value().AsUnit().value();
    State().CommandQueue.Push(MakeCommand<SpawnPawnCommand>(
        SpawnRequest{.Owner = owner, .Unit = &card.Get(), .Coords = coords, .Facing = facing, .Force = true}));
    Scene().Dispatcher().ExecuteAndDispatch(State());
    Pawn* pawn = State().PawnsManager.TryGetPawn(coords);
    Require(pawn, "{} cannot stand on ({}, {})", unit, coords.x, coords.y);
    return *pawn;
}

// Describes the first disagreement between the views and the state, or returns an empty text. It
// expects a settled display, since a pawn on its way would count as standing on the wrong hex.
std::string BattlePlayer::FindViewMismatch() const {
    if (State().GameFinished) return {};
    const auto pawns = State().PawnsManager.Pawns();
    // With equal numbers and a view for each pawn, checked below, no view is left over from a pawn
    // that is gone.
    if (Scene().Pawns.Presenters.size() != pawns.size())
        return fmt::format("{} views for {} pawns", Scene().Pawns.Presenters.size(), pawns.size());
    for (const Pawn* pawn : pawns) {
        const PawnPresenter* view = Scene().Pawns.TryGetPawnPresenter(*pawn);
        const PawnStatsPresenter* bar = Scene().PawnStats.Find(*pawn);
        if (!view || !bar) return pawn->ToString() + " is not shown";
        // A view that is switched off has no place or bar to compare.
        if (!view->IsActive()) continue;
        if (glm::distance(view->Transform.Position, HexPosition(pawn->Coordinates)) > 0.01f)
            return pawn->ToString() + " is shown on another hex";
        // A figure looks along its own x axis, so that axis, once rotated, must match the pawn's
        // direction.
        if (glm::distance(view->Transform.Rotation * glm::vec3(1, 0, 0), ToVec3(ToWorldDirection3D(pawn->Direction))) >
            0.01f)
            return pawn->ToString() + " is shown facing another way";
        const PawnStatusSnapshot& shown = bar->DisplayedSnapshot();
        const PawnStatusSnapshot real = pawn->Snapshot();
        // Reduces a snapshot to what is compared, with opposing modifiers set off against each
        // other. Attack 3, health 5, shield 2 and exposed 1 give "3/5 shield 1 poison 0".
        const auto drawn = [](const PawnStatusSnapshot& s) {
            return fmt::format("{}/{} shield {} poison {}", s.EffectiveAttack, s.Health,
                               s.Modifiers.Shield - s.Modifiers.Exposed, s.Modifiers.Poison - s.Modifiers.Regen);
        };
        if (bar->IsActive() && drawn(shown) != drawn(real))
            return fmt::format("{} is {} but its bar says {}", pawn->ToString(), drawn(real), drawn(shown));
    }
    const BoardManager& board = State().BoardManager;
    for (const HexCoords hex : board.Exists) {
        const FieldPresenter& field = *Scene().Board.TryGetFieldPresenter(hex);
        // A hex without a shape yields no faction, which must match a field that shows none.
        const auto shape =
            board.IsShaped(hex) ? std::optional(State().GetPlayer(board.GetShape(hex)).Faction) : std::nullopt;
        const int embers = board.Embers[Board::CoordsToIdx(hex)];
        if (field.ShownShape() != shape)
            return fmt::format("{} shows the shape of {} for {}", field.Name, ShapeName(field.ShownShape()),
                               ShapeName(shape));
        if (field.EmberCount() != embers)
            return fmt::format("{} shows {} embers for {}", field.Name, field.EmberCount(), embers);
    }
    return {};
}

} // namespace veyrun
