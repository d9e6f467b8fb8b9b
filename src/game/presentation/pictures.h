#pragma once

#include <string>

#include "core/data/ids.h"

/// The picture for anything that a screen shows, as an address for an `Image`:
///
///     icon:<name>           an icon of the set, white, for tinting
///     figure:<model>        a whole figure over its glow; "/<clip>" has it strike a pose
///     portrait:<model>      the same, head and shoulders: "portrait:lady/happy"
///     backdrop:<world>      a landscape; "/<n>" is one of its layers
///     thumbnail:<world>     a few of its stones afloat in the landscape
///     scene:<name>          the still of a staged scene, which a `VideoPlayer` can also play
///     picture:<path>        an SVG file under assets/pictures
///
/// An address that leads nowhere gives one warning and a neutral picture.
namespace veyrun {

/// Teaches the engine the game's own kinds of address. Call it once at start-up.
void RegisterGamePictures();

/// What an item's tile shows.
std::string ItemPicture(ItemId item);
/// The head and shoulders of a unit.
std::string UnitPortrait(PawnCardId unit);
/// The whole landscape of a world.
std::string WorldBackdrop(WorldId world);

} // namespace veyrun
