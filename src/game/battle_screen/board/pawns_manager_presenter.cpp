#include "game/battle_screen/board/pawns_manager_presenter.h"

#include "base/log.h"
#include "core/battle/battle_state.h"
#include "core/data/specific_references.h"
#include "engine/render/space.h"
#include "game/app/resources.h"
#include "game/battle_screen/battle_scene_presenter.h"
#include "game/battle_screen/board/boss_presenter.h"
#include "game/battle_screen/board/field_presenter.h"
#include "game/battle_screen/board/pawn_stats_manager_presenter.h"
#include "game/presentation/effects/vfx_manager.h"
#include "game/presentation/stage/battle_skin.h"
#include "game/presentation/stage/board_camera.h"
#include "game/presentation/stage/stage.h"

namespace veyrun {
namespace {

PawnPresenter* ViewOf(const std::vector<PawnPresenter*>& views, const Pawn& pawn) {
    const auto found = std::ranges::find(views, &pawn, [](const PawnPresenter* view) { return &view->Pawn; });
    return found == views.end() ? nullptr : *found;
}

PresentationEventBus& Bus() {
    return BattleState::DisplayedState()->EventBus.Presentation();
}

} // namespace

PawnPresenter* PawnsManagerPresenter::TryGetPawnPresenter(const Pawn& pawn) {
    return ViewOf(Presenters, pawn);
}

void PawnsManagerPresenter::CreatePawnPresenter(Pawn& pawn, HexCoords coords, bool inMulligan) {
    bool hasModel = false;
    _resources.LoadPawn(*pawn.Data, [&hasModel](const auto&) { hasModel = true; });
    auto& view = Add<PawnPresenter>(pawn.Data->StringId, pawn, coords, inMulligan);
    Presenters.push_back(&view);
    // A view without its model hears nothing of the turns, so it never outlines itself.
    if (hasModel)
        Bus().Subscribe(view);
    else
        view.DropModel();
    _scene.PawnStats.CreatePresenter(view);
    if (!pawn.Data->Aura.empty()) _scene.VFX.BeginAura(pawn.Data->Aura, pawn);
    if (pawn.HasFlagAny(PawnFlags::Hidden)) view.SetActive(false);
}

void PawnsManagerPresenter::RemovePawnPresenter(const Pawn& pawn) {
    PawnPresenter* view = TryGetPawnPresenter(pawn);
    if (!view) return;
    std::erase(Presenters, view);
    FadeOutAndDestroy(*view, false);
}

void PawnsManagerPresenter::FadeOutAndDestroy(PawnPresenter& view, bool fast) {
    Bus().Unsubscribe(view);
    // A bar takes the look of a death by itself, having heard of the kill; one whose view an undo takes away fades
    // with it.
    if (PawnStatsPresenter* bar = _scene.PawnStats.Find(view.Pawn); bar && fast)
        bar->FadeAway(PawnPresenter::UndoStonificationTime);
    ++_fadingOut;
    const auto destroy = [this, &view] {
        --_fadingOut;
        _scene.PawnStats.RemoveStats(view);
        view.Destroy();
    };
    view.StonificateOut(destroy, fast);
}

void PawnsManagerPresenter::HidePresenter(const Pawn& pawn) {
    _scene.PawnStats.HideStats(pawn);
    PawnPresenter* view = TryGetPawnPresenter(pawn);
    if (!view) return LogError("Failed to get pawn presenter for phase_out");
    view->SetActive(false);
    Bus().Unsubscribe(*view);
    std::erase(Presenters, view);
    _hiddenPresenters.push_back(view);
}

void PawnsManagerPresenter::PhaseIn(const Pawn& pawn, HexCoords coords, Direction direction) {
    // The stat bar comes back even when the view is lost, so that the numbers never go missing with it.
    if (PawnPresenter* view = ViewOf(_hiddenPresenters, pawn)) {
        std::erase(_hiddenPresenters, view);
        Presenters.push_back(view);
        if (view->HasModel()) Bus().Subscribe(*view);
        view->PlaceAt(coords, direction);
        view->SetActive(true);
        view->PlayPhaseIn();
    } else {
        LogError("Failed to get pawn presenter for phase_in");
    }
    _scene.PawnStats.PhaseIn(pawn);
}

void PawnsManagerPresenter::ReplaceFactionObjects(const Pawn& pawn, Faction faction) {
    if (PawnPresenter* view = TryGetPawnPresenter(pawn))
        view->ReplaceFactionObjects(faction);
    else
        LogError("Failed to replace faction objects - pawn presenter not found");
}

void PawnsManagerPresenter::RemoveAllPresentersImmediate() {
    for (PawnPresenter* view : std::exchange(Presenters, {}))
        FadeOutAndDestroy(*view, true);
    for (PawnPresenter* view : std::exchange(_hiddenPresenters, {})) {
        _scene.PawnStats.RemoveStats(*view);
        view->Destroy();
    }
}

void PawnsManagerPresenter::RecreateAllPresenters() {
    const BattleState& state = *BattleState::DisplayedState();
    const auto park = [this](Pawn* pawn) {
        if (!pawn) return;
        CreatePawnPresenter(*pawn, pawn->Coordinates, false);
        HidePresenter(*pawn);
    };
    // Made anew, as at their first coming: they rise out of stone again and outline themselves once risen.
    for (Pawn* pawn : state.PawnsManager.Pawns())
        CreatePawnPresenter(*pawn, pawn->Coordinates, false);
    for (const auto& absent : state.PawnsManager.PhaseInQueue)
        park(absent.Pawn.Get(state));
    for (const EntombedUnit& tomb : state.PawnsManager.EntombedPawns)
        park(tomb.Entombed.Get(state));
    if (_boss && state.HasBoss()) _boss->RestoreBasedOn(*state.TryGetBossContext());
    _scene.PawnStats.RefreshStatusIcons();
}

void PawnsManagerPresenter::ResolveBuffs() {
    for (PawnPresenter* view : Presenters)
        view->ResolveBuffs();
}

void PawnsManagerPresenter::ClearHighlights() {
    for (PawnPresenter* view : Presenters)
        view->OutlineOff();
}

const PawnPresenter* PawnsManagerPresenter::FigureAt(glm::vec2 canvasPoint, std::optional<HexCoords> ground) const {
    // A figure hidden behind taller ones still shows its silhouette through them, down to its feet on its own hex:
    // there it is the one meant, or a pawn boxed in by tall neighbours could never be pressed.
    const glm::vec3 eye = _scene.Stage.Camera.WorldPosition();
    const PawnPresenter* nearest = nullptr;
    float nearestDistance = 0;
    for (const PawnPresenter* view : Presenters) {
        const glm::vec3 feet = view->WorldPosition();
        const bool onGround = ground && TryGetCoords({feet.x, feet.z}, BitBoard::Valid) == ground;
        const float distance = onGround ? -1 : glm::distance(feet, eye);
        if ((!nearest || distance < nearestDistance) && view->Covers(_scene.Stage, canvasPoint)) {
            nearest = view;
            nearestDistance = distance;
        }
    }
    return nearest;
}

void PawnsManagerPresenter::OutlineCurrentPlayer() {
    for (PawnPresenter* view : Presenters)
        if (view->Pawn.Owner == view->Pawn.Battle().CurrentPlayerId()) view->OutlineActive();
}

void PawnsManagerPresenter::EnableHighlightsAfterMulligan() {
    for (PawnPresenter* view : Presenters)
        view->EnableHighlightAfterMulligan();
}

void PawnsManagerPresenter::StonificateOut(PlayerId player) {
    for (PawnPresenter* view : Presenters)
        if (view->Pawn.Owner == player) view->StonificateOut({}, false);
}

void PawnsManagerPresenter::SpawnBossPresenter(Vector3 position) {
    if (_boss) return;
    _boss = &Add<veyrun::BossPresenter>("Boss", _resources.Load<Model>(SpecificReferences::Load().ShamaPresenter));
    // Turned a twelfth of a circle off the board's rows and then the quarter turn by which the board's facings stand
    // from a model's own front (as a pawn figure is turned): so it faces the viewer.
    constexpr float BossYaw = 30 + 90;
    static_assert(BossYaw == BoardCamera::CameraYaw + 180);
    _boss->Transform = {ToVec3(position), Yaw(BossYaw)};
}

IBossPresenter* PawnsManagerPresenter::BossPresenter() {
    return _boss;
}

void PawnsManagerPresenter::LateUpdate() {
    if (!_boss) return;
    const auto outlined = std::ranges::find_if(Presenters, [](const PawnPresenter* view) {
        return view->Pawn.HasFlagAny(PawnFlags::BossMask) && view->FigureOutline().Color.A > 0;
    });
    _boss->Body.Look.Outline = outlined == Presenters.end() ? Outline() : (*outlined)->FigureOutline();
}

} // namespace veyrun
