/// The computations that live on cards, orbs, loot tables and the other small records.

#include "base/log.h"
#include "base/strings.h"
#include "core/data/achievement_data.h"
#include "core/data/card_data.h"
#include "core/data/dialogue_setup.h"
#include "core/data/game_constants.h"
#include "core/data/loot_table.h"
#include "core/data/rule_data.h"
#include "core/data/upgrade_orb.h"
#include "core/import/error_text.h"
#include "core/import/word_table.h"
#include "core/run/inventory/difficulty_info.h"
#include "core/run/inventory/upgrade_slots.h"
#include "core/util/arrays.h"

#include <algorithm>

namespace veyrun {

namespace {

// New keys must be lower case, since `TryParseTier` lowers the text before the lookup.
constexpr Word<UnitTier> TierWords[] = {
    {"basic", UnitTier::Basic},   {"elder", UnitTier::Elder}, {"any", UnitTier::Any},
    {"guide", UnitTier::Guide},   {"hero", UnitTier::Hero},   {"object", UnitTier::Object},
    {"hollow", UnitTier::Hollow}, {"wild", UnitTier::Wild},   {"outcast", UnitTier::Outcast},
    {"elite", UnitTier::Elite},   {"boss", UnitTier::Boss},
};

constexpr Word<FrameType> FrameWords[] = {
    {"", FrameType::None},
    {"none", FrameType::None},
    {"forestelder", FrameType::ForestElder},
    {"guide", FrameType::Guide},
    {"outcastelder", FrameType::OutcastElder},
    {"hollow", FrameType::Hollow},
    {"boss", FrameType::Boss},
};

// `TryParseKind` looks the text up as written, without lowering it, so these keys keep their
// capitals.
constexpr Word<UpgradeOrb::Kind> OrbKindWords[] = {
    {"S", UpgradeOrb::Kind::Small},
    {"M", UpgradeOrb::Kind::Medium},
    {"U", UpgradeOrb::Kind::Unique},
    {"LumiGlobe", UpgradeOrb::Kind::LumiGlobe},
};

// Walks the table depth first and adds to one set shared by the whole recursion, so an item
// reached by two routes keeps the place where it was first met: A, then a subtable of B and A,
// then C gives A, B, C. The walk ends only because no table contains itself.
void CollectItems(const LootTable& table, OrderedSet<ItemId>& items) {
    for (int i = 0; i < Count(table.Items); ++i) {
        const LootId entry = table.Items[i];
        // Skipping here, before the kind is looked at, also leaves out whatever lies beneath a
        // table of weight 0. `Weights` needs an entry for each of `Items`, as both are read with
        // the same index.
        if (table.Weights[i] == 0.0f) continue;
        if (entry.IsSpecificItem()) {
            items.Add(entry.SpecificItem());
        } else if (entry.IsTable()) {
            CollectItems(entry.GetTable(), items);
        } else {
            LogError("Invalid loot table kind {}", ToBits(entry.Type()));
        }
    }
}

} // namespace

std::optional<UnitTier> TryParseTier(std::string_view text) {
    return FindWord(TierWords, ToLower(text));
}

std::optional<FrameType> TryParseFrame(std::string_view text) {
    return FindWord(FrameWords, ToLower(text));
}

// The cast is not checked at run time; it relies on `_kind` agreeing with the object's real type.
const PawnCardData* CardData::AsUnit() const {
    return _kind == ItemKind::UnitCard ? static_cast<const PawnCardData*>(this) : nullptr;
}

const SpellCardData* CardData::AsSpell() const {
    return _kind == ItemKind::SpellCard ? static_cast<const SpellCardData*>(this) : nullptr;
}

// Upgrades may lower the cost, but not below zero: cost 2 with an upgrade of -3 gives 0.
int CardData::EvaluateCost(const CardData& card, const CardUpgrades& upgrades) {
    return std::max(0, card.Cost + upgrades.Cost);
}

DestroyReward CardData::GetDestroyReward(const CardData& card, int level, const DifficultyInfo& difficulty) {
    using namespace Config::GameRules::Rewards;
    // Shared by spells and units, so the talent's extra 1 is paid even at level 0.
    const int bonus = level * LumiForDestroyedCardLevel + (difficulty.HasTalent(Talent::MoreLumiDustGained) ? 1 : 0);
    if (const SpellCardData* spell = card.AsSpell()) return {LumiForDestroyedSpellCard + bonus, spell->IsUpgraded};

    // A card that is not a spell must be a unit by now, since the result of `AsUnit` is used
    // without a null test.
    const UnitTier tier = card.AsUnit()->Tier;
    if (tier == UnitTier::Basic) return {LumiForDestroyedUnitCard + bonus, 0};
    if (tier == UnitTier::Elder) return {LumiForDestroyedEliteUnitCard + bonus, 0};
    // Other tiers get an empty reward, without even the bonus.
    LogError("Requested destroy reward for not-supported card tier {} from {}", ToBits(tier), card.StringId);
    return {};
}

// The level is cut to `MaxLevel` and then to the bounds of the list. With `MaxLevel` 2 and three
// entries, level 5 reads entry 2 and level -1 reads entry 0. The list must not be empty, because
// `std::clamp` needs a lower bound no greater than the upper one.
const PawnStatsPair& PawnCardData::StatsAt(int level) const {
    return StatsForLevel[std::clamp(std::min(level, MaxLevel), 0, Count(StatsForLevel) - 1)];
}

int PawnCardData::GetAttack(const CardUpgrades& upgrades) const {
    return StatsAt(upgrades.Level).Attack + upgrades.Attack;
}

int PawnCardData::GetBaseHealth(const CardUpgrades& upgrades) const {
    return StatsAt(upgrades.Level).Health + upgrades.Health;
}

int PawnCardData::GetHealth(const CardUpgrades& upgrades) const {
    return GetBaseHealth(upgrades) - upgrades.Fatigue;
}

bool EnviroRule::Visible() const {
    return !IsBlank(LocId);
}

std::optional<UpgradeOrb::Kind> UpgradeOrb::TryParseKind(std::string_view text, std::string& error) {
    const auto kind = FindWord(OrbKindWords, text);
    return kind ? kind : Fail(error, "Unknown orb type {}", text);
}

// Blanks around the id are ignored in the lookup, but the message quotes the text as it was given.
std::optional<UpgradeOrbId> UpgradeOrbData::TryParseOrb(std::string_view text, std::string& error) const {
    const auto orb = TryFindById(Trim(text));
    return orb ? orb : Fail(error, "Unknown upgrade orb {}", text);
}

// An ordinary orb raises exactly one stat by 1. If the attack chance were 0.5, a draw of 0.3 would
// give {orb, 1, 0} and one of 0.7 {orb, 0, 1}. A LumiGlobe returns before the draw and so leaves
// `rng` where it was, which matters to whatever is drawn next.
OrbInstance Instantiate(UpgradeOrbId orb, Random& rng) {
    if (orb->IsLumiGlobe()) return {orb};
    const bool raisesAttack = rng.NextFloat() < Config::GameRules::Upgrades::OrbRandomStatChance::Attack;
    return {orb, raisesAttack ? 1 : 0, raisesAttack ? 0 : 1};
}

// An id is the table's position in `Data`, so removing or reordering tables would make the ids
// already handed out point at others.
LootId LootData::Add(LootTable table) {
    Data.push_back(std::move(table));
    return LootId::RandomTable(Count(Data) - 1);
}

std::optional<LootId> LootData::TryFindRecordById(std::string_view stringId) const {
    const auto index = FindRecord(Data, stringId);
    return index ? std::optional(LootId::RandomTable(index->Idx)) : std::nullopt;
}

OrderedSet<ItemId> ToItemFilter(LootId loot) {
    OrderedSet<ItemId> items;
    if (loot.IsSpecificItem()) {
        items.Add(loot.SpecificItem());
    } else if (loot.IsTable()) {
        CollectItems(loot.GetTable(), items);
    } else {
        LogError("Unknown loot table type {}", ToBits(loot.Type()));
    }
    return items;
}

std::optional<AchievementCounterId> AchievementsData::TryFindCounterById(std::string_view stringId) const {
    return FindRecord(Counters, stringId);
}

const DialogueSetup::Sequence* DialogueSetup::TryFindSequence(std::string_view id) const {
    return TryFind(Sequences, [&](const Sequence& sequence) { return sequence.Id == id; });
}

const DialogueActorsSetup::Actor* DialogueActorsSetup::TryFindActor(std::string_view actorId) const {
    return TryFind(Actors, [&](const Actor& actor) { return actor.Id == actorId; });
}

// The actor is named by the part before the last: "intro_fox_3" gives "fox". An actor id therefore
// cannot contain an underscore itself. The size test also keeps the unsigned subtraction from
// wrapping round on an id with a single part.
const DialogueActorsSetup::Actor* DialogueActorsSetup::GetActor(std::string_view lineId) const {
    const auto parts = Split(lineId, '_');
    return parts.size() >= 2 ? TryFindActor(parts[parts.size() - 2]) : nullptr;
}

// Each entry is dereferenced during the search, so `Setups` must hold no null pointers.
DialogueSetupPtr DialoguesData::TryFindByName(std::string_view name) const {
    const auto* found = TryFind(Setups, [&](const DialogueSetupPtr& setup) { return setup->Name == name; });
    return found ? *found : nullptr;
}

} // namespace veyrun
