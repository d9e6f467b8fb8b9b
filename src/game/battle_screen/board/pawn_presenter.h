#pragma once

#include "core/battle/pawns/pawn.h"
#include "core/commands/display/presenters.h"
#include "core/commands/event_bus.h"
#include "engine/animation/tween.h"
#include "engine/render/world/command_buffer.h"
#include "game/presentation/stage/pawn_figure.h"
#include "game/ui/theme.h"

namespace veyrun {

class EmbersPresenter;
class HighlightEffect;
class HighlightsRenderer;
class Stage;

/// The figure's animation speed at a share of its rise out of stone.
float SpeedWhileRising(float progress);

/// What a pawn's outline says about it. A pawn of another side than the player's that can act shows in the foe's
/// looks.
enum class PawnOutline { Off, CanMove, CanAttack, EnemyCanMove, EnemyCanAttack, Hovered, AttackTarget, AllyTarget };

/// One pawn on the board: its figure and base, its outline, and the ways it comes, moves and goes. The node itself
/// stays on the ground and turns to the facing; only the figure hops and tilts.
class PawnPresenter final : public Node,
                            public IPawnPresenter,
                            public ISubscriber<OnTurnEnd>,
                            public ISubscriber<OnPawnRenewed> {
public:
    static constexpr float DeathAnimationTime = 1;
    /// How long a view takes to go when an undo rebuilds the board.
    static constexpr float UndoStonificationTime = 0.25f;

    PawnPresenter(const veyrun::Pawn& pawn, HexCoords coords, bool inMulligan);

    /// Alive for as long as the view, which shares its state.
    const veyrun::Pawn& Pawn;
    PawnFigure& Figure;

    void PlaceAt(HexCoords coords, Direction direction) override;
    void Deactivate() override { SetActive(false); }
    void UpdateEmberCount(int value) override;
    void ReplaceFactionObjects(Faction faction);
    void ResolveBuffs();

    void SetOutline(PawnOutline outline) { _outline = outline; }
    void OutlineOff() override { SetOutline(PawnOutline::Off); }
    void OutlineActive() override;
    void OutlineAsAttackOrMove() {
        SetOutline(Pawn.Owner == PlayerId::One ? PawnOutline::CanMove : PawnOutline::EnemyCanMove);
    }
    void OutlineAsAttackOnly() {
        SetOutline(Pawn.Owner == PlayerId::One ? PawnOutline::CanAttack : PawnOutline::EnemyCanAttack);
    }
    void EnableHighlightAfterMulligan() { _highlightDisabledForMulligan = false; }
    /// `Off` during the mulligan, and until the pawn has come out of the stone.
    PawnOutline ShownOutline() const;
    engine::Outline FigureOutline() const;
    /// For the lesson on facing.
    void ShowAndHighlightFrontArc() { _arcHighlighted = true; }
    void StopFrontArcHighlight() { _arcHighlighted = false; }

    /// How brightly the base glows now, as it pulses while the player's pawn can act in the player's turn.
    float BaseEmission() const { return _base->Emission.Opacity; }
    float FrontalArcAlpha() const { return _arcAlpha; }

    /// Whether the figure, as seen, covers a point of the canvas. Its shape is taken as stacked boxes.
    bool Covers(const Stage& stage, glm::vec2 canvasPoint) const;

    /// For a unit that names no model: the view keeps its base and its stat bar, but shows no figure.
    void DropModel();
    bool HasModel() const { return _hasModel; }
    void StonificateOut(Callback onCompleted, bool fast);
    /// At the start of the fade with which it leaves the board, or stays as stone at the battle's end.
    std::function<void()> OnTurningToStoneForGood;
    void StonificateOutIn(Callback onOut, Callback onIn) override;

    void OnPawnAnimateMove(HexCoords from, Direction fromDirection, HexCoords to, Direction toDirection,
                           Callback onComplete) override;
    void AnimatePush(HexCoords target, Callback onKeyPoint) override;
    void AnimateCollision(HexCoords target, Callback onKeyPoint) override;
    void AnimatePushUp(Callback onKeyPoint, Callback onEnd) override;

    void PlayPhaseOut() override { Figure.Animation.PlayPhaseOut(); }
    void PlayPhaseIn() override { Figure.Animation.PlayPhaseIn(); }
    bool IsPhasedOut() const override { return !IsActive() || Figure.Animation.IsPhasedOut(); }
    bool IsIdle() const override { return !IsActive() || Figure.Animation.IsIdle(); }
    void PlayAttack(bool withCounterattackReaction, Callback onHit) override;
    void PlayHitReact() override;
    void PlayBackstab() override;
    float AttackParticleStartTime(bool counterattack) const override { return counterattack ? 0.85f : 0.5f; }
    void PlayAttackParticle(HexCoords target, bool heavy) override;

    void OnEvent(const OnTurnEnd&) override { OutlineOff(); }
    void OnEvent(const OnPawnRenewed&) override;

private:
    struct MotionCurves;
    struct Motion {
        glm::vec3 From, To;
        float FromYaw, ToYaw;
        /// What the figure tilts towards.
        glm::vec3 Axis;
    };

    void OnCreate() override;
    void OnDestroy() override;
    void Update() override;
    /// Before each group of the battle camera's outlines: the figure, where it is seen, keeps them off it.
    void DrawOccluder(engine::SceneRenderer& renderer);
    /// A long jump lands at full speed, the figure being already awake.
    void StonificateIn(bool wakeSlowly = true);
    void MeasureGirth();
    void SpawnFactionObjects(Faction faction);
    void ReplaceBase(Faction faction);
    void OpenOutlineGate();
    /// From 0 for gone to 1 for all there.
    void SetPresence(float presence);
    void Flash();
    void Move(const Motion& motion, const MotionCurves& curves, Callback onKeyPoint, Callback onEnd);
    void Shove(HexCoords target, const MotionCurves& curves, std::string_view effect, Callback onKeyPoint);
    void SetYaw(float degrees);
    Node& AddEffectTowards(std::string_view effect, HexCoords target);

    /// How far the figure reaches to its sides and to its front, from its feet to its head in even steps, at rest.
    std::array<std::array<float, 2>, 5> _girth{};
    std::shared_ptr<const BattleState> _state;
    /// Replaced, not recoloured, when the pawn changes sides.
    PawnBase* _base;
    std::string_view _attackParticle;
    std::string_view _heavyAttackParticle;
    std::string_view _collideParticle;
    std::string_view _pushParticle;
    Decal& _ring;
    /// The figure's outline, in the pawns' group of the battle camera's outline pass.
    HighlightEffect& _pawnHighlight;
    engine::Handle<HighlightsRenderer> _highlightsRenderer;
    int _occluderSubscription = -1;
    /// Draws the figure as an occluder.
    engine::CommandBuffer _cb;
    static constexpr engine::Material HighlightOccludeMaterial{.DepthTested = true};
    EmbersPresenter& _embers;
    Tween _fade;
    Tween _motion;
    float _yaw = 0;
    float _presence = 0;
    /// The base's own stone fade, which follows the figure's only when the view leaves.
    float _baseStonePhase = 0;
    float _arcAlpha = 0;
    PawnOutline _outline = PawnOutline::Off;
    bool _applyHighlight = false;
    bool _hasModel = true;
    bool _highlightDisabledForMulligan;
    bool _arcHighlighted = false;
};

} // namespace veyrun
