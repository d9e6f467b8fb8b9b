/*
 * Tracks which target receives drawing, and brings painted textures up to date before a draw or
 * read uses them; the concrete device does the real work in Submit and Realize.
 */
#include "engine/render/render_device.h"

namespace veyrun::engine {
void RenderDevice::SetWindowTarget(glm::ivec2 size) {
    _target = nullptr;
    _windowSize = size;
}

void RenderDevice::SetTarget(Texture& target) {
    _target = &target;
}

void RenderDevice::Draw(const DrawCall& call, std::initializer_list<Uniform> uniforms) {
    if (!Draws() || call.Count == 0 || call.Mesh.Count() == 0) return;
    for (Texture* texture : call.Textures)
        if (texture) Refresh(*texture);
    Submit(call, uniforms);
    ++DrawCalls;
}

Bitmap RenderDevice::ReadPixels(Texture& texture) {
    Refresh(texture);
    Bitmap pixels;
    PaintInto(texture, [&] { pixels = ReadPixels(); });
    return pixels;
}

void RenderDevice::Refresh(Texture& texture) {
    const bool lost = Realize(texture);
    if (!texture._painter || !(lost || texture._stale)) return;
    // Cleared before the painter runs, so that a texture marked stale during its own painting is
    // painted again at its next use.
    texture._stale = false;
    PaintInto(texture, [&] { texture._painter(*this); });
}
} // namespace veyrun::engine
