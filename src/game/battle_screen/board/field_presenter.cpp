#include "game/battle_screen/board/field_presenter.h"

#include "core/battle/battle_state.h"
#include "core/battle/board/terrain_data.h"
#include "core/data/static_data.h"
#include "engine/animation/tween.h"
#include "engine/assets/textures.h"
#include "engine/render/space.h"
#include "game/battle_screen/board/embers_presenter.h"
#include "game/presentation/stage/battle_skin.h"

namespace veyrun {
namespace {

constexpr float MarkSize = 4.55f;

struct HighlightLook {
    Color Line;
    float Fill;
};

/// By `FieldHighlightType`.
constexpr HighlightLook HighlightLooks[] = {
    {theme::Ivory, 0}, {theme::BrightGold, 0.2f}, {Color::Hex(0xff9478), 0.24f}, {theme::Lumi, 0.18f}};

uint32_t XorShift(uint32_t bits) {
    bits ^= bits << 13;
    bits ^= bits >> 17;
    return bits ^ bits << 5;
}

uint32_t Scramble(int value) {
    return XorShift(uint32_t(std::abs(value + 500)) * 1921355153u);
}

/// A hex has the same stone, turned the same way, in every battle.
uint32_t RandFromCoords(HexCoords coords) {
    return Scramble(coords.x) >> 1 ^ Scramble(coords.y) >> 4;
}

void Show(Decal& mark, Color color, float opacity) {
    mark.SetActive(opacity > 0);
    mark.Color = color;
    mark.Opacity = opacity;
}

} // namespace

std::optional<HexCoords> TryGetCoords(glm::vec2 point, BitBoard hexes) {
    for (const HexCoords coords : hexes) {
        const glm::vec3 center = HexPosition(coords);
        const glm::vec2 d = glm::abs(point - glm::vec2(center.x, center.z)) / TerrainData::DoubleHexSize;
        // Neighbours in a row lie along x, so a hex's flat sides face along x: x is held to half the width across
        // the flats, and the slanted sides take both. With the axes the other way round, a point nearer (4, 3)
        // would fall to (3, 3).
        if (d.x <= 0.4330127f && d.y * 0.4330127 + d.x * 0.25 <= 0.21650635) return coords;
    }
    return std::nullopt;
}

glm::quat QuarterTurns(uint32_t seed) {
    for (int step = 0; step < 4; ++step)
        seed = XorShift(seed);
    return Yaw(90 * float(seed >> 30));
}

Node& AddProp(Node& parent, std::string name, std::string_view address) {
    if (address.empty()) return parent.Add(std::move(name));
    if (address.starts_with("effect:")) return parent.Add<EffectNode>(std::move(name), address);
    return parent.Add<ModelNode>(std::move(name), address);
}

FieldPresenter::FieldPresenter(HexCoords coords, const BattleSkin& skin, bool atEdge)
    : Coords(coords),
      Stone(AddStone(*this, skin, RandFromCoords(coords + HexCoords{1, 1}), RandFromCoords(coords), atEdge)),
      _fill(Add<Decal>("Fill", "picture:board/hex_fill", MarkSize)),
      _outline(Add<Decal>("Outline", "picture:board/hex_outline", MarkSize)),
      _shapePrediction(Add<Billboard>("ShapePrediction", "", 1.7f)),
      _embers(Add<EmbersPresenter>("Embers", 1.0f, 0.9f, true)) {
    Transform.Position = HexPosition(coords);
    Stone.Look.Tint = Color().Scaled(Random(FreshSeed()).NextFloat(0.9f, 1));
    _shapePrediction.Transform.Position.y = 0.6f;
    _shapePrediction.Layer = SpriteLayer::Overlay;
    for (Node* mark : std::initializer_list<Node*>{&_fill, &_outline, &_shapePrediction})
        mark->SetActive(false);
}

Pawn* FieldPresenter::TryGetPawn() const {
    return BattleState::DisplayedState()->PawnsManager.TryGetPawn(Coords);
}

void FieldPresenter::PlayShakeAnimation() {
    if (TryGetPawn()) return;
    float& height = Stone.Transform.Position.y;
    const auto dip = [&height](float t) { height = -0.3f * (1 - t) * std::abs(std::sin(t * FullTurn)); };
    Animate(*this, 0.5f, dip, Ease::Linear, &height);
}

void FieldPresenter::SetShape(std::optional<Faction> faction) {
    if (_shapeLook) {
        if (auto* effect = _shapeLook->Get<EffectNode>())
            effect->Stop();
        else
            _shapeLook->Destroy();
    }
    _shape = faction;
    _shapeLook = faction ? &AddProp(*this, "Shape", StaticData::Load().Sprites.ShapedFields.Get(*faction)) : nullptr;
}

void FieldPresenter::ShowShapePrediction(Faction faction) {
    _shapePrediction.Picture = LoadTexture(StaticData::Load().Sprites.Factions.Get(faction));
    _shapePrediction.Color = Lerp(SideColor(faction), Color(), 0.35f);
    _shapePrediction.SetActive(true);
}

void FieldPresenter::SetEmberCount(int count) {
    _embers.SetCount(count);
    // The glow under the embers is made with the first of them and kept: it stops with the last and starts again
    // with the next. It is a glow of its own, not the ember hex's model: that ring of coals is what a player reads
    // as the ember hex itself, with its own rules and details, and embers gathered on any other hex would pass for
    // it.
    if (count > 0 && !_emberGround) {
        _emberGround = Add<EffectNode>("EmberGround", "effect:ember_ground");
        _emberGround->EndsItself = false;
    } else if (_emberGround && (count > 0) != _emberGroundLit) {
        count > 0 ? _emberGround->Play() : _emberGround->Stop();
    }
    _emberGroundLit = _emberGround && count > 0;
}

int FieldPresenter::EmberCount() const {
    return _embers.Count();
}

void FieldPresenter::SetReplacement(std::string_view address) {
    ClearReplacement();
    _replacement = AddProp(*this, "Replacement", address);
    Stone.SetActive(false);
}

void FieldPresenter::ClearReplacement() {
    if (!_replacement) return;
    _replacement->Destroy();
    Stone.SetActive(true);
}

void FieldPresenter::Update() {
    const bool highlighted = _highlight != FieldHighlightType::None;
    FadeTowards(_highlightAmount, highlighted);
    FadeTowards(_hoverAmount, _hovered);
    const HighlightLook& look = HighlightLooks[int(_highlight)];
    // A highlight that fades out keeps its colour.
    const Color color = highlighted || _highlightAmount == 0 ? look.Line : _outline.Color;
    Show(_fill, color, _highlightAmount * (look.Fill + _hoverAmount * 0.45f));
    Show(_outline, color, std::max(_highlightAmount, _hoverAmount * 0.4f));
    Stone.Look.Flash.A = _hoverAmount * 0.1f;
}

Color SideColor(Faction faction) {
    constexpr uint32_t Colors[] = {0xd8dfd8, 0x62d86e, 0xa070f0, 0xf0a040, 0x9fb2b0};
    return Color::Hex(Colors[int(faction)]);
}

} // namespace veyrun
