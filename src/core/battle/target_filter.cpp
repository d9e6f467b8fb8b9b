#include "core/battle/target_filter.h"

#include "core/battle/pawns/pawn.h"
#include "core/util/arrays.h"

#include <utility>

namespace veyrun {

bool TargetFilter::Matches(const Pawn& pawn, TargetMask mask, PlayerId reference) {
    return Matches(pawn.Owner, mask, reference);
}

bool TargetFilter::TryParseTargetMask(std::string_view text, std::string& error, TargetMask& mask) {
    static constexpr std::pair<std::string_view, TargetMask> Words[] = {{"any", TargetMask::Any},
                                                                        {"ally", TargetMask::Friendly},
                                                                        {"enemy", TargetMask::Enemy},
                                                                        {"neutral", TargetMask::Neutral}};
    const auto* word = TryFind(Words, [&](const auto& entry) { return entry.first == text; });
    mask = word ? word->second : TargetMask::Any;
    if (!word) error.append("Unknown faction specifier ").append(text).append("\n");
    return word != nullptr;
}

} // namespace veyrun
