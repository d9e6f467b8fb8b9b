#pragma once

/// The handle over the battle scene that every presentation step receives.

#include "core/commands/display/presenters.h"
#include "core/commands/display/visual_steps.h"

#include <string_view>

namespace veyrun {

class CommandDisplayDispatcher;
class GameManager;
class PresentationEventBus;

/// The handle over the battle scene's views that every presentation step receives. Each accessor asks the scene, or
/// the battle's published state, at the moment of the call; the handle itself is one pointer, cheap to copy.
class PresenterManagers {
public:
    PresenterManagers() = default;
    explicit PresenterManagers(IBattleScene& scene) : _scene(&scene) {}

    IHudPresenter& UI() const { return _scene->UI(); }
    IHandPresenter& Hand() const { return _scene->Hand(); }
    IEnemyPanelPresenter& EnemyPanel() const { return _scene->EnemyPanel(); }
    ICardHistoryPresenter& CardHistory() const { return _scene->CardHistory(); }
    IDialoguePresenter& Dialogue() const { return _scene->Dialogue(); }
    IBoardPresenter& Board() const { return _scene->Board(); }
    IPawnsPresenter& Pawns() const { return _scene->Pawns(); }
    IPawnStatsPresenter& Stats() const { return _scene->Stats(); }
    IEffectsPresenter& VFX() const { return _scene->VFX(); }
    IBoardInput& Actions() const { return _scene->Actions(); }
    ICameraPresenter& Camera() const { return _scene->Camera(); }
    ISoundPresenter& Sound() const { return _scene->Sound(); }
    IBattleClock& Clock() const { return _scene->Clock(); }
    CommandDisplayDispatcher& CmdDispatch() const { return _scene->CmdDispatch(); }

    /// The displayed state as it is now, which is ahead of what is being shown.
    BattleState& State() const;
    PresentationEventBus& EventBus() const;
    /// The battle's undo and its requests, read at the call.
    GameManager& Game() const;

    // Records leave out a sound or an effect by giving a blank name.
    void PlaySound(std::string_view event) const;
    void PlayEffect(std::string_view effect, HexCoords coords, Direction direction = Direction::None) const;
    EffectsHandle LaunchProjectile(std::string_view projectile, HexCoords from, HexCoords to) const;

    /// Shows the displayed state's rules as the human side reads them.
    void ShowEnvironmentalRules() const;

private:
    IBattleScene* _scene = nullptr;
};

/// How card plays and hero skills launch what they show.
namespace CommandUtils {

using EffectsHandle = veyrun::EffectsHandle;

/// Launches the projectile from `from` to `to`, and plays the target effect on `to`, facing `dir` unless that is
/// `None`; either may be blank. The handle waits for the projectile only.
EffectsHandle StartEffects(HexCoords from, HexCoords to, std::string_view projectileData, std::string_view targetVfx,
                           const PresenterManagers& presenters, Direction dir);

} // namespace CommandUtils

} // namespace veyrun
