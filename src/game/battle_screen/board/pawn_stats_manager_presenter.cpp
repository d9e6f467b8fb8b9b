/*
 * Holds the board's stat bars and passes each display call on to the bar of the pawn it names,
 * found by the pawn's address. Bars are made from pawn views and stay in the list while hidden,
 * until their view's stats are removed. Changes to announce are queued on the bar and wait there
 * for `ResolveBuffs`, while a status that comes with them is drawn at once. A second, smaller
 * layer marks hexes with embers.
 */
#include "game/battle_screen/board/pawn_stats_manager_presenter.h"

#include "base/log.h"
#include "engine/animation/tween.h"
#include "game/presentation/stage/stage.h"

namespace veyrun {

using Kind = PawnStatsPresenter::BuffChange::Kind;

PawnStatsManagerPresenter::PawnStatsManagerPresenter(const Stage& stage)
    : PredictionPresenter(Add<PawnStatsPredictionPresenter>("NewPawnPrediction", At(Anchor::Bottom, {0, -64}))),
      _stage(stage) {
    Interactive = false;
}

PawnStatsPresenter* PawnStatsManagerPresenter::Find(const Pawn& pawn) const {
    // Compares addresses, so two pawns of the same unit are told apart, and a copy of a pawn finds
    // nothing.
    const auto found = std::ranges::find(AllPresenters, &pawn, [](const auto* bar) { return &bar->Pawn; });
    return found == AllPresenters.end() ? nullptr : *found;
}

std::vector<PawnStatsPresenter*> PawnStatsManagerPresenter::FindPresentersOf(std::string_view unitId) const {
    // A copy, so that erasing the other units' bars leaves `AllPresenters` whole.
    std::vector<PawnStatsPresenter*> bars = AllPresenters;
    std::erase_if(bars, [&](const auto* bar) { return bar->Pawn.Data->StringId != unitId; });
    return bars;
}

void PawnStatsManagerPresenter::CreatePresenter(PawnPresenter& view) {
    // Call once per view: no earlier bar is looked for, and `Find` would return only the first of
    // two.
    AllPresenters.push_back(&Add<PawnStatsPresenter>("Bar", view, _stage));
}

void PawnStatsManagerPresenter::RemoveStats(const PawnPresenter& view) {
    // Destroyed and unlisted in one pass, so that no later loop over the list meets a destroyed
    // bar.
    std::erase_if(AllPresenters, [&](PawnStatsPresenter* bar) {
        const bool isIts = &bar->PawnPresenter == &view;
        if (isIts) bar->Destroy();
        return isIts;
    });
}

// The bar stays listed, so `PhaseIn` can find it and show it again.
void PawnStatsManagerPresenter::HideStats(const Pawn& pawn) {
    if (PawnStatsPresenter* bar = Find(pawn))
        bar->SetActive(false);
    else
        LogError("Can't remove stats for {} - missing", pawn.ToString());
}

void PawnStatsManagerPresenter::PhaseIn(const Pawn& pawn) {
    if (PawnStatsPresenter* bar = Find(pawn)) bar->SetActive(true);
}

void PawnStatsManagerPresenter::HideForPlayer(PlayerId player) {
    for (PawnStatsPresenter* bar : AllPresenters)
        if (bar->Pawn.Owner == player) bar->SetActive(false);
}

// Expects bars without keyword icons, since announcing an added keyword makes an icon without
// looking for an equal one.
void PawnStatsManagerPresenter::RefreshStatusIcons() {
    for (PawnStatsPresenter* bar : AllPresenters) {
        for (const KeywordId keyword : bar->Pawn.Keywords)
            if (!keyword->StatusIcon.empty()) bar->Queue({.Type = Kind::AddKeyword, .Keyword = keyword});
    }
    UpdateAllSnapshots();
}

// Held back until `ResolveBuffs`, which then floats the change in health.
void PawnStatsManagerPresenter::UpdateSnapshot(const Pawn& pawn, const PawnStatusSnapshot& status) {
    if (PawnStatsPresenter* bar = Find(pawn)) bar->SetSnapshot(status);
}

void PawnStatsManagerPresenter::UpdateAllSnapshots() {
    for (PawnStatsPresenter* bar : AllPresenters)
        bar->UpdateStats(bar->Pawn.Snapshot());
    // For a living pawn both snapshots are equal by now, so no health change floats; this updates
    // the shield and regen icons and releases the queued changes.
    ResolveBuffs();
}

void PawnStatsManagerPresenter::ResolveBuffs() {
    for (PawnStatsPresenter* bar : AllPresenters)
        bar->ResolveBuffs();
}

void PawnStatsManagerPresenter::Queue(const Pawn& pawn, const PawnStatsPresenter::BuffChange& change,
                                      const PawnStatusSnapshot* status) {
    PawnStatsPresenter* bar = Find(pawn);
    if (!bar) return;
    bar->Queue(change);
    // Drawn now, so a buff that lifts health from 5 to 7 is told by its own text and not by a
    // floating 2 as well.
    if (status) bar->UpdateStats(*status);
}

void PawnStatsManagerPresenter::ShowAddKeyword(const Pawn& pawn, KeywordId keyword) {
    Queue(pawn, {.Type = Kind::AddKeyword, .Keyword = keyword});
}

void PawnStatsManagerPresenter::ShowRemoveKeyword(const Pawn& pawn, KeywordId keyword) {
    Queue(pawn, {.Type = Kind::RemoveKeyword, .Keyword = keyword});
}

void PawnStatsManagerPresenter::ShowStatChange(const Pawn& pawn, int attack, int health, int buffId,
                                               const PawnStatusSnapshot& status) {
    // The braces follow the field order of `BuffChange`: the effect's id comes before attack and
    // health.
    Queue(pawn, {Kind::StatChange, buffId, attack, health}, &status);
}

void PawnStatsManagerPresenter::ShowPermanentBuff(const Pawn& pawn, int attack, int health, int buffId,
                                                  const PawnStatusSnapshot& status) {
    Queue(pawn, {Kind::PermanentBuff, buffId, attack, health}, &status);
}

void PawnStatsManagerPresenter::ShowPermanentDebuff(const Pawn& pawn, int attack, int health, int buffId,
                                                    const PawnStatusSnapshot& status) {
    Queue(pawn, {Kind::PermanentDebuff, buffId, attack, health}, &status);
}

void PawnStatsManagerPresenter::ShowPermanentCostReduction(const Pawn& pawn, int /*cost*/, int buffId,
                                                           const PawnStatusSnapshot& status) {
    Queue(pawn, {Kind::CostReduction, buffId}, &status);
}

void PawnStatsManagerPresenter::PositionNewPawnPrediction(HexCoords coords) {
    // The hex is captured by value, because the function is kept after this call returns.
    PredictionPresenter.Follows = [this, coords] { return _stage.WorldToCanvas(HexPosition(coords)); };
}

void PawnStatsManagerPresenter::ClearAllPrediction() {
    for (PawnStatsPresenter* bar : AllPresenters)
        bar->ClearPrediction();
    PredictionPresenter.Clear();
}

void EmberManagerPresenter::ShowEmbers(BitBoard hexes) {
    // One display is asked for per hex, and the loop takes exactly one each time, so the iterator
    // stays in range.
    auto next = _embers.PrepareDisplays(size_t(hexes.Count())).begin();
    for (const HexCoords coords : hexes) {
        Image& marker = **next++;
        marker.Place = At(Anchor::Center, {0, -12}).Sized(48);
        marker.Shadow = theme::Ink;
        marker.Follows = [this, coords] { return _stage.WorldToCanvas(HexPosition(coords)); };
        // The assignment inside the call sets the scale to 0 first, so that the marker pops up
        // from nothing.
        TweenTo(marker, marker.Scale = 0, 1.0f, 0.5f, Ease::OutBack);
    }
}

} // namespace veyrun
