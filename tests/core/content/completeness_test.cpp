/// Nothing in the game's database is broken or out of a player's reach.

#include "core/run/battle_results.h"
#include "core/run/game_state.h"
#include "core/run/loot.h"
#include "core/run/rules/node_rules.h"
#include "core/run/rules/run_flow.h"
#include "support/core/battle_audit.h"
#include "support/core/battle_bot.h"
#include "support/core/run_bot.h"
#include "support/core/scoped_progress.h"
#include "support/core/shipped_battle.h"

#include <gmock/gmock.h>

#include <set>

namespace veyrun {
namespace {

using testing::IsEmpty;

/// Both sides act at random for three rounds. Any error that a script logs fails the test.
void Brawl(std::string_view setUp) {
    // The sides take turns, so six turns make three rounds, with at most 24 random actions in a
    // brawl.
    constexpr int Turns = 6, ActionsInATurn = 4;
    SCOPED_TRACE(setUp);
    ShippedBattle battle;
    // What is under trial goes onto the board before `start`, so that it is already there for
    // whatever the start of the battle sets off.
    battle.Do(setUp);
    battle.Do("start");
    BattleState& state = battle.State;
    for (int turn = 0; turn < Turns; ++turn) {
        for (int action = 0; action < ActionsInATurn; ++action) {
            const GeneratedMoves legal = MoveGeneration::GeneratePossibleMoves(state);
            // Attacks are preferred, and a plain move is drawn only when no attack is legal. That
            // brings the sides to blows within a few turns. Both lists can be empty, and nothing
            // may be drawn from an empty one, hence the check below.
            const MoveList& moves = legal.Attacks.empty() ? legal.Moves : legal.Attacks;
            if (!moves.empty()) RngHelpers::Select(state.Rand, moves).Execute(state);
            // A failed ASSERT returns from `Brawl` alone, so the calling test goes on with its
            // next unit, keyword or rule. The first check of a turn also covers what the previous
            // `EndTurn` did.
            ASSERT_THAT(FindBrokenInvariants(state), IsEmpty());
        }
        state.Actions().EndTurn();
    }
}

TEST(ShippedContent, EveryTriggeredScriptSurvivesABrawl) {
    const StaticData& data = ShippedData();
    // `value()` throws when the keyword is missing, so a renamed id stops the test instead of
    // quietly turning every leader into an ordinary foe.
    const KeywordId warden = data.Keywords.TryFindById("kw_warden").value();
    for (const PawnCardData& unit : data.Units().Data) {
        // The final boss only works whole, and has a test of its own.
        if (unit.StringId.starts_with("bo_shama")) continue;
        Brawl(fmt::format("{} {} 3:4 6", Contains(unit.Keywords, warden) ? "leader" : "foe", unit.StringId));
    }
    // Keywords have no place on the board of their own, so the ally carries them, one to a battle.
    // A keyword that two guides improve is simply tried twice.
    for (const GuideRecord& guide : data.Guides.Data)
        for (const KeywordId keyword : guide.ImprovedKeywords)
            Brawl("give ally " + data.Keywords.Get(keyword).StringId);
    for (const UpgradeOrb& orb : data.UpgradeOrbs().Data)
        for (const KeywordId keyword : orb.NewStyleKeywords)
            Brawl("give ally " + data.Keywords.Get(keyword).StringId);
    for (const Enhancement& enhancement : data.Enhancements().Data)
        Brawl("add " + enhancement.StringId);
    for (const EnviroRule& rule : data.EnviroRules.Data)
        Brawl("add " + rule.StringId);
    for (const SpecialHexData& hex : data.SpecialHexes.Data)
        Brawl(fmt::format("put {} 3:4", hex.StringId));
}

/// Where the position ends up after each way of playing what was just handed to the side to move.
std::set<std::string> Outcomes(ShippedBattle& battle) {
    // Moves that lead to equal descriptions count once. The callers only ask whether the set is
    // empty, which means that nothing could be played.
    std::set<std::string> outcomes;
    const GeneratedMoves legal = BattleBot::LegalMoves(battle.State);
    // Plain moves and attacks are left out on purpose: the units already on the board may have
    // some, and the result would then be non-empty even if the card itself had no target.
    for (const MoveList* moves : {&legal.Spawns, &legal.AttackCards, &legal.DirCards, &legal.HeroSkills}) {
        for (const AIMove& move : *moves) {
            // Each move is played on its own copy, so that it starts from the position the card
            // was dealt in and not from the outcome of the move before.
            BattleState copy(battle.State);
            move.Execute(copy);
            EXPECT_THAT(FindBrokenInvariants(copy), IsEmpty());
            outcomes.insert(DescribeState(copy));
        }
    }
    return outcomes;
}

TEST(ShippedContent, EveryCardAndSkillCanBePlayedAtEachOfItsTargets) {
    const StaticData& data = ShippedData();
    const auto tryCard = [](CardId card, const std::string& id) {
        ShippedBattle battle;
        // The prefix of the id decides who gets the card. With `es_roar`, a leader is put down,
        // the turn passes with `end`, and player two receives the card as the side to move. With
        // `sp_impale`, player one gets it at once.
        const bool enemys = id.starts_with("es_");
        if (enemys) battle.Do("leader el_gulper 4:4 6, end");
        battle.GiveCard(enemys ? PlayerId::Two : PlayerId::One, card);
        EXPECT_FALSE(Outcomes(battle).empty()) << id;
    };
    for (int i = 0; i < data.SpellCards().Count(); ++i)
        tryCard(SpellCardId(i), data.SpellCards().Data[i].StringId);
    // Units with a cost of zero are not tried as cards. The row number in the table doubles as the
    // card's id, here as well as for spells and skills.
    for (int i = 0; i < data.Units().Count(); ++i)
        if (data.Units().Data[i].Cost > 0) tryCard(PawnCardId(i), data.Units().Data[i].StringId);
    for (int i = 0; i < data.Skills().Count(); ++i) {
        ShippedBattle battle;
        // A spell goes first because a skill may need one to refer to: `sk_echo` repeats the spell
        // played before it and could have no target in a fresh battle.
        battle.Do("play sp_impale 3:3");
        battle.GiveSkill(PlayerId::One, SkillId(i));
        EXPECT_FALSE(Outcomes(battle).empty()) << data.Skills().Data[i].StringId;
    }
}

class ShippedRunTest : public testing::Test {
protected:
    /// Answers the screens that an event's commands open, winning any battle, until the map is back.
    static void PlayOut(RoguelikeRunState& run) {
        RunBot bot(1);
        // The next screen is asked for anew on every pass, since answering one can open another. A
        // kind that has no branch here fails the last assertion, which leaves this helper but not
        // the test that called it.
        for (NextRunScreen next; (next = ChooseNextScreen(run)).Screen != RunScreen::Map;) {
            if (next.Screen == RunScreen::Rewards) {
                ASSERT_FALSE(run.RewardsQueue[0].Empty());
                run.OnRewardsChosen(run.RewardsQueue[0].Pick(bot.ChooseRewards(run.RewardsQueue[0])));
            } else if (next.Screen == RunScreen::SelectItems) {
                // Hands back the first items up to the limit: of five items with a `CountMax` of
                // 2, the first two are chosen, while a list within the limit stays whole.
                next.Items.resize(std::min(Count(next.Items), next.CountMax));
                run.CompleteSelectionRequest(next.Items);
            } else {
                ASSERT_EQ(next.Screen, RunScreen::PrepareBattle);
                // `ExhaustedStart` serves as the number of cards that go into battle. The two
                // vectors below must both have that length, one entry a card: all still in the
                // deck, all with a fatigue of zero.
                const size_t cards = run.Inventory.ExhaustedStart;
                run.FinishBattleWin(DescribePreparedBattle(run), {.CardStates = std::vector(cards, CardState::InDeck),
                                                                  .CardFatigues = std::vector<int>(cards)});
            }
        }
    }

    static RoguelikeRunState& StartAtEvent(HeroId hero) {
        StartNormalRun(hero, StaticData::Load().Guides.GetGuideForHero(hero, GuideId(0)), {}, 1);
        // The reference points into the run that `GameState::CurrentRun` holds, so it must not be
        // used after the next call has started another run.
        RoguelikeRunState& run = *GameState::CurrentRun;
        run.Inventory.Lumi = 50;
        // The node has to become an event before the hero moves there, because arriving is what
        // acts on the node's type. The Lumi above pays for choices that have a price.
        run.Map.CurrentChapter.Nodes.Type[0] = MapNodeType::Event;
        run.MoveToNode(0);
        return run;
    }

    // Members are built in this order and destroyed in reverse, so the static data is in place
    // before `Progress` and outlasts it.
    ScopedStaticData Data{ShippedData()};
    ScopedProgress Progress;
};

TEST_F(ShippedRunTest, EveryEventChoiceIsOpenToANewHeroWithLumiAndLeadsBackToTheMap) {
    for (int hero = 0; hero < Data->Heroes.Count(); ++hero) {
        for (int index = 0; index < Data->Events.Count(); ++index) {
            const EventId event(index);
            for (int choice = 0; choice < Count(event->Choices); ++choice) {
                SCOPED_TRACE(fmt::format("{}, choice {}", event->StringId, choice + 1));
                // A new run for each choice keeps the Lumi, items and rewards of one choice from
                // opening or closing another.
                RoguelikeRunState& run = StartAtEvent(HeroId(hero));
                // Being an ASSERT in the test's own body, this ends the whole test at the first
                // closed choice, as confirming it would make no sense.
                ASSERT_TRUE(RunEvents::RequirementsMet(run, event->Choices[choice]));
                RunEvents::ConfirmChoice(run, event, choice);
                PlayOut(run);
                EXPECT_GE(run.Inventory.Lumi, 0);
            }
        }
    }
}

TEST_F(ShippedRunTest, EveryItemIsOfferedToSomeHeroAndEverySpellHasAnUpgrade) {
    // Global indices number units, enhancements, orbs and spells together, which lets one set of
    // integers hold items of all four kinds.
    std::set<int> offered;
    const auto offer = [&](LootId loot) {
        for (const ItemId item : ToItemFilter(loot))
            offered.insert(Data->Items.GetGlobalIndex(item));
    };
    // Gathers what the four kinds of battle loot can give in any chapter. A command that names an
    // unknown loot table makes `value()` throw, which fails the test.
    for (const MapGenConfig::ChapterConfig& chapter : Data->MapGeneration.Chapters)
        for (const auto* loot :
             {&chapter.StandardBattle, &chapter.EncounterBattle, &chapter.EliteBattle, &chapter.Boss})
            for (const auto& command : loot->Commands)
                offer(Data->Loot.TryFindRecordById(command.LootId).value());

    // The union over the heroes: an item passes as soon as one hero may have it, even if the
    // others may not.
    std::set<int> allowed;
    for (int hero = 0; hero < Data->Heroes.Count(); ++hero)
        for (const ItemId item : StartAtEvent(HeroId(hero)).AllowedItems)
            allowed.insert(Data->Items.GetGlobalIndex(item));

    // An item needs both halves. One that lies in a loot table but is allowed to no hero fails,
    // and so does one that is allowed but lies in none of the tables gathered above.
    const auto check = [&](ItemId item, const std::string& id) {
        const int index = Data->Items.GetGlobalIndex(item);
        EXPECT_TRUE(offered.contains(index) && allowed.contains(index)) << id;
    };
    for (int i = 0; i < Data->Units().Count(); ++i)
        if (const PawnCardId unit(i); !unit->Sets.empty()) check(unit, unit->StringId);
    for (int i = 0; i < Data->Enhancements().Count(); ++i)
        if (const EnhancementId enhancement(i); !enhancement->Sets.empty()) check(enhancement, enhancement->StringId);
    for (int i = 0; i < Count(Data->UpgradeOrbs().Data); ++i)
        if (const UpgradeOrbId orb(i); !orb->IsLumiGlobe()) check(orb, orb->StringId);
    for (int i = 0; i < Data->SpellCards().Count(); ++i) {
        const SpellCardId spell(i);
        // Upgraded spells are skipped because they are what an upgrade leads to: they need no
        // upgrade of their own. Items without sets are left out here as in the loops above.
        if (spell->Sets.empty() || spell->IsUpgraded) continue;
        check(spell, spell->StringId);
        EXPECT_TRUE(Data->CardUpgrades.CanBeUpgraded(CardId(spell))) << spell->StringId;
    }
}

// Draws of a shop come one after another from shelves that may repeat, each leaving out what the shop already offers,
// so every shelf must fill the whole shop for a new player with anything it starts with locked.
TEST_F(ShippedRunTest, EveryShopShelfFillsTheShopForANewPlayer) {
    for (int hero = 0; hero < Data->Heroes.Count(); ++hero) {
        StartNormalRun(HeroId(hero), Data->Guides.GetGuideForHero(HeroId(hero), GuideId(0)), {}, 1);
        for (const LootId shelf : Data->References.ShopLootTable.GetTable().Items) {
            SCOPED_TRACE(fmt::format("{}, {}", HeroId(hero)->StringId, shelf.GetTable().StringId));
            // A copy for each shelf: what is removed while one shelf is drawn from must be back
            // for the next, and the run's own set must not change.
            OrderedSet<ItemId> allowed = GameState::CurrentRun->AllowedItems;
            // The seed depends on the hero alone, 1 for the first hero, so a failure comes back
            // with the same draws.
            Random rng(uint32_t(hero + 1));
            for (int offer = 0; offer < Shop::ItemCount; ++offer) {
                SampleVerifier log = SampleVerifier::Create("Shop offers");
                const std::vector<ItemInstance> items = SampleLoot(shelf, 1, 1, allowed, rng, log).GetOptionsAsItems();
                ASSERT_EQ(items.size(), 1u);
                // Taking the item out forbids a repeat. With `Shop::ItemCount` draws, a shelf
                // passes only if it holds at least that many different items that this hero is
                // allowed.
                allowed.Remove(items[0].Id);
            }
        }
    }
}

/// The achievements that the database's scripts and rewards complete, or count towards.
class EarnableAchievements {
public:
    explicit EarnableAchievements(const StaticData& data) : _data(data) {
        for (const KeywordData& keyword : data.Keywords.Data)
            Add(keyword.Triggers);
        for (const Enhancement& enhancement : data.Enhancements().Data)
            Add(enhancement.Triggers);
        // Of the rules, only the one that the references name for achievements is searched. A
        // script in another rule does not make an achievement count as earnable.
        Add(data.EnviroRules.Get(data.References.AchievementsEnviroRules).Triggers);
        for (const LevelData& level : data.Levels.Data)
            for (const LevelObjectiveBinding& objective : level.SideObjectives)
                for (const RoguelikeCommand& reward : objective.Rewards)
                    Add(reward);
        // This counter is accepted by name, without looking for a script that raises it.
        CountTowards(data.References.AchievementCounter.RaikuStabilize.Idx);
    }

    // Open to the test, which adds the achievements that no script or reward has to mention.
    std::set<int> Indices;

private:
    // A counter's number is not an achievement's number: it has to be looked up to find the
    // achievement that the counter leads to.
    void CountTowards(int counter) { Indices.insert(_data.Achievements.Counters.at(counter).Achievement.Idx); }

    void Add(const RoguelikeCommand& command) {
        using enum RoguelikeCommand::Kind;
        // A reward keeps the achievement in `Arg0`, whereas a script action keeps it in `Arg1`.
        // Mixing them up would record the wrong achievements without any error.
        if (command.Type == CompleteAchievement) Indices.insert(command.IntArguments.Arg0);
    }

    void Add(const ScriptTriggers& triggers) {
        using enum ScriptAction::ActionType;
        for (const auto& slot : triggers.Slots) {
            for (const ScriptActionBlock& block : slot.Script.ActionBlocks) {
                for (const ScriptAction& action : block.Actions) {
                    // `Arg1` means two things here: the achievement itself when the action
                    // completes one, and a counter when it increments one. Hence only the second
                    // goes through `CountTowards`.
                    if (action.Type == CompleteAchievement) Indices.insert(action.Args.Arg1);
                    if (action.Type == IncAchievementCounter) CountTowards(action.Args.Arg1);
                }
            }
        }
    }

    const StaticData& _data;
};

TEST(ShippedContent, EveryAchievementHasSomethingThatEarnsIt) {
    const StaticData& data = ShippedData();
    EarnableAchievements earnable(data);
    const auto& named = data.References.Achievement;
    // These are taken as earned without proof that the code grants them. An achievement that is
    // granted by code alone has to be added to this list, or the check below reports it.
    for (const AchievementId byCode :
         {named.FinishTutorial, named.FinishC1, named.FinishC2, named.FinishC3, named.FinishLadyStandard,
          named.FinishLadyExpert, named.FinishVuzoStandard, named.FinishVuzoExpert, named.UnlockAll, named.HeroAttack,
          named.EnjuMultipleDefenders, named.SaveTinker, named.MaxUpgradedUnit, named.VisitAllWorlds,
          named.DefeatShamaWithoutExhaustingCards, named.TrueEnding}) {
        earnable.Indices.insert(byCode.Idx);
    }
    for (int i = 0; i < data.Achievements.Count(); ++i)
        EXPECT_TRUE(earnable.Indices.contains(i)) << data.Achievements.Data[i].StringId;
}

} // namespace
} // namespace veyrun
