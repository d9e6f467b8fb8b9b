#pragma once

#include "core/commands/display/presenters.h"
#include "game/ui/theme.h"

namespace veyrun {

class UIManager;

/// Shows each played card for a moment, as a tile that drifts away and shrinks.
class CardHistoryPresenter : public Widget, public ICardHistoryPresenter {
public:
    explicit CardHistoryPresenter(UIManager& ui) : _ui(ui) {}

    void Push(const CardPtr& card) override;
    void Clear() override { DestroyChildren(); }
    int NumSlots() const override { return 5; }

private:
    UIManager& _ui;
};

} // namespace veyrun
