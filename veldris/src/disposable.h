#pragma once
// The root of the game's objects: an object releases what it owns and deletes itself in
// Destroy; owners call Destroy and forget the pointer, never delete it.
namespace veldris {

class Disposable {
  public:
    virtual int Destroy() = 0;

  protected:
    virtual ~Disposable() = default;
};

}  // namespace veldris
