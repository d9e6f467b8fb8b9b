/*
 * Converts between a hint flag and its text id through one table whose index is the flag's bit
 * number.
 */
#include "core/commands/display/tutorial_prompt.h"

#include "core/util/arrays.h"

#include <array>
#include <bit>

namespace veyrun::TutorialPrompts {
namespace {

// By bit.
constexpr auto Ids = std::to_array<std::string_view>(
    {"UI_tutorial_unstable_card", "UI_tutorial_deck_button", "UI_tutorial_enemy_hero", "UI_tutorial_entomb_boss",
     "UI_tutorial_fog", "UI_tutorial_shrine", "UI_tutorial_fatigue", "UI_tutorial_fatigue_exhaust",
     "UI_tutorial_delayed_effect", "UI_tutorial_push", "UI_first_exhausted_card", "UI_tutorial_entomb",
     "UI_tutorial_gain_lumi_dust", "UI_tutorial_first_orb"});

} // namespace

std::string_view ToLocString(TutorialPrompt prompt) {
    const auto bits = static_cast<unsigned>(prompt);
    // Push is 1 << 9, so it picks entry 9, UI_tutorial_push. None has no bit set, and
    // DifficultyTree is bit 14, past the last index 13, so both give an empty string.
    return std::has_single_bit(bits) && IsValidIndex(Ids, std::countr_zero(bits)) ? Ids[std::countr_zero(bits)] : "";
}

std::optional<TutorialPrompt> FromLocString(std::string_view id) {
    const int bit = FindFirstIndexOf(Ids, id);
    return bit < 0 ? std::nullopt : std::optional(TutorialPrompt(1 << bit));
}

} // namespace veyrun::TutorialPrompts
