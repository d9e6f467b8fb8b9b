#include "game/editor/level_panels.h"

#include "base/numbers.h"
#include "base/strings.h"
#include "core/data/localization.h"
#include "core/data/static_data.h"
#include "engine/canvas/scroll_view.h"
#include "game/ui/controls/mirel_toggle.h"
#include "game/ui/controls/tab_panel.h"

#include <cmath>

namespace veyrun::LevelEditor {
namespace {

constexpr std::string_view BuiltInObjective = "Defeat all enemies ($VALUE1).";
constexpr std::string_view AutoCaption = "Anywhere on the board";

std::string WithoutParenthesis(std::string_view text) {
    return fmt::format("{}{}", Trim(text.substr(0, text.find('('))), text.substr(text.find(')') + 1));
}

std::string NameOf(EnviroRuleId rule) {
    const std::string name = rule->Visible() ? LocalizationHelper::GetEnvironmentalRuleName(rule->LocId) : "";
    return name.empty() ? rule->StringId : name;
}

} // namespace

ObjectivesAndEnviroListPanel::ObjectivesAndEnviroListPanel(UiPanelGroup& group, LevelEditorManager& editor)
    : DialogPanel(group, editor, "Choose", 620), _tabs(_body.Add<TabPanel>("Tabs")),
      _entries(_body.Add<ScrollView>("List", Placement().AtMost(1e6f, 680), Column(6)).Content) {
    _tabs.AddTab({}, _entries.Parent()).Caption().SetPlainText("General");
    _tabs.AddTab({}, &_body.Add<Label>("Custom", "There are no custom entries.", theme::Quiet))
        .Caption()
        .SetPlainText("Custom");
}

void ObjectivesAndEnviroListPanel::OnShow() {
    _tabs.Init([](int, bool) {});
}

void ObjectivesAndEnviroListPanel::AddEntry(std::string name, std::string_view label, std::function<void()> choose) {
    const auto onClick = [this, choose = std::move(choose)] {
        choose();
        Close();
    };
    AddButton(_entries, label, onClick, theme::FlatButton).Name = std::move(name);
}

void ObjectivesAndEnviroListPanel::LoadObjectives(std::function<void(std::string_view)> choose) {
    _entries.DestroyChildren();
    const std::string text = WithoutParenthesis(BuiltInObjective);
    AddEntry("Objective0", text, [choose, text] { choose(text); });
}

void ObjectivesAndEnviroListPanel::LoadEnviro(std::function<void(EnviroRuleId)> choose) {
    _entries.DestroyChildren();
    for (EnviroRuleId rule; rule.Exists(); ++rule.Idx)
        AddEntry(rule->StringId, NameOf(rule), std::bind_front(choose, rule));
}

SettingsPanel::SettingsPanel(UiPanelGroup& group, LevelEditorManager& editor, ObjectivesAndEnviroListPanel& list)
    : DialogPanel(group, editor, "Settings", 860), _list(list) {
    for (const char* caption : {"Name", "Level ID", "Description"})
        AddField(_body, caption, 560);
    AddObjectiveButton("Main objective");
    AddObjectiveButton("Side objective");
    Widget& rules = _body.Add("Rules", Row(16));
    rules.Add<Label>("Caption", Grow(), "Environmental rules", theme::Text);
    AddIconButton(rules, "AddRule", "icon:health-normal", [this] {
        Open(_list);
        _list.LoadEnviro([this](EnviroRuleId rule) {
            _editor.Level.EnviroRuleIds.push_back(rule);
            OnShow();
        });
    });
    _chips = &_body.Add<ScrollView>("Chips", Placement().AtMost(1e6f, 300), Grid(2, glm::vec2(Auto), {10, 10})).Content;
}

void SettingsPanel::AddObjectiveButton(std::string_view caption) {
    Widget& row = _body.Add(std::string(caption), Row(16));
    row.Add<Label>("Caption", Grow(), caption, theme::Text);
    MirelButton& button = AddButton(row, "None", {});
    button.Place.Size.x = 560;
    button.Init([this, &button] {
        Open(_list);
        _list.LoadObjectives([&button](std::string_view text) { button.Caption().SetPlainText(text); });
    });
}

void SettingsPanel::OnShow() {
    _chips->DestroyChildren();
    std::vector<EnviroRuleId>& rules = _editor.Level.EnviroRuleIds;
    for (const EnviroRuleId rule : rules) {
        Box& chip = _chips->Add<Box>(rule->StringId, theme::RaisedPanel);
        chip.Flow = Row(10).Padded(8);
        chip.Add<Image>("Icon", Sized(40), rule->Image, theme::Gold);
        chip.Add<Label>("Name", Grow(), NameOf(rule), theme::Text);
        const auto remove = [this, &rules, rule] {
            rules.erase(std::ranges::find(rules, rule));
            OnShow();
        };
        AddCrossButton(chip, "Remove", remove, 40);
    }
}

ShrinesPanel::ShrinesPanel(UiPanelGroup& group, LevelEditorManager& editor)
    : DialogPanel(group, editor, "Shrine chances", 620) {
    _weights.push_back(&AddField(_body, "none", 160));
    for (SpecialHexId hex; hex.Exists(); ++hex.Idx) {
        if (hex->Type != SpecialHexType::Totem || Matches(hex->StringId, "test") || Matches(hex->StringId, "used"))
            continue;
        _shrines.push_back(hex);
        _weights.push_back(&AddField(_body, LabelOf(hex->StringId), 160));
        static_cast<Widget*>(_weights.back()->Parent())
            ->Add<Image>("Picture", Sized(56), PictureOf(hex))
            .SetSiblingIndex(0);
    }
    _auto = &AddToggle(_body, AutoCaption);
    AddConfirmButton("Confirm", [this] { return Confirm(); });
}

void ShrinesPanel::OnShow() {
    const SpecialHexChances& chances = _editor.Level.ShrineObjectType;
    for (size_t i = 0; i < _shrines.size(); ++i)
        _weights[i]->SetText(fmt::format("{}", i == 0 ? chances.ChanceNone() : WeightOf(chances, _shrines[i])));
    _auto->Set(_editor.Level.IsShrinesAuto);
}

bool ShrinesPanel::Confirm() {
    SpecialHexChances chances{_shrines, {}};
    for (int i = 0; i < Count(_weights); ++i) {
        const auto weight = ParseFloat(_weights[i]->Text());
        if (!weight || !std::isfinite(*weight)) return Refuse("A weight must be a number");
        chances.Weights.Add(i, *weight);
    }
    _editor.Level.ShrineObjectType = std::move(chances);
    _editor.SetShrinesAuto(_auto->IsOn());
    return true;
}

LumiPanel::LumiPanel(UiPanelGroup& group, LevelEditorManager& editor)
    : DialogPanel(group, editor, "Lumi", 660), _search(AddField(_body, "Search")),
      _kinds(_body.Add("Kinds", Grid(4, TileSize, {10, 10}))) {
    _search.OnChange = [this](const std::string&) { ShowKinds(); };
    for (size_t crystals = 0; crystals < editor.Level.LumiWeights.size(); ++crystals)
        _weights.push_back(&AddField(_body, fmt::format("Weight of {}", crystals), 160));
    _auto = &AddToggle(_body, AutoCaption);
    AddConfirmButton("Confirm", [this] { return Confirm(); });
}

void LumiPanel::OnShow() {
    _search.SetText("");
    _selected = _editor.Level.LumiObjectType;
    for (size_t i = 0; i < _weights.size(); ++i)
        _weights[i]->SetText(fmt::format("{:.0f}", _editor.Level.LumiWeights[i]));
    _auto->Set(_editor.Level.IsLumiAuto);
    ShowKinds();
}

void LumiPanel::ShowKinds() {
    _kinds.DestroyChildren();
    for (SpecialHexId hex; hex.Exists(); ++hex.Idx) {
        const std::string label = LabelOf(hex->StringId);
        if (hex->StringId.find("lumi") == std::string::npos || !Matches(label, _search.Text())) continue;
        const auto select = [this, hex] {
            _selected = {.Object = hex};
            ShowKinds();
        };
        AddTile(_kinds, hex->StringId, PictureOf(hex), label, select, !_selected.IsUnit && _selected.Object == hex);
    }
}

bool LumiPanel::Confirm() {
    auto weights = _editor.Level.LumiWeights;
    for (size_t i = 0; i < weights.size(); ++i) {
        const auto weight = ParseInt(_weights[i]->Text());
        if (!weight) return Refuse("A weight must be a whole number");
        weights[i] = float(*weight);
    }
    _editor.Level.LumiWeights = weights;
    _editor.Level.LumiObjectType = _selected;
    _editor.SetLumiAuto(_auto->IsOn());
    return true;
}

LoadPanel::LoadPanel(UiPanelGroup& group, LevelEditorManager& editor, std::function<void()> onLoaded)
    : DialogPanel(group, editor, "Load a level", 620) {
    InputField& id = AddField(_body, "Level ID", 400);
    AddConfirmButton("Load", [this, &id, onLoaded = std::move(onLoaded)] {
        if (IsBlank(id.Text()) || !_editor.LoadLevelById(id.Text())) return false;
        onLoaded();
        return true;
    });
}

SavePanel::SavePanel(UiPanelGroup& group, LevelEditorManager& editor)
    : DialogPanel(group, editor, "Save as a mod", 620), _name(AddField(_body, "Name", 400)) {
    AddConfirmButton("Save", [this] { return _editor.SaveLevelByName(_name.Text()); });
}

void SavePanel::OnShow() {
    if (!IsBlank(_editor.Level.Name)) _name.SetText(_editor.Level.Name);
}

} // namespace veyrun::LevelEditor
