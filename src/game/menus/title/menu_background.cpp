/*
 * Builds the title's scene once, then moves it a little on each update. A fixed table of isles
 * becomes nodes in the world; the first carries the hero and guide of the current profile, and a
 * bundle of lines beyond it forms the river. The node list keeps the table's order, because the
 * update finds each isle's resting place by index. The camera is aimed afresh each time from two
 * fixed points, shifted by a smoothed pointer lean and by Approach, which the class reads but does
 * not set.
 */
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

constexpr glm::vec3 Eye{-7.6f, 7, -34};
constexpr glm::vec3 Target{-7, 2.6f, 0};

struct Isle {
    BitBoard Hexes;
    glm::vec3 Position;
    float Turn;
    bool HasBoulder;
};

constexpr HexCoords Middle{3, 3};
// Filled despite its name: the middle hex and its six neighbours, seven in all. Each of the three
// shapes holds Middle.
constexpr BitBoard Ring = BitBoard::Of({Middle, {2, 3}, {4, 3}, {3, 2}, {3, 4}, {4, 2}, {2, 4}});
constexpr BitBoard Three = BitBoard::Of({Middle, {4, 3}, {3, 4}});
constexpr BitBoard One = BitBoard::Of({Middle});

/// The first carries the hero; the others are stepping stones upstream.
constexpr Isle Isles[] = {
    {Ring, {0, 0, 0}, 12, false},     {One, {10.5f, -3, 20}, 20, true}, {Three, {27, 5, 70}, 70, true},
    {One, {-6.5f, -5, 34}, 0, false}, {Three, {-3, 2, 95}, 10, true},   {One, {17, 10, 110}, 40, false},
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
    Camera.Lighting.FogStart = 40;
    Camera.Lighting.FogEnd = 190;
    Camera.LookAt(Eye, Target);
}

// The hero and guide last chosen.
void MenuBackground::AddCompany(Node& isle) {
    const PlayerProfile& profile = PlayerProfile::Current();
    // A saved choice that no longer exists gives way to the default id, since both ids are
    // dereferenced below.
    const HeroId hero = profile.SelectedHero.Exists() ? profile.SelectedHero : HeroId();
    const GuideId guide = profile.SelectedGuide.Exists() ? profile.SelectedGuide : GuideId();
    AddFigure(isle, hero->HeroCard, {-0.6f, 0, -1.2f}, 116, 1.1f);
    AddFigure(isle, guide->GuideCard, {2.9f, 0, -2.4f}, 134, 0.8f);
    isle.Add<ModelNode>("Scenery", "model:title_scenery");
}

void MenuBackground::AddRiver() {
    constexpr int Strands = 7;
    constexpr int Steps = 64;
    for (int strand = 0; strand < Strands; ++strand) {
        auto& line = World.Add<LineNode>("River");
        const auto phase = float(strand);
        // Both ends are included, so a strand has 65 points, and x runs from -70 at t = 0 to 65 at
        // t = 1.
        for (int step = 0; step <= Steps; ++step) {
            const float t = float(step) / Steps;
            // Strand 0 keeps to the plain curve, with y between 10.1 and 16.9. The others swing up
            // to 1.7 to either side of it, each with its own frequency and offset, so they cross.
            const float weave = strand == 0 ? 0 : 1.7f * std::sin(t * (9 + phase) + phase * 2.1f);
            line.Points.emplace_back(-70 + 135 * t, 13.5f + 3.4f * std::sin(t * 7.5f + 0.4f) + weave, 62);
        }
        const Color light = (strand % 3 == 2 ? theme::BrightGold : theme::Lumi).WithAlpha(strand == 0 ? 0.3f : 0.55f);
        line.Colors = {Paint{light.WithAlpha(0), true}, Paint{light, true}, Paint{light, true},
                       Paint{light.WithAlpha(0), true}};
        // Strand 0 is a broad, faint band; strands 1 to 6 are threads from 0.42 to 1.02 wide, of
        // which 2 and 5 are gold.
        line.Width = strand == 0 ? 13 : 0.3f + 0.12f * phase;
        line.Flow = 0.1f + 0.04f * phase;
    }
}

void MenuBackground::Update() {
    Stage::Update();
    const auto now = float(Time().RealNow);
    // Worked out from the table's position rather than the node's last one, so the bobbing of 0.18
    // up or down cannot add up to a drift. The offset of 1.9 per index keeps the isles out of
    // step.
    for (size_t i = 0; i < _isles.size(); ++i)
        _isles[i]->Transform.Position = Isles[i].Position + WorldUp * 0.18f * std::sin(now * 0.5f + float(i) * 1.9f);

    // Without a pointer, or with a negative x, the last lean stays. The cap of 1 matters for
    // frames longer than 0.4 s, where the blend would otherwise overshoot.
    if (const Pointer& pointer = GetInput().Pointer; pointer.IsPresent() && pointer.Position.x >= 0)
        _lean = glm::mix(_lean, PointerOnCanvas() / CanvasSize() - 0.5f, std::min(2.5f * Time().RealDelta, 1.0f));
    const glm::vec3 eye = Eye + glm::vec3(_lean.x * 1.8f, -_lean.y * 0.9f, 0);
    const glm::vec3 hero{-0.6f, 3.2f, 0};
    // At Approach 1 the eye has gone a quarter of the way to the hero and the target 60 percent,
    // so the view turns towards the hero more than it travels: the target's x goes from -7 to
    // -3.16.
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
