#pragma once

/// What the editor's panels are made of. Their texts are a designer's, and are not translated.

#include "core/editor/level_editor_manager.h"
#include "game/ui/controls/input_field.h"
#include "game/ui/controls/mirel_button.h"

namespace veyrun {
class MirelToggle;
}

namespace veyrun::LevelEditor {

class UiPanel;

/// A stack of panels. Covered panels stay in sight, but only the top one takes input.
class UiPanelGroup : public Widget {
public:
    UiPanel* CurrentPanel() const { return _stack.empty() ? nullptr : _stack.back(); }
    void PushPanel(UiPanel& panel);
    /// Only the top panel can go.
    bool PopPanel(UiPanel& panel);

private:
    std::vector<UiPanel*> _stack;
};

/// A child of its group, hidden until it is pushed.
class UiPanel : public Widget {
public:
    UiPanel(UiPanelGroup& group, LevelEditorManager& editor);

    bool IsOnTop() const { return _group.CurrentPanel() == this; }
    /// These do nothing, and say so, unless this panel is on top.
    bool Open(UiPanel& panel);
    bool Close() { return _group.PopPanel(*this); }

protected:
    friend class UiPanelGroup;

    /// Each time it is pushed.
    virtual void OnShow() {}
    virtual void OnCover() {}

    UiPanelGroup& _group;
    LevelEditorManager& _editor;
};

/// A titled panel in the middle of the screen. Its cross, or a click beside it, closes it without confirming.
class DialogPanel : public UiPanel {
public:
    DialogPanel(UiPanelGroup& group, LevelEditorManager& editor, std::string_view title, float width);

protected:
    /// The last thing to add to the body. The panel closes when `confirm` accepts what was entered.
    void AddConfirmButton(std::string_view caption, std::function<bool()> confirm);

    /// For a `confirm` to return: tells the designer why the panel stays open.
    static bool Refuse(std::string_view reason);

    Widget& _body;
};

/// Asks before what was made is lost, over the panel that asks.
class ConfirmPanel final : public DialogPanel {
public:
    ConfirmPanel(UiPanelGroup& group, LevelEditorManager& editor);

    /// `onYes` runs once this panel has closed, with the asking panel on top again. False when `asker` is covered.
    bool Ask(UiPanel& asker, std::string_view question, std::string_view yes, std::function<void()> onYes);

private:
    Label& _question;
    std::function<void()> _onYes;
};

/// A row of buttons that appears above another, and is gone after the next release of the mouse button.
class PopAndHide final : public Box {
public:
    PopAndHide();

    void OpenAbove(const Widget& anchor);

private:
    void LateUpdate() override;

    bool _armed = false;
};

/// The button is named after its caption.
MirelButton& AddButton(Widget& parent, std::string_view caption, std::function<void()> onClick,
                       const ButtonLook& look = theme::Button);
MirelButton& AddIconButton(Widget& parent, std::string name, std::string_view icon, std::function<void()> onClick,
                           float size = 52);
/// For closing and removing.
MirelButton& AddCrossButton(Widget& parent, std::string name, std::function<void()> onClick, float size = 52);
/// A picture over a caption.
MirelButton& AddTile(Widget& parent, std::string name, std::string_view picture, std::string_view caption,
                     std::function<void()> onClick, bool chosen = false);
/// In a row of its own, after its caption, which is also its name.
InputField& AddField(Widget& parent, std::string_view caption, float width = 320);
MirelToggle& AddToggle(Widget& parent, std::string_view caption);

inline constexpr glm::vec2 TileSize{140, 144};

std::string PictureOf(CardId card);
std::string PictureOf(SpecialHexId hex);
/// "hex_lumi_crystals" is "lumi crystals".
std::string LabelOf(std::string_view stringId);
/// Whether the text holds what was searched for, in any case.
bool Matches(std::string_view text, std::string_view search);

} // namespace veyrun::LevelEditor
