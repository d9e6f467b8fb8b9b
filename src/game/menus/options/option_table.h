/// Every option of the settings screen: what it offers, what it is set to, and what choosing does.
#pragma once

#include "core/platform/platform_layer.h"

#include <functional>
#include <span>
#include <string>
#include <vector>

namespace veyrun {

enum class OptionsColumn { Left, Center, Right };

struct Option {
    OptionsElement Element;
    OptionsColumn Column;
    /// Of its dropdown.
    std::string Name;
    /// The id of an interface text.
    std::string Title;
    std::function<std::vector<std::string>()> Values;
    /// Whether the values are ids of interface texts too.
    bool Translated;
    /// One of the values, except for a window of a size that the display does not list.
    std::function<std::string()> Current;
    /// Stores and applies the value at that position.
    std::function<void(int index)> Select;
};

std::span<const Option> AllOptions();

/// The graphics options of the centre column, which shows only while one of them is offered.
inline constexpr auto CenterColumnMask = OptionsElement(0xF60);
/// What the platform offers.
OptionsElement EnabledOptions(OptionsElement hidden = PlatformLayer::HiddenOptionsElements());

} // namespace veyrun
