#pragma once

namespace veyrun {

/// Why the game refuses what the player tried. A refusal is no error: the screen shows a short prompt for it.
enum class ErrorPromptKind {
    None,
    UnitHasSummoningSickness,
    AttackedThisTurn,
    MovedThisTurn,
    FinishMulliganBeforePlayingCards,
    FinishMulliganBeforeMovingUnits,
    FinishMulliganBeforeUsingSkills,
    NotEnoughCardsForMulligan,
    SpellTargetNotInLos,
    ThisIsEnemy,
    ThisIsNeutral,
    NotEnoughMana,
    HeroNotOnBoard,
    CanOnlyDiscardOnce,
    NoValidTarget,
    CantUpgradeSpell,
    CantUpgrade,
    CantHeal,
    CantDestroy,
    NoDirectionChosen,
    NoDirectionChosenSpell,
    NotEnoughLumi,
    UnitWasJustEntombed,
    HeroCantMove,
    MovedAndFoeNotInFront,
};

} // namespace veyrun
