#pragma once

#include "game/ui/theme.h"

/// The small numbers that stand beside an item or a pawn: its stats, and what it costs or pays in lumi.
namespace veyrun {

/// A number on a hexagonal badge. An arrowhead and the number's colour tell whether it is above or below its base.
class StatDisplay : public Widget {
public:
    enum class Trend { Default, Buff, Debuff };

    /// `color` is the badge's: `theme::Attack`, `theme::Health`, `theme::Mana`.
    explicit StatDisplay(Color color, float height = 48.0f);

    Box& Background;
    Label& Text;

    /// A negative value reads 0. The special colour marks health that fatigue has lowered.
    void Display(int value, int bonusBuffStacks, int baseValue, bool specialColor);
    void Display(int value) { Display(value, 0, value, false); }
    void Show() { SetActive(true); }
    void Hide() { SetActive(false); }
    /// Remembers the badge's look as it is now, which `ContinueFadeout` shows with the given alpha whatever is drawn
    /// in between.
    void BeginFadeout();
    void ContinueFadeout(float alpha);
    Trend ShownTrend() const { return _trend; }

    // Fixed looks for item tiles, which leave the number as it is.
    void DeckbuilderDefault() { SetLook(Trend::Default, _color); }
    void DeckbuilderBuffDisplay();
    void DeckbuilderDebuffDisplay() { SetLook(Trend::Debuff, _color); }
    /// Shows the number as a bonus: "+1".
    void OrbUpgradeDisplay();

private:
    struct Drawn {
        int Value, BonusBuffStacks, BaseValue;
        bool SpecialColor;
        bool operator==(const Drawn&) const = default;
    };

    void SetLook(Trend trend, Color background);
    void DrawTrend(Painter& painter, const Rect& area) const;

    struct Look {
        BoxStyle Badge;
        float Scale;
        Color Text;
        Trend Arrow;
    };

    Color _color;
    Trend _trend = Trend::Default;
    std::optional<Drawn> _drawn;
    std::optional<Look> _fading;
};

/// An amount of lumi on a dark pill.
class LumiLabel : public Box {
public:
    explicit LumiLabel(float textSize = 26.0f);

    Image& Icon;
    Label& Amount;

    /// An amount that the player cannot pay is struck through as well as red.
    void SetAmount(int lumi, bool affordable = true);

protected:
    void ShowAt(Widget* anchor);
};

/// What an action costs. Hidden until shown; it follows the centre of `anchor`, or stays at its own place without one.
class LumiCostDisplay : public LumiLabel {
public:
    LumiCostDisplay();

    void ShowCost(int cost, Widget* anchor = nullptr);
    void HideCost() { SetActive(false); }
};

/// What destroying a card pays; placed like a `LumiCostDisplay`.
class LumiGainDisplay : public LumiLabel {
public:
    LumiGainDisplay();

    void ShowLumiGain(int cost, Widget* anchor, bool withGlobe);
    void HideCost() { SetActive(false); }

private:
    Image& _globe;
};

} // namespace veyrun
