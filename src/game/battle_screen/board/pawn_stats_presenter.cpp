/*
 * Draws one pawn's stat bar, with its numbers, status icons, aiming arrows and floating
 * announcements. A snapshot is either drawn at once by `UpdateStats` or held back by `SetSnapshot`
 * until `ResolveBuffs` compares it with the one displayed. Queued changes are sorted and thinned
 * out by `ResolveBuffs`, then `Update` announces them one at a time. A death takes two steps: the
 * kill event sets a flag, and the view's turning to stone then starts the fade, after which
 * waiting announcements are dropped.
 */
#include "game/battle_screen/board/pawn_stats_presenter.h"

#include "base/curve.h"
#include "base/log.h"
#include "core/battle/battle_state.h"
#include "core/data/localization.h"
#include "core/platform/platform_layer.h"
#include "engine/render/space.h"
#include "game/battle_screen/board/pawn_presenter.h"
#include "game/presentation/stage/stage.h"
#include "game/ui/items/stat_display.h"

namespace veyrun {
namespace {

using Kind = PawnStatsPresenter::BuffChange::Kind;

constexpr float BadgeHeight = 44;
/// From the centre of the pawn's hex to its two numbers.
constexpr glm::vec2 ScreenOffset(0, 46);
/// Over the figure's head, however large the bar is drawn.
constexpr float PredictionHeight = 132;
/// Any larger, and the bars of neighbouring rows would cover each other.
constexpr float SmallScreenScale = 1.3f;
constexpr float SecondsBetweenAnnouncements = 0.4f;
constexpr float IconStep = PawnStatusIndicator::Side + 2;

/// Permanent changes are announced first, then stat changes effect by effect, then keywords.
std::pair<int, int> AnnouncementOrder(const PawnStatsPresenter::BuffChange& change) {
    // Pairs compare by group, then by effect: {0, 0} for a permanent change, then {1, 3}, then {1,
    // 7}, then {2, 0} for keywords. Keywords share one key, so a stable sort keeps an addition
    // ahead of its removal.
    if (change.Type == Kind::StatChange) return {1, change.BuffId};
    return {change.Type == Kind::AddKeyword || change.Type == Kind::RemoveKeyword ? 2 : 0, 0};
}

/// An aura that is taken off and put back within one action has changed nothing.
bool CancelOut(const PawnStatsPresenter::BuffChange& a, const PawnStatsPresenter::BuffChange& b) {
    // For one effect, +2/+1 and -2/-1 cancel, but +2/+1 and -2/+0 do not.
    return a.Type == Kind::StatChange && b.Type == Kind::StatChange && a.BuffId == b.BuffId && a.Atk == -b.Atk &&
           a.Hp == -b.Hp;
}

// One slot serves a modifier and its opposite; `good` wins if it has stacks. Hidden first, so the
// slot stays off when both are zero.
void ShowEither(PawnStatusIndicator& slot, const ModifierValues& stacks, Modifier::Kind good) {
    const Modifier::Kind kind = stacks[good] != 0 ? good : Modifier::OppositeOf(good);
    slot.SetActive(false);
    if (stacks[kind] != 0) slot.Show(kind, stacks[kind]);
}

} // namespace

// Members are initialised in the order of their declaration, so `Stats` and `StatusIndicatorRoot`
// must stay declared ahead of the parts that are added to them.
PawnStatsPresenter::PawnStatsPresenter(veyrun::PawnPresenter& view, const Stage& stage)
    : PawnPresenter(view), Pawn(view.Pawn), Stats(Add<Widget>("Stats", At(Anchor::Center), Row(3))),
      AttackDisplay(Stats.Add<StatDisplay>("Attack", theme::Attack, BadgeHeight)),
      HealthDisplay(Stats.Add<StatDisplay>("Health", theme::Health, BadgeHeight)),
      StatusIndicatorRoot(Add<Widget>("Status", At(Anchor::Center, {0, 37}))),
      Prediction(Add<PawnStatsPredictionPresenter>("Prediction", At(Anchor::Bottom))), _stage(stage),
      _shieldIndicator(StatusIndicatorRoot.Add<PawnStatusIndicator>("Shield", At(Anchor::Center))),
      _regenIndicator(StatusIndicatorRoot.Add<PawnStatusIndicator>("Regen", At(Anchor::Center))),
      _pushArrow(Add<Image>("Push", At(Anchor::Center).Sized(58), "picture:board/arrow", theme::Lumi)),
      _collisionArrow(Add<Image>("Collision", At(Anchor::Center).Sized(58), "picture:board/arrow", theme::Bad)),
      _healthAnimation(Stats.Add<Image>("HealthAnimation", At(Anchor::Center).Sized(BadgeHeight), "icon:death-skull",
                                        theme::Health)) {
    _healthAnimation.SetActive(false);
    // Shown once, here: a death hides the health number for good, whatever snapshot is drawn after it.
    HealthDisplay.SetActive(HasAny(Pawn.Data->StatsToDisplay, StatDisplayMask::Health));
    Place = At(Anchor::Center, ScreenOffset).Sized(0);
    Follows = [this] { return _stage.WorldToCanvas(AnchorPoint()); };
    _pushArrow.Layer = _collisionArrow.Layer = 1;
    _collisionArrow.Add<Image>("Impact", At(Anchor::Right, {22, 0}).Sized(36), "icon:spiky-explosion",
                               theme::BrightGold);
    // Needed even at 1, since it brings in the larger size of a hero's numbers.
    SetStatsScale(1);
    if (Pawn.IsHero) {
        Stats.Add<Image>("HeroFrame", At(Anchor::Top, {0, -15}).Sized(24), "icon:crown", theme::BrightGold).Shadow =
            theme::Ink;
    }
    if (Pawn.HasFlagAny(PawnFlags::BossBody)) {
        // The centre is read once and then used in place of the view's position; without a context
        // the bar follows the view.
        if (const BossContext* boss = Pawn.Battle().TryGetBossContext())
            _overridePosition = ToVec3(boss->GetBossCenter());
        else
            LogError("Missing boss context while spawning boss stats presenter");
    }
    // Such pawns still get a bar, which can be found and updated but starts hidden.
    SetActive(!Pawn.Parent && !Pawn.HasFlagAny(PawnFlags::BossProxy | PawnFlags::Hidden));
    // Without a displayed battle no kill is heard, and the view's turning to stone starts no fade
    // here.
    if (const auto shown = BattleState::DisplayedState()) shown->EventBus.Presentation().Subscribe(*this);
    // The kill is heard as the action runs, ahead of the display: the skull waits until the death is shown, when the
    // view starts turning to stone for good, or it would stand over a pawn whose blow has not landed yet.
    view.OnTurningToStoneForGood = [bar = Handle<PawnStatsPresenter>(*this)] {
        // The handle guards against a bar that was removed while the view lives on. `_fading`
        // keeps a bar that an undo is already fading from showing a skull.
        if (bar && bar->_killHeard && !bar->_fading) bar->FadeOut();
    };
    _shieldIndicator.SetActive(false);
    _regenIndicator.SetActive(false);
    ClearPrediction();

    // The pawn may have died by the time that its arrival is shown.
    PawnStatusSnapshot first = Pawn.Snapshot();
    // `UpdateStats` ignores a health below 1 and would leave the new bar undrawn. A pawn at 0 of 5
    // is shown with 5.
    if (first.Health < 1) first.Health = std::max(first.MaxHealth, 1);
    UpdateStats(first);
    TweenTo(*this, Opacity = 0, 1.0f, 0.25f);
}

glm::vec3 PawnStatsPresenter::AnchorPoint() const {
    return _overridePosition.value_or(PawnPresenter.Transform.Position);
}

void PawnStatsPresenter::UpdateStats(const PawnStatusSnapshot& snapshot) {
    // Leaves before the snapshots are stored, so the last living values stay both drawn and
    // remembered.
    if (snapshot.Health < 1) return;
    const StatDisplayMask shown = Pawn.Data->StatsToDisplay;
    AttackDisplay.SetActive(HasAny(shown, StatDisplayMask::Attack) && snapshot.EffectiveAttack != 0);
    AttackDisplay.Display(snapshot.EffectiveAttack, snapshot.Modifiers.AttackMod(), Pawn.BaseAttack, false);
    // Measured against the maximum that fatigue leaves; the unit's details tell how far fatigue has lowered it.
    HealthDisplay.Display(snapshot.Health, 0, snapshot.MaxHealth, false);
    // Setting both leaves no difference for `ResolveBuffs` to float.
    _displayedSnapshot = _currentSnapshot = snapshot;
}

void PawnStatsPresenter::Queue(const BuffChange& change) {
    _pending.push_back(change);
}

void PawnStatsPresenter::ResolveBuffs() {
    // Only `SetSnapshot` makes the two differ: 5 displayed and 3 held back float as -2.
    if (const int change = _currentSnapshot.Health - _displayedSnapshot.Health; change != 0) {
        Float(std::to_string(change), change < 0 ? theme::Bad : theme::Good, 58, 116);
        TweenTo(*this, HealthDisplay.Scale = 1.45f, 1.0f, 0.35f);
    }
    // Stored here as well, because `UpdateStats` returns early for a dead pawn; otherwise the
    // killing blow's loss would float again at the next call.
    _displayedSnapshot = _currentSnapshot;
    UpdateStats(_displayedSnapshot);
    ShowEither(_shieldIndicator, _displayedSnapshot.Modifiers, Modifier::Kind::Shield);
    ShowEither(_regenIndicator, _displayedSnapshot.Modifiers, Modifier::Kind::Regen);
    RelayoutStatusIcons();

    // Brings the changes of one effect side by side, which the cancelling below relies on, and
    // keeps their order within the effect.
    std::ranges::stable_sort(_pending, {}, AnnouncementOrder);
    // Going backwards lets outer pairs meet once the inner ones are gone: +1, +2, -2, -1 of attack
    // by one effect loses the middle pair, then the rest. The size is checked again because an
    // erase at the end leaves `i` without a right neighbour.
    for (int i = int(_pending.size()) - 2; i >= 0; --i)
        if (i + 1 < int(_pending.size()) && CancelOut(_pending[i], _pending[i + 1]))
            _pending.erase(_pending.begin() + i, _pending.begin() + i + 2);
    // Joins behind earlier changes that are still waiting; the order above holds within one batch
    // only.
    _buffsToShow.insert(_buffsToShow.end(), _pending.begin(), _pending.end());
    _pending.clear();
}

float PawnStatsPresenter::RoomyScale() const {
    // Beside each other and a row apart, neighbours' badges must not meet, however full the board is.
    constexpr float Margin = 4;
    const glm::vec3 anchor = AnchorPoint();
    const glm::vec3 origin = HexPosition({0, 0});
    const glm::vec2 here = _stage.WorldToCanvas(anchor);
    // Taking off the origin leaves a step of one hex, measured from this pawn's own place because
    // perspective makes it differ across the board.
    const float across = glm::distance(_stage.WorldToCanvas(anchor + HexPosition({1, 0}) - origin), here);
    const float down = std::abs(_stage.WorldToCanvas(anchor + HexPosition({0, 1}) - origin).y - here.y);
    // The lowest edge of the bar below its centre: the numbers, or the icons if they reach further
    // down.
    float bottom = Stats.Size().y / 2;
    for (const PawnStatusIndicator* icon : {&_shieldIndicator, &_regenIndicator})
        if (icon->IsActive())
            bottom = std::max(bottom, StatusIndicatorRoot.Place.Offset.y + icon->Place.Offset.y +
                                          PawnStatusIndicator::Side / 2);
    for (const PawnStatusIndicator* icon : _statusIndicators)
        bottom =
            std::max(bottom, StatusIndicatorRoot.Place.Offset.y + icon->Place.Offset.y + PawnStatusIndicator::Side / 2);
    // Counts a full row of three icons even when there are fewer, so adding one to the row does
    // not shrink the bar.
    const float width = std::max(Stats.Size().x * Stats.Scale, 3 * IconStep) + Margin;
    const float height = bottom + Stats.Size().y / 2 * Stats.Scale + Margin;
    // The tighter direction decides: 90 across for a width of 110 gives 0.82, even if 120 down for
    // a height of 100 would allow 1.2.
    return std::min(across / width, down / height);
}

void PawnStatsPresenter::OnEvent(const OnPawnKilled& event) {
    if (&event.Pawn == &Pawn) _killHeard = true;
}

void PawnStatsPresenter::Update() {
    static const Curve ScaleFromDistance{{40, 1.02f}, {64, 0.84f}};
    // The room caps the small-screen enlargement too: at distance 40, 1.02 * 1.3 = 1.326 still
    // becomes 0.82 if no more fits.
    Scale = std::min(ScaleFromDistance.Evaluate(glm::distance(AnchorPoint(), _stage.Camera.Transform.Position)) *
                         (PlatformLayer::IsSmallScreen() ? SmallScreenScale : 1),
                     RoomyScale());
    // The bar's scale applies to its children, so it is divided out: at 0.5 the offset is -264,
    // which shows as 132.
    Prediction.Place.Offset.y = -PredictionHeight / Scale;
    if (_fading) _buffsToShow.clear();
    if (_buffsToShow.empty() || Time().Now < _nextAnnouncement) return;
    Announce(_buffsToShow.front());
    _buffsToShow.pop_front();
}

void PawnStatsPresenter::Announce(const BuffChange& change) {
    const auto say = [this](const std::string& text, Color color) {
        Float(text, color, 32, 66);
        // Only texts set the wait; after a keyword icon the next change can follow on the next
        // update.
        _nextAnnouncement = Time().Now + SecondsBetweenAnnouncements;
    };
    switch (change.Type) {
    case Kind::StatChange: return say(StatChangeText(change.Atk, change.Hp), theme::Ivory);
    case Kind::PermanentBuff: return say(fmt::format("{:+}/{:+}", change.Atk, change.Hp), theme::BrightGold);
    case Kind::PermanentDebuff: return say(fmt::format("{:+}/{:+}", change.Atk, change.Hp), theme::Bad);
    case Kind::CostReduction: return say(LocalizationHelper::GetUIDescription("UI_lumi_cost_reduce"), theme::Lumi);
    case Kind::AddKeyword:
        _statusIndicators.push_back(&StatusIndicatorRoot.Add<PawnStatusIndicator>("Keyword", At(Anchor::Center)));
        _statusIndicators.back()->Show(change.Keyword);
        break;
    case Kind::RemoveKeyword:
        // A keyword without an icon is passed over, and of several equal icons only the first
        // goes.
        const auto icon =
            std::ranges::find(_statusIndicators, std::optional(change.Keyword), &PawnStatusIndicator::DisplayedKeyword);
        if (icon == _statusIndicators.end()) return;
        (*icon)->Destroy();
        _statusIndicators.erase(icon);
    }
    // Reached by keyword changes only, as the texts return above.
    RelayoutStatusIcons();
}

void PawnStatsPresenter::Float(std::string_view text, Color color, float size, float startHeight) {
    auto& label = Add<Label>("Indicator", At(Anchor::Center, {0, -startHeight}), text,
                             theme::Number.Sized(size).Colored(color).Outlined(theme::Ink));
    label.Layer = 2;
    const auto rise = [&label](float t) {
        // Full size is reached at a sixth of the time, 0.2 of 1.2 seconds; the opacity below stays
        // at 1 until three quarters have passed.
        label.Scale = 0.4f + 0.6f * Eased(Ease::OutBack, std::min(t * 6, 1.0f));
        label.Shift.y = -70 * Eased(Ease::OutQuad, t);
        label.Opacity = std::min((1 - t) * 4, 1.0f);
    };
    // Sets the starting look now, so the label is not seen at full size before its animation first
    // runs.
    rise(0);
    Animate(label, 1.2f, rise, Ease::Linear).Then([&label] { label.Destroy(); });
}

void PawnStatsPresenter::RelayoutStatusIcons() {
    std::vector<PawnStatusIndicator*> icons = _statusIndicators;
    const int afterFirstKeyword = icons.empty() ? 0 : 1;
    // Both go in at the same index, so the shield, inserted last, comes ahead of regen: keywords A
    // and B give A, shield, regen, B.
    for (PawnStatusIndicator* slot : {&_regenIndicator, &_shieldIndicator})
        if (slot->IsActive()) icons.insert(icons.begin() + afterFirstKeyword, slot);
    // A shield keeps to the middle of the first row, even if that leaves a gap.
    if (_shieldIndicator.IsActive()) {
        // The empty entry and the padding to three put the shield at index 1 of a full row, where
        // its offset is 0. A lone shield becomes empty, shield, empty.
        if (afterFirstKeyword == 0) icons.insert(icons.begin(), nullptr);
        icons.resize(std::max<size_t>(icons.size(), 3));
    }
    for (int i = 0; i < int(icons.size()); ++i) {
        const int row = i / 3;
        // Each row is centred on its own count: of four icons, three stand at -1, 0 and 1 steps,
        // and the fourth at 0 in the row below.
        const int inRow = std::min(int(icons.size()) - row * 3, 3);
        if (icons[i]) icons[i]->Place.Offset = glm::vec2(float(i % 3) - float(inRow - 1) / 2, row) * IconStep;
    }
}

// The skull takes the health number's place at once; the attack number lingers while the figure turns to stone.
void PawnStatsPresenter::FadeOut() {
    // Holds the attack number at full strength for the first 35% of the time, then lets it go by
    // the end.
    static const Curve FadeOutCurve{{0, 1}, {0.35f, 1}, {1, 0}};
    _fading = true;
    ClearPrediction();
    if (Node* frame = Stats.Find("HeroFrame")) frame->SetActive(false);
    HealthDisplay.Hide();
    _healthAnimation.SetActive(true);
    StatusIndicatorRoot.SetActive(false);
    AttackDisplay.BeginFadeout();
    Animate(
        *this, PawnPresenter::DeathAnimationTime,
        [this](float x) { AttackDisplay.ContinueFadeout(FadeOutCurve.Evaluate(x)); }, Ease::Linear);
}

// Setting `_fading` also stops a later turning to stone from calling `FadeOut`. The whole bar
// fades from whatever opacity it has now, even in the middle of its arrival.
void PawnStatsPresenter::FadeAway(float seconds) {
    _fading = true;
    ClearPrediction();
    TweenTo(*this, Opacity, 0.0f, seconds);
}

void PawnStatsPresenter::Aim(Image& arrow, Direction direction) {
    arrow.SetActive(IsValid(direction));
    const glm::vec3 step = Yaw(ToAngle(direction)) * glm::vec3(2, 0, 0);
    const glm::vec2 way = _stage.WorldToCanvas(AnchorPoint() + step) - _stage.WorldToCanvas(AnchorPoint());
    // The bar's centre lies `ScreenOffset` away from the hex's, so that is taken off, and its
    // scale is divided out. At scale 1, a way of (60, 0) gives (60, -46), level with the hex's
    // centre.
    arrow.Place.Offset = (way - ScreenOffset) / Scale;
    arrow.Angle = glm::degrees(std::atan2(way.y, way.x));
}

void PawnStatsPresenter::ClearPrediction() {
    Prediction.Clear();
    _pushArrow.SetActive(false);
    _collisionArrow.SetActive(false);
}

} // namespace veyrun
