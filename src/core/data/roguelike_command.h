/*
 * Describes a single run change as plain data: a kind, six integer arguments and a loot id. It
 * performs nothing itself; the code that carries a command out decides how to read the arguments
 * for its kind.
 */
#pragma once

#include "core/data/ids.h"

namespace veyrun {

/// One change to a run, as events, enhancements and battle rewards carry them. The kinds' numbers are saved.
struct RoguelikeCommand {
    // Keep the numbers fixed: if ModifyLumi stopped being 4, a saved 4 would load as another
    // change. A new kind takes an unused number, such as 40.
    enum class Kind : int {
        None = 0,
        AddLoot = 1,
        RemoveLoot = 2,
        RemoveLootAll = 3,
        ModifyLumi = 4,
        FindLumi = 5,
        AddHeroSkill = 6,
        RemoveHeroSkill = 7,
        EnableHeroSkills = 8,
        DisableHeroSkills = 9,
        DisableHeroSkill = 10,
        AddHeroKeyword = 11,
        RemoveHeroKeyword = 12,
        ModifyGuideStats = 13,
        ModifyHeroStats = 14,
        SetHeroStats = 15,
        ModifyUnitStats = 16,
        ModifyUnitsUpTo = 17,
        ModifyUnits = 18,
        ModifySpellsUpTo = 19,
        ModifySpells = 20,
        StartEncounter = 21,
        StartBattle = 22,
        StartDuel = 23,
        NextLevelChosenAtRandom = 24,
        NextLevelChosenFromAny = 25,
        AddEnhancement = 26,
        Upgrade = 27,
        UpgradeWithStatChange = 28,
        UpgradeWithStatChangeUpTo = 29,
        Copy = 30,
        SetFlag = 31,
        ClearFlag = 32,
        AddExp = 33,
        UpgradeGuideKeyword = 34,
        StartTutorial = 35,
        UnlockGuide = 36,
        CompleteAchievement = 37,
        IncAchievementCounter = 38,
        MarkTinkerSaved = 39,
    };

    struct Arguments {
        int Arg0 = 0;
        int Arg1 = 0;
        int Arg2 = 0;
        int Arg3 = 0;
        int Arg4 = 0;
        int Arg5 = 0;

        /// 0 for an index outside 0 to 5.
        constexpr int operator[](int index) const {
            // A local copy in field order lets an index pick a named field, so index 2 gives Arg2,
            // at compile time too.
            const int values[] = {Arg0, Arg1, Arg2, Arg3, Arg4, Arg5};
            return index >= 0 && index < 6 ? values[index] : 0;
        }

        friend constexpr bool operator==(const Arguments&, const Arguments&) = default;
    };

    Kind Type = Kind::None;
    Arguments IntArguments{};
    LootId Loot{};

    // Arguments that the kind does not use are compared as well, so stray values there make two
    // otherwise equal commands differ.
    friend constexpr bool operator==(const RoguelikeCommand&, const RoguelikeCommand&) = default;
};

} // namespace veyrun
