/// Turns the profile's text options into the sizes and faces of every label.
#pragma once

namespace veyrun {

inline constexpr int TextScaleSteps = 4;

/// The step that a stored text scale stands for: one that is out of range counts as the largest.
constexpr int TextScaleStep(int stored) {
    return stored >= 0 && stored < TextScaleSteps ? stored : TextScaleSteps - 1;
}

/// Applies the readable font and the two text scales of the live profile.
void ApplyFontSettings();

/// Only a phone's profile file holds the two text scales, so a desktop keeps them with the machine's preferences:
/// otherwise each start would forget them. These copy them from there into the live profile, and back.
void RestoreTextScales();
void KeepTextScales();

} // namespace veyrun
