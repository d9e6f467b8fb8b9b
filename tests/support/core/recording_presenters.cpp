/*
 * Stands in for every view of a battle screen and turns the calls it gets into lines of text in
 * the owner's Calls. Four objects share the thirteen interfaces, and each holds a reference to the
 * one RecordingPresenters, where they leave notes, the end screen, the rewards and the mulligan
 * handler. Completion callbacks run inside the call that brings them, so a chain of animations
 * unwinds before the first call returns. PawnViews also keeps a list of pawn views with their
 * hexes, which FindViewMismatch compares with the displayed battle state.
 */
#include "support/core/recording_presenters.h"

#include "core/battle/battle_state.h"
#include "core/data/card_data.h"

#include <fmt/format.h>

#include <algorithm>
#include <chrono>
#include <list>

// An operation that is only noted, by its name.
#define NOTED(Name, ...)                                                                                               \
    void Name(__VA_ARGS__) override {                                                                                  \
        Note(#Name);                                                                                                   \
    }

namespace veyrun {
namespace {

std::string Text(HexCoords hex) {
    return fmt::format("({}, {})", hex.x, hex.y);
}
std::string Text(const Pawn& pawn) {
    return pawn.Data->StringId;
}
// A card pointer may be null, as when a slot or skill is emptied: SetCurrentSkill then notes
// "SetCurrentSkill none".
std::string Text(const CardPtr& card) {
    return card ? card->Data->StringId : "none";
}
std::string Text(std::string_view text) {
    return std::string(text);
}
std::string Text(int number) {
    return std::to_string(number);
}

// An empty std::function throws when called, and callers may leave a callback out, so each one is
// tested first.
void CallIfSet(const Callback& callback) {
    if (callback) callback();
}

// Base of the view classes that gives them the owner and one format for notes. The Text overloads
// have to stand above it: for arguments such as int or std::string_view, the template finds only
// those declared before it.
class Notes {
public:
    explicit Notes(RecordingPresenters& owner) : _owner(owner) {}

protected:
    template <class... Args>
    void Note(std::string_view name, const Args&... args) const {
        // The fold adds a space and the text of each argument to the name, so
        // Note("UpdateDelayedEffect", hex, 2) with the hex (3, 3) gives "UpdateDelayedEffect (3,
        // 3) 2". With Recording off only the note is dropped; callbacks, pawn views and outcomes
        // work as before.
        if (_owner.Recording) _owner.Calls.push_back((std::string(name) + ... + (" " + Text(args))));
    }

    RecordingPresenters& _owner;
};

// The view of one pawn. Methods that move it go through Go, which also updates Hex; the other
// animations go through Play. Both finish before they return, which is why IsIdle can be
// constantly true.
class PawnView final : public IPawnPresenter, Notes {
public:
    // The pawn's battle must already be owned by a shared_ptr, or shared_from_this throws. Holding
    // that pointer keeps the battle state alive as long as the view, since Subject is only a
    // reference.
    PawnView(RecordingPresenters& owner, const Pawn& pawn, HexCoords hex)
        : Notes(owner), Subject(pawn), Hex(hex), _state(pawn.Battle().shared_from_this()) {}

    void PlaceAt(HexCoords coords, Direction) override { Go("PlaceAt", coords, {}); }
    // Noted as "Walk", so that is the prefix to search for. The starting hex is ignored: the view
    // lands on `to` wherever it stood before.
    void OnPawnAnimateMove(HexCoords, Direction, HexCoords to, Direction, Callback done) override {
        Go("Walk", to, done);
    }
    void AnimatePush(HexCoords target, Callback done) override { Go("AnimatePush", target, done); }
    void StonificateOutIn(Callback onOut, Callback onIn) override { Play("StonificateOutIn", onOut, onIn); }
    void AnimateCollision(HexCoords, Callback done) override { Play("AnimateCollision", done); }
    void AnimatePushUp(Callback onKeyPoint, Callback onEnd) override { Play("AnimatePushUp", onKeyPoint, onEnd); }
    void PlayAttack(bool, Callback onHit) override { Play("PlayAttack", onHit); }
    void PlayHitReact() override { Play("PlayHitReact"); }
    void PlayBackstab() override { Play("PlayBackstab"); }
    void PlayAttackParticle(HexCoords, bool) override { Play("PlayAttackParticle"); }
    void PlayPhaseOut() override { Play("PlayPhaseOut"); }
    void PlayPhaseIn() override { Play("PlayPhaseIn"); }
    void Deactivate() override { Play("Deactivate"); }
    void UpdateEmberCount(int value) override { Note("UpdateEmberCount", Subject, value); }
    // NOTED takes parameter types only and passes no arguments on. These two notes therefore don't
    // tell which pawn was outlined.
    NOTED(OutlineOff)
    NOTED(OutlineActive)

    bool IsPhasedOut() const override { return _owner.PhasesAtOnce; }
    bool IsIdle() const override { return true; }
    float AttackParticleStartTime(bool) const override { return 0; }

    const Pawn& Subject;
    HexCoords Hex;
    bool PutAside = false;

private:
    // Runs the callbacks in the order given, so StonificateOutIn calls onOut before onIn. The note
    // is written first and thus stands ahead of whatever the callbacks cause to be noted.
    void Play(std::string_view name, const Callback& first = {}, const Callback& second = {}) {
        Note(name, Subject);
        CallIfSet(first);
        CallIfSet(second);
    }

    // Hex is set before the callback runs, because the callback may go on to move the pawn again;
    // setting it afterwards would overwrite the newer place with the older one.
    void Go(std::string_view name, HexCoords hex, const Callback& done) {
        Hex = hex;
        Note(name, Subject, hex);
        CallIfSet(done);
    }

    std::shared_ptr<BattleState> _state;
};

// Owns the pawn views and doubles as the boss's presenter. A pawn that leaves the board for a time
// keeps its view with PutAside set: TryGetPawnPresenter then returns null for it, until PhaseIn
// brings the view back on its new hex.
class PawnViews final : public IPawnsPresenter, IBossPresenter, Notes {
public:
    using Notes::Notes;

    IPawnPresenter* TryGetPawnPresenter(const Pawn& pawn) override { return Find(pawn, false); }

    // Nothing checks for an existing view. A second call for the same pawn adds a second view,
    // which FindViewMismatch reports as left over.
    void CreatePawnPresenter(Pawn& pawn, HexCoords coords, bool) override {
        Note("CreatePawnPresenter", pawn, coords);
        Views.emplace_back(_owner, pawn, coords);
    }

    void RemovePawnPresenter(const Pawn& pawn) override {
        Note("RemovePawnPresenter", pawn);
        // Views are matched by the pawn's address, not its id, so the same pawn in another copy of
        // the state doesn't count. A std::list lets views go without moving the rest, which keeps
        // pointers from TryGetPawnPresenter to other views valid.
        Views.remove_if([&](const PawnView& view) { return &view.Subject == &pawn; });
    }

    void HidePresenter(const Pawn& pawn) override {
        Note("HidePresenter", pawn);
        // Looks only among views that are showing, so hiding a pawn twice, or one without a view,
        // changes nothing beyond the note.
        if (PawnView* view = Find(pawn, false)) view->PutAside = true;
    }

    void PhaseIn(const Pawn& pawn, HexCoords coords, Direction) override {
        Note("PhaseIn", pawn, coords);
        // Looks only among views that were put aside. For a pawn already showing, the call is
        // noted but its Hex stays as it was.
        if (PawnView* view = Find(pawn, true)) {
            view->PutAside = false;
            view->Hex = coords;
        }
    }

    void RemoveAllPresentersImmediate() override {
        Note("RemoveAllPresentersImmediate");
        Views.clear();
    }

    // Only appends, so the list has to be emptied by RemoveAllPresentersImmediate beforehand or
    // pawns end up with two views. It reads the displayed state, which must exist.
    void RecreateAllPresenters() override {
        Note("RecreateAllPresenters");
        const BattleState& state = *BattleState::DisplayedState();
        // Ids may have gaps, for which FindPawn gives null. Pawns off the board get a view as
        // well, put aside, because PhaseIn can only bring back a view that exists.
        for (int id = 0; id < state.NextPawnId(); ++id)
            if (const Pawn* pawn = state.FindPawn(id))
                Views.emplace_back(_owner, *pawn, pawn->Coordinates).PutAside = !pawn->IsOnBoard();
    }

    void SpawnBossPresenter(Vector3) override {
        Note("SpawnBossPresenter");
        _hasBoss = true;
    }

    // Null until SpawnBossPresenter has been called; from then on this same object takes the
    // boss's calls.
    IBossPresenter* BossPresenter() override { return _hasBoss ? this : nullptr; }
    // Removal erases the view at once, so there is never a fading one to wait for.
    bool RemovedPresentersAreGone() const override { return true; }
    void ReplaceFactionObjects(const Pawn& pawn, Faction) override { Note("ReplaceFactionObjects", pawn); }
    void StonificateOut(PlayerId player) override { Note("StonificateOut", static_cast<int>(player)); }
    void TriggerPartAttack(int idx) override { Note("TriggerPartAttack", idx); }
    void TriggerPartDeath(int idx) override { Note("TriggerPartDeath", idx); }
    NOTED(ResolveBuffs)
    NOTED(ClearHighlights)
    NOTED(EnableHighlightsAfterMulligan)
    NOTED(OnBossHit, bool)
    NOTED(EndPhase1)
    NOTED(StartPhase2)
    NOTED(EndPhase2)

    std::list<PawnView> Views;

private:
    // The second argument picks between showing and put-aside views, and a view in the other
    // condition counts as not found.
    PawnView* Find(const Pawn& pawn, bool putAside) {
        for (PawnView& view : Views)
            if (&view.Subject == &pawn && view.PutAside == putAside) return &view;
        return nullptr;
    }

    bool _hasBoss = false;
};

// Board, pawn statistics, effects and camera in one object without any state of its own. Its
// ClearHighlights and ResolveBuffs leave the same text as those of PawnViews, so a count of these
// names adds up both sources.
class BoardViews final : public IBoardPresenter,
                         public IPawnStatsPresenter,
                         public IEffectsPresenter,
                         public ICameraPresenter,
                         Notes {
public:
    using Notes::Notes;
    using Status = const PawnStatusSnapshot&;

    void CreateSpecialHex(SpecialHexId, HexCoords coords) override { Note("CreateSpecialHex", coords); }
    void CreateDelayedEffect(HexCoords coords, DelayedEffectId, int delay) override {
        Note("CreateDelayedEffect", coords, delay);
    }
    void UpdateDelayedEffect(HexCoords coords, int delay) override { Note("UpdateDelayedEffect", coords, delay); }
    void DestroyDelayedEffect(HexCoords coords) override { Note("DestroyDelayedEffect", coords); }
    // The index is turned into coordinates so that the note reads like those of the other hex
    // operations.
    void SetEmberCount(int hexIdx, int value) override { Note("SetEmberCount", Board::IdxToCoords(hexIdx), value); }
    NOTED(RemoveAllPresenters)
    NOTED(RecreatePresenters)
    NOTED(ClearHighlights)
    NOTED(PlayShakeAnimation, HexCoords)
    NOTED(CreateLandshapedFieldPresenter, HexCoords, Faction)
    NOTED(RemoveLandshapedFieldPresenter, HexCoords)
    NOTED(RemoveSpecialHex, HexCoords)
    NOTED(UpdateSpawners)
    NOTED(UpdateSpawnerPrediction)
    NOTED(TriggerAllSpawnerAnims)
    NOTED(StonificateSpawners)

    void UpdateSnapshot(const Pawn& pawn, Status status) override { Note("UpdateSnapshot", pawn, status.Health); }
    NOTED(UpdateAllSnapshots)
    NOTED(ResolveBuffs)
    NOTED(HideStats, const Pawn&)
    NOTED(HideForPlayer, PlayerId)
    NOTED(ShowAddKeyword, const Pawn&, KeywordId)
    NOTED(ShowRemoveKeyword, const Pawn&, KeywordId)
    void ShowStatChange(const Pawn&, int, int, int buffId, Status) override { Note("ShowStatChange", buffId); }
    NOTED(ShowPermanentBuff, const Pawn&, int, int, int, Status)
    NOTED(ShowPermanentDebuff, const Pawn&, int, int, int, Status)
    NOTED(ShowPermanentCostReduction, const Pawn&, int, int, Status)

    std::shared_ptr<const IProjectile> SpawnProjectile(std::string_view projectile, HexCoords from,
                                                       HexCoords to) override {
        Note("SpawnProjectile", projectile, from, to);
        // No projectile object exists, so callers receive an empty pointer and have nothing whose
        // flight they could follow.
        return nullptr;
    }
    void SpawnEffect(std::string_view effect, HexCoords coords, Direction direction) override {
        // Without a direction the note ends after the hex, instead of carrying a word for "none".
        if (direction == Direction::None)
            Note("SpawnEffect", effect, coords);
        else
            Note("SpawnEffect", effect, coords, ToString(direction));
    }
    NOTED(SpawnPawnDeathPrefab, HexCoords, Direction, Faction)
    NOTED(BeginAura, std::string_view, const Pawn&)
    NOTED(EndAura, std::string_view, const Pawn&)
    NOTED(ShowBossFlyover, bool)
    NOTED(RecalculateDefenderConnections)
    NOTED(ClearAllVFX)
    NOTED(RecreateVFXAfterUndo)

    bool AnimationCompleted() const override { return true; }
    NOTED(StartAnimation)
    NOTED(Shake)
};

// Hand, card history and enemy panel share this class, and both the hand and the panel have a
// Show. The notes therefore use distinct names such as "ShowHand" and "ShowEnemyPanel" in place of
// the method's.
class CardViews final : public IHandPresenter, public ICardHistoryPresenter, public IEnemyPanelPresenter, Notes {
public:
    using Notes::Notes;

    void StartMulligan(std::function<void(MulliganSelection)> onConfirm, int maxMulligan) override {
        Note("StartMulligan", maxMulligan);
        // Unlike the animation callbacks, this one is kept and not run: the mulligan waits until
        // whoever drives the battle calls ConfirmMulligan with a selection.
        _owner.ConfirmMulligan = std::move(onConfirm);
        _owner.MaxMulligan = maxMulligan;
    }

    void EndMulligan(const BattleDeck&, MulliganSelection) override {
        Note("EndMulligan");
        _owner.MaxMulligan = 0;
    }

    void Show(const Player&) override { Note("ShowHand"); }
    void ShowCard(int handSlot, const CardPtr& card, bool) override { Note("ShowCard", handSlot, card); }
    void OnCardPlayed(const CardPtr& card) override { Note("OnCardPlayed", card); }
    NOTED(RefreshUnstableStates, const BattleDeck&)

    void Push(const CardPtr& card) override { Note("PushHistory", card); }
    void Clear() override { Note("ClearHistory"); }
    int NumSlots() const override { return 5; }

    void Show() override { Note("ShowEnemyPanel"); }
    void Hide() override { Note("HideEnemyPanel"); }
    void SetCurrentSkill(const CardPtr& card) override { Note("SetCurrentSkill", card); }
    NOTED(InitializeSkills, const EnemyDeck&)
};

// Everything else a battle scene talks to: the interface, dialogue, input, sound and clock.
// Permission to act lives in the owner, where it can be read from outside, while the mulligan
// block is a separate flag kept here.
class Hud final : public IHudPresenter,
                  public IDialoguePresenter,
                  public IBoardInput,
                  public ISoundPresenter,
                  public IBattleClock,
                  Notes {
public:
    using Notes::Notes;
    using Outcome = RecordingPresenters::Outcome;

    void ShowVictoryScreen(const BattleRewards& rewards, std::span<const int>) override {
        _owner.Rewards = rewards;
        End("ShowVictoryScreen", Outcome::Victory);
    }
    void ShowDefeatScreen() override { End("ShowDefeatScreen", Outcome::Defeat); }
    void ShowEndingCinematic(bool, bool isTrueEnding, bool) override {
        // Both endings give the same Outcome; only the note tells them apart. Counting
        // "ShowEndingCinematic" finds either, and "ShowEndingCinematic true" only the true one.
        End(isTrueEnding ? "ShowEndingCinematic true" : "ShowEndingCinematic", Outcome::Ending);
    }
    void ShowTurnIndicator(PlayerId player) override { Note("ShowTurnIndicator", static_cast<int>(player)); }
    NOTED(InitManaIndicator, int, int)
    NOTED(SetTurnPortraits, PawnCardId)
    NOTED(InitTurnEndButton, EndTurnPresentationLogic&)
    NOTED(InitSkillButtons)
    NOTED(UpdateSkillState)
    NOTED(ShowDeckPreviewButton, bool)
    NOTED(ShowUIButtons)
    NOTED(DisableButtons)
    NOTED(SetButtonsInteractable, bool, bool)
    NOTED(ShowTurnEndManaUndo)
    NOTED(HideTurnEndManaUndo)
    NOTED(EnableNavigation)
    NOTED(UnlockGamepadInputUpdate)
    NOTED(PrepareUndo)
    NOTED(ShowEnvironmentalRulePanel, std::span<const EnviroRuleId>, const MatchFactions&)
    NOTED(ShowPassives, std::span<const EnhancementId>, const MatchFactions&)
    NOTED(ShowGameConditionPanel, const ObjectivesSnapshot&)
    NOTED(UpdateGameConditionPanel, const ObjectivesSnapshot&)
    NOTED(UpdateObjectives)
    NOTED(ShowTutorialBubble, HexCoords, TutorialPrompt, bool)
    NOTED(ShowTutorialBubbleAtHandSlot, int, TutorialPrompt)
    NOTED(ShowTutorialBubbleAtDeckButton, TutorialPrompt)
    NOTED(InitTutorial)
    NOTED(PrepareEndScreen)

    void ShowSequence(const DialogueSetup::Sequence& sequence, Callback onComplete, bool) override {
        Note("ShowSequence", sequence.Id);
        // The dialogue counts as finished as soon as it is shown, so a battle that waits for it
        // goes on.
        CallIfSet(onComplete);
    }
    void Init(const DialogueSetup&) override { Note("InitDialogue"); }
    void StartById(std::string_view id) override { Note("StartById", id); }
    NOTED(OnStartLevel)

    void SetAllowActions(bool allow) override { _owner.ActionsAllowed = allow; }
    void BlockForMulligan() override { _inMulligan = true; }
    void ReleaseMulliganBlock() override { _inMulligan = false; }
    bool InMulligan() const override { return _inMulligan; }
    bool TurnEndBlockedByTutorial() const override { return false; }

    void PostEvent(std::string_view event) override { Note(event); }
    void SetState(std::string_view group, std::string_view state) override { Note("SetState", group, state); }
    NOTED(OnCombatStart)
    NOTED(OnCloseToVictoryOrDefeat)

    float Time() const override { return _owner.Time; }
    void SetTimeScale(float scale) override { _owner.TimeScale = scale; }
    float RealTime() const override {
        // Seconds since this object was built plus the skipped ones: after 0.2 seconds with
        // SkippedRealTime at 5 it returns 5.2. TimeScale has no part in it.
        return std::chrono::duration<float>(std::chrono::steady_clock::now() - _start).count() + _owner.SkippedRealTime;
    }

private:
    // A later end screen replaces an earlier one in EndScreen, while the notes keep both.
    void End(std::string_view name, Outcome outcome) {
        Note(name);
        _owner.EndScreen = outcome;
    }

    bool _inMulligan = false;
    std::chrono::steady_clock::time_point _start = std::chrono::steady_clock::now();
};

} // namespace

// Holds the view objects, out of the header so that their types can stay private to this source
// file.
class RecordingPresenters::Screen {
public:
    explicit Screen(RecordingPresenters& owner) : Pawns(owner), _board(owner), _cards(owner), _hud(owner) {}

    PawnViews Pawns;

private:
    BoardViews _board;
    CardViews _cards;
    Hud _hud;

public:
    // Must stay below the four view objects. Members are built in the order of declaration, and
    // these references convert to base interfaces, which needs objects that are already
    // constructed.
    const RecordedViews Bundle{.UI = _hud,
                               .Hand = _cards,
                               .EnemyPanel = _cards,
                               .CardHistory = _cards,
                               .Dialogue = _hud,
                               .Board = _board,
                               .Pawns = Pawns,
                               .Stats = _board,
                               .VFX = _board,
                               .Actions = _hud,
                               .Camera = _board,
                               .Sound = _hud,
                               .Clock = _hud};
};

// The views keep a reference to this object, so it must not change its address. The unique_ptr
// member and the declared destructor leave the class neither copyable nor movable.
RecordingPresenters::RecordingPresenters() : _screen(std::make_unique<Screen>(*this)) {}

// Defined here, where Screen is complete, because unique_ptr can't delete a type that is only
// declared.
RecordingPresenters::~RecordingPresenters() = default;

const RecordedViews& RecordingPresenters::Views() const {
    return _screen->Bundle;
}

// A prefix also matches longer names: "RemoveAllPresenters" counts the
// "RemoveAllPresentersImmediate" calls too.
int RecordingPresenters::Count(std::string_view prefix) const {
    return static_cast<int>(Only({prefix}).size());
}

// A call that fits several prefixes is returned once, and an empty list of prefixes returns
// nothing.
std::vector<std::string> RecordingPresenters::Only(std::initializer_list<std::string_view> prefixes) const {
    std::vector<std::string> calls;
    for (const std::string& call : Calls)
        if (std::ranges::any_of(prefixes, [&](std::string_view prefix) { return call.starts_with(prefix); }))
            calls.push_back(call);
    return calls;
}

// Strikes each pawn off a list as its view is found, and stops at the first problem. If one pawn
// on (3, 3) is shown on (2, 3) and another has no view, only the wrong hex is reported.
std::string RecordingPresenters::FindViewMismatch() const {
    // A copy, so that striking pawns off leaves the model alone.
    auto unseen = BattleState::DisplayedState()->PawnsManager.Pawns();
    for (const PawnView& view : _screen->Pawns.Views) {
        // A view put aside shows nothing. If its pawn is on the list all the same, the pawn stays
        // there and is reported as lacking a view.
        if (view.PutAside) continue;
        const auto pawn = std::ranges::find(unseen, &view.Subject);
        // Reached for a pawn that is gone, for a second view of one already struck off, and for a
        // view whose pawn belongs to another state object.
        if (pawn == unseen.end()) return "A view is left of " + view.Subject.ToString();
        if (view.Hex != view.Subject.Coordinates) return view.Subject.ToString() + " is shown on " + Text(view.Hex);
        unseen.erase(pawn);
    }
    return unseen.empty() ? "" : "No view shows " + unseen.front()->ToString();
}

} // namespace veyrun
