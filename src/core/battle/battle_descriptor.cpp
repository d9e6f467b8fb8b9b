/*
 * Turns a battle's inputs into the text header of a battle log and reads them back. Writer and
 * reader share the label constants and the order of sections, so a change to one needs the same
 * change to the other. Reading moves the caller's cursor line by line through the sections and
 * stops at the first unusable one. The battle type, the tutorial and the event, duel and final
 * boss flags are not written as fields of their own, so a parsed descriptor keeps their defaults.
 */
#include "core/battle/battle_descriptor.h"

#include "base/log.h"
#include "base/numbers.h"
#include "base/strings.h"
#include "base/version.h"
#include "core/data/static_data.h"
#include "core/util/arrays.h"

namespace veyrun {
namespace {

constexpr std::string_view SeedLabel = "Initial seed: ";
constexpr std::string_view WorldLabel = "World: ";
constexpr std::string_view LevelLabel = "Level: ";
constexpr std::string_view EnhancementsEnd = "End Enhancements";

/// Reads the sections of a header in order. Each answers false, having logged why, when the header is unusable.
class HeaderReader {
public:
    HeaderReader(std::span<const std::string> log, int& cursor) : _log(log), _cursor(cursor) {}

    std::optional<BattleDescriptor> Read() {
        // The short-circuiting keeps the sections in the order in which they are written, since
        // each one starts where the last left the cursor. The result is moved out, so a reader
        // serves for one call.
        if (ReadSeed() && ReadWorld() && ReadLevel() && ReadDifficulty() && ReadEnhancements() && ReadInventory() &&
            SkipBattleMods())
            return std::move(_result);
        return std::nullopt;
    }

private:
    bool NextStartsWith(std::string_view text) const {
        return IsValidIndex(_log, _cursor) && _log[_cursor].starts_with(text);
    }

    /// The next line without its `label`.
    std::optional<std::string_view> Take(std::string_view label = "") {
        // The cursor advances only on a match, so a refused line stays current for the error
        // message. An empty label matches any line that exists. The view points into the log's own
        // strings and is valid only as long as they are.
        if (NextStartsWith(label)) return std::string_view(_log[_cursor++]).substr(label.size());
        if (IsValidIndex(_log, _cursor))
            LogError("Battle log has \"{}\" where \"{}\" was expected", _log[_cursor], label);
        else
            LogError("Battle log ends inside its header");
        return std::nullopt;
    }

    bool ReadSeed() {
        const auto text = Take(SeedLabel);
        if (!text) return false;
        // For "Initial seed: 42", the 14 characters of the label are gone and "42" is parsed.
        const auto seed = ParseUInt(*text);
        if (!seed) LogError("Invalid seed: {}", *text);
        _result.Seed = seed.value_or(0);
        return seed.has_value();
    }

    /// Older logs have no world line.
    bool ReadWorld() {
        if (!NextStartsWith(WorldLabel)) return true;
        // Dereferencing is sound because the label was matched just above.
        const std::string_view id = *Take(WorldLabel);
        const auto world = StaticData::Load().Worlds.TryFindById(id);
        if (!world) LogError("World {} not found, defaulting to tutorial", id);
        _result.World = world.value_or(WorldId());
        return true;
    }

    bool ReadLevel() {
        const auto id = Take(LevelLabel);
        if (!id) return false;
        // A level that the game does not have, such as one of a mod that is not loaded, is refused rather than read as
        // the first level, where the log's actions would be played on another board. The unused entries of the level
        // table have empty ids.
        const auto level = id->empty() ? std::nullopt : StaticData::Load().Levels.TryFindById(*id);
        if (!level) LogError("Level {} not found", *id);
        _result.LevelData = level.value_or(LevelId());
        return level.has_value();
    }

    bool ReadDifficulty() {
        const auto line = Take();
        const auto difficulty = line ? DifficultyInfo::TryParseFromLog(*line) : std::nullopt;
        if (difficulty) _result.DifficultySettings = *difficulty;
        return difficulty.has_value();
    }

    bool ReadEnhancements() {
        // Passes over the heading, whatever its text.
        if (!Take()) return false;
        while (const auto line = Take()) {
            // The end marker must match exactly, whereas ids are trimmed before the look-up. An
            // unknown id is logged and left out without refusing the header.
            if (*line == EnhancementsEnd) return true;
            if (const auto enhancement = StaticData::Load().Enhancements().TryFindById(Trim(*line)))
                _result.Enhancements.push_back(*enhancement);
            else
                LogError("Enhancement {} not found", *line);
        }
        // Reached only when the log ends before the marker.
        return false;
    }

    bool ReadInventory() {
        auto inventory = Inventory::ParseFromLog(_log, _cursor);
        if (inventory) _result.Inventory = std::move(*inventory);
        // Moving the content out leaves the optional engaged, so this still tells whether parsing
        // succeeded.
        return inventory.has_value();
    }

    /// Older logs carry a block that nothing reads any more.
    bool SkipBattleMods() {
        if (!NextStartsWith("BattleMods Begin")) return true;
        while (const auto line = Take())
            if (*line == "BattleMods End") return true;
        // A block without its end marker uses up the log and makes the whole header unusable.
        return false;
    }

    std::span<const std::string> _log;
    int& _cursor;
    BattleDescriptor _result;
};

} // namespace

BattleDescriptor BattleDescriptor::Create(const veyrun::Inventory& deck, const DifficultyInfo& difficulty,
                                          LevelId level, std::uint32_t seed, BattleType type, WorldId world,
                                          const TutorialSetup* tutorial) {
    // The tutorial is kept as a plain pointer, so it must outlive the descriptor.
    return {.Seed = seed,
            .LevelData = level,
            .Enhancements = deck.Enhancements,
            .Inventory = deck,
            .Tutorial = tutorial,
            .World = world,
            .DifficultySettings = difficulty,
            .Type = type};
}

void BattleDescriptor::WriteToLog(std::string& out) const {
    // The reader expects the seed first, so this comment line must be dropped before parsing.
    out += fmt::format("# Version {} Demo: False\n", ApplicationVersion());
    out += fmt::format("{}{}\n{}{}\n{}{}\n", SeedLabel, Seed, WorldLabel, World->StringId, LevelLabel,
                       LevelData->StringId);
    out += DifficultySettings.ToString() + "\nEnhancements\n";
    for (const EnhancementId enhancement : Enhancements)
        out += enhancement->StringId + '\n';
    out += fmt::format("{}\n", EnhancementsEnd);
    Inventory.WriteToLog(out);
}

std::optional<BattleDescriptor> BattleDescriptor::TryParseFromLog(std::span<const std::string> log, int& cursor) {
    return HeaderReader(log, cursor).Read();
}

} // namespace veyrun
