#pragma once

#include <cstdint>
#include <memory>

namespace veyrun::engine {
/// Base of the things that have a twin in graphics memory. The twin is made by the device that first draws with the
/// resource, so resources can be created, changed and dropped without any graphics context, and may outlive one.
class GpuResource {
public:
    struct Twin {
        virtual ~Twin() = default;
        std::uint32_t DeviceId = 0;
    };

    /// For devices only.
    mutable std::unique_ptr<Twin> DeviceTwin;
};
} // namespace veyrun::engine
