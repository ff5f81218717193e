#include "platform/gfx/math.h"

#include <cmath>

namespace platform::gfx {
namespace {

Matrix Translation(float x, float y) {
    Matrix m;
    m.m[3][0] = x;
    m.m[3][1] = y;
    return m;
}

Matrix Scaling(float x, float y) {
    Matrix m;
    m.m[0][0] = x;
    m.m[1][1] = y;
    return m;
}

// Clockwise on screen for a positive angle (y grows downward), as the library's rotation
// about z: x' = x cos − y sin, y' = x sin + y cos.
Matrix RotationZ(float angle) {
    Matrix m;
    const float c = std::cos(angle), s = std::sin(angle);
    m.m[0][0] = c;
    m.m[0][1] = s;
    m.m[1][0] = -s;
    m.m[1][1] = c;
    return m;
}

}  // namespace

Matrix MatrixIdentity() {
    return Matrix{};
}

Matrix MatrixMultiply(const Matrix& a, const Matrix& b) {
    Matrix r;
    for (int i = 0; i < 4; ++i) {
        for (int j = 0; j < 4; ++j) {
            r.m[i][j] = a.m[i][0] * b.m[0][j] + a.m[i][1] * b.m[1][j] + a.m[i][2] * b.m[2][j] +
                        a.m[i][3] * b.m[3][j];
        }
    }
    return r;
}

Matrix MatrixTransformation2D(const Vector2* scaling_centre, float scaling_rotation,
                              const Vector2* scaling, const Vector2* rotation_centre,
                              float rotation, const Vector2* translation) {
    const Vector2 sc = scaling_centre != nullptr ? *scaling_centre : Vector2{};
    const Vector2 rc = rotation_centre != nullptr ? *rotation_centre : Vector2{};
    Matrix m;
    if (scaling != nullptr) {
        m = MatrixMultiply(m, Translation(-sc.x, -sc.y));
        m = MatrixMultiply(m, RotationZ(-scaling_rotation));
        m = MatrixMultiply(m, Scaling(scaling->x, scaling->y));
        m = MatrixMultiply(m, RotationZ(scaling_rotation));
        m = MatrixMultiply(m, Translation(sc.x, sc.y));
    }
    if (rotation != 0.0f) {
        m = MatrixMultiply(m, Translation(-rc.x, -rc.y));
        m = MatrixMultiply(m, RotationZ(rotation));
        m = MatrixMultiply(m, Translation(rc.x, rc.y));
    }
    if (translation != nullptr) {
        m = MatrixMultiply(m, Translation(translation->x, translation->y));
    }
    return m;
}

Vector3 TransformCoord2D(const Matrix& m, float x, float y, float z) {
    return {x * m.m[0][0] + y * m.m[1][0] + z * m.m[2][0] + m.m[3][0],
            x * m.m[0][1] + y * m.m[1][1] + z * m.m[2][1] + m.m[3][1],
            x * m.m[0][2] + y * m.m[1][2] + z * m.m[2][2] + m.m[3][2]};
}

}  // namespace platform::gfx
