#pragma once

#include "core/data/ids.h"
#include "game/ui/controls/mirel_button.h"
#include "game/ui/items/stat_display.h"

namespace veyrun {

struct CardUpgrades;
struct ItemInstance;
struct OrbInstance;
struct UpgradeSlots;

/// The tile of any item: a hexagon with its picture, cost, stats and level. Each show replaces the one before. The
/// callbacks receive the index that was given with them, from the pointer and from the gamepad alike.
class InventoryItemButton : public MirelButton {
public:
    using Status = HexStatus;
    using CallbackSet = HexButton::CallbackSet;

    /// The room that a name takes under the hexagon, outside the tile's own size.
    static constexpr float NameHeight = 60.0f;

    explicit InventoryItemButton(float height = 150.0f, bool named = false);

    HexButton& Hex;
    StatDisplay& CostDisplay;
    StatDisplay& AttackDisplay;
    StatDisplay& HealthDisplay;
    StatDisplay& HealthMaxDisplay;

    /// `slots` may be null.
    void ShowCard(const CardData& card, const UpgradeSlots* slots, int idx = 0, Status status = Status::Available,
                  CallbackSet callbacks = {});
    void ShowCard(const CardData& card, const CardUpgrades& upgrades, bool hasOrb, int idx = 0,
                  Status status = Status::Available, CallbackSet callbacks = {});
    void ShowPawnBattleVersion(const PawnCardData& unit, int attack, int baseAttack, int health, int baseHealth,
                               int cost, int level, bool hasOrb, bool unstable, CallbackSet callbacks = {});
    void ShowHeroSkill(SkillId skill, int idx = 0, Status status = Status::Available, CallbackSet callbacks = {});
    void ShowOrb(const OrbInstance& orb, int idx = 0, Status status = Status::Available, CallbackSet callbacks = {});
    void ShowEnhancement(EnhancementId enhancement, int idx = 0, Status status = Status::Available,
                         CallbackSet callbacks = {});
    /// A deck card shows with its upgrades in the current run.
    void ShowInventoryItem(const ItemInstance& item, int idx = 0, Status status = Status::Available,
                           CallbackSet callbacks = {});
    void ShowAchievement(const Achievement& achievement, CallbackSet callbacks = {});
    void ShowUnknown(int id = 0, CallbackSet callbacks = {.HighlightMask = Status::None});
    void ShowUnlockable();
    void Clear();

    /// The translated name of what is shown.
    std::string ItemName() const { return _name.Text(); }
    /// The key of that name; empty for a placeholder.
    const Term& NameTerm() const { return _nameTerm; }

    void ShowPrice(int cost, bool affordable = true);
    void ShowStacks(int count);
    /// Ticks the tile as one that the player has chosen, which unlike a highlight outlasts the pointer and the focus.
    void SetPicked(bool picked);
    void SetNew() { _newMarker.SetActive(true); }
    /// Until the next card is shown.
    void HideLevels() { _maxLevel = 0; }
    void HighlightLevels() { _levelsHighlighted = true; }
    void ClearLevelsHighlight() { _levelsHighlighted = false; }
    /// The level pips on show: how many are filled, and of how many.
    std::pair<int, int> ShownLevel() const { return {std::min(_level, _maxLevel), _maxLevel}; }
    /// Where the level pips stand on the canvas, one for each level.
    std::vector<Rect> LevelPipRects() const;
    void HideName(bool permanent);
    void HideMaxHp() { HealthMaxDisplay.Hide(); }
    void HideStats();
    void HighlightAttack(bool raised);
    void HighlightHealth(bool raised);
    void ClearAttackHighlight() { AttackDisplay.DeckbuilderDefault(); }
    void ClearHealthHighlight() { HealthDisplay.DeckbuilderDefault(); }
    void Highlight(bool on) { Hex.Highlight(on); }
    void HighlightSelected(bool on) { Hex.HighlightSelected(on); }
    void UpgradedHighlight(FrameType frame) { Hex.UpgradedHighlight(frame); }
    void SetStatus(Status status);
    Status GetStatus() const { return Hex.GetStatus(); }

    bool NavigationSelectable() const override;
    void OnGamepadSelected(bool selected) override;

protected:
    /// The hexagon draws the focus ring.
    void Draw(Painter& /*painter*/) override {}

private:
    void ShowFace(std::string_view picture, Color accent, std::string nameTerm, int idx, Status status,
                  CallbackSet callbacks, bool glow = true);
    std::vector<Rect> PipRects(const Rect& area) const;
    void DrawLevels(Painter& painter, const Rect& area) const;

    Widget& _orbMarker;
    const Widget* _levelsDrawing = nullptr;
    Box& _stacks;
    Box& _newMarker;
    Widget& _pickMarker;
    LumiLabel& _price;
    Label& _name;
    Term _nameTerm;
    bool _named;
    int _level = 0;
    int _maxLevel = 0;
    bool _levelsHighlighted = false;
};

} // namespace veyrun
