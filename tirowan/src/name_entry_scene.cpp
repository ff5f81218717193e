/*
 * Presents NameEntry. Update feeds it the pointer and button each step; once it reports the
 * hand-over, Update stores the name and a new-entry flag in GameResult and switches to ranking.
 * Draw shows the title, the name, the grid and OK, a highlight under the pointer, and fade quads
 * driven by the entry's state.
 */
#include "name_entry_scene.h"

#include "pointer.h"
#include "scene_index.h"
#include "screen_setup.h"

namespace tirowan {

int NameEntryScene::Load(framework::GraphicsSystem* graphics, int* current_scene) {
    Scene::Load(graphics, current_scene);
    UseWrapAndPointSampling(*graphics);
    const platform::WindowHandle window = graphics->GetWindowHandle();
    cursor_.Load(graphics, window);
    font_.Load(graphics, window);
    highlight_.LoadTexture(graphics->GetDevice(), "data\\cursor2.png");
    highlight_.SetTextureSize(64, 64);
    highlight_.SetColor(255, 32, 32);
    quad_.Init(graphics->GetDevice());
    return 0;
}

void NameEntryScene::Enter() {
    entry_.Enter();
}

int NameEntryScene::Update() {
    const PointerSample pointer = ReadPointer(Graphics()->GetWindowHandle());
    if (entry_.Update(static_cast<int>(pointer.x), static_cast<int>(pointer.y),
                      pointer.left_down)) {
        result_.SetName(entry_.name());
        result_.SetNewEntry(1);
        ChangeScene(kSceneRanking);
    }
    return 0;
}

void NameEntryScene::DrawHighlight(int x, int y) {
    highlight_.SetAlpha(96);
    highlight_.DrawWhole(static_cast<float>(x), static_cast<float>(y), 0, 64, 64);
}

void NameEntryScene::Draw() {
    BeginMenuFrame(*Graphics(), 255, 192, 64);

    font_.SetPitch(24);
    font_.SetColor(255, 255, 255);
    font_.DrawText(200, 20, "NAME ENTRY", kFontTinted);
    font_.SetColor(255, 32, 32);
    // The name starts at x 220 with pitch 24, and the next-character highlight sits 16 pixels left
    // of and above its slot, so count 2 puts it at (252, 64).
    font_.DrawText(220, 80, entry_.name(), kFontTinted);

    // Where the next character goes.
    DrawHighlight(204 + 24 * entry_.count(), 64);

    font_.SetColor(255, 255, 255);
    for (int k = 0; k < kNameCellCount; ++k) {
        const CellPos c = NameCellOrigin(k);
        const char text[2] = {NameCellChar(k), '\0'};
        font_.DrawText(c.x, c.y, text, kFontTinted);
    }
    font_.SetColor(255, 32, 32);
    font_.DrawText(300, 400, "OK", kFontTinted);

    // The pointer is read again for drawing, so the hover highlight follows it even during the
    // lockout and the fade.
    const PointerSample pointer = ReadPointer(Graphics()->GetWindowHandle());
    const int px = static_cast<int>(pointer.x);
    const int py = static_cast<int>(pointer.y);
    const int cell = FindNameCell(px, py);
    if (cell >= 0) {
        const CellPos c = NameCellOrigin(cell);
        // The 64-pixel highlight starts 16 pixels above and left of the 32-pixel cell, so it
        // centres on that cell.
        DrawHighlight(c.x - 16, c.y - 16);
    } else if (InNameOkButton(px, py)) {
        DrawHighlight(296, 384);
    }

    // The fade in the background colour is drawn under the cursor, so the cursor stays visible as
    // the fade rises.
    if (entry_.fade() > 0) {
        quad_.SetAngle(0);
        quad_.SetColor(255, 192, 64);
        quad_.SetAlpha(static_cast<std::uint8_t>(entry_.fade()));
        quad_.Draw(0, 0, 0, 640, 480);
    }

    cursor_.Draw();

    // The black lockout quad is drawn over the cursor too. Its alpha is 2 x lockout capped at 255:
    // 128 gives 255 and 64 gives 128, so it clears over the 128 locked steps.
    if (entry_.lockout() > 0) {
        // Fades in from black while clicks are locked out.
        const int alpha = 2 * entry_.lockout();
        quad_.SetAngle(0);
        quad_.SetColor(0, 0, 0);
        quad_.SetAlpha(static_cast<std::uint8_t>(alpha > 255 ? 255 : alpha));
        quad_.Draw(0, 0, 0, 640, 480);
    }
}

}  // namespace tirowan
