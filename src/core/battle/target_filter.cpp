/*
 * Decides whether a pawn or a hex belongs to the sides named by a mask, as seen from a reference
 * side, and reads such a mask from a word. Pawns are judged by their owner, but `MatchFields` goes
 * by who shaped the hex, whoever stands on it.
 */
#include "core/battle/target_filter.h"

#include "core/battle/board/board_manager.h"
#include "core/battle/pawns/pawn.h"
#include "core/battle/pawns/pawns_manager.h"
#include "core/util/arrays.h"

#include <utility>

namespace veyrun {

bool TargetFilter::Matches(const Pawn& pawn, TargetMask mask, PlayerId reference) {
    return Matches(pawn.Owner, mask, reference);
}

bool TargetFilter::MatchPawn(HexCoords field, PlayerId player, const PawnsManager& pawns) const {
    const Pawn* pawn = pawns.TryGetPawn(field);
    return pawn && Matches(pawn->Owner, Targets, player);
}

bool TargetFilter::MatchFields(HexCoords field, const BoardManager& board, const PawnsManager& pawns,
                               PlayerId reference) const {
    const PlayerId shape = board.GetShape(field);
    // The neutral case comes first, so an unshaped hex stays neutral even when `reference` is
    // `Neutral`. From that reference a hex shaped by `Two` is an enemy's, while one shaped by
    // `One` fits no case and never matches.
    const TargetMask side = shape == PlayerId::Neutral     ? TargetMask::Neutral
                            : shape == reference           ? TargetMask::Friendly
                            : shape == GetEnemy(reference) ? TargetMask::Enemy
                                                           : TargetMask::None;
    // `None` needs its own test, because `Test` is true for an empty `test` whatever the mask.
    if (side == TargetMask::None || !Test(Targets, side)) return false;
    const bool occupied = pawns.TryGetPawn(field) != nullptr;
    if (OnlyEmpty && occupied) return false;
    // With both flags set, no hex matches: the line above drops the occupied ones and this one the
    // empty ones.
    return occupied || !OnlyOccupied;
}

bool TargetFilter::TryParseTargetMask(std::string_view text, std::string& error, TargetMask& mask) {
    static constexpr std::pair<std::string_view, TargetMask> Words[] = {{"any", TargetMask::Any},
                                                                        {"ally", TargetMask::Friendly},
                                                                        {"enemy", TargetMask::Enemy},
                                                                        {"neutral", TargetMask::Neutral}};
    // The whole word must match, in lower case: `ally` is found, `Ally` is an error.
    const auto* word = TryFind(Words, [&](const auto& entry) { return entry.first == text; });
    mask = word ? word->second : TargetMask::Any;
    if (!word) error.append("Unknown faction specifier ").append(text).append("\n");
    return word != nullptr;
}

} // namespace veyrun
