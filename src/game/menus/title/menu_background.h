/// The title's picture: the hero on a drifting isle under the river of light. It leans towards the pointer.
#pragma once

#include "game/presentation/stage/stage.h"

namespace veyrun {

class MenuBackground final : public Stage {
public:
    MenuBackground();

    /// From 0 to 1: how far the camera has flown in on the hero.
    float Approach = 0;

private:
    void Update() override;
    void AddCompany(engine::Node& isle);
    void AddRiver();

    std::vector<engine::Node*> _isles;
    glm::vec2 _lean{0};
};

/// The game's name in gold over an ornate rule, as a child of a column.
void AddWordmark(engine::Widget& column, float size);

} // namespace veyrun
