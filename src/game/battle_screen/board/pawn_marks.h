#pragma once

// The small things that a stat bar is made of: status icons, and the panel that foretells an action's outcome.

#include "core/battle/pawns/modifiers.h"
#include "core/data/rule_data.h"
#include "game/ui/display_array.h"
#include "game/ui/theme.h"

#include <array>
#include <vector>

namespace veyrun {

/// A keyword's icon, or a modifier's with its stacks.
class PawnStatusIndicator final : public Box {
public:
    static constexpr float Side = 32;

    PawnStatusIndicator();

    std::optional<KeywordId> DisplayedKeyword;
    Modifier::Kind DisplayedMod = Modifier::Kind::Unknown;

    void Show(KeywordId keyword);
    void Show(Modifier::Kind kind, int value);

private:
    void Show(std::string_view icon, KeywordData::DisplayStyle style);

    Image& _image;
    Label& _text;
};

/// "(+1/-2)", each half in the colour of its sign.
std::string StatChangeText(int attack, int health);

/// What an action would do to a pawn that survives it.
struct PawnPrediction {
    int Damage = 0;
    int Heal = 0;
    int AttackChange = 0;
    int HealthChange = 0;
    /// It is healed, if only by nothing.
    bool ForceShowHeal = false;
    bool Entomb = false;
    bool BrokenShield = false;
    bool Ember = false;
    std::vector<KeywordId> GainedKeywords;
    /// By `Modifier::Kind`.
    std::array<int, size_t(Modifier::Kind::DisplayedCount)> ModifierChanges{};
};

/// Floats over a pawn while an action that touches it is aimed.
class PawnStatsPredictionPresenter final : public Box {
public:
    PawnStatsPredictionPresenter();

    void Show(const PawnPrediction& prediction);
    void ShowDeath(bool byFatigue);
    void Clear();

private:
    bool ShowTotals(const PawnPrediction& prediction);
    bool ShowIcons(const PawnPrediction& prediction);
    Image& AddMark(std::string name, std::string_view icon, Color color, float size = 36);

    Widget& _firstRow;
    Label& _total;
    Label& _parts;
    Image& _death;
    Image& _fatigueDeath;
    Image& _brokenShieldMark;
    Image& _entombMark;
    Image& _emberMark;
    Label& _change;
    Widget& _buffsRoot;
    DisplayArray<PawnStatusIndicator> _buffs;
};

} // namespace veyrun
