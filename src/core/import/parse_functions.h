#pragma once

/// Readers for the text of sheet cells and for constructs inside token streams. They report by appending lines to the
/// caller's error text, which is shared by a whole import: several succeed only while that text is empty.

#include "base/flags.h"
#include "base/strings.h"
#include "core/battle/board/hex.h"
#include "core/battle/board/random_area.h"
#include "core/battle/cards/enemy_deck.h"
#include "core/battle/objectives/objective_definition.h"
#include "core/battle/pawns/modifiers.h"
#include "core/battle/sides.h"
#include "core/battle/target_filter.h"
#include "core/data/level_data.h"
#include "core/import/error_text.h"
#include "core/run/inventory/difficulty_info.h"
#include "core/scripts/script_triggers.h"

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace veyrun {

class IdAllocator;
class TokenStream;

enum class RangeFilter : int {
    None = 0,
    Nearby = 1,
    Los = 2,
    Global = 4,
    Adjacent = 8,
    FrontalArc = 16,
    Self = 32,
    NonAdjacent = 64,
    NearbyLos = 128,
    NonAllyShaped = 512,
    NonEnemyShaped = 1024,
    AllyShaped = 2048,
    EnemyShaped = 4096,
    UnitsWithReach = 16384,
    Movable = 32768,
};
VEYRUN_FLAGS(RangeFilter)

namespace ParseFunctions {

template <class T>
using OptionalList = std::optional<std::vector<T>>;

// Numbers, texts and lists.

/// Splits at every ';' and hands each trimmed piece, an empty one too, to `parseElement(piece, error)`.
template <class Parser>
auto TryParseList(std::string_view cell, std::string& error, Parser parseElement) {
    using Element = typename decltype(parseElement(cell, error))::value_type;
    std::vector<Element> elements;
    for (const std::string_view piece : Split(cell, ';')) {
        auto element = parseElement(Trim(piece), error);
        if (!element) return OptionalList<Element>(Fail(error, "In {}", cell));
        elements.push_back(std::move(*element));
    }
    return OptionalList<Element>(std::move(elements));
}

std::optional<int> TryParseInt(std::string_view cell, std::string& error);
OptionalList<int> TryParseIntList(std::string_view cell, std::string& error);
/// Accepts a decimal comma and a trailing '%'.
std::optional<float> TryParseFloat(std::string_view cell, std::string& error);
OptionalList<float> TryParseFloatList(std::string_view cell, std::string& error);
/// Any text at all is true: a false cell is a blank one.
std::optional<bool> ReadBool(std::string_view cell, std::string& error);
std::optional<std::string> ReadString(std::string_view cell, std::string& error);
OptionalList<std::string> ReadStringList(std::string_view cell, std::string& error);
OptionalList<int> ReadStringListAsHashes(std::string_view cell, std::string& error);
void TrimAll(std::vector<std::string>& texts);

// Places on the board.

/// `[x:y]`
HexCoords ParsePosition(TokenStream& tok);
/// `[x:y] dir1`
std::pair<HexCoords, Direction> ParsePositionDirection(TokenStream& tok, std::string& error);
/// `[0-1:3-4; 5:2]`
std::vector<HexCoords> ParseAreaBlock(TokenStream& tok, std::string& error);
RandomArea ParseRandomArea(TokenStream& tok, std::string& error);
OptionalList<HexCoords> TryParseAreaString(std::string_view cell, std::string& error);
std::optional<RandomArea> TryParseRandomArea(std::string_view cell, std::string& error);

// Records.

/// `[id:weight;none:weight]`, without blanks around the ids.
std::optional<SpecialHexChances> TryParseSpecialHexesWithWeights(const IdAllocator& ids, std::string_view cell,
                                                                 std::string& error);
/// `area:id; area:[id:weight; none:weight]`
std::vector<SpecialHexPlacement> ParseSpecialHexes(const IdAllocator& ids, TokenStream& tok, std::string& error);
std::optional<LumiObjectType> TryParseLumiObjectType(const IdAllocator& ids, std::string_view cell, std::string& error);
/// `single(card)`, `alternating(card, card)` or `random(card, card)`
std::optional<EnemyDeck> TryParseEnemyDeck(const IdAllocator& ids, std::string_view cell, std::string& error);

/// `id` or `id@level`
std::optional<LeveledCardId> TryReadCard(const IdAllocator& ids, TokenStream& tok, std::string& error);
std::optional<LeveledCardId> TryParseCard(const IdAllocator& ids, std::string_view cell, std::string& error);
OptionalList<LeveledCardId> TryParseCardList(const IdAllocator& ids, std::string_view cell, std::string& error);

/// A card as above, or `#n` for the level's n-th unit slot.
UnitReference ParseCardReference(const IdAllocator& ids, TokenStream& tok, std::string& error);
std::optional<UnitReference> TryParseCardReference(const IdAllocator& ids, std::string_view cell, std::string& error);
OptionalList<UnitReference> TryParseCardReferenceList(const IdAllocator& ids, std::string_view cell,
                                                      std::string& error);

std::optional<SkillId> TryParseHeroSkill(const IdAllocator& ids, std::string_view cell, std::string& error);
OptionalList<SkillId> TryParseHeroSkillList(const IdAllocator& ids, std::string_view cell, std::string& error);
std::optional<EnhancementId> TryParseEnhancement(const IdAllocator& ids, std::string_view cell, std::string& error);
OptionalList<EnhancementId> TryParseEnhancementList(const IdAllocator& ids, std::string_view cell, std::string& error);

/// `objective(argument, ...);`
LevelObjectiveBinding ParseObjectiveInstance(const IdAllocator& ids, TokenStream& tok, std::string& error);
OptionalList<LevelObjectiveBinding> TryParseObjectiveInstances(const IdAllocator& ids, std::string_view cell,
                                                               std::string& error);
/// One block of run commands for each objective: either `{...} {...}` or a bare list, which is one block.
OptionalList<std::vector<RoguelikeCommand>> TryParseLevelRewardList(const IdAllocator& ids, std::string_view cell,
                                                                    std::string& error);

/// A loot table, else an enhancement, a card or an orb as a specific item.
std::optional<LootId> TryMakeLootTable(const IdAllocator& ids, std::string_view stringId);

// Words.

std::optional<PlayerId> TryParsePlayerId(std::string_view cell, std::string& error);
std::optional<ObjectiveStatus> TryParseObjectiveStatus(std::string_view cell, std::string& error);
std::optional<DifficultyMod> TryReadDifficultyId(std::string_view cell, std::string& error);
/// Both read words joined by '|'.
std::optional<TargetMask> TryParseTargetMask(TokenStream& tok, std::string& error);
std::optional<RangeFilter> TryParseRangeMask(TokenStream& tok, std::string& error);
/// A modifier, or its opposite when a minus follows; the minus stays in the stream.
std::optional<Modifier::Kind> TryParseModifierSign(TokenStream& tok, std::string& error);
/// Both yield `None` for an unknown word.
PlayerFlags ParsePlayerFlags(TokenStream& tok, std::string& error);
TriggerFlag ParseTriggerFlag(TokenStream& tok, std::string& error);
std::optional<ScriptTrigger> TryParseScriptTrigger(const IdAllocator& ids, std::string_view text, std::string& error);

} // namespace ParseFunctions

} // namespace veyrun
