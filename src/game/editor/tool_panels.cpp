/*
 * Lets the user put together a unit tool or a special-hex tool and hands it to the editor's tools
 * on confirm. Both dialogs fill a Catalogue once, in their constructor, and a click on one of its
 * tiles goes into the slot or entry that is selected at that moment. OnShow resets the state for a
 * new tool; Edit must come after it, as it loads an existing tool over that state and remembers
 * its id. Confirm looks at that id to choose between an update and a new tool.
 */
#include "game/editor/tool_panels.h"

#include "base/numbers.h"
#include "core/data/static_data.h"
#include "engine/canvas/scroll_view.h"
#include "game/ui/controls/tab_panel.h"

namespace veyrun::LevelEditor {
namespace {

constexpr int CatalogueColumns = 9;
constexpr float PanelWidth = 1420;
constexpr size_t MaxHexEntries = 6;
constexpr size_t EliteSlot = 3;
constexpr const char* SlotNames[] = {"Basic", "Hollow", "Hollow+", "Elite"};
constexpr std::pair<PlayerId, const char*> Owners[] = {
    {PlayerId::One, "Ally"}, {PlayerId::Two, "Enemy"}, {PlayerId::Neutral, "Neutral"}};
// Tiers are tested as bits, so one tab can cover two of them. None has no bit to match and marks
// the tab that takes every unit.
constexpr std::pair<UnitTier, const char*> UnitTabs[] = {
    {UnitTier::Wild, "Wild"},    {UnitTier::Hollow, "Hollow"},  {UnitTier::Elite | UnitTier::Boss, "Leaders"},
    {UnitTier::Any, "Player's"}, {UnitTier::Object, "Objects"}, {UnitTier::None, "All"}};

} // namespace

Catalogue::Catalogue()
    : Widget(Column(12)), _tabs(Add<TabPanel>("Tabs")), _search(AddField(*this, "Search", 1200)),
      _tiles(Add<ScrollView>("Tiles", Height(370), Grid(CatalogueColumns, TileSize, {10, 10})).Content) {
    _search.OnChange = [this](const std::string&) { FillTiles(); };
}

void Catalogue::AddTab(std::string_view caption, std::vector<Entry> entries) {
    _tabs.AddTab({}).Caption().SetPlainText(caption);
    _lists.push_back(std::move(entries));
}

void Catalogue::OpenFirstTab() {
    _tabs.Init([this](int, bool) { FillTiles(); });
    FillTiles();
}

void Catalogue::FillTiles() {
    _tiles.DestroyChildren();
    // The lists stand in the order of the tabs. The call to at throws when there is no list, so
    // AddTab has to come before OpenFirstTab. The search looks at the whole StringId, not at the
    // label on the tile.
    for (const Entry& entry : _lists.at(size_t(_tabs.CurrentTab())))
        if (Matches(entry.StringId, _search.Text()))
            AddTile(_tiles, entry.StringId, entry.Picture, LabelOf(entry.StringId), entry.Choose);
}

AddUnitUiPanel::AddUnitUiPanel(UiPanelGroup& group, LevelEditorManager& editor)
    : DialogPanel(group, editor, "Unit", PanelWidth), _choice(_body.Add("Choice", Row(12))),
      _catalogue(_body.Add<Catalogue>("Catalogue")) {
    for (const auto& [tier, caption] : UnitTabs) {
        std::vector<Catalogue::Entry> entries;
        for (PawnCardId unit; unit.Exists(); ++unit.Idx)
            if (tier == UnitTier::None || (unit->Tier & tier) != UnitTier::None)
                entries.push_back({unit->StringId, PictureOf(unit), [this, unit] { Choose(unit); }});
        _catalogue.AddTab(caption, std::move(entries));
    }
    AddConfirmButton("Confirm", [this] { return Confirm(); });
}

void AddUnitUiPanel::OnShow() {
    _catalogue.OpenFirstTab();
    _units = {};
    _opened = {true};
    _selectedSlot = 0;
    _withMastery = false;
    _owner = PlayerId::Two;
    _editedTool.reset();
    ShowChoice();
}

void AddUnitUiPanel::Edit(const UnitTool& tool) {
    _editedTool = tool.Id;
    _owner = tool.Owner;
    _units = tool.Slots;
    // Opens the slots that hold an active unit and turns mastery on if there is one: with slots 0
    // and 3 active, _opened becomes {true, false, false, true}. Mastery can only turn true here,
    // so it counts on the reset in OnShow.
    for (size_t slot = 1; slot < _units.size(); ++slot)
        _withMastery |= _opened[slot] = _units[slot].IsActive;
    ShowChoice();
}

void AddUnitUiPanel::Choose(PawnCardId unit) {
    // The unit goes in at level 0, so the level of the slot's earlier unit does not carry over.
    _units[_selectedSlot] = {{unit, 0}, true};
    ShowChoice();
}

int AddUnitUiPanel::MaxLevel() const {
    const auto unit = _units[_selectedSlot].Card.Card.AsUnit();
    // A slot without an active unit gives 0, which keeps "Level +" disabled at level 0.
    return unit && _units[_selectedSlot].IsActive ? unit->Get().MaxLevel : 0;
}

void AddUnitUiPanel::SwitchMastery() {
    _withMastery = !_withMastery;
    // Whether mastery is added or removed, the upper slots start shut and inactive, and the
    // selection returns to the basic slot, which stays open.
    _opened = {true};
    for (size_t slot = 1; slot < _units.size(); ++slot)
        _units[slot].IsActive = false;
    SelectSlot(0);
}

/// The elite slot and the two hollow ones rule each other out.
void AddUnitUiPanel::SelectSlot(size_t slot) {
    // With slot 1 or 2 open, a click on a shut slot 3 does nothing, and with 3 open neither 1 nor
    // 2 can be opened. A slot that is open already can still be selected, and it stays open until
    // mastery is switched or the dialog is shown again.
    const bool barred = slot == EliteSlot ? _opened[1] || _opened[2] : _opened[EliteSlot];
    if (!_opened[slot] && barred) return;
    _opened[slot] = true;
    _selectedSlot = slot;
    ShowChoice();
}

void AddUnitUiPanel::ShowChoice() {
    _choice.DestroyChildren();
    for (size_t slot = 0; slot < (_withMastery ? _units.size() : 1); ++slot) {
        const auto& [card, active] = _units[slot];
        const std::string picture = _opened[slot] ? PictureOf(active ? card.Card : CardId()) : "icon:health-normal";
        const std::string caption = active ? fmt::format("{}, level {}", SlotNames[slot], card.Level) : SlotNames[slot];
        AddTile(
            _choice, SlotNames[slot], picture, caption, [this, slot] { SelectSlot(slot); }, slot == _selectedSlot);
    }
    // The handlers keep this reference after the method returns, which works because it points
    // into a member. Selecting another slot redraws the buttons, so they then change the level of
    // that slot.
    int& level = _units[_selectedSlot].Card.Level;
    const auto changeLevel = [this, &level](int step) {
        return [this, &level, step] {
            level += step;
            ShowChoice();
        };
    };
    AddSpacer(_choice);
    Widget& options = _choice.Add("Options", Column(12));
    Widget& levels = options.Add("Levels", Row(10));
    AddButton(levels, "Level -", changeLevel(-1)).SetInteractable(level > 0);
    AddButton(levels, "Level +", changeLevel(1)).SetInteractable(level < MaxLevel());
    AddButton(levels, _withMastery ? "Remove Mastery" : "Add Mastery", [this] { SwitchMastery(); });
    Widget& owners = options.Add("Owners", Row(10));
    owners.Add<Label>("Type", "Type: ", theme::Text);
    for (const auto& [owner, name] : Owners) {
        const auto choose = [this, owner = owner] {
            _owner = owner;
            ShowChoice();
        };
        AddButton(owners, name, choose, owner == _owner ? theme::PrimaryButton : theme::Button);
    }
}

bool AddUnitUiPanel::Confirm() {
    if (!_units[0].IsActive) return Refuse("Choose a unit first");
    if (_editedTool)
        _editor.Tools.ApplyEditedUnitTool(*_editedTool, _units, _owner);
    else
        _editor.Tools.AddUnitTool(_units, _owner);
    return true;
}

AddHexUiPanel::AddHexUiPanel(UiPanelGroup& group, LevelEditorManager& editor)
    : DialogPanel(group, editor, "Special hex", PanelWidth), _rows(_body.Add("Entries", Row(12))),
      _catalogue(_body.Add<Catalogue>("Catalogue")) {
    for (const auto& [type, caption] :
         {std::pair{SpecialHexType::Field, "Fields"}, {SpecialHexType::Totem, "Totems"}}) {
        std::vector<Catalogue::Entry> entries;
        for (SpecialHexId hex; hex.Exists(); ++hex.Idx) {
            const auto choose = [this, hex] {
                _entries[_selected].Hex = hex;
                ShowEntries();
            };
            if (hex->Type == type) entries.push_back({hex->StringId, PictureOf(hex), choose});
        }
        _catalogue.AddTab(caption, std::move(entries));
    }
    AddConfirmButton("Confirm", [this] { return Confirm(); });
}

void AddHexUiPanel::OnShow() {
    _catalogue.OpenFirstTab();
    // One entry without a hex, already selected, so the first click in the catalogue fills it.
    _entries.assign(1, {});
    _selected = 0;
    _editedTool.reset();
    ShowEntries();
}

void AddHexUiPanel::Edit(const SpecialHexTool& tool) {
    _editedTool = tool.Id;
    const SpecialHexChances& chances = tool.Chances;
    const auto whole = [](float weight) { return fmt::format("{:.0f}", weight); };
    _entries.clear();
    // Index 0 of the chances stands for none and gets its own entry after the loop. Weights of 20,
    // 50 and 30 for none, A and B give the entries A 50, B 30, none 20.
    for (int k = 1; k < Count(chances.Object); ++k)
        _entries.push_back({chances.Object[k], whole(chances.Weights.WeightOf(k))});
    // An empty list gets this entry too, because _selected is 0 after OnShow and must point at
    // something.
    if (chances.CanBeNone() || _entries.empty()) _entries.push_back({std::nullopt, whole(chances.ChanceNone())});
    ShowEntries();
}

void AddHexUiPanel::ShowEntries() {
    _rows.DestroyChildren();
    const auto select = [this](size_t entry) {
        _selected = entry;
        ShowEntries();
    };
    for (size_t i = 0; i < _entries.size(); ++i) {
        const auto hex = _entries[i].Hex;
        Widget& column = _rows.Add(fmt::format("Entry{}", i), Column(6));
        MirelButton& tile =
            AddTile(column, "Choose", hex ? PictureOf(*hex) : "icon:cancel",
                    hex ? LabelOf(hex->Get().StringId) : "none", std::bind_front(select, i), i == _selected);
        auto& weight = column.Add<InputField>("Weight", Width(TileSize.x));
        weight.SetText(_entries[i].Weight);
        // The text is kept as typed, so a redraw brings it back; Confirm is what parses it.
        weight.OnChange = [this, i](const std::string& text) { _entries[i].Weight = text; };
        // The first entry has no remove button, so the list cannot become empty.
        if (i == 0) continue;
        const auto remove = [this, i, select] {
            // Erasing shifts the later entries, so the selection goes back to 0 and the redraw
            // gives the handlers their new indices.
            _entries.erase(_entries.begin() + std::ptrdiff_t(i));
            select(0);
        };
        AddCrossButton(tile, "Remove", remove, 34).PlaceAt(At(Anchor::TopRight));
    }
    if (_entries.size() >= MaxHexEntries) return;
    AddIconButton(_rows, "Add", "icon:health-normal", [this, select] {
        _entries.emplace_back();
        select(_entries.size() - 1);
    });
}

bool AddHexUiPanel::Confirm() {
    SpecialHexChances chances{{SpecialHexId()}, {}};
    std::vector<float> weights{0};
    // An entry with a hex appends to both lists, and one without sets weights[0], so a hex and its
    // weight share an index: A 50, none 20, B 30 gives {20, 50, 30}. Of several entries without a
    // hex, the last one counts.
    for (const ToolEntry& entry : _entries) {
        const auto weight = ParseInt(entry.Weight);
        if (!weight) return Refuse("A weight must be a whole number");
        (entry.Hex ? weights.emplace_back() : weights[0]) = float(*weight);
        if (entry.Hex) chances.Object.push_back(*entry.Hex);
    }
    chances.Weights = RandomIntWithWeights(weights);
    // Value 0 is none, so a highest possible value below 1 means that no hex could come up.
    if (chances.Weights.MaxPossibleValue() < 1) return Refuse("Choose a special hex and give it a weight");
    if (_editedTool)
        _editor.Tools.SpecialHexOf(*_editedTool).Chances = std::move(chances);
    else
        _editor.Tools.AddSpecialHexTool(std::move(chances));
    return true;
}

} // namespace veyrun::LevelEditor
