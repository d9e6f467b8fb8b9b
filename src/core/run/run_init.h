#pragma once

#include "core/run/run_state.h"

#include <memory>

/// Making new runs.
namespace veyrun {

namespace RoguelikeRunInit {

/// Its start commands and talent rewards are queued, not run.
std::shared_ptr<RoguelikeRunState> CreateNormalRun(HeroId hero, GuideId guide, const DifficultyInfo& difficulty,
                                                   uint32_t seed);
std::shared_ptr<RoguelikeRunState> CreateTutorialRun();
std::shared_ptr<RoguelikeRunState> CreateTestRun(std::optional<GuideId> guide, const DifficultyInfo& difficulty,
                                                 RoguelikeMap map, Inventory inventory, Random& rng);

} // namespace RoguelikeRunInit

namespace InitialDeckGenerator {

/// The starting inventory, and the commands that its enhancements ask for.
std::pair<Inventory, std::vector<RoguelikeCommand>> Generate(HeroId hero, GuideId guide,
                                                             const DifficultyInfo& difficulty);

} // namespace InitialDeckGenerator
} // namespace veyrun
