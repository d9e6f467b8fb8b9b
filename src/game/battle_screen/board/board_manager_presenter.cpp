/*
 * Shows the displayed battle's board as nodes in the world and changes them as commands ask.
 * Initialize fills a table of stones with one slot per cell, and shapes, embers, highlights and
 * replacements reach their stone through TryGetFieldPresenter, which gives null where there is
 * none. Special hexes and delayed effects are kept as handles under the same cell index, so that a
 * later call can find and destroy what an earlier one made. Countdown badges and spawner
 * predictions are added to the pawn stats instead of this node and follow their hex on the canvas.
 */
#include "game/battle_screen/board/board_manager_presenter.h"

#include "base/log.h"
#include "core/battle/battle_state.h"
#include "core/data/static_data.h"
#include "engine/animation/tween.h"
#include "engine/render/space.h"
#include "game/battle_screen/battle_scene_presenter.h"
#include "game/battle_screen/board/pawn_stats_manager_presenter.h"
#include "game/battle_screen/board/spawner_presenter.h"
#include "game/battle_screen/hud/ui_manager.h"
#include "game/presentation/effects/vfx_manager.h"
#include "game/presentation/scene_components.h"
#include "game/presentation/stage/stage.h"

namespace veyrun {
namespace {

// Leaves the handle as it is, so later tests of it, such as the one in CreateDelayedEffect, count
// on a handle to a destroyed node reading as empty.
void Remove(const Handle<Node>& node) {
    if (node) node->Destroy();
}

} // namespace

// Needs a displayed state, a stage skin and the scene's PawnStats. The stones come first, because
// everything that follows on a hex looks its stone up.
void BoardManagerPresenter::Initialize() {
    const BoardManager& board = BattleState::DisplayedState()->BoardManager;
    const BattleSkin& skin = *_scene.Stage.Skin();
    BitBoard stones = board.Exists;
    // A special hex may lie outside the board's own cells and still bring a stone. These are added
    // before any stone is built, since IsAtEdge judges each stone by the complete set.
    for (const HexCoords coords : ~board.Exists)
        if (const auto special = board.TryGetSpecialHex(coords); special && (*special)->HasHex) stones.Set(coords);
    for (const HexCoords coords : stones) {
        _fields[Board::CoordsToIdx(coords)] = &Add<FieldPresenter>(fmt::format("Field [{},{}]", coords.x, coords.y),
                                                                   coords, skin, IsAtEdge(stones, coords));
    }
    // Must come after the loop above: with _fields still empty, shapes, embers and replacements
    // would be dropped without a word.
    RecreatePresenters();

    // The index is the spawner's identity: it becomes the SpawnerHandle by which the state is
    // later asked what will spawn.
    for (int idx = 0; idx < int(board.Spawners.size()); ++idx) {
        auto& prediction = _scene.PawnStats.Add<SpawnerPredictionPresenter>("SpawnerPrediction");
        // The hex is captured by value, so the function does not depend on the board reference,
        // which is local to this method.
        prediction.Follows = [this, hex = board.Spawners[idx]] {
            return _scene.Stage.WorldToCanvas(HexPosition(hex) + glm::vec3(0, 2.6f, 0));
        };
        _spawnerPresenters.push_back(
            &Add<SpawnerPresenter>("Spawner", SpawnerHandle{idx}, board.Spawners[idx], skin.Spawner, prediction));
    }
}

// Null has two meanings here: the coords are off the board, or the cell is valid but has no stone.
// The validity test has to come before the table is indexed.
FieldPresenter* BoardManagerPresenter::TryGetFieldPresenter(HexCoords coords) const {
    return Board::CoordsValid(coords) ? _fields[Board::CoordsToIdx(coords)] : nullptr;
}

FieldPresenter* BoardManagerPresenter::FindFieldPresenter(glm::vec2 point) const {
    return TryGetFieldPresenter(TryGetCoords(point, BitBoard::Valid).value_or(OffBoard));
}

// An empty list only clears, within the limits of StopFieldsHighlight. A line of sight request is
// dropped while an action's set is shown.
void BoardManagerPresenter::HighlightFields(const HexList& hexes, FieldHighlightType kind) {
    if (kind == FieldHighlightType::Los && _activeHighlight == FieldHighlightType::Action) return;
    StopFieldsHighlight(kind);
    if (hexes.empty()) return;
    _activeHighlight = kind;
    // Only hexes with a stone enter the set, which is why the loops over _highlighted can use the
    // presenter without a null test. Duplicates in the list collapse.
    for (const HexCoords coords : hexes)
        if (TryGetFieldPresenter(coords)) _highlighted.Set(coords);
    for (const HexCoords coords : _highlighted)
        TryGetFieldPresenter(coords)->SetHighlight(kind);
}

void BoardManagerPresenter::StopFieldsHighlight(FieldHighlightType kind) {
    const bool isLesser = kind == FieldHighlightType::Los || kind == FieldHighlightType::SpellPreview;
    if (isLesser && _activeHighlight == FieldHighlightType::Action) return;
    _activeHighlight = FieldHighlightType::None;
    // The exchange empties the member and the loop walks the old set, so a second stop finds
    // nothing to reset.
    for (const HexCoords coords : std::exchange(_highlighted, {}))
        TryGetFieldPresenter(coords)->SetHighlight(FieldHighlightType::None);
}

void BoardManagerPresenter::ShowPrediction(HexCoords coords, Faction faction) {
    if (FieldPresenter* field = TryGetFieldPresenter(coords))
        field->ShowShapePrediction(faction);
    else
        LogError("Failed to show hex shape prediction at ({}, {}), because there is no hex at those coords", coords.x,
                 coords.y);
}

// Clears every stone, since no record is kept of which ones show a prediction.
void BoardManagerPresenter::ClearPrediction() {
    for (FieldPresenter* field : _fields)
        if (field) field->ClearPrediction();
}

int BoardManagerPresenter::EmberCount(HexCoords coords) const {
    const FieldPresenter* field = TryGetFieldPresenter(coords);
    return field ? field->EmberCount() : 0;
}

void BoardManagerPresenter::SetEmberCount(int hexIdx, int value) {
    if (FieldPresenter* field = TryGetFieldPresenter(Board::IdxToCoords(hexIdx))) field->SetEmberCount(value);
}

// Ember counts are left alone, because RecreatePresenters writes the count of every cell anyway.
// Stones and spawners stay too.
void BoardManagerPresenter::RemoveAllPresenters() {
    for (const HexCoords coords : ~BitBoard()) {
        RemoveSpecialHex(coords);
        DestroyDelayedEffect(coords);
        RemoveLandshapedFieldPresenter(coords);
    }
}

// Shapes are only added here, so those of an earlier state must already be gone through
// RemoveAllPresenters.
void BoardManagerPresenter::RecreatePresenters() {
    const BattleState& state = *BattleState::DisplayedState();
    const BoardManager& board = state.BoardManager;
    for (int idx = 0; idx < Board::MaxCells; ++idx) {
        const HexCoords coords = Board::IdxToCoords(idx);
        if (board.IsShaped(idx)) CreateLandshapedFieldPresenter(coords, state.GetPlayer(board.Shaped[idx]).Faction);
        if (const auto special = board.TryGetSpecialHex(idx)) CreateSpecialHex(*special, coords);
        // Runs for zero as well, so embers that the state no longer has are taken away.
        SetEmberCount(idx, board.Embers[idx]);
    }
    for (const DelayedEffectInstance& effect : state.DelayedEffectManager.Effects)
        CreateDelayedEffect(effect.Coords, effect.Effect, effect.RoundsLeft);
}

void BoardManagerPresenter::PlayShakeAnimation(HexCoords coords) {
    if (FieldPresenter* field = TryGetFieldPresenter(coords)) field->PlayShakeAnimation();
}

void BoardManagerPresenter::CreateLandshapedFieldPresenter(HexCoords coords, Faction faction) {
    if (FieldPresenter* field = TryGetFieldPresenter(coords)) field->SetShape(faction);
}

void BoardManagerPresenter::RemoveLandshapedFieldPresenter(HexCoords coords) {
    if (FieldPresenter* field = TryGetFieldPresenter(coords)) field->SetShape(std::nullopt);
}

void BoardManagerPresenter::CreateSpecialHex(SpecialHexId id, HexCoords coords) {
    if (id->Type == SpecialHexType::Totem) _scene.UI.ShowTutorialBubble(coords, TutorialPrompt::Shrine, false);
    // Clears the cell first, so a new special hex replaces the old one, and a stone hidden by the
    // old replacement comes back even if the new hex has none.
    RemoveSpecialHex(coords);
    const bool isObstacle = id == SpecificReferences::Load().SpecialHexes.Obstacle;
    const std::vector<std::string>& looks = _scene.Stage.Skin()->ObstacleMeshes;
    // With two or more obstacle meshes the node starts bare and RandomizeMesh is given the list;
    // with one or none the skin's single obstacle is used. Other special hexes use their own
    // prefab.
    Node& object = isObstacle && looks.size() > 1
                       ? Add("SpecialHex")
                       : AddProp(*this, "SpecialHex", isObstacle ? _scene.Stage.Skin()->Obstacle : id->Prefab);
    if (isObstacle && looks.size() > 1) object.AddComponent<RandomizeMesh>(looks);
    object.Transform.Position = HexPosition(coords);
    // The seed depends only on the coords, so a hex gets the same quarter turn each time it is
    // built. The factor 1024 keeps (1, 2) and (2, 1) apart: 2049 and 1026 before the xor.
    if (id->RandomizeRotation) object.Transform.Rotation = QuarterTurns(uint32_t(coords.x + 1024 * coords.y) ^ 0x8FE0C);
    // The assignment inside the call sets the starting scale and hands the tween the same variable
    // to animate, so the object is already tiny when it begins to grow.
    TweenTo(object, object.Transform.Scale = glm::vec3(0.01f), glm::vec3(1), 0.3f, Ease::OutBack);
    _specialHexes[Board::CoordsToIdx(coords)] = object;

    FieldPresenter* field = TryGetFieldPresenter(coords);
    if (field && !id->ReplacementHexPrefab.empty()) field->SetReplacement(id->ReplacementHexPrefab);
}

void BoardManagerPresenter::RemoveSpecialHex(HexCoords coords) {
    Remove(_specialHexes[Board::CoordsToIdx(coords)]);
    if (FieldPresenter* field = TryGetFieldPresenter(coords)) field->ClearReplacement();
}

// A cell holds one delayed effect view: a marker in the world, and a badge with the rounds left on
// the canvas.
void BoardManagerPresenter::CreateDelayedEffect(HexCoords coords, DelayedEffectId id, int delay) {
    DelayedEffectPresenter& view = _delayedEffects[Board::CoordsToIdx(coords)];
    if (view.Marker) {
        const std::string attempt = fmt::format("Tried to spawn presenter for a delayed effect {} at ({}, {})",
                                                id->StringId, coords.x, coords.y);
        if (const auto* other = BattleState::DisplayedState()->DelayedEffectManager.TryGetEffect(coords))
            LogError("{} but {} was already there", attempt, other->Effect->StringId);
        else
            LogError("{} and the state has no effect there, but the previous presenter was not yet removed", attempt);
        // Its reference is about to be replaced, and nothing could take the old marker off the board after that.
        DestroyDelayedEffect(coords);
    }
    view.Marker = AddProp(*this, "DelayedEffect", id->Prefab);
    view.Marker->Transform.Position = HexPosition(coords);
    view.Badge = _scene.PawnStats.Add<Box>(
        "Countdown", At(Anchor::Center, {-46, -14}).Sized(30),
        BoxStyle{
            .Shape = BoxShape::Circle, .Fill = theme::Ink.WithAlpha(0.8f), .Frame = theme::Bad, .FrameWidth = 1.5f});
    // Behind the stat bars, which matter more.
    view.Badge->SetSiblingIndex(0);
    // The badge is not a child of the marker, so it needs its own position here and its own
    // removal in DestroyDelayedEffect.
    view.Badge->Follows = [this, coords] { return _scene.HexToCanvas(coords); };
    view.Counter = view.Badge->Add<Label>("Rounds", Fill(), std::to_string(delay), theme::Number.Sized(20));
}

// Does nothing if the cell has no countdown.
void BoardManagerPresenter::UpdateDelayedEffect(HexCoords coords, int delay) {
    if (const auto& counter = _delayedEffects[Board::CoordsToIdx(coords)].Counter)
        counter->SetText(std::to_string(delay));
}

void BoardManagerPresenter::DestroyDelayedEffect(HexCoords coords) {
    const DelayedEffectPresenter& view = _delayedEffects[Board::CoordsToIdx(coords)];
    Remove(view.Marker);
    Remove(view.Badge);
}

void BoardManagerPresenter::UpdateSpawners() {
    const BattleState& state = *BattleState::DisplayedState();
    for (SpawnerPresenter* spawner : _spawnerPresenters) {
        // With a count of 4 and a search that yields a ring of 6, the first 4 hexes are shown.
        // With a count of 0 the search is skipped and the empty list still goes to the spawner,
        // replacing what it displayed.
        const int count = state.GetSpawnerSpawn(spawner->Spawner, 0).Count;
        HexList hexes = count > 0 ? Spawner::FindSpawnFields(state, spawner->Coords, count, {}) : HexList();
        // The search yields whole rings, of which only the first hexes are used.
        if (int(hexes.size()) > count) hexes.resize(std::max(count, 0));
        spawner->UpdateDisplay(hexes);
    }
}

void BoardManagerPresenter::UpdateSpawnerPrediction() {
    for (SpawnerPresenter* spawner : _spawnerPresenters) {
        const auto spawn = BattleState::DisplayedState()->GetSpawnerSpawn(spawner->Spawner, 0);
        // Tested before the count, so the explosion is shown with a 1 whatever Count says.
        // Otherwise a negative TurnsToFog or a count below 1 hides the prediction, and TurnsToFog
        // 2 with Count 3 shows the pawn's picture and 3. The pawn is read only in that last case.
        if (spawn.TurnsToFog == 0) {
            spawner->Prediction.Show(SpecificReferences::Load().SpawnerExplosion->Image, 1);
            _scene.UI.ShowTutorialBubble(spawner->Coords, TutorialPrompt::SilentFog, false);
        } else if (spawn.TurnsToFog < 0 || spawn.Count < 1) {
            spawner->Prediction.SetActive(false);
        } else {
            spawner->Prediction.Show(spawn.Pawn->Image, spawn.Count);
        }
    }
}

void BoardManagerPresenter::TriggerAllSpawnerAnims() {
    for (SpawnerPresenter* spawner : _spawnerPresenters)
        spawner->Prediction.TriggerSpawnAnimations();
}

void BoardManagerPresenter::StonificateSpawners() {
    // The flag is raised by the first call, so repeated calls neither turn the spawners to stone
    // again nor replay the effect.
    if (std::exchange(_spawnersDestroyed, true)) return;
    for (SpawnerPresenter* spawner : _spawnerPresenters) {
        spawner->Stonificate();
        _scene.VFX.SpawnEffect(StaticData::Load().Sprites.SpawnerDestroyVFX, spawner->Coords);
    }
}

} // namespace veyrun
