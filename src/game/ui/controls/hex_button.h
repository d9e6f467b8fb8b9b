#pragma once

#include <functional>
#include <span>
#include <string_view>

#include "base/flags.h"
#include "game/ui/gamepad/navigation.h"
#include "game/ui/theme.h"

namespace veyrun {

enum class FrameType : int;
struct LeveledCardId;

enum class HexStatus {
    /// Passes every mask.
    None = 0,
    Available = 1,
    Unavailable = 2,
    Locked = 4,
    Shattered = 16,
    Exhausted = 32,
    Unstable = 64,
    UnavailableHand = 128,
    UnstableUnavailableHand = 256,
    Empty = 512,
    /// As a mask: every status but `Locked` and `Empty`.
    Default = 499,
};
VEYRUN_FLAGS(HexStatus)

/// A size for a regular hexagon of that height.
inline glm::vec2 HexSize(float height) {
    return {std::round(height * HexagonAspect), height};
}

/// The hexagonal tile of every card, skill, orb, achievement and tool. Inside a button that takes the pointer itself,
/// switch its `Interactive` off. Children are drawn over it; those of `Face` also grow with it under the pointer.
class HexButton : public Widget, public INavigable {
public:
    using Status = HexStatus;
    /// Receives the control's id.
    using Callback = std::function<void(int id)>;

    /// Name the callbacks that are needed: `{.OnClick = pick, .ClickReactMask = Status::Available}`. An event fires
    /// only while the tile's status is within its mask.
    struct CallbackSet {
        Callback OnClick, OnSetOff, OnMouseEnter, OnMouseExit, OnBeginDrag, OnEndDrag, OnPointerDown;
        Status ClickReactMask = Status::Default;
        Status MouseOverReactMask = Status::Default;
        Status DragReactMask = Status::Default;
        Status HighlightMask = Status::Default;

        static CallbackSet Noop();
    };

    explicit HexButton(float height = 150.0f);

    Widget& Face;
    engine::Image& Icon;
    /// The light behind the picture: a school's or faction's colour.
    Color Accent = Color::Hex(0x3f9a6a);
    float GlowOpacity = 1.0f;

    static bool CheckMask(Status status, Status mask) { return (status & ~mask) == Status::None; }
    /// Tile i shows card i; the tiles left over are locked.
    static void ShowCards(std::span<const LeveledCardId> cards, std::span<HexButton* const> buttons,
                          const CallbackSet& callbacks);

    /// `sprite` is the address of an icon or a picture.
    void Show(int id, std::string_view sprite, Status status, CallbackSet callbacks, bool glow = true);
    void ShowLocked();
    void ShowEmpty();
    void Hide() { SetActive(false); }
    void SetStatus(Status status);
    Status GetStatus() const { return _status; }

    void Highlight(bool on);
    void HighlightSelected(bool on);
    /// Rings the tile in the frame's colour; `None` takes the ring off.
    void UpgradedHighlight(FrameType frame);
    /// Shows that node for a selection from now on, in place of the tile's own ring.
    void SetSelectedHighlight(Node& highlight);
    bool IsHighlightedSelected() const { return _selected; }
    /// Pointed at or lit from outside; a selected hexagon keeps what it had when it was selected.
    bool IsHighlighted() const { return _highlighted; }
    bool IsGlowing() const { return _glow; }

    /// Made on first use: a tile that is never linked stays out of automatic navigation.
    GamepadNavigationLeaf& Leaf();
    bool NavigationSelectable() const override { return _status == Status::Available && IsActiveInTree(); }
    void OnGamepadSelected(bool selected) override;

protected:
    void LateUpdate() override;
    void OnDisable() override;
    bool Contains(glm::vec2 localPoint) const override;

private:
    void SetCallbacks(CallbackSet callbacks);
    void ShowBlank(bool locked);
    void SetHovered(bool hovered);
    void Raise(const Callback& callback, Status mask) const;
    void RefreshHighlights();
    void DrawGround(Painter& painter, const Rect& area) const;
    void DrawFrame(Painter& painter, const Rect& area) const;

    CallbackSet _callbacks = CallbackSet::Noop();
    int _id = 0;
    Status _status = Status::Empty;
    /// The last status that has a look of its own.
    Status _look = Status::Empty;
    bool _glow = false;
    bool _mouseHighlight = false;
    bool _externalHighlight = false;
    bool _highlighted = false;
    bool _selected = false;
    Color _upgradeRing = Transparent;
    Handle<Node> _selectedHighlight;
    float _highlightFade = 0.0f;
    float _selectedFade = 0.0f;
};

/// Calls a copy, if there is anything to call: callbacks often rebind the very control that raised them.
template <class Signature, class... Args>
void InvokeCopy(std::function<Signature> callback, Args... args) {
    if (callback) callback(args...);
}

} // namespace veyrun
