/*
 * Builds 4 × 4 transforms for row vectors: a point is multiplied on the left, so MatrixMultiply(a,
 * b) applies a before b. MatrixTransformation2D composes its 2D transform from the translation,
 * rotation and scaling factories. Each factor goes through a local helper that drops factors equal
 * to the identity, so the result stays the identity, or a single factor, when little is asked.
 */
#include "platform/gfx/math.h"

#include <cmath>
#if defined(__SSE__)
#include <xmmintrin.h>
#endif

namespace platform::gfx {
namespace {

// Compares every element exactly with a default-constructed Matrix; because -0.0 equals 0.0, a
// rotation by zero still counts as the identity.
bool IsIdentity(const Matrix& m) {
    const Matrix identity;
    for (int i = 0; i < 4; ++i) {
        for (int j = 0; j < 4; ++j) {
            if (m.m[i][j] != identity.m[i][j]) {
                return false;
            }
        }
    }
    return true;
}

}  // namespace

Matrix MatrixIdentity() {
    return Matrix{};
}

Matrix MatrixMultiply(const Matrix& a, const Matrix& b) {
    Matrix r;
    for (int i = 0; i < 4; ++i) {
        for (int j = 0; j < 4; ++j) {
            // Row i of a times column j of b; with row vectors this applies a first, then b.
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
    // Factors that leave a (finite) product as it is are skipped, and the first one taken as it
    // is: a plain translation costs no multiplication.
    Matrix m;
    bool identity = true;
    // identity records that m still holds nothing, so the first kept factor is copied in rather
    // than multiplied by the identity.
    const auto then = [&m, &identity](const Matrix& factor) {
        if (IsIdentity(factor)) {
            return;
        }
        m = identity ? factor : MatrixMultiply(m, factor);
        identity = false;
    };
    // Scaling happens in a frame turned by scaling_rotation about the scaling centre: move the
    // centre to the origin, undo the turn, scale, turn back and move back.
    if (scaling != nullptr) {
        then(MatrixTranslation(-sc.x, -sc.y, 0));
        then(MatrixRotationZ(-scaling_rotation));
        then(MatrixScaling(scaling->x, scaling->y, 1));
        then(MatrixRotationZ(scaling_rotation));
        then(MatrixTranslation(sc.x, sc.y, 0));
    }
    if (rotation != 0.0f) {
        then(MatrixTranslation(-rc.x, -rc.y, 0));
        then(MatrixRotationZ(rotation));
        then(MatrixTranslation(rc.x, rc.y, 0));
    }
    if (translation != nullptr) {
        Matrix t;
#if defined(__SSE__)
        // The last row in one store: a copy of the matrix reads it whole right away.
        _mm_storeu_ps(t.m[3], _mm_setr_ps(translation->x, translation->y, 0.0f, 1.0f));
#else
        t.m[3][0] = translation->x;
        t.m[3][1] = translation->y;
#endif
        // The translation is applied last, after any scaling and rotation; if neither left a
        // factor, t itself is the result.
        return identity ? t : MatrixMultiply(m, t);
    }
    return m;
}

}  // namespace platform::gfx
