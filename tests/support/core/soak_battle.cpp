/*
 * Turns a level and a seed into a battle that comes out the same again for the same data. One
 * random stream, seeded from a hash of both, supplies the difficulty, the hero and guide, the
 * extra cards and finally the battle's own seed. The order of the draws is therefore part of the
 * result: adding or moving one changes what the later ones give.
 */
#include "support/core/soak_battle.h"

#include "core/data/static_data.h"
#include "core/run/inventory/random_int_with_weights.h"
#include "core/run/run_init.h"
#include "core/util/arrays.h"
#include "support/base/stable_hash.h"

#include <fmt/format.h>

namespace veyrun {
namespace {

/// A run's opening inventory, with what a run might have added drawn from the same hero's sets.
Inventory DrawSoakInventory(const DifficultyInfo& difficulty, Random& random) {
    const StaticData& data = StaticData::Load();
    const HeroId hero(random.NextInt(data.Heroes.Count()));
    const GuideId guide = data.Guides.GetGuideForHero(hero, GuideId(random.NextInt(data.Guides.Count())));
    Inventory inventory = InitialDeckGenerator::Generate(hero, guide, difficulty).first;

    // `count` is an upper limit: a name without a set uses up its round and adds nothing.
    const auto drawFrom = [&](const auto& sets, const std::vector<std::string>& names, int count, auto add) {
        for (int i = 0; i < count && !names.empty(); ++i)
            if (const auto set = sets.find(RngHelpers::Select(random, names)); set != sets.end())
                add(RngHelpers::Select(random, set->second));
    };
    drawFrom(data.UnitSets, hero->UnitSets, 5, [&](PawnCardId unit) {
        // The bound is exclusive, hence the + 1: a MaxLevel of 1 gives level 0 or 1.
        inventory.AddCard(unit, UpgradeSlots::WithLevel(random.NextInt(unit->MaxLevel + 1)));
    });
    drawFrom(data.SpellSets, hero->SpellSets, 4, [&](SpellCardId spell) { inventory.AddCard(spell); });
    drawFrom(data.EnhancementSets, hero->EnhancementSets, 2,
             [&](EnhancementId enhancement) { TryAdd(inventory.Enhancements, enhancement); });
    return inventory;
}

} // namespace

BattleDescriptor DescribeSoakBattle(LevelId level, uint32_t seed) {
    // Setting the lowest bit keeps the seed from being zero; a hash of 100 becomes 101.
    Random random(static_cast<uint32_t>(StableHash(fmt::format("{} {}", level->StringId, seed))) | 1);
    DifficultyInfo difficulty;
    if (seed % 2 == 0) {
        // Talents are bit flags, so a number below 1 << TalentCount stands for any subset of them.
        // Odd seeds keep the default difficulty.
        difficulty.Talents = static_cast<Talent>(random.NextInt(1 << TalentCount));
        difficulty.DifficultyMods = static_cast<DifficultyMod>(random.NextInt(1 << DifficultyModCount));
    }
    const Inventory inventory = DrawSoakInventory(difficulty, random);
    return BattleDescriptor::Create(inventory, difficulty, level, random.NextState(), BattleType::Standard, {});
}

} // namespace veyrun
