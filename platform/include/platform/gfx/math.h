#pragma once
// The utility library's vector and matrix helpers that the games use. Matrices follow the
// row-vector convention: a point p becomes p × M, translation in the last row.
#include "platform/gfx/types.h"

namespace platform::gfx {

struct Vector2 {
    float x = 0, y = 0;
};

struct Vector4 {
    float x = 0, y = 0, z = 0, w = 0;
};

Matrix MatrixIdentity();
// a × b (a applied first).
Matrix MatrixMultiply(const Matrix& a, const Matrix& b);
// Scaling about scaling_centre (after turning the scaling axes by scaling_rotation), then a
// rotation by rotation radians about rotation_centre, then the translation. Null pointers
// stand for no centre, no scaling and no translation.
Matrix MatrixTransformation2D(const Vector2* scaling_centre, float scaling_rotation,
                              const Vector2* scaling, const Vector2* rotation_centre,
                              float rotation, const Vector2* translation);
// p × M for a point (w = 1), without the perspective divide. Inline: sprites call it for
// every corner.
inline Vector3 TransformCoord2D(const Matrix& m, float x, float y, float z) {
    return {x * m.m[0][0] + y * m.m[1][0] + z * m.m[2][0] + m.m[3][0],
            x * m.m[0][1] + y * m.m[1][1] + z * m.m[2][1] + m.m[3][1],
            x * m.m[0][2] + y * m.m[1][2] + z * m.m[2][2] + m.m[3][2]};
}

// Three-dimensional helpers: single precision, row vectors, left-handed (+z into the screen).
Matrix MatrixTranslation(float x, float y, float z);
Matrix MatrixScaling(float x, float y, float z);
// Rotations by angle radians; seen from the positive axis towards the origin they turn
// clockwise, as the library's left-handed rotations do.
Matrix MatrixRotationX(float angle);
Matrix MatrixRotationY(float angle);
Matrix MatrixRotationZ(float angle);
// Roll about z first, then pitch about x, then yaw about y.
Matrix MatrixRotationYawPitchRoll(float yaw, float pitch, float roll);
Matrix MatrixLookAtLH(const Vector3& eye, const Vector3& at, const Vector3& up);
// fov_y in radians; maps view depth near..far to 0..1 with w = view z.
Matrix MatrixPerspectiveFovLH(float fov_y, float aspect, float near_z, float far_z);
// The inverse, with the determinant written to *determinant when not null. A singular matrix
// gives false and leaves *out untouched.
bool MatrixInverse(const Matrix& m, Matrix* out, float* determinant = nullptr);

float Vec3Dot(const Vector3& a, const Vector3& b);
Vector3 Vec3Cross(const Vector3& a, const Vector3& b);
float Vec3Length(const Vector3& v);
// A zero vector stays zero.
Vector3 Vec3Normalize(const Vector3& v);
// (x, y, z, 1) × M, divided by the resulting w.
Vector3 Vec3TransformCoord(const Vector3& v, const Matrix& m);
// (x, y, z, 0) × M: a direction, translation ignored.
Vector3 Vec3TransformNormal(const Vector3& v, const Matrix& m);
// (x, y, z, 1) × M without the divide.
Vector4 Vec3Transform(const Vector3& v, const Matrix& m);

}  // namespace platform::gfx
