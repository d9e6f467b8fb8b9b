#pragma once

#include "game/run_screens/run_scene_screen.h"

namespace veyrun {

class MapButton;
class MapLegend;
class MapLegendTooltip;
struct RoguelikeMap;

/// The current chapter as a graph of nodes, at the bottom of the run scene's screen stack. The first time that a
/// chapter is shown, its title comes first and its steps then appear one after another.
class RoguelikeMapPresenter final : public RunSceneScreen {
public:
    enum class EdgeState { Completed, Available, Unavailable };

    explicit RoguelikeMapPresenter(RoguelikeMapController& controller);

    void DisplayChapter();
    void ShowChapterTitle();
    bool ShowingChapterTitle() const { return _reveal == Reveal::Title; }
    /// Of the title or of the steps.
    bool IsRevealing() const { return _reveal != Reveal::Done; }
    void ForceEndNodesAnimation();
    /// Of each edge of the chapter, in the chapter's edge order.
    std::vector<EdgeState> EdgeStates() const;

    void OnReturn() override { DisplayChapter(); }
    void Hide() override;
    bool StatusPanelVisible() const override;
    GamepadNavigationNode* DefaultNavigationNode() override { return _defaultNode.Get(); }
    void UpdateGamepadInput(GamepadInputActions& input) override;

private:
    enum class Reveal { Title, Steps, Done };

    struct MapEdgeDisplay {
        int From, To;
        EdgeState State;
    };

    void BuildNodes(const RoguelikeMap& map);
    void LinkNodes(const RoguelikeMap& map);
    void UpdateButtonsState(const RoguelikeMap& map);
    void DrawEdges(Painter& painter) const;
    Task PlayReveal();
    void EndReveal();

    Widget& _graph;
    Widget& _caption;
    MapLegend& _legend;
    MapLegendTooltip& _tooltip;
    Widget& _clickCatcher;
    Widget& _titleCard;
    /// By node.
    std::vector<MapButton*> _mapButtons;
    std::vector<MapEdgeDisplay> _edgeDisplays;
    Handle<GamepadNavigationLeaf> _defaultNode;
    Reveal _reveal = Reveal::Done;
    int _displayedTooltipNodeIdx = -1;
};

} // namespace veyrun
