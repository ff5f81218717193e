/*
 * Creates the game's scenes through the installed factory and runs the current one. The scene
 * index and the entered flag are static and shared with every scene through the pointer Load
 * receives, so a scene switches by writing a new index during its update. The next Update then
 * calls Enter on the new scene before updating it. Draw wraps the current scene's drawing in a
 * device scene and presents the frame.
 */
#include "framework/scene_manager.h"

#include "framework/graphics_system.h"
#include "framework/scene_factory.h"

namespace framework {

int SceneManager::currentScene = 0;
int SceneManager::sceneEntered = 0;

SceneManager::~SceneManager() = default;  // scenes release their pictures, in list order

Scene* SceneManager::SceneAt(int index) const {
    if (index < 0 || index >= static_cast<int>(scenes_.size())) {
        return nullptr;
    }
    return scenes_[static_cast<std::size_t>(index)].get();
}

int SceneManager::Init(GraphicsSystem* graphics) {
    graphics_ = graphics;
    scene_count_ = 0;
    SceneFactory* factory = InstalledSceneFactory();
    for (int index = 0; index < kSceneSlots; ++index) {
        // Slots for which the factory returns no scene, or all slots when no factory is installed,
        // are skipped. The index therefore counts positions in scenes_, not slot numbers.
        std::unique_ptr<Scene> scene = factory ? factory->CreateScene(index) : nullptr;
        if (!scene) {
            continue;
        }
        scenes_.push_back(std::move(scene));
        scenes_.back()->Load(graphics, &currentScene);
        ++scene_count_;
    }
    currentScene = 0;  // after the loads: an index written while loading does not survive
    return 0;
}

int SceneManager::Update() {
    const int starting_index = currentScene;
    if (sceneEntered == 0) {
        // An index naming no scene would be out of bounds; such a step does nothing.
        Scene* entering = SceneAt(currentScene);
        if (entering == nullptr) {
            return 0;
        }
        entering->Enter();
        sceneEntered = 1;
    }
    Scene* current = SceneAt(currentScene);
    if (current == nullptr) {
        return 0;
    }
    if (current->Update() != 0) {
        return 1;
    }
    // A changed index clears the flag, so the next Update enters the new scene first.
    if (currentScene != starting_index) {
        sceneEntered = 0;
    }
    return 0;
}

int SceneManager::Draw() {
    platform::gfx::Device* device = graphics_ ? graphics_->GetDevice() : nullptr;
    if (device == nullptr) {
        return 0;
    }
    device->BeginScene();
    // Until the first Enter nothing is drawn, but the frame is still begun, ended and presented.
    if (sceneEntered == 1) {
        if (Scene* current = SceneAt(currentScene)) {
            current->Draw();
        }
    }
    device->EndScene();
    PresentOrReset(*graphics_);
    return 0;
}

}  // namespace framework
