/*
 * The title scene. Load loads the cursor, font, fade quad, the enemy sprite and the logo texture.
 * Enter resets the TitleMenu. Update feeds it the pointer and turns its Outcome into a scene
 * change, or into 1 to end the program. Draw clears to pale yellow and draws the half-transparent
 * drifters and the logo, with its turning band and bobbing subtitle. It then draws either the menu
 * texts or, while fading out, a pale-yellow quad of rising alpha. The quad is the clear colour, so
 * a finished fade leaves a flat screen. The cursor goes on top.
 */
#include "title_scene.h"

#include <cmath>

#include "pointer.h"
#include "scene_index.h"
#include "screen_setup.h"

namespace tirowan {
namespace {

// Pi / 180, converting step_, read as degrees, for std::sin.
constexpr float kDegreesToRadians = 0.017453292f;

struct MenuText {
    const char* text;
    int x;
    int y;
    int red;
    int green;
    int blue;
};

// Each label's position is the top-left of its hit box in TitleMenu.
constexpr MenuText kMainMenu[] = {{"START", 250, 250, 255, 32, 32},
                                  {"RANKING", 230, 310, 255, 255, 32},
                                  {"EXIT", 260, 370, 32, 32, 255}};
constexpr MenuText kQuestion[] = {{"YES", 270, 310, 255, 32, 32}, {"NO", 280, 370, 32, 32, 255}};

}  // namespace

// The sampling must be set before the textures are used.
int TitleScene::Load(framework::GraphicsSystem* graphics, int* current_scene) {
    Scene::Load(graphics, current_scene);
    UseWrapAndPointSampling(*graphics);
    const platform::WindowHandle window = graphics->GetWindowHandle();
    cursor_.Load(graphics, window);
    font_.Load(graphics, window);
    fade_.Init(graphics->GetDevice());
    enemy_.LoadTexture(graphics->GetDevice(), "data\\enemy01.png");
    enemy_.SetTextureSize(64, 64);
    title_.LoadTexture(graphics->GetDevice(), "data\\title.png");
    title_.SetTextureSize(512, 512);
    return 0;
}

void TitleScene::Enter() {
    menu_.Enter();
}

int TitleScene::Update() {
    const PointerSample pointer = ReadPointer(Graphics()->GetWindowHandle());
    switch (
        menu_.Update(static_cast<int>(pointer.x), static_cast<int>(pointer.y), pointer.left_down)) {
        case TitleMenu::kQuit:
            return 1;
        case TitleMenu::kOpenRanking:
            // Sets the new-entry flag to 0; RankingScene::Enter adds a row only when the flag is
            // 1.
            result_.SetNewEntry(0);
            ChangeScene(kSceneRanking);
            break;
        case TitleMenu::kOpenIntro:
            ChangeScene(kSceneIntro);
            break;
        case TitleMenu::kStartRound:
            ChangeScene(kSceneGame);
            break;
        case TitleMenu::kStay:
            break;
    }
    return 0;
}

void TitleScene::Draw() {
    framework::GraphicsSystem& graphics = *Graphics();
    BeginMenuFrame(graphics, 255, 255, 128);

    enemy_.SetAlpha(128);
    for (int i = 0; i < TitleMenu::kDrifterCount; ++i) {
        const Drifter& d = menu_.drifter(i);
        // Subtracting half of the 64-pixel frame centres each sprite on its drifter's position.
        enemy_.DrawWhole(static_cast<float>(d.x - 32), static_cast<float>(d.y - 32), 0, 64, 64);
    }

    DrawLogo();

    if (menu_.state() == TitleMenu::kFadingOut) {
        fade_.SetAngle(0);
        fade_.SetColor(255, 255, 128);
        // fade() reaches 256 on the last step, so it is clamped before narrowing to uint8.
        fade_.SetAlpha(static_cast<std::uint8_t>(menu_.fade() > 255 ? 255 : menu_.fade()));
        fade_.Draw(0, 0, 0, 640, 480);
    } else {
        DrawMenuTexts();
    }
    cursor_.Draw();
}

// The logo is built from four horizontal strips of one texture: source rows 0-160, 160-220,
// 220-280 and 280-330. Each strip is drawn at its own place on screen.
void TitleScene::DrawLogo() {
    framework::GraphicsSystem& graphics = *Graphics();
    const int step = menu_.step();
    title_.SetAngle(0);
    title_.Draw(125, 10, 0, 390, 160, 0, 0, 390, 160);

    // The band turns once every 360 steps about its centre, smoothly filtered.
    title_.SetAngle(static_cast<float>(step));
    // Linear filtering keeps the turning band smooth. Point filtering is restored so the later
    // strips stay pixel-sharp.
    UseLinearFilter(graphics);
    title_.Draw(75, 50, 0, 390, 60, 0, 160, 390, 60);
    UsePointFilter(graphics);
    title_.SetAngle(0);

    // The subtitle bobs up and down by 8 pixels.
    const float bob = 8.0f * std::sin(static_cast<float>(step) * kDegreesToRadians);
    // At step 90 the subtitle sits 8 pixels lower; at step 270, 8 pixels higher.
    title_.Draw(175, 100 + bob, 0, 390, 60, 0, 220, 390, 60);

    title_.Draw(210, 430, 0, 220, 50, 0, 280, 220, 50);
}

void TitleScene::DrawMenuTexts() {
    font_.SetPitch(24);
    const bool main_menu = menu_.state() == TitleMenu::kMainMenu;
    if (!main_menu) {
        font_.SetColor(255, 32, 32);
        font_.DrawText(170, 250, "INTRODUCTION", kFontTinted);
    }
    const MenuText* items = main_menu ? kMainMenu : kQuestion;
    // The counts must match the lengths of kMainMenu and kQuestion.
    const int count = main_menu ? 3 : 2;
    for (int i = 0; i < count; ++i) {
        const MenuText& item = items[i];
        // selection() is 1-based with 0 for none, so item i is highlighted in white when selection
        // is i + 1.
        if (menu_.selection() == i + 1) {
            font_.SetColor(255, 255, 255);
        } else {
            font_.SetColor(item.red, item.green, item.blue);
        }
        font_.DrawText(item.x, item.y, item.text, kFontTinted);
    }
}

}  // namespace tirowan
