/*
 * Supplies the plain values that transforms are computed with: a Quat turns a Vec3, and Mat4::trs
 * folds translation, rotation and scale into one matrix. Angles are passed in and out in degrees
 * and become radians only inside the functions. Equality compares floats exactly, with no
 * tolerance, and Transform relies on that to recognise the identity rotation.
 */
#pragma once
// Small vector, quaternion and matrix types for the engine layer. World y grows upward;
// rotations follow the left-handed convention of the game's original scenes (Euler angles in
// degrees, applied z, then x, then y).

#include <cmath>
#include <ostream>

namespace engine {

constexpr float kPi = 3.14159265358979323846f;
constexpr float kDeg2Rad = kPi / 180.0f;
constexpr float kRad2Deg = 180.0f / kPi;

struct Vec2 {
    float x = 0, y = 0;
    constexpr Vec2() = default;
    constexpr Vec2(float x_, float y_) : x(x_), y(y_) {}
    constexpr Vec2 operator+(Vec2 o) const { return {x + o.x, y + o.y}; }
    constexpr Vec2 operator-(Vec2 o) const { return {x - o.x, y - o.y}; }
    constexpr Vec2 operator*(float s) const { return {x * s, y * s}; }
    constexpr bool operator==(const Vec2&) const = default;
    float length() const { return std::sqrt(x * x + y * y); }
};

struct Vec3 {
    float x = 0, y = 0, z = 0;
    constexpr Vec3() = default;
    constexpr Vec3(float x_, float y_, float z_) : x(x_), y(y_), z(z_) {}
    constexpr Vec3 operator+(Vec3 o) const { return {x + o.x, y + o.y, z + o.z}; }
    constexpr Vec3 operator-(Vec3 o) const { return {x - o.x, y - o.y, z - o.z}; }
    constexpr Vec3 operator-() const { return {-x, -y, -z}; }
    constexpr Vec3 operator*(float s) const { return {x * s, y * s, z * s}; }
    // Zero is not checked for here; moveTowards and angleAxis test the length before they divide
    // by it.
    constexpr Vec3 operator/(float s) const { return {x / s, y / s, z / s}; }
    Vec3& operator+=(Vec3 o) { return *this = *this + o; }
    Vec3& operator-=(Vec3 o) { return *this = *this - o; }
    constexpr bool operator==(const Vec3&) const = default;
    float length() const { return std::sqrt(x * x + y * y + z * z); }
    static constexpr Vec3 scale(Vec3 a, Vec3 b) { return {a.x * b.x, a.y * b.y, a.z * b.z}; }
    static float distance(Vec3 a, Vec3 b) { return (a - b).length(); }
    static constexpr Vec3 lerp(Vec3 a, Vec3 b, float t) {
        // Clamped, so t = 1.5 gives the same result as t = 1 and the path never runs past either
        // end.
        t = t < 0 ? 0 : (t > 1 ? 1 : t);
        return a + (b - a) * t;
    }
    // Moves towards the target by at most maxDelta, never overshooting.
    static Vec3 moveTowards(Vec3 from, Vec3 to, float maxDelta);
};

constexpr Vec3 kUp{0, 1, 0};

struct Quat {
    float x = 0, y = 0, z = 0, w = 1;
    // Compares components, not turns: q and -q rotate alike but are unequal.
    constexpr bool operator==(const Quat&) const = default;
    static Quat euler(Vec3 degrees);
    static Quat euler(float x, float y, float z) { return euler({x, y, z}); }
    static Quat angleAxis(float degrees, Vec3 axis);
    Vec3 eulerAngles() const;  // degrees, each in [0, 360)
    // Inline: a frame turns hundreds of coins and walks transforms with these.
    Quat operator*(const Quat& o) const {
        // The right-hand factor turns first: for unit quaternions (a * b) * v is a * (b * v), up
        // to rounding.
        return {w * o.x + x * o.w + y * o.z - z * o.y, w * o.y - x * o.z + y * o.w + z * o.x,
                w * o.z + x * o.y - y * o.x + z * o.w, w * o.w - x * o.x - y * o.y - z * o.z};
    }
    Vec3 operator*(Vec3 v) const {
        const Vec3 u{x, y, z};
        auto cross = [](Vec3 a, Vec3 b) {
            return Vec3{a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
        };
        // The short form of q * v * inverse(q), which holds only for a unit quaternion; another
        // length would distort the vector.
        const Vec3 t = cross(u, v) * 2.0f;
        return v + t * w + cross(u, t);
    }
    // This is the conjugate, which equals the inverse only at unit length.
    Quat inverse() const { return {-x, -y, -z, w}; }
};

struct Rect {
    float x = 0, y = 0, width = 0, height = 0;
    constexpr bool operator==(const Rect&) const = default;
    constexpr bool contains(Vec2 p) const {
        // The low edges belong to the rectangle, the high ones do not: {0, 0, 10, 10} contains (0,
        // 0) but not (10, 5). Adjoining rectangles thus never share a point, and one of zero width
        // contains nothing.
        return p.x >= x && p.x < x + width && p.y >= y && p.y < y + height;
    }
};

struct Color {
    float r = 1, g = 1, b = 1, a = 1;
    constexpr bool operator==(const Color&) const = default;
};

// Column-major affine transform (translation, rotation, scale).
struct Mat4 {
    // Element (row, column) is m[column * 4 + row], with the translation in m[12] to m[14].
    // point() and inverseAffine() take the bottom row to be 0, 0, 0, 1 and never read it.
    float m[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    static Mat4 trs(Vec3 t, Quat r, Vec3 s);
    Mat4 operator*(const Mat4& o) const;
    Vec3 point(Vec3 p) const;
    Vec3 vector(Vec3 v) const;
    Mat4 inverseAffine() const;
    Vec3 translation() const { return {m[12], m[13], m[14]}; }
};

std::ostream& operator<<(std::ostream& os, Vec2 v);
std::ostream& operator<<(std::ostream& os, Vec3 v);

}  // namespace engine
