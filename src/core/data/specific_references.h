/*
 * Gives code fixed names for particular heroes, cards, levels, worlds and other records, so that
 * it need not search for them by string. Load takes them from the installed database. The card ids
 * among them are positions in that database's tables, so they must not be used while a different
 * one is installed.
 */
#pragma once

#include "core/data/ids.h"

#include <algorithm>
#include <string>
#include <vector>

namespace veyrun {

/// The records that the game's code names directly.
struct SpecificReferences {
    struct HeroesStruct {
        HeroId Lady, Vuzo;
    };

    struct SpellsStruct {
        SpellCardId Impale;
    };

    struct GuidesStruct {
        GuideId Aya, Raiku, RaikuVuzo, Pathfinder;
    };

    struct GuideCardsStruct {
        PawnCardId PathfinderLady, PathfinderVuzo;

        // Compares only with the two cards of this struct; PathfinderTutorial, a separate field
        // further down, is not considered.
        bool IsPathfinder(PawnCardId card) const { return card == PathfinderLady || card == PathfinderVuzo; }
    };

    struct SpecialHexesStruct {
        SpecialHexId Obstacle, Ember;
    };

    struct AchievementsStruct {
        AchievementId FinishTutorial, FinishC1, FinishC2, FinishC3;
        AchievementId FinishLadyStandard, FinishLadyExpert, FinishVuzoStandard, FinishVuzoExpert;
        AchievementId UnlockAll, HeroAttack, EnjuMultipleDefenders, SaveTinker, MaxUpgradedUnit, VisitAllWorlds;
        AchievementId DefeatShamaWithoutExhaustingCards, TrueEnding;
    };

    struct WorldsStruct {
        WorldId Crown, Thornpeaks, Hollows, SeasOfSerpents, AmberFalls, Core, Roots;
    };

    // Counter ids resolve against Achievements.Counters, while achievement ids resolve against
    // Achievements.Data, so the same index in each means unrelated records.
    struct AchievementCountersStruct {
        AchievementCounterId RaikuStabilize, ItemsUnlock, VisitedWorlds, TinkerSavedCounter;
    };

    KeywordId ReachKeyword, ReachSpellKeyword, UnstableKeyword, UnstableKeywordChill, ProvokedKeyword;
    KeywordId ExhaustedKeyword, ConsumesEmbersKeyword, VoicelessKeyword, DrainKeyword, ObjectKeyword, ImmobileKeyword;
    SpellCardId SpawnerExplosion;
    UpgradeOrbId LumiGlobe, TutorialOrb;
    EnviroRuleId SpawnerFogRule, AchievementsEnviroRules;
    std::vector<GuideId> DefaultUnlockedGuides;
    SkillId LifetouchSkill, PiercingThornSkill;
    HeroesStruct Heroes;
    SpellsStruct Spells;
    LevelId VuzoUnlockLevel, PathfinderUnlockLevel;
    GuidesStruct Guides;
    GuideCardsStruct GuideCards;
    SpecialHexesStruct SpecialHexes;
    // These are pawn cards, to be used on the board side; Heroes.Lady and Heroes.Vuzo are hero
    // ids, a different type.
    PawnCardId Lady, Vuzo, PathfinderTutorial;
    /// The tutorial's lessons, each with rules of its own, which no other run may fight.
    std::vector<LevelId> TutorialLevels;
    // IsLesson does not look at these events, only at TutorialLevels.
    std::vector<EventId> TutorialEvents;
    std::string ShamaPresenter;
    LootId RefugeSearchLootTable, ShopLootTable;
    LootId TalentInitialOrbTable, TalentInitialSpirit, TalentInitialSpell, TalentInitialTrinket;
    WorldId TutorialWorld;
    AchievementsStruct Achievement;
    WorldsStruct World;
    AchievementCountersStruct AchievementCounter;
    PawnCardId ShamaPhase2, ShamaPhase2Expert, ShamaPhase2Proxy;

    // A linear search through the list; with no tutorial levels the answer is false.
    bool IsLesson(LevelId level) const { return std::ranges::find(TutorialLevels, level) != TutorialLevels.end(); }

    /// The references of the installed database, for code that needs nothing else of it.
    static const SpecificReferences& Load();
};

} // namespace veyrun
