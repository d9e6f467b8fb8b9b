/// What the game is made with, rolling upwards in real time until the player goes back.
#pragma once

#include "game/ui/screen.h"

#include <vector>

namespace veyrun {

class CreditTransformScroll;
class MirelButton;
class UISceneController;

class CreditsCanvas final : public Screen {
public:
    explicit CreditsCanvas(UISceneController& controller);

    void Show();
    GamepadNavigationNode* DefaultNavigationNode() override { return _dummyNode; }
    /// Where the roll is: 1 with its top at the top of the window, 0 with its bottom at the bottom, and beyond either
    /// while it comes in or goes out.
    float ScrollPosition() const { return _position; }

private:
    void Init();
    void OnEnable() override;
    void Update() override;
    void SetScrollPosition(float position);
    /// How far the roll moves between the positions 1 and 0.
    float Travel() const;

    UISceneController& _controller;
    Widget* _window;
    Widget* _roll;
    MirelButton* _backButton;
    /// Holds the gamepad's focus, which has nothing to do here.
    GamepadNavigationLeaf* _dummyNode;
    /// Rise beside the roll and go round from the bottom of the canvas to its top.
    std::vector<CreditTransformScroll*> _motes;
    float _position = 1;
    bool _initialized = false;
};

} // namespace veyrun
