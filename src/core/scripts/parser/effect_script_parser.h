#pragma once

#include "core/scripts/script.h"

#include <optional>
#include <string>
#include <string_view>

namespace veyrun {

class IdAllocator;
struct VFXData;

/// Compiles the text of effect scripts; docs/scripting.md describes the language. Every fault is appended to `error`
/// as a line of its own. A parse fails whenever `error` is not empty at its end, so start each with an empty one.
class EffectScriptParser {
public:
    /// Both must outlive the parser.
    EffectScriptParser(const VFXData& vfxData, const IdAllocator& ids) : _vfxData(vfxData), _ids(ids) {}

    std::optional<Script> TryParseScript(std::string_view text, std::string& error) const;

    /// Reads one selector, such as `pawns(los(self), enemy)`. Text after it is not read.
    std::optional<SelectorTable> TryParseSelector(std::string_view text, std::string& error) const;

private:
    const VFXData& _vfxData;
    const IdAllocator& _ids;
};

} // namespace veyrun
