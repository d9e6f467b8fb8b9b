#pragma once

#include "game/run_screens/run_scene_screen.h"

namespace veyrun {

/// The current node's refuge: it wakes the exhausted cards, then offers a rest, a search or the shop.
class RefugeScreen final : public RunSceneScreen {
public:
    explicit RefugeScreen(RoguelikeMapController& controller);

    /// `seed` is the node's, from which the search and the shop draw. `onFinished` follows a rest or a search, which
    /// complete the node.
    void Show(uint32_t seed, std::function<void()> onFinished);
    void Hide() override;
    GamepadNavigationNode* DefaultNavigationNode() override { return &_searchButton->Leaf(); }

private:
    void OnEnable() override;
    void Finish(void (*action)(RoguelikeRunState&, uint32_t));

    Image* _image;
    MirelButton* _searchButton;
    uint32_t _seed = 0;
    std::function<void()> _onFinished;
};

} // namespace veyrun
