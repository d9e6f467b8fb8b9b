#include "game/battle_screen/board/pawn_presenter.h"

#include "base/curve.h"
#include "core/battle/battle_state.h"
#include "engine/render/space.h"
#include "game/battle_screen/board/embers_presenter.h"
#include "game/battle_screen/board/field_presenter.h"
#include "game/presentation/scene_components.h"
#include "game/presentation/stage/battle_skin.h"
#include "game/presentation/stage/stage.h"

namespace veyrun {

/// Each curve runs over the motion's progress from 0 to 1.
struct PawnPresenter::MotionCurves {
    float Duration;
    Curve Height;
    /// The share of the way that is covered.
    Curve Distance;
    /// Degrees towards the motion.
    Curve Tilt;
};

namespace {

constexpr float SpawnStonificationTime = 1.8f;
constexpr float ShowHighlightAfter = 1.7f;
constexpr float LongJumpTriggerTime = 1;
constexpr int PawnOutlineGroup = 1;
static_assert(SpawnStonificationTime >= ShowHighlightAfter);
// The arc is all there once a third of the rise has passed, and gone once a quarter of a fade out has.
constexpr float FrontalArcFadeInStonificationFraction = 0.33f;
constexpr float FrontalArcFadeOutStonificationFraction = 0.5f;
constexpr float BaseFlashFrequency = 0.25f;
constexpr float BaseFlashAmplitude = 0.4f;

/// The stone fades ease as the tweens of the board do by default.
constexpr Ease StoneEase = Ease::OutCubic;

float ArcAlphaFadingIn(float x) {
    return std::clamp(x / FrontalArcFadeInStonificationFraction, 0.0f, 1.0f);
}

float ArcAlphaFadingOut(float x) {
    constexpr float f = FrontalArcFadeOutStonificationFraction;
    return std::clamp(f + (x - 1) / f, 0.0f, 1.0f);
}

} // namespace

/// The figure wakes slowly out of stone: its animation speed climbs from 0 as fast as the stone fades, and eases into
/// full speed as the last of it goes.
float SpeedWhileRising(float progress) {
    const float x = std::clamp(progress, 0.0f, 1.0f);
    return x + x * x - x * x * x;
}

namespace {

struct OutlineLook {
    Color Figure;
    float Width;
    Color Ring;
};

constexpr Color Hostile = Color::Hex(0xff6a55);

/// What a side's pawns stand on, strike with and raise when shoved. The base is the disc in the side's colour.
struct FactionObjectPrefabs {
    Faction Fraction;
    std::string_view AttackParticle;
    std::string_view HeavyAttackParticle;
    std::string_view CollideParticle;
    std::string_view PushParticle;
};

constexpr FactionObjectPrefabs FactionRows[] = {
    {Faction::Neutral, "effect:swipe", "effect:swipe_heavy", "effect:collide", "effect:dust_puff"},
    {Faction::Forest, "effect:swipe_forest", "effect:swipe_forest_heavy", "effect:collide_forest",
     "effect:push_forest"},
    {Faction::Wilds, "effect:swipe_wilds", "effect:swipe_wilds_heavy", "effect:collide_wilds", "effect:push_wilds"},
    {Faction::Sands, "effect:swipe_sands", "effect:swipe_sands_heavy", "effect:collide_sands", "effect:push_sands"},
};

/// The environment's pawns strike as neutral ones do.
const FactionObjectPrefabs& GetFactionObjectPrefabs(Faction faction) {
    const auto row = std::ranges::find(FactionRows, faction, &FactionObjectPrefabs::Fraction);
    return row == std::end(FactionRows) ? FactionRows[0] : *row;
}

/// By `PawnOutline`.
constexpr OutlineLook OutlineLooks[] = {
    {Transparent, 0, Transparent},
    {Transparent, 0, theme::BrightGold},
    {Color::Hex(0xffb65c), 3, Color::Hex(0xffb65c)},
    {Transparent, 0, Hostile.WithAlpha(0.6f)},
    {Hostile.WithAlpha(0.8f), 2.5f, Hostile.WithAlpha(0.8f)},
    {theme::Ivory, 4, theme::Ivory},
    {Hostile, 5, Hostile},
    {theme::Good, 5, theme::Good},
};

/// Whether a point lies within the smallest convex shape that holds all the corners.
bool InConvexHull(std::span<glm::vec2> corners, glm::vec2 point) {
    std::ranges::sort(corners, {}, [](glm::vec2 corner) { return std::pair(corner.x, corner.y); });
    const auto cross = [](glm::vec2 o, glm::vec2 a, glm::vec2 b) {
        return (a.x - o.x) * (b.y - o.y) - (a.y - o.y) * (b.x - o.x);
    };
    // Both chains of the hull, lower then upper, each turning the same way.
    std::vector<glm::vec2> hull;
    for (int pass = 0; pass < 2; ++pass) {
        const size_t start = hull.size();
        for (size_t i = 0; i < corners.size(); ++i) {
            const glm::vec2 corner = pass == 0 ? corners[i] : corners[corners.size() - 1 - i];
            while (hull.size() >= start + 2 && cross(hull[hull.size() - 2], hull.back(), corner) <= 0)
                hull.pop_back();
            hull.push_back(corner);
        }
        hull.pop_back();
    }
    if (hull.size() < 3) return false;
    for (size_t i = 0; i < hull.size(); ++i)
        if (cross(hull[i], hull[(i + 1) % hull.size()], point) < 0) return false;
    return true;
}

} // namespace

PawnPresenter::PawnPresenter(const veyrun::Pawn& pawn, HexCoords coords, bool inMulligan)
    : Pawn(pawn), Figure(Add<PawnFigure>("Figure", pawn.Data->PrefabRef)), _state(pawn.Battle().shared_from_this()),
      _base(&Add<PawnBase>("Base", SideColor(_state->GetPlayer(pawn.Owner).Faction))),
      _ring(Add<Decal>("Ring", "picture:board/ready", 4.3f, Transparent)),
      _pawnHighlight(Figure.Body.AddComponent<HighlightEffect>(PawnOutlineGroup)),
      _embers(Add<EmbersPresenter>("Embers", 2.2f, 1.4f, false)), _highlightDisabledForMulligan(inMulligan) {
    const PawnCardData& unit = *pawn.Data;
    _base->SetActive(!unit.NoBase);
    SpawnFactionObjects(_state->GetPlayer(pawn.Owner).Faction);
    // A unit's own base stands in for the disc; the arc still shows what it faces, and whether it is vigilant.
    if (!unit.NoBase && !unit.BaseOverride.empty()) {
        _base->Disc.SetActive(false);
        AddProp(*this, "BaseOverride", unit.BaseOverride);
    }
    Figure.Transform.Scale = glm::vec3(unit.ScaleMultiplier);
    if (unit.RandomRotation)
        Figure.Body.Transform.Rotation = QuarterTurns(uint32_t(coords.x + coords.y) * 1024);
    else if (pawn.HasFlagAny(PawnFlags::StaticObject))
        Figure.Body.Transform.Rotation = Yaw(120 - ToAngle(pawn.Direction));
    // The boss's pawns are seen as its one figure. Theirs still animate unseen, because attacks wait for the blow.
    if (pawn.HasFlagAny(PawnFlags::BossMask)) {
        Figure.Transform = {.Position = {0, -1, 0}, .Scale = glm::vec3(1e-4f)};
        Figure.Body.Look.CastsShadow = false;
    }
    // A crowded board hides figures behind taller ones; they show through in their side's colour.
    if (!pawn.HasFlagAny(PawnFlags::BossMask | PawnFlags::StaticObject))
        Figure.Body.Look.Silhouette = SideColor(_state->GetPlayer(pawn.Owner).Faction).WithAlpha(0.42f);
    if (pawn.Unstable) {
        Add<EffectNode>("Unstable", "effect:unstable");
        Figure.Body.Look.Tint = Color::Hex(0xbfe2ff);
    }
    MeasureGirth();
    PlaceAt(coords, pawn.Direction);
    ResolveBuffs();
    UpdateEmberCount(pawn.ModifierStacks.Embers);
    StonificateIn();
}

void PawnPresenter::MeasureGirth() {
    // Most of a band's corners lie on its body; the farthest few are a cloak's hem or the tip of a staff.
    constexpr float BodyShare = 0.7f;
    const engine::Model& model = *Figure.Body.Model;
    std::array<std::array<std::vector<float>, 2>, std::tuple_size_v<decltype(_girth)>> reaches;
    for (const glm::vec3 corner : model.Corners) {
        const auto band = size_t(std::clamp(corner.y / model.Height, 0.0f, 0.999f) * float(reaches.size()));
        reaches[band][0].push_back(std::abs(corner.x));
        reaches[band][1].push_back(std::abs(corner.z));
    }
    for (size_t band = 0; band < reaches.size(); ++band) {
        for (size_t axis = 0; axis < 2; ++axis) {
            std::vector<float>& inBand = reaches[band][axis];
            if (inBand.empty()) continue;
            const auto body = inBand.begin() + std::ptrdiff_t(float(inBand.size() - 1) * BodyShare);
            std::ranges::nth_element(inBand, body);
            _girth[band][axis] = *body;
        }
    }
}

bool PawnPresenter::Covers(const Stage& stage, glm::vec2 canvasPoint) const {
    // The boss's pawns are seen as its one figure, which a press does not single out.
    if (!IsActive() || _presence < 0.5f || Pawn.HasFlagAny(PawnFlags::BossMask)) return false;
    const glm::mat4 body = Figure.Body.WorldMatrix();
    const float height = Figure.Body.Model->Height / float(_girth.size());
    for (size_t band = 0; band < _girth.size(); ++band) {
        const auto [x, z] = _girth[band];
        if (x <= 0 || z <= 0) continue;
        std::array<glm::vec2, 8> corners;
        for (size_t i = 0; i < corners.size(); ++i) {
            const glm::vec4 local((i & 1) ? x : -x, height * float(band + (i >> 2)), (i & 2) ? z : -z, 1);
            corners[i] = stage.WorldToCanvas(glm::vec3(body * local));
        }
        if (InConvexHull(corners, canvasPoint)) return true;
    }
    return false;
}

void PawnPresenter::PlaceAt(HexCoords coords, Direction direction) {
    _motion.Complete();
    Transform.Position = HexPosition(coords);
    SetYaw(ToAngle(direction));
}

void PawnPresenter::SetYaw(float degrees) {
    _yaw = degrees;
    Transform.Rotation = Yaw(degrees);
}

void PawnPresenter::UpdateEmberCount(int value) {
    _embers.SetCount(value);
}

void PawnPresenter::SpawnFactionObjects(Faction faction) {
    const FactionObjectPrefabs& row = GetFactionObjectPrefabs(faction);
    _attackParticle = row.AttackParticle;
    _heavyAttackParticle = row.HeavyAttackParticle;
    _collideParticle = row.CollideParticle;
    _pushParticle = row.PushParticle;
}

void PawnPresenter::ReplaceFactionObjects(Faction faction) {
    SpawnFactionObjects(faction);
    if (!Pawn.Data->NoBase) ReplaceBase(faction);
    if (Figure.Body.Look.Silhouette.A > 0) Figure.Body.Look.Silhouette = SideColor(faction).WithAlpha(0.42f);
}

// The new base shows at once: the pawn stands there already, and only its side has changed.
void PawnPresenter::ReplaceBase(Faction faction) {
    const bool ownBase = !_base->Disc.IsActive();
    _base->Destroy();
    _base = &Add<PawnBase>("Base", SideColor(faction));
    _base->Disc.SetActive(!ownBase);
    ResolveBuffs();
}

void PawnPresenter::ResolveBuffs() {
    _base->SetVigilant(Pawn.HasFlagAny(PawnFlags::Vigilant));
}

void PawnPresenter::OutlineActive() {
    if (Pawn.IsInPlay() && Pawn.CanMove())
        OutlineAsAttackOrMove();
    else if (Pawn.IsInPlay() && Pawn.CanAttackAndHasTarget())
        OutlineAsAttackOnly();
    else
        OutlineOff();
}

PawnOutline PawnPresenter::ShownOutline() const {
    return _applyHighlight && !_highlightDisabledForMulligan ? _outline : PawnOutline::Off;
}

Outline PawnPresenter::FigureOutline() const {
    const OutlineLook& look = OutlineLooks[int(ShownOutline())];
    return {look.Figure, look.Width};
}

void PawnPresenter::OnEvent(const OnPawnRenewed&) {
    if (Pawn.Owner == _state->CurrentPlayerId() && Pawn.IsOnBoard()) OutlineActive();
}

void PawnPresenter::OpenOutlineGate() {
    if (!_hasModel) return;
    _applyHighlight = true;
    // Only the side to move is outlined as ready: a foe keeps the moves it left unused until its next turn, and would
    // otherwise glow as able to act through the player's turn after every undo.
    if (_outline == PawnOutline::Off && Pawn.Owner == _state->CurrentPlayerId()) OutlineActive();
}

void PawnPresenter::SetPresence(float presence) {
    _presence = presence;
    Figure.Body.Look.StoneficationPhase = 1 - presence;
}

void PawnPresenter::StonificateIn(bool wakeSlowly) {
    const auto step = [this, wakeSlowly](float t) {
        const float x = Eased(StoneEase, t);
        SetPresence(x);
        // A base rises out of stone only after a long jump, having turned to stone on leaving; a new pawn's base
        // is there from the start, under the rising figure.
        if (!wakeSlowly) _baseStonePhase = 1 - x;
        _arcAlpha = ArcAlphaFadingIn(x);
        Figure.Animation.SetSpeed(wakeSlowly ? SpeedWhileRising(x) : 1);
        if (!_applyHighlight && t * SpawnStonificationTime >= ShowHighlightAfter) OpenOutlineGate();
    };
    step(0);
    _fade.Kill();
    _fade = Animate(*this, SpawnStonificationTime, step, Ease::Linear).Then([this] { Figure.Animation.SetSpeed(1); });
}

void PawnPresenter::DropModel() {
    _hasModel = false;
    Figure.Body.SetActive(false);
}

void PawnPresenter::StonificateOut(Callback onCompleted, bool fast) {
    if (OnTurningToStoneForGood) OnTurningToStoneForGood();
    _applyHighlight = false;
    _embers.SetCount(0);
    _fade.Kill();
    const float seconds = fast ? UndoStonificationTime : DeathAnimationTime;
    _fade = Animate(
        *this, seconds,
        [this, from = _presence](float t) {
            SetPresence(from * (1 - t));
            _baseStonePhase = t;
            _arcAlpha = ArcAlphaFadingOut(_presence);
        },
        Ease::Linear);
    // Timed apart from the fade, which another may replace.
    if (onCompleted) CallAfter(*this, seconds, std::move(onCompleted));
}

void PawnPresenter::StonificateOutIn(Callback onOut, Callback onIn) {
    _fade.Kill();
    _fade = Animate(
        *this, LongJumpTriggerTime,
        [this](float t) {
            SetPresence(1 - t);
            _baseStonePhase = t;
            _arcAlpha = ArcAlphaFadingOut(_presence);
        },
        Ease::Linear);
    CallAfter(*this, LongJumpTriggerTime, [this, onOut = std::move(onOut)] {
        if (onOut) onOut();
        Figure.Animation.RestartSummonAnimation();
        StonificateIn(false);
    });
    CallAfter(*this, ShowHighlightAfter, [this, onIn = std::move(onIn)] {
        if (onIn) onIn();
        OpenOutlineGate();
    });
}

void PawnPresenter::Move(const Motion& motion, const MotionCurves& curves, Callback onKeyPoint, Callback onEnd) {
    constexpr float KeyPoint = 0.5f;
    const float turn = std::remainder(motion.ToYaw - motion.FromYaw, 360.0f);
    auto step = [this, motion, &curves, turn, onKeyPoint = std::move(onKeyPoint)](float t) mutable {
        Transform.Position = glm::mix(motion.From, motion.To, std::clamp(curves.Distance.Evaluate(t), 0.0f, 1.0f));
        SetYaw(motion.FromYaw + turn * Eased(Ease::InOutSine, t));
        Figure.Transform.Position.y = curves.Height.Evaluate(t);
        if (glm::dot(motion.Axis, motion.Axis) >= 0.1f) {
            const glm::vec3 across = Yaw(-_yaw) * glm::normalize(glm::cross(WorldUp, motion.Axis));
            Figure.Transform.Rotation = glm::angleAxis(glm::radians(curves.Tilt.Evaluate(t)), across);
        }
        if (t > KeyPoint && onKeyPoint) std::exchange(onKeyPoint, nullptr)();
    };
    _motion = Animate(*this, curves.Duration, std::move(step), Ease::Linear);
    if (onEnd) _motion.Then(std::move(onEnd));
}

void PawnPresenter::OnPawnAnimateMove(HexCoords from, Direction fromDirection, HexCoords to, Direction toDirection,
                                      Callback onComplete) {
    static const MotionCurves Hop{0.5f,
                                  {{0, 0}, {0.1f, 0}, {0.3f, 0.75f}, {0.5f, 1}, {0.7f, 0.75f}, {0.9f, 0}},
                                  {{0.1f, 0}, {0.3f, 0.2f}, {0.7f, 0.85f}, {0.9f, 1}},
                                  {{0, 0}, {0.1f, -6}, {0.4f, 12}, {0.9f, -5}, {1, 0}}};
    static const MotionCurves Turn{0.3f, {{0, 0}, {0.35f, 0.3f}, {0.65f, 0.3f}, {1, 0}}, {{0, 0}, {1, 1}}, {}};
    _motion.Complete();
    const glm::vec3 start = HexPosition(from);
    const glm::vec3 end = HexPosition(to);
    const float yaw = ToAngle(IsValid(toDirection) ? toDirection : Pawn.Direction);
    const bool stays = glm::distance(Transform.Position, end) <= 1;
    // Nothing to show when the view already stands where the move ends, turned as the pawn faces now.
    const bool standsThere =
        glm::distance(glm::vec2(Transform.Position.x, Transform.Position.z), glm::vec2(end.x, end.z)) < 0.01f;
    if (standsThere && std::abs(std::remainder(ToAngle(Pawn.Direction) - _yaw, 360.0f)) < 0.5f) {
        if (onComplete) onComplete();
        return;
    }
    Move({start, end, ToAngle(fromDirection), yaw, end - start}, stays ? Turn : Hop, {}, std::move(onComplete));
}

void PawnPresenter::Shove(HexCoords target, const MotionCurves& curves, std::string_view effect, Callback onKeyPoint) {
    _motion.Complete();
    AddEffectTowards(effect, target);
    const glm::vec3 end = HexPosition(target);
    const float facing = ToAngle(Pawn.Direction);
    Move({Transform.Position, end, facing, facing, end - Transform.Position}, curves, std::move(onKeyPoint), {});
}

void PawnPresenter::AnimatePush(HexCoords target, Callback onKeyPoint) {
    static const MotionCurves Slide{0.55f,
                                    {{0, 0}, {0.2f, 0.35f}, {0.5f, 0}},
                                    {{0, 0}, {0.25f, 0.6f}, {0.5f, 0.9f}, {0.8f, 1}},
                                    {{0, 0}, {0.2f, 20}, {0.65f, -7}, {1, 0}}};
    Shove(target, Slide, _pushParticle, std::move(onKeyPoint));
}

void PawnPresenter::AnimateCollision(HexCoords target, Callback onKeyPoint) {
    static const MotionCurves Bump{0.45f,
                                   {{0.45f, 0}, {0.7f, 0.3f}, {1, 0}},
                                   {{0, 0}, {0.25f, 0.12f}, {0.45f, 0.42f}, {0.7f, 0.1f}, {1, 0}},
                                   {{0, 0}, {0.45f, 18}, {0.7f, -12}, {1, 0}}};
    Shove(target, Bump, _collideParticle, std::move(onKeyPoint));
}

void PawnPresenter::AnimatePushUp(Callback onKeyPoint, Callback onEnd) {
    static const MotionCurves Toss{0.55f,
                                   {{0, 0}, {0.2f, 1.1f}, {0.45f, 1.5f}, {0.7f, 1.1f}, {0.9f, 0}},
                                   {},
                                   {{0, 0}, {0.4f, -16}, {0.9f, 5}, {1, 0}}};
    _motion.Complete();
    // Tossed about its own forward, but turned as the pawn faces now, as a shove is.
    const float facing = ToAngle(Pawn.Direction);
    Move({Transform.Position, Transform.Position, facing, facing, Transform.Rotation * glm::vec3(1, 0, 0)}, Toss,
         std::move(onKeyPoint), std::move(onEnd));
}

void PawnPresenter::PlayAttack(bool withCounterattackReaction, Callback onHit) {
    // A figure that is switched off does not animate, and the battle waits for the blow.
    if (!IsActive()) {
        if (onHit) onHit();
        return;
    }
    Figure.Animation.OnHit = std::move(onHit);
    Figure.Animation.PlayAttack(withCounterattackReaction);
}

void PawnPresenter::PlayHitReact() {
    Figure.Animation.PlayHitReact();
    Flash();
}

void PawnPresenter::PlayBackstab() {
    Figure.Animation.PlayBackstab();
    Flash();
}

void PawnPresenter::Flash() {
    TweenTo(*this, Figure.Body.Look.Flash.A = 0.55f, 0.0f, 0.3f);
}

Node& PawnPresenter::AddEffectTowards(std::string_view effect, HexCoords target) {
    Node& node = Parent()->Add<EffectNode>(std::string(effect), effect);
    node.Transform = {Transform.Position, LookAlong(HexPosition(target) - Transform.Position)};
    return node;
}

void PawnPresenter::PlayAttackParticle(HexCoords target, bool heavy) {
    AddEffectTowards(heavy ? _heavyAttackParticle : _attackParticle, target).Transform.Scale =
        glm::vec3(heavy ? 1.45f : 1);
}

void PawnPresenter::OnCreate() {
    _highlightsRenderer = HighlightsRenderer::Of(*this);
    if (_highlightsRenderer) {
        _occluderSubscription = _highlightsRenderer->SubscribeOnWillRenderHighlight(
            [this](engine::SceneRenderer& renderer) { DrawOccluder(renderer); });
        _highlightsRenderer->RegisterHighlight(_pawnHighlight);
    }
    HighlightsRenderer::LayersDirty = true;
}

void PawnPresenter::OnDestroy() {
    if (!_highlightsRenderer) return;
    _highlightsRenderer->UnsubscribeOnWillRenderHighlight(_occluderSubscription);
    _highlightsRenderer->UnregisterHighlight(_pawnHighlight);
}

// An outline crossing a figure would seem to belong to it: every figure keeps the outlines off what is seen of it,
// its own or another pawn's. A parked or hidden view shows nothing, so it hides nothing.
void PawnPresenter::DrawOccluder(engine::SceneRenderer& renderer) {
    if (!_hasModel || !Figure.Body.IsActiveInTree()) return;
    _cb.Clear();
    _cb.DrawRenderer(Figure.Body, HighlightOccludeMaterial);
    renderer.ExecuteCommandBuffer(_cb);
}

void PawnPresenter::Update() {
    const OutlineLook& look = OutlineLooks[int(ShownOutline())];
    const auto now = float(Time().Now);
    _pawnHighlight.Look = FigureOutline();
    _pawnHighlight.Enabled = _pawnHighlight.Look.Color.A > 0;
    _ring.SetActive(look.Ring.A > 0 && !Pawn.Data->NoBase);
    _ring.Color = look.Ring;
    _base->SetStonePhase(_baseStonePhase);
    _base->FrontalArc.Opacity = _arcAlpha;
    _base->FrontalArc.Transform.Scale = glm::vec3(_arcHighlighted ? 1.15f + 0.125f * (1 + std::sin(now * 4)) : 1);
    // In the player's turn the base of each of the player's pawns that can still act glows, pulsing.
    const BattleState* shown = BattleState::DisplayedState().get();
    const bool canAct = Pawn.Owner == PlayerId::One && (Pawn.CanMove() || Pawn.CanAttackAndHasTarget());
    const bool flashes = shown && shown->CurrentPlayerId() == PlayerId::One && canAct;
    _base->Emission.Opacity = flashes ? BaseFlashAmplitude * (0.5f * std::sin(now / BaseFlashFrequency) + 1) : 0;
}

} // namespace veyrun
