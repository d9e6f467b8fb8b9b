#pragma once

#include "core/commands/display/presenter_managers.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace veyrun {

/// The views of a screen without a screen, each of the kind that a battle scene offers.
struct RecordedViews {
    IHudPresenter& UI;
    IHandPresenter& Hand;
    IEnemyPanelPresenter& EnemyPanel;
    ICardHistoryPresenter& CardHistory;
    IDialoguePresenter& Dialogue;
    IBoardPresenter& Board;
    IPawnsPresenter& Pawns;
    IPawnStatsPresenter& Stats;
    IEffectsPresenter& VFX;
    IBoardInput& Actions;
    ICameraPresenter& Camera;
    ISoundPresenter& Sound;
    IBattleClock& Clock;
};

/// A battle screen without a screen. Its animations finish at once; it notes what it was asked to show, and keeps
/// track of the pawns' views as a real screen would.
class RecordingPresenters {
public:
    enum class Outcome { None, Victory, Defeat, Ending };

    RecordingPresenters();
    ~RecordingPresenters();

    const RecordedViews& Views() const;

    /// How many noted calls begin with `prefix`.
    int Count(std::string_view prefix) const;
    /// The noted calls that begin with one of the prefixes, in order.
    std::vector<std::string> Only(std::initializer_list<std::string_view> prefixes) const;

    /// What is wrong with the views of the displayed state's pawns: one missing, left over or on the wrong hex. Empty
    /// when they match the model, as they must whenever everything has been shown.
    std::string FindViewMismatch() const;

    /// Each call as its name and its telling arguments, such as "CreatePawnPresenter soldier (3, 3)". A sound is noted
    /// as its event's name.
    std::vector<std::string> Calls;
    /// Long runs switch this off.
    bool Recording = true;
    /// Off, a pawn's view never reports that it has phased out, as a real one does not until frames later.
    bool PhasesAtOnce = true;

    float Time = 0;
    float TimeScale = 1;
    /// Added to the machine's clock, to let real time pass without waiting.
    float SkippedRealTime = 0;

    bool ActionsAllowed = false;
    /// Set while the mulligan is open.
    std::function<void(MulliganSelection)> ConfirmMulligan;
    int MaxMulligan = 0;
    Outcome EndScreen = Outcome::None;
    BattleRewards Rewards;

private:
    class Screen;

    std::unique_ptr<Screen> _screen;
};

} // namespace veyrun
