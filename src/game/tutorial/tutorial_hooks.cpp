#include "game/app/scenes.h"

namespace veyrun::TutorialHooks {

void BeforeStart(const TutorialSetup&, BattleDescriptor&) {}
void PrepareScene(const TutorialSetup&, engine::Node&) {}
void PostVictory(const TutorialSetup&, RoguelikeRunState&) {}

} // namespace veyrun::TutorialHooks
