/// Where the run stands, and the difficulty chosen, to look at only.
#pragma once

#include "game/ui/shared_panels.h"

namespace veyrun {

class DifficultyTree;

class RunPanel final : public SharedScreen {
public:
    RunPanel();

    void Init(UISceneController& controller) override;
    void Show(UISceneController& controller) override;

private:
    Label* _chapterName;
    Label* _nodeName;
    DifficultyTree* _difficultyTree = nullptr;
};

} // namespace veyrun
