#pragma once

#include "engine/scene/component.h"

namespace veyrun {

/// The role of a button or interface event, which decides its sounds.
enum class ButtonKind {
    MainMenu,
    DifficultyButton,
    EventChoice,
    ContinueButton,
    FeedbackButton,
    FeedbackOpen,
    FeedbackClose,
    CharacterSelect,
    CharacterPanelButton,
    BeginButton,
    PopupOpen,
    PopupClose,
    PopupButton,
    SettingsButton,
    SettingsOpen,
    SettingsClose,
    GlossaryButton,
    Back,
    DeckBuilderButton,
    DeckBuilderCard,
    DeckBuilderOpen,
    DeckBuilderClose,
    DeckBuilderDestroy,
    DeckBuilderUpgrade,
    DeckBuilderSelect,
    DeckBuilderSelectStop,
    StartLevel,
    SelectLevel,
    SelectLevelButtonAppear,
    ChangeChapter,
    WorldMapAppear,
    EndTurn,
    DrawAdditionalCard,
    RedrawButton,
    PanelChange,
    GuideAya,
    HeroLady,
    GuideBaralai,
    GuideErlain,
    GuideDeigo,
    GuideEnju,
    GuidePathfinder,
    GuideKusta,
    GuideRaiku,
    HeroVuzo,
    ResumeWorldmap,
    ChoosePath_Crown,
    ChoosePath_Thorns,
    ChooseHero,
};

void PlayClickSound(ButtonKind kind);
void PlayHoverSound(ButtonKind kind);

/// Gives a control its sounds. It plays the hover sound itself; the control asks for the click.
class ButtonSFX : public engine::Component {
public:
    explicit ButtonSFX(ButtonKind kind = ButtonKind::MainMenu) : Kind(kind) {}

    ButtonKind Kind;
    bool ReactToHover = true;

    /// Both are silent while the component is disabled.
    void OnClick() const;
    void OnPointerEnter() const;

protected:
    void OnCreate() override;
};

} // namespace veyrun
