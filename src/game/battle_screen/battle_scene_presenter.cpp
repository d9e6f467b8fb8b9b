/*
 * Builds the battle's scene and joins it to the core's playback. The constructor creates the
 * stage, board, pawns, input and UI, then a BattlePlayback that reaches them through the
 * interfaces of Services and is given a computer player. Update drives that playback each frame.
 * OpenBattleScene completes the build, since the UI and the board still need their Initialize
 * calls after construction.
 */
#include "game/battle_screen/battle_scene_presenter.h"

#include "core/commands/flow/computer_player.h"
#include "core/commands/setup/battle_context.h"
#include "core/data/world_data.h"
#include "core/platform/platform_layer.h"
#include "engine/engine.h"
#include "game/app/resources.h"
#include "game/app/scenes.h"
#include "game/battle_screen/board/board_manager_presenter.h"
#include "game/battle_screen/board/pawn_stats_manager_presenter.h"
#include "game/battle_screen/board/pawns_manager_presenter.h"
#include "game/battle_screen/hud/cards/card_history_presenter.h"
#include "game/battle_screen/hud/cards/player_hand_presenter.h"
#include "game/battle_screen/hud/enemy_panel.h"
#include "game/battle_screen/hud/ui_manager.h"
#include "game/battle_screen/input/actions_manager.h"
#include "game/presentation/dialogue/dialogue_presenter.h"
#include "game/presentation/effects/vfx_manager.h"
#include "game/presentation/scene_components.h"
#include "game/presentation/stage/board_camera.h"
#include "game/presentation/stage/stage.h"

namespace veyrun {
namespace {

// The stage lies beneath the pawn statistics, so its layer has to stay the lower of the two.
constexpr int StageLayer = -20;
constexpr int OverlayLayer = -10;

// A handle reads as null once the scene is destroyed, so the destructor need not clear it.
Handle<BattleScenePresenter> openScene;

/// The opening hand can be exchanged only if cards are left over to draw.
bool StartsInMulligan(const BattleContext& context) {
    // Strictly more: a deck with exactly as many cards as the selection has places starts without
    // a mulligan.
    return !context.BattleDescriptor.Tutorial &&
           context.InitLevelData->PlayersData[0].Deck.AvailableCards.size() > std::tuple_size_v<MulliganSelection>;
}

} // namespace

// The lambda handed to VFX reads Pawns when it is called, not when it is made, so no effect may
// look up a pawn until that member is bound.
BattleScenePresenter::BattleScenePresenter(BattleContext& context, BattleResourceManager& resources)
    : Stage(Add<veyrun::Stage>("Stage", Fill(), context.BattleDescriptor.World->Skin)),
      Camera(Stage.Camera.AddComponent<BoardCamera>()), Highlights(Stage.Camera.AddComponent<HighlightsRenderer>()),
      VFX(Stage.World.Add<VFXManager>("Effects", [this](const Pawn& pawn) { return Pawns.TryGetPawnPresenter(pawn); })),
      PawnStats(Add<PawnStatsManagerPresenter>("PawnStats", Fill(), Stage)),
      Embers(PawnStats.Add<EmberManagerPresenter>("Embers", Fill(), Stage)),
      Board(Stage.World.Add<BoardManagerPresenter>("Board", *this)),
      Pawns(Stage.World.Add<PawnsManagerPresenter>("Pawns", *this, resources)),
      Actions(Add<ActionsManager>("Actions", *this, StartsInMulligan(context))), UI(Add<UIManager>("UI", Fill())),
      _computer(MakeThreadedComputerPlayer()) {
    Place = Fill();
    resources.TrackReference(Stage.Skin());
    VFX.Init(resources);
    Stage.Layer = StageLayer;
    PawnStats.Layer = OverlayLayer;
    _playback = std::make_unique<BattlePlayback>(_services, *_computer);
    // Set at the end, so that Instance gives out this scene only once its parts and playback
    // exist. The constructors of those parts cannot find it there.
    openScene = *this;
}

BattleScenePresenter::~BattleScenePresenter() = default;

BattleScenePresenter* BattleScenePresenter::Instance() {
    return openScene.Get();
}

glm::vec2 BattleScenePresenter::HexToCanvas(HexCoords coords) const {
    return Stage.WorldToCanvas(HexPosition(coords));
}

void BattleScenePresenter::Update() {
    // Runs before the idle test, so that a display started in this frame already counts.
    _playback->Update();
    // The battle is shown at the full frame rate while something happens in it, or is aimed.
    if (!Dispatcher().IsIdle() || !Actions.InDefaultState()) engine::Engine::Get().KeepLively();
}

float BattleScenePresenter::Time() const {
    return float(engine::Time().Now);
}

float BattleScenePresenter::RealTime() const {
    return float(engine::Time().RealNow);
}

void BattleScenePresenter::SetTimeScale(float scale) {
    // This scale is the whole engine's and outlasts the battle; CustomSceneManager sets it back to
    // 1 when it activates the next scene.
    engine::Time().Scale = scale;
}

// Like the accessors below, this returns a reference into the scene, good only while the scene
// lives. The hand, enemy panel, card history and dialogue are reached through the scene's UI.
IHudPresenter& BattleScenePresenter::Services::UI() {
    return _scene.UI;
}

IHandPresenter& BattleScenePresenter::Services::Hand() {
    return _scene.UI.PlayerHand;
}

IEnemyPanelPresenter& BattleScenePresenter::Services::EnemyPanel() {
    return _scene.UI.EnemyPanel;
}

ICardHistoryPresenter& BattleScenePresenter::Services::CardHistory() {
    return _scene.UI.CardHistory;
}

IDialoguePresenter& BattleScenePresenter::Services::Dialogue() {
    return _scene.UI.Dialogue;
}

IBoardPresenter& BattleScenePresenter::Services::Board() {
    return _scene.Board;
}

IPawnsPresenter& BattleScenePresenter::Services::Pawns() {
    return _scene.Pawns;
}

IPawnStatsPresenter& BattleScenePresenter::Services::Stats() {
    return _scene.PawnStats;
}

IEffectsPresenter& BattleScenePresenter::Services::VFX() {
    return _scene.VFX;
}

IBoardInput& BattleScenePresenter::Services::Actions() {
    return _scene.Actions;
}

ICameraPresenter& BattleScenePresenter::Services::Camera() {
    return _scene.Camera;
}

ISoundPresenter& BattleScenePresenter::Services::Sound() {
    return _scene._sound;
}

IBattleClock& BattleScenePresenter::Services::Clock() {
    // The scene is its own clock, so callers get its Time, RealTime and SetTimeScale.
    return _scene;
}

CommandDisplayDispatcher& BattleScenePresenter::Services::CmdDispatch() {
    return _scene.Dispatcher();
}

BattlePlayback& OpenBattleScene(Node& scene, BattleContext& context, BattleResourceManager& resources) {
    auto& battle = scene.Add<BattleScenePresenter>("Battle", context, resources);
    // Forces the layout now, so that the UI and the board are initialized after it and not before.
    battle.LayOutNow();
    battle.UI.Initialize(context, battle);
    battle.Board.Initialize();
    return battle.Playback();
}

} // namespace veyrun
