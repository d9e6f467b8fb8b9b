#pragma once

#include "core/battle/pawns/pawn.h"
#include "core/commands/event_bus.h"
#include "game/battle_screen/board/pawn_marks.h"

#include <deque>

namespace veyrun {

class PawnPresenter;
class Stage;
class StatDisplay;

/// A pawn's stat bar. The battle runs ahead of the screen, so the bar never draws the live pawn: it is handed
/// snapshots, and announces how they differ when an action has been shown. It hears of its pawn's death from the
/// displayed battle, and takes the look of a death once that is shown.
class PawnStatsPresenter final : public Widget, public ISubscriber<OnPawnKilled> {
public:
    struct BuffChange {
        enum class Kind { StatChange, PermanentBuff, PermanentDebuff, AddKeyword, RemoveKeyword, CostReduction };

        Kind Type;
        /// The same for all the changes that one effect made.
        int BuffId = 0;
        int Atk = 0;
        int Hp = 0;
        KeywordId Keyword{};
    };

    PawnStatsPresenter(veyrun::PawnPresenter& view, const Stage& stage);

    veyrun::PawnPresenter& PawnPresenter;
    const veyrun::Pawn& Pawn;
    /// Holds the two numbers.
    Widget& Stats;
    StatDisplay& AttackDisplay;
    StatDisplay& HealthDisplay;
    Widget& StatusIndicatorRoot;
    PawnStatsPredictionPresenter& Prediction;

    const PawnStatusSnapshot& DisplayedSnapshot() const { return _displayedSnapshot; }
    /// Kept back until `ResolveBuffs`.
    void SetSnapshot(const PawnStatusSnapshot& snapshot) { _currentSnapshot = snapshot; }
    /// Drawn at once, unannounced. A dead pawn's numbers stay as they were.
    void UpdateStats(const PawnStatusSnapshot& snapshot);
    void Queue(const BuffChange& change);
    void ResolveBuffs();
    /// On the pawn's death, until its view has turned to stone and the bar is removed.
    void FadeOut();
    void OnEvent(const OnPawnKilled& event) override;
    /// With its view, when an undo takes the view away: the pawn has not died.
    void FadeAway(float seconds);
    /// Of the two numbers; 1 is their usual size.
    void SetStatsScale(float scale) { Stats.Scale = scale * (Pawn.IsHero ? 1.12f : 1.0f); }

    void ShowPushDirection(Direction direction) { Aim(_pushArrow, direction); }
    void ShowCollisionDirection(Direction direction) { Aim(_collisionArrow, direction); }
    void ClearPrediction();

private:
    void Update() override;
    void Announce(const BuffChange& change);
    void Float(std::string_view text, Color color, float size, float startHeight);
    void RelayoutStatusIcons();
    void Aim(Image& arrow, Direction direction);
    glm::vec3 AnchorPoint() const;
    float RoomyScale() const;

    const Stage& _stage;
    PawnStatusIndicator& _shieldIndicator;
    PawnStatusIndicator& _regenIndicator;
    Image& _pushArrow;
    Image& _collisionArrow;
    /// Shown where the health number was once the pawn has died.
    Image& _healthAnimation;
    std::vector<PawnStatusIndicator*> _statusIndicators;

    PawnStatusSnapshot _displayedSnapshot;
    PawnStatusSnapshot _currentSnapshot;
    std::vector<BuffChange> _pending;
    std::deque<BuffChange> _buffsToShow;
    double _nextAnnouncement = 0;
    std::optional<glm::vec3> _overridePosition;
    bool _fading = false;
    bool _killHeard = false;
};

} // namespace veyrun
