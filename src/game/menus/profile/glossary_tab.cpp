#include "game/menus/profile/glossary_tab.h"

#include "core/data/static_data.h"
#include "engine/canvas/scroll_view.h"
#include "engine/render/staging/video_player.h"
#include "game/menus/menu_widgets.h"
#include "game/menus/shared_menus.h"
#include "game/ui/controls/tab_panel.h"
#include "game/ui/description_preprocessor.h"
#include "game/ui/ui_scene_controller.h"

namespace veyrun {
namespace {

/// By inner tab: mechanics, abilities.
constexpr std::array TabColumns{2, 3};

std::string Paragraphs(const std::vector<std::string>& terms) {
    std::string text;
    for (const std::string& term : terms)
        text += (text.empty() ? "" : "\n\n") + DescriptionPreprocessor::GetRaw(term, MenuFactions());
    return text;
}

MirelButton& AddEntry(Widget& grid, float height, std::string_view picture, glm::vec2 pictureSize, Term name) {
    auto& entry = grid.Add<MirelButton>(fmt::format("Entry{}", grid.ChildCount()), Height(height), theme::CardButton);
    entry.Flow = Row(24).Padded({14, 0});
    entry.WithSound(ButtonKind::GlossaryButton);
    auto& image = entry.Add<Image>("Picture", Sized(pictureSize.x, pictureSize.y), picture);
    image.Fit = Fit::Cover;
    image.Mask = BoxShape::CutCorners;
    image.MaskCorner = 8;
    if (image.IsIcon()) image.Color = theme::GoldFrame;
    entry.Add<Label>("Name", Grow(), std::move(name),
                     theme::Heading.Sized(height > 100 ? 34 : 28).Colored(theme::Ivory));
    return entry;
}

} // namespace

/// The page of one mechanic, over the whole tab. It holds the gamepad's focus while it is open.
class GlossaryGameMechanicDetailsDisplay final : public Box {
public:
    GlossaryGameMechanicDetailsDisplay()
        : Box(theme::Panel, Row(48).Padded(56)), Leaf(AddComponent<GamepadNavigationLeaf>()),
          _player(Add<VideoPlayer>("Player", "", glm::ivec2(800, 600))),
          _image(Add<Image>("Picture", Sized(720, 540))) {
        Style.Fill = {theme::RaisedSlate, theme::Ink};
        AddComponent<Entrance>(glm::vec2(0));
        Leaf.AlwaysSelectable = _player.Looping = true;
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

    void Show(const GlossaryData::MechanicEntry& entry) {
        SetActive(true);
        _name->SetTerm({entry.NameLocId});
        _description->SetTerm({entry.NameLocId},
                              [terms = entry.TextLocId](const std::string&) { return Paragraphs(terms); });
        if (entry.VideoClip.empty()) return _image.SetSource(entry.Thumbnail);
        _player.SetClip(entry.VideoClip);
        _player.Play();
        _image.SetTexture(_player.Picture());
    }

private:
    void OnDisable() override {
        _player.Stop();
        SetActive(false);
    }

    VideoPlayer& _player;
    Image& _image;
    Label* _name;
    Label* _description;
};

GlossaryTab::GlossaryTab(UISceneController& controller) : TabbedGrids(controller) {
    auto& mechanics =
        Add<ScrollView>("Mechanics", Grow(), Grid(TabColumns[0], glm::vec2(Auto), {20, 16}).Padded({12, 12, 28, 12}));
    auto& abilities =
        Add<ScrollView>("Abilities", Grow(), Grid(TabColumns[1], glm::vec2(Auto), {20, 14}).Padded({12, 12, 28, 12}));
    AddMechanics(mechanics.Content);
    AddAbilities(abilities.Content);
    for (size_t tab = 0; tab < _entries.size(); ++tab)
        ConnectGrid(_entries[tab], TabColumns[tab]);

    _details = &Add<GlossaryGameMechanicDetailsDisplay>("Mechanic", Fill({-40, -24}));
    _details->OnTap([this] { HandleEscape(); });
    _tabs.AddTab(UiTerm("UI_glossary_mechanics"), &mechanics);
    _tabs.AddTab(UiTerm("UI_glossary_abilities"), &abilities);
    _tabs.Init([this](int, bool left) { _controller.TryMoveToNode(EntryNode(left)); });
}

void GlossaryTab::AddMechanics(Widget& grid) {
    for (const GlossaryData::MechanicEntry& mechanic : StaticData::Load().Glossary.Mechanics) {
        MirelButton& entry = AddEntry(grid, 148, mechanic.Thumbnail, {160, 120}, {mechanic.NameLocId});
        entry.Init([this, &entry, &mechanic] {
            _opened = &entry;
            _details->Show(mechanic);
            _controller.TryMoveToNode(&_details->Leaf);
        });
        _entries[0].push_back(&entry.Leaf());
    }
}

void GlossaryTab::AddAbilities(Widget& grid) {
    auto& tooltip = Add<MenuTooltip>("Tooltip");
    for (const GlossaryData::AbilityEntry& ability : StaticData::Load().Glossary.Abilities) {
        MirelButton& entry = AddEntry(grid, 80, ability.Icon, {52, 52}, {ability.NameLocId});
        const auto explain = [&](int) { tooltip.Show(entry, Paragraphs(ability.TextLocIds)); };
        entry.Init(0, explain, explain, [&](int) { tooltip.HideFor(entry); });
        _entries[1].push_back(&entry.Leaf());
    }
}

GamepadNavigationNode* GlossaryTab::EntryNode(bool left) {
    if (_details->IsActive()) return &_details->Leaf;
    const auto tab = size_t(_tabs.CurrentTab());
    const GamepadNavigation::Nodes& entries = _entries[tab];
    return entries.empty() ? nullptr : entries[left ? std::min(size_t(TabColumns[tab]), entries.size()) - 1 : 0];
}

bool GlossaryTab::HandleEscape() {
    if (!_details->IsActive()) return false;
    _details->SetActive(false);
    _controller.TryMoveToNode(*_opened);
    return true;
}

void GlossaryTab::UpdateGamepadInput(GamepadInputActions& input) {
    if (!_details->IsActive())
        TabbedGrids::UpdateGamepadInput(input);
    else if (input.Confirm.ConsumePress())
        HandleEscape();
}

} // namespace veyrun
