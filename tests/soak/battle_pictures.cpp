/// Pictures of the battle screen, on a desktop and on a phone.

#include "base/log.h"
#include "core/battle/battle_state.h"
#include "core/battle/board/terrain_data.h"
#include "core/commands/display/presentation_commands.h"
#include "core/commands/setup/init_level_data.h"
#include "core/data/static_data.h"
#include "game/battle_screen/board/pawns_manager_presenter.h"
#include "game/battle_screen/hud/cards/player_hand_presenter.h"
#include "game/battle_screen/hud/details/pawn_details_presenter.h"
#include "game/battle_screen/hud/rules_panel.h"
#include "game/battle_screen/hud/skill_buttons_panel.h"
#include "game/battle_screen/hud/ui_manager.h"
#include "game/battle_screen/input/actions_manager.h"
#include "game/presentation/stage/battle_skin.h"
#include "game/presentation/stage/stage.h"
#include "game/ui/font_settings.h"
#include "pictures.h"
#include "support/game/battle_player.h"

#include <algorithm>
#include <set>

namespace veyrun {
namespace {

/// The game on one device, and the scenes that it is pictured in.
class BattleShoot {
public:
    BattleShoot(const PictureJob& job, std::string_view device, const GameOptions& options)
        : _job(job), _device(device), _driver(options) {}

    void Opening() {
        _player.DismissesHints = false;
        Begin("lv_meadow", "world_crown");
        Press("Hand/Slot1");
        Snap("opening", 2);

        _player.DismissesHints = true;
        _player.KeepHand();
        // Two cards on the discard pile, so that the list shows both piles and the separator between them.
        BattleDeck& deck = _player.State().HumanPlayer().Deck;
        for (int moved = 0; moved < 2 && !deck.DrawOrder.empty(); ++moved) {
            deck.DiscardPile.push_back(deck.DrawOrder.back());
            deck.DrawOrder.pop_back();
        }
        Press("DeckButton");
        Snap("deck");
    }

    void AimedSpell() {
        Begin("lv_boss_stag", "world_crown");
        _player.KeepHand();
        _player.PlayTurn();
        _player.State().HumanPlayer().Mana = Player::MaxMana;
        PlayerHandSlot& slot = _player.Give("sp_impale");
        const HexCoords hex = _player.State().ValidFieldsFor().MoveHexes(*_player.State().HumanPlayer().Hero()).back();
        _player.Summon(PlayerId::Two, "wu_boulderback", hex, Direction::Dir5);
        _player.Settle();
        _driver.Input == InputDevice::Touch ? _driver.TouchDown(slot) : _driver.MouseDown(slot);
        _driver.MoveTo(_player.Scene().HexToCanvas(hex) - ActionsManager::HoldOffset());
        Snap("aimed_spell");
    }

    /// The bot's first action of each kind as it is aimed, once the armies have met.
    void Aims() {
        Begin("lv_ant_road", "world_amber_falls", "Inventory_C1_boss_Vuzo");
        _player.Mulligan();
        _player.PlayTurn();
        std::set<MoveType> seen;
        _player.OnAimed = [&](const AIMove& move) {
            if (seen.insert(move.Type).second) Snap(fmt::format("aim_{}", seen.size()));
        };
        for (int turn = 0; turn < 3 && !_player.State().GameFinished; ++turn)
            _player.PlayTurn();
    }

    /// More enhancements than fit a row, whose rows stack upward above the battlefield's rules.
    void Icons() {
        Begin("lv_meadow", "world_crown");
        _player.KeepHand();
        std::vector<EnhancementId> enhancements;
        for (int id = 0; id < 9; ++id)
            enhancements.push_back(EnhancementId(id));
        _player.UI().Rules.ShowPassives(enhancements, MatchFactions::Human(_player.State()));
        Snap("icons");
    }

    /// The pointer on a rift in the round the Hush comes through it.
    void Rift() {
        Begin("lv_black_water", "world_hollows");
        _player.KeepHand();
        BattleState& state = _player.State();
        state.TurnCounter.RoundNumber = state.LevelData->SpawnerSequences.FogSpawn;
        _driver.Hover(_player.Scene().HexToCanvas(state.BoardManager.Spawners.front()));
        Snap("rift");
    }

    /// The pointer resting on the count of cards still to draw, or a finger held there.
    void DrawPile() {
        Begin("lv_meadow", "world_crown");
        _player.KeepHand();
        if (_driver.Input == InputDevice::Touch)
            _driver.TouchDown("DeckButton/Badge");
        else
            _driver.Hover("DeckButton/Badge");
        Snap("draw_pile", 2.5);
    }

    void Crowded() {
        Begin("lv_meadow", "world_thornpeaks");
        _player.KeepHand();
        _player.Crowd(16);
        const Player& human = _player.State().HumanPlayer();
        while (human.Deck.CardsOnHand() < BattleDeck::MaxCardsOnHand)
            _player.Give("sp_overgrow");
        _player.UI().ShowPawnDetails(*human.Hero());
        Snap("crowded", 2);
    }

    /// The largest board, with a figure on every hex.
    void Dense() {
        Begin("lv_amber_nests", "world_amber_falls");
        _player.KeepHand();
        _player.FillBoard();
        Snap("dense", 2);
    }

    /// The full board while the hero turns in place, so that the facing wheel stands among the crowd.
    void DenseTurn() {
        Begin("lv_amber_nests", "world_amber_falls");
        _player.KeepHand();
        _player.FillBoard();
        const HexCoords hero = _player.State().HumanPlayer().Hero()->Coordinates;
        const Vector2 way = ToWorldDirection2D(Direction::Dir2);
        _driver.Input == InputDevice::Touch ? _driver.TouchDown(_player.Scene().HexToCanvas(hero))
                                            : _driver.MouseDown(_player.Scene().HexToCanvas(hero));
        _driver.MoveTo(_player.Scene().Stage.WorldToCanvas(HexPosition(hero) + glm::vec3(way.x, 0, way.y) * 1.5f) -
                       ActionsManager::HoldOffset());
        Snap("dense_turn");
    }

    /// The full board with the pointer at the feet of a pawn that taller figures in front hide, which is the one
    /// described and outlined.
    void DenseHidden() {
        Begin("lv_amber_nests", "world_amber_falls");
        _player.KeepHand();
        _player.FillBoard();
        for (const Pawn* pawn : _player.State().PawnsManager.Pawns()) {
            const glm::vec2 feet = _player.Scene().HexToCanvas(pawn->Coordinates);
            const PawnPresenter* seen = _player.Scene().Pawns.FigureAt(feet);
            if (!seen || &seen->Pawn == pawn) continue;
            _driver.Hover(feet);
            break;
        }
        Snap("dense_hidden");
    }

    /// The hero's details with four statuses and a guide's skill, whose long terms stand beside the circle of skills.
    void HeroTerms() {
        Begin("lv_boss_stag", "world_crown");
        _player.KeepHand();
        Player& human = _player.State().HumanPlayer();
        Pawn& hero = *human.Hero();
        hero.ModifierStacks = {.Strength = 1, .Shield = 1, .Poison = 2, .Fatigue = 1};
        std::vector skills(human.CommanderSkills.begin(), human.CommanderSkills.end());
        for (int skill = 0; skills.size() < 4; ++skill) {
            if (std::ranges::count(skills, SkillId(skill)) > 0) continue;
            skills.push_back(SkillId(skill));
            human.CommanderSkillsUsed.push_back(false);
        }
        human.CommanderSkills = _player.State().Cards().Keep(std::move(skills));
        _player.UI().SkillButtons.UpdateSkillState();
        _player.UI().ShowPawnDetails(hero);
        _player.UI().PawnDetails.Terms.ForceShow();
        Snap("hero_terms");

        // Six at once, in the largest text and the plainer font.
        hero.ModifierStacks = {.Strength = 1, .Shield = 1, .Regen = 1, .Poison = 2, .Fatigue = 1, .DamageTaken = 1};
        const PlayerProfile::SettingsStruct before = PlayerProfile::Current().Settings;
        PlayerProfile::Current().Settings.BasicTextScale = TextScaleSteps - 1;
        PlayerProfile::Current().Settings.TextSize = 0;
        ApplyFontSettings();
        _player.UI().ShowPawnDetails(hero);
        Snap("hero_terms_largest");
        PlayerProfile::Current().Settings = before;
        ApplyFontSettings();
    }

    void Boss() {
        Begin("lv_boss_shama", "world_core");
        _player.KeepHand();
        if (_driver.Input == InputDevice::Mouse) _driver.UseGamepad();
        Snap("boss", 2);
    }

    /// The boss's details, which stand below its portrait, beside the end-turn button.
    void BossDetails() {
        Begin("lv_boss_shama", "world_core");
        _player.KeepHand();
        const Pawn* boss = nullptr;
        for (const Pawn* pawn : _player.State().PawnsManager.Pawns())
            if (pawn->IsOnBoard() && pawn->Owner == PlayerId::Two && (!boss || pawn->Health > boss->Health))
                boss = pawn;
        _driver.Hover(_player.PointAt(boss->Coordinates));
        Snap("boss_details");
    }

    /// A foe's bar as the foe turns to stone, and the bars as an undo takes every view away.
    void Dying() {
        Begin("lv_meadow", "world_crown");
        _player.KeepHand();
        const HexCoords hex = _player.State().ValidFieldsFor().MoveHexes(*_player.State().HumanPlayer().Hero()).back();
        const Pawn& foe = _player.Summon(PlayerId::Two, "wu_boulderback", hex, Direction::Dir5);
        _player.Settle();
        _player.Scene().Pawns.RemovePawnPresenter(foe);
        Snap("dying", 0.4);
        _player.Scene().Pawns.RemoveAllPresentersImmediate();
        Snap("undoing", 0.1);
    }

    void Victory() { EndScreen(true); }

    /// The hint of the first exhausted card, in the largest text, as it is typed, after a click beside it, and once it
    /// is whole.
    void VictoryHint() {
        BattlePlayer::SilenceHints();
        PlayerProfile::Current().CompletedTutorialMask &= ~TutorialPrompt::FirstExhaustedCard;
        PlayerProfile::Current().Settings.BasicTextScale = TextScaleSteps - 1;
        PlayerProfile::Current().Settings.TextSize = 0;
        ApplyFontSettings();
        _player.BeginInRun();
        _player.KeepHand();
        _player.State().HumanPlayer().Deck.CardStates[0] = CardState::Exhausted;
        _player.Finish(true);
        Snap("victory_hint_typing", 0.5);
        // A click meant to hurry the screen along, away from the hint.
        Press(glm::vec2(theme::Margin, CanvasSize().y - theme::Margin));
        Snap("victory_hint_clicked", 0.2);
        Snap("victory_hint", 4);
        PlayerProfile::Current().Settings.BasicTextScale = 1;
        PlayerProfile::Current().Settings.TextSize = 1;
        ApplyFontSettings();
    }
    void Defeat() { EndScreen(false); }
    /// The hint of the first unstable card drawn, its arrow over the card's slot.
    void UnstableHint() {
        BattlePlayer::SilenceHints();
        Begin("lv_meadow", "world_crown");
        _player.KeepHand();
        PlayerProfile::Current().CompletedTutorialMask &= ~TutorialPrompt::UnstableCard;
        _player.DismissesHints = false;
        BattleState& state = _player.State();
        state.CommandQueue.Push(MakeCommand<ShowCardCommand>(state.HumanPlayer().Hand()[1], true, 1));
        _player.UI().Scene().Dispatcher().ExecuteAndDispatch(state);
        Snap("unstable_hint", 2);
        _player.DismissesHints = true;
    }

private:
    void Begin(std::string_view level, std::string_view world, std::string_view preset = "Inventory_C1_boss_Aya") {
        BattleDescriptor battle = DescribeBattle(level, preset, 7);
        battle.World = StaticData::Load().Worlds.TryFindById(world).value();
        battle.Enhancements = battle.Inventory.Enhancements;
        _player.Begin(battle);
    }

    void EndScreen(bool victory) {
        BattlePlayer::SilenceHints();
        _player.BeginInRun();
        _player.KeepHand();
        _player.State().HumanPlayer().Deck.CardStates[0] = CardState::Exhausted;
        _player.Finish(victory);
        Snap(victory ? "victory" : "defeat", 2);
    }

    void Press(const Aim& aim) { _driver.Input == InputDevice::Touch ? _driver.Tap(aim) : _driver.Click(aim); }

    void Snap(std::string_view name, double afterSeconds = 1) {
        _driver.Wait(afterSeconds);
        _job.Save(_driver, fmt::format("battle_{}_{}", name, _device));
        for (const std::string& problem : _driver.TextProblems())
            LogError("{}", problem);
    }

    const PictureJob& _job;
    std::string_view _device;
    GameDriver _driver;
    BattlePlayer _player{_driver};
};

const PictureSet Battle("battle", [](const PictureJob& job) {
    const std::pair<std::string_view, void (BattleShoot::*)()> scenes[] = {
        {"opening", &BattleShoot::Opening},
        {"aimed_spell", &BattleShoot::AimedSpell},
        {"aims", &BattleShoot::Aims},
        {"icons", &BattleShoot::Icons},
        {"rift", &BattleShoot::Rift},
        {"draw_pile", &BattleShoot::DrawPile},
        {"crowded", &BattleShoot::Crowded},
        {"dense", &BattleShoot::Dense},
        {"dense_turn", &BattleShoot::DenseTurn},
        {"dense_hidden", &BattleShoot::DenseHidden},
        {"hero_terms", &BattleShoot::HeroTerms},
        {"boss", &BattleShoot::Boss},
        {"boss_details", &BattleShoot::BossDetails},
        {"dying", &BattleShoot::Dying},
        {"victory", &BattleShoot::Victory},
        {"victory_hint", &BattleShoot::VictoryHint},
        {"unstable_hint", &BattleShoot::UnstableHint},
        {"defeat", &BattleShoot::Defeat}};
    const std::pair<std::string_view, GameOptions> devices[] = {{"desktop", {}},
                                                                {"phone", {InputDevice::Touch, {2400, 1080}}},
                                                                {"small", {InputDevice::Mouse, {1280, 720}}},
                                                                {"square", {InputDevice::Mouse, {1024, 768}}}};
    for (const auto& [device, options] : devices) {
        for (const auto& [scene, play] : scenes) {
            // The other window shapes matter where the board is crowded, and where a popup must find room.
            const bool usual = device == "desktop" || device == "phone";
            if (!usual && !scene.starts_with("dense") && scene != "boss_details" && scene != "victory_hint" &&
                scene != "hero_terms" && scene != "draw_pile")
                continue;
            if (fmt::format("{}_{}", scene, device).find(job.Filter) != std::string::npos)
                (BattleShoot(job, device, options).*play)();
        }
    }
});

} // namespace
} // namespace veyrun
