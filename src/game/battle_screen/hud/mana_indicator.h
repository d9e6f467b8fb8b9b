#pragma once

#include "game/ui/theme.h"

#include <optional>
#include <vector>

namespace veyrun {

class ManaSlot : public Widget {
public:
    enum class Status { Unavailable, Used, Available, PredictedUsed };

    explicit ManaSlot(Color color) : _color(color) {}

    Status State = Status::Unavailable;

private:
    void Update() override;
    void Draw(Painter& painter) override;

    Color _color;
    float _light = 0;
};

/// The human player's mana, live from the displayed state, and Vuzo's embers.
class ManaIndicator : public Widget {
public:
    ManaIndicator();

    void Init(int startSlots, int maxSlots);
    void UpdateStatus(int mana, int predictedMana, int manaSlots, int embers);
    /// Marks the slots that would be spent if only `mana` were left.
    void ShowPrediction(int mana) { _predictedMana = mana; }
    void ClearPrediction() { _predictedMana.reset(); }
    /// Makes the number swell for a moment.
    void Animate();
    const std::vector<ManaSlot*>& Slots() const { return _slots; }

private:
    void LateUpdate() override;

    Box& _badge;
    Label& _mana;
    Widget& _slotRow;
    Box& _emberRoot;
    Label& _emberCounter;
    std::vector<ManaSlot*> _slots;
    std::optional<int> _predictedMana;
};

} // namespace veyrun
