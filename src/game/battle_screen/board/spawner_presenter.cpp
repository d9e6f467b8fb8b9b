#include "game/battle_screen/board/spawner_presenter.h"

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
        TweenTo(tile, tile.Scale = 0, 1.0f, 0.3f, Ease::OutBack).After(0.08f * float(i));
    }
}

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
}

void SpawnerPresenter::UpdateDisplay(const HexList& hexes) {
    std::erase_if(_active, [&](const Marker& marker) {
        const bool isStale = std::ranges::find(hexes, marker.Coords) == hexes.end();
        if (isStale) marker.View->Destroy();
        return isStale;
    });
    for (const HexCoords hex : hexes) {
        if (std::ranges::find(_active, hex, &Marker::Coords) != _active.end()) continue;
        auto& rune = Add<Decal>("SpawnMarker", "picture:fx/rune", 2.9f, Omen);
        rune.Transform.Position = HexPosition(hex);
        TweenTo(rune, rune.Opacity, 0.5f, 1.1f, Ease::InOutSine).PingPong();
        _active.push_back({hex, &rune});
    }
}

void SpawnerPresenter::BeginDestroy() {
    // Any further, and the stone would crumble away.
    constexpr float WhollyStone = 0.5f;
    Prediction.SetActive(false);
    UpdateDisplay({});
    TweenTo(*this, _model.Look.StoneficationPhase, WhollyStone, 1.2f);
    for (Node& part : _model.Children())
        if (auto* effect = part.Get<EffectNode>()) effect->Stop();
}

} // namespace veyrun
