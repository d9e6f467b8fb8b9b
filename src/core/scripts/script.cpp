#include "core/scripts/script.h"

#include "base/log.h"

namespace veyrun {

bool ScriptCondition::InvalidOperator() const {
    LogError("Invalid operator {}", static_cast<std::int32_t>(Type));
    return false;
}

} // namespace veyrun
