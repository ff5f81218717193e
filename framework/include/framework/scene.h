#pragma once
// The interface every scene of a scene-managed game implements.
//
// Load runs once at start-up (call Scene::Load from an override to keep the two pointers),
// Enter once after each change of the current scene, Update once per 16 ms step (nonzero ends
// the program), Draw once per frame between the device's begin and end of scene (the scene
// clears the back buffer itself). A scene switches by writing another index: ChangeScene.
namespace framework {

class GraphicsSystem;

class Scene {
  public:
    virtual ~Scene() = default;

    // Stores both pointers; returns 0.
    virtual int Load(GraphicsSystem* graphics, int* current_scene);
    virtual void Enter() = 0;
    virtual int Update() = 0;
    virtual void Draw() = 0;

  protected:
    GraphicsSystem* Graphics() const { return graphics_; }
    int* CurrentSceneIndex() const { return current_scene_; }
    // Names the scene that takes over; its Enter runs at the start of the next step.
    void ChangeScene(int index) { *current_scene_ = index; }

  private:
    GraphicsSystem* graphics_ = nullptr;
    int* current_scene_ = nullptr;
};

}  // namespace framework
