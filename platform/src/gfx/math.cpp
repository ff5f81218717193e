#include "platform/gfx/math.h"

#include <cmath>

namespace platform::gfx {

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
        m = MatrixMultiply(m, MatrixTranslation(-sc.x, -sc.y, 0));
        m = MatrixMultiply(m, MatrixRotationZ(-scaling_rotation));
        m = MatrixMultiply(m, MatrixScaling(scaling->x, scaling->y, 1));
        m = MatrixMultiply(m, MatrixRotationZ(scaling_rotation));
        m = MatrixMultiply(m, MatrixTranslation(sc.x, sc.y, 0));
    }
    if (rotation != 0.0f) {
        m = MatrixMultiply(m, MatrixTranslation(-rc.x, -rc.y, 0));
        m = MatrixMultiply(m, MatrixRotationZ(rotation));
        m = MatrixMultiply(m, MatrixTranslation(rc.x, rc.y, 0));
    }
    if (translation != nullptr) {
        m = MatrixMultiply(m, MatrixTranslation(translation->x, translation->y, 0));
    }
    return m;
}

}  // namespace platform::gfx
