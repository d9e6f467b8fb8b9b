#pragma once

#include "core/data/event_data.h"
#include "core/run/run_state.h"

/// What happens at the nodes that are not battles, and at the choice of a world. Each works on the current node and
/// draws from the seed of the node it was opened for, so a node offers the same every time it is opened.
namespace veyrun {

namespace Refuge {

/// Entering restores the exhausted cards, whatever the player then does.
void Enter(RoguelikeRunState& run);
/// Both complete the node.
void Rest(RoguelikeRunState& run);
void Search(RoguelikeRunState& run, uint32_t seed);

} // namespace Refuge

namespace Shop {

inline constexpr int ItemCount = 6;

struct Option {
    ItemInstance Item;
    int Price = 0;
    /// The profile had not seen it before.
    bool IsNew = false;
};

/// Drawn from the refuge's seed; records the offers as discovered in the live profile.
std::vector<Option> GenerateOffers(const RoguelikeRunState& run, uint32_t seed);
bool CanAfford(const RoguelikeRunState& run, const Option& option);
/// Pays for the item and takes it; the node is completed by whoever opened the shop. False, with nothing changed, when
/// the run cannot afford it.
bool Buy(RoguelikeRunState& run, const Option& option);

} // namespace Shop

namespace RunEvents {

/// The numbers that a choice's text shows for "$Fatigue" and "$PawnFatigue".
struct FatiguePreview {
    int Hero = 0;
    int Unit = 0;
};

bool RequirementsMet(const RoguelikeRunState& run, const EventChoice& choice);
FatiguePreview PreviewFatigue(const EventChoice& choice, const DifficultyInfo& difficulty);
/// Queues the choice's effects and completes the node, unless they start a battle, which then does.
void ConfirmChoice(RoguelikeRunState& run, EventId event, int choice);

} // namespace RunEvents

namespace WorldChoice {

/// A world, and a taste of what its boss will offer.
struct Option {
    WorldId World;
    EnhancementId Trinket;
    ItemInstance Item;
};

/// The default and the alternative world of the next chapter.
std::array<Option, 2> Preview(const RoguelikeRunState& run);
void Choose(RoguelikeRunState& run, const std::array<Option, 2>& options, int chosen);

} // namespace WorldChoice
} // namespace veyrun
