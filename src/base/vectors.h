/*
 * Gives the rules two small float vectors with value arithmetic that can run at compile time.
 * Components start at zero, and operators return a new vector, except the compound addition, which
 * changes its left side.
 */
#pragma once

/// Plain points for code that has no need of a maths library, such as the rules.
namespace veyrun {

struct Vector2 {
    float x = 0;
    float y = 0;

    constexpr Vector2 operator+(Vector2 other) const { return {x + other.x, y + other.y}; }
    constexpr Vector2 operator-(Vector2 other) const { return {x - other.x, y - other.y}; }
    constexpr Vector2 operator*(float factor) const { return {x * factor, y * factor}; }
    constexpr Vector2& operator+=(Vector2 other) { return *this = *this + other; }
    // Compares exactly, without tolerance: 0 equals -0, and a NaN component makes a vector differ
    // from itself.
    constexpr bool operator==(const Vector2&) const = default;
};

struct Vector3 {
    float x = 0;
    float y = 0;
    float z = 0;

    constexpr Vector3 operator+(Vector3 other) const { return {x + other.x, y + other.y, z + other.z}; }
    constexpr Vector3 operator-(Vector3 other) const { return {x - other.x, y - other.y, z - other.z}; }
    constexpr Vector3 operator*(float factor) const { return {x * factor, y * factor, z * factor}; }
    constexpr bool operator==(const Vector3&) const = default;
};

} // namespace veyrun
