#include "game/app/resources.h"

#include "base/log.h"
#include "core/commands/setup/init_level_data.h"
#include "core/data/card_data.h"
#include "core/run/inventory/inventory.h"
#include "engine/render/model/model.h"

namespace veyrun {

engine::AssetHandle<engine::Model> BattleResourceManager::LoadPawn(const PawnCardData& pawn) {
    if (!pawn.PrefabRef.empty()) return Load<engine::Model>(pawn.PrefabRef);
    LogError("Invalid prefab reference for pawn {}", pawn.StringId);
    return nullptr;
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
