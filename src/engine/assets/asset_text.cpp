/*
 * Turns asset text into blocks of words and options, indexes the blocks by kind and name, and
 * reads numbers, vectors and colours out of them on request. The first call to a catalog function
 * loads the files; each row goes through ReadLine and then opens a block or joins the open one.
 * Words, options and index keys are views into strings that the catalog keeps, so those strings
 * must stay where they are. Values are checked when they are read: a bad one throws AssetError
 * through its line, while a bad header is logged and its block dropped.
 */
#include "engine/assets/asset_text.h"

#include <algorithm>
#include <deque>

#include "base/files.h"
#include "base/log.h"
#include "base/numbers.h"
#include "base/paths.h"
#include "base/strings.h"

namespace veyrun::engine {
namespace {

// Counts the block itself, so a chain with seven ancestors passes and an eighth fails.
constexpr size_t MaxAncestors = 8;

AssetLine ReadLine(std::string_view file, int number, std::string_view text) {
    AssetLine line{file, number, {}, {}};
    // Without a "//", find gives npos and the whole row is kept. The cut ignores word boundaries,
    // so an option's value cannot contain "//".
    for (const std::string_view word : SplitWords(text.substr(0, text.find("//")))) {
        const size_t equals = word.find('=');
        // The first "=" divides key from value: "a=b=c" has the key "a" and the value "b=c". A
        // word that begins with "=" has no key and stays a plain word.
        if (equals == std::string_view::npos || equals == 0)
            line.Words.push_back(word);
        else
            line.Options.emplace_back(word.substr(0, equals), word.substr(equals + 1));
    }
    return line;
}

class Catalog {
public:
    Catalog() {
        for (const auto& path : ListFiles(AssetsFolder(), ".txt"))
            Add(path.lexically_relative(ResourceFolder()).string(), ReadFile(path).value_or(""));
    }

    void Add(std::string fileName, std::string text) {
        // A deque leaves its strings in place as it grows. A vector would move them, and a short
        // string takes its characters along, which would leave the views dangling.
        const std::string_view file = _texts.emplace_back(std::move(fileName));
        AssetBlock* open = nullptr;
        int number = 0;
        for (const std::string_view row : Split(_texts.emplace_back(std::move(text)), '\n')) {
            AssetLine line = ReadLine(file, ++number, row);
            // Blank and comment rows are counted in `number` but do not close the open block.
            // Skipping them here also means that `row.front()` below never meets an empty row.
            if (line.Words.empty() && line.Options.empty()) continue;
            if (row.front() != ' ' && row.front() != '\t')
                open = Open(std::move(line));
            else if (open)
                open->Lines.push_back(std::move(line));
        }
    }

    std::deque<AssetBlock> Blocks;
    std::map<std::pair<std::string_view, std::string_view>, const AssetBlock*> Index;

private:
    // Gives null for a rejected header, so Add drops the indented lines under it up to the next
    // header.
    AssetBlock* Open(AssetLine header) {
        if (header.Count() < 2) {
            LogError("{}:{}: a block opens with its kind and its name", header.File, header.LineNumber);
            return nullptr;
        }
        // The first definition keeps the name. A new entry starts as null and is filled below; its
        // keys view the catalog's text, not the header, so the header can still be moved.
        const auto [entry, added] = Index.try_emplace({header.Words[0], header.Words[1]});
        if (!added) {
            LogError("{}:{}: {} {} is already defined in {}", header.File, header.LineNumber, header.Words[0],
                     header.Words[1], entry->second->Header.File);
            return nullptr;
        }
        // Index and callers keep pointers to blocks, which stay valid because a deque does not
        // move its elements when it grows at the end.
        entry->second = &Blocks.emplace_back(AssetBlock{std::move(header), {}});
        return &Blocks.back();
    }

    std::deque<std::string> _texts;
};

// Built on the first call, even when that call comes from AssetCatalog::Add, so the blocks of the
// files take their names before any added text.
Catalog& TheCatalog() {
    static Catalog catalog;
    return catalog;
}

} // namespace

float AssetWord::Number() const {
    const auto value = ParseFloat(Text);
    // Fail throws, so the line below is reached only with a value.
    if (!value) Line->Fail(fmt::format("'{}' is not a number", Text));
    return *value;
}

int AssetWord::Integer() const {
    const auto value = ParseInt(Text);
    if (!value) Line->Fail(fmt::format("'{}' is not a whole number", Text));
    return *value;
}

glm::vec3 AssetWord::Vector() const {
    const auto parts = Split(',');
    if (parts.size() == 1) return glm::vec3(Number());
    if (parts.size() != 3) Line->Fail(fmt::format("'{}' is not x,y,z", Text));
    return {parts[0].Number(), parts[1].Number(), parts[2].Number()};
}

// With one part, front and back are the same word: "3" gives (3, 3), "1,2" gives (1, 2).
glm::vec2 AssetWord::Pair(char separator) const {
    const auto parts = Split(separator);
    if (parts.size() > 2) Line->Fail(fmt::format("'{}' is not a{}b", Text, separator));
    return {parts.front().Number(), parts.back().Number()};
}

std::vector<AssetWord> AssetWord::Split(char separator) const {
    std::vector<AssetWord> parts;
    // The member hides the free function of the same name, hence the qualified call. Each part
    // keeps the line, so a bad part still reports its place.
    for (const std::string_view part : veyrun::Split(Text, separator))
        parts.push_back({part, Line});
    return parts;
}

// The word points back at this line, which must outlive it.
AssetWord AssetLine::operator[](size_t index) const {
    if (index >= Words.size()) Fail("the line ends too soon");
    return {Words[index], this};
}

bool AssetLine::HasWord(std::string_view word) const {
    return std::ranges::find(Words, word) != Words.end();
}

// When a key is repeated, the first one counts.
std::optional<AssetWord> AssetLine::Option(std::string_view key) const {
    for (const auto& [name, value] : Options)
        if (name == key) return AssetWord{value, this};
    return std::nullopt;
}

// The fallback stands in for a missing option only; a malformed value throws.
float AssetLine::Number(std::string_view key, float fallback) const {
    const auto word = Option(key);
    return word ? word->Number() : fallback;
}

int AssetLine::Integer(std::string_view key, int fallback) const {
    const auto word = Option(key);
    return word ? word->Integer() : fallback;
}

glm::vec3 AssetLine::Vector(std::string_view key, glm::vec3 fallback) const {
    const auto word = Option(key);
    return word ? word->Vector() : fallback;
}

glm::vec2 AssetLine::Pair(std::string_view key, glm::vec2 fallback, char separator) const {
    const auto word = Option(key);
    return word ? word->Pair(separator) : fallback;
}

std::string_view AssetLine::Text(std::string_view key, std::string_view fallback) const {
    const auto word = Option(key);
    return word ? word->Text : fallback;
}

void AssetLine::AllowOptions(std::string_view keys) const {
    const auto allowed = SplitWords(keys);
    for (const auto& option : Options)
        if (std::ranges::find(allowed, option.first) == allowed.end())
            Fail(fmt::format("unknown option '{}' (known here: {})", option.first, keys));
}

void AssetLine::Fail(std::string_view message) const {
    throw AssetError(fmt::format("{}:{}: {}", File, LineNumber, message));
}

// Follows the third header word from child to parent, then walks the chain backwards, so that a
// child's lines come last and can override.
std::vector<const AssetLine*> AssetBlock::InheritedLines() const {
    std::vector<const AssetBlock*> family{this};
    while (family.back()->Header.Count() > 2) {
        const AssetWord parent = family.back()->Header[2];
        // A plan is preferred to a block of this block's own kind with the same name.
        const AssetBlock* plan = AssetCatalog::Find("plan", parent.Text);
        family.push_back(plan ? plan : &AssetCatalog::Require(Kind(), parent));
        // A cycle would never end by itself, so the length of the chain stops it.
        if (family.size() > MaxAncestors) Header.Fail("the block is its own ancestor");
    }
    std::vector<const AssetLine*> lines;
    for (auto block = family.rbegin(); block != family.rend(); ++block)
        for (const AssetLine& line : (*block)->Lines)
            lines.push_back(&line);
    return lines;
}

Palette::Palette(const std::vector<const AssetLine*>& lines) {
    for (const AssetLine* line : lines)
        if (line->Is("colors"))
            for (const auto& [name, value] : line->Options)
                Set(name, Read({value, line}));
}

// Paints are stored resolved: a colour that was derived from a name keeps its value when that name
// is overridden here.
void Palette::Override(const Palette& other) {
    for (const auto& [name, paint] : other._paints)
        Set(name, paint);
}

Paint Palette::Read(AssetWord word) const {
    const size_t end = std::min(word.Text.find_first_of("+-!/"), word.Text.size());
    const std::string_view name = word.Text.substr(0, end);
    Paint paint;
    // A literal colour is tried before the palette's names. A known name brings its glow along
    // with its colour.
    if (const auto color = Color::Parse(name))
        paint.Color = *color;
    else if (const auto known = _paints.find(name); known != _paints.end())
        paint = known->second;
    else
        word.Line->Fail(fmt::format("unknown colour '{}'", name));

    for (size_t i = end; i < word.Text.size(); ++i) {
        switch (word.Text[i]) {
        // The target has the colour's own alpha, so lightening leaves alpha alone. Repeated signs
        // add up: a channel at 0 goes to 0.22, then to about 0.39.
        case '+': paint.Color = Lerp(paint.Color, Color{1, 1, 0.92f, paint.Color.A}, 0.22f); break;
        case '-': paint.Color = paint.Color * Color{0.7f, 0.72f, 0.77f}; break;
        case '!': paint.Glows = true; break;
        case '/': {
            // The number runs to the next "!" or to the end, so "+" and "-" must stand before the
            // "/". In "red/0.5!" the slash is at 3 and `stop` is 7; `i` becomes 6, and the loop's
            // step lands on the "!".
            const size_t stop = std::min(word.Text.find('!', i), word.Text.size());
            paint.Color.A = AssetWord{word.Text.substr(i + 1, stop - i - 1), word.Line}.Number();
            i = stop - 1;
            break;
        }
        default: word.Line->Fail(fmt::format("'{}' is not a colour", word.Text));
        }
    }
    return paint;
}

std::vector<Paint> Palette::ReadGradient(AssetWord word) const {
    std::vector<Paint> paints;
    for (const AssetWord stop : word.Split('>'))
        paints.push_back(Read(stop));
    return paints;
}

const AssetBlock* AssetCatalog::Find(std::string_view kind, std::string_view name) {
    const auto& index = TheCatalog().Index;
    const auto found = index.find({kind, name});
    return found == index.end() ? nullptr : found->second;
}

const AssetBlock& AssetCatalog::Require(std::string_view kind, AssetWord reference) {
    const AssetBlock* block = Find(kind, reference.Text);
    if (!block) reference.Line->Fail(fmt::format("there is no {} '{}'", kind, reference.Text));
    return *block;
}

std::vector<std::string> AssetCatalog::Names(std::string_view kind) {
    std::vector<std::string> names;
    for (const AssetBlock& block : TheCatalog().Blocks)
        if (block.Kind() == kind) names.emplace_back(block.Name());
    return names;
}

void AssetCatalog::Add(std::string file, std::string text) {
    TheCatalog().Add(std::move(file), std::move(text));
}

} // namespace veyrun::engine
