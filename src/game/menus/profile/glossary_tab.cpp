/*
 * Fills the glossary tab from static data: a grid of mechanics, whose tiles open a page over the
 * whole tab, and a grid of abilities, which share one tooltip. The tab's constructor registers
 * both panels, lets them build their entries, links the entries' leaves for the gamepad and
 * selects the mechanics last, because the tab callback relies on what those steps create. A pick
 * travels as an index from an entry's callback to its panel, which uses it for both the data and
 * the widget. While a mechanic's page is open, it decides where the focus goes and what Confirm
 * does.
 */
#include "game/menus/profile/glossary_tab.h"

#include "core/data/static_data.h"
#include "engine/canvas/scroll_view.h"
#include "engine/input/input.h"
#include "engine/render/staging/video_player.h"
#include "game/menus/menu_widgets.h"
#include "game/menus/shared_menus.h"
#include "game/ui/controls/tab_panel.h"
#include "game/ui/description_preprocessor.h"
#include "game/ui/ui_scene_controller.h"
#include "game/ui/ui_utility.h"

namespace veyrun {
namespace {

const TextStyle EntryName = theme::Heading.Colored(theme::Ivory);

// Gives both kinds of entry their common look: the picture first, then the name in the space that
// is left. Each call adds another label, so an entry may go through here once only.
MirelButton& Decorate(MirelButton& entry, Image& picture, std::string_view source, glm::vec2 size, Term name,
                      float nameSize) {
    entry.Flow = Row(24).Padded({14, 0});
    entry.WithSound(ButtonKind::GlossaryButton);
    picture.PlaceAt(Sized(size.x, size.y));
    picture.SetSource(source);
    picture.Fit = Fit::Cover;
    picture.Mask = BoxShape::CutCorners;
    picture.MaskCorner = 8;
    if (picture.IsIcon()) picture.Color = theme::GoldFrame;
    entry.Add<Label>("Name", Grow(), std::move(name), EntryName.Sized(nameSize));
    return entry;
}

ScrollView& AddGrid(Widget& panel, int columns, float rowGap) {
    return panel.Add<ScrollView>("Grid", Grow(), Grid(columns, glm::vec2(Auto), {20, rowGap}).Padded({12, 12, 28, 12}));
}

} // namespace

/// One ability of the glossary: its name, and its texts in the tooltip while it is pointed at or focused.
class GlossaryAbilityEntry final : public MirelButton {
public:
    explicit GlossaryAbilityEntry(const ButtonLook& look) : MirelButton(look), _icon(Add<Image>("Picture")) {
        Place = Height(80);
    }

    void Init(const GlossaryData::AbilityEntry& entry, int idx, HexButton::CallbackSet callbacks) {
        _entryIdx = idx;
        _callbackSet = callbacks;
        Decorate(*this, _icon, entry.Icon, {52, 52}, {entry.NameLocId}, 28);
        MirelButton::Init(idx, std::move(callbacks));
    }

private:
    Image& _icon;
    int _entryIdx = 0;
    HexButton::CallbackSet _callbackSet;
};

/// An ability's texts, one block to a text, at a fixed offset from the entry that it explains.
class GlossaryAbilityEntryTooltip final : public Box {
public:
    // `blocks` is the most texts the tooltip can show: Show() fills the labels made here and adds
    // none, so further texts would be left out. The panel passes the largest number that any
    // ability has.
    explicit GlossaryAbilityEntryTooltip(size_t blocks) : Box(theme::Panel, Column(10).Padded({20, 14})) {
        Style.Frame = theme::GoldFrame;
        Style.FrameWidth = 2;
        Style.Corner = 10;
        Layer = theme::TooltipLayer;
        // The tooltip hangs over the grid. If it took the pointer there, it could end the very
        // hover that shows it.
        Interactive = false;
        // The pivot is the bottom edge, so a longer text grows upwards, away from the entry. An
        // entry is 80 high, which puts its top 40 above its centre; an offset of 52 leaves a gap
        // of 12.
        PlaceAt(At(Anchor::TopLeft, _offset).Pivoted(Anchor::Bottom).AtMost(480));
        for (size_t j = 0; j < blocks; ++j)
            _texts.push_back(&Add(fmt::format("Block{}", j), Stack()).Add<Label>("Text", theme::Text.Sized(22)));
        AddComponent<Entrance>(glm::vec2(0));
        AddComponent<KeepOnScreen>();
        SetActive(false);
    }

    void Show(const GlossaryData::AbilityEntry& entry, Widget& at) {
        // Kept for Update(), which must not mistake the tap that opened the tooltip for the touch
        // that closes it.
        _shownInFrame = Time().Frame;
        // The handle is checked on each call, so an entry that has been destroyed yields a fixed
        // point instead of a dangling reference.
        Follows = [target = Handle<Widget>(at)] { return target ? target->CanvasCenter() : glm::vec2(-1000); };
        for (size_t j = 0; j < _texts.size(); ++j) {
            // The whole block is switched, not just its label, so an unused one takes no place in
            // the column. With three blocks and an ability of one text, block 0 is filled and
            // blocks 1 and 2 are turned off.
            Node& block = *_texts[j]->Parent();
            block.SetActive(j < entry.TextLocIds.size());
            if (j < entry.TextLocIds.size())
                _texts[j]->SetText(DescriptionPreprocessor::GetRaw(entry.TextLocIds[j], MenuFactions()));
        }
        SetActive(true);
    }
    void Hide() { SetActive(false); }
    /// A finger leaves the entry as soon as it is lifted: after a tap the tooltip stays until the next touch.
    void HideOnExit() {
        if (!GetInput().Pointer.IsTouch) Hide();
    }

private:
    void Update() override {
        const Pointer& pointer = GetInput().Pointer;
        // Both orders of events work. If the entry called Show() earlier in this frame, the frame
        // numbers match and the tooltip stays; if it does so after this Update(), Show() turns the
        // tooltip on again.
        if (pointer.IsTouch && pointer.WasPressed(MouseButton::Left) && _shownInFrame != Time().Frame) Hide();
    }
    // Clears the tooltip's own active flag when something else disables it, so that it does not
    // come back with the panel while nothing is pointed at.
    void OnDisable() override { Hide(); }

    uint64_t _shownInFrame = 0;
    /// From the entry's centre to the tooltip's bottom edge: just above the entry.
    const glm::vec2 _offset{0, -52};
    std::vector<Label*> _texts;
};

/// The grid of abilities, three to a row, over one shared tooltip.
class GlossaryAbilityPanel final : public Widget {
public:
    static constexpr int Columns = 3;

    // The abilities are held by reference, so the static data must outlive the panel. The tooltip
    // is sized for the ability with the most texts: for abilities of 1, 3 and 2 texts it gets 3
    // blocks, and with no abilities at all it still gets 1.
    GlossaryAbilityPanel() : Widget(Stack()), _data(StaticData::Load().Glossary.Abilities) {
        size_t blocks = 1;
        for (const GlossaryData::AbilityEntry& ability : _data)
            blocks = std::max(blocks, ability.TextLocIds.size());
        _tooltip = &Add<GlossaryAbilityEntryTooltip>("Tooltip", blocks);
    }

    void Init() {
        ScrollView& grid = AddGrid(*this, Columns, 14);
        auto& group = AddComponent<GamepadNavigationGroup>();
        for (size_t idx = 0; idx < _data.size(); ++idx) {
            auto& entry = grid.Content.Add<GlossaryAbilityEntry>(fmt::format("Entry{}", idx), theme::CardButton);
            entry.Init(_data[idx], int(idx),
                       {.OnMouseEnter = [this](int i) { OnPointerEnter(i); },
                        .OnMouseExit = [this](int i) { OnPointerExit(i); }});
            group.Add(entry.Leaf());
            // An entry's position here equals its ability's position in `_data`. OnPointerEnter()
            // indexes both with the same number, so leaving out an ability in this loop would make
            // the two disagree.
            _displays.push_back(&entry);
        }
        _tooltip->Hide();
    }

    void Show(bool value) { SetActive(value); }
    GamepadNavigation::Nodes Leaves() const { return GamepadNavigation::LeavesOf(_displays); }

    void OnPointerEnter(int idx) {
        _displayedInTooltip = idx;
        _tooltip->Show(_data[size_t(idx)], *_displays[size_t(idx)]);
    }
    // Another entry may have taken the tooltip over already.
    void OnPointerExit(int idx) {
        // When the pointer goes from entry 3 to entry 4 and the enter event comes first,
        // `_displayedInTooltip` is already 4; the exit of 3 is then ignored and the tooltip of 4
        // stays.
        if (idx == _displayedInTooltip) _tooltip->HideOnExit();
    }

    // Null when there are no abilities. Otherwise the entry is in the first row: the first one, or
    // the last when coming from the right. With 5 abilities that is min(3, 5) - 1 = 2, and with 2
    // abilities it is 1.
    GamepadNavigationNode* DefaultNavigationNode(bool left) {
        if (_displays.empty()) return nullptr;
        return &_displays[left ? std::min<size_t>(Columns, _displays.size()) - 1 : 0]->Leaf();
    }

private:
    const std::vector<GlossaryData::AbilityEntry>& _data;
    GlossaryAbilityEntryTooltip* _tooltip;
    std::vector<GlossaryAbilityEntry*> _displays;
    // -1 until an entry is first pointed at. Hiding the tooltip does not reset it, so it names the
    // last entry shown and does not tell whether the tooltip is visible.
    int _displayedInTooltip = -1;
};

/// A mechanic's tile. The gamepad's focus lights it and pages the grid to it; the pointer only lights it.
class GlossaryGameMechanicEntry final : public MirelButton {
public:
    explicit GlossaryGameMechanicEntry(const ButtonLook& look)
        : MirelButton(look), _imageDisplay(Add<Image>("Picture")),
          _highlight(Add<Box>("Highlight", Fill(), BoxStyle{.Frame = theme::BrightGold, .FrameWidth = 2})) {
        Place = Height(148);
        _highlight.Interactive = false;
        _highlight.SetActive(false);
        On(PointerEvent::Enter, [this] { SetHighlight(true); });
        // A tile that has the gamepad's focus stays lit when the pointer leaves it.
        On(PointerEvent::Exit, [this] { SetHighlight(IsSelected()); });
    }

    void Init(const GlossaryData::MechanicEntry& entry, int idx, std::function<void(int)> onClick,
              std::function<void(int)> onMouseEnter) {
        _entry = &entry;
        _onMouseEnter = std::move(onMouseEnter);
        Decorate(*this, _imageDisplay, entry.Thumbnail, {160, 120}, {entry.NameLocId}, 34);
        // Must follow Decorate(), which tints an icon gold. SetHighlight() switches between the
        // two colours of this class, so the tile has to start from the dim one.
        _imageDisplay.Color = _defaultMaterial;
        MirelButton::Init(idx, std::move(onClick));
    }

    void OnGamepadSelected(bool selected) override {
        // Read before the base call, which may change the selection. A repeated call with the same
        // value ends below, so it neither resets the highlight nor pages the grid again.
        const bool changed = selected != IsSelected();
        MirelButton::OnGamepadSelected(selected);
        if (!changed) return;
        SetHighlight(selected);
        if (selected) InvokeCopy(_onMouseEnter, Id());
    }

private:
    void SetHighlight(bool on) {
        _highlight.SetActive(on);
        _imageDisplay.Color = on ? _highlightedMaterial : _defaultMaterial;
    }

    Image& _imageDisplay;
    Box& _highlight;
    /// A little dimmer than the lit picture.
    const Gradient _defaultMaterial = Color::Hex(0xDCDCDC);
    const Gradient _highlightedMaterial = Color();
    const GlossaryData::MechanicEntry* _entry = nullptr;
    std::function<void(int)> _onMouseEnter;
};

/// The page of one mechanic, over the whole tab. It holds the gamepad's focus while it is open.
class GlossaryGameMechanicDetailsDisplay final : public Box {
public:
    GlossaryGameMechanicDetailsDisplay()
        : Box(theme::Panel, Row(48).Padded(56)), Leaf(AddComponent<GamepadNavigationLeaf>()),
          _image(Add<Image>("Picture", Sized(ImageSize.x, ImageSize.y))) {
        Style.Fill = {theme::RaisedSlate, theme::Ink};
        AddComponent<Entrance>(glm::vec2(0));
        Leaf.AlwaysSelectable = true;
        _image.Fit = Fit::Cover;
        _image.Mask = BoxShape::CutCorners;
        _image.MaskCorner = 16;
        Widget& column = Add("Column", Grow(), Column(20));
        _name = &AddMenuTitle(column, {});
        _description = &column.Add<Label>("Description", theme::Text.Sized(27));
        column.Add<Label>("Hint", UiTerm("UI_glossary_close"), theme::Quiet.Italicized());
        SetActive(false);
    }

    GamepadNavigationLeaf& Leaf;

    // Called from Show() and not from the constructor, so no video player exists until a page is
    // first opened. Without the flag each opening would add one more player and one more tap
    // handler.
    void Init() {
        if (std::exchange(_initialized, true)) return;
        // The film is drawn at the size of the picture that shows it.
        _videoPlayer = &Add<VideoPlayer>("Player", "", glm::ivec2(ImageSize));
        _videoPlayer->Looping = true;
        _videoTarget = _videoPlayer->Picture();
        OnTap([this] { SetActive(false); });
    }

    // Whatever was playing is stopped before the new entry is looked at. An entry without a clip
    // therefore shows its thumbnail over a stopped player, and one with a clip sets it before
    // playing.
    void Show(const GlossaryData::MechanicEntry& entry) {
        SetActive(true);
        Init();
        // Black, so that no frame of the film shown before can appear in this one's place.
        _videoPlayer->Stop();
        _name->SetTerm({entry.NameLocId});
        // The callback ignores the string it is handed, the translated name, and returns the body
        // built from the text terms. It holds its own copy of those terms and so does not depend
        // on `entry` staying alive.
        _description->SetTerm({entry.NameLocId},
                              [terms = entry.TextLocId](const std::string&) { return Paragraphs(terms); });
        if (entry.VideoClip.empty()) return _image.SetSource(entry.Thumbnail);
        _videoPlayer->SetClip(entry.VideoClip);
        // The texture was taken from the player once, in Init(). The picture has to be pointed
        // back at it here, because an entry without a film may have put a thumbnail in its place.
        _image.SetTexture(_videoTarget);
        _videoPlayer->Play();
    }

private:
    // The same 4:3 shape as the 160 by 120 picture on the tile, so a thumbnail is cropped alike in
    // both places.
    static constexpr glm::vec2 ImageSize{720, 540};

    // The break goes before a text only when something is already written: three terms give two
    // breaks, one term gives none, and an empty list gives an empty string.
    static std::string Paragraphs(const std::vector<std::string>& terms) {
        std::string text;
        for (const std::string& term : terms)
            text += (text.empty() ? "" : "\n\n") + DescriptionPreprocessor::GetRaw(term, MenuFactions());
        return text;
    }

    // The player is null until the first Show(), and the constructor already disables the page
    // before that. Clearing the flag here keeps the page closed when the tab around it is shown
    // again.
    void OnDisable() override {
        if (_videoPlayer) _videoPlayer->Stop();
        SetActive(false);
    }

    Image& _image;
    Label* _name;
    Label* _description;
    VideoPlayer* _videoPlayer = nullptr;
    TexturePtr _videoTarget;
    bool _initialized = false;
};

/// The grid of mechanics, two to a row, paged four rows at a time, and the page of the one chosen.
class GlossaryGameMechanicsPanel final : public Widget {
public:
    static constexpr int Columns = 2;
    static constexpr int VisibleRows = 4;

    GlossaryGameMechanicsPanel() : Widget(Stack()), _data(StaticData::Load().Glossary.Mechanics) {}

    /// The details go on `detailsParent`, so that they cover the whole tab.
    void Init(Widget& detailsParent, UISceneController& controller) {
        _controller = &controller;
        _gridRect = &AddGrid(*this, Columns, 16);
        _gridRect->AddComponent<ScrollsByRows>();
        auto& group = AddComponent<GamepadNavigationGroup>();
        for (size_t idx = 0; idx < _data.size(); ++idx) {
            auto& entry =
                _gridRect->Content.Add<GlossaryGameMechanicEntry>(fmt::format("Entry{}", idx), theme::CardButton);
            entry.Init(
                _data[idx], int(idx), [this](int i) { OnClick(i); }, [this](int i) { OnMouseEnter(i); });
            group.Add(entry.Leaf());
            _displays.push_back(&entry);
        }
        // DetailsShown(), DetailsLeaf(), OnClick() and HandleEscape() follow this pointer without
        // a check, so Init() must have run before any of them.
        _detailsDisplay = &detailsParent.Add<GlossaryGameMechanicDetailsDisplay>("Mechanic", Fill({-40, -24}));
    }

    void Show(bool value) { SetActive(value); }
    GamepadNavigation::Nodes Leaves() const { return GamepadNavigation::LeavesOf(_displays); }
    bool DetailsShown() const { return _detailsDisplay->IsActive(); }
    GamepadNavigationNode& DetailsLeaf() { return _detailsDisplay->Leaf; }

    // The page is switched on before the focus is sent to its leaf, and the index is kept so that
    // HandleEscape() can send the focus back to the same tile.
    void OnClick(int idx) {
        _opened = idx;
        _detailsDisplay->Show(_data[size_t(idx)]);
        _controller->TryMoveToNode(&_detailsDisplay->Leaf);
    }

    // The old index is passed on before it is overwritten, so the helper sees both ends of the
    // move: going from tile 7 to tile 9 it gets 9 and 7. The first move counts as coming from tile
    // 0.
    void OnMouseEnter(int idx) {
        UiUtility::EnsureElementVisibility(*_gridRect, idx, _prevIdx, VisibleRows, int(_displays.size()));
        _prevIdx = idx;
    }

    // False means that no page was open and the key is still unused. Otherwise the page closes
    // first, and then the focus returns to the tile that opened it.
    bool HandleEscape() {
        if (!DetailsShown()) return false;
        _detailsDisplay->SetActive(false);
        _controller->TryMoveToNode(*_displays[size_t(_opened)]);
        return true;
    }

    GamepadNavigationNode* DefaultNavigationNode(bool left) {
        if (_displays.empty()) return nullptr;
        return &_displays[left ? std::min<size_t>(Columns, _displays.size()) - 1 : 0]->Leaf();
    }

private:
    const std::vector<GlossaryData::MechanicEntry>& _data;
    UISceneController* _controller = nullptr;
    GlossaryGameMechanicDetailsDisplay* _detailsDisplay = nullptr;
    ScrollView* _gridRect = nullptr;
    std::vector<GlossaryGameMechanicEntry*> _displays;
    int _prevIdx = 0;
    /// The entry whose page is open.
    int _opened = 0;
};

GlossaryTab::GlossaryTab(UISceneController& controller)
    : TabbedGrids(controller), _mechanicsTab(Add<GlossaryGameMechanicsPanel>("Mechanics", Grow())),
      _abilitiesTab(Add<GlossaryAbilityPanel>("Abilities", Grow())) {
    // The tabs must be added in the order of the Tab enum, since CurrentTab() is cast to it: the
    // first is 0, Mechanics, and the second is 1, Abilities.
    _tabs.AddTab(UiTerm("UI_glossary_mechanics"), &_mechanicsTab);
    _tabs.AddTab(UiTerm("UI_glossary_abilities"), &_abilitiesTab);
    _tabs.Init([this](int tab, bool left) { OnSwitchTab(tab, left); });
    // Both panels make their entries in Init(), so these calls come before ConnectGrid(); until
    // then Leaves() has nothing to link.
    _abilitiesTab.Init();
    _mechanicsTab.Init(*this, controller);
    ConnectGrid(_mechanicsTab.Leaves(), GlossaryGameMechanicsPanel::Columns);
    ConnectGrid(_abilitiesTab.Leaves(), GlossaryAbilityPanel::Columns);
    // Comes last because the callback given to Init() ends in DetailsShown(), which needs the page
    // that the mechanics panel has created by now.
    _tabs.SwitchTab(int(Tab::Mechanics));
}

// The tab's number is not needed: DefaultNavigationNode() asks CurrentTab() itself, which must
// already give the new tab when this is called.
void GlossaryTab::OnSwitchTab(int, bool left) {
    _controller.TryMoveToNode(DefaultNavigationNode(left));
}

GamepadNavigationNode* GlossaryTab::DefaultNavigationNode(bool left) {
    // Tested before the current tab, so the focus cannot land on a tile that the open page covers.
    if (_mechanicsTab.DetailsShown()) return &_mechanicsTab.DetailsLeaf();
    return Tab(_tabs.CurrentTab()) == Tab::Mechanics ? _mechanicsTab.DefaultNavigationNode(left)
                                                     : _abilitiesTab.DefaultNavigationNode(left);
}

bool GlossaryTab::HandleEscape() {
    return Tab(_tabs.CurrentTab()) == Tab::Mechanics && _mechanicsTab.HandleEscape();
}

// The open page holds the focus, so Confirm closes it as a tap on it does.
void GlossaryTab::UpdateGamepadInput(GamepadInputActions& input) {
    // The base class is left out while a page is open, so its two buttons cannot switch tabs
    // underneath.
    if (!_mechanicsTab.DetailsShown())
        TabbedGrids::UpdateGamepadInput(input);
    else if (input.Confirm.ConsumePress())
        HandleEscape();
}

} // namespace veyrun
