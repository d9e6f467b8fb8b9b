/*
 * Shows the current chapter as node buttons joined by drawn edges, and reveals a new chapter step
 * by step. DisplayChapter rebuilds it all from the run's map: buttons first, then the links
 * between them, then their states, as the later stages index the buttons and overwrite some links.
 * The reveal is a task that goes from title to steps to done, driving opacities by tweens. A tap,
 * a gamepad press, leaving the map or displaying it again ends it early through
 * ForceEndNodesAnimation.
 */
#include "game/run_screens/map/roguelike_map_presenter.h"

#include "core/data/game_constants.h"
#include "core/data/world_data.h"
#include "core/run/game_state.h"
#include "core/run/run_state.h"
#include "core/util/arrays.h"
#include "engine/animation/tween.h"
#include "engine/canvas/painter.h"
#include "engine/engine.h"
#include "game/presentation/sfx_manager.h"
#include "game/run_screens/map/map_button.h"
#include "game/run_screens/roguelike_map_controller.h"

namespace veyrun {
namespace {

constexpr float GraphWidth = 900.0f;
/// The most that one unit of the map may measure, as parts of the graph's width and height.
constexpr glm::vec2 WidestSpread{0.3f, 0.3f};
// Counts the fade-in, so the title takes 0.4 to appear, holds for 2.0 and fades for 0.4. The steps
// begin at 2.8.
constexpr float TitleSeconds = 2.4f;
constexpr float TitleFadeSeconds = 0.4f;

Widget& AddGraph(Widget& screen) {
    AddVeil(screen, 0.45f);
    // A pool of shade keeps the paths legible on a bright sky.
    screen.Add<Drawing>("Shade", At(Anchor::Center).Sized(1700, 1700),
                        [](Painter& painter, const Rect& area) { painter.DrawGlow(area, theme::Ink.WithAlpha(0.6f)); });
    return screen.Add("Graph", Between(Anchor::Top, Anchor::Bottom).Width(GraphWidth).Margins({0, 84, 0, 104}));
}

/// The chapter's number over its world's name.
void WriteChapterName(Widget& column, const TextStyle& subtitle, const TextStyle& title) {
    const RoguelikeRunState& run = CurrentRun();
    // The caption and the title card are kept between displays, so the old labels must go first.
    // Anything else in the column goes with them, which is why the title card's divider is added
    // after this call.
    column.DestroyChildren();
    column.Add<Label>(
        "Subtitle",
        UiTerm(run.IsTutorial() ? "UI_chapter_prologue" : fmt::format("UI_chapter_{}", run.Map.CurrentChapterIdx)),
        subtitle.Shadowed());
    column.Add<Label>("Title", UiTerm("UI_" + run.Map.CurrentChapter.World->StringId), title.Shadowed());
}

/// Where each node lies, as parts of the graph: the first step at the top, the whole centred and spread to fit.
std::vector<glm::vec2> FitPositions(const std::vector<Vector2>& positions) {
    std::vector<glm::vec2> points;
    // Needs at least one position, and takes the first and last nodes as the two ends of the
    // chapter. If y runs from 0 to -10 it is negated to run from 0 to 10; if it already grows, it
    // is kept.
    const float downwards = positions.back().y < positions.front().y ? -1.0f : 1.0f;
    for (const Vector2& position : positions)
        points.emplace_back(position.x, position.y * downwards);
    Rect bounds{points.front(), points.front()};
    for (const glm::vec2 point : points)
        bounds = {glm::min(bounds.Min, point), glm::max(bounds.Max, point)};
    // The scale per unit, for each axis apart. An extent of 10 gives 0.1 and fills the graph; an
    // extent of 2 would give 0.5 but is held to 0.3, so it covers 0.6. The lower bound also keeps
    // a chapter whose nodes share one x from dividing by zero, and puts them on the centre line.
    const glm::vec2 spread = 1.0f / glm::max(bounds.Size(), 1.0f / WidestSpread);
    for (glm::vec2& point : points)
        point = Anchor::Center + (point - bounds.Center()) * spread;
    return points;
}

} // namespace

RoguelikeMapPresenter::RoguelikeMapPresenter(RoguelikeMapController& controller)
    : RunSceneScreen(controller, true, false), _graph(AddGraph(*this)),
      _caption(Add("Caption", At(Anchor::TopLeft, {theme::Margin + 4, theme::Margin}).Width(420), Column())),
      _legend(Add<MapLegend>("Legend", At(Anchor::BottomRight, glm::vec2(-theme::Margin)))),
      _tooltip(Add<MapLegendTooltip>("Tooltip")), _clickCatcher(Add("ClickCatcher", Fill())),
      _titleCard(_clickCatcher.Add("TitleCard", At(Anchor::Center, {0, -40}).Width(RunContentWidth), Column(8))) {
    _caption.AddComponent<Entrance>(glm::vec2(0.0f));
    // The title card is a child of the catcher, so turning the catcher off takes the title away
    // too. Members are built in the order of their declaration, so the catcher must stay declared
    // before the card.
    _clickCatcher.OnTap([this] { ForceEndNodesAnimation(); });
    _clickCatcher.SetActive(false);
}

void RoguelikeMapPresenter::DisplayChapter() {
    const RoguelikeRunState& run = CurrentRun();
    SetActive(true);
    SFXManager::SetState("WorldMap", "Navigation");
    WriteChapterName(_caption, theme::Text, theme::Title.Sized(44).ShrinkingTo(30).OneLine());
    BuildNodes(run.Map);
    LinkNodes(run.Map);
    UpdateButtonsState(run.Map);
    // A first display leaves the rest to the reveal, which shows the legend when it ends. The flag
    // is set as the reveal starts, so displaying the map again midway takes the path below and
    // shows the whole chapter at once.
    if (!run.Map.CurrentChapterAnimationShown) return ShowChapterTitle();
    ForceEndNodesAnimation();
    // The prologue's map goes without its legend once its reveal has been seen.
    _legend.SetActive(!run.IsTutorial());
}

void RoguelikeMapPresenter::BuildNodes(const RoguelikeMap& map) {
    _tooltip.Close();
    // The reveal's tweens write to the opacity of the buttons, so they have to end before the
    // buttons are destroyed.
    KillTweens(*this);
    _graph.DestroyChildren();
    _mapButtons.clear();
    _graph.Add<Drawing>("Edges", Fill(), [this](Painter& painter, const Rect&) { DrawEdges(painter); });
    const auto& nodes = map.CurrentChapter.Nodes;
    // The types are copied into the callback, so a hover does not depend on the chapter's data
    // staying in place. During the reveal the node is noted but no tooltip opens.
    const auto enter = [this, types = nodes.Type](int node) {
        _displayedTooltipNodeIdx = node;
        if (!IsRevealing()) _tooltip.Open(types[size_t(node)], *_mapButtons[size_t(node)]);
    };
    // If the pointer enters node 5 before node 4 is told that it has left, 4 no longer matches and
    // the tooltip of 5 stays open.
    const auto leave = [this](int node) {
        if (node == _displayedTooltipNodeIdx) _tooltip.Close();
    };
    for (const glm::vec2 point : FitPositions(nodes.Position)) {
        // The count before adding is the new button's index. FitPositions keeps the order, so
        // _mapButtons, the positions and the types all share the chapter's node index.
        const int node = Count(_mapButtons);
        auto& button = _graph.Add<MapButton>(fmt::format("Node{}", node), At(point).Pivoted(Anchor::Center),
                                             nodes.Type[size_t(node)]);
        button.Init(
            node, [this](int clicked) { _controller.EnterNode(clicked); }, enter, leave);
        _mapButtons.push_back(&button);
    }
}

void RoguelikeMapPresenter::LinkNodes(const RoguelikeMap& map) {
    const RoguelikeMap::Chapter& chapter = map.CurrentChapter;
    const auto leaf = [this](int node) { return &_mapButtons[size_t(node)]->Leaf(); };
    // Up and down follow a node's shortest edge on the map; of equal ones, the first.
    const auto& position = chapter.Nodes.Position;
    // Starting from the largest float lets the first edge of a node always win. A node with no
    // edge above or below keeps that link as the new button had it.
    std::vector<float> nearestAbove(size_t(chapter.NodeCount()), std::numeric_limits<float>::max());
    std::vector<float> nearestBelow = nearestAbove;
    for (const auto [from, to] : chapter.Edges) {
        // Measured on the map's own positions, as the fitted ones are stretched differently in x
        // and y and could make another edge the shortest. Squared lengths order edges just as
        // lengths do, so no root is taken.
        const glm::vec2 way = glm::vec2(position[size_t(from)].x, position[size_t(from)].y) -
                              glm::vec2(position[size_t(to)].x, position[size_t(to)].y);
        const float length = glm::dot(way, way);
        if (length < nearestAbove[size_t(to)]) {
            nearestAbove[size_t(to)] = length;
            leaf(to)->Up = leaf(from);
        }
        if (length < nearestBelow[size_t(from)]) {
            nearestBelow[size_t(from)] = length;
            leaf(from)->Down = leaf(to);
        }
    }
    // Relies on the nodes of a step being stored next to each other, from left to right. With
    // steps 0, 1, 1, 1, 2 this links node 1 with 2 and 2 with 3, and nothing across a step's
    // border.
    for (int node = 0; node + 1 < chapter.NodeCount(); ++node) {
        if (chapter.Nodes.StepIdx[size_t(node)] != chapter.Nodes.StepIdx[size_t(node) + 1]) continue;
        leaf(node)->Right = leaf(node + 1);
        leaf(node + 1)->Left = leaf(node);
    }
}

void RoguelikeMapPresenter::UpdateButtonsState(const RoguelikeMap& map) {
    const OrderedSet<int>& completed = map.CurrentChapter.CompletedNodes;
    const int current = map.CurrentNodeIdx;
    std::vector<int> available = map.FindAvailableNodes();
    // The nodes open to the player make one row, however far apart they lie.
    std::ranges::sort(available);
    // Must follow LinkNodes, whose sideways links it replaces. With 2 and 5 available, right of 2
    // is 5 and left of 5 is 2, whatever lies between. With fewer than two available nodes nothing
    // changes.
    for (size_t i = 1; i < available.size(); ++i) {
        _mapButtons[size_t(available[i - 1])]->Leaf().Right = &_mapButtons[size_t(available[i])]->Leaf();
        _mapButtons[size_t(available[i])]->Leaf().Left = &_mapButtons[size_t(available[i - 1])]->Leaf();
    }
    for (int node = 0; node < Count(_mapButtons); ++node) {
        using enum MapButton::State;
        // The first match wins, so the node the player stands on is Current even if it is also
        // among the completed ones. Whether it may be entered is asked of the map, not derived
        // from the state.
        _mapButtons[size_t(node)]->SetState(node == current                     ? Current
                                            : completed.Contains(node)          ? Completed
                                            : veyrun::Contains(available, node) ? Available
                                                                                : Inactive,
                                            map.CanEnter(node));
    }
    // The available node with the lowest index takes the focus, or else the current one. A
    // negative current index falls back to node 0, so the chapter needs at least one node.
    _defaultNode = _mapButtons[size_t(available.empty() ? std::max(current, 0) : available.front())]->Leaf();

    // The lines are worked out anew also when any node of a step may be entered. Kept from the display before, they
    // would still lead into the nodes beside the one just left, none of which can be entered any more, with no line
    // open from where the player stands; and a run loaded from its save would show other lines than the same run
    // played on.
    _edgeDisplays.clear();
    for (const auto [from, to] : map.CurrentChapter.Edges) {
        using enum EdgeState;
        // Both ends must have been visited. With 0 and 1 completed, 3 current and 5 available, the
        // edges 0-1 and 1-3 are walked, 3-5 is available, and 1-2 is unavailable although it
        // starts at a completed node.
        const bool walked = completed.Contains(from) && (to == current || completed.Contains(to));
        _edgeDisplays.push_back({from, to,
                                 from == current && veyrun::Contains(available, to) ? Available
                                 : walked                                           ? Completed
                                                                                    : Unavailable});
    }
}

// Tells the states as UpdateButtonsState last worked them out, so they are as old as the last
// display of the chapter.
std::vector<RoguelikeMapPresenter::EdgeState> RoguelikeMapPresenter::EdgeStates() const {
    std::vector<EdgeState> states;
    for (const MapEdgeDisplay& edge : _edgeDisplays)
        states.push_back(edge.State);
    return states;
}

void RoguelikeMapPresenter::DrawEdges(Painter& painter) const {
    constexpr float DotSpacing = 16.0f;
    for (const MapEdgeDisplay& edge : _edgeDisplays) {
        const MapButton &first = *_mapButtons[size_t(edge.From)], &second = *_mapButtons[size_t(edge.To)];
        const glm::vec2 from = first.Position() + first.Size() * 0.5f, to = second.Position() + second.Size() * 0.5f;
        // The two centres must differ, since a vector of zero length has no direction.
        const glm::vec2 along = glm::normalize(to - from);
        // The line runs from rim to rim, taking half a node's height as its radius. For heights of
        // 84 and 94 with centres 200 apart, it goes from 42 to 153.
        const float start = first.Size().y * 0.5f, end = glm::distance(from, to) - second.Size().y * 0.5f;
        if (edge.State == EdgeState::Completed) {
            // The far node's opacity is used here and for the dots below, so during the reveal an
            // edge appears together with the node it leads to.
            painter.DrawLine(from + along * start, from + along * end, 5.0f, theme::Gold.WithAlpha(second.Opacity));
            continue;
        }
        // The dots of an open path march towards its end.
        const bool open = edge.State == EdgeState::Available;
        const Color color =
            open ? theme::BrightGold.WithAlpha(second.Opacity) : theme::Ivory.WithAlpha(0.5f * second.Opacity);
        // The first dot's offset grows from 0 to 16 and then falls back by exactly one spacing,
        // where the next dot has just arrived, so the march looks unbroken. Closed paths keep a
        // fixed offset of 6.
        for (float at = start + (open ? float(std::fmod(Time().RealNow * 20.0, DotSpacing)) : 6.0f); at < end;
             at += DotSpacing)
            painter.DrawBox(Rect::Around(from + along * at, glm::vec2(open ? 9.0f : 6.0f)),
                            {.Shape = BoxShape::Circle, .Fill = color});
    }
}

void RoguelikeMapPresenter::ShowChapterTitle() {
    // Marked as shown at the start, not the end, so a reveal that is skipped or left midway does
    // not play again.
    CurrentRun().Map.CurrentChapterAnimationShown = true;
    SFXManager::PostEvent("Play_Worldmap_appear");
    // An earlier reveal may still be running, and two at once would fight over the same opacities.
    StopTasks();
    KillTweens(*this);
    _reveal = Reveal::Title;
    _tooltip.Close();
    _legend.SetVisible(false);
    _legend.SetActive(false);
    _caption.SetActive(false);
    _clickCatcher.SetActive(true);
    for (MapButton* button : _mapButtons)
        button->Opacity = 0.0f;
    WriteChapterName(_titleCard, theme::Heading.Colored(theme::Ivory).Centered(), theme::Title.Sized(104).Centered());
    AddDivider(_titleCard, true);
    _titleCard.Opacity = 0.0f;
    Run(PlayReveal());
}

Task RoguelikeMapPresenter::PlayReveal() {
    TweenTo(*this, _titleCard.Opacity, 1.0f, TitleFadeSeconds);
    co_await Delay(TitleSeconds);
    TweenTo(*this, _titleCard.Opacity, 0.0f, TitleFadeSeconds);
    co_await Delay(TitleFadeSeconds);
    _reveal = Reveal::Steps;
    const RoguelikeMap::Chapter& chapter = CurrentRun().Map.CurrentChapter;
    for (size_t node = 0; node < _mapButtons.size(); ++node) {
        // A step shows once its whole slice of the reveal has passed.
        const float due =
            Config::MapRevealAnimationDuration * float(chapter.Nodes.StepIdx[node] + 1) / float(chapter.TotalSteps);
        // With four steps the first is due after a quarter of the duration and the last after all
        // of it. EndReveal then sets full opacity, so no node depends on its tween having
        // finished.
        TweenTo(*this, _mapButtons[node]->Opacity, 1.0f, 0.2f).After(due);
    }
    co_await Delay(Config::MapRevealAnimationDuration);
    // ForceEndNodesAnimation would not do here: it stops the screen's tasks, this one among them,
    // before the legend is shown.
    EndReveal();
    // The reveal ends by explaining what it has shown, in the prologue too; a skipped one leaves that to the next
    // time that the map is shown.
    _legend.SetVisible(true);
    _legend.SetActive(true);
}

// Where both a finished and a skipped reveal end up. The tweens go first, or one still pending
// would overwrite the opacity set here. The legend is left to the callers.
void RoguelikeMapPresenter::EndReveal() {
    KillTweens(*this);
    _reveal = Reveal::Done;
    for (MapButton* button : _mapButtons)
        button->Opacity = 1.0f;
    _clickCatcher.SetActive(false);
    _caption.SetActive(true);
}

// DisplayChapter also calls this when no reveal is running, which merely sets the finished state
// again.
void RoguelikeMapPresenter::ForceEndNodesAnimation() {
    StopTasks();
    EndReveal();
    SFXManager::PostEvent("Stop_Worldmap_appear");
}

void RoguelikeMapPresenter::Hide() {
    // While there is a run, leaving midway counts as skipping, so neither the task nor its tweens
    // play on behind the hidden map.
    if (IsRevealing() && GameState::CurrentRun) ForceEndNodesAnimation();
    _tooltip.Close();
    SetActive(false);
}

bool RoguelikeMapPresenter::StatusPanelVisible() const {
    // The run is tested before CurrentRun() is called. The panel is held back for the title alone
    // and may show while the steps appear.
    return IsActive() && !ShowingChapterTitle() && GameState::CurrentRun &&
           !CurrentRun().HasFlag(RoguelikeRunFlag::NoDeckbuilder);
}

void RoguelikeMapPresenter::UpdateGamepadInput(GamepadInputActions& input) {
    // A press is consumed only while the reveal runs, so the confirm that skips it does not also
    // enter a node. The first press ends the reveal, and the remaining buttons then keep theirs.
    for (GamepadButton* button : {&input.Confirm, &input.SecondaryConfirm, &input.Special, &input.Cancel})
        if (IsRevealing() && button->ConsumePress()) ForceEndNodesAnimation();
    // Read anew at each call, so the tooltip is asked for only as long as the trigger is held.
    _tooltip.Requested = input.TriggerLeft.IsDown();
}

} // namespace veyrun
