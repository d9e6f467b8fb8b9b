/*
 * Turns the text of a saved battle back into actions on the displayed one. BattleLog::Parse cleans
 * the text, reads the set-up from its front and keeps the rest, which BattleAutoplay runs one line
 * per PlayNextLine call. A "Cmd" line goes to the RunCommand callback. Other lines are actions:
 * ActionReader takes their words in order and checks them against the live state, and the
 * resulting commands go to the dispatcher. A failed check throws a Refusal, which PlayNextLine
 * catches to end the replay. Since the checks read the live state, a line must wait until the one
 * before it has played out.
 */
#include "core/console/battle_replay.h"

#include "base/log.h"
#include "base/numbers.h"
#include "base/strings.h"
#include "core/battle/battle_state.h"
#include "core/battle/player_checks.h"
#include "core/commands/flow/battle_playback.h"
#include "core/commands/flow/game_manager.h"
#include "core/console/console.h"
#include "core/console/handlers.h"
#include "core/data/static_data.h"

namespace veyrun {
namespace {

using console::Require;

// Turning "\r" into a line feed makes "\r\n" yield an extra blank line, which the blank test below
// drops. The block markers are compared with the whole, untrimmed line.
std::vector<std::string> PreprocessLog(std::string_view text) {
    constexpr std::array<std::string_view, 3> BlockStarts{"ErrorStart", "AssertStart", "ExceptionStart"};
    constexpr std::array<std::string_view, 3> BlockEnds{"ErrorEnd", "AssertEnd", "ExceptionEnd"};
    const std::string withLineFeeds = ReplaceAll(text, "\r", "\n");
    std::vector<std::string> lines;
    bool inBlock = false;
    for (std::string_view line : Split(withLineFeeds, '\n')) {
        if (inBlock || Contains(BlockStarts, line)) {
            // Any of the three end markers closes whichever block is open, and the marker lines
            // are dropped with it. A block without an end marker swallows the rest of the text.
            inBlock = !Contains(BlockEnds, line);
            continue;
        }
        // The cut is made at the first '#', wherever it stands: "Undo # note" becomes "Undo", and
        // a line that begins with '#' becomes empty and is dropped.
        if (const size_t comment = line.find('#'); comment != std::string_view::npos)
            line = Trim(line.substr(0, comment));
        if (!IsBlank(line)) lines.emplace_back(line);
    }
    return lines;
}

/// The fields of one action line. Each read refuses what the battle does not have.
class ActionReader {
public:
    ActionReader(std::string_view line, BattleState& state) : _words(SplitWords(line)), _state(state) {}

    // Past the last word this yields an empty one, so a line that is too short is caught by the
    // check of whichever reader wanted the word, or takes that reader's default.
    std::string_view ReadWord() { return _next < _words.size() ? _words[_next++] : ""; }

    // Coordinates span two words: "(3, -1)" arrives as "(3," and "-1)", and the brackets and comma
    // are cut off before parsing. "(3,-1)" without the space is refused. The checks come first
    // because they guarantee that the words are long enough for the size arithmetic.
    HexCoords ReadCoords() {
        const std::string_view x = ReadWord(), y = ReadWord();
        Require(x.starts_with('(') && x.ends_with(',') && y.ends_with(')'), "coordinates are missing");
        return {Number(x.substr(1, x.size() - 2)), Number(y.substr(0, y.size() - 1))};
    }

    // The word is consumed even when it is no direction. ReadDir turns the empty result into a
    // refusal, while UseSkill takes it as Direction::None.
    std::optional<Direction> TryReadDir() {
        const std::string_view word = ReadWord();
        return word == "None" ? Direction::None : TryParseDirection(word);
    }

    Direction ReadDir() { return Require(TryReadDir(), "a direction is missing"); }

    Pawn& ReadPawn() {
        Pawn* pawn = _state.FindPawn(Number(ReadWord()));
        // Being known to the state is not enough: a pawn whose coordinates lie off the board is
        // refused too.
        Require(pawn && Board::CoordsValid(pawn->Coordinates), "there is no such pawn");
        return *pawn;
    }

    // The commander's card has a slot number of its own, which is tested before the number is used
    // as a hand index. A hand slot can be empty, so the null test must precede the look at the
    // kind.
    CardPtr ReadCard(CardKind kind) {
        const int slot = Number(ReadWord());
        const BattleDeck& deck = _state.CurrentPlayer().Deck;
        const CardPtr card = slot == Inventory::CommanderCardIdx ? deck.CommanderCard
                             : IsValidIndex(deck.Hand, slot)     ? deck.Hand[slot]
                                                                 : nullptr;
        Require(card && card->Kind == kind, "there is no such card");
        Require(!PlayerChecks::CheckCard(_state, *card), "the card cannot be played");
        return card;
    }

    // Unlike ReadCard, this looks in the human player's hand, whichever side is to move.
    CardPtr ReadDiscard() {
        const int slot = Number(ReadWord());
        const BattleDeck& deck = _state.HumanPlayer().Deck;
        Require(IsValidIndex(deck.Hand, slot) && deck.Hand[slot], "there is no such card");
        Require(!PlayerChecks::CheckDiscard(_state, *deck.Hand[slot]), "the card cannot be discarded");
        return deck.Hand[slot];
    }

    // Reads one word per slot, and anything but "True" leaves the slot unselected. "Mulligan False
    // True" therefore selects the second slot alone, and a bare "Mulligan" selects none.
    MulliganSelection ReadMulligan() {
        MulliganSelection selected{};
        for (size_t slot = 0; slot < selected.size(); ++slot) {
            selected[slot] = ReadWord() == "True";
            Require(!selected[slot] || _state.CurrentPlayer().Deck.Hand[slot], "a slot is empty");
        }
        Require(!PlayerChecks::CheckMulligan(_state, int(std::ranges::count(selected, true))),
                "the deck has too few cards");
        return selected;
    }

private:
    static int Number(std::string_view text) { return Require(ParseInt(text), "a number is malformed"); }

    std::vector<std::string_view> _words;
    size_t _next = 0;
    BattleState& _state;
};

// Compares coordinates and ignores facing; Facing checks the direction separately. The hex is
// handed back so that a call can wrap the value it checks.
HexCoords Among(const HexTargetList& targets, HexCoords hex) {
    Require(std::ranges::any_of(targets, [&](const auto& target) { return target.Coords == hex; }),
            "the hex is not a target");
    return hex;
}

/// A target that has no facing takes any.
Direction Facing(const HexTargetList& targets, HexCoords hex, Direction direction) {
    Require(Contains(targets, HexTarget{hex, direction}) || Contains(targets, HexTarget{hex}),
            "the direction is not offered");
    return direction;
}

// An attack line names two pawns, a move line a pawn, a hex and a direction.
CommandList ActWithPawn(bool attacks, ActionReader& reader, BattleState& state) {
    Pawn& pawn = reader.ReadPawn();
    Require(!PlayerChecks::CheckPawn(state, pawn), "the pawn cannot act");
    if (attacks) {
        Pawn& defender = reader.ReadPawn();
        // The defender is given by its id but targets are hexes, so the hex where it stands now is
        // what has to be among them.
        Among(WithoutFacing(state.ValidFieldsFor().Attack(pawn)), defender.Coordinates);
        return state.Actions().Attack(pawn, defender);
    }
    // The hex is read in a statement of its own. As arguments of one call, the two reads could run
    // in either order and take each other's words.
    const HexCoords hex = Among(state.ValidFieldsFor().Move(pawn), reader.ReadCoords());
    return state.Actions().Move(pawn, hex, reader.ReadDir());
}

// The kind decides what follows the hex: a spell reads no direction, a unit takes any direction
// that parses, and the remaining kind needs one that its target offers.
CommandList PlayCard(CardKind kind, ActionReader& reader, BattleState& state) {
    const CardPtr card = reader.ReadCard(kind);
    const HexTargetList targets = PlayerChecks::CardTargets(state, *card);
    const HexCoords hex = Among(targets, reader.ReadCoords());
    if (kind == CardKind::Spell) return state.Actions().AttackCard(card, hex);
    if (kind == CardKind::Unit) return state.Actions().Spawn(card, hex, reader.ReadDir());
    return state.Actions().DirectionSpellCard(card, hex, Facing(targets, hex, reader.ReadDir()));
}

// The discard acts on the battle at once and leaves no command for the dispatcher, so the hand has
// to be redrawn here.
void Discard(ActionReader& reader, const PresenterManagers& presenters) {
    BattleStateActions::DiscardCard(reader.ReadDiscard());
    presenters.Hand().Show(presenters.State().HumanPlayer());
}

CommandList UseSkill(ActionReader& reader, BattleState& state) {
    const std::string_view id = reader.ReadWord();
    const auto skill = StaticData::Load().Skills().TryFindById(id);
    // An unknown id is logged and yields no commands, whereas a known skill that cannot be used
    // now is refused.
    if (!skill) {
        LogError("Unknown skill {}", id);
        return {};
    }
    Require(Contains(state.CurrentPlayer().CommanderSkills, *skill) && !PlayerChecks::CheckSkill(state, *skill),
            "the skill cannot be used");
    const HexTargetList targets = PlayerChecks::SkillTargets(state, *skill);
    const HexCoords hex = Among(targets, reader.ReadCoords());
    return state.Actions().HeroSkill(*skill, hex, Facing(targets, hex, reader.TryReadDir().value_or(Direction::None)));
}

} // namespace

std::optional<BattleLog> BattleLog::Parse(std::string_view text) {
    // The game writes no line near this long, and a replay would show a longer one in the console and in the log.
    constexpr size_t MaxLineLength = 4096;
    // Lengths are measured on the raw text, so comments and error blocks count as well. A line of
    // 4096 characters passes; one of 4097 rejects the whole log.
    size_t longest = 0;
    for (const std::string_view line : Split(text, '\n'))
        longest = std::max(longest, line.size());
    if (longest > MaxLineLength) {
        LogError("A line of the battle log holds {} characters, more than the {} that any of the game's own holds",
                 longest, MaxLineLength);
        return std::nullopt;
    }
    const std::vector<std::string> lines = PreprocessLog(text);
    int cursor = 0;
    // The parser moves the cursor past the set-up, and whatever is left becomes the move log.
    if (auto descriptor = BattleDescriptor::TryParseFromLog(lines, cursor))
        return BattleLog{std::move(*descriptor), {lines.begin() + cursor, lines.end()}};
    LogError("Failed parsing battle descriptor");
    return std::nullopt;
}

BattleAutoplay::BattleAutoplay(std::vector<std::string> lines) : _lines(std::move(lines)) {
    // The heading stays in the list, which is why _next starts at 1. Clearing the list after a bad
    // heading makes IsFinished true at once, because 1 >= 0.
    if (!_lines.empty() && _lines.front() == "MoveLog:") return;
    LogError("Invalid log file 3");
    _lines.clear();
}

FrameTask BattleAutoplay::PlayNextLine(BattlePlayback& playback) {
    // Must not be called once IsFinished is true, as at() would throw. The line is copied and
    // _next advanced first, so nothing of this object is needed after RunCommand returns.
    const std::string line(Trim(_lines.at(_next++)));
    if (line.starts_with("Cmd")) {
        // Drops "Cmd" and the space after it, so "Cmd restart" gives "restart". The minimum keeps
        // a bare "Cmd", three characters long, from making substr throw.
        const std::string_view command = std::string_view(line).substr(std::min<size_t>(4, line.size()));
        // Logs written before these were left out hold them; a replay must not overwrite the file that it reads.
        if (!IsLoggedInBattle(command)) {
            LogInfo("Skipping \"{}\": a replay runs neither what only looks nor what writes its log", line);
        } else {
            RunCommand(command);
        }
        return {};
    }
    try {
        Require(!BattleState::DisplayedState()->GameFinished, "the battle is over");
        if (line == "Undo") {
            GameManager::Instance.RequestUndo(playback.Dispatcher);
            return {};
        }
        return playback.Dispatcher.DispatchAsync(ExecuteLine(line, playback));
    } catch (const console::Refusal& refusal) {
        LogError("Cannot replay \"{}\": {}", line, refusal.what());
        // The lines that follow were recorded after an action that has not happened here, so the
        // replay jumps to its end.
        _next = _lines.size();
        return {};
    }
}

CommandList BattleAutoplay::ExecuteLine(const std::string& line, BattlePlayback& playback) const {
    BattleState& state = *BattleState::DisplayedState();
    LogInfo("Running: {}, state rng state: {}", line, state.Rand.State);
    ActionReader reader(line, state);
    const std::string_view action = reader.ReadWord();
    // Has to come before the fallback below, which would close the open mulligan with nothing
    // selected.
    if (action == "Mulligan") {
        Require(ConfirmMulligan(reader.ReadMulligan()), "no mulligan is open");
        return {};
    }
    // A log of a battle that was not yet past its mulligan, or one written by hand, keeps the opening hand.
    if (ConfirmMulligan({})) LogInfo("Keeping the opening hand");

    // Tested on the whole line because the action word holds just "End".
    if (line.starts_with("End turn")) {
        // The computer's moves are not in the log: the end-turn driver plays its sides again.
        playback.EndTurnLogic.EndTurn();
        return {};
    }
    if (action == "Attack" || action == "Move") return ActWithPawn(action == "Attack", reader, state);
    if (action == "Spawn") return PlayCard(CardKind::Unit, reader, state);
    if (action == "AttackCard") return PlayCard(CardKind::Spell, reader, state);
    if (action == "DirAttackCard") return PlayCard(CardKind::DirSpell, reader, state);
    if (action == "HeroSkill") return UseSkill(reader, state);
    if (action == "Discard") {
        Discard(reader, playback.Presenters);
        return {};
    }
    LogError("Unknown execute line {}", line);
    return {};
}

} // namespace veyrun
