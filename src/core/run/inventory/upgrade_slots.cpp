/*
 * Turns one card's upgrade record into the summary that battles read, and into a line of text and
 * back. Evaluate adds the orb's bonuses to the card's own, while WriteToLog and FromString share
 * one field order: orb, health, attack, cost, level, fatigue, keywords, separated by spaces. A
 * change to that order has to be made in both. Orbs and keywords travel as string ids and are
 * looked up in the static data on reading.
 */
#include "core/run/inventory/upgrade_slots.h"

#include "base/log.h"
#include "base/numbers.h"
#include "base/strings.h"
#include "core/data/static_data.h"

#include <fmt/ranges.h>

namespace veyrun {

namespace {

constexpr std::string_view NoOrb = "no_orb";
/// As in a save: low enough that sums of stats cannot overflow.
constexpr int LargestUpgrade = 1'000'000;

std::vector<KeywordId> ParseKeywords(std::string_view list) {
    std::vector<KeywordId> keywords;
    if (IsBlank(list)) return keywords;
    for (const std::string_view stringId : Split(list, ';')) {
        if (const auto keyword = StaticData::Load().Keywords.TryFindById(stringId)) {
            keywords.push_back(*keyword);
        } else {
            LogError("Error while parsing keywords: {} doesn't exist", stringId);
        }
    }
    return keywords;
}

} // namespace

CardUpgrades UpgradeSlots::Evaluate() const {
    CardUpgrades result{.Attack = AttackMod, .Health = HealthMod, .Cost = CostMod, .Level = Level, .Fatigue = Fatigue};
    // An absent override stays absent, while one that is present but empty stays present and so
    // still replaces the unit's keywords, with nothing.
    if (OverrideKeywords) result.OverrideKeywords.emplace(OverrideKeywords->begin(), OverrideKeywords->end());
    Append(result.Keywords, Keywords);
    if (OrbSlot) {
        result.HasOrb = true;
        // The orb's numbers are summed into the card's own: an AttackMod of 2 with an
        // AttackUpgrade of 3 gives 5.
        result.Attack += OrbSlot->AttackUpgrade;
        result.Health += OrbSlot->HealthUpgrade;
        result.Reach = OrbSlot->Get().Reach;
        Append(result.Keywords, OrbSlot->Get().NewStyleKeywords);
    }
    return result;
}

void UpgradeSlots::WriteToLog(std::string& log) const {
    std::vector<std::string_view> keywords;
    for (const KeywordId keyword : Keywords)
        keywords.push_back(keyword->StringId);
    const std::string_view orb = OrbSlot ? OrbSlot->Get().StringId : NoOrb;
    log += fmt::format("{} {} {} {} {} {} {}\n", orb, HealthMod, AttackMod, CostMod, Level, Fatigue,
                       fmt::join(keywords, ";"));
}

std::optional<UpgradeSlots> UpgradeSlots::FromString(std::string_view line) {
    const std::vector<std::string_view> fields = Split(line, ' ');
    // A field past the end reads as empty, so a short line cannot index outside the vector.
    const auto field = [&](int index) { return IsValidIndex(fields, index) ? fields[index] : std::string_view(); };

    UpgradeSlots slots;
    if (field(0) != NoOrb) {
        const auto orb = StaticData::Load().UpgradeOrbs().TryFindById(field(0));
        if (!orb) {
            LogError("Error parsing upgrade: orb {} doesn't exist", field(0));
            return std::nullopt;
        }
        slots.OrbSlot = OrbInstance{*orb};
    }

    int next = 1;
    for (int* number : {&slots.HealthMod, &slots.AttackMod, &slots.CostMod, &slots.Level}) {
        const auto value = ParseInt(field(next++));
        if (!value) {
            LogError("Error parsing upgrade: {} needs four numbers after the orb", line);
            return std::nullopt;
        }
        *number = *value;
    }
    // Older logs have no fatigue field.
    if (const auto fatigue = ParseInt(field(next))) {
        // The position moves on only when a number stands here. In "no_orb 2 1 0 3 a;b" the sixth
        // field is no number, so Fatigue stays 0 and a;b is read as the keywords.
        slots.Fatigue = *fatigue;
        ++next;
    }
    // The limit itself is accepted on both sides: 1000000 passes, 1000001 and -1000001 do not.
    for (const int number : {slots.HealthMod, slots.AttackMod, slots.CostMod, slots.Level, slots.Fatigue}) {
        if (number >= -LargestUpgrade && number <= LargestUpgrade) continue;
        LogError("Error parsing upgrade: {} is out of range", number);
        return std::nullopt;
    }
    slots.Keywords = ParseKeywords(field(next));
    return slots;
}

} // namespace veyrun
