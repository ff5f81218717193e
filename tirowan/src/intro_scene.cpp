/*
 * Shows the introduction pages. Load sets sampling and loads the cursor and three 512 x 512
 * pictures. Enter restarts IntroPages, and Update feeds it the left button and switches to the
 * game once it reports the last click. Draw shows the current page at its fade.
 */
#include "intro_scene.h"

#include "pointer.h"
#include "scene_index.h"
#include "screen_setup.h"

namespace tirowan {

int IntroScene::Load(framework::GraphicsSystem* graphics, int* current_scene) {
    Scene::Load(graphics, current_scene);
    UseWrapAndPointSampling(*graphics);
    const platform::WindowHandle window = graphics->GetWindowHandle();
    cursor_.Load(graphics, window);
    font_.Load(graphics, window);
    quad_.Init(graphics->GetDevice());
    const char* files[IntroPages::kPageCount] = {"data\\intro1.png", "data\\intro2.png",
                                                 "data\\intro3.png"};
    for (int i = 0; i < IntroPages::kPageCount; ++i) {
        page_pictures_[i].LoadTexture(graphics->GetDevice(), files[i]);
        page_pictures_[i].SetTextureSize(512, 512);
    }
    return 0;
}

void IntroScene::Enter() {
    pages_.Enter();
}

int IntroScene::Update() {
    const PointerSample pointer = ReadPointer(Graphics()->GetWindowHandle());
    if (pages_.Update(pointer.left_down)) {
        ChangeScene(kSceneGame);
    }
    return 0;
}

void IntroScene::Draw() {
    BeginMenuFrame(*Graphics(), 255, 192, 64);
    // page() counts from 1, so page 1 draws picture 0, placed at x 64 to sit centred in the
    // 640-wide picture.
    framework::Sprite& page = page_pictures_[pages_.page() - 1];
    page.SetAngle(0);
    page.SetAlpha(static_cast<std::uint8_t>(pages_.fade()));
    page.DrawWhole(64, 0, 0, 512, 512);
    cursor_.Draw();
}

}  // namespace tirowan
