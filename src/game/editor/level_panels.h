#pragma once

/// The panels that edit the level as a whole. Those with a confirm button write to it only then.

#include "game/editor/ui_panel.h"

namespace veyrun {
class TabPanel;
}

namespace veyrun::LevelEditor {

/// Offers the objectives or the environmental rules, over the settings panel.
class ObjectivesAndEnviroListPanel final : public DialogPanel {
public:
    ObjectivesAndEnviroListPanel(UiPanelGroup& group, LevelEditorManager& editor);

    void LoadObjectives(std::function<void(std::string_view text)> choose);
    void LoadEnviro(std::function<void(EnviroRuleId)> choose);

private:
    void OnShow() override;
    void AddEntry(std::string name, std::string_view label, std::function<void()> choose);

    TabPanel& _tabs;
    Widget& _entries;
};

/// The level's texts, objectives and rules, which go into the level as they are typed and chosen, and are saved with
/// it.
class SettingsPanel final : public DialogPanel {
public:
    SettingsPanel(UiPanelGroup& group, LevelEditorManager& editor, ObjectivesAndEnviroListPanel& list);

private:
    void OnShow() override;
    MirelButton& AddObjectiveButton(std::string_view caption, int LevelStruct::*objective);

    ObjectivesAndEnviroListPanel& _list;
    InputField* _name = nullptr;
    InputField* _levelId = nullptr;
    InputField* _description = nullptr;
    MirelButton* _main = nullptr;
    MirelButton* _side = nullptr;
    Widget* _chips = nullptr;
};

class ShrinesPanel final : public DialogPanel {
public:
    ShrinesPanel(UiPanelGroup& group, LevelEditorManager& editor);

private:
    void OnShow() override;
    bool Confirm();

    /// The first is the chance of no shrine.
    std::vector<SpecialHexId> _shrines{SpecialHexId()};
    std::vector<InputField*> _weights;
    MirelToggle* _auto = nullptr;
};

class LumiPanel final : public DialogPanel {
public:
    LumiPanel(UiPanelGroup& group, LevelEditorManager& editor);

private:
    void OnShow() override;
    void ShowKinds();
    bool Confirm();

    InputField& _search;
    Widget& _kinds;
    std::vector<InputField*> _weights;
    MirelToggle* _auto = nullptr;
    LumiObjectType _selected;
};

/// Asks before a load replaces unsaved changes.
class LoadPanel final : public DialogPanel {
public:
    LoadPanel(UiPanelGroup& group, LevelEditorManager& editor, ConfirmPanel& confirm, std::function<void()> onLoaded);

private:
    bool Load(const std::string& id);

    ConfirmPanel& _confirm;
    std::function<void()> _onLoaded;
};

/// Asks before it overwrites a mod that this editor did not just write.
class SavePanel final : public DialogPanel {
public:
    SavePanel(UiPanelGroup& group, LevelEditorManager& editor, ConfirmPanel& confirm);

private:
    void OnShow() override;
    bool Confirm();

    InputField& _name;
    ConfirmPanel& _confirm;
};

} // namespace veyrun::LevelEditor
