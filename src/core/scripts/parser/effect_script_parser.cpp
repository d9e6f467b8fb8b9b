/*
 * Gives each text to a new `ScriptCompiler`, which reports faults into the caller's string, and
 * hands back what was compiled only if that string is empty at the end.
 */
#include "core/scripts/parser/effect_script_parser.h"

#include "core/scripts/parser/script_compiler.h"

namespace veyrun {

std::optional<Script> EffectScriptParser::TryParseScript(std::string_view text, std::string& error) const {
    std::optional<Script> script = ScriptCompiler(text, _vfxData, _ids, error).ParseScript();
    return error.empty() ? script : std::nullopt;
}

std::optional<SelectorTable> EffectScriptParser::TryParseSelector(std::string_view text, std::string& error) const {
    SelectorTable table = ScriptCompiler(text, _vfxData, _ids, error).ParseSelectorTable();
    return error.empty() ? std::optional(std::move(table)) : std::nullopt;
}

} // namespace veyrun
