#pragma once

#include "core/data/roguelike_command.h"

#include <optional>
#include <string>
#include <vector>

namespace veyrun {

class IdAllocator;
class TokenStream;

/// Reads the language of rewards and events, `name(argument, ...);`, into run commands. The token streams that it is
/// given must report to the same error text. Every failure leaves that text non-empty.
class RoguelikeScriptParser {
public:
    RoguelikeScriptParser(const IdAllocator& ids, std::string& error) : _ids(ids), _error(error) {}

    /// One statement, through its semicolon.
    std::optional<RoguelikeCommand> TryParse(TokenStream& tok) const;
    /// Statements between braces.
    std::optional<std::vector<RoguelikeCommand>> TryParseBlock(TokenStream& tok) const;
    /// Statements up to the end of the text.
    std::optional<std::vector<RoguelikeCommand>> TryParseAll(TokenStream& tok) const;

private:
    const IdAllocator& _ids;
    std::string& _error;
};

} // namespace veyrun
