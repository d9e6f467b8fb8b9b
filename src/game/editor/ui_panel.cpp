/*
 * Keeps the editor's panels as a stack, gives the dialogs their common frame and makes the small
 * controls that the panels share. Opening pushes a panel over the current one, which stops being
 * interactive, and then calls its OnShow; closing works for the top panel alone and makes the one
 * beneath interactive again. A confirm handler returns true to close its dialog and false to keep
 * it open, so a handler that first asks the user returns false and leaves the rest to a callback.
 */
#include "game/editor/ui_panel.h"

#include "base/log.h"
#include "base/strings.h"
#include "core/data/static_data.h"
#include "game/presentation/pictures.h"
#include "game/ui/controls/mirel_toggle.h"

namespace veyrun::LevelEditor {
namespace {

Widget& AddFrame(UiPanel& panel, std::string_view title, float width) {
    panel.Add<Box>("Background", Fill(), theme::Scrim).OnTap([&panel] { panel.Close(); });
    Box& frame = AddPanel(panel, "Frame", At(Anchor::Center).Width(width));
    frame.AddComponent<Entrance>();
    Widget& header = frame.Add("Header", Row());
    header.Add<Label>("Title", Grow(), title, theme::Heading);
    AddCrossButton(header, "Close", [&panel] { panel.Close(); });
    AddDivider(frame);
    return frame;
}

} // namespace

void UiPanelGroup::PushPanel(UiPanel& panel) {
    if (UiPanel* covered = CurrentPanel()) {
        covered->Interactive = false;
        covered->OnCover();
    }
    _stack.push_back(&panel);
    panel.MoveToFront();
    panel.SetActive(true);
    // OnShow comes last, so it finds the panel active and on top, and whoever opened the panel can
    // still adjust the fresh state afterwards.
    panel.OnShow();
}

bool UiPanelGroup::PopPanel(UiPanel& panel) {
    if (!panel.IsOnTop()) return false;
    panel.SetActive(false);
    _stack.pop_back();
    // The revealed panel gets no OnShow call, so whoever changed its data meanwhile must refresh
    // it.
    if (UiPanel* revealed = CurrentPanel()) revealed->Interactive = true;
    return true;
}

UiPanel::UiPanel(UiPanelGroup& group, LevelEditorManager& editor) : _group(group), _editor(editor) {
    Place = Fill();
    SetActive(false);
}

bool UiPanel::Open(UiPanel& panel) {
    if (!IsOnTop()) return false;
    _group.PushPanel(panel);
    return true;
}

DialogPanel::DialogPanel(UiPanelGroup& group, LevelEditorManager& editor, std::string_view title, float width)
    : UiPanel(group, editor), _body(AddFrame(*this, title, width)) {}

void DialogPanel::AddConfirmButton(std::string_view caption, std::function<bool()> confirm) {
    const auto onClick = [this, confirm = std::move(confirm)] {
        if (confirm()) Close();
    };
    MirelButton& button = AddButton(_body, caption, onClick, theme::PrimaryButton);
    // The name is the same whatever the caption, because ConfirmPanel::Ask looks the button up by
    // it.
    button.Name = "Confirm";
    button.Place = button.Place.AtLeast(260, 60).Aligned(Align::Center);
}

bool DialogPanel::Refuse(std::string_view reason) {
    // The scene's notice repeats what is logged, which is how the user gets to read the reason.
    // The false result lets a confirm handler return this call directly and keep its dialog open.
    LogWarning("{}", reason);
    return false;
}

ConfirmPanel::ConfirmPanel(UiPanelGroup& group, LevelEditorManager& editor)
    : DialogPanel(group, editor, "Are you sure?", 760), _question(_body.Add<Label>("Question", theme::Text)) {
    AddConfirmButton("Yes", [this] {
        // The asker may close itself in its answer, which it can do only when it is on top again.
        auto onYes = std::exchange(_onYes, {});
        Close();
        if (onYes) onYes();
        // The panel has closed already. With true it would be closed a second time, which would
        // shut a new question that the answer had just asked.
        return false;
    });
}

bool ConfirmPanel::Ask(UiPanel& asker, std::string_view question, std::string_view yes, std::function<void()> onYes) {
    if (!asker.Open(*this)) return false;
    _question.SetPlainText(question);
    _body.Find<MirelButton>("Confirm")->Caption().SetPlainText(yes);
    _onYes = std::move(onYes);
    return true;
}

PopAndHide::PopAndHide() : Box(theme::Panel) {
    Place = At(Anchor::TopLeft).Pivoted(Anchor::BottomLeft);
    Flow = Row(10).Padded(12);
    Layer = theme::ListLayer;
    SetActive(false);
}

void PopAndHide::OpenAbove(const Widget& anchor) {
    // The pivot is the bottom left corner, so the box ends 12 above the anchor: an anchor whose
    // Min is (300, 500) puts that corner at (300, 488).
    Place.Offset = anchor.CanvasRect().Min - glm::vec2(0, 12);
    _armed = false;
    SetActive(true);
}

void PopAndHide::LateUpdate() {
    // The first pass after opening only arms the box, so a release in that same pass, such as that
    // of the opening click, does not hide it. From the next pass on, a left release anywhere does.
    if (std::exchange(_armed, true) && GetInput().Pointer.WasReleased(MouseButton::Left)) SetActive(false);
}

MirelButton& AddButton(Widget& parent, std::string_view caption, std::function<void()> onClick,
                       const ButtonLook& look) {
    auto& button = parent.Add<MirelButton>(std::string(caption), Term(), look);
    button.Place.MinSize = {64, 52};
    button.Caption().SetPlainText(caption);
    return button.Init(std::move(onClick));
}

MirelButton& AddIconButton(Widget& parent, std::string name, std::string_view icon, std::function<void()> onClick,
                           float size) {
    auto& button = parent.Add<MirelButton>(std::move(name), icon);
    button.Place = Sized(size);
    button.Glyph().Place = Sized(size / 2);
    return button.Init(std::move(onClick));
}

MirelButton& AddCrossButton(Widget& parent, std::string name, std::function<void()> onClick, float size) {
    MirelButton& button = AddIconButton(parent, std::move(name), "icon:health-normal", std::move(onClick), size);
    // The icon that the add buttons show upright becomes a cross when turned by 45 degrees.
    button.Glyph().Angle = 45;
    return button;
}

MirelButton& AddTile(Widget& parent, std::string name, std::string_view picture, std::string_view caption,
                     std::function<void()> onClick, bool chosen) {
    auto& tile = parent.Add<MirelButton>(std::move(name), Sized(TileSize.x, TileSize.y),
                                         chosen ? theme::ChosenButton : theme::CardButton);
    tile.Flow = Column(2).Padded(6).Centered();
    const bool isIcon = picture.starts_with("icon:");
    // An icon takes 60 plus a margin of 10 on either side, 80 in all like a picture, so the
    // captions of both kinds line up.
    tile.Add<Image>("Picture", isIcon ? Sized(60).Margins(10) : Sized(80), picture, isIcon ? theme::Gold : Color());
    tile.Add<Label>("Caption", Sized(TileSize.x - 12, 50), theme::Text.Sized(20).ShrinkingTo(16).Centered())
        .SetPlainText(caption);
    return tile.Init(std::move(onClick));
}

InputField& AddField(Widget& parent, std::string_view caption, float width) {
    Widget& row = parent.Add("Field", Row(16));
    row.Add<Label>("Caption", Grow(), caption, theme::Text);
    // The field sits directly in the row, which ShrinesPanel relies on when it adds a picture
    // through the field's parent.
    return row.Add<InputField>(std::string(caption), Width(width));
}

MirelToggle& AddToggle(Widget& parent, std::string_view caption) {
    auto& toggle = parent.Add<MirelToggle>(std::string(caption), Aligned(Align::Start), Term());
    toggle.Caption().SetPlainText(caption);
    return toggle.Init(false, [](bool) {});
}

std::string PictureOf(CardId card) {
    return card.IsValid() ? ItemPicture(card) : "icon:help";
}

std::string PictureOf(SpecialHexId hex) {
    const std::string& model = hex->Prefab.empty() ? hex->ReplacementHexPrefab : hex->Prefab;
    return model.starts_with("model:") ? ReplaceAll(model, "model:", "figure:") : "icon:hexagonal-nut";
}

std::string LabelOf(std::string_view stringId) {
    // Drops everything up to the first underscore: "field_ice_wall" becomes "ice wall". Without an
    // underscore, npos + 1 is 0 and the whole id stays.
    return ReplaceAll(stringId.substr(stringId.find('_') + 1), "_", " ");
}

bool Matches(std::string_view text, std::string_view search) {
    // Upper and lower case count as the same, and a blank search matches every text, as an empty
    // string is found at position 0.
    return ToLower(text).find(ToLower(Trim(search))) != std::string::npos;
}

} // namespace veyrun::LevelEditor
