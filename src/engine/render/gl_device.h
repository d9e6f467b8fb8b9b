#pragma once

#include "engine/render/render_device.h"

namespace veyrun::engine {
/// Draws with the OpenGL ES 3.0 context that is current. One lives at a time, and no longer than its context.
class GlDevice final : public RenderDevice {
public:
    GlDevice();
    ~GlDevice() override;

    using RenderDevice::ReadPixels;
    bool Draws() const override { return true; }
    bool IsSoftware() const override { return _software; }
    void Clear(const glm::vec4& color) override;
    void ClearStencil() override;
    Bitmap ReadPixels() override;

private:
    void Submit(const DrawCall& call, std::initializer_list<Uniform> uniforms) override;
    bool Realize(Texture& texture) override;
    void BindTarget();
    void BindTexture(Texture& texture, int unit);
    void BindGeometry(const Geometry& geometry);

    bool _software = false;
};
} // namespace veyrun::engine
