#pragma once

#include "core/import/error_text.h"
#include "core/scripts/parser/script_words.h"
#include "core/scripts/script.h"
#include "core/util/token_stream.h"

#include <array>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace veyrun {

class IdAllocator;
struct VFXData;

/// Compiles one text by recursive descent. A reader that meets a fault appends a line to the error text and yields a
/// placeholder; no statement is read after that one, and the result is void. Some unknown spell effects make the
/// result void without a line.
class ScriptCompiler {
public:
    ScriptCompiler(std::string_view text, const VFXData& vfxData, const IdAllocator& ids, std::string& error);

    std::optional<Script> ParseScript() &&;
    SelectorTable ParseSelectorTable() &&;

private:
    using Names = std::map<std::string, int, std::less<>>;

    /// What an argument list held.
    struct Arguments {
        std::array<int, ScriptWords::SlotCount> Slots{};
        std::string Name;
        std::vector<HexCoords> Area;
    };

    class NestingScope;

    static constexpr int Invalid = -1;

    template <class Entry>
    static int AddEntry(std::vector<Entry>& table, Entry entry) {
        table.push_back(std::move(entry));
        return static_cast<int>(table.size()) - 1;
    }

    bool Failed() const { return _rejected || !_error.empty(); }

    template <class... Args>
    int EmitError(fmt::format_string<Args...> format, Args&&... args) {
        Fail(_error, format, std::forward<Args>(args)...);
        return Invalid;
    }

    /// After a fault, every enclosing list would miss its punctuation too; that is not worth a line each.
    void EatPunctuation(Token::Kind kind);

    void ParseNamed(Names& names, int (ScriptCompiler::*parseDefinition)());
    int ParseIfStatement();
    int ParseBlock();
    void ParseStatement(ScriptActionBlock& block);
    ScriptAction ParseAction(const ScriptWords::Form<ScriptAction::ActionType>& form);

    int ParseSelector();
    int ParseIntValue();
    int ParseOperators(int minLevel);
    int ParseOperand();
    int ParseFolded(IntValueDefinition::Kind kind);
    int ParseDirectionDefinition();
    int ParseChosenDirection();

    Arguments ParseArguments(const ScriptWords::Params& params);
    void ParseArgument(ScriptWords::Param param, Arguments& args);
    int ParseOneSlotArgument(ScriptWords::Arg kind);
    int ParseWordArgument(ScriptWords::Arg kind, const std::string& word);
    int FindRecord(ScriptWords::Arg kind, const std::string& word);
    int FindSpellEffect(ScriptWords::Arg kind, const std::string& word);
    int ParseSignedStacks(int& modifier);
    int ParseRandomEffects();
    PawnFlags ParsePawnFlag();

    const VFXData& _vfxData;
    const IdAllocator& _ids;
    std::string& _error;
    TokenStream _tokens;
    Script _script;
    Names _namedSelectors;
    Names _namedInts;
    /// The selectors that the script's actions read.
    std::vector<int> _actionSelectors;
    int _depth = 0;
    /// Failed without a line in the error text.
    bool _rejected = false;
};

} // namespace veyrun
