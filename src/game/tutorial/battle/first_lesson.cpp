/// The first battle: the hero, moving and facing, a spell, mana, the front, attacking and a first ally.

#include "core/battle/battle_state.h"
#include "core/commands/flow/game_manager.h"
#include "core/data/specific_references.h"
#include "game/battle_screen/battle_scene_presenter.h"
#include "game/battle_screen/board/pawns_manager_presenter.h"
#include "game/battle_screen/hud/turn_buttons.h"
#include "game/presentation/dialogue/dialogue_presenter.h"
#include "game/presentation/effects/vfx_manager.h"
#include "game/tutorial/battle/tutorial_parent.h"
#include "game/tutorial/battle/tutorial_script.h"

namespace veyrun {
namespace {

// Runs as a chain of tasks. A screen with a continue button tells ShowScreen what follows; one
// that waits for a deed of the player ends itself and runs the next. The order is Begin, Screen2,
// Screen3, Screen6, AskForMove, ScreenCorrectField, Screen7, ScreenFrontalArc, Screen8, Screen8b,
// Screen9 and Screen10, with ScreenWrongField leading back to AskForMove.
class TutorialScript1 final : public TutorialScript {
public:
    using TutorialScript::TutorialScript;

private:
    using Screen = TutorialScreenTemplate;
    using Section = EUISection;

    static constexpr Screen Welcome{"welcome_1", "welcome_2"};
    static constexpr Screen Hero{"hero_1", "hero_2"};
    // Its auxiliary object names a section itself, so Screen3 only has to enable it; an entry
    // without a section is attached by the screen's task.
    static constexpr Screen Goal{"goal_1", "goal_2", {{{Anchor::Bottom, Section::Objectives}}}};
    static constexpr Screen Move{"move_1", "move_2"};
    static constexpr Screen WrongMove{"wrong_move_1", "wrong_move_2", {{{Anchor::Top}, {Anchor::Left}}}};
    static constexpr Screen MoveAgain{"move_again_1", "move_2"};
    static constexpr Screen Spell{"spell_1", "spell_2", {{{Anchor::Left}}}};
    static constexpr Screen Mana{"mana_1", "mana_2", {{{Anchor::Right}, {Anchor::Left}}}, true};
    static constexpr Screen Front{"front_1", "front_2", {{{.Clip = "scene:lesson_front"}}}, true};
    static constexpr Screen Undo{.Line1 = "undo_1", .Line2 = "undo_2", .Dims = true};
    static constexpr Screen Attack{"attack_1", "attack_2"};
    static constexpr Screen Allies{"allies_1", "allies_2"};
    static constexpr Screen Summon{"summon_1", "summon_2", {{{Anchor::Right}}}};

    static constexpr std::string_view Lady = "fh_lady";
    static constexpr std::string_view MoveToHexMarker = "effect:lesson_hex";
    // Must be where the battle puts the hero, facing Dir1. Otherwise HasMoved holds from the start
    // and AskForMove would not wait for a move.
    static constexpr HexCoords StartingHex{3, 5};
    static constexpr std::array<HexCoords, 2> MarkedHexes{{{3, 4}, {4, 4}}};
    static constexpr float LadyStatsScaleMax = 1.5f;
    /// The hero's stats swell and shrink along it, and the mana indicator grows along it.
    static constexpr Ease LadyStatsScalingCurve = Ease::InOutSine;
    /// Swells and shrinks to a second.
    static constexpr double LadyStatsAnimFrequency = 1.4;

    static const Pawn* FindHero() { return State().HumanPlayer().Hero(); }

    static bool HasMoved(const Pawn& hero) {
        return hero.Coordinates != StartingHex || hero.Direction != Direction::Dir1;
    }

    // Stricter than HasMoved: a hero on (3, 5) who turned to Dir2 has moved, but stands on no
    // marked hex, so ScreenWrongField follows.
    static bool IsWellPlaced(const Pawn& hero) {
        const Direction facing = hero.Direction;
        return std::ranges::find(MarkedHexes, hero.Coordinates) != MarkedHexes.end() &&
               (facing == Direction::Dir1 || facing == Direction::Dir2 || facing == Direction::Dir6);
    }

    static size_t CountEnemies() {
        return size_t(std::ranges::count(State().PawnsManager.Pawns(), PlayerId::Two, &Pawn::Owner));
    }

    MirelButton& EndTurnButton() const { return _scene.UI.TurnEndButton; }

    void ShowMoveMarkers(bool shown) {
        for (const HexCoords hex : MarkedHexes)
            shown ? _scene.VFX.BeginAura(MoveToHexMarker, hex) : _scene.VFX.EndAura(MoveToHexMarker, hex);
    }

    void OnUpdate() override {
        TutorialScript::OnUpdate();
        if (_ladyStatsAnimStart) {
            // The phase runs from 0 to 2 and is folded into a rise and a fall. It reaches 1 after
            // about 0.71 seconds, where the scale is 1.5, and starts anew after about 1.43, where
            // the scale is 1.
            const double swing = std::fmod((Time().RealNow - *_ladyStatsAnimStart) * LadyStatsAnimFrequency, 2.0);
            SetStatsScale(Lady,
                          1 + (LadyStatsScaleMax - 1) * Eased(LadyStatsScalingCurve, float(1 - std::abs(swing - 1))));
        }
        if (!_checkForNoAttackOption) return;
        // Again each frame, since an undo makes the views anew.
        for (PawnPresenter* view : _scene.Pawns.Presenters)
            view->ShowAndHighlightFrontArc();
        // Points at the undo button while nothing is in reach from where the hero stands, and
        // takes the pointer away once there is a target.
        if (const Pawn* hero = FindHero())
            hero->GetAvailableTargets().empty() ? AttachAuxObjectToUI(Section::UndoMove, 0) : HideAuxObject(0);
    }

    Task Begin() override {
        // The script gives back three of these sections when a screen comes to them; it does not
        // enable the deck preview button again.
        for (const Section section :
             {Section::EndTurnButton, Section::ManaIndicator, Section::UndoMove, Section::DeckPreviewButton})
            DisableUI(section);
        MoveUIToFront(Section::Objectives, ScreenAnchor::UpperLeft);
        co_await OpeningDelay();
        ShowScreen(Welcome, Then(&TutorialScript1::Screen2));
        co_await ShowText();
        co_await Delay(1000);
        ShowContinueButton();
    }

    Task Screen2() {
        ShowScreen(Hero, Then(&TutorialScript1::Screen3));
        // The typing is started but not awaited yet, so that the numbers begin to pulse a second
        // into it.
        Task typing = WaitFor(BeginText([this] { return BetweenTextScreen2(); }));
        co_await Delay(1000);
        _ladyStatsAnimStart = Time().RealNow;
        co_await typing;
        co_await Delay(1000);
        ShowContinueButton();
    }

    Task BetweenTextScreen2() {
        co_await Delay(500);
        AttachAuxObjectToPawnStatsPresenter(Lady, Anchor::Left, "LadyArrow");
        co_await Delay(1000);
        // Her usual bubble would cover her; the hand's place is still empty.
        _scene.UI.Dialogue.Slots[0]->PlaceAt(At(Anchor::Bottom, {470, -64}).Width(680));
        StartDialogue("narr_battle_tut01");
        co_await Delay(2500);
        StopSkipping();
    }

    Task Screen3() {
        // The pulse ends before the scale is set, or the next OnUpdate would write its own scale
        // over it.
        _ladyStatsAnimStart.reset();
        SetStatsScale(Lady, 1);
        DeleteAttachment("LadyArrow");
        _scene.UI.Dialogue.Close();
        ShowScreen(Goal, Then(&TutorialScript1::Screen6));
        co_await ShowText();
        EnableAuxObject(0);
        co_await Delay(2500);
        ShowContinueButton();
    }

    Task Screen6() { return AskForMove(&Move); }

    // Repeats through ScreenWrongField until the hero is well placed. The screen comes as a
    // pointer to a static constant, which outlives the waits in this task.
    Task AskForMove(const Screen* screen) {
        AllowStandardInteraction(false);
        ShowScreen(*screen);
        ShowMoveMarkers(true);
        co_await ShowText();
        AllowStandardInteraction(true);
        co_await When([] { return FindHero() && HasMoved(*FindHero()); });
        EndCurrentScreen();
        // The wait above has just found a hero, so FindHero gives one here. The next screen is
        // started rather than awaited, and the markers go out without waiting for it to end.
        Run(IsWellPlaced(*FindHero()) ? ScreenCorrectField() : ScreenWrongField());
        ShowMoveMarkers(false);
    }

    Task ScreenWrongField() {
        // Before the typing, during which the undo button already works.
        const int wrongState = State().BattleStateId;
        ShowScreen(WrongMove);
        EnableUI(Section::UndoMove);
        AttachAuxObjectToUI(Section::UndoMove, 0);
        AttachAuxObjectToUI(Section::UndoMove, 1);
        MoveUIToFront(Section::UndoMove, ScreenAnchor::MiddleRight);
        co_await ShowText();
        AllowStandardInteraction(true);
        // A change of state other than an undo will do as well. AskForMove then judges the hero
        // where she stands: back at the start it waits for a move, elsewhere it goes on once the
        // text is shown.
        co_await When([wrongState] { return State().BattleStateId != wrongState; });
        EndCurrentScreen();
        Run(AskForMove(&MoveAgain));
    }

    Task ScreenCorrectField() {
        ShowScreen(Spell);
        const int mana = State().HumanPlayer().Mana;
        DisableUI(Section::UndoMove);
        PlayerHandSlot* const card = AddCard(SpecificReferences::Load().Spells.Impale);
        co_await Delay(600);
        AttachAuxObjectToCard(card, 0);
        co_await ShowText();
        AllowStandardInteraction(true);
        // The cast is noticed by its cost: a change from the mana noted before the card was dealt
        // ends the wait.
        co_await When([mana] { return State().HumanPlayer().Mana != mana; });
        AllowStandardInteraction(false);
        EndCurrentScreen();
        StopSkipping();
        co_await Delay(2500);
        Run(Screen7());
    }

    Task Screen7() {
        ShowScreen(Mana);
        co_await ShowText();
        EnableUI(Section::ManaIndicator);
        MoveUIToFront(Section::ManaIndicator, ScreenAnchor::MiddleRight);
        AttachAuxObjectToUI(Section::ManaIndicator, 0);
        ScaleUISection(Section::ManaIndicator, 1.3f, LadyStatsScalingCurve, 1);
        co_await Delay(2);
        ScaleUISection(Section::ManaIndicator, 1, LadyStatsScalingCurve, 1);
        EnableUI(Section::EndTurnButton);
        MoveUIToFront(Section::EndTurnButton, ScreenAnchor::MiddleRight);
        MoveUIToFrontAgain(Section::ManaIndicator);
        AttachAuxObjectToUI(Section::EndTurnButton, 1);
        // Ending the turn takes two waits. The button first goes dead as the turn passes, then
        // comes alive for the player's next one. With the second wait alone, the task would go on
        // at once, as the button still works.
        co_await When([this] { return !EndTurnButton().Interactable(); });
        EndCurrentScreen();
        co_await When([this] { return EndTurnButton().Interactable(); });
        Run(ScreenFrontalArc());
    }

    Task ScreenFrontalArc() {
        // What follows counts on this being the second round.
        EndTurnButton().SetInteractable(false);
        ShowScreen(Front, Then(&TutorialScript1::Screen8));
        co_await ShowText();
        co_await Delay(750);
        EnableAuxObject(0);
        ShowContinueButton();
    }

    Task Screen8() {
        ShowScreen(Undo, Then(&TutorialScript1::Screen8b));
        EnableUI(Section::UndoMove);
        AttachAuxObjectToUI(Section::UndoMove, 0);
        MoveUIToFront(Section::UndoMove, ScreenAnchor::MiddleRight);
        co_await ShowText();
        ShowContinueButton();
    }

    Task Screen8b() {
        ShowScreen(Attack);
        AttachAuxObjectToPawnStatsPresenter(Lady, Anchor::Left, "LadyArrow");
        // From now on OnUpdate lights the front arcs and moves object 0 to and from the undo
        // button.
        _checkForNoAttackOption = true;
        MoveUIToFront(Section::UndoMove, ScreenAnchor::MiddleRight);
        co_await ShowText();
        AllowStandardInteraction(true);
        co_await When([] { return FindHero() && !FindHero()->AttackAvailable(); });
        // Cleared before the object is hidden, since OnUpdate could otherwise attach it again.
        _checkForNoAttackOption = false;
        HideAuxObject(0);
        co_await Delay(1500);
        // Makes the attack final, so it cannot be taken back while the following screens build on
        // it.
        GameManager::Instance.ClearUndo();
        DeleteAttachment("LadyArrow");
        EndCurrentScreen();
        Run(Screen9());
    }

    Task Screen9() {
        // Has to come after the flag is cleared, as OnUpdate would otherwise light the arcs again
        // on the next frame.
        for (PawnPresenter* view : _scene.Pawns.Presenters)
            view->StopFrontArcHighlight();
        AllowStandardInteraction(false);
        AllowEndTurn(false);
        co_await Delay(1000);
        ShowScreen(Allies, Then(&TutorialScript1::Screen10));
        co_await ShowText();
        ShowContinueButton();
    }

    Task Screen10() {
        ShowScreen(Summon);
        const size_t enemies = CountEnemies();
        AttachAuxObjectToCard(AddCard(SpecificReferences::Load().PathfinderTutorial), 0);
        co_await ShowText();
        AllowStandardInteraction(true);
        AllowEndTurn(true);
        // A change either way ends the lesson: with two enemies at first, one defeated leaves one,
        // and 1 differs from 2.
        co_await When([enemies] { return CountEnemies() != enemies; });
        EndTutorial();
    }

    /// In real time; set while the hero's numbers pulse.
    std::optional<double> _ladyStatsAnimStart;
    bool _checkForNoAttackOption = false;
};

} // namespace

// The class is local to this file, so this is how AddLesson gets at it.
TutorialScript& AddFirstLesson(BattleScenePresenter& scene, TutorialParent& overlay) {
    return overlay.Add<TutorialScript1>("Script", scene, overlay);
}

} // namespace veyrun
