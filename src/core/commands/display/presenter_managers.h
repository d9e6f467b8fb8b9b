#pragma once

/// The handle over the battle scene that every presentation step receives.

#include "core/commands/display/presenters.h"
#include "core/commands/display/visual_steps.h"

#include <string_view>

namespace veyrun {

class CommandDisplayDispatcher;
class GameManager;
class PresentationEventBus;

/// The presenters of one battle scene. They live exactly as long as the scene, so the references taken when it is built
/// are the ones that a look-up at each call would find.
struct BattlePresenters {
    IHudPresenter& UI;
    IHandPresenter& Hand;
    IEnemyPanelPresenter& EnemyPanel;
    ICardHistoryPresenter& CardHistory;
    IDialoguePresenter& Dialogue;
    IBoardPresenter& Board;
    IPawnsPresenter& Pawns;
    IPawnStatsPresenter& Stats;
    IEffectsPresenter& VFX;
    IBoardInput& Actions;
    ICameraPresenter& Camera;
    ISoundPresenter& Sound;
    IBattleClock& Clock;
};

struct PresenterManagers : BattlePresenters {
    CommandDisplayDispatcher& CmdDispatch;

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
