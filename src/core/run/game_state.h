#pragma once

#include <memory>

namespace veyrun {

struct RoguelikeRunState;

/// The runs that exist at a time. Main thread only.
namespace GameState {

inline std::shared_ptr<RoguelikeRunState> NormalRun;
inline std::shared_ptr<RoguelikeRunState> TutorialRun;
/// The run being played: null, or one of the other two.
inline std::shared_ptr<RoguelikeRunState> CurrentRun;

/// Ends the tutorial run if that is current, else the normal run if there is one, and deletes its saves.
void EndRun();

/// Copies the counters that outlive a run into the live profile.
void FinalizeRun(const RoguelikeRunState& run);

} // namespace GameState
} // namespace veyrun
