/*
 * Draws the run map's hexagonal nodes and explains them in a tooltip and a folding legend, all
 * three fed by one table of looks. A button takes its size from its type once, in the constructor,
 * while SetState and the interactable flag decide how Draw paints it from frame to frame. The
 * tooltip is filled by Open and then fades in LateUpdate. The legend is built once from the first
 * rows of the table, so the order of the rows matters.
 */
#include "game/run_screens/map/map_button.h"

#include "core/data/game_constants.h"
#include "core/platform/platform_layer.h"
#include "core/save/player_profile.h"
#include "engine/canvas/painter.h"
#include "engine/engine.h"
#include "game/ui/popups/tooltips.h"

namespace veyrun {
namespace {

// One row of the table. Types may join several flags that share a look. TextId is itself the term
// of the description, and with "_name" added it is the term of the name.
struct NodeLook {
    MapNodeType Types;
    std::string_view TextId;
    std::string_view Icon;
    Color Light;
    float Height;
};

using enum MapNodeType;
// A new common kind belongs before the rare ones, with LegendEntries raised to match, or the
// legend will show the wrong rows.
constexpr NodeLook NodeLooks[] = {
    {BattleStandard, "UI_node_battle", "icon:crossed-swords", Color::Hex(0x3f9a6a), 84},
    {Encounter, "UI_node_encounter", "icon:eye-target", Color::Hex(0x2a9c9c), 84},
    {BattleElite, "UI_node_elite", "icon:horned-helm", Color::Hex(0x8a55d7), 94},
    {Event, "UI_node_event", "icon:scroll-unfurled", Color::Hex(0x2f78c4), 84},
    {Refuge, "UI_node_refuge", "icon:campfire", Color::Hex(0xd9892b), 84},
    {Boss | FinalBoss, "UI_node_boss", "icon:crowned-skull", Color::Hex(0xc8403c), 128},
    {GuideUnlock | TutorialEnd | PathfinderUnlock, "UI_node_secret", "icon:sparkles", Color::Hex(0x2fb4d6), 94},
    {VuzoUnlock, "UI_node_vuzo", "icon:flame", Color::Hex(0xe0641f), 94},
};
/// The rare kinds, which come last, are left for the player to discover.
constexpr size_t LegendEntries = 6;

// The first row that shares a flag with the type wins, so FinalBoss finds the row of Boss |
// FinalBoss. A type without a row throws, and since the MapButton constructor looks its type up
// too, such a node fails as soon as it is built.
const NodeLook& LookOf(MapNodeType type) {
    const auto look =
        std::ranges::find_if(NodeLooks, [type](const NodeLook& known) { return HasAny(known.Types, type); });
    if (look == std::end(NodeLooks)) throw std::out_of_range("type");
    return *look;
}

Term NameOf(const NodeLook& look) {
    return UiTerm(std::string(look.TextId) + "_name");
}

} // namespace

MapButton::MapButton(MapNodeType type) : _type(type) {
    // The height alone sets the size: 84 for a battle, 128 for a boss, times the map's scale on a
    // small screen.
    Place.Size = HexSize(LookOf(type).Height * (PlatformLayer::IsSmallScreen() ? Config::SwitchMapNodesScale : 1.0f));
    Look.Rest.Shape = BoxShape::Hexagon;
    Sound.Kind = ButtonKind::SelectLevel;
}

// The state and the right to enter are given separately. Draw looks at the right to enter first,
// so the state tells only closed nodes apart, save for the arrow of the current one.
void MapButton::SetState(State state, bool interactive) {
    _currentState = state;
    SetInteractable(interactive);
    Sound.ReactToHover = interactive;
}

void MapButton::LateUpdate() {
    MirelButton::LateUpdate();
    // At rest the scale is 1, fully hovered 1.2, and hovered and pressed together 1 + 0.2 - 0.08 =
    // 1.12.
    Scale = 1.0f + 0.2f * HoverFade() - 0.08f * PressFade();
}

void MapButton::Draw(Painter& painter) {
    const NodeLook& look = LookOf(_type);
    const Rect area = LocalRect();
    // A node that can be entered is open whatever its state. One that cannot is done unless it is
    // Inactive, so the node the player stands on gets the seal as well as its arrow.
    const bool open = Interactable(), done = !open && _currentState != State::Inactive;
    // Swings between 0 and 1, which takes an open node's glow from 0.45 to 0.75 in alpha and from
    // 20 to 30 in size.
    const float breath = 0.5f + 0.5f * float(std::sin(Time().RealNow * 3.0));
    painter.DrawBox(
        area, {.Shape = BoxShape::Hexagon,
               .Fill = Gradient::Radial(done ? theme::RaisedSlate : Lerp(theme::Ink, look.Light, open ? 1.0f : 0.55f),
                                        Color::Hex(0x0e1a1e)),
               .Frame = open || done ? theme::GoldFrame : Gradient(theme::Mist.Scaled(0.8f), theme::Mist.Scaled(0.4f)),
               .FrameWidth = open ? 4.0f : 2.5f,
               .Shadow = theme::Shade,
               .ShadowSize = 12,
               .Glow = open ? theme::BrightGold.WithAlpha(0.45f + 0.3f * breath) : Transparent,
               .GlowSize = 20.0f + 10.0f * breath});
    painter.DrawIcon(look.Icon, Rect::Around(area.Center(), glm::vec2(area.Height() * 0.54f)),
                     open   ? Color::Hex(0xfffaea)
                     : done ? theme::Gold.WithAlpha(0.45f)
                            : theme::Ivory.WithAlpha(0.72f));
    if (done) {
        const Rect seal = Rect::Around(area.At({0.9f, 0.8f}), HexSize(34));
        painter.DrawBox(seal, theme::Badge(theme::DeepGold));
        painter.DrawIcon("icon:check-mark", Rect::Around(seal.Center(), glm::vec2(18)), theme::Ivory);
    }
    if (_currentState == State::Current) {
        // The tip stays 10 to 15 units left of the node and points at it, since the other two
        // corners lie 22 further left.
        const glm::vec2 tip = area.At(Anchor::Left) - glm::vec2(10.0f + 5.0f * breath, 0.0f);
        const glm::vec2 arrow[] = {tip, tip + glm::vec2(-22, 14), tip + glm::vec2(-22, -14)};
        painter.DrawPolygon(arrow, theme::GoldFrame);
    }
    theme::DrawFocusRing(painter, area, Look.Rest, IsSelected() ? 1.0f : 0.0f);
}

MapLegendTooltip::MapLegendTooltip()
    : Box(theme::Panel, Column(4).Padded({24, 16})), _name(Add<Label>("Name", theme::Heading.Sized(30))),
      _description(Add<Label>("Description", theme::Text.Sized(22))) {
    Place = At(Anchor::Left, {76, 0}).Width(360);
    Interactive = false;
    AddComponent<KeepOnScreen>();
    SetActive(false);
}

void MapLegendTooltip::Open(MapNodeType type, Widget& beside) {
    const NodeLook& look = LookOf(type);
    _name.SetTerm(NameOf(look));
    _description.SetTerm(UiTerm(look.TextId));
    // The map destroys its buttons whenever it is built anew, while the tooltip lives on. The
    // handle is therefore tested at each call, and a plain reference could dangle.
    Follows = [anchor = Handle<Widget>(beside)] { return anchor ? anchor->CanvasCenter() : glm::vec2(0.0f); };
    // Starting from nothing makes the tooltip fade in afresh when it passes straight from one node
    // to another.
    Opacity = _shown = 0.0f;
    SetActive(true);
}

void MapLegendTooltip::LateUpdate() {
    // With a gamepad the target follows the request from frame to frame. A tooltip that has faded
    // out stays active at zero opacity, so asking again brings it back without another Open.
    FadeTowards(_shown, Requested || CurrentButtonMode() != ButtonMode::Gamepad ||
                            PlayerProfile::Current().Settings.AutoShowTermsPanel);
    Opacity = _shown;
}

MapLegend::MapLegend()
    : Box(theme::Panel, Column(4).Padded(12)), _entries(Add("Entries", Column(6).Padded({12, 4, 12, 8}))) {
    Place.Size.x = 288;
    BlocksPointer = true;
    AddComponent<Entrance>();
    auto& toggle = Add<MirelButton>("Toggle", UiTerm("UI_map_legend"), theme::FlatButton);
    // The list's own active flag is the only record of whether it is folded, so SetVisible calls
    // from outside and clicks here cannot disagree.
    toggle.Init([this] { SetVisible(!_entries.IsActive()); }).ForceUnselectable = true;
    toggle.Look.Ink = theme::Gold;
    // The list was added in the initializer list, before the toggle, so the toggle has to be moved
    // ahead of it.
    toggle.SetSiblingIndex(0);
    for (const NodeLook& look : std::span(NodeLooks).first(LegendEntries)) {
        Widget& entry = _entries.Add("Entry", Row(16));
        entry.Add<Image>("Icon", Sized(34), look.Icon, Lerp(look.Light, Color(), 0.45f));
        entry.Add<Label>("Name", NameOf(look), theme::Text);
    }
}

} // namespace veyrun
