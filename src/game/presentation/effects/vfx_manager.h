#pragma once

#include <functional>
#include <map>
#include <set>
#include <string>

#include "core/commands/display/presenters.h"
#include "engine/render/world/effect_node.h"

namespace veyrun {

class BattleResourceManager;

/// Shows effects once their delay has passed, under the node it is added to: the effect's own wait, and the flight of
/// the projectile that it waits for, if any.
class DelayedVFXSpawner final : public engine::Component {
public:
    void Spawn(std::string_view address, engine::AssetHandle<engine::Effect> effect, glm::vec3 position, float yaw);

private:
    struct EnqueuedVFX {
        std::string Address;
        engine::AssetHandle<engine::Effect> Prefab;
        glm::vec3 Position;
        float Yaw;
        /// Game time at which it is shown.
        double Time;
    };

    void Update() override;
    void Instantiate(const EnqueuedVFX& entry);

    std::vector<EnqueuedVFX> _queue;
};

/// The battle's effects: one-shots on hexes, projectiles, auras and the beams between defenders and those they hold.
/// Add it under a stage's `World`. Effects are named by address, and an empty address means none.
class VFXManager : public engine::Node, public IEffectsPresenter {
public:
    /// Gives the node of the pawn's view, which auras and beams hang under, or null when it has none.
    using ViewFinder = std::function<engine::Node*(const Pawn&)>;

    explicit VFXManager(ViewFinder findView) : _findView(std::move(findView)) {}

    /// From then on the battle's tracker loads every effect and holds it until the battle ends.
    void Init(BattleResourceManager& resourceManager) { _resourceManager = &resourceManager; }

    void SpawnEffect(std::string_view effect, HexCoords coords, Direction direction = Direction::None) override;
    /// The effect's +Z is turned by `yaw` degrees.
    void SpawnEffect(std::string_view effect, glm::vec3 position, float yaw);
    /// `direction` leads to where the blow came from.
    void SpawnPawnDeathPrefab(HexCoords coords, Direction direction, Faction faction) override;
    std::shared_ptr<const IProjectile> SpawnProjectile(std::string_view projectile, HexCoords from,
                                                       HexCoords to) override;
    void ShowBossFlyover(bool shown) override;

    // An aura or a beam exists once for each place, however often it is begun.
    void BeginAura(std::string_view aura, const Pawn& pawn) override;
    void EndAura(std::string_view aura, const Pawn& pawn) override;
    void BeginAura(std::string_view aura, HexCoords coords);
    void EndAura(std::string_view aura, HexCoords coords);

    void RecalculateDefenderConnections() override;
    /// Ends every pawn's aura at once; hexes keep theirs.
    void ClearAllVFX() override;
    void RecreateVFXAfterUndo() override;

private:
    /// The ids of a pawn's state and of the pawn: after an undo the same pawn is another's.
    using PawnKey = std::pair<int, int>;
    using Link = std::pair<PawnKey, PawnKey>;

    static PawnKey KeyOf(const Pawn& pawn);
    /// Calls back at once, the loading being immediate.
    void WithEffect(std::string_view address, const std::function<void(engine::AssetHandle<engine::Effect>)>& use);
    DelayedVFXSpawner& DelayedSpawner();
    void BeginConnection(const Link& link, const Pawn& from, const Pawn& to);

    ViewFinder _findView;
    BattleResourceManager* _resourceManager = nullptr;
    std::map<std::pair<PawnKey, std::string>, engine::Handle<engine::EffectNode>> _pawnAuras;
    std::map<std::pair<int, std::string>, engine::Handle<engine::EffectNode>> _fieldAuras;
    std::map<Link, engine::Handle<engine::Node>> _defenderConnections;
    engine::Handle<engine::EffectNode> _flyover;
};

} // namespace veyrun
