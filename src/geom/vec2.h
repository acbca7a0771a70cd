#pragma once

#include <cmath>

// A 2D vector of 32-bit floats: positions, velocities, directions and
// offsets all over the game, in pixels and pixels per millisecond.
class Vec2 {
public:
    float x = 0.0f;
    float y = 0.0f;

    Vec2() = default;
    Vec2(float x_, float y_) : x(x_), y(y_) {}

    Vec2 operator+(const Vec2& b) const { return Vec2(x + b.x, y + b.y); }
    Vec2 operator-(const Vec2& b) const { return Vec2(x - b.x, y - b.y); }
    Vec2 operator*(float s) const { return Vec2(x * s, y * s); }
    // Dividing by zero (of either sign) gives (0, 0), so normalising the
    // zero vector by its own length is safe.
    Vec2 operator/(float s) const {
        if (s == 0.0f) return Vec2();
        return Vec2(x / s, y / s);
    }
    float length() const { return std::sqrt(x * x + y * y); }
};

inline float dot(Vec2 a, Vec2 b)
{
    return a.x * b.x + a.y * b.y;
}
