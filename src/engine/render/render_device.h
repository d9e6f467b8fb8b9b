#pragma once

#include <initializer_list>
#include <optional>
#include <span>

#include <glm/vec4.hpp>

#include "engine/render/geometry.h"
#include "engine/render/shader.h"
#include "engine/render/texture.h"

namespace veyrun::engine {
enum class BlendMode : std::uint8_t {
    Opaque,
    Premultiplied ///< A colour with zero alpha is added.
};

enum class DepthMode : std::uint8_t {
    Off,
    Test,
    TestAndWrite,
    Behind ///< Draws only what something nearer hides.
};

enum class CullMode : std::uint8_t { None, Back, Front };

enum class StencilMode : std::uint8_t {
    Off,
    Write,      ///< Marks what is drawn with the call's value.
    WhereOther, ///< Draws only where the mark differs from the value.
    Consume,    ///< Draws only where the mark is the value, and only once there.
    Once        ///< Draws only where the mark differs from the value, and marks what it draws.
};

struct DrawCall {
    const Shader& Program;
    const Geometry& Mesh;
    int First = 0;
    int Count = -1; ///< All that follow `First` when negative.
    int Instances = 1;
    std::span<Texture* const> Textures = {};
    BlendMode Blend = BlendMode::Premultiplied;
    DepthMode Depth = DepthMode::Off;
    CullMode Cull = CullMode::None;
    /// Off for a draw that only marks the stencil or the depth.
    bool WritesColor = true;
    StencilMode Stencil = StencilMode::Off;
    int StencilValue = 0;
    std::optional<glm::ivec4> Scissor = {}; ///< Left, top, width and height in pixels.
};

/// What everything is drawn through. Clip-space +Y is the top of the picture, in the window and in textures alike.
/// A painted texture is brought up to date by the first draw that uses it.
class RenderDevice {
public:
    virtual ~RenderDevice() = default;

    /// False for a device that shows nothing, so that callers can skip preparing a picture.
    virtual bool Draws() const = 0;
    /// True when the processor does the drawing, where every pixel is dear.
    virtual bool IsSoftware() const = 0;

    void SetWindowTarget(glm::ivec2 size);
    /// The texture must live while it is the target.
    void SetTarget(Texture& target);
    glm::ivec2 TargetSize() const { return _target ? _target->Size() : _windowSize; }
    /// Runs `paint` with `target` as the target, then returns to the one before.
    template <class Paint>
    void PaintInto(Texture& target, Paint&& paint) {
        Texture* const previous = _target;
        SetTarget(target);
        paint();
        _target = previous;
    }

    /// Clears the target's colour, depth and stencil.
    virtual void Clear(const glm::vec4& color) = 0;
    /// Clears only the target's stencil.
    virtual void ClearStencil() = 0;
    void Draw(const DrawCall& call, std::initializer_list<Uniform> uniforms = {});

    /// The pixels of the current target.
    virtual Bitmap ReadPixels() = 0;
    /// The pixels of a target or painted texture.
    Bitmap ReadPixels(Texture& texture);

    /// Every draw so far; take the difference across a frame.
    long DrawCalls = 0;

protected:
    virtual void Submit(const DrawCall& call, std::initializer_list<Uniform> uniforms) = 0;
    /// Makes sure that the texture has its twin; true when that was lost or is new.
    virtual bool Realize(Texture& texture) = 0;

    Texture* _target = nullptr;

private:
    void Refresh(Texture& texture);

    glm::ivec2 _windowSize{1};
};

/// The device of a game without a screen. With `draws` it has every frame prepared and its draws counted all the same.
class NullDevice final : public RenderDevice {
public:
    explicit NullDevice(bool draws = false) : _draws(draws) {}

    using RenderDevice::ReadPixels;
    bool Draws() const override { return _draws; }
    bool IsSoftware() const override { return false; }
    void Clear(const glm::vec4&) override {}
    void ClearStencil() override {}
    Bitmap ReadPixels() override { return Bitmap::Blank(TargetSize()); }

private:
    void Submit(const DrawCall&, std::initializer_list<Uniform>) override {}
    bool Realize(Texture&) override { return false; }

    bool _draws;
};
} // namespace veyrun::engine
