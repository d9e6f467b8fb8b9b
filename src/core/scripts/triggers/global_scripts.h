#pragma once

#include "base/log.h"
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

    /// A trigger of a kind past the table has no list: no event could ever run its script, so it is left out.
    void Add(const ScriptTriggers& triggers, ScriptSource source) {
        for (const auto& entry : triggers.Slots) {
            const auto kind = static_cast<std::size_t>(entry.Trigger.Type);
            if (kind < _slots.size())
                _slots[kind].push_back({&entry, source});
            else
                LogError("Trigger kind {} is unknown; its script never runs", kind);
        }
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
