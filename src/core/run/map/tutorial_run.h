#pragma once

#include "core/run/map/roguelike_map.h"

/// The map of the tutorial run: one path of eight nodes whose kinds, levels, event and seeds are fixed, so that every
/// player meets the same battles and the same chances in the same order. The lessons count on that order.
namespace veyrun::TutorialRun {

/// A new map each time, equal in every field, positions and seeds included, for the same game data.
RoguelikeMap GenerateMap();

} // namespace veyrun::TutorialRun
