#pragma once

#include "game/ui/controls/mirel_button.h"

namespace veyrun {

class TooltipBox;

/// A tool of the deck builder: an emblem with its name under it, and its rules and prices after a moment's hovering.
class DeckBuilderDragButton final : public MirelButton {
public:
    /// `textId` names the tool; with "_tooltip" it explains it.
    DeckBuilderDragButton(std::string_view icon, Color light, const std::string& textId);

    /// Lit while it is being dragged.
    bool Dragging = false;

private:
    void LateUpdate() override;

    TooltipBox& _tooltip;
    Term _tooltipTerm;
    double _pointerEnterTime = 0.0;
};

} // namespace veyrun
