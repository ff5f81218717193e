#pragma once
// Everything that flies: a position, a forward direction and an orientation, with an optional
// collision box (owned) and mesh (shared, owned by the model list).
#include "bounding_box.h"
#include "disposable.h"
#include "platform/gfx/math.h"
#include "x_mesh.h"

namespace veldris {

using platform::gfx::Matrix;
using platform::gfx::Vector3;

class ObjectBase : public Disposable {
  public:
    virtual int SetBoxPosition(const Vector3& position);
    virtual int SetBox(BoundingBox* box) = 0;
    virtual BoundingBox* GetBox() = 0;
    virtual int SetMesh(XMesh* mesh) = 0;
    virtual XMesh* GetMesh() = 0;
    virtual int DrawBox() = 0;
    virtual int Init() = 0;
    virtual int Draw() = 0;
    virtual int Update() = 0;
    // A rotation step: the turn goes before the old orientation (in the object's own frame),
    // the box takes a copy of the result, and the direction is +z turned by the step alone.
    virtual int RotateY(float angle);
    virtual int RotateX(float angle);
    virtual int RotateZ(float angle);
    virtual int RotateYawPitchRoll(float yaw, float pitch, float roll);
    virtual int Translate(const Vector3& v);  // moves the box too
    virtual Matrix& GetMatrix();
    virtual int SetPosition(const Vector3& p);
    virtual int SetMatrix(const Matrix& m);  // the box keeps its rotation
    virtual Vector3& GetPosition();
    virtual Vector3& GetDirection();

  protected:
    ~ObjectBase() override = default;
    int Rotate(const Matrix& r);

    BoundingBox* box_ = nullptr;
    XMesh* mesh_ = nullptr;
    Vector3 position_;
    Vector3 direction_{0, 0, 1};
    Matrix rotation_;
};

class GameObject : public ObjectBase {
  public:
    int Destroy() override;  // destroys the box, never the mesh
    int SetBox(BoundingBox* box) override;
    BoundingBox* GetBox() override;
    int SetMesh(XMesh* mesh) override;
    XMesh* GetMesh() override;
    int DrawBox() override;
    int Init() override;
    // World = rotation × translation(position); the mesh, or without one the box.
    int Draw() override;
    int Update() override { return 0; }

  protected:
    ~GameObject() override = default;
};

// The base of the ship and the enemies; it adds nothing to the object.
class ModelObject : public GameObject {
  protected:
    ~ModelObject() override = default;
};

// A new GameObject for type 0, null for any other; Init is not called.
GameObject* CreateGameObject(int type);

}  // namespace veldris
