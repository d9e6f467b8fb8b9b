#pragma once

#include "core/data/ids.h"
#include "engine/assets/assets.h"
#include "engine/scene/component.h"

#include <map>
#include <vector>

/// Who keeps models and effects loaded, and for how long.
namespace veyrun {

namespace engine {
struct Model;
}

struct InitLevelData;
struct Inventory;

/// Holds what one battle has loaded. It hangs on the battle's scene, so every way out of a battle releases it.
class BattleResourceManager final : public engine::Component {
public:
    template <class T>
    engine::AssetHandle<T> Load(std::string_view address) {
        auto asset = engine::LoadAsset<T>(address);
        _handles.try_emplace(asset.get(), asset);
        return asset;
    }

    /// Logs an error and yields null for a unit that names no model.
    engine::AssetHandle<engine::Model> LoadPawn(const PawnCardData& pawn);

    /// The models of the units that are on the board at the start.
    void PreloadAssets(const InitLevelData& level);

private:
    std::map<const void*, std::shared_ptr<const void>> _handles;
};

/// Holds the models of the units that a run can field, from one battle to the next.
class RoguelikeRunResourceManager {
public:
    /// Lets go of the previous run's.
    void BeginNewRun(const Inventory& inventory);
    void UpdateInventory(const Inventory& inventory);

private:
    void PreloadUnit(PawnCardId unit);

    std::map<PawnCardId, engine::AssetHandle<engine::Model>> _models;
    int _lastCardsVersion = -1;
};

} // namespace veyrun
