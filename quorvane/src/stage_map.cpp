/*
 * Holds the current stage's cell grid in two copies: loaded_ as read from the stage file and
 * cells_ as played, with Reset restoring cells_ from loaded_. Init must run first; it binds the
 * engine and the two magnet fields and loads the tile textures. Load reads map\stage<N>.txt, adds
 * its magnets to the fields and hands back the start positions through its pointers. Draw paints
 * the background, then every non-empty cell up to widest_column_ and last_row_, choosing the gate
 * pictures by the ball's pole.
 */
#include "stage_map.h"

#include <cstring>
#include <string>

#include "game_engine.h"
#include "platform/fs.h"
#include "platform/message_box.h"
#include "stage_map_file.h"

namespace quorvane {

int StageMap::Init(GameEngine* engine, SmallMagnetField* small, BigMagnetField* big) {
    engine_ = engine;
    small_ = small;
    big_ = big;
    std::memset(cells_, 0, sizeof cells_);
    std::memset(loaded_, 0, sizeof loaded_);
    std::memset(marks_, 0, sizeof marks_);
    engine_->SetColourKey(1, 255, 255, 255);
    wall_ = engine_->LoadTexture("image\\map_01.png");
    engine_->SetColourKey(0, 255, 255, 255);
    back_ = engine_->LoadTexture("image\\back_01.png");
    engine_->SetColourKey(0, 255, 255, 255);
    spike_ = engine_->LoadTexture("image\\toge_1.png");
    red_open_ = engine_->LoadTexture("image\\t_red.png");
    red_shut_ = engine_->LoadTexture("image\\unt_red.png");
    blue_open_ = engine_->LoadTexture("image\\t_blue.png");
    blue_shut_ = engine_->LoadTexture("image\\unt_blue.png");
    return 0;
}

int StageMap::Load(int stage, std::int32_t* ball_x, std::int32_t* ball_y, std::int32_t* magnet_x,
                   std::int32_t* magnet_y) {
    widest_column_ = 0;
    const std::string path = "map\\stage" + std::to_string(stage) + ".txt";
    std::string bytes;
    const platform::FileRead read =
        platform::ReadDataFile(path, platform::kTextDataFileMaxBytes, &bytes);
    // On a failed read the grid, the fields and the pointed-to positions stay as they were, so the
    // caller keeps its previous start positions.
    if (!read.ok()) {
        platform::ReportNotLoaded(path, read.why);
        const std::string message =
            "ステージ" + std::to_string(stage) + "のマップ読み込みに失敗しました";
        // Before Init, engine_ is null, and the message box then has no owner window.
        platform::MessageBox(engine_ != nullptr ? engine_->Window() : nullptr, message, "error",
                             platform::kMbOk);
        return -1;
    }
    StageMapData data;
    ParseStageMap(bytes, &data);
    std::memcpy(cells_, data.cells, sizeof cells_);
    // Both copies get the parsed cells. Play only changes cells_, so Reset can restore the stage
    // from loaded_.
    std::memcpy(loaded_, data.cells, sizeof loaded_);
    for (const StageMagnet& m : data.magnets) {
        // 'N' and 'S' go to the big field and 'n' and 's' to the small one; a field that was
        // passed to Init as null is skipped.
        MagnetField* field = m.large ? static_cast<MagnetField*>(big_) : small_;
        if (field != nullptr) {
            field->Add(m.x, m.y, m.pole);
        }
    }
    *magnet_x = data.magnet_x;
    *magnet_y = data.magnet_y;
    *ball_x = data.ball_x;
    *ball_y = data.ball_y;
    widest_column_ = data.widest_column;
    last_row_ = data.last_row;
    return 0;
}

void StageMap::Reset() {
    std::memcpy(cells_, loaded_, sizeof cells_);
    std::memset(marks_, 0, sizeof marks_);
}

std::int32_t StageMap::GetCell(int column, int row) const {
    // Every coordinate is range-checked, so callers can ask about the neighbours of edge cells
    // without reading outside the arrays.
    if (column < 0 || column >= kGridSize || row < 0 || row >= kGridSize) {
        return -1;
    }
    return cells_[column][row];
}

void StageMap::Draw(int camera_x, int camera_y, std::uint8_t ball_pole) const {
    if (engine_ == nullptr) {
        return;
    }
    engine_->DrawSprite(0, 0, 0, 0, 640, 640, 1.0f, 1.0f, 0, back_);
    // The bounds are inclusive, because widest_column_ and last_row_ are the last indices the file
    // filled.
    for (int c = 0; c <= widest_column_; ++c) {
        for (int r = 0; r <= last_row_; ++r) {
            int picture = -1;
            float alpha = 1.0f;
            switch (cells_[c][r]) {
                case kWall:
                case kStopWall:
                    picture = wall_;
                    break;
                case kBallWall:
                case kMagnetWall:
                    // Walls that only stop the ball or only stop the magnet share the wall
                    // picture, drawn at half alpha.
                    picture = wall_, alpha = 0.5f;
                    break;
                case kSpike:
                    picture = spike_;
                    break;
                case kBlueGate:  // open for an S ball
                    picture = ball_pole == kPoleS ? blue_open_ : blue_shut_;
                    alpha = ball_pole == kPoleS ? 0.5f : 1.0f;
                    break;
                case kRedGate:  // open for an N ball
                    picture = ball_pole == kPoleN ? red_open_ : red_shut_;
                    alpha = ball_pole == kPoleN ? 0.5f : 1.0f;
                    break;
                // Empty cells and any other value draw nothing; continue skips the draw calls
                // below.
                default:
                    continue;
            }
            engine_->SetTextureCentre(picture, 1, 8, 8);
            engine_->SetTextureTint(picture, 1.0f, 1.0f, 1.0f, alpha);
            // Each cell is drawn from a 32 x 32 source with 0.5 in both axes at 16 pixels per
            // cell. For example, cell (3, 2) is placed at (48 - camera_x, 32 - camera_y).
            engine_->DrawSprite(kCellSize * c - camera_x, kCellSize * r - camera_y, 0, 0, 32, 32,
                                0.5f, 0.5f, 90, picture);
        }
    }
}

}  // namespace quorvane
