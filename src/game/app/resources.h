#pragma once

#include "core/data/ids.h"
#include "engine/assets/assets.h"
#include "engine/scene/component.h"

#include <functional>
#include <map>
#include <vector>

/// Who keeps models and effects loaded, and for how long.
namespace veyrun {

namespace engine {
struct Effect;
struct Model;
} // namespace engine

struct InitLevelData;
struct Inventory;

/// Holds what one battle has loaded. It hangs on the battle's scene, so every way out of a battle releases it. Loading
/// is immediate, so a load always calls back before the battle can end.
class BattleResourceManager final : public engine::Component {
public:
    template <class T>
    engine::AssetHandle<T> Load(std::string_view address) {
        auto asset = engine::LoadAsset<T>(address);
        TrackReference(asset);
        return asset;
    }

    /// Keeps something loaded elsewhere, such as the world's look, until the battle ends.
    void TrackReference(std::shared_ptr<const void> handle);

    /// Logs an error and calls nothing back for a unit that names no model, whose view then shows none.
    void LoadPawn(const PawnCardData& pawn, const std::function<void(engine::AssetHandle<engine::Model>)>& onLoaded);
    void LoadVFX(std::string_view effect, const std::function<void(engine::AssetHandle<engine::Effect>)>& onLoaded);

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
