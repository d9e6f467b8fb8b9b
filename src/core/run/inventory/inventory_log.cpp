/// The inventory's block in a battle log.

#include "base/log.h"
#include "base/numbers.h"
#include "core/data/static_data.h"
#include "core/run/inventory/inventory.h"

namespace veyrun {

namespace {

constexpr std::string_view DeckStart = "Player Deck";
// The writer and the reader share these markers, and the reader compares whole lines, so changing
// one makes logs written earlier unreadable or read differently.
constexpr std::string_view DeckEnd = "End Player Deck";
constexpr std::string_view SkillsStart = "Skills";
constexpr std::string_view SkillsEnd = "End Skills";
constexpr std::string_view NoCommander = "none";

/// Each step logs what it finds wrong and answers whether reading can go on.
class BlockReader {
public:
    Inventory Result;

    // The cursor is the caller's own, so it moves with each line taken, even when the read later
    // fails.
    BlockReader(std::span<const std::string> lines, int& cursor) : _lines(lines), _cursor(cursor) {}

    bool Read() {
        if (!TrySkip(DeckStart)) return Refuse("Error reading player deck 1");
        const auto lumi = ParseInt(TakeAfter("Lumi "));
        if (!lumi) return Refuse("Error reading player deck: no Lumi line");
        Result.Lumi = *lumi;
        // The order matches `WriteToLog`, and the chain stops at the first step that fails.
        return ReadSkills() && ReadHero() && ReadCommander() && ReadCards();
    }

private:
    static bool Refuse(std::string_view message) {
        LogError("{}", message);
        return false;
    }

    bool AtEnd() const { return !IsValidIndex(_lines, _cursor); }
    // Past the end this gives an empty line and leaves the cursor in place.
    std::string_view Take() { return AtEnd() ? std::string_view() : _lines[_cursor++]; }

    std::string_view TakeAfter(std::string_view label) {
        const std::string_view line = Take();
        // The label only sets how many characters are dropped: "Lumi 40" leaves "40". The minimum
        // keeps `substr` from throwing on a line shorter than the label.
        return line.substr(std::min(label.size(), line.size()));
    }

    bool TrySkip(std::string_view line) {
        // The cursor moves only on a match, so a loop can test for its end marker and then take
        // the same line as data.
        if (AtEnd() || _lines[_cursor] != line) return false;
        ++_cursor;
        return true;
    }

    bool ReadUpgrades(UpgradeSlots& target) {
        // Takes one line per record, and `target` keeps its value if that line cannot be parsed.
        auto upgrades = UpgradeSlots::FromString(Take());
        if (upgrades) target = std::move(*upgrades);
        return upgrades.has_value();
    }

    bool ReadSkills() {
        if (!TrySkip(SkillsStart)) {
            LogError("This is a legacy log with no Hero Skills in it");
            // Nothing has been taken at this point, so `ReadHero` goes on with this same line.
            return true;
        }
        // The marker is tested before the end of the input, so a marker on the very last line
        // still closes the list.
        while (!TrySkip(SkillsEnd)) {
            if (AtEnd()) return Refuse("Error reading player deck: no End Skills marker");
            const std::string_view stringId = Take();
            const auto skill = _data.Skills().TryFindById(stringId);
            if (!skill) return Refuse(fmt::format("skill {} is not defined", stringId));
            Result.Skills.push_back(*skill);
        }
        return true;
    }

    // An unknown hero or deck card ends the read, where an unknown guide only leaves the deck without one: an
    // inventory holds a valid hero card and valid deck cards, and every later use of it looks them up.
    bool ReadHero() {
        const std::string_view stringId = TakeAfter("Hero ");
        const auto hero = _data.Units().TryFindById(stringId);
        if (!hero) return Refuse(fmt::format("Failed to find hero unit {}", stringId));
        Result.HeroCard = *hero;
        return ReadUpgrades(Result.HeroModifiers);
    }

    bool ReadCommander() {
        if (const std::string_view stringId = TakeAfter("Commander "); stringId != NoCommander) {
            Result.CommanderCard = _data.Units().TryFindById(stringId);
            if (!Result.CommanderCard) LogError("Failed to find commander card {}", stringId);
        }
        // This line is present with or without a guide, and taking it keeps the cursor aligned
        // with the first card.
        return ReadUpgrades(Result.CommanderModifiers);
    }

    bool ReadCards() {
        while (!TrySkip(DeckEnd)) {
            if (AtEnd()) return Refuse("Error reading player deck: no End Player Deck marker");
            const std::string_view stringId = Take();
            const auto card = _data.Cards().TryFindById(stringId);
            if (!card) return Refuse(fmt::format("Error readeing player deck: card {} not found", stringId));
            // Each card is two lines, its id and its upgrades. Appending puts the new record last,
            // where `back()` finds it for the second line.
            Result.AddCardExhausted(*card, {});
            if (!ReadUpgrades(Result.Upgrades.back())) return false;
        }
        // Until now the split was 0; setting it to the card count makes the whole deck usable,
        // since the block does not record which cards were exhausted.
        Result.ExhaustedStart = Result.CardCount();
        return true;
    }

    const StaticData& _data = StaticData::Load();
    std::span<const std::string> _lines;
    int& _cursor;
};

} // namespace

void Inventory::WriteToLog(std::string& log) const {
    // Orbs, enhancements, flags and the Lumi spent are not written, so a parsed inventory has
    // their default values.
    log += fmt::format("{}\nLumi {}\n{}\n", DeckStart, Lumi, SkillsStart);
    for (const SkillId skill : Skills)
        log += skill->StringId + '\n';
    log += fmt::format("{}\nHero {}\n", SkillsEnd, HeroCard->StringId);
    HeroModifiers.WriteToLog(log);
    log += fmt::format("Commander {}\n", CommanderCard ? CommanderCard->Get().StringId : NoCommander);
    CommanderModifiers.WriteToLog(log);
    for (int i = 0; i < CardCount(); ++i) {
        log += AvailableCards[i]->StringId + '\n';
        Upgrades[i].WriteToLog(log);
    }
    log += fmt::format("{}\n", DeckEnd);
}

std::optional<Inventory> Inventory::ParseFromLog(std::span<const std::string> lines, int& cursor) {
    BlockReader reader(lines, cursor);
    // The result is handed out only after a complete read; a partly filled one is discarded.
    return reader.Read() ? std::optional(std::move(reader.Result)) : std::nullopt;
}

} // namespace veyrun
