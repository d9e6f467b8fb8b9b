#include "game/presentation/dialogue/dialogue_presenter.h"

#include "base/log.h"
#include "core/data/localization.h"
#include "core/data/static_data.h"

namespace veyrun {
namespace {

constexpr std::pair<std::string_view, ActorMood> MoodCodes[] = {{"ne", ActorMood::Neutral},
                                                                {"ha", ActorMood::Happy},
                                                                {"sa", ActorMood::Sad},
                                                                {"am", ActorMood::Amazed},
                                                                {"up", ActorMood::Upset}};

ActorMood MoodOf(std::string_view lineId) {
    const std::string_view code = lineId.substr(lineId.size() - std::min<size_t>(lineId.size(), 2));
    for (const auto& [known, mood] : MoodCodes)
        if (known == code) return mood;
    LogError("Unknown mood: {}", code);
    return ActorMood::None;
}

const DialoguesData& Library() {
    return StaticData::Load().Dialogues;
}

} // namespace

void WorldMapDialogueButton::Show(std::function<void()> onClick) {
    Init(std::move(onClick));
    SetInteractive(true);
}

void WorldMapDialogueButton::UpdateGamepadInput(GamepadInputActions& input) {
    if (input.AnalogPressRight.ConsumePress()) OnClick();
}

DialoguePresenter::DialoguePresenter(bool worldMap)
    : Slots{&Add<DialogueDisplaySlot>("LeftSlot", At(Anchor::Left, {96, 170}), false),
            &Add<DialogueDisplaySlot>("RightSlot", At(Anchor::Right, {-96, -130}), true)},
      ReplayButton(
          Add<WorldMapDialogueButton>("ReplayDialogue", At(Anchor::BottomLeft, {theme::Margin, -theme::Margin}))),
      _worldMap(worldMap),
      _gamepadInfo(Add<GamepadInfo>("GamepadInfo", At(Anchor::Bottom, {0, -200}), ButtonType::AnalogPressRight)) {
    if (const auto narrative = worldMap ? Library().TryFindByName(DialoguesData::WorldMapName) : nullptr)
        _dialogues = *narrative;
    // Either way a click takes one step: a skippable sequence answers the press, any other the release.
    On(PointerEvent::Down, [this](const PointerInfo& pointer) {
        if (_skippableOnAny && pointer.Button == MouseButton::Left) NextStep();
    });
    OnTap([this] {
        if (!_skippableOnAny) NextStep();
    });
    BlocksPointer = false;
    ReplayButton.SetActive(false);
    _gamepadInfo.SetActive(false);
}

void DialoguePresenter::OnStartLevel() {
    for (const DialogueSetup::Sequence& sequence : _dialogues.Sequences)
        if (sequence.TriggerOn == DialogueSetup::TriggerKind::StartLevel) ShowSequence(sequence, {}, false);
    _gamepadInfo.AsContinue();
}

void DialoguePresenter::StartById(std::string_view id) {
    const auto global = Library().TryFindByName(DialoguesData::GlobalName);
    const DialogueSetup::Sequence* sequence = global ? global->TryFindSequence(id) : nullptr;
    if (!sequence) sequence = _dialogues.TryFindSequence(id);
    if (!sequence)
        LogError("Dialogue sequence {} was not found", id);
    else if (Displaying())
        LogError("Requested StartById, but the DialoguePresenter is in a state ({}) that doesn't allow it",
                 _state == State::Showing ? "Showing" : "WaitingBetweenLines");
    else
        ShowSequence(*sequence, {}, false);
}

void DialoguePresenter::ShowSequence(const DialogueSetup::Sequence& sequence, Callback onComplete,
                                     bool skippableOnAny) {
    _showingDialogue = true;
    _levelWithoutWords = false;
    _gamepadInfo.AsContinue();
    _gamepadInfo.SetActive(_mode == ButtonMode::Gamepad);
    _sequence = sequence;
    _onComplete = std::move(onComplete);
    _skippableOnAny = skippableOnAny;
    _nextLine = 0;
    // Words that any press skips come where nothing under them is to be pressed, such as over a won battle, and a
    // press that ends them must not also reach what they make appear.
    BlocksPointer = !_clicksThrough || skippableOnAny;
    if (_activeSlot) _activeSlot->Clear();
    NextLine(true);
}

void DialoguePresenter::ShowDialogueStart(std::string id) {
    // The screen that shows words is shown again for the next battle: a level without words of its own must not
    // offer to replay those of the last one, neither by its button nor by the gamepad's prompt, which would ask for
    // a press that does nothing.
    _levelWithoutWords = id.empty();
    ReplayButton.SetActive(!_levelWithoutWords);
    RefreshPrompt();
    if (_levelWithoutWords) return;
    ReplayButton.Show([this, id] { ShowDialogue(id); });
    ShowDialogue(id);
}

void DialoguePresenter::ShowDialogue(std::string_view id) {
    const DialogueSetup::Sequence* sequence = _dialogues.TryFindSequence(id);
    if (!sequence) return;
    ReplayButton.SetInteractive(false);
    ShowSequence(
        *sequence,
        [this] {
            ReplayButton.SetInteractive(true);
            _gamepadInfo.AsReply();
        },
        false);
}

void DialoguePresenter::NextLine(bool waitOnClick) {
    if (_nextLine >= _sequence.Entries.size()) return FinishSequence();
    const std::string& lineId = _sequence.Entries[_nextLine++].Line;

    // A line whose speaker is not listed is shown without a face or a voice.
    const DialogueActorsSetup::Actor nobody{"", 1, ""};
    const DialogueActorsSetup::Actor* listed = Library().Actors.GetActor(lineId);
    const DialogueActorsSetup::Actor& actor = listed ? *listed : nobody;
    const bool onTheLeft = _worldMap ? actor.Id == "lady" || actor.Id == "vuzo" : actor.Slot == 0;
    if (_activeSlot) _activeSlot->Deactivate();
    _activeSlot = Slots[onTheLeft ? 0 : 1];

    const ActorMood mood = MoodOf(lineId);
    SFXManager::TriggerDialogueSound(actor.Id, mood);
    _activeSlot->Show(LocalizationHelper::GetDialogueLine(lineId), actor.Portrait, mood, waitOnClick);
    _state = State::Showing;
}

void DialoguePresenter::FinishSequence() {
    for (DialogueDisplaySlot* slot : Slots)
        slot->Hide();
    BlocksPointer = false;
    _state = State::Inactive;
    if (const Callback onComplete = std::exchange(_onComplete, {})) onComplete();
}

void DialoguePresenter::NextStep() {
    if (_state == State::WaitingBetweenLines || (_state == State::Showing && _activeSlot->ForceFinishLine()))
        NextLine(false);
}

void DialoguePresenter::Update() {
    // Let through, a click is seen here rather than by the presenter's own handlers.
    if (!BlocksPointer && Displaying() && GetInput().Pointer.WasReleased(MouseButton::Left)) return NextStep();
    if (_state == State::WaitingBetweenLines && Time().Now - _lastLineFinish > IntervalBetweenLines) {
        NextLine(false);
    } else if (_state == State::Showing && _activeSlot->UpdateLine()) {
        _lastLineFinish = Time().Now;
        _state = State::WaitingBetweenLines;
    }
}

void DialoguePresenter::UpdateInput(GamepadInputActions& input) {
    if (!Displaying()) {
        if (ReplayButton.IsActiveInTree()) ReplayButton.UpdateGamepadInput(input);
        return;
    }
    GamepadButton* button = _skippableOnAny ? input.GetAnyButtonPressed() : &input.AnalogPressRight;
    if (button && button->ConsumePress()) NextStep();
}

void DialoguePresenter::SetControlsMode(ButtonMode mode) {
    _mode = mode;
    RefreshPrompt();
}

// From the first sequence on the prompt stays up in gamepad mode: after a sequence it still asks to continue, or
// on the map, once the words have been told, offers to replay them.
void DialoguePresenter::RefreshPrompt() {
    _gamepadInfo.SetActive(_mode == ButtonMode::Gamepad && _showingDialogue && !_levelWithoutWords);
}

} // namespace veyrun
