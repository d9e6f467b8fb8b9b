#pragma once

#include "game/run_screens/run_scene_screen.h"

namespace veyrun {

/// The current node's refuge: it wakes the exhausted cards, then offers a rest, a search or the shop.
class RefugeScreen final : public RunSceneScreen {
public:
    explicit RefugeScreen(RoguelikeMapController& controller);

    void Show();
    void Hide() override;
    GamepadNavigationNode* DefaultNavigationNode() override { return &_searchButton->Leaf(); }

private:
    void OnEnable() override;

    Image* _image;
    MirelButton* _searchButton;
};

} // namespace veyrun
