/*
 * Connects battle setup and victory to a tutorial's rules. Before the battle it readies the
 * inventories, then it hands the lesson that was looked up to the scene's presenter; after a
 * victory it passes the run on to the rules.
 */
#include "base/log.h"
#include "core/battle/battle_descriptor.h"
#include "core/data/deck_data.h"
#include "core/run/game_state.h"
#include "core/run/run_state.h"
#include "core/tutorial/tutorial_rules.h"
#include "game/app/scenes.h"
#include "game/battle_screen/battle_scene_presenter.h"
#include "game/tutorial/battle/tutorial_script.h"

namespace veyrun::TutorialHooks {

void BeforeStart(const TutorialSetup& tutorial, BattleDescriptor& descriptor) {
    TutorialRules::BeforeStart(tutorial, descriptor.Inventory);
    // Copied after the rules have run, since they work on the inventory; an earlier copy would
    // miss what they change there.
    descriptor.Enhancements = descriptor.Inventory.Enhancements;
    // The battle has a copy of the inventory, and the run is to keep what the lesson gives.
    if (const auto& run = GameState::CurrentRun; run && run->IsTutorial())
        TutorialRules::BeforeStart(tutorial, run->Inventory);
}

void PrepareScene(const TutorialSetup& tutorial, engine::Node& battleScene) {
    const auto lesson = TutorialRules::LessonOf(tutorial);
    // An unknown script is logged and the scene is left as it was.
    if (!lesson) return LogError("There is no lesson named {}", tutorial.Script);
    TutorialScript::PrepareScene(*lesson, *battleScene.GetInChildren<BattleScenePresenter>());
}

void PostVictory(const TutorialSetup& tutorial, RoguelikeRunState& run) {
    TutorialRules::PostVictory(tutorial, run);
}

} // namespace veyrun::TutorialHooks
