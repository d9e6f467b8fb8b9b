/*
 * Draws a spawner's next arrivals twice: as a row of hexagonal picture tiles, and as rune markers
 * on the hexes to be taken. Show rebuilds the tiles from nothing, while UpdateDisplay compares the
 * markers with the new hexes and replaces only those that differ. Stonificate hides the tiles,
 * starts the stone tween and calls BeginDestroy, which merely records a start time; Update then
 * shrinks the chosen model parts frame by frame.
 */
#include "game/battle_screen/board/spawner_presenter.h"

#include "core/battle/battle_state.h"
#include "engine/animation/tween.h"
#include "engine/render/world/effect_node.h"
#include "game/presentation/stage/battle_skin.h"

namespace veyrun {
namespace {

constexpr Color Omen = Color::Hex(0xc9a2ff);
constexpr float TileHeight = 66;

} // namespace

SpawnerPredictionPresenter::SpawnerPredictionPresenter() : Widget(Row(2)) {
    Place = At(Anchor::Bottom);
    SetActive(false);
}

void SpawnerPredictionPresenter::Show(std::string_view picture, int count) {
    DestroyChildren();
    SetActive(true);
    for (int i = 0; i < count; ++i) {
        Box& tile = Add<Box>("Unit", Sized(TileHeight * HexagonAspect, TileHeight),
                             BoxStyle{.Shape = BoxShape::Hexagon,
                                      .Fill = theme::Ink,
                                      .Frame = Omen,
                                      .FrameWidth = 2.5f,
                                      .Shadow = theme::Shade,
                                      .ShadowSize = 8});
        Image& image = tile.Add<Image>("Picture", picture);
        image.Place = image.IsIcon() ? Fill(11) : Fill({3, 3.5f});
        image.Fit = image.IsIcon() ? Fit::Contain : Fit::Cover;
        image.Mask = BoxShape::Hexagon;
        // The scale is set to zero as it is handed over, so a tile stays unseen until its turn.
        // The fourth one starts at 0.24 s and is full size at 0.54 s.
        TweenTo(tile, tile.Scale = 0, 1.0f, 0.3f, Ease::OutBack).After(0.08f * float(i));
    }
}

// The faded tiles stay as children until the next Show destroys them. The cast below relies on
// Show adding nothing but widgets.
void SpawnerPredictionPresenter::TriggerSpawnAnimations() {
    for (Node& child : Children()) {
        auto& tile = static_cast<Widget&>(child);
        TweenTo(tile, tile.Scale, 1.5f, 0.35f);
        TweenTo(tile, tile.Opacity, 0.0f, 0.35f);
    }
}

SpawnerPresenter::SpawnerPresenter(SpawnerHandle spawner, HexCoords coords, std::string_view model,
                                   SpawnerPredictionPresenter& prediction)
    : Spawner(spawner), Coords(coords), Prediction(prediction), _model(Add<ModelNode>("Model", model)) {
    _model.Transform.Position = HexPosition(coords);
    for (Node& part : _model.Children())
        if (part.Get<EffectNode>()) _objectToHideOnDestroy.emplace_back(part);
}

Node& SpawnerPresenter::AddMarker(HexCoords hex) {
    auto& rune = Add<Decal>("SpawnMarker", "picture:fx/rune", 2.9f, Omen);
    rune.Transform.Position = HexPosition(hex);
    TweenTo(rune, rune.Opacity, 0.5f, 1.1f, Ease::InOutSine).PingPong();
    return rune;
}

// Going from hexes A, B, C to A, D keeps the first marker with its pulse unbroken, replaces the
// second and drops the third.
void SpawnerPresenter::UpdateDisplay(const HexList& hexes) {
    const bool bringsNone = BattleState::DisplayedState()->GetSpawnerSpawn(Spawner, 0).Count <= 0;
    const size_t wanted = bringsNone ? 0 : hexes.size();
    for (size_t i = 0; i < wanted; ++i) {
        if (i >= _active.size()) {
            _active.push_back({hexes[i], &AddMarker(hexes[i])});
        } else if (_active[i].Coords != hexes[i]) {
            _active[i].View->Destroy();
            _active[i] = {hexes[i], &AddMarker(hexes[i])};
        }
    }
    for (size_t i = wanted; i < _active.size(); ++i)
        _active[i].View->Destroy();
    // Destroyed markers must leave the list, or a later call would use their pointers again.
    if (_active.size() > wanted) _active.resize(wanted);
    SetActive(true);
}

void SpawnerPresenter::Stonificate() {
    // The look's stone phase is wholly stone at a half; any further, and the stone would crumble away.
    constexpr float WhollyStone = 0.5f;
    Prediction.SetActive(false);
    TweenTo(*this, _model.Look.StoneficationPhase = 0, WhollyStone, SpawnerStonificationTime, Ease::Linear);
    // The parts are gone after 0.8 s, before the stone is complete at 1.2 s.
    BeginDestroy();
}

void SpawnerPresenter::BeginDestroy() {
    _destroying = true;
    _destroyStart = Time().Now;
}

void SpawnerPresenter::Update() {
    if (!_destroying) return;
    // After 0.2 s of the 0.8 s the scale is 0.75; the clamp then holds it at zero once the time is
    // up.
    const float left = std::clamp(1 - float(Time().Now - _destroyStart) / _sphereDestroyTime, 0.0f, 1.0f);
    for (const Handle<Node>& part : _objectToHideOnDestroy)
        if (part) part->Transform.Scale = glm::vec3(left);
}

} // namespace veyrun
