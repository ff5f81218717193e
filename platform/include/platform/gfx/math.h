#pragma once
// The utility library's vector and matrix helpers that the games use. Matrices follow the
// row-vector convention: a point p becomes p × M, translation in the last row.
#include "platform/gfx/types.h"

namespace platform::gfx {

struct Vector2 {
    float x = 0, y = 0;
};

struct Vector3 {
    float x = 0, y = 0, z = 0;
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
// p × M for a point (w = 1), without the perspective divide.
Vector3 TransformCoord2D(const Matrix& m, float x, float y, float z);

}  // namespace platform::gfx
