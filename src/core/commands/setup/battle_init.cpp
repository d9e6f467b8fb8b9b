/*
 * Turns a battle descriptor and prepared level data into the opening `BattleState`. `CreateBattle`
 * fills the state in steps, and `CreatePlayers` reads back what earlier steps stored: the
 * descriptor, the level, the seeded `Rand` and the enemy's deck. The level data is dereferenced at
 * once, so a null result from `InitLevelData::Generate` has to be caught before it gets here.
 */
#include "core/commands/setup/battle_init.h"

#include "core/battle/battle_state.h"
#include "core/commands/setup/init_level_data.h"
#include "core/data/game_constants.h"
#include "core/util/arrays.h"

#include <algorithm>
#include <utility>

namespace veyrun::BattleInit {
namespace {

void CreatePlayer(BattleState& state, const PlayerData& data) {
    Player& player = state.GetPlayer(data.Id);
    player.PlayerId = data.Id;
    player.Faction = data.Deck.Faction;
    player.Deck = BattleDeck::Create(data.Deck, data.Id, state.Descriptor->IsDuel, state.Cards(), state.DeckRoom);
    player.Deck.Shuffle(state.Rand);
    player.Deck.ReuseDiscardPile();
    // Locked skills leave both lists as they were. Otherwise each skill gets one flag, so the two
    // lists have the same length and share an index.
    if (!data.Deck.SkillsLocked) {
        player.CommanderSkills = state.Cards().Keep(data.Deck.Skills);
        player.CommanderSkillsUsed.assign(data.Deck.Skills.size(), false);
    }
    player.IncrementMana = data.IncrementMana;
    player.Mana = player.ManaSlots = data.InitialMana;
    player.MaxManaSlots = data.MaxManaSlots;
}

void CreatePlayers(BattleState& state) {
    const std::vector<PlayerData>& playersData = state.LevelData->PlayersData;
    for (const PlayerData& data : playersData) {
        CreatePlayer(state, data);
    }

    BattleDeck& deck = state.HumanPlayer().Deck;
    const std::optional<PawnCardId> guide = playersData.front().Deck.CommanderCard;
    // The Pathfinder takes no part in the last battle.
    if (state.Descriptor->IsFinalBoss && guide && IsPathfinder(*guide)) {
        deck.CommanderCard = nullptr;
    }
    // The count is fixed before the first draw and capped by the cards there are: with two cards
    // in `DrawOrder`, at most two are drawn.
    for (int toDraw = std::min(Config::StandardDrawHandSize, Count(deck.DrawOrder)); toDraw > 0; --toDraw) {
        deck.Draw();
    }

    // A rotation starts as if its second card had just been shown.
    const EnemyDeck::Kind rotation = state.EnemyDeck.Type;
    const std::size_t remembered = rotation == EnemyDeck::Kind::Random        ? 2
                                   : rotation == EnemyDeck::Kind::Alternating ? 1
                                                                              : 0;
    auto& memory = state.EnemyPlayer().Deck.DrawOrder;
    // The enemy's `DrawOrder` serves as the rotation's memory here: a random one gets the value 1
    // twice, an alternating one gets it once.
    memory.insert(memory.end(), remembered, 1);
}

} // namespace

std::shared_ptr<BattleState> CreateBattle(const BattleDescriptor& descriptor,
                                          std::shared_ptr<const InitLevelData> levelData) {
    BattleState::DEBUG_MoveLog.Reset();
    auto state = std::make_shared<BattleState>();
    state->SetDescriptor(std::make_shared<const BattleDescriptor>(descriptor));
    state->SetLevelData(std::move(levelData));
    const InitLevelData& level = *state->LevelData;

    // Starts from the same seed as the generator in `InitLevelData::Generate`, but is a separate
    // one. It must be set before `CreatePlayers`, which shuffles the decks with it.
    state->Rand = Random(descriptor.Seed);
    state->BoardManager = BoardManager(level.AllFields, level.SpawnerCoords);
    state->EnemyDeck = level.EnemyDeck;
    state->SetAchievementCounters(level.AchievementCounters);
    CreatePlayers(*state);

    GameStateManager& manager = state->GameStateManager;
    manager.SetObjectives(level.Objectives);
    manager.ProgressRequired = level.ProgressRequired;
    for (const EnviroRuleId rule : level.EnvironmentalRules) {
        manager.AddRule(rule);
    }
    for (const EnhancementId enhancement : descriptor.Enhancements) {
        manager.AddEnhancement(enhancement);
    }
    return state;
}

} // namespace veyrun::BattleInit
