/*
 * An oriented box with centre, half extents and rotation, drawn as six quads. Init resets it to a
 * unit cube (half extents 0.5) at the origin with no rotation. CreateBoundingBox then replaces the
 * half extents. Draw builds its world matrix as rotation times translation, so the box turns about
 * its own centre before it moves to position. SetMaterial keeps only the pointer, so the material
 * must outlive any Draw that uses it.
 */
#include "bounding_box.h"

#include "device_holder.h"

namespace veldris {

namespace gfx = platform::gfx;

int BoundingBox::Destroy() {
    // The box deletes itself and must not be used afterwards.
    delete this;
    return 0;
}

int BoundingBox::Init() {
    // A yaw, pitch and roll of zero give the identity rotation.
    rotation = gfx::MatrixRotationYawPitchRoll(0, 0, 0);
    half_extents = {0.5f, 0.5f, 0.5f};
    position = {0, 0, 0};
    return 0;
}

int BoundingBox::SetMaterial(const gfx::Material* material) {
    material_ = material;
    return 0;
}

int BoundingBox::Draw() {
    struct Vertex {
        float x, y, z, nx, ny, nz, u, v;
    };
    const gfx::Matrix world =
        gfx::MatrixMultiply(rotation, gfx::MatrixTranslation(position.x, position.y, position.z));
    ActiveDevice->SetTransform(gfx::TransformState::World, &world);
    ActiveDevice->SetFVF(gfx::kFvfXyz | gfx::kFvfNormal | gfx::kFvfTex1);
    ActiveDevice->SetMaterial(material_);  // without one the current material stays
    const float x = half_extents.x, y = half_extents.y, z = half_extents.z;
    // Faces −z, +x, +z, −x, +y, −y, each a fan of four corners.
    const float faces[6][4][3] = {
        {{-x, -y, -z}, {x, -y, -z}, {x, y, -z}, {-x, y, -z}},
        {{x, -y, -z}, {x, -y, z}, {x, y, z}, {x, y, -z}},
        {{x, -y, z}, {-x, -y, z}, {-x, y, z}, {x, y, z}},
        {{-x, -y, z}, {-x, -y, -z}, {-x, y, -z}, {-x, y, z}},
        {{-x, y, -z}, {x, y, -z}, {x, y, z}, {-x, y, z}},
        {{-x, -y, z}, {x, -y, z}, {x, -y, -z}, {-x, -y, -z}},
    };
    // Each normal points out of the face in the same row of faces, in the same order.
    const float normals[6][3] = {{0, 0, -1}, {1, 0, 0}, {0, 0, 1},
                                 {-1, 0, 0}, {0, 1, 0}, {0, -1, 0}};
    // Each face maps the whole texture, from corner (0,0) to (1,1).
    const float uv[4][2] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    for (int f = 0; f < 6; ++f) {
        Vertex quad[4];
        for (int c = 0; c < 4; ++c) {
            quad[c] = {faces[f][c][0], faces[f][c][1], faces[f][c][2], normals[f][0],
                       normals[f][1],  normals[f][2],  uv[c][0],       uv[c][1]};
        }
        // A fan of four corners makes two triangles.
        ActiveDevice->DrawPrimitiveUP(gfx::Primitive::TriangleFan, 2, quad, sizeof(Vertex));
    }
    return 0;
}

// The arguments are half sizes, so CreateBoundingBox(3, 0.5, 1) spans 6 by 1 by 2.
BoundingBox* CreateBoundingBox(float hx, float hy, float hz) {
    auto* box = new BoundingBox();
    box->Init();
    box->half_extents = {hx, hy, hz};
    return box;
}

}  // namespace veldris
