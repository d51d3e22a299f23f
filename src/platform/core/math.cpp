/*
 * Builds rotations and affine matrices and takes them apart again. Euler angles become a product
 * of three angleAxis turns, and eulerAngles() undoes exactly that order, so the two must change
 * together. Matrices act on column vectors, so in a product the right-hand factor applies first.
 */
#include "platform/core/math.h"

namespace engine {

Vec3 Vec3::moveTowards(Vec3 from, Vec3 to, float maxDelta) {
    Vec3 d = to - from;
    float len = d.length();
    // Returning the target itself, not a sum, makes the approach end exactly there. The zero test
    // matters for a negative maxDelta, which would otherwise divide by zero.
    if (len <= maxDelta || len == 0.0f) return to;
    return from + d / len * maxDelta;
}

Quat Quat::angleAxis(float degrees, Vec3 axis) {
    float len = axis.length();
    // A zero axis has no direction; the identity comes back instead of NaN.
    if (len == 0) return {};
    axis = axis / len;
    float half = degrees * kDeg2Rad * 0.5f;
    float s = std::sin(half);
    return {axis.x * s, axis.y * s, axis.z * s, std::cos(half)};
}

Quat Quat::euler(Vec3 d) {
    // Applied z first, then x, then y: q = qy * qx * qz.
    return angleAxis(d.y, {0, 1, 0}) * angleAxis(d.x, {1, 0, 0}) * angleAxis(d.z, {0, 0, 1});
}

static float wrap360(float a) {
    a = std::fmod(a, 360.0f);
    if (a < 0) a += 360.0f;
    // Rounding noise around zero would otherwise show as almost a full turn: -0.0001 becomes
    // 359.9999 above and then 0 here.
    if (a >= 359.9995f) a = 0;
    return a;
}

Vec3 Quat::eulerAngles() const {
    // Inverse of euler() for the y * x * z order.
    float sinx = 2.0f * (w * x - y * z);
    // Rounding can carry the sine slightly past 1, where asin gives NaN.
    sinx = sinx > 1 ? 1 : (sinx < -1 ? -1 : sinx);
    float ex = std::asin(sinx);
    float ey, ez;
    // With x near 90 or -90 degrees, y and z turn about the same line and only their combination
    // can be recovered. It all goes to y: (90, 30, 10) comes back as about (90, 20, 0).
    if (std::fabs(sinx) < 0.9999f) {
        ey = std::atan2(2.0f * (x * z + w * y), 1.0f - 2.0f * (x * x + y * y));
        ez = std::atan2(2.0f * (x * y + w * z), 1.0f - 2.0f * (x * x + z * z));
    } else {
        ey = std::atan2(-2.0f * (x * z - w * y), 1.0f - 2.0f * (y * y + z * z));
        ez = 0;
    }
    return {wrap360(ex * kRad2Deg), wrap360(ey * kRad2Deg), wrap360(ez * kRad2Deg)};
}

Mat4 Mat4::trs(Vec3 t, Quat r, Vec3 s) {
    Mat4 out;
    // The columns are the turned axes, each stretched by its scale, so a point is scaled first,
    // then turned, then moved.
    Vec3 ax = r * Vec3{1, 0, 0} * s.x;
    Vec3 ay = r * Vec3{0, 1, 0} * s.y;
    Vec3 az = r * Vec3{0, 0, 1} * s.z;
    out.m[0] = ax.x, out.m[1] = ax.y, out.m[2] = ax.z, out.m[3] = 0;
    out.m[4] = ay.x, out.m[5] = ay.y, out.m[6] = ay.z, out.m[7] = 0;
    out.m[8] = az.x, out.m[9] = az.y, out.m[10] = az.z, out.m[11] = 0;
    out.m[12] = t.x, out.m[13] = t.y, out.m[14] = t.z, out.m[15] = 1;
    return out;
}

Mat4 Mat4::operator*(const Mat4& o) const {
    Mat4 r;
    for (int c = 0; c < 4; ++c)
        for (int row = 0; row < 4; ++row) {
            float s = 0;
            for (int k = 0; k < 4; ++k)
                s += m[k * 4 + row] * o.m[c * 4 + k];
            r.m[c * 4 + row] = s;
        }
    return r;
}

Vec3 Mat4::point(Vec3 p) const {
    return {m[0] * p.x + m[4] * p.y + m[8] * p.z + m[12],
            m[1] * p.x + m[5] * p.y + m[9] * p.z + m[13],
            m[2] * p.x + m[6] * p.y + m[10] * p.z + m[14]};
}

Vec3 Mat4::vector(Vec3 v) const {
    return {m[0] * v.x + m[4] * v.y + m[8] * v.z, m[1] * v.x + m[5] * v.y + m[9] * v.z,
            m[2] * v.x + m[6] * v.y + m[10] * v.z};
}

Mat4 Mat4::inverseAffine() const {
    // Inverse of the 3x3 part, then of the translation.
    const float a = m[0], b = m[4], c = m[8], d = m[1], e = m[5], f = m[9], g = m[2], h = m[6],
                i = m[10];
    float A = e * i - f * h, B = -(d * i - f * g), C = d * h - e * g;
    float det = a * A + b * B + c * C;
    Mat4 r;
    // For a matrix from trs() the determinant is the product of the scales, so a uniform scale of
    // 1e-7 (1e-21) already counts as zero.
    if (std::fabs(det) < 1e-20f) {
        // A zero scale has no inverse; treat it as identity so positions stay finite.
        r.m[12] = -m[12], r.m[13] = -m[13], r.m[14] = -m[14];
        return r;
    }
    float inv = 1.0f / det;
    float D = -(b * i - c * h), E = a * i - c * g, F = -(a * h - b * g);
    float G = b * f - c * e, H = -(a * f - c * d), I = a * e - b * d;
    r.m[0] = A * inv, r.m[4] = D * inv, r.m[8] = G * inv;
    r.m[1] = B * inv, r.m[5] = E * inv, r.m[9] = H * inv;
    r.m[2] = C * inv, r.m[6] = F * inv, r.m[10] = I * inv;
    // Undoing p -> M p + t needs -(inverse M) t. vector() reads only the 3x3 part, which therefore
    // has to be filled in by now.
    Vec3 t = r.vector({m[12], m[13], m[14]});
    r.m[12] = -t.x, r.m[13] = -t.y, r.m[14] = -t.z;
    return r;
}

std::ostream& operator<<(std::ostream& os, Vec2 v) {
    return os << "(" << v.x << ", " << v.y << ")";
}
std::ostream& operator<<(std::ostream& os, Vec3 v) {
    return os << "(" << v.x << ", " << v.y << ", " << v.z << ")";
}

}  // namespace engine
