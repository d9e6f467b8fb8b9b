#pragma once

#include "core/scripts/script_manager.h"
#include "core/scripts/script_triggers.h"

#include <array>
#include <span>
#include <vector>

namespace veyrun {

/// The scripts of a battle's environmental rules and enhancements, by the kind of trigger they wait for.
class GlobalScripts {
public:
    struct ScriptSlot {
        const ScriptTriggers::ScriptAndTrigger* Entry;
        ScriptSource Source;
    };

    void Add(const ScriptTriggers& triggers, ScriptSource source) {
        for (const auto& entry : triggers.Slots)
            _slots.at(static_cast<std::size_t>(entry.Trigger.Type)).push_back({&entry, source});
    }

    void Remove(ScriptSource source) {
        for (auto& slots : _slots)
            std::erase_if(slots, [&](const ScriptSlot& slot) { return slot.Source == source; });
    }

    /// In the order they were added.
    std::span<const ScriptSlot> operator[](ScriptTrigger::Kind kind) const {
        return _slots[static_cast<std::size_t>(kind)];
    }

private:
    std::array<std::vector<ScriptSlot>, static_cast<std::size_t>(ScriptTrigger::Kind::Count)> _slots;
};

} // namespace veyrun
