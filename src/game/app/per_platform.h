#pragma once

#include "engine/scene/component.h"

/// Components that fit a piece of a screen to the platform, once, when they are added.
namespace veyrun {

/// Hides its node on the platforms that are named. Only the phone's flag has a back end in this build.
class DisablePerPlatform final : public engine::Component {
public:
    struct Platforms {
        bool GOG = false, Steam = false, SteamDeck = false, Switch = false, PS5 = false, PS4 = false, Xbox = false;
        bool iOS = false, Android = false;
    };

    explicit DisablePerPlatform(Platforms platforms) : _platforms(platforms) {}

    void Disable();

private:
    void OnCreate() override;

    Platforms _platforms;
};

/// Hides what only a build with the platform services shows, which neither the desktop's nor the phone's is.
class DisableIfNotCVK final : public engine::Component {
private:
    void OnCreate() override;
};

/// A console's player name needs those services too.
using ShowXboxGamertag = DisableIfNotCVK;

/// Gives its widget one width on large screens and another on small ones. It grows around its pivot.
class PerPlatformLayoutWidth final : public engine::Component {
public:
    PerPlatformLayoutWidth(float widthPC, float widthSwitch) : _widthPC(widthPC), _widthSwitch(widthSwitch) {}

private:
    void OnCreate() override;

    float _widthPC, _widthSwitch;
};

} // namespace veyrun
