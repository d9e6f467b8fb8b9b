/*
 * Turns the lines of an asset block into a Score whose times are in seconds. Settings are read
 * first, wherever they stand in the block, because tempo, key, chords and phrases decide how the
 * parts are laid out. Phrases are then written out, every part is walked step by step with a
 * running time, and the notes are sorted for the player. The helper functions share the reader's
 * fields, above all the score being built, so the order of the calls in Read matters.
 */
#include "engine/audio/score.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "base/numbers.h"

namespace veyrun::engine {
namespace {

// ReadPitch compares the number with Score::Drums to tell drum parts, whose notes are plain keys,
// from tuned ones.
constexpr std::pair<std::string_view, int> Instruments[] = {
    {"piano", 0},           {"celesta", 8},      {"glock", 9},      {"musicbox", 10},   {"vibes", 11},
    {"marimba", 12},        {"xylophone", 13},   {"bells", 14},     {"dulcimer", 15},   {"organ", 19},
    {"guitar", 24},         {"bass", 32},        {"violin", 40},    {"viola", 41},      {"cello", 42},
    {"contrabass", 43},     {"tremolo", 44},     {"pizzicato", 45}, {"harp", 46},       {"timpani", 47},
    {"strings", 48},        {"slowstrings", 49}, {"choir", 52},     {"oohs", 53},       {"trombone", 57},
    {"tuba", 58},           {"horn", 60},        {"oboe", 68},      {"coranglais", 69}, {"bassoon", 70},
    {"clarinet", 71},       {"flute", 73},       {"recorder", 74},  {"panflute", 75},   {"bottle", 76},
    {"shakuhachi", 77},     {"ocarina", 79},     {"pad", 89},       {"glass", 92},      {"halo", 94},
    {"crystal", 98},        {"sitar", 104},      {"koto", 107},     {"kalimba", 108},   {"tinkle", 112},
    {"woodblock", 115},     {"taiko", 116},      {"tom", 117},      {"swell", 119},     {"surf", 122},
    {"drums", Score::Drums}};

using Scale = std::array<int, 7>;
// Semitones above the tonic for the seven degrees, looked up by `degree % 7`. The first entry is
// also the scale of a score without a key line.
constexpr std::pair<std::string_view, Scale> Modes[] = {
    {"major", {0, 2, 4, 5, 7, 9, 11}},      {"dorian", {0, 2, 3, 5, 7, 9, 10}}, {"phrygian", {0, 1, 3, 5, 7, 8, 10}},
    {"lydian", {0, 2, 4, 6, 7, 9, 11}},     {"minor", {0, 2, 3, 5, 7, 8, 10}},  {"harmonic", {0, 2, 3, 5, 7, 8, 11}},
    {"mixolydian", {0, 2, 4, 5, 7, 9, 10}}, {"hijaz", {0, 1, 4, 5, 7, 8, 10}}};
// The index is the distance from c in semitones. Each key has one spelling, so "db" is an unknown
// key.
constexpr std::string_view Tonics[] = {"c", "c#", "d", "eb", "e", "f", "f#", "g", "ab", "a", "bb", "b"};
constexpr int MaxPhraseDepth = 6;
constexpr size_t MaxTracks = 16;

template <class Table>
auto Named(const Table& table, AssetWord name, std::string_view what) {
    // The lookup relies on Fail not returning, since the entry is read right after it.
    const auto entry = std::ranges::find(table, name.Text, [](const auto& each) { return each.first; });
    if (entry == std::end(table)) name.Line->Fail(fmt::format("unknown {} '{}'", what, name.Text));
    return entry->second;
}

class ScoreReader {
public:
    Score Read(const AssetBlock& block) {
        _score.Name = block.Name();
        const auto lines = block.InheritedLines();
        std::vector<const AssetLine*> parts;
        // Parts wait until all settings are known, so a tempo or phrase further down still applies
        // to them.
        for (const AssetLine* line : lines)
            if (!ReadSetting(*line)) parts.push_back(line);
        // Chords may use phrases, so they are expanded after the last phrase line was stored.
        if (_chordLine)
            for (const AssetWord chord : Expand(*_chordLine, 1, 0))
                _chords.push_back(chord.Integer());
        // One bar per chord: four chords of four beats at tempo 60 last 16 seconds. Without chords
        // this is zero, and the parts stretch it.
        _score.Length = float(_chords.size()) * BarSeconds();
        for (const AssetLine* line : parts)
            line->Is("noise") ? ReadSweep(*line) : ReadTrack(*line);
        if (_score.Length <= 0) block.Header.Fail("the score is empty");
        // Tracks were added one after another, but the player walks the notes once and stops at
        // the first that is not due. Sorting has to wait for the last track, because holds address
        // notes by index.
        std::ranges::stable_sort(_score.Notes, {}, &Score::Note::Start);
        return std::move(_score);
    }

private:
    float BarSeconds() const { return _beatSeconds * _beatsPerBar; }

    // Returns false for a line that is a part. Of two chords lines, or two phrases of one name,
    // the later one counts.
    bool ReadSetting(const AssetLine& line) {
        if (line.Is("key")) {
            line.AllowOptions("tempo beats");
            _tonic = int(std::ranges::find(Tonics, line[1].Text) - Tonics);
            if (_tonic == std::ssize(Tonics)) line.Fail(fmt::format("unknown key '{}'", line[1].Text));
            _scale = Named(Modes, line[2], "mode");
            // The lower bound of 1 keeps a tempo of zero from dividing by zero. Tempo 120 gives
            // half a second per beat.
            _beatSeconds = 60 / std::max(line.Number("tempo", 60), 1.0f);
            _beatsPerBar = std::max(line.Number("beats", 4), 1.0f);
        } else if (line.Is("music")) {
            _score.IsMusic = true;
            _score.Loops = !line.HasWord("once");
        } else if (line.Is("voice")) {
            _score.IsVoice = true;
        } else if (line.Is("chords")) {
            _chordLine = &line;
        } else if (line.Is("phrase")) {
            _phrases[line[1].Text] = &line;
        } else {
            return false;
        }
        return true;
    }

    /// The line's words from `first` on, with phrases written out and "*n" repeated.
    std::vector<AssetWord> Expand(const AssetLine& line, size_t first, int depth) const {
        // Phrases may use phrases, so one that names itself would recurse for ever without this
        // limit.
        if (depth > MaxPhraseDepth) line.Fail("the phrase contains itself");
        std::vector<AssetWord> words;
        for (size_t i = first; i < line.Count(); ++i) {
            // Bar lines are for the reader's eye, and the two words are flags that ReadTrack looks
            // up itself.
            if (line[i] == "|" || line[i] == "follow" || line[i] == "repeat") continue;
            const auto parts = line[i].Split('*');
            const auto phrase = _phrases.find(parts[0].Text);
            // A phrase's notes begin at word 2, after the keyword and the name. A word that names
            // no phrase stays as it is, so a misspelt phrase is reported by ReadPitch.
            const auto once = phrase == _phrases.end() ? std::vector{parts[0]} : Expand(*phrase->second, 2, depth + 1);
            // With a phrase x of "1 2", "x*2" becomes 1 2 1 2. A count of zero drops the word.
            for (int n = parts.size() > 1 ? parts[1].Integer() : 1; n > 0; --n)
                words.insert(words.end(), once.begin(), once.end());
        }
        return words;
    }

    // The words are the band, the volume and the length: "noise 400>2000 0.5 1.2" glides from 400
    // to 2000 hertz at volume 0.5 for 1.2 seconds. The attack stays off 0 and 1 because the player
    // divides by it and by its remainder.
    void ReadSweep(const AssetLine& line) {
        line.AllowOptions("at attack");
        const Score::Sweep sweep{line.Number("at", 0), line[3].Number(), line[1].Pair('>'), line[2].Number(),
                                 std::clamp(line.Number("attack", 0.2f), 0.01f, 0.99f)};
        _score.Sweeps.push_back(sweep);
        _score.Length = std::max(_score.Length, sweep.Start + sweep.Length);
    }

    // The words are instrument, octave, volume and then the steps. The default reverb depends on
    // IsMusic, another reason to read settings first.
    void ReadTrack(const AssetLine& line) {
        line.AllowOptions("step bar ring pan reverb when");
        Score::Track track{Named(Instruments, line[0], "instrument"), line[2].Number(), line.Number("pan", 0),
                           line.Number("reverb", _score.IsMusic ? 0.7f : 0.35f)};
        // The sound font's harp is twice as loud as its other instruments.
        if (line.Is("harp")) track.Volume /= 2;
        // "when=mood:calm,sad" style values split into the group before the colon and the states
        // after it.
        if (const auto when = line.Option("when")) {
            const auto parts = when->Split(':');
            track.StateGroup = parts.front().Text;
            for (const AssetWord state : parts.back().Split(','))
                track.States.emplace_back(state.Text);
        }
        // The track goes in before its notes, because ReadPitch takes the last track as the one it
        // writes for.
        _score.Tracks.push_back(std::move(track));
        if (_score.Tracks.size() > MaxTracks) line.Fail("too many instruments");

        const auto words = Expand(line, 3, 0);
        const bool repeats = line.HasWord("repeat") || line.HasWord("follow");
        // The margin keeps rounding in the summed times from starting one more step at the very
        // end.
        const float end = _chords.empty() ? 1e6f : _score.Length - 1e-3f;
        // Repeating needs chords because their length is what ends the loop below, and no words
        // would mean a modulo by zero.
        if (words.empty() || (repeats && _chords.empty())) line.Fail("a part needs notes, and chords to repeat");
        float time = (line.Number("bar", 1) - 1) * BarSeconds();
        // Nothing is held yet, so a leading "-" cannot lengthen the notes of the track before.
        _firstHeld = _score.Notes.size();
        for (size_t i = 0; (repeats || i < words.size()) && time < end; ++i)
            time += ReadStep(line, words[i % words.size()], time);
        // Without chords the longest part sets the length, trailing rests included.
        if (_chords.empty()) _score.Length = std::max(_score.Length, time);
    }

    /// Adds a note, a chord, a rest or a hold, and returns the time it takes.
    float ReadStep(const AssetLine& line, AssetWord word, float time) {
        // "1+3:2" is two pitches for two steps. With step 0.5 and tempo 120 that takes 0.5 * 0.5 *
        // 2 = 0.5 seconds.
        const auto parts = word.Split(':');
        const float seconds = line.Number("step", 1) * _beatSeconds * (parts.size() > 1 ? parts[1].Number() : 1);
        // ReadTrack's loop ends only when time moves on, so zero or negative steps are refused.
        if (seconds < 0.005f) line.Fail("a step must take some time");
        if (parts[0] == "-") {
            for (size_t i = _firstHeld; i < _score.Notes.size(); ++i)
                _score.Notes[i].Length += seconds;
            return seconds;
        }
        // Moved before the rest returns, so a hold after a rest prolongs the silence and not the
        // earlier note.
        _firstHeld = _score.Notes.size();
        if (parts[0] == ".") return seconds;
        for (const AssetWord pitch : parts[0].Split('+')) {
            Score::Note note = ReadPitch(line, pitch, time);
            note.Length = seconds * 0.97f + line.Number("ring", 0) * _beatSeconds;
            _score.Notes.push_back(note);
        }
        return seconds;
    }

    Score::Note ReadPitch(const AssetLine& line, AssetWord word, float time) const {
        // Splits "5'#" into the digits "5" and the marks "'#"; the minimum covers a word of digits
        // alone.
        const std::string_view marks =
            word.Text.substr(std::min(word.Text.find_first_not_of("0123456789"), word.Text.size()));
        const auto number = ParseInt(word.Text.substr(0, word.Text.size() - marks.size()));
        if (!number || marks.find_first_not_of("',#b!?") != std::string_view::npos)
            word.Line->Fail(fmt::format("'{}' is neither a note nor a phrase", word.Text));
        const auto count = [&](char mark) { return int(std::ranges::count(marks, mark)); };

        // A player leans on the first beat of a bar and never strikes twice alike.
        const float bar = time / BarSeconds() + 1e-3f;
        // The variation comes from the count of notes so far and lies between -4 and 4, so a score
        // sounds the same on every load. The first note, on a first beat, gets 88 + 6 - 4 = 90.
        const int touch = (bar - std::floor(bar) < 0.01f ? 6 : 0) + int(_score.Notes.size() * 7 % 9) - 4;
        Score::Note note{time, 0, int(_score.Tracks.size()) - 1, *number,
                         std::clamp(88 + touch + 22 * (count('!') - count('?')), 1, 127)};
        if (_score.Tracks.back().Program == Score::Drums) return note;

        // The chord of the bar as a degree from zero; the chords start over when the bars outrun
        // them. ReadTrack has made sure there are chords when the line says "follow".
        const int root = line.HasWord("follow") ? _chords[size_t(bar) % _chords.size()] - 1 : 0;
        // Chords on the upper degrees are taken from below, so that an accompaniment stays in its register.
        const int degree = *number - 1 + (root > 4 ? root - 7 : root) + 14;
        // A negative degree would index before the scale. The 14 added above, two octaves, leaves
        // room for notes and chords below the tonic.
        if (degree < 0) word.Line->Fail("chords are degrees from 1 to 7");
        // In c major at octave 4, "1" has degree 14 and key (4 - 1 + 2) * 12 = 60. Following chord
        // 6 it has degree 12 and key 48 + 9 = 57, the a below.
        note.Key = (line[1].Integer() - 1 + degree / 7 + count('\'') - count(',')) * 12 + _tonic + _scale[degree % 7] +
                   count('#') - count('b');
        return note;
    }

    Score _score;
    int _tonic = 0;
    Scale _scale = Modes[0].second;
    float _beatSeconds = 1;
    float _beatsPerBar = 4;
    const AssetLine* _chordLine = nullptr;
    std::vector<int> _chords;
    std::map<std::string_view, const AssetLine*> _phrases;
    // Index of the first note of the latest step, which "-" lengthens to the end of the list;
    // equal to the number of notes when nothing is held.
    size_t _firstHeld = 0;
};

} // namespace

Score Score::Read(const AssetBlock& block) {
    return ScoreReader().Read(block);
}

} // namespace veyrun::engine
