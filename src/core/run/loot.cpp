/*
 * Draws rewards by walking nested weighted tables. SampleLoot builds a LootSampler for one call;
 * Sample either takes a specific item or goes into a table, and SampleTable weighs the entries,
 * picks one at a time and calls Sample again for each pick. The sampler carries the result and the
 * set of items drawn so far, which is consulted whenever another table is weighed. The draws share
 * the caller's Random, so their number and order decide what a seed yields.
 */
#include "core/run/loot.h"

#include "base/log.h"
#include "core/data/game_constants.h"
#include "core/data/static_data.h"
#include "core/save/player_profile.h"

namespace veyrun {
namespace {

constexpr int MaxDepth = 10;
constexpr float StrongTableHandicap = 0.5f;

std::span<float> AsSpan(WeightScratch& weights) {
    return {weights.data(), weights.size()};
}

template <bool Recording>
struct LootSampler {
    const OrderedSet<ItemId>& Allowed;
    Random& Rng;
    BasicSampleVerifier<Recording>& Verifier;
    const DifficultyInfo& Difficulty;
    LootId BonusTable;
    RewardSet Result;
    OrderedSet<ItemId> Drawn;
    const UpgradeOrbId LumiGlobe = SpecificReferences::Load().LumiGlobe;

    void Sample(LootId loot, int count, int depth) {
        // Depth falls by one with each nested table and is tested before the kind of entry. With
        // MaxDepth 10 the outermost table is sampled at 10 and the tenth at 1, so whatever that
        // one picks is replaced by a lumi globe. This also ends the recursion when a table
        // contains itself.
        if (depth == 0) {
            if constexpr (Recording) Verifier.Log(fmt::format("Too deep: {} lumi globes", count));
            AddLumiGlobes(count);
        } else if (loot.IsSpecificItem()) {
            // The count has no effect here: a specific item is added once.
            Add(loot.SpecificItem());
        } else if (loot.IsTable()) {
            SampleTable(loot.GetTable(), count, depth);
        } else if constexpr (Recording) {
            Verifier.LogError(fmt::format("Invalid Loot table type {}", int(loot.Type())));
        }
    }

    void AddLumiGlobes(int count) {
        for (int i = 0; i < count; ++i)
            Result.Orbs.push_back({LumiGlobe});
    }

    void Add(ItemId item) {
        if constexpr (Recording) Verifier.Log(fmt::format("Drew {}", item.ToString()));
        // Tables weighed after this point leave the item out, because CanOffer reads this set.
        Drawn.Add(item);
        if (const auto card = item.AsCard())
            Result.AddCard(*card);
        else if (const auto orb = item.AsOrb())
            Result.Orbs.push_back(Instantiate(*orb, Rng));
        else if (const auto enhancement = item.AsEnhancement())
            Result.Enhancements.push_back(*enhancement);
        else if (const auto skill = item.AsHeroSkill())
            Result.Skills.push_back(*skill);
        else
            LogError("Unsupported item {}", item.ToString());
    }

    void SampleTable(const LootTable& table, int count, int depth) {
        WeightScratch weights = Weigh(table);
        if constexpr (Recording) {
            Verifier.Log(fmt::format("Table {}, {} draws", table.StringId, count));
            Verifier.CheckWeightsAreNonZero(AsSpan(weights));
        }
        for (int i = 0; i < count; ++i) {
            const int position = RandomWeightSelector::Pick(AsSpan(weights), Rng);
            // A table with nothing left to offer still gives something for each draw, as the deepest tables do.
            if (position < 0) {
                AddLumiGlobes(1);
                continue;
            }
            // An entry picked in this call cannot be picked again in it, and that holds for a
            // nested table as much as for an item. With three entries and five draws, at least the
            // last two draws give lumi globes.
            weights[position] = 0;
            Sample(table.Items[position], 1, depth - 1);
        }
    }

    // The lumi globe passes before the other conditions are looked at, so it may be drawn
    // repeatedly and need not be in Allowed. An item that is not unlockable counts as open.
    bool CanOffer(ItemId item) const {
        if (item == LumiGlobe) return true;
        const bool locked = StaticData::Load().Items.IsUnlockable(item) && !PlayerProfile::Current().IsUnlocked(item);
        return !locked && !Drawn.Contains(item) && Allowed.Contains(item);
    }

    // Unavailable items are zeroed first, so the bonus skips them and normalizing shares their
    // chance among the rest. The difficulty factors come last and the sum is not brought back to
    // 1: weights 1 and 3 become 0.25 and 0.75, and the handicap turns the second into 0.375, which
    // moves the odds from 3:1 to 1.5:1. Nested tables are not tested for having anything left to
    // give.
    WeightScratch Weigh(const LootTable& table) const {
        WeightScratch weights(table.Weights.begin(), table.Weights.end());
        for (int i = 0; i < Count(weights); ++i)
            if (table.Items[i].IsSpecificItem() && !CanOffer(table.Items[i].SpecificItem())) weights[i] = 0;
        if (BonusTable.IsTable()) AddBonus(table, weights);
        RandomIntWithWeights::Normalize(AsSpan(weights));

        for (int i = 0; i < Count(weights); ++i) {
            if (!table.Items[i].IsTable()) continue;
            const LootTable& nested = table.Items[i].GetTable();
            if (nested.IsBetterCardOrWispTable && Difficulty.HasDifficultyMod(DifficultyMod::FewerStrongCardsAndWisps))
                weights[i] *= StrongTableHandicap;
            if (nested.IsLumiGlobeTable && Difficulty.HasTalent(Talent::DoubleChanceForLumiGlobe))
                weights[i] *= Config::GameRules::Talents::MoreLumiGlobesMultiplier;
        }
        return weights;
    }

    // A table's first entry is never raised.
    void AddBonus(const LootTable& table, WeightScratch& weights) const {
        const LootTable& bonus = BonusTable.GetTable();
        for (int j = 0; j < Count(bonus.Items); ++j) {
            const int i = FindFirstIndexOf(table.Items, bonus.Items[j]);
            // Requiring a weight above zero keeps an item that was filtered out from coming back
            // through its bonus. The raw weights are summed, 3 and a bonus of 2 giving 5, before
            // Weigh normalizes them.
            if (i >= 1 && weights[i] > 0 && bonus.Weights[j] > 0) weights[i] += bonus.Weights[j];
        }
    }
};

} // namespace

template <bool Recording>
BasicSampleVerifier<Recording> BasicSampleVerifier<Recording>::Create(std::string_view context) {
    BasicSampleVerifier verifier;
    if constexpr (Recording) verifier._context = context;
    return verifier;
}

template <bool Recording>
void BasicSampleVerifier<Recording>::Log(std::string_view message) {
    if constexpr (Recording)
        if (_error.empty()) _sb.append(message).append("\n");
}

template <bool Recording>
void BasicSampleVerifier<Recording>::LogError(std::string_view error) {
    if constexpr (Recording)
        if (_error.empty()) _error = error;
}

template <bool Recording>
void BasicSampleVerifier<Recording>::PrintErrors() const {
    if constexpr (Recording)
        if (!_error.empty()) veyrun::LogError("{}\nContext: {}\n{}", _error, _context, _sb);
}

template <bool Recording>
void BasicSampleVerifier<Recording>::CheckWeightsAreNonZero(std::span<const float> weights) {
    if constexpr (Recording)
        if (std::ranges::none_of(weights, [](float weight) { return weight > 0; }))
            LogError(fmt::format("No weight above zero among {}", weights.size()));
}

// The member definitions are not in the header, so both variants are instantiated here for callers
// elsewhere to link against.
template class BasicSampleVerifier<false>;
template class BasicSampleVerifier<true>;

template <bool Recording>
RewardSet SampleLoot(LootId loot, int numOptions, int numChoices, const OrderedSet<ItemId>& allowed, Random& rng,
                     BasicSampleVerifier<Recording>& log, const DifficultyInfo& difficulty, LootId bonusTable) {
    LootSampler<Recording> sampler{allowed, rng, log, difficulty, bonusTable, RewardSet::Create(numChoices)};
    sampler.Sample(loot, numOptions, MaxDepth);
    // The pick can only lower a card's level: a card at 2 stays at 2 on a pick of 3 and falls to 1
    // on a pick of 1. A failed pick is negative and is raised to 0. These picks come after all the
    // items have been drawn, one for each card.
    if (loot.IsTable() && difficulty.HasDifficultyMod(DifficultyMod::FewerStrongCardsAndWisps)) {
        for (UpgradeSlots& upgrades : sampler.Result.CardUpgrades)
            upgrades.Level =
                std::clamp(RandomWeightSelector::Pick(loot.GetTable().LevelWeights, rng), 0, upgrades.Level);
    }
    if constexpr (Recording) log.PrintErrors();
    // A member of a local object is not moved implicitly on return, so without std::move the whole
    // set would be copied.
    return std::move(sampler.Result);
}

template RewardSet SampleLoot(LootId, int, int, const OrderedSet<ItemId>&, Random&, BasicSampleVerifier<false>&,
                              const DifficultyInfo&, LootId);
template RewardSet SampleLoot(LootId, int, int, const OrderedSet<ItemId>&, Random&, BasicSampleVerifier<true>&,
                              const DifficultyInfo&, LootId);

// Weights are not zeroed between draws, so an entry can come up repeatedly, and nested tables are
// returned as they are. A failed draw adds nothing, which can leave fewer entries than asked for.
// The id has to be a table's, since its kind is not tested.
std::vector<LootId> SampleShallow(LootId table, int number, Random& rng) {
    const std::vector<float> weights = Normalized(table.GetTable().Weights);
    std::vector<LootId> entries;
    for (int i = 0; i < number; ++i)
        if (const int position = RandomWeightSelector::Pick(weights, rng); position >= 0)
            entries.push_back(table.GetTable().Items[position]);
    return entries;
}

} // namespace veyrun
