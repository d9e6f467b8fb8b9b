#pragma once

namespace veyrun {

/// The pieces of the battle's interface that a lesson can hide, show or point at.
enum class EUISection {
    MainMenuButton,
    Objectives,
    EndTurnButton,
    PawnDetails,
    CardDetails,
    HeroDetails,
    SpecialFieldsDetails,
    CardsSocket,
    SkillPanel,
    TakeCardButton,
    CardHistory,
    ManaIndicator,
    UndoMove,
    RestartTurn,
    DeckPreviewButton,
    Enhancements,
    PlayerProfileButton,
    SkillButton1,
    SkillButton2,
    SkillButton3,
};

} // namespace veyrun
