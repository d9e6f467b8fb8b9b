#include "game/menus/run_panel.h"

#include "base/log.h"
#include "base/strings.h"
#include "core/data/event_data.h"
#include "core/data/level_data.h"
#include "core/data/localization.h"
#include "core/data/world_data.h"
#include "core/run/game_state.h"
#include "core/run/run_state.h"
#include "game/menus/menu_widgets.h"
#include "game/menus/selection/difficulty_tree.h"
#include "game/menus/shared_menus.h"
#include "game/ui/ui_scene_controller.h"

#include <stdexcept>

namespace veyrun {
namespace {

/// Empty before the first node, and at a refuge or any other node that is neither a battle nor an event: such a node
/// keeps no place in the chapter's lists, and looking it up in the battles' list would take a stop at a refuge for a
/// broken map, hiding the tree with an error.
std::string CurrentNodeName(const RoguelikeMap& map) {
    const RoguelikeMap::Chapter& chapter = map.CurrentChapter;
    const int config = map.CurrentNodeIdx < 0 ? -1 : chapter.Nodes.ConfigIdx.at(size_t(map.CurrentNodeIdx));
    if (config < 0) return {};
    if (map.CurrentNodeType() != MapNodeType::Event)
        return LocalizationHelper::GetLevelName(chapter.Battles.LevelData.at(size_t(config))->NameLocId);
    const std::string name = LocalizationHelper::GetEventName(chapter.EventConfigs.at(size_t(config))->StringId);
    return ReplaceAll(name, "<waitfor=0.5>", "");
}

} // namespace

RunPanel::RunPanel() : SharedScreen({.Back = true, .Terms = true}) {
    AddComponent<AutoNavigation>();
    AddMenuBackdrop(*this);
    Widget& column = Add("Column", At(Anchor::Center), Column(8).Centered());
    _chapterName = &column.Add<Label>("Chapter", theme::Title.Centered());
    _nodeName = &column.Add<Label>("Node", theme::Text.Centered());
    _difficultyTree = &column.Add<DifficultyTree>("Tree");
    Add<MenuDetails>("Details");
}

void RunPanel::Init(UISceneController& controller) {
    Find<Widget>("Backdrop")->OnTap([&controller] { controller.PopScreen(); });
}

void RunPanel::Show(UISceneController&) {
    SetActive(true);
    const auto& run = GameState::CurrentRun ? GameState::CurrentRun : GameState::NormalRun;
    _chapterName->SetText({});
    _nodeName->SetText({});
    _difficultyTree->SetActive(run != nullptr);
    if (!run) return;

    _difficultyTree->Display(true);
    if (run->PendingWorldSelect) return;
    try {
        _chapterName->SetText(LocalizationHelper::GetUIDescription("UI_" + run->Map.CurrentChapter.World->StringId));
        _nodeName->SetText(CurrentNodeName(run->Map));
    } catch (const std::exception& error) {
        LogError("{}", error.what());
        _chapterName->SetText({});
        _nodeName->SetText({});
        _difficultyTree->SetActive(false);
    }
}

} // namespace veyrun
