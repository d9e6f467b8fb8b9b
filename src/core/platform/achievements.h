#pragma once

namespace veyrun {

class BattleState;
struct Inventory;

/// The achievements that are judged by looking at a position rather than by counting.
namespace AchievementSystem {

/// After anything that may have strengthened the hero or a card.
void CheckMapAchievements(const Inventory& inventory);

/// After each action shown in the displayed battle.
void CheckBattleEndActionAchievements(BattleState& state);

} // namespace AchievementSystem
} // namespace veyrun
