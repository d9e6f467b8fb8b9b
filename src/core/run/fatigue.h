#pragma once

#include <span>

/// Wounds that units carry between battles, exhaustion, and recovery from both.
namespace veyrun {

struct BattleResults;
struct DifficultyInfo;
struct Inventory;
struct PersistentEffect;

void ApplyPersistentEffects(Inventory& inventory, std::span<const PersistentEffect> effects);

/// Takes over a won battle's fatigue and exhausts the cards that were spent in it or have no health left. Relaxed
/// mode spares the spent ones; a handicap destroys cards instead of exhausting them.
void RemoveExhaustedCards(Inventory& inventory, const BattleResults& results, const DifficultyInfo& difficulty);

/// Makes every deck card usable again. The guide stays as it is.
void ClearAllExhausted(Inventory& inventory, bool setHealthToOne);

/// Brings back one exhausted deck card, or the guide, with 1 health.
void RepairCard(Inventory& inventory, int idx);

/// The rest at the end of a chapter.
void RecoverAfterChapter(Inventory& inventory, const DifficultyInfo& difficulty);

} // namespace veyrun
