#include "game/menus/title/menu_background.h"

#include "core/data/static_data.h"
#include "core/save/player_profile.h"
#include "engine/input/input.h"
#include "engine/render/space.h"
#include "engine/render/world/effect_node.h"
#include "game/presentation/stage/pawn_figure.h"
#include "game/ui/theme.h"

namespace veyrun {
namespace {

constexpr glm::vec3 Eye{-6.4f, 6.2f, -27};
constexpr glm::vec3 Target{-5.6f, 2.3f, 0};

struct Isle {
    BitBoard Hexes;
    glm::vec3 Position;
    float Turn;
    bool HasBoulder;
};

constexpr HexCoords Middle{3, 3};
constexpr BitBoard Ring = BitBoard::Of({Middle, {2, 3}, {4, 3}, {3, 2}, {3, 4}, {4, 2}, {2, 4}});
constexpr BitBoard Three = BitBoard::Of({Middle, {4, 3}, {3, 4}});
constexpr BitBoard One = BitBoard::Of({Middle});

/// The first carries the hero; the others are stepping stones upstream.
constexpr Isle Isles[] = {
    {Ring, {0, 0, 0}, 12, false},     {One, {10.5f, 0.8f, 14}, 20, true}, {Three, {15, 2.5f, 42}, 70, true},
    {One, {-5, -1.5f, 40}, 0, false}, {Three, {-2, 4, 85}, 10, true},     {One, {33, 8, 100}, 40, false},
};

void AddFigure(Node& isle, PawnCardId unit, glm::vec3 position, float yaw, float scale) {
    auto& figure = isle.Add<PawnFigure>("Figure", unit->PrefabRef);
    figure.Transform = {position, Yaw(yaw), glm::vec3(scale)};
    figure.Animation.SkipSummon();
}

} // namespace

MenuBackground::MenuBackground() : Stage("world:title") {
    Place = Fill();
    for (const Isle& isle : Isles) {
        Node& node = *_isles.emplace_back(&World.Add("Isle"));
        AddIsland(node, *Skin(), isle.Hexes).Transform.Rotation = Yaw(isle.Turn);
        if (isle.HasBoulder) node.Add<ModelNode>("Boulder", Skin()->Obstacle);
    }
    AddCompany(*_isles.front());
    AddRiver();
    Camera.Lighting.FogStart = 32;
    Camera.Lighting.FogEnd = 150;
    Camera.LookAt(Eye, Target);
}

// The hero and guide last chosen.
void MenuBackground::AddCompany(Node& isle) {
    const PlayerProfile& profile = PlayerProfile::Current();
    const HeroId hero = profile.SelectedHero.Exists() ? profile.SelectedHero : HeroId();
    const GuideId guide = profile.SelectedGuide.Exists() ? profile.SelectedGuide : GuideId();
    AddFigure(isle, hero->HeroCard, {-0.6f, 0, -1.2f}, 112, 1.45f);
    AddFigure(isle, guide->GuideCard, {3.3f, 0, -1.6f}, 130, 1.05f);
    isle.Add<ModelNode>("Scenery", "model:title_scenery");
}

void MenuBackground::AddRiver() {
    constexpr int Strands = 7;
    constexpr int Steps = 64;
    for (int strand = 0; strand < Strands; ++strand) {
        auto& line = World.Add<LineNode>("River");
        const auto phase = float(strand);
        for (int step = 0; step <= Steps; ++step) {
            const float t = float(step) / Steps;
            const float weave = strand == 0 ? 0 : 1.5f - t;
            line.Points.emplace_back(-42 + 76 * t + 13 * std::sin(t * 6.5f),
                                     19 - 13 * t + weave * std::sin(t * 11 + phase * 2.1f) + 2.5f * std::sin(t * 9),
                                     34 + 70 * t);
        }
        const Color light = (strand % 3 == 2 ? theme::BrightGold : theme::Lumi).WithAlpha(strand == 0 ? 0.3f : 0.55f);
        line.Colors = {Paint{light.WithAlpha(0), true}, Paint{light, true}, Paint{light, true},
                       Paint{light.WithAlpha(0), true}};
        line.Width = strand == 0 ? 9 : 0.3f + 0.12f * phase;
        line.Flow = 0.1f + 0.04f * phase;
    }
}

void MenuBackground::Update() {
    Stage::Update();
    const auto now = float(Time().RealNow);
    for (size_t i = 0; i < _isles.size(); ++i)
        _isles[i]->Transform.Position = Isles[i].Position + WorldUp * 0.18f * std::sin(now * 0.5f + float(i) * 1.9f);

    if (const Pointer& pointer = GetInput().Pointer; pointer.IsPresent() && pointer.Position.x >= 0)
        _lean = glm::mix(_lean, PointerOnCanvas() / CanvasSize() - 0.5f, std::min(2.5f * Time().RealDelta, 1.0f));
    const glm::vec3 eye = Eye + glm::vec3(_lean.x * 1.8f, -_lean.y * 0.9f, 0);
    const glm::vec3 hero{-0.6f, 3.2f, 0};
    Camera.LookAt(glm::mix(eye, hero, 0.25f * Approach), glm::mix(Target, hero, 0.6f * Approach));
}

void AddWordmark(Widget& column, float size) {
    TextStyle style =
        theme::Title.Sized(size).ShrinkingTo(size * 0.7f).Centered().OneLine().Colored(Color::Hex(0xf6e2a6));
    style.Tracking = 0.08f;
    style.LineHeight = 1;
    column.Add<Image>("Emblem", Sized(size * 0.9f), "picture:app/emblem");
    column.Add<Label>("Wordmark", "VEYRUN", style);
    AddDivider(column, true);
}

} // namespace veyrun
