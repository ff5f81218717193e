/*
 * Keeps an object's pose (position, rotation and forward direction) and keeps an optional box in
 * step with it. Rotations go through Rotate, and moves go through Translate or SetPosition; the
 * box follows all of these but not SetMatrix. GameObject adds the rules for owning the box and
 * mesh, resets them in Init, and draws through the shared ActiveDevice.
 */
#include "object_base.h"

#include "device_holder.h"

namespace veldris {

namespace gfx = platform::gfx;

int ObjectBase::SetBoxPosition(const Vector3& position) {
    // Without a box, this does nothing.
    if (box_ != nullptr) {
        box_->position = position;
    }
    return 0;
}

int ObjectBase::Rotate(const Matrix& r) {
    // Each step multiplies onto the accumulated orientation, so calling RotateY(a) twice turns the
    // object by 2a about y.
    rotation_ = gfx::MatrixMultiply(r, rotation_);
    if (box_ != nullptr) {
        box_->rotation = rotation_;
    }
    // After two RotateY(0.1) calls the orientation has turned 0.2, but direction_ reflects only
    // the last 0.1.
    direction_ = gfx::Vec3TransformNormal({0, 0, 1}, r);
    return 0;
}

int ObjectBase::RotateY(float angle) {
    return Rotate(gfx::MatrixRotationY(angle));
}

int ObjectBase::RotateX(float angle) {
    return Rotate(gfx::MatrixRotationX(angle));
}

int ObjectBase::RotateZ(float angle) {
    return Rotate(gfx::MatrixRotationZ(angle));
}

int ObjectBase::RotateYawPitchRoll(float yaw, float pitch, float roll) {
    return Rotate(gfx::MatrixRotationYawPitchRoll(yaw, pitch, roll));
}

int ObjectBase::Translate(const Vector3& v) {
    position_ = {position_.x + v.x, position_.y + v.y, position_.z + v.z};
    if (box_ != nullptr) {
        // The box moves by the same delta rather than being set to position_, so any offset
        // between the box and the object is kept; SetPosition removes that offset.
        box_->position = {box_->position.x + v.x, box_->position.y + v.y, box_->position.z + v.z};
    }
    return 0;
}

Matrix& ObjectBase::GetMatrix() {
    return rotation_;
}

int ObjectBase::SetPosition(const Vector3& p) {
    position_ = p;
    // Snaps the box onto the object's position.
    SetBoxPosition(p);
    return 0;
}

int ObjectBase::SetMatrix(const Matrix& m) {
    rotation_ = m;
    // Here the direction follows the whole matrix, unlike in Rotate.
    direction_ = gfx::Vec3TransformNormal({0, 0, 1}, m);
    return 0;
}

Vector3& ObjectBase::GetPosition() {
    return position_;
}

Vector3& ObjectBase::GetDirection() {
    return direction_;
}

int GameObject::Destroy() {
    if (box_ != nullptr) {
        // The box is owned and destroyed here; the mesh belongs to the model list and is left
        // alone.
        box_->Destroy();
    }
    delete this;
    return 0;
}

int GameObject::SetBox(BoundingBox* box) {
    box_ = box;
    return 0;
}

BoundingBox* GameObject::GetBox() {
    return box_;
}

int GameObject::SetMesh(XMesh* mesh) {
    mesh_ = mesh;
    return 0;
}

XMesh* GameObject::GetMesh() {
    return mesh_;
}

int GameObject::DrawBox() {
    if (box_ != nullptr) {
        box_->Draw();
    }
    return 0;
}

int GameObject::Init() {
    // Any box or mesh held before is forgotten, not destroyed.
    box_ = nullptr;
    mesh_ = nullptr;
    position_ = {0, 0, 0};
    direction_ = {0, 0, 1};
    rotation_ = gfx::MatrixRotationYawPitchRoll(0, 0, 0);
    return 0;
}

int GameObject::Draw() {
    const Matrix world = gfx::MatrixMultiply(
        rotation_, gfx::MatrixTranslation(position_.x, position_.y, position_.z));
    // ActiveDevice must be set before any object draws.
    ActiveDevice->SetTransform(gfx::TransformState::World, &world);
    if (mesh_ != nullptr) {
        mesh_->Draw();
    } else if (box_ != nullptr) {
        box_->Draw();
    }
    return 0;
}

GameObject* CreateGameObject(int type) {
    // Any type other than 0 gives null.
    return type == 0 ? new GameObject() : nullptr;
}

}  // namespace veldris
