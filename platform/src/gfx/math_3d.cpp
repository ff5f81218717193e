// Three-dimensional matrix and vector helpers, single precision throughout.
#include <cmath>

#include "platform/gfx/math.h"

namespace platform::gfx {

// Translation lives in row 3 because points are row vectors with w = 1 (see Vec3Transform);
// Vec3TransformNormal ignores that row, so directions are not moved.
Matrix MatrixTranslation(float x, float y, float z) {
    Matrix m;
    m.m[3][0] = x;
    m.m[3][1] = y;
    m.m[3][2] = z;
    return m;
}

Matrix MatrixScaling(float x, float y, float z) {
    Matrix m;
    m.m[0][0] = x;
    m.m[1][1] = y;
    m.m[2][2] = z;
    return m;
}

namespace {

// A rotation about the axis that is neither `from` nor `to`: `from` turns toward `to`.
Matrix PlaneRotation(float angle, int from, int to) {
    // With row vectors, the unit vector along from maps to (c, s) in the from/to plane; for
    // MatrixRotationZ(π/2), x = (1, 0, 0) becomes (0, 1, 0) up to rounding.
    Matrix m;
    const float c = std::cos(angle), s = std::sin(angle);
    m.m[from][from] = c;
    m.m[from][to] = s;
    m.m[to][from] = -s;
    m.m[to][to] = c;
    return m;
}

}  // namespace

Matrix MatrixRotationX(float angle) {
    return PlaneRotation(angle, 1, 2);  // y toward z
}

Matrix MatrixRotationY(float angle) {
    return PlaneRotation(angle, 2, 0);  // z toward x
}

Matrix MatrixRotationZ(float angle) {
    return PlaneRotation(angle, 0, 1);  // x toward y
}

Matrix MatrixRotationYawPitchRoll(float yaw, float pitch, float roll) {
    // In row-vector order, roll about z is applied first, then pitch about x, then yaw about y.
    return MatrixMultiply(MatrixMultiply(MatrixRotationZ(roll), MatrixRotationX(pitch)),
                          MatrixRotationY(yaw));
}

// Left-handed view matrix: z points from eye to at, x = up × z and y = z × x. The basis vectors
// fill the columns, and row 3 holds minus their dot products with eye, so eye maps to the origin.
// For eye (0, 0, −5), at the origin and up (0, 1, 0): z = (0, 0, 1), x = (1, 0, 0), y = (0, 1, 0)
// and m[3][2] = 5, so eye's z becomes −5 + 5 = 0. If up is parallel to the view direction, the
// cross product is zero and Vec3Normalize leaves x zero.
Matrix MatrixLookAtLH(const Vector3& eye, const Vector3& at, const Vector3& up) {
    const Vector3 z = Vec3Normalize({at.x - eye.x, at.y - eye.y, at.z - eye.z});
    const Vector3 x = Vec3Normalize(Vec3Cross(up, z));
    const Vector3 y = Vec3Cross(z, x);
    Matrix m;
    m.m[0][0] = x.x;
    m.m[1][0] = x.y;
    m.m[2][0] = x.z;
    m.m[0][1] = y.x;
    m.m[1][1] = y.y;
    m.m[2][1] = y.z;
    m.m[0][2] = z.x;
    m.m[1][2] = z.y;
    m.m[2][2] = z.z;
    m.m[3][0] = -Vec3Dot(x, eye);
    m.m[3][1] = -Vec3Dot(y, eye);
    m.m[3][2] = -Vec3Dot(z, eye);
    return m;
}

Matrix MatrixPerspectiveFovLH(float fov_y, float aspect, float near_z, float far_z) {
    // y_scale is cot(fov_y / 2); for fov_y = π/2 it is 1, and x is further divided by aspect.
    const float y_scale = 1.0f / std::tan(fov_y / 2.0f);
    Matrix m;
    m.m[0][0] = y_scale / aspect;
    m.m[1][1] = y_scale;
    // With w taken from z, depth becomes far_z (z − near_z) / (far_z − near_z) before the divide,
    // so after it near_z lands on 0 and far_z on 1.
    m.m[2][2] = far_z / (far_z - near_z);
    m.m[2][3] = 1.0f;
    m.m[3][2] = -near_z * far_z / (far_z - near_z);
    m.m[3][3] = 0.0f;
    return m;
}

// Returns false, leaving *out unwritten, when the determinant is zero or not finite; *determinant,
// when asked for, receives it either way.
bool MatrixInverse(const Matrix& in, Matrix* out, float* determinant) {
    // Cofactor expansion through the 2 × 2 minors of the upper and lower row pairs.
    const float(&a)[4][4] = in.m;
    const float s0 = a[0][0] * a[1][1] - a[1][0] * a[0][1];
    const float s1 = a[0][0] * a[1][2] - a[1][0] * a[0][2];
    const float s2 = a[0][0] * a[1][3] - a[1][0] * a[0][3];
    const float s3 = a[0][1] * a[1][2] - a[1][1] * a[0][2];
    const float s4 = a[0][1] * a[1][3] - a[1][1] * a[0][3];
    const float s5 = a[0][2] * a[1][3] - a[1][2] * a[0][3];
    const float c5 = a[2][2] * a[3][3] - a[3][2] * a[2][3];
    const float c4 = a[2][1] * a[3][3] - a[3][1] * a[2][3];
    const float c3 = a[2][1] * a[3][2] - a[3][1] * a[2][2];
    const float c2 = a[2][0] * a[3][3] - a[3][0] * a[2][3];
    const float c1 = a[2][0] * a[3][2] - a[3][0] * a[2][2];
    const float c0 = a[2][0] * a[3][1] - a[3][0] * a[2][1];
    // For the identity, s0 = c5 = 1 and every other minor is 0, so det = 1.
    const float det = s0 * c5 - s1 * c4 + s2 * c3 + s3 * c2 - s4 * c1 + s5 * c0;
    if (determinant != nullptr) {
        *determinant = det;
    }
    if (det == 0.0f || !std::isfinite(det)) {
        return false;
    }
    // Each result element is a 3 × 3 cofactor built from these minors and scaled by 1/det, already
    // placed transposed as the adjugate requires.
    const float k = 1.0f / det;
    Matrix r;
    r.m[0][0] = (a[1][1] * c5 - a[1][2] * c4 + a[1][3] * c3) * k;
    r.m[0][1] = (-a[0][1] * c5 + a[0][2] * c4 - a[0][3] * c3) * k;
    r.m[0][2] = (a[3][1] * s5 - a[3][2] * s4 + a[3][3] * s3) * k;
    r.m[0][3] = (-a[2][1] * s5 + a[2][2] * s4 - a[2][3] * s3) * k;
    r.m[1][0] = (-a[1][0] * c5 + a[1][2] * c2 - a[1][3] * c1) * k;
    r.m[1][1] = (a[0][0] * c5 - a[0][2] * c2 + a[0][3] * c1) * k;
    r.m[1][2] = (-a[3][0] * s5 + a[3][2] * s2 - a[3][3] * s1) * k;
    r.m[1][3] = (a[2][0] * s5 - a[2][2] * s2 + a[2][3] * s1) * k;
    r.m[2][0] = (a[1][0] * c4 - a[1][1] * c2 + a[1][3] * c0) * k;
    r.m[2][1] = (-a[0][0] * c4 + a[0][1] * c2 - a[0][3] * c0) * k;
    r.m[2][2] = (a[3][0] * s4 - a[3][1] * s2 + a[3][3] * s0) * k;
    r.m[2][3] = (-a[2][0] * s4 + a[2][1] * s2 - a[2][3] * s0) * k;
    r.m[3][0] = (-a[1][0] * c3 + a[1][1] * c1 - a[1][2] * c0) * k;
    r.m[3][1] = (a[0][0] * c3 - a[0][1] * c1 + a[0][2] * c0) * k;
    r.m[3][2] = (-a[3][0] * s3 + a[3][1] * s1 - a[3][2] * s0) * k;
    r.m[3][3] = (a[2][0] * s3 - a[2][1] * s1 + a[2][2] * s0) * k;
    *out = r;
    return true;
}

float Vec3Dot(const Vector3& a, const Vector3& b) {
    return a.x * b.x + a.y * b.y + a.z * b.z;
}

Vector3 Vec3Cross(const Vector3& a, const Vector3& b) {
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}

float Vec3Length(const Vector3& v) {
    return std::sqrt(Vec3Dot(v, v));
}

Vector3 Vec3Normalize(const Vector3& v) {
    const float length = Vec3Length(v);
    // A zero vector has no direction; it is returned as zero instead of dividing by zero.
    if (length == 0.0f) {
        return {};
    }
    return {v.x / length, v.y / length, v.z / length};
}

Vector4 Vec3Transform(const Vector3& v, const Matrix& m) {
    return {v.x * m.m[0][0] + v.y * m.m[1][0] + v.z * m.m[2][0] + m.m[3][0],
            v.x * m.m[0][1] + v.y * m.m[1][1] + v.z * m.m[2][1] + m.m[3][1],
            v.x * m.m[0][2] + v.y * m.m[1][2] + v.z * m.m[2][2] + m.m[3][2],
            v.x * m.m[0][3] + v.y * m.m[1][3] + v.z * m.m[2][3] + m.m[3][3]};
}

Vector3 Vec3TransformCoord(const Vector3& v, const Matrix& m) {
    // The full transform including column 3, followed by the perspective divide by w.
    const Vector4 p = Vec3Transform(v, m);
    return {p.x / p.w, p.y / p.w, p.z / p.w};
}

Vector3 Vec3TransformNormal(const Vector3& v, const Matrix& m) {
    // Like Vec3Transform but without row 3 and column 3, so translation and projection do not
    // affect directions.
    return {v.x * m.m[0][0] + v.y * m.m[1][0] + v.z * m.m[2][0],
            v.x * m.m[0][1] + v.y * m.m[1][1] + v.z * m.m[2][1],
            v.x * m.m[0][2] + v.y * m.m[1][2] + v.z * m.m[2][2]};
}

}  // namespace platform::gfx
