#pragma once

#include <map>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "base/color.h"

/// The one text format of models, effects, backdrops, scenes and scores (docs/assets.md). A block opens with an
/// unindented "kind name [parent]"; its indented lines are words and key=value options; "//" starts a comment.
namespace veyrun::engine {

/// Thrown while a block is read and caught where assets are loaded; the text names the file and the line.
struct AssetError : std::runtime_error {
    using runtime_error::runtime_error;
};

/// One word of a line, which fails with the line's place when it is not what it is read as.
struct AssetWord {
    std::string_view Text;
    const struct AssetLine* Line;

    float Number() const;
    int Integer() const;
    /// "x,y,z", or one number for all three.
    glm::vec3 Vector() const;
    /// "a,b" with the given separator, or one number for both.
    glm::vec2 Pair(char separator = ',') const;
    std::vector<AssetWord> Split(char separator) const;
    bool operator==(std::string_view text) const { return Text == text; }
};

struct AssetLine {
    std::string_view File;
    int LineNumber = 0;
    std::vector<std::string_view> Words;
    std::vector<std::pair<std::string_view, std::string_view>> Options;

    size_t Count() const { return Words.size(); }
    AssetWord operator[](size_t index) const;
    bool Is(std::string_view firstWord) const { return !Words.empty() && Words[0] == firstWord; }
    bool HasWord(std::string_view word) const;

    std::optional<AssetWord> Option(std::string_view key) const;
    float Number(std::string_view key, float fallback) const;
    int Integer(std::string_view key, int fallback) const;
    glm::vec3 Vector(std::string_view key, glm::vec3 fallback) const;
    glm::vec2 Pair(std::string_view key, glm::vec2 fallback, char separator = ',') const;
    std::string_view Text(std::string_view key, std::string_view fallback = {}) const;

    /// Fails on an option that is not among the blank-separated `keys`, so that a slip of the pen is never silent.
    void AllowOptions(std::string_view keys) const;
    [[noreturn]] void Fail(std::string_view message) const;
};

struct AssetBlock {
    AssetLine Header;
    std::vector<AssetLine> Lines;

    std::string_view Kind() const { return Header.Words[0]; }
    std::string_view Name() const { return Header.Words[1]; }
    /// The lines of its ancestors, eldest first, and then its own. A parent is of the same kind, or a "plan".
    std::vector<const AssetLine*> InheritedLines() const;
};

/// A colour and whether it shines by itself.
struct Paint {
    veyrun::Color Color;
    bool Glows = false;
};

/// The colours named on "colors" lines.
class Palette {
public:
    Palette() = default;
    /// Later lines override earlier ones, so a child recolours what it inherits.
    explicit Palette(const std::vector<const AssetLine*>& lines);

    void Set(std::string_view name, Paint paint) { _paints[name] = paint; }
    /// Takes over every colour of `other`.
    void Override(const Palette& other);
    /// A name or "#rrggbb[aa]", then any of "+" (lighter), "-" (darker), "!" (glowing) and "/0.5" (alpha).
    Paint Read(AssetWord word) const;
    /// "a>b>c".
    std::vector<Paint> ReadGradient(AssetWord word) const;

private:
    std::map<std::string_view, Paint> _paints;
};

/// Every block of the .txt files under assets/, read on first use.
namespace AssetCatalog {

const AssetBlock* Find(std::string_view kind, std::string_view name);
/// The block that `reference` names; fails when there is none.
const AssetBlock& Require(std::string_view kind, AssetWord reference);
/// In the order of the files.
std::vector<std::string> Names(std::string_view kind);
/// Adds the blocks of a text. Logs an error for a name that is taken.
void Add(std::string file, std::string text);

} // namespace AssetCatalog

} // namespace veyrun::engine
