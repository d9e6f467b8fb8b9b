/// The lessons of the second to the last battle: a few screens each, after which the battle is the player's own.

#include "core/battle/battle_state.h"
#include "core/tutorial/tutorial_rules.h"
#include "game/battle_screen/battle_scene_presenter.h"
#include "game/battle_screen/hud/cards/player_hand_presenter.h"
#include "game/presentation/effects/vfx_manager.h"
#include "game/tutorial/battle/tutorial_parent.h"
#include "game/tutorial/battle/tutorial_script.h"

namespace veyrun {
namespace {

/// A lesson that begins with the board and the end of the turn blocked.
class LaterLesson : public TutorialScript {
public:
    using TutorialScript::TutorialScript;

protected:
    using Screen = TutorialScreenTemplate;
    using Section = EUISection;

    // The head of a lesson's chain: it shows one screen and names the next in the callback it
    // gives ShowScreen.
    virtual Task Screen1() = 0;

    /// How most screens end.
    Task ShowTextAndContinue(int millisecondsBetween = 0) {
        // Screens that merely return this task are plain functions, so their setup is done as soon
        // as they are called. Those that have something to do after the text await it or write the
        // steps out.
        co_await ShowText();
        co_await Delay(millisecondsBetween);
        ShowContinueButton();
    }

private:
    // Final, so that a lesson cannot skip the block or the delay and supplies only Screen1.
    Task Begin() final {
        AllowEndTurn(false);
        co_await OpeningDelay();
        co_await Screen1();
    }
};

/// Objectives, a bonus objective and rifts.
class TutorialScript2 final : public LaterLesson {
public:
    using LaterLesson::LaterLesson;

private:
    static constexpr Screen Rescue{"rescue_1", "rescue_2"};
    // Names its section, so Screen2 enables the object without attaching it. The entry in Bonus
    // names none and is tied to the objectives by Screen2b.
    static constexpr Screen Spirits{"spirits_1", "spirits_2", {{{Anchor::Left, Section::CardsSocket}}}};
    static constexpr Screen Bonus{"bonus_1", "bonus_2", {{{Anchor::Bottom}}}};
    static constexpr Screen Rifts{.Line1 = "rifts_1", .Line2 = "rifts_2", .AtSide = true};

    static constexpr std::string_view SpawnerMarker = "effect:move_marker";
    // Fixed places on the board, not read from the battle, so they must agree with where the
    // battle has its rifts.
    static constexpr std::array<HexCoords, 2> Spawners{{{2, 1}, {5, 2}}};

    Task Screen1() override {
        ShowScreen(Rescue, Then(&TutorialScript2::Screen2));
        MoveUIToFront(Section::Objectives, ScreenAnchor::UpperLeft);
        return ShowTextAndContinue();
    }

    Task Screen2() {
        ShowScreen(Spirits, Then(&TutorialScript2::Screen2b));
        EnableAuxObject(0);
        AttachAuxObjectToPawnStatsPresenter("wu_orbling_wild", Anchor::Top, "arrowenemy");
        return ShowTextAndContinue();
    }

    Task Screen2b() {
        DeleteAttachment("arrowenemy");
        // Noted before the screen is shown and compared below: from round 1, the task goes on once
        // the number is 2.
        const int round = State().TurnCounter.RoundNumber;
        // The callback names no next screen. It gives back the end of the turn that Begin blocked,
        // and this same task goes on to Screen3 once the round has changed.
        ShowScreen(Bonus, [this] {
            DeleteAttachment("arrowtinker");
            AllowEndTurn(true);
        });
        MoveUIToFront(Section::Objectives, ScreenAnchor::UpperLeft);
        AttachAuxObjectToPawnStatsPresenter("nu_tinker", Anchor::Left, "arrowtinker");
        AttachAuxObjectToUI(Section::Objectives, 0);
        co_await ShowTextAndContinue();
        AllowStandardInteraction(true);
        // Relies on the callback above: until it has run, the turn cannot be ended and the round
        // stays the same.
        co_await When([round] { return State().TurnCounter.RoundNumber != round; });
        co_await Screen3();
    }

    Task Screen3() {
        ShowScreen(Rifts, ThenEnd());
        AttachAuxObjectToCoords({Spawners[0], Spawners[1]}, "rifts");
        // Takes away the end of the turn again, which Screen2b had allowed, so the rifts are
        // explained within one round.
        AllowEndTurn(false);
        MoveUIToFront(Section::SpecialFieldsDetails, ScreenAnchor::UpperLeft);
        for (const HexCoords hex : Spawners)
            _scene.VFX.BeginAura(SpawnerMarker, hex);
        co_await ShowTextAndContinue(1000);
        // The markers glow for the typing and the second after it, and go out when the continue
        // button appears. This is why the task awaits ShowTextAndContinue instead of returning it.
        for (const HexCoords hex : Spawners)
            _scene.VFX.EndAura(SpawnerMarker, hex);
        AllowEndTurn(true);
    }
};

/// A hero skill, and pushes.
class TutorialScript3 final : public LaterLesson {
public:
    using LaterLesson::LaterLesson;

private:
    static constexpr Screen Boulders{"boulders_1", "", {{{Anchor::Bottom}}}};
    static constexpr Screen Skill{.Line1 = "skill_1", .Line2 = "skill_2", .Dims = true};
    static constexpr Screen Push{"push_1", "push_2", {{{Anchor::Bottom}}}};

    Task Screen1() override {
        ShowScreen(Boulders, Then(&TutorialScript3::Screen2));
        MoveUIToFront(Section::Objectives, ScreenAnchor::UpperLeft);
        AttachAuxObjectToUI(Section::Objectives, 0);
        return ShowTextAndContinue();
    }

    Task Screen2() {
        ShowScreen(Skill, Then(&TutorialScript3::Screen3));
        // The board opens before the typing, so the player may already act while the text still
        // runs.
        AllowStandardInteraction(true);
        MoveUIToFront(Section::SkillPanel, ScreenAnchor::LowerRight);
        // Written out instead of calling ShowTextAndContinue, because the object has to appear
        // between the text and the pause. Screen3 does the same with a shorter pause.
        co_await ShowText();
        AttachAuxObjectToUI(Section::SkillButton1, 0);
        co_await Delay(2000);
        ShowContinueButton();
    }

    Task Screen3() {
        ShowScreen(Push, ThenEnd());
        MoveUIToFront(Section::CardsSocket, ScreenAnchor::LowerCenter);
        MoveUIToFront(Section::Objectives, ScreenAnchor::UpperLeft);
        co_await ShowText();
        AttachAuxObjectToUI(Section::Objectives, 0);
        co_await Delay(1500);
        ShowContinueButton();
    }
};

/// The guide and her talisman.
class TutorialScript4 final : public LaterLesson {
public:
    using LaterLesson::LaterLesson;

private:
    static constexpr Screen Company{"company_1", "company_2", {{{Anchor::Bottom}}}};
    static constexpr Screen Guide{"guide_1", "guide_2"};
    static constexpr Screen Talisman{"talisman_1", "talisman_2", {{{Anchor::Right}}}};

    Task Screen1() override {
        ShowScreen(Company, Then(&TutorialScript4::Screen2));
        MoveUIToFront(Section::Objectives, ScreenAnchor::UpperLeft);
        co_await ShowText();
        AttachAuxObjectToUI(Section::Objectives, 0);
        co_await Delay(1000);
        ShowContinueButton();
    }

    Task Screen2() {
        ShowScreen(Guide, Then(&TutorialScript4::Screen3));
        // Points at the slot, not at a card looked up by name, so the guide has to lie at
        // GuideIndex.
        AttachAuxObjectToCard(&_scene.UI.PlayerHand.GetSlot(PlayerHandSlot::GuideIndex), 0);
        return ShowTextAndContinue();
    }

    Task Screen3() {
        ShowScreen(Talisman, ThenEnd());
        AttachAuxObjectToUI(Section::Enhancements, 0);
        return ShowTextAndContinue();
    }
};

/// Shooters and cover.
class TutorialScript6 final : public LaterLesson {
public:
    using LaterLesson::LaterLesson;

private:
    static constexpr Screen Shooters{"shooters_1", "shooters_2"};
    static constexpr Screen Cover{"cover_1", "cover_2"};

    Task Screen1() override {
        ShowScreen(Shooters, Then(&TutorialScript6::Screen2));
        AttachAuxObjectToPawnStatsPresenter("wu_spitter_wild", Anchor::Top, "enemy_arrows");
        return ShowTextAndContinue(1000);
    }

    Task Screen2() {
        DeleteAttachment("enemy_arrows");
        // Used in place of ThenEnd, as the arrows have to be removed before the lesson ends.
        ShowScreen(Cover, [this] {
            DeleteAttachment("carving_arrows");
            EndTutorial();
        });
        // Both hexes go under one name, so a single DeleteAttachment in the callback covers them.
        AttachAuxObjectToCoords({{2, 4}, {4, 3}}, "carving_arrows");
        return ShowTextAndContinue();
    }
};

/// Shaped ground, and the second skill.
class TutorialScript7 final : public LaterLesson {
public:
    using LaterLesson::LaterLesson;

private:
    static constexpr Screen Shaping{"shaping_1", "shaping_2"};
    static constexpr Screen Lifetouch{"lifetouch_1", "lifetouch_2", {{{Anchor::Right}}}};

    Task Screen1() override {
        ShowScreen(Shaping, Then(&TutorialScript7::Screen2));
        return ShowTextAndContinue(1000);
    }

    Task Screen2() {
        ShowScreen(Lifetouch, ThenEnd());
        // Attached before the typing, so the button is pointed at from the first word on.
        AttachAuxObjectToUI(Section::SkillButton2, 0);
        return ShowTextAndContinue();
    }
};

/// Lumi on the board, and the third skill.
class TutorialScript8 final : public LaterLesson {
public:
    using LaterLesson::LaterLesson;

private:
    static constexpr Screen Crystals{"crystals_1", "crystals_2"};
    // The last skill button sits below the first, beside the portrait and above the mana counter; only the open
    // corner between it, its neighbour and the counter leaves every badge clear.
    static constexpr Screen Thorn{"thorn_1", "thorn_2", {{{Anchor::BottomRight, Section::SkillButton3}}}};

    Task Screen1() override {
        ShowScreen(Crystals, Then(&TutorialScript8::Screen2));
        // As with the rifts, the three hexes are written down here and have to match the battle's
        // crystals.
        AttachAuxObjectToCoords({{2, 5}, {5, 3}, {3, 2}}, "lumi");
        return ShowTextAndContinue(1000);
    }

    Task Screen2() {
        DeleteAttachment("lumi");
        ShowScreen(Thorn, ThenEnd());
        // Thorn already names SkillButton3, so nothing needs to be attached.
        EnableAuxObject(0);
        return ShowTextAndContinue();
    }
};

} // namespace

// Whichever lesson it is, the script is added to the overlay under the same name, "Script".
TutorialScript& AddLesson(BattleLesson lesson, BattleScenePresenter& scene, TutorialParent& overlay) {
    switch (lesson) {
    case BattleLesson::FirstSteps: break;
    case BattleLesson::Objectives: return overlay.Add<TutorialScript2>("Script", scene, overlay);
    case BattleLesson::Skills: return overlay.Add<TutorialScript3>("Script", scene, overlay);
    case BattleLesson::Guide: return overlay.Add<TutorialScript4>("Script", scene, overlay);
    case BattleLesson::Shooters: return overlay.Add<TutorialScript6>("Script", scene, overlay);
    case BattleLesson::Shaping: return overlay.Add<TutorialScript7>("Script", scene, overlay);
    case BattleLesson::Lumi: return overlay.Add<TutorialScript8>("Script", scene, overlay);
    }
    // FirstSteps leaves the switch and ends here, as would a value without a case of its own.
    return AddFirstLesson(scene, overlay);
}

} // namespace veyrun
