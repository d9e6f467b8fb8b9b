/*
 * Puts battle effects into the scene as nodes and takes them down again. One-shots are shown at
 * once or wait in a queue; a projectile is moved by its own component and observed through a
 * shared watch. Auras and beams last, so maps of handles remember them, which makes beginning one
 * twice harmless and lets it be ended later. The manager loads effects through one helper, whose
 * callbacks capture locals by reference and so must run before it returns.
 */
#include "game/presentation/effects/vfx_manager.h"

#include "core/battle/battle_state.h"
#include "core/battle/board/hex_patterns.h"
#include "core/commands/display/visual_steps.h"
#include "core/data/static_data.h"
#include "engine/animation/tween.h"
#include "engine/render/space.h"
#include "game/app/resources.h"
#include "game/presentation/stage/battle_skin.h"

namespace veyrun {

using namespace engine;

namespace {

/// Facings are measured from +X, and effects point along +Z.
constexpr float BaseDirectionalVFXRotationAngle = 90;
constexpr float AuraFadeSeconds = 0.7f;
/// A side's death effects: for a death by a blow that came from a neighbouring hex, and for any other.
struct FractionSet {
    std::string_view Directional;
    std::string_view NonDirectional;
};

/// The death effects by faction; the outcasts are the sands' side.
struct DeathVFXSet {
    FractionSet Neutral, Forest, Outcasts, Wilds;

    /// Empty for a faction that has none, such as the environment's.
    FractionSet Get(Faction faction) const {
        switch (faction) {
        case Faction::Neutral: return Neutral;
        case Faction::Forest: return Forest;
        case Faction::Wilds: return Wilds;
        case Faction::Sands: return Outcasts;
        default: return {};
        }
    }
};

// Filled by position: the rows follow the member order Neutral, Forest, Outcasts, Wilds, and the
// directed effect comes first in each. Swapping members or rows would silently give a faction
// another's death.
constexpr DeathVFXSet PawnDeathPrefabs{{"effect:death_directed", "effect:death"},
                                       {"effect:death_forest_directed", "effect:death_forest"},
                                       {"effect:death_outcasts_directed", "effect:death_outcasts"},
                                       {"effect:death_wilds_directed", "effect:death_wilds"}};

// No direction means no turn at all, not even the base 90 degrees.
float EffectYaw(Direction direction) {
    return direction == Direction::None ? 0 : ToAngle(direction) + BaseDirectionalVFXRotationAngle;
}

/// The height of an arch, 0 at both ends and 1 in the middle.
float Arch(float along) {
    return 4 * along * (1 - along);
}

// Emission stops first, so only what is already in the air fades. The node is destroyed when the
// tween ends, so callers drop their handle to it beforehand and a new effect can begin during the
// fade.
void FadeOut(EffectNode& effect) {
    effect.Stop();
    TweenTo(effect, effect.Opacity, 0.0f, AuraFadeSeconds, Ease::InOutSine).InRealTime().Then([&effect] {
        effect.Destroy();
    });
}

/// Carries its effect from one hex to another along its flight plan, turned once towards where it lands.
class ProjectileInstance final : public Component {
public:
    ProjectileInstance(glm::vec3 from, glm::vec3 to) : _sourcePosition(from), _targetPosition(to) {}

    bool ReachedTarget = false;

private:
    // The cast is unchecked: this component may only be added to an `EffectNode`, as
    // `SpawnProjectile` does.
    EffectNode& Body() const { return static_cast<EffectNode&>(Owner()); }
    const Effect::FlightPlan& Data() const { return Body().Effect->Flight; }

    void OnCreate() override {
        // The component decides when the node goes, after the despawn delay, so the effect must
        // not end itself in mid-flight.
        Body().EndsItself = false;
        Owner().Transform.Position = _sourcePosition + WorldUp * Data().SampleHeight(0);
        // Aims from the starting height to the landing height. The rotation is not updated later,
        // so an arched flight does not tilt along its path.
        Owner().Transform.Rotation =
            LookAlong(_targetPosition + WorldUp * Data().SampleHeight(1) - Owner().Transform.Position);
    }

    void Update() override {
        const Effect::FlightPlan& flight = Data();
        const auto flown = float(Time().Now - _startTime);
        if (ReachedTarget) {
            // Time is still counted from the launch: with a duration of 0.5 and a despawn delay of
            // 1, the node goes once 1.5 seconds have passed.
            if (flown - flight.Duration > flight.DespawnDelay) Owner().Destroy();
            return;
        }
        // A flight without duration lands on its first update, which also avoids dividing by zero.
        const float t = flight.Duration > 0 ? std::min(1.0f, flown / flight.Duration) : 1;
        // The curve shapes only the way along the ground; the height is sampled by time. If the
        // curve gives 0.25 at half time, the projectile is a quarter of the way across but at its
        // mid-flight height.
        const float d = std::clamp(flight.DistanceTraveled.Evaluate(t), 0.0f, 1.0f);
        Owner().Transform.Position =
            _sourcePosition + (_targetPosition - _sourcePosition) * d + WorldUp * flight.SampleHeight(t);
        if (t < 1) return;
        // It emits no more where it lands; what it left in the air lives out its time until it goes.
        Body().Stop();
        // The impact hangs under the parent, not under the projectile, so it outlives the
        // projectile's own removal.
        if (!flight.Impact.empty())
            Owner().Parent()->Add<EffectNode>(flight.Impact, flight.Impact).Transform.Position = _targetPosition;
        ReachedTarget = true;
    }

    glm::vec3 _sourcePosition;
    glm::vec3 _targetPosition;
    double _startTime = Time().Now;
};

struct ProjectileWatch final : IProjectile {
    Handle<ProjectileInstance> Instance;

    // A projectile that is gone counts as arrived, so whoever waits for it is not left waiting.
    bool ReachedTarget() const override { return !Instance || Instance->ReachedTarget; }
};

/// An arch of light from the view it hangs under to another; it stops one step short of its target.
class PawnConnectionVFXInstance final : public LineNode {
public:
    PawnConnectionVFXInstance(Node& target, const Effect::BeamLook& look) : _target(target), _look(look) {
        Width = look.Width;
        Colors = look.Colors;
        Flow = 0.8f;
    }

private:
    void LateUpdate() override {
        if (!_target) return SetActive(false);
        const std::pair ends(WorldPosition(), _target->WorldPosition());
        // Points are rebuilt only when an end has moved; the empty check makes sure that the first
        // frame builds them.
        if (!Points.empty() && ends == _ends) return;
        _ends = ends;
        Points.resize(_look.Points);
        for (int i = 0; i < _look.Points; ++i) {
            // Dividing by the count, not by the count less one, leaves the last step out: with 10
            // points the last lies at 0.9, where the arch still has 0.36 of its height.
            const float along = float(i) / float(_look.Points);
            Points[i] = glm::mix(ends.first, ends.second, along) + WorldUp * (_look.Height + _look.Arc * Arch(along));
        }
    }

    Handle<Node> _target;
    Effect::BeamLook _look;
    std::pair<glm::vec3, glm::vec3> _ends;
};

} // namespace

// Adds both waits: an effect with a delay of 0.2 that follows a projectile flying 0.5 seconds
// appears after 0.7. Without any wait it is shown within this call, not on the next update. A
// queued entry owns a copy of the address, since the caller's text may be gone by then.
void DelayedVFXSpawner::Spawn(std::string_view address, AssetHandle<Effect> effect, glm::vec3 position, float yaw) {
    float delay = effect->Delay;
    if (!effect->DelayBasedOnProjectile.empty())
        delay += LoadAsset<Effect>(effect->DelayBasedOnProjectile)->Flight.Duration;
    EnqueuedVFX entry{std::string(address), std::move(effect), position, yaw, Time().Now + delay};
    if (Time().Now >= entry.Time)
        Instantiate(entry);
    else
        _queue.push_back(std::move(entry));
}

void DelayedVFXSpawner::Update() {
    // Goes backwards so that erasing an entry does not shift one still to be visited. Entries due
    // in the same frame therefore appear last queued first.
    for (size_t i = _queue.size(); i-- > 0;) {
        if (Time().Now < _queue[i].Time) continue;
        Instantiate(_queue[i]);
        _queue.erase(_queue.begin() + std::ptrdiff_t(i));
    }
}

void DelayedVFXSpawner::Instantiate(const EnqueuedVFX& entry) {
    Owner().Add<EffectNode>(entry.Address, entry.Prefab).Transform = {entry.Position, Yaw(entry.Yaw)};
}

VFXManager::PawnKey VFXManager::KeyOf(const Pawn& pawn) {
    return {pawn.Battle().BattleStateId, pawn.Handle.Id};
}

void VFXManager::WithEffect(std::string_view address, const std::function<void(AssetHandle<Effect>)>& use) {
    if (_resourceManager)
        _resourceManager->LoadVFX(address, use);
    else
        use(LoadAsset<Effect>(address));
}

void VFXManager::SpawnEffect(std::string_view effect, HexCoords coords, Direction direction) {
    SpawnEffect(effect, HexPosition(coords), EffectYaw(direction));
}

void VFXManager::SpawnEffect(std::string_view effect, glm::vec3 position, float yaw) {
    if (effect.empty()) return;
    WithEffect(effect, [&](AssetHandle<Effect> loaded) {
        Add<EffectNode>(std::string(effect), std::move(loaded)).Transform = {position, Yaw(yaw)};
    });
}

// The spawner is created at the first delayed effect and reused from then on.
DelayedVFXSpawner& VFXManager::DelayedSpawner() {
    auto* spawner = Get<DelayedVFXSpawner>();
    return spawner ? *spawner : AddComponent<DelayedVFXSpawner>();
}

void VFXManager::SpawnPawnDeathPrefab(HexCoords coords, Direction direction, Faction faction) {
    const FractionSet set = PawnDeathPrefabs.Get(faction);
    const std::string_view effect = direction == Direction::None ? set.NonDirectional : set.Directional;
    if (!effect.empty())
        WithEffect(effect, [&](AssetHandle<Effect> loaded) {
            DelayedSpawner().Spawn(effect, std::move(loaded), HexPosition(coords), EffectYaw(direction));
        });
}

std::shared_ptr<const IProjectile> VFXManager::SpawnProjectile(std::string_view projectile, HexCoords from,
                                                               HexCoords to) {
    if (projectile.empty()) return nullptr;
    auto watch = std::make_shared<ProjectileWatch>();
    WithEffect(projectile, [&](AssetHandle<Effect> loaded) {
        auto& body = Add<EffectNode>(std::string(projectile), std::move(loaded));
        // The watch gets its handle here, inside the callback; until then it would report an
        // arrival.
        watch->Instance = body.AddComponent<ProjectileInstance>(HexPosition(from), HexPosition(to));
    });
    return watch;
}

void VFXManager::ShowBossFlyover(bool shown) {
    if (shown && !_flyover)
        WithEffect(StaticData::Load().Sprites.SwampBossFlyoverPrefab,
                   [this](AssetHandle<Effect> loaded) { _flyover = Add<EffectNode>("Flyover", std::move(loaded)); });
    // The handle is emptied before the fade, so showing the flyover again meanwhile adds a fresh
    // one instead of keeping the one that is leaving.
    if (!shown && _flyover) FadeOut(*std::exchange(_flyover, nullptr));
}

void VFXManager::BeginAura(std::string_view aura, const Pawn& pawn) {
    Node* view = aura.empty() ? nullptr : _findView(pawn);
    if (!view) return;
    // Holds a reference into the map, which the callback fills. An entry whose handle is empty is
    // filled anew; a live one is left alone.
    auto& effect = _pawnAuras[{KeyOf(pawn), std::string(aura)}];
    if (!effect)
        WithEffect(aura, [&](AssetHandle<Effect> loaded) {
            effect = view->Add<EffectNode>(std::string(aura), std::move(loaded));
        });
}

void VFXManager::EndAura(std::string_view aura, const Pawn& pawn) {
    // Extracting forgets the aura at once, so it can begin again while the old one fades. An aura
    // that never began yields an empty entry, and nothing happens.
    const auto entry = _pawnAuras.extract({KeyOf(pawn), std::string(aura)});
    if (entry && entry.mapped()) FadeOut(*entry.mapped());
}

void VFXManager::BeginAura(std::string_view aura, HexCoords coords) {
    if (aura.empty()) return;
    auto& effect = _fieldAuras[{Board::CoordsToIdx(coords), std::string(aura)}];
    if (!effect)
        WithEffect(aura,
                   [&](AssetHandle<Effect> loaded) { effect = Add<EffectNode>(std::string(aura), std::move(loaded)); });
    if (effect) effect->Transform.Position = HexPosition(coords);
}

void VFXManager::EndAura(std::string_view aura, HexCoords coords) {
    const auto entry = _fieldAuras.extract({Board::CoordsToIdx(coords), std::string(aura)});
    // Unlike a pawn's aura, a hex's vanishes without a fade.
    if (entry && entry.mapped()) entry.mapped()->Destroy();
}

void VFXManager::BeginConnection(const Link& link, const Pawn& from, const Pawn& to) {
    // The state is ahead of the screen, so a pawn may have no view yet; the next recalculation then begins the beam.
    const std::string& kind = StaticData::Load().Sprites.DefenderConnectionVFX;
    Node* start = _findView(from);
    Node* end = _findView(to);
    // The views are checked first, because looking up the link adds an empty entry for it.
    if (!start || !end || kind.empty() || _defenderConnections[link]) return;
    WithEffect(kind, [&](AssetHandle<Effect> loaded) {
        _defenderConnections[link] = &start->Add<PawnConnectionVFXInstance>("Beam", *end, loaded->Beam);
    });
}

// Collects the links that hold now, beginning beams that are missing, then destroys the beams
// whose link was not collected. Running it again on an unchanged board changes nothing on screen.
void VFXManager::RecalculateDefenderConnections() {
    const BattleState& state = *BattleState::DisplayedState();
    std::set<Link> held;
    for (const Pawn* defender : state.PawnsManager.Pawns()) {
        if (!defender->HasFlagAny(PawnFlags::Defender) || !defender->IsOnBoard()) continue;
        HexList arc;
        Pattern::FrontArc(defender->Coordinates, defender->Direction, state.BoardManager, arc);
        for (const HexCoords coords : arc) {
            const Pawn* pawn = state.PawnsManager.TryGetPawn(coords);
            if (pawn && Defender::Influences(*defender, *pawn))
                BeginConnection(*held.emplace(KeyOf(*defender), KeyOf(*pawn)).first, *defender, *pawn);
        }
    }
    std::erase_if(_defenderConnections, [&held](const auto& entry) {
        const bool ended = !held.contains(entry.first);
        if (ended && entry.second) entry.second->Destroy();
        return ended;
    });
}

void VFXManager::ClearAllVFX() {
    // The map is emptied before its nodes are destroyed, so no entry is left to stop an aura from
    // beginning again.
    for (const auto& [key, effect] : std::exchange(_pawnAuras, {}))
        if (effect) effect->Destroy();
}

// Begins the persistent auras of the pawns on the displayed board; their keys carry that state's
// id.
void VFXManager::RecreateVFXAfterUndo() {
    for (const Pawn* pawn : BattleState::DisplayedState()->PawnsManager.Pawns())
        if (pawn->IsOnBoard())
            for (const KeywordId keyword : pawn->Keywords)
                BeginAura(keyword->AuraPersistent, *pawn);
}

} // namespace veyrun
