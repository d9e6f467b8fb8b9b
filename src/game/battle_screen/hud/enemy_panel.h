#pragma once

#include "core/battle/cards/enemy_deck.h"
#include "core/commands/display/presenters.h"
#include "game/ui/controls/mirel_button.h"

#include <array>

namespace veyrun {

class UIManager;
struct InitLevelData;

/// The portrait of a level's main enemy and its one or two cards, of which the next is the larger. It stays off in a
/// level that names no portrait.
class EnemyPanel : public Widget, public IEnemyPanelPresenter, public IControlsModeListener {
public:
    explicit EnemyPanel(UIManager& ui);

    bool IsShowingBoss = false;
    /// It has the gamepad's focus.
    bool IsSelected = false;

    void Initialize(const InitLevelData& level);
    void Show() override;
    void Hide() override { SetActive(false); }
    void InitializeSkills(const EnemyDeck& deck) override;
    void SetCurrentSkill(const CardPtr& card) override;
    void SetControlsMode(ButtonMode mode) override;

    bool CanGamepadSelect() const { return IsShowingBoss && IsActive(); }
    void OnGamepadSelect(bool selectBoss);
    void OnGamepadDeselect();
    /// Whether the selection moved.
    bool HandleNavigationLeft();
    void HandleNavigationRight();

private:
    int CardCount() const;
    void ShowButton(int id, const CardData& card, std::string_view picture);
    /// Enlarges the card of that button.
    void MarkNext(int next);
    Task MoveAnimation(int next);
    void Select(int id);
    void OnPointerEnter(int id);
    void OnPointerExit();

    UIManager& _ui;
    /// From right to left: the portrait, the first card, the second card.
    std::array<HexButton*, 3> _buttons{};
    GamepadButtonPrompt* _prompt = nullptr;
    PawnCardId _enemyId{};
    EnemyDeck _deck;
    int _selectedSkillIndex = 0;
    TaskHandle _swap;
};

} // namespace veyrun
