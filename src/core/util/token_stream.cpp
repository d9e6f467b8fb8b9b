/*
 * Cuts a private copy of the text into tokens, one at a time. `_cursor` stands just past
 * `Current`, and `Next` skips white space, then reads a number, an identifier or a symbol into a
 * fresh `Current`. The checking calls compare `Current` with what the parser expects and go
 * through `Next` to move on; `ReadToSemicolon` alone sets the cursor itself first. Mismatches are
 * appended to the caller's string, which is held by reference and so must outlive the stream.
 */
#include "core/util/token_stream.h"

#include "base/numbers.h"
#include "base/strings.h"

#include <fmt/format.h>

#include <utility>

namespace veyrun {
namespace {

using Kind = Token::Kind;

// Indexed by the numeric value of `Kind`, so a kind added to the enum needs its name at the same
// position here.
constexpr std::string_view KindNames[] = {"Unknown",
                                          "End",
                                          "At",
                                          "Operator_LESSER",
                                          "Operator_GREATER",
                                          "Operator_LESSER_EQUAL",
                                          "Operator_GREATER_EQUAL",
                                          "Operator_EQUAL",
                                          "Operator_AND",
                                          "Operator_OR",
                                          "Operator_NOT_EQUAL",
                                          "Paren_Left",
                                          "Paren_Right",
                                          "CParen_Left",
                                          "CParen_Right",
                                          "Bracket_Left",
                                          "Bracket_Right",
                                          "Comma",
                                          "Colon",
                                          "Semicolon",
                                          "String",
                                          "Integer",
                                          "Float",
                                          "Plus",
                                          "Minus",
                                          "Hash",
                                          "Star",
                                          "Slash"};

// Longer symbols come before their prefixes.
constexpr std::pair<std::string_view, Kind> Symbols[] = {{"(", Kind::Paren_Left},
                                                         {")", Kind::Paren_Right},
                                                         {",", Kind::Comma},
                                                         {";", Kind::Semicolon},
                                                         {"{", Kind::CParen_Left},
                                                         {"}", Kind::CParen_Right},
                                                         {"[", Kind::Bracket_Left},
                                                         {"]", Kind::Bracket_Right},
                                                         {">=", Kind::Operator_GREATER_EQUAL},
                                                         {">", Kind::Operator_GREATER},
                                                         {"<=", Kind::Operator_LESSER_EQUAL},
                                                         {"<", Kind::Operator_LESSER},
                                                         {"!=", Kind::Operator_NOT_EQUAL},
                                                         {"=", Kind::Operator_EQUAL},
                                                         {"&", Kind::Operator_AND},
                                                         {"|", Kind::Operator_OR},
                                                         {":", Kind::Colon},
                                                         {"@", Kind::At},
                                                         {"#", Kind::Hash},
                                                         {"+", Kind::Plus},
                                                         {"-", Kind::Minus},
                                                         {"*", Kind::Star},
                                                         {"/", Kind::Slash}};

// The alphabets and scripts of the game's languages, without their punctuation.
constexpr std::pair<char32_t, char32_t> Letters[] = {
    {'a', 'z'},       {'A', 'Z'},       {0xC0, 0xD6},     {0xD8, 0xF6},     {0xF8, 0x2C1},   {0x386, 0x481},
    {0x3041, 0x3096}, {0x30A1, 0x30FA}, {0x30FC, 0x30FF}, {0x3400, 0x9FFF}, {0xAC00, 0xD7A3}};

// ASCII digits only. It takes a `char32_t` so that `SkipWhile` can use it; a single byte of a
// multi-byte character is never taken for a digit.
bool IsDigit(char32_t c) {
    return c >= '0' && c <= '9';
}

} // namespace

std::string_view ToString(Kind kind) {
    return KindNames[static_cast<int>(kind)];
}

// The free function needs its namespace here, because inside `Token` the member of the same name
// hides it.
std::string Token::ToString() const {
    return fmt::format("{} ({})", Value, veyrun::ToString(Type));
}

// Reads the first token at once, so `Current` is valid before any other call.
TokenStream::TokenStream(std::string_view raw, std::string& error) : _raw(raw), _error(error) {
    Next();
}

bool TokenStream::IsIdentifierFirstChar(char32_t c) {
    for (const auto& [first, last] : Letters)
        if (c >= first && c <= last) return true;
    return c == '_';
}

// Must accept whatever `IsIdentifierFirstChar` accepts, since `ReadIdentifier` skips the first
// character with this test too.
bool TokenStream::IsIdentifierChar(char32_t c) {
    return IsDigit(c) || IsIdentifierFirstChar(c);
}

void TokenStream::Next() {
    SkipWhile(IsWhiteSpace);
    const size_t start = _cursor;
    // Resets every field, so no value of the last token lingers. The type defaults to `End`, which
    // is what remains when the text is used up.
    Current = Token{.Start = static_cast<int>(start)};
    if (IsEOS()) return;

    // A minus directly before a digit belongs to the number: "3-4" gives the integers 3 and -4,
    // while "3 - 4" gives 3, `Minus` and 4.
    const bool isNumber = IsDigit(CurChar()) || (CurChar() == '-' && IsDigit(NextChar()));
    // A number that fails to parse is not tried as a symbol, so an out-of-range "-999..." does not
    // fall back to `Minus`.
    if (isNumber ? ReadNumber() : ReadIdentifier() || ReadSymbol()) return;
    // Back to the start of the token, so that each further `Next` finds the same `Unknown` again
    // instead of reading on from its middle.
    _cursor = start;
    Current.Type = Kind::Unknown;
    // The position is counted in UTF-16 units, unlike `Start`, which counts bytes.
    Current.Value = fmt::format("Starting at {}", ToUtf16(std::string_view(_raw).substr(0, start)).size());
}

// `DecodeUtf8` moves `next` past the character it reads, and the cursor follows only once that
// character is accepted. It therefore stops in front of the first rejected one, always on a
// character boundary.
void TokenStream::SkipWhile(bool (*accepts)(char32_t)) {
    for (size_t next = _cursor; next < _raw.size() && accepts(DecodeUtf8(_raw, next));)
        _cursor = next;
}

// Takes the first entry that matches, so ">=" is tried before ">". `Value` stays empty for
// symbols.
bool TokenStream::ReadSymbol() {
    for (const auto& [text, kind] : Symbols) {
        if (!std::string_view(_raw).substr(_cursor).starts_with(text)) continue;
        _cursor += text.size();
        Current.Type = kind;
        return true;
    }
    return false;
}

bool TokenStream::ReadNumber() {
    // Steps over the first digit or the minus; `Next` has made sure that a digit follows a minus.
    ++_cursor;
    SkipWhile(IsDigit);
    // The point alone decides the type: "2" is an `Integer` and "2." a `Float`. A second point
    // ends the number, so "1.2.3" yields 1.2 and then an `Unknown` at the point.
    Current.Type = CurChar() == '.' ? Kind::Float : Kind::Integer;
    if (Is(Kind::Float)) {
        ++_cursor;
        SkipWhile(IsDigit);
    }
    Current.Value = _raw.substr(Current.Start, _cursor - Current.Start);
    if (Is(Kind::Float)) {
        const auto value = ParseFloat(Current.Value);
        Current.FloatValue = value.value_or(0);
        // False makes `Next` turn the token into `Unknown`, replacing the type and text set above.
        return value.has_value();
    }
    const auto value = ParseInt(Current.Value);
    Current.IntValue = value.value_or(0);
    return value.has_value();
}

bool TokenStream::ReadIdentifier() {
    // Tests the first character on a copy of the cursor, so that after a refusal `ReadSymbol`
    // still starts at the same place.
    size_t next = _cursor;
    if (!IsIdentifierFirstChar(DecodeUtf8(_raw, next))) return false;
    SkipWhile(IsIdentifierChar);
    Current.Type = Kind::String;
    Current.Value = _raw.substr(Current.Start, _cursor - Current.Start);
    return true;
}

// The marker from `DebugInfo` lands behind the token found, or in front of it if it is `Unknown`,
// as the cursor was set back there.
void TokenStream::ReportMismatch(std::string_view expected) {
    _error += fmt::format("Wrong token, expected {}, found {} {} in {}\n", expected, ToString(Current.Type),
                          Current.Value, DebugInfo());
}

void TokenStream::Assert(Kind kind) {
    if (!Is(kind)) ReportMismatch(ToString(kind));
}

// Returns the current token even when its kind is wrong, so the getters still yield something:
// `GetInt` on "abc" or "2.5" reports a mismatch and gives 0, and `GetString` on 12 gives "12".
// `GetFloat` on the integer 2 gives 0 as well, which is why written floats need their point.
Token TokenStream::Take(Kind kind) {
    Assert(kind);
    // Moved out first, because `Next` overwrites `Current`.
    Token taken = std::move(Current);
    Next();
    return taken;
}

void TokenStream::Eat(Kind kind) {
    Take(kind);
}
std::string TokenStream::GetString() {
    return Take(Kind::String).Value;
}
int TokenStream::GetInt() {
    return Take(Kind::Integer).IntValue;
}
float TokenStream::GetFloat() {
    return Take(Kind::Float).FloatValue;
}

bool TokenStream::TryEat(Kind kind) {
    if (!Is(kind)) return false;
    Next();
    return true;
}

std::string TokenStream::PeekString() {
    Assert(Kind::String);
    return Current.Value;
}

// The text alone is not enough: a number also has its digits in `Value`, and `TryEat` refuses it
// by its kind.
bool TokenStream::TryEatString(std::string_view text) {
    return Current.Value == text && TryEat(Kind::String);
}

// A token that is no identifier is usually reported twice, first for its kind by `PeekString` and
// then for its text. It is skipped all the same.
void TokenStream::EatString(std::string_view text) {
    if (PeekString() != text) ReportMismatch(text);
    Next();
}

std::string TokenStream::ReadToSemicolon() {
    // Searches from the start of `Current`, not from the cursor, which has already passed that
    // token. With `Current` at "a" in "a b; c" the result is "a b" and `Current` becomes "c".
    const size_t semicolon = _raw.find(';', Current.Start);
    if (semicolon == std::string::npos) {
        _error += "Missing semicolon after text section in " + DebugInfo();
        // Neither the cursor nor `Current` has moved, so the caller goes on at the same token.
        return {};
    }
    std::string text = _raw.substr(Current.Start, semicolon - Current.Start);
    // Set directly, so this also gets past an `Unknown` token that lies before the semicolon.
    _cursor = semicolon + 1;
    Next();
    return text;
}

std::string TokenStream::DebugInfo() const {
    // Inserts into a copy, as the offsets in use refer to the unmarked text.
    return std::string(_raw).insert(_cursor, "<color=red><----</color>");
}

} // namespace veyrun
