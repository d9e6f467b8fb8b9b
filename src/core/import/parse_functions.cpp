/*
 * Turns the text of sheet cells into numbers, board cells, cards, hexes, objectives and loot.
 * Cells with inner structure mostly get a TokenStream, which is passed to a reader that also works
 * inside a longer stream; IfNoError then withholds the value if the error text holds anything.
 * List readers hand TryParseList a reader for one piece. Names are looked up in the IdAllocator,
 * so records must be defined there before text that names them is parsed. Readers that return a
 * plain value give a placeholder or partial value on failure, so their callers must check the
 * error text.
 */
#include "core/import/parse_functions.h"

#include "base/numbers.h"
#include "core/import/id_allocator.h"
#include "core/import/roguelike_script_parser.h"
#include "core/util/token_stream.h"

#include <functional>

namespace veyrun::ParseFunctions {

namespace {

using enum Token::Kind;

// Both ends are included. A single number has First equal to Last, and a Last below First makes
// the range empty.
struct IntRange {
    int First;
    int Last;
};

/// The tokenizer reads "2-5" as 2 and -5.
IntRange ParseRange(TokenStream& tok) {
    // For `2-5`, First is 2 and the next token, -5, is negated to 5; a lone `3` gives 3 to 3. The
    // subtraction wraps because negating the smallest int would overflow.
    const int first = tok.GetInt();
    const bool hasEnd = tok.Is(Integer) && tok.Current.Value.starts_with('-');
    return {first, hasEnd ? WrappingSubtract(0, tok.GetInt()) : first};
}

/// Stops at the first cell off the grid, so that no range can be arbitrarily large.
void AppendCells(IntRange xs, IntRange ys, std::vector<HexCoords>& cells, std::string& error) {
    // Without this exit, an empty x range paired with a huge y range would step through every y
    // and never reach the bounds check in the inner loop.
    if (xs.Last < xs.First) return;
    // Goes row by row: `0-1:3-4` appends (0, 3), (1, 3), (0, 4), (1, 4).
    for (int y = ys.First; y <= ys.Last; ++y) {
        for (int x = xs.First; x <= xs.Last; ++x) {
            cells.push_back({x, y});
            if (!Board::CoordsValid({x, y})) {
                Fail(error, "Coordinate ({}, {}) is out of bounds", x, y);
                return;
            }
        }
    }
}

/// Collects the options of a `SpecialHexChances`, whose entry 0 is "none".
struct ChancesBuilder {
    // Entry i here belongs to entry i of Weights, so both must grow together, as they do in Add.
    // Entry 0 starts with weight 0, so "none" takes no share until a text gives it one.
    std::vector<SpecialHexId> Hexes{SpecialHexId{}};
    std::vector<float> Weights{0.0f};

    void Add(SpecialHexId hex, float weight) {
        Hexes.push_back(hex);
        Weights.push_back(weight);
    }
    SpecialHexChances Build() const { return {Hexes, RandomIntWithWeights(Weights)}; }
};

// An id that a lock file has merely reserved counts as not found, because TryGet sees defined ids
// only.
std::optional<SpecialHexId> FindSpecialHex(const IdAllocator& ids, const std::string& name, const TokenStream& tok,
                                           std::string& error) {
    const auto hex = ids.SpecialHexes.TryGet(name);
    return hex ? hex : Fail(error, "Hex {} not found in {}", name, tok.DebugInfo());
}

// `[ice:3; none:1]` becomes the hexes {none, ice} with the weights {1, 3}. Weights are whole
// numbers here, while TryParseSpecialHexesWithWeights also takes fractions.
SpecialHexChances ParseWeightedHexes(const IdAllocator& ids, TokenStream& tok, std::string& error) {
    ChancesBuilder chances;
    tok.Eat(Bracket_Left);
    do {
        const std::string name = tok.GetString();
        tok.Eat(Colon);
        const auto weight = static_cast<float>(tok.GetInt());
        if (name == "none") {
            // Overwrites entry 0 instead of adding one, so the last `none` counts if there are
            // several.
            chances.Weights[0] = weight;
        } else {
            // An unknown name still adds an entry, with the empty id, so that the remaining pairs
            // are read too; the failure is already in the error text.
            chances.Add(FindSpecialHex(ids, name, tok, error).value_or(SpecialHexId{}), weight);
        }
    } while (tok.TryEat(Semicolon));
    tok.Eat(Bracket_Right);
    return chances.Build();
}

// A card written without `@level` gets level 0; `@3` gives 3.
int ParseOptionalLevel(TokenStream& tok) {
    return tok.TryEat(At) ? tok.GetInt() : 0;
}

} // namespace

std::optional<int> TryParseInt(std::string_view cell, std::string& error) {
    const auto value = ParseInt(cell);
    return value ? value : Fail(error, "{} is not a valid integer", cell);
}

OptionalList<int> TryParseIntList(std::string_view cell, std::string& error) {
    return TryParseList(cell, error, TryParseInt);
}

std::optional<float> TryParseFloat(std::string_view cell, std::string& error) {
    // `12,5%` turns into `12.5%` and ends as 0.125. Since every comma becomes a point, a comma
    // cannot group thousands: `1,000` reads as 1.
    const std::string text = ReplaceAll(cell, ",", ".");
    if (text.ends_with('%')) {
        // If the part before the sign is no number, control falls through to the parse of the
        // whole text, which carries the failure message.
        if (const auto percent = ParseFloat(text.substr(0, text.size() - 1))) return *percent / 100.0f;
    }
    const auto value = ParseFloat(text);
    return value ? value : Fail(error, "{} is not a number", text);
}

OptionalList<float> TryParseFloatList(std::string_view cell, std::string& error) {
    return TryParseList(cell, error, TryParseFloat);
}

std::optional<bool> ReadBool(std::string_view, std::string&) {
    return true;
}

std::optional<std::string> ReadString(std::string_view cell, std::string&) {
    return std::string(cell);
}

OptionalList<std::string> ReadStringList(std::string_view cell, std::string& error) {
    return TryParseList(cell, error, ReadString);
}

OptionalList<int> ReadStringListAsHashes(std::string_view cell, std::string& error) {
    return TryParseList(cell, error, [](std::string_view piece, std::string&) {
        // Each byte multiplies the hash by 33 and is then xored in: `a` gives 5381 * 33 = 177573,
        // xor 97 = 177604. An empty piece keeps 5381. The multiplication wraps because longer
        // pieces overflow an int, and unsigned char keeps bytes above 127 from being
        // sign-extended.
        int hash = 5381;
        for (const unsigned char c : piece)
            hash = WrappingMultiply(hash, 33) ^ c;
        return std::optional(hash);
    });
}

void TrimAll(std::vector<std::string>& texts) {
    for (std::string& text : texts)
        text = std::string(Trim(text));
}

// The numbers are not checked against the board, unlike those in ParseAreaBlock.
HexCoords ParsePosition(TokenStream& tok) {
    HexCoords position;
    tok.Eat(Bracket_Left);
    position.x = tok.GetInt();
    tok.Eat(Colon);
    position.y = tok.GetInt();
    tok.Eat(Bracket_Right);
    return position;
}

std::pair<HexCoords, Direction> ParsePositionDirection(TokenStream& tok, std::string& error) {
    const HexCoords position = ParsePosition(tok);
    const std::string name = tok.GetString();
    if (const auto direction = TryParseDirection(name)) return {position, *direction};
    Fail(error, "Invalid direction id {}", name);
    // Looks like a valid place and direction, so only the error text tells a caller that the name
    // was unknown.
    return {HexCoords{}, Direction::Dir1};
}

std::vector<HexCoords> ParseAreaBlock(TokenStream& tok, std::string& error) {
    std::vector<HexCoords> cells;
    tok.Eat(Bracket_Left);
    // Testing at the top admits `[]`, which gives no cells, and a semicolon right before the
    // closing bracket.
    while (!tok.Is(Bracket_Right)) {
        const IntRange xs = ParseRange(tok);
        tok.Eat(Colon);
        const IntRange ys = ParseRange(tok);
        AppendCells(xs, ys, cells, error);
        // Because the error text is shared, a message left by an earlier reader also ends the
        // block after its first entry.
        if (!tok.TryEat(Semicolon) || !error.empty()) break;
    }
    tok.Eat(Bracket_Right);
    return cells;
}

RandomArea ParseRandomArea(TokenStream& tok, std::string& error) {
    return {ParseAreaBlock(tok, error)};
}

OptionalList<HexCoords> TryParseAreaString(std::string_view cell, std::string& error) {
    TokenStream tok(cell, error);
    return IfNoError(error, ParseAreaBlock(tok, error));
}

std::optional<RandomArea> TryParseRandomArea(std::string_view cell, std::string& error) {
    TokenStream tok(cell, error);
    return IfNoError(error, ParseRandomArea(tok, error));
}

std::optional<SpecialHexChances> TryParseSpecialHexesWithWeights(const IdAllocator& ids, std::string_view cell,
                                                                 std::string& error) {
    // For a cell of nothing but brackets the search yields npos; the minimum caps it at the size,
    // since remove_prefix must not go past the end.
    cell.remove_prefix(std::min(cell.find_first_not_of("[]"), cell.size()));
    // On an empty remainder the search yields npos, and npos + 1 wraps to 0, so nothing is
    // removed.
    cell.remove_suffix(cell.size() - (cell.find_last_not_of("[]") + 1));

    ChancesBuilder chances;
    for (const std::string_view piece : Split(cell, ';')) {
        const auto parts = Split(piece, ':');
        // A piece without exactly one colon gets no weight and so ends in the failure branch,
        // together with unreadable numbers and undefined ids. The first such piece rejects the
        // whole cell.
        const auto weight = parts.size() == 2 ? ParseFloat(parts[1]) : std::nullopt;
        if (weight && parts[0] == "none") {
            chances.Weights[0] = *weight;
        } else if (weight && ids.SpecialHexes.IsDefined(parts[0])) {
            // The subscript dereferences its lookup result unchecked, hence the IsDefined test
            // before it.
            chances.Add(ids.SpecialHexes[parts[0]], *weight);
        } else {
            return Fail(error, "Invalid special hex weights {}", cell);
        }
    }
    return chances.Build();
}

std::vector<SpecialHexPlacement> ParseSpecialHexes(const IdAllocator& ids, TokenStream& tok, std::string& error) {
    std::vector<SpecialHexPlacement> placements;
    do {
        // The reference holds for this pass only, as the next emplace_back may move the elements.
        SpecialHexPlacement& placement = placements.emplace_back();
        placement.Coords = ParseRandomArea(tok, error);
        tok.Eat(Colon);
        if (tok.Is(Bracket_Left)) {
            placement.Chances = ParseWeightedHexes(ids, tok, error);
            // In a do-while loop this jumps to the condition, so the separating semicolon is still
            // eaten.
            continue;
        }
        const auto hex = FindSpecialHex(ids, tok.GetString(), tok, error);
        if (!hex) return {};
        // Same layout as in ChancesBuilder: "none" has weight 0 and the hex has weight 1, which
        // makes the hex certain.
        placement.Chances = {{SpecialHexId{}, *hex}, {0.0f, 1.0f}};
    } while (tok.TryEat(Semicolon));
    return placements;
}

// A hex wins over a unit with the same id. An unknown id gives an empty result without a message,
// so reporting it is up to the caller.
std::optional<LumiObjectType> TryParseLumiObjectType(const IdAllocator& ids, std::string_view cell, std::string&) {
    if (const auto hex = ids.SpecialHexes.TryGet(cell)) return LumiObjectType{.Object = *hex, .Exists = true};
    if (const auto unit = ids.Units.TryGet(cell)) return LumiObjectType{.Unit = *unit, .IsUnit = true, .Exists = true};
    return std::nullopt;
}

// An unknown card empties the result without a message from this reader. The second card is read
// for the two-card kinds only.
std::optional<EnemyDeck> TryParseEnemyDeck(const IdAllocator& ids, std::string_view cell, std::string& error) {
    TokenStream tok(cell, error);
    const std::string kind = tok.GetString();
    tok.Eat(Paren_Left);
    const auto first = ids.TryGetCard(tok.GetString());
    if (!first) return std::nullopt;

    EnemyDeck deck{.FirstCard = *first};
    if (kind == "single") {
        deck.Type = EnemyDeck::Kind::OneCard;
    } else if (kind == "alternating" || kind == "random") {
        deck.Type = kind == "random" ? EnemyDeck::Kind::Random : EnemyDeck::Kind::Alternating;
        tok.Eat(Comma);
        const auto second = ids.TryGetCard(tok.GetString());
        if (!second) return std::nullopt;
        deck.SecondCard = *second;
    }
    tok.Eat(Paren_Right);
    return IfNoError(error, deck);
}

std::optional<LeveledCardId> TryReadCard(const IdAllocator& ids, TokenStream& tok, std::string& error) {
    const std::string name = tok.GetString();
    const auto card = ids.TryGetCard(name);
    if (!card) return Fail(error, "Invalid card id {}", name);
    return IfNoError(error, LeveledCardId{*card, ParseOptionalLevel(tok)});
}

std::optional<LeveledCardId> TryParseCard(const IdAllocator& ids, std::string_view cell, std::string& error) {
    TokenStream tok(cell, error);
    return TryReadCard(ids, tok, error);
}

OptionalList<LeveledCardId> TryParseCardList(const IdAllocator& ids, std::string_view cell, std::string& error) {
    // The cref keeps the allocator from being copied into the bound function; TryParseList
    // supplies the other two arguments, the piece and the error text.
    return TryParseList(cell, error, std::bind_front(TryParseCard, std::cref(ids)));
}

UnitReference ParseCardReference(const IdAllocator& ids, TokenStream& tok, std::string& error) {
    // Slots are written from 1 but stored from 0: `#1` becomes slot 0.
    if (tok.TryEat(Hash)) return UnitReference::Slot(WrappingSubtract(tok.GetInt(), 1));
    if (const auto card = ids.TryGetCard(tok.GetString())) return UnitReference({*card, ParseOptionalLevel(tok)});
    Fail(error, "Invalid card reference");
    return {};
}

std::optional<UnitReference> TryParseCardReference(const IdAllocator& ids, std::string_view cell, std::string& error) {
    TokenStream tok(cell, error);
    return IfNoError(error, ParseCardReference(ids, tok, error));
}

OptionalList<UnitReference> TryParseCardReferenceList(const IdAllocator& ids, std::string_view cell,
                                                      std::string& error) {
    return TryParseList(cell, error, std::bind_front(TryParseCardReference, std::cref(ids)));
}

std::optional<SkillId> TryParseHeroSkill(const IdAllocator& ids, std::string_view cell, std::string& error) {
    const auto skill = ids.HeroSkills.TryGet(cell);
    return skill ? skill : Fail(error, "Hero Skill {} not found", cell);
}

OptionalList<SkillId> TryParseHeroSkillList(const IdAllocator& ids, std::string_view cell, std::string& error) {
    return TryParseList(cell, error, std::bind_front(TryParseHeroSkill, std::cref(ids)));
}

std::optional<EnhancementId> TryParseEnhancement(const IdAllocator& ids, std::string_view cell, std::string& error) {
    const auto enhancement = ids.Enhancements.TryGet(cell);
    return enhancement ? enhancement : Fail(error, "Enhancement {} not found", cell);
}

OptionalList<EnhancementId> TryParseEnhancementList(const IdAllocator& ids, std::string_view cell, std::string& error) {
    return TryParseList(cell, error, std::bind_front(TryParseEnhancement, std::cref(ids)));
}

LevelObjectiveBinding ParseObjectiveInstance(const IdAllocator& ids, TokenStream& tok, std::string& error) {
    const std::string name = tok.GetString();
    const auto objective = ids.Objectives.TryGet(name);
    if (!objective) {
        Fail(error, "Objective {} is not defined", name);
        return {};
    }

    LevelObjectiveBinding binding{.Obj = *objective};
    tok.Eat(Paren_Left);
    if (!tok.Is(Paren_Right)) {
        do {
            // Noted before reading, because GetInt moves the stream on and the next line needs the
            // answer again.
            const bool isNumber = tok.Is(Integer);
            // Args and Units stay equally long, with a filler in the one that does not apply: `(4,
            // wolf@2)` gives Args {4, 0} and Units {empty, wolf at level 2}.
            binding.Args.push_back(isNumber ? tok.GetInt() : 0);
            binding.Units.push_back(isNumber ? UnitReference() : ParseCardReference(ids, tok, error));
        } while (error.empty() && tok.TryEat(Comma));
    }
    tok.Eat(Paren_Right);
    tok.Eat(Semicolon);
    return binding;
}

OptionalList<LevelObjectiveBinding> TryParseObjectiveInstances(const IdAllocator& ids, std::string_view cell,
                                                               std::string& error) {
    TokenStream tok(cell, error);
    std::vector<LevelObjectiveBinding> bindings;
    // The error test is what ends the loop after an unknown objective, since
    // ParseObjectiveInstance then returns with the arguments still unread.
    do {
        bindings.push_back(ParseObjectiveInstance(ids, tok, error));
    } while (error.empty() && !tok.Is(End));
    return IfNoError(error, std::move(bindings));
}

OptionalList<std::vector<RoguelikeCommand>> TryParseLevelRewardList(const IdAllocator& ids, std::string_view cell,
                                                                    std::string& error) {
    const RoguelikeScriptParser parser(ids, error);
    TokenStream tok(cell, error);
    // The first token decides for the whole cell whether blocks are read one by one or everything
    // as a single block. An empty cell skips the loop and gives an empty list.
    const bool hasBlocks = tok.Is(CParen_Left);
    std::vector<std::vector<RoguelikeCommand>> blocks;
    while (error.empty() && !tok.Is(End)) {
        if (auto block = hasBlocks ? parser.TryParseBlock(tok) : parser.TryParseAll(tok)) blocks.push_back(*block);
    }
    return IfNoError(error, std::move(blocks));
}

std::optional<LootId> TryMakeLootTable(const IdAllocator& ids, std::string_view stringId) {
    // The order settles which record an id shared by several tables means: a loot table hides an
    // enhancement, which hides a card, which hides an orb. An unknown id gives no message.
    if (const auto table = ids.Loot.TryGet(stringId)) return table;
    if (const auto enhancement = ids.Enhancements.TryGet(stringId)) return LootId::Create(*enhancement);
    if (const auto card = ids.TryGetCard(stringId)) return LootId::Create(*card);
    if (const auto orb = ids.Orbs.TryGet(stringId)) return LootId::Create(*orb);
    return std::nullopt;
}

} // namespace veyrun::ParseFunctions
