#pragma once

#include <string>
#include <string_view>

namespace veyrun {

struct Token {
    enum class Kind {
        Unknown,
        End,
        At,
        Operator_LESSER,
        Operator_GREATER,
        Operator_LESSER_EQUAL,
        Operator_GREATER_EQUAL,
        Operator_EQUAL,
        Operator_AND,
        Operator_OR,
        Operator_NOT_EQUAL,
        Paren_Left,
        Paren_Right,
        CParen_Left,
        CParen_Right,
        Bracket_Left,
        Bracket_Right,
        Comma,
        Colon,
        Semicolon,
        String,
        Integer,
        Float,
        Plus,
        Minus,
        Hash,
        Star,
        Slash,
    };

    Kind Type = Kind::End;
    /// Byte offset in the text.
    int Start = 0;
    /// The text of an identifier or a number; a message for `Unknown`.
    std::string Value;
    int IntValue = 0;
    float FloatValue = 0;

    std::string ToString() const;
};

std::string_view ToString(Token::Kind kind);

/// The tokenizer under every text parser, with one token of lookahead. A mismatch appends a line to the caller's
/// error text and parsing goes on. The stream never gets past an `Unknown` token (a stray character or a number out
/// of range), so loops test `AtEnd`.
class TokenStream {
public:
    Token Current;

    TokenStream(std::string_view raw, std::string& error);

    void Next();

    /// Nothing more can be read: the current token is `End` or `Unknown`.
    bool AtEnd() const { return Is(Token::Kind::End) || Is(Token::Kind::Unknown); }
    /// The text is used up, though `Current` may still be its last token.
    bool IsEOS() const { return _cursor >= _raw.size(); }
    bool Is(Token::Kind kind) const { return Current.Type == kind; }

    /// The raw characters just past `Current`; 0 beyond the text.
    char CurChar() const { return CharAt(_cursor); }
    char NextChar() const { return CharAt(_cursor + 1); }
    bool TryPeek(char c) const { return c != '\0' && NextChar() == c; }

    static bool IsIdentifierFirstChar(char32_t c);
    static bool IsIdentifierChar(char32_t c);

    /// Reports a mismatch without advancing.
    void Assert(Token::Kind kind);
    /// Advances, after a mismatch too.
    void Eat(Token::Kind kind);
    bool TryEat(Token::Kind kind);

    std::string GetString();
    std::string PeekString();
    int GetInt();
    float GetFloat();
    bool TryEatString(std::string_view text);
    void EatString(std::string_view text);

    /// The raw text from the start of `Current` up to the next ";", behind which reading goes on.
    std::string ReadToSemicolon();

    /// The text with a rich-text marker at the cursor.
    std::string DebugInfo() const;

private:
    char CharAt(size_t offset) const { return offset < _raw.size() ? _raw[offset] : '\0'; }
    void SkipWhile(bool (*accepts)(char32_t));
    bool ReadSymbol();
    bool ReadNumber();
    bool ReadIdentifier();
    Token Take(Token::Kind kind);
    void ReportMismatch(std::string_view expected);

    size_t _cursor = 0;
    std::string _raw;
    std::string& _error;
};

} // namespace veyrun
