/*
 * Tests two oriented boxes for overlap along fifteen candidate separating axes: A's three face
 * axes, B's three, and the nine cross products of one axis from each. FirstSeparatingAxis works in
 * A's frame and returns 0 when no axis separates the boxes. Otherwise it returns the first
 * separating axis found: 1–3 for A's axes, 4–6 for B's, and 7 + 3i + j for A's axis i crossed with
 * B's axis j. BoxesOverlap is true only for two non-null boxes where no axis separates them.
 */
#include "boxes_overlap.h"

#include <cmath>

namespace veldris {

namespace gfx = platform::gfx;

bool BoxesOverlap(const BoundingBox* a, const BoundingBox* b) {
    return a != nullptr && b != nullptr && FirstSeparatingAxis(*a, *b) == 0;
}

int FirstSeparatingAxis(const BoundingBox& box_a, const BoundingBox& box_b) {
    const BoundingBox* a = &box_a;
    const BoundingBox* b = &box_b;
    gfx::Matrix a_inverse;
    gfx::MatrixInverse(a->rotation, &a_inverse);
    // Row j of r is B's axis j in A's frame.
    const gfx::Matrix rm = gfx::MatrixMultiply(b->rotation, a_inverse);
    const gfx::Vector3 d{b->position.x - a->position.x, b->position.y - a->position.y,
                         b->position.z - a->position.z};
    // The offset between the centres, turned into A's frame. Only rotation applies, since this is
    // a normal transform.
    const gfx::Vector3 tv = gfx::Vec3TransformNormal(d, a_inverse);
    const float t[3] = {tv.x, tv.y, tv.z};
    const float ea[3] = {a->half_extents.x, a->half_extents.y, a->half_extents.z};
    const float eb[3] = {b->half_extents.x, b->half_extents.y, b->half_extents.z};
    float r[3][3], ar[3][3];
    for (int i = 0; i < 3; ++i) {
        for (int j = 0; j < 3; ++j) {
            r[i][j] = rm.m[i][j];
            // The absolute values turn the projections of each half extent into non-negative
            // radii.
            ar[i][j] = std::fabs(r[i][j]);
        }
    }
    // A's faces.
    for (int i = 0; i < 3; ++i) {
        // B's radius projected onto A's axis i.
        const float rb = eb[0] * ar[0][i] + eb[1] * ar[1][i] + eb[2] * ar[2][i];
        // The test is strict, so boxes that only touch count as overlapping. For example, with no
        // rotation and half extents of 0.5, a B centred at x = 1.2 gives 1.2 > 1.0, which returns
        // 1, while x = 1.0 goes on to the next test.
        if (std::fabs(t[i]) > ea[i] + rb) {
            return 1 + i;
        }
    }
    // B's faces: L is row j of r.
    for (int j = 0; j < 3; ++j) {
        const float ra = ea[0] * ar[j][0] + ea[1] * ar[j][1] + ea[2] * ar[j][2];
        // The centre offset projected onto B's axis j.
        const float lt = r[j][0] * t[0] + r[j][1] * t[1] + r[j][2] * t[2];
        if (std::fabs(lt) > ra + eb[j]) {
            return 4 + j;
        }
    }
    // A's axis i crossed with B's axis j.
    for (int i = 0; i < 3; ++i) {
        const int i1 = (i + 1) % 3, i2 = (i + 2) % 3;
        for (int j = 0; j < 3; ++j) {
            const int j1 = (j + 1) % 3, j2 = (j + 2) % 3;
            // The radii of A and B on the axis A_i × B_j, built from the other two axes of each
            // box.
            const float ra = ea[i1] * ar[j][i2] + ea[i2] * ar[j][i1];
            const float rb = eb[j1] * ar[j2][i] + eb[j2] * ar[j1][i];
            // The centre offset projected onto that cross-product axis.
            const float lt = t[i2] * r[j][i1] - t[i1] * r[j][i2];
            if (std::fabs(lt) > ra + rb) {
                return 7 + 3 * i + j;
            }
        }
    }
    // No axis separated the boxes.
    return 0;
}

}  // namespace veldris
