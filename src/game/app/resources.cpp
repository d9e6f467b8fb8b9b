/*
 * Keeps assets loaded by holding shared handles, in one store for a battle and another for a run.
 * Both stores only add entries and let go of them together: the battle's when its component goes,
 * the run's when BeginNewRun resets it.
 */
#include "game/app/resources.h"

#include "base/log.h"
#include "core/commands/setup/init_level_data.h"
#include "core/data/card_data.h"
#include "core/run/inventory/inventory.h"
#include "engine/render/model/model.h"
#include "engine/render/world/effect.h"

namespace veyrun {

void BattleResourceManager::TrackReference(std::shared_ptr<const void> handle) {
    // The asset's address is the key, so tracking the same asset twice keeps one entry and drops
    // the second handle.
    if (handle) _handles.try_emplace(handle.get(), std::move(handle));
}

void BattleResourceManager::LoadPawn(const PawnCardData& pawn,
                                     const std::function<void(engine::AssetHandle<engine::Model>)>& onLoaded) {
    if (pawn.PrefabRef.empty()) return LogError("Invalid prefab reference for pawn {}", pawn.StringId);
    auto model = Load<engine::Model>(pawn.PrefabRef);
    // Load has already tracked the model, so a call without a callback still keeps it loaded.
    if (onLoaded) onLoaded(std::move(model));
}

void BattleResourceManager::LoadVFX(std::string_view effect,
                                    const std::function<void(engine::AssetHandle<engine::Effect>)>& onLoaded) {
    auto loaded = Load<engine::Effect>(effect);
    if (onLoaded) onLoaded(std::move(loaded));
}

void BattleResourceManager::PreloadAssets(const InitLevelData& level) {
    for (const PlayerData& player : level.PlayersData)
        for (const InitialUnitPosition& unit : player.StartingUnits)
            Load<engine::Model>(level.GetUnitFromReference(unit.Pawn).Unit->PrefabRef);
}

void RoguelikeRunResourceManager::BeginNewRun(const Inventory& inventory) {
    *this = {};
    PreloadUnit(inventory.HeroCard);
    if (inventory.CommanderCard) PreloadUnit(*inventory.CommanderCard);
    // Relies on the reset above having put the stored version back to -1; otherwise a new run with
    // the same CardsVersion as the last would load none of its cards' units.
    UpdateInventory(inventory);
}

void RoguelikeRunResourceManager::UpdateInventory(const Inventory& inventory) {
    if (std::exchange(_lastCardsVersion, inventory.CardsVersion) == inventory.CardsVersion) return;
    for (const CardId card : inventory.AvailableCards)
        if (const auto unit = card.AsUnit()) PreloadUnit(*unit);
}

void RoguelikeRunResourceManager::PreloadUnit(PawnCardId unit) {
    if (!_models.contains(unit)) _models[unit] = engine::LoadAsset<engine::Model>(unit->PrefabRef);
}

} // namespace veyrun
