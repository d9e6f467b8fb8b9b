#pragma once

#include "core/commands/flow/battle_playback.h"
#include "game/presentation/sfx_manager.h"
#include "game/ui/theme.h"

#include <memory>

namespace veyrun {

class ActionsManager;
class BattleContext;
class BattleResourceManager;
class BoardCamera;
class HighlightsRenderer;
class BoardManagerPresenter;
class EmberManagerPresenter;
class IComputerPlayer;
class PawnsManagerPresenter;
class PawnStatsManagerPresenter;
class Stage;
class UIManager;
class VFXManager;

/// The battle screen as a whole. It builds the views of the displayed battle, from the board at the back to the HUD in
/// front, and plays the battle's commands on them.
class BattleScenePresenter final : public Widget, private IBattleClock {
public:
    BattleScenePresenter(BattleContext& context, BattleResourceManager& resources);
    ~BattleScenePresenter() override;

    /// Null outside the battle scene.
    static BattleScenePresenter* Instance();

    veyrun::Stage& Stage;
    BoardCamera& Camera;
    /// The battle camera's outline pass, there before any view that draws into it.
    HighlightsRenderer& Highlights;
    VFXManager& VFX;
    PawnStatsManagerPresenter& PawnStats;
    EmberManagerPresenter& Embers;
    BoardManagerPresenter& Board;
    PawnsManagerPresenter& Pawns;
    ActionsManager& Actions;
    UIManager& UI;

    BattlePlayback& Playback() { return *_playback; }
    CommandDisplayDispatcher& Dispatcher() { return _playback->Dispatcher; }

    /// Where the centre of a hex is seen.
    glm::vec2 HexToCanvas(HexCoords coords) const;

private:
    /// What the scene offers to the steps that show the battle, each view read from the scene at the call.
    class Services final : public IBattleScene {
    public:
        explicit Services(BattleScenePresenter& scene) : _scene(scene) {}

        IHudPresenter& UI() override;
        IHandPresenter& Hand() override;
        IEnemyPanelPresenter& EnemyPanel() override;
        ICardHistoryPresenter& CardHistory() override;
        IDialoguePresenter& Dialogue() override;
        IBoardPresenter& Board() override;
        IPawnsPresenter& Pawns() override;
        IPawnStatsPresenter& Stats() override;
        IEffectsPresenter& VFX() override;
        IBoardInput& Actions() override;
        ICameraPresenter& Camera() override;
        ISoundPresenter& Sound() override;
        IBattleClock& Clock() override;
        CommandDisplayDispatcher& CmdDispatch() override;

    private:
        BattleScenePresenter& _scene;
    };

    void Update() override;

    float Time() const override;
    float RealTime() const override;
    void SetTimeScale(float scale) override;

    SoundPresenter _sound;
    Services _services{*this};
    std::unique_ptr<IComputerPlayer> _computer;
    std::unique_ptr<BattlePlayback> _playback;
};

} // namespace veyrun
