/*
 * Builds the dialogs that edit a level as a whole: its texts, objectives and rules, its shrine and
 * lumi weights, and its loading and saving. The settings dialog writes into the editor's level at
 * once and borrows the shared list dialog, which it opens, then fills, and which reports a choice
 * through a callback. The shrine and lumi dialogs copy the level into their fields in OnShow and
 * write back only when every weight parses. Loading and saving may first put a question to the
 * confirm dialog, whose answer then finishes the work and closes them.
 */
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

// Cuts out the first pair of parentheses and the blanks before it: "Defeat all enemies ($VALUE1)."
// becomes "Defeat all enemies" plus ".". The text must contain both parentheses.
std::string WithoutParenthesis(std::string_view text) {
    return fmt::format("{}{}", Trim(text.substr(0, text.find('('))), text.substr(text.find(')') + 1));
}

// Falls back to the StringId for a hidden rule or an empty localized name, so that such a rule
// still has a caption.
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
    // The choice is made while the list still covers its opener. PopPanel does not call OnShow on
    // the panel that it reveals, so the choice itself has to refresh that panel.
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
    // Each entry keeps its own copy of the callback with its rule bound to it, so it can run after
    // this method has returned.
    for (EnviroRuleId rule; rule.Exists(); ++rule.Idx)
        AddEntry(rule->StringId, NameOf(rule), std::bind_front(choose, rule));
}

SettingsPanel::SettingsPanel(UiPanelGroup& group, LevelEditorManager& editor, ObjectivesAndEnviroListPanel& list)
    : DialogPanel(group, editor, "Settings", 860), _list(list) {
    _name = &AddField(_body, "Name", 560);
    _name->OnChange = [this](const std::string& text) { _editor.Level.DisplayName = text; };
    _levelId = &AddField(_body, "Level ID", 560);
    // The id is the name that the level is saved under, after the prefix that every editor level has.
    _levelId->OnChange = [this](const std::string& text) {
        const std::string_view id = Trim(text);
        // Both spellings give the same Name: with a prefix P, "Pcave" and "cave" are each stored
        // as "cave". OnShow turns the name back into an id through IdFor.
        _editor.Level.Name = id.starts_with(LevelEditorManager::LevelNamePrefix)
                                 ? std::string(id.substr(LevelEditorManager::LevelNamePrefix.size()))
                                 : std::string(id);
    };
    _description = &AddField(_body, "Description", 560);
    _description->OnChange = [this](const std::string& text) { _editor.Level.Description = text; };
    _main = &AddObjectiveButton("Main objective", &LevelStruct::MainObjective);
    _side = &AddObjectiveButton("Side objective", &LevelStruct::SideObjective);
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

// The pointer to member lets one method serve both objectives. A value of 0 or more means that the
// objective is set and -1 that it is not, which is how OnShow picks the caption.
MirelButton& SettingsPanel::AddObjectiveButton(std::string_view caption, int LevelStruct::*objective) {
    Widget& row = _body.Add(std::string(caption), Row(16));
    row.Add<Label>("Caption", Grow(), caption, theme::Text);
    MirelButton& button = AddButton(row, "None", {});
    button.Place.Size.x = 560;
    button.Init([this, objective] {
        Open(_list);
        _list.LoadObjectives([this, objective](std::string_view) {
            _editor.Level.*objective = 0;
            OnShow();
        });
    });
    // A level always has its main objective; the side one may go again.
    if (objective == &LevelStruct::SideObjective)
        AddCrossButton(
            row, "Clear",
            [this] {
                _editor.Level.SideObjective = -1;
                OnShow();
            },
            40);
    return button;
}

void SettingsPanel::OnShow() {
    _name->SetText(_editor.Level.DisplayName);
    _levelId->SetText(_editor.Level.Name.empty() ? "" : LevelEditorManager::IdFor(_editor.Level.Name));
    _description->SetText(_editor.Level.Description);
    const std::string objective = WithoutParenthesis(BuiltInObjective);
    _main->Caption().SetPlainText(_editor.Level.MainObjective >= 0 ? objective : "None");
    _side->Caption().SetPlainText(_editor.Level.SideObjective >= 0 ? objective : "None");
    _chips->DestroyChildren();
    std::vector<EnviroRuleId>& rules = _editor.Level.EnviroRuleIds;
    for (const EnviroRuleId rule : rules) {
        Box& chip = _chips->Add<Box>(rule->StringId, theme::RaisedPanel);
        chip.Flow = Row(10).Padded(8);
        chip.Add<Image>("Icon", Sized(40), rule->Image, theme::Gold);
        chip.Add<Label>("Name", Grow(), NameOf(rule), theme::Text);
        // The reference leads to the level's own list, not to a local copy, so the handler can use
        // it after OnShow has returned. The search stops at the first equal entry, so one click
        // removes one entry even if the rule is listed twice.
        const auto remove = [this, &rules, rule] {
            rules.erase(std::ranges::find(rules, rule));
            OnShow();
        };
        AddCrossButton(chip, "Remove", remove, 40);
    }
}

ShrinesPanel::ShrinesPanel(UiPanelGroup& group, LevelEditorManager& editor)
    : DialogPanel(group, editor, "Shrine chances", 620) {
    // Field 0 goes with the default id that _shrines starts with. From here on, _weights[i]
    // belongs to _shrines[i], so both lists must grow together.
    _weights.push_back(&AddField(_body, "none", 160));
    for (SpecialHexId hex; hex.Exists(); ++hex.Idx) {
        // Leaves out everything but totems, and also the totems with "test" or "used" anywhere in
        // their id.
        if (hex->Type != SpecialHexType::Totem || Matches(hex->StringId, "test") || Matches(hex->StringId, "used"))
            continue;
        _shrines.push_back(hex);
        _weights.push_back(&AddField(_body, LabelOf(hex->StringId), 160));
        // The parent of a field is the row that AddField made, so index 0 puts the picture ahead
        // of the caption.
        static_cast<Widget*>(_weights.back()->Parent())
            ->Add<Image>("Picture", Sized(56), PictureOf(hex))
            .SetSiblingIndex(0);
    }
    _auto = &AddToggle(_body, AutoCaption);
    _body.Add<Label>("Note",
                     "Shrines stand only in the battles of a player who has finished the game once: a new profile, "
                     "and so a test battle, meets none.",
                     theme::Quiet);
    AddConfirmButton("Confirm", [this] { return Confirm(); });
}

void ShrinesPanel::OnShow() {
    const SpecialHexChances& chances = _editor.Level.ShrineObjectType;
    for (size_t i = 0; i < _shrines.size(); ++i)
        _weights[i]->SetText(fmt::format("{}", i == 0 ? chances.ChanceNone() : WeightOf(chances, _shrines[i])));
    _auto->Set(_editor.Level.IsShrinesAuto);
}

bool ShrinesPanel::Confirm() {
    // Collects into a local value, so that a refusal halfway leaves the level as it was. The
    // weights go in under the same indices as _shrines, with 0 for none.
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
    // The selection is a working copy: clicks change it alone, and closing without Confirm leaves
    // the level's kind as it was.
    _selected = _editor.Level.LumiObjectType;
    // Shown without decimals, since Confirm reads the fields with ParseInt: 25.0 becomes "25".
    for (size_t i = 0; i < _weights.size(); ++i)
        _weights[i]->SetText(fmt::format("{:.0f}", _editor.Level.LumiWeights[i]));
    _auto->Set(_editor.Level.IsLumiAuto);
    ShowKinds();
}

void LumiPanel::ShowKinds() {
    _kinds.DestroyChildren();
    for (SpecialHexId hex; hex.Exists(); ++hex.Idx) {
        const std::string label = LabelOf(hex->StringId);
        // Offers the ids that contain "lumi" in lower case. The search then looks at the label,
        // which lacks the first part of the id.
        if (hex->StringId.find("lumi") == std::string::npos || !Matches(label, _search.Text())) continue;
        const auto select = [this, hex] {
            _selected = {.Object = hex};
            ShowKinds();
        };
        // If the level names a unit instead of a hex, no tile is marked, and the unit stays
        // selected until a tile is clicked.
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

LoadPanel::LoadPanel(UiPanelGroup& group, LevelEditorManager& editor, ConfirmPanel& confirm,
                     std::function<void()> onLoaded)
    : DialogPanel(group, editor, "Load a level", 620), _confirm(confirm), _onLoaded(std::move(onLoaded)) {
    InputField& id = AddField(_body, "Level ID", 400);
    AddConfirmButton("Load", [this, &id] {
        const std::string wanted(Trim(id.Text()));
        if (IsBlank(wanted)) return false;
        if (!_editor.HasUnsavedWork()) return Load(wanted);
        // Ask returns at once, so the button reports false and this dialog stays open beneath the
        // question. The answer loads the id as it was when the question was put, since the handler
        // holds a copy, and closes the dialog only if that succeeds.
        _confirm.Ask(*this, "The level has changes that are not saved, which the load replaces.", "Load",
                     [this, wanted] {
                         if (Load(wanted)) Close();
                     });
        return false;
    });
}

bool LoadPanel::Load(const std::string& id) {
    if (!_editor.LoadLevelById(id)) return false;
    _onLoaded();
    return true;
}

SavePanel::SavePanel(UiPanelGroup& group, LevelEditorManager& editor, ConfirmPanel& confirm)
    : DialogPanel(group, editor, "Save as a mod", 620), _name(AddField(_body, "Name", 400)), _confirm(confirm) {
    _body.Add<Label>("Note",
                     "The mod places the level in the first world as an encounter, with the weight 10000 in both "
                     "halves, so that a new run soon meets it.",
                     theme::Quiet);
    AddConfirmButton("Save", [this] { return Confirm(); });
}

bool SavePanel::Confirm() {
    const std::string name(Trim(_name.Text()));
    // There is no question for a name that is still free, nor for the id that the editor holds as
    // its saved one. Another existing mod is overwritten only after a yes.
    if (!LevelEditorManager::IsSaved(name) || LevelEditorManager::IdFor(name) == _editor.SavedId()) {
        return _editor.SaveLevelByName(name);
    }
    const auto save = [this, name] {
        // This Close takes effect because the question closes itself before it runs the answer,
        // which puts this dialog on top again.
        if (_editor.SaveLevelByName(name)) Close();
    };
    _confirm.Ask(*this, fmt::format("The mod {} is already there. Overwrite it?", LevelEditorManager::IdFor(name)),
                 "Overwrite", save);
    return false;
}

void SavePanel::OnShow() {
    // With a blank level name the field keeps what it held before.
    if (!IsBlank(_editor.Level.Name)) _name.SetText(_editor.Level.Name);
}

} // namespace veyrun::LevelEditor
