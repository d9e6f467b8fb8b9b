#pragma once

#include <span>
#include <string>

#include <glm/mat4x4.hpp>

#include "engine/render/gpu_resource.h"

namespace veyrun::engine {
/// The program in `assets/shaders/<name>.glsl`. The file holds both stages, under `#ifdef VERTEX` and
/// `#ifdef FRAGMENT`, and no version or precision line; `varying` stands for `out` in the one and `in` in the other.
/// The textures of a draw call are bound to the samplers `uTexture0`, `uTexture1` and so on.
struct Shader : GpuResource {
    explicit Shader(std::string name, std::string define = {}) : Name(std::move(name)), Define(std::move(define)) {}

    const std::string Name;
    const std::string Define; ///< A macro that selects a variant of the file.
};

/// A view of the value of one uniform: a float, a vector, a matrix or an array of vec4. `name` is a string literal.
struct Uniform {
    Uniform(const char* name, const float& value) : Name(name), Values(&value), Width(1) {}
    Uniform(const char* name, const glm::vec2& value) : Name(name), Values(&value.x), Width(2) {}
    Uniform(const char* name, const glm::vec3& value) : Name(name), Values(&value.x), Width(3) {}
    Uniform(const char* name, const glm::vec4& value) : Name(name), Values(&value.x), Width(4) {}
    Uniform(const char* name, const glm::mat4& value) : Name(name), Values(&value[0].x), Width(16) {}
    Uniform(const char* name, std::span<const glm::vec4> values)
        : Name(name), Values(&values.front().x), Width(4), Count(static_cast<int>(values.size())) {}

    const char* Name;
    const float* Values;
    int Width;
    int Count = 1;
};
} // namespace veyrun::engine
