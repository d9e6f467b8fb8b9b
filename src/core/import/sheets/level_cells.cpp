/*
 * Turns the text of level sheet cells into units, hexes, AI goals and dialogue pairs. The unit,
 * hex and goal parsers walk a TokenStream that shares the caller's error string, so a message from
 * a helper also ends the loops around it. The two dialogue parsers split the cell on ';' instead
 * and return at the first piece that cannot be resolved. Names are looked up in the IdAllocator
 * while parsing, so the ids a cell mentions must be registered before it is read.
 */
#include "core/import/sheets/level_cells.h"

#include "core/import/id_allocator.h"
#include "core/import/parse_functions.h"
#include "core/util/arrays.h"
#include "core/util/token_stream.h"

namespace veyrun {

namespace {

using enum Token::Kind;
using namespace ParseFunctions;

/// Reads `name { content }` up to the end of the text; `readContent(name)` is not called for an empty section.
template <class ReadContent>
void ParseSections(TokenStream& tok, std::string& error, ReadContent readContent) {
    // Text already in `error` on entry skips the loop as well, so nothing is read after a failure.
    while (error.empty() && !tok.Is(End)) {
        const std::string name = tok.GetString();
        tok.Eat(CParen_Left);
        if (!tok.Is(CParen_Right)) readContent(name);
        // A name that `readContent` does not know leaves its content unread, so this bracket is
        // then expected where the content begins.
        tok.Eat(CParen_Right);
    }
}

// Reads an area, a colon and a card reference, as in `[2-4:2]:wolf`, with an optional number in
// parentheses behind it.
InitialUnitPosition ParseUnit(const IdAllocator& ids, TokenStream& tok, std::string& error) {
    InitialUnitPosition unit;
    unit.Position = ParseRandomArea(tok, error);
    tok.Eat(Colon);
    unit.Pawn = ParseCardReference(ids, tok, error);
    // Sheets may give a facing here, but the battle turns every unit itself.
    if (tok.TryEat(Paren_Left)) {
        tok.GetInt();
        tok.Eat(Paren_Right);
    }
    return unit;
}

std::vector<InitialUnitPosition> ParseUnits(const IdAllocator& ids, TokenStream& tok, std::string& error) {
    std::vector<InitialUnitPosition> units;
    // At least one unit is read, which fits ParseSections, since it skips empty sections.
    // `[3:1]:#1; [2-4:2]:wolf` gives two units, and a ';' commits the text to a further one.
    do {
        units.push_back(ParseUnit(ids, tok, error));
    } while (error.empty() && tok.TryEat(Semicolon));
    return units;
}

// Reads `name:weight` pairs into two sequence lists and one weight table that share their indices.
// Clearing them first makes a repeated section replace the earlier one instead of adding to it.
void ParseSpawnerConfigs(const IdAllocator& ids, TokenStream& tok, LevelData::Variant& variant, std::string& error) {
    variant.SpawnerSequences.clear();
    variant.SpawnerSequencesExpert.clear();
    variant.SpawnerSequenceWeights = {};
    do {
        const std::string name = tok.GetString();
        const auto sequence = ids.SpawnerSequences.TryGet(name);
        if (!sequence) {
            Fail(error, "Spawner sequence {} not found", name);
            return;
        }
        tok.Eat(Colon);
        // Must come before the push_back, while the count is still the index that the new sequence
        // will get. `waves:1; rush:3` gives index 0 the weight 1 and index 1 the weight 3.
        variant.SpawnerSequenceWeights.Add(Count(variant.SpawnerSequences), static_cast<float>(tok.GetInt()));
        variant.SpawnerSequences.push_back(*sequence);
        // Without an `_expert` twin the normal sequence is entered again, so that both lists keep
        // the same length and one drawn index fits either.
        variant.SpawnerSequencesExpert.push_back(ids.SpawnerSequences.TryGet(name + "_expert").value_or(*sequence));
    } while (error.empty() && tok.TryEat(Semicolon));
}

// Null stands both for an unknown name and for an allocator that has no dialogues at all.
DialogueSetupPtr FindDialogue(const IdAllocator& ids, std::string_view name) {
    return ids.Dialogues ? ids.Dialogues->TryFindByName(name) : nullptr;
}

/// One piece of a dialogue list.
struct DialoguePiece {
    // The names are views into the cell's text and must not outlive it.
    std::string_view GuideName;
    std::string_view Name;
    bool RequireGuide;

    explicit DialoguePiece(std::string_view piece) {
        // `guide:name` yields both names and sets RequireGuide; a plain `name` leaves the guide
        // empty.
        const auto parts = Split(piece, ':');
        RequireGuide = parts.size() > 1;
        GuideName = RequireGuide ? parts[0] : "";
        Name = RequireGuide ? parts[1] : piece;
    }

    // No value means that a guide was named but is unknown. A piece without a guide yields a
    // default GuideId, so callers can treat a missing value as an error.
    std::optional<GuideId> FindGuide(const IdAllocator& ids) const {
        return RequireGuide ? ids.Guides.TryGet(GuideName) : GuideId();
    }
};

} // namespace

// The weight and the hero's position come first and in this order; the sections after them may
// come in any order or be left out. In `100 player_hero [3:6] enemy {...}` the weight is 100.
std::optional<VariantUnitParse> VariantUnitParse::TryParse(const IdAllocator& ids, std::string_view cell,
                                                           std::string& error) {
    TokenStream tok(cell, error);
    VariantUnitParse result;
    LevelData::Variant& variant = result.Variant;
    result.Weight = tok.GetInt();
    tok.EatString("player_hero");
    variant.PlayerHeroPosition = ParsePosition(tok);
    ParseSections(tok, error, [&](std::string_view name) {
        if (name == "player") variant.PlayerUnits = ParseUnits(ids, tok, error);
        if (name == "enemy") variant.EnemyUnits = ParseUnits(ids, tok, error);
        if (name == "neutral") variant.NeutralUnits = ParseUnits(ids, tok, error);
        if (name == "spawner_configs") ParseSpawnerConfigs(ids, tok, variant, error);
        // Holds one unit, not a list, so a ';' after it is met by the check for the closing
        // bracket.
        if (name == "enemy_hero") {
            variant.EnemyHero = ParseUnit(ids, tok, error);
            variant.HasEnemyHero = true;
        }
    });
    return IfNoError(error, std::move(result));
}

std::optional<VariantSpecialHexesParse> VariantSpecialHexesParse::TryParse(const IdAllocator& ids,
                                                                           std::string_view cell, std::string& error) {
    TokenStream tok(cell, error);
    VariantSpecialHexesParse result;
    // A section that is left out leaves its list empty, and a repeated one overwrites what the
    // earlier one gave.
    ParseSections(tok, error, [&](std::string_view name) {
        if (name == "special") result.SpecialHexes = ParseSpecialHexes(ids, tok, error);
        if (name == "player_shaped") result.PlayerShapedHexes = ParseAreaBlock(tok, error);
        if (name == "enemy_shaped") result.EnemyShapedHexes = ParseAreaBlock(tok, error);
        if (name == "spawners") result.Spawners = ParseAreaBlock(tok, error);
    });
    return IfNoError(error, std::move(result));
}

// Goals follow one another without a separator: `kill unit 2 shape 3` gives a KillUnit goal of
// weight 2 for the unit named `unit`, then a ShapeFields goal of weight 3.
std::optional<std::vector<AIGoal>> TryParseAIGoals(const IdAllocator& ids, std::string_view cell, std::string& error) {
    TokenStream tok(cell, error);
    std::vector<AIGoal> goals;
    while (error.empty() && !tok.Is(End)) {
        const std::string type = tok.GetString();
        // Starts out as the `shape` goal, which is why that word needs no branch of its own below.
        AIGoal goal{.Type = AIGoal::Kind::ShapeFields};
        if (type == "kill") {
            const std::string name = tok.GetString();
            if (!ids.Units.IsDefined(name)) return Fail(error, "Unit {} not found", name);
            goal = {.Type = AIGoal::Kind::KillUnit, .Unit = ids.Units[name]};
        } else if (type != "shape") {
            return Fail(error, "Invalid AI Goal type {}", type);
        }
        goal.Weight = static_cast<float>(tok.GetInt());
        goals.push_back(goal);
    }
    return IfNoError(error, std::move(goals));
}

std::optional<std::vector<DialogueGuidePair>> TryParseDialogueId(const IdAllocator& ids, std::string_view cell,
                                                                 std::string& error) {
    std::vector<DialogueGuidePair> pairs;
    for (const std::string_view text : Split(cell, ';')) {
        const DialoguePiece piece(text);
        const auto guide = piece.FindGuide(ids);
        DialogueSetupPtr dialogue = FindDialogue(ids, piece.Name);
        // One bad piece fails the whole cell, and the message quotes the cell rather than the
        // piece.
        if (!guide || !dialogue) return Fail(error, "Dialogue setup {} not found", cell);
        pairs.push_back({.Guide = *guide, .Dialogue = std::move(dialogue), .RequireGuide = piece.RequireGuide});
    }
    return pairs;
}

std::optional<std::vector<PrepareScreenDialogueGuidePair>>
TryParsePrepareScreenDialogueId(const IdAllocator& ids, std::string_view cell, std::string& error) {
    // Gives no message of its own; the column's ParseCell then adds "!!", which still fails the
    // row.
    const DialogueSetupPtr narrative = FindDialogue(ids, DialoguesData::WorldMapName);
    if (!narrative) return std::nullopt;

    std::vector<PrepareScreenDialogueGuidePair> pairs;
    for (const std::string_view text : Split(cell, ';')) {
        const DialoguePiece piece(text);
        const auto guide = piece.FindGuide(ids);
        if (!guide) return Fail(error, "Guide {} for Dialogue setup {} not found", piece.GuideName, cell);
        if (!narrative->TryFindSequence(piece.Name)) {
            return Fail(error, "Sequence with id {} not found in {}", piece.Name, DialoguesData::WorldMapName);
        }
        // Here the dialogue is a sequence within the one world map narrative, so its name is kept,
        // copied because `piece` only views the cell.
        pairs.push_back({.Guide = *guide, .Dialogue = std::string(piece.Name), .RequireGuide = piece.RequireGuide});
    }
    return pairs;
}

} // namespace veyrun
