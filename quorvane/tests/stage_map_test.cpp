// Stage files: rows as a 100-byte line buffer reads them, magnets, starts, and the tiles drawn.
#include <gtest/gtest.h>

#include <filesystem>

#include <string>

#include "engine_harness.h"
#include "magnet_field.h"
#include "stage_map.h"
#include "stage_map_file.h"

namespace quorvane {
namespace {

// A fresh StageMapData each time, so no case sees cells left by another; ParseStageMap's return
// value is not used.
StageMapData Parse(const std::string& bytes) {
    StageMapData data;
    ParseStageMap(bytes, &data);
    return data;
}

TEST(StageMapFile, TheSmallExampleGivesMagnetsStartsAndExtent) {
    // Cells are 16 pixels: the S at column 1, row 0 gives a large pole-1 magnet at (24, 8) and the
    // ball start (17, 1); the n at column 1, row 1 gives a small pole-0 magnet at (24, 24); cells
    // index [column][row].
    const StageMapData d = Parse("320\n240\n0S0\n1n1\n");
    EXPECT_EQ(d.magnet_x, 320);
    EXPECT_EQ(d.magnet_y, 240);
    ASSERT_EQ(d.magnets.size(), 2u);
    EXPECT_TRUE(d.magnets[0].large);
    EXPECT_EQ(d.magnets[0].x, 24);
    EXPECT_EQ(d.magnets[0].y, 8);
    EXPECT_EQ(d.magnets[0].pole, 1);
    EXPECT_FALSE(d.magnets[1].large);
    EXPECT_EQ(d.magnets[1].x, 24);
    EXPECT_EQ(d.magnets[1].y, 24);
    EXPECT_EQ(d.magnets[1].pole, 0);
    EXPECT_EQ(d.ball_x, 17);
    EXPECT_EQ(d.ball_y, 1);
    EXPECT_EQ(d.cells[0][1], kWall);
    EXPECT_EQ(d.cells[1][1], kEmpty);  // magnet cells become '0'
    EXPECT_EQ(d.cells[2][1], kWall);
    EXPECT_EQ(d.widest_column, 2);
    EXPECT_EQ(d.last_row, 1);
}

TEST(StageMapFile, RowsFollowTheLineBuffer) {
    struct Case {
        const char* name;
        std::string rows;  // after the two start lines
        int last_row;
        int widest;
        int cell_column, cell_row, cell_value;
    };
    // 120 characters: '1' at index 98 and '2' at index 119.
    const std::string row120 = std::string(98, '0') + "1" + std::string(20, '0') + "2";
    // Cells hold the character minus '0': a 100-byte buffer takes 99 characters, so 120 leave 21
    // ('2' lands in row 1, column 20); a full 99 leave the line feed as an empty row; a byte read
    // as signed stays negative; the rest of a row after 0xFF is dropped, so cell 2 stays empty.
    const Case cases[] = {
        {"120 characters spill 21 into the next row", row120 + "\n", 1, 98, 20, 1, kStopWall},
        {"the first 99 form one row", row120 + "\n", 1, 98, 98, 0, kWall},
        {"99 characters are followed by an empty row", std::string(98, '0') + "3\n4\n", 2, 98, 0, 2,
         kBallWall},
        {"98 characters with CR LF stay one row", std::string(97, '0') + "5\r\n6\r\n", 1, 97, 0, 1,
         kBlueGate},
        {"0xFF ends a row",
         "11\xFF"
         "111\n7\n",
         1, 1, 2, 0, kEmpty},
        {"other characters keep their offset", "x#\n", 0, 1, 0, 0, 'x' - '0'},
        {"high bytes count as signed", "\xE0\n", 0, 0, 0, 0, -32 - '0'},
        {"last line without a line feed", "0\n01", 1, 1, 1, 1, kWall},
        {"no rows at all", "", 0, 0, 0, 0, kEmpty},
    };
    for (const Case& c : cases) {
        // Two start lines of 0 come before the rows in every case.
        const StageMapData d = Parse("0\n0\n" + c.rows);
        EXPECT_EQ(d.last_row, c.last_row) << c.name;
        EXPECT_EQ(d.widest_column, c.widest) << c.name;
        EXPECT_EQ(d.cells[c.cell_column][c.cell_row], c.cell_value) << c.name;
    }
}

TEST(StageMapFile, AHundredRowsAtMost) {
    std::string file = "0\n0\n";
    for (int r = 0; r < 150; ++r) {
        // Row 99 holds '7' and row 100 holds '1'; only rows 0 to 99 are kept, so the wall in row
        // 100 never appears.
        file += r == 99 ? "7\n" : (r == 100 ? "1\n" : "0\n");
    }
    const StageMapData d = Parse(file);
    EXPECT_EQ(d.last_row, 99);
    EXPECT_EQ(d.cells[0][99], kRedGate);
}

TEST(StageMapFile, StartsAreCheckedAndTheLastSWins) {
    struct Case {
        const char* file;
        int magnet_x, magnet_y, ball_x, ball_y;
    };
    const Case cases[] = {
        {"99999999999999999999\n-5\nS\n0S\n", 1599, 0, 17, 17},  // clamped; second S wins
        {"  +40junk\n1600\n000\n", 40, 1599, 100, 100},          // no S: (100, 100)
        {"", 0, 0, 100, 100},
    };
    for (const Case& c : cases) {
        const StageMapData d = Parse(c.file);
        EXPECT_EQ(d.magnet_x, c.magnet_x) << c.file;
        EXPECT_EQ(d.magnet_y, c.magnet_y) << c.file;
        EXPECT_EQ(d.ball_x, c.ball_x) << c.file;
        EXPECT_EQ(d.ball_y, c.ball_y) << c.file;
    }
}

class StageMapLoad : public testing::EngineHarness {
  protected:
    void SetUp() override {
        EngineHarness::SetUp();
        Init();
        // The map gets both magnet fields; loading stage 1 adds its S magnet to big, and the test
        // clears big itself before stage 2.
        map.Init(engine.get(), &small, &big);
    }
    SmallMagnetField small;
    BigMagnetField big;
    StageMap map;
};

TEST_F(StageMapLoad, ANewStageReplacesTheOldAndAMissingOneChangesNothing) {
    WriteFile("map/stage1.txt", "10\n20\n1111\n1S11\n1111\n");
    WriteFile("map/stage2.txt", "30\n40\n2\n");
    std::int32_t bx = -5, by = -5, mx = -5, my = -5;
    // Each Load is followed by Reset before cells are read; the four outputs receive the ball and
    // magnet starts.
    ASSERT_EQ(map.Load(1, &bx, &by, &mx, &my), 0);
    map.Reset();
    EXPECT_EQ(map.GetCell(3, 2), kWall);
    EXPECT_EQ(big.Magnets().size(), 1u);
    big.Clear();
    ASSERT_EQ(map.Load(2, &bx, &by, &mx, &my), 0);
    map.Reset();
    EXPECT_EQ(map.GetCell(0, 0), kStopWall);
    EXPECT_EQ(map.GetCell(3, 2), kEmpty);  // nothing of stage 1 remains
    EXPECT_EQ(map.GetCell(1, 1), kEmpty);
    EXPECT_EQ(bx, 100);
    EXPECT_EQ(mx, 30);
    // The grid is 100 by 100, and reads outside it return -1.
    EXPECT_EQ(map.GetCell(-1, 5), -1);
    EXPECT_EQ(map.GetCell(100, 0), -1);
    EXPECT_EQ(map.GetCell(0, 100), -1);

    bx = by = mx = my = 77;
    // A missing stage returns -1, leaves the outputs and the old cells untouched, and shows a
    // message box.
    EXPECT_EQ(map.Load(3, &bx, &by, &mx, &my), -1);
    EXPECT_EQ(bx, 77);
    EXPECT_EQ(my, 77);
    EXPECT_EQ(map.GetCell(0, 0), kStopWall);
    const auto boxes = host.MessageBoxesShown();
    ASSERT_FALSE(boxes.empty());
    EXPECT_EQ(boxes.back().text, "ステージ3のマップ読み込みに失敗しました");

    // A stage file that cannot be read (a folder in its place) is taken as missing.
    std::filesystem::create_directories("map/stage4.txt");
    ::testing::internal::CaptureStderr();
    EXPECT_EQ(map.Load(4, &bx, &by, &mx, &my), -1);
    EXPECT_EQ(::testing::internal::GetCapturedStderr(),
              "map/stage4.txt: not loaded: not a regular file\n");
    EXPECT_EQ(bx, 77);
    EXPECT_EQ(map.GetCell(0, 0), kStopWall);
    ASSERT_EQ(host.MessageBoxesShown().size(), boxes.size() + 1);
    EXPECT_EQ(host.MessageBoxesShown().back().text, "ステージ4のマップ読み込みに失敗しました");
}

TEST_F(StageMapLoad, GatesAreDrawnByTheBallsPole) {
    // Tiles in their own colours (written where the game reads them), drawn on a cleared frame.
    const std::pair<const char*, std::uint32_t> pictures[] = {{"image/map_01.png", 0xFF808080u},
                                                              {"image/t_blue.png", 0xFF0000FFu},
                                                              {"image/unt_blue.png", 0xFF0000FFu},
                                                              {"image/t_red.png", 0xFFFF0000u},
                                                              {"image/unt_red.png", 0xFFFF0000u}};
    std::filesystem::create_directories("image");
    for (const auto& [path, colour] : pictures) {
        const std::uint32_t c = colour;
        // Each picture is written as a .bmp and then renamed to the .png name under image/.
        testing::WriteBmp(std::string(path).replace(std::string(path).size() - 3, 3, "bmp"), 32, 32,
                          [c](int, int) { return c; });
        std::filesystem::rename(std::string(path).replace(std::string(path).size() - 3, 3, "bmp"),
                                path);
    }
    StageMap drawn;
    drawn.Init(engine.get(), &small, &big);
    // Column 0 ('6') is the blue gate and column 1 ('7') the red gate; column 2 is empty.
    WriteFile("map/stage1.txt", "0\n0\n67\n");
    std::int32_t bx, by, mx, my;
    ASSERT_EQ(drawn.Load(1, &bx, &by, &mx, &my), 0);
    drawn.Reset();
    struct Case {
        std::uint8_t pole;
        std::uint32_t blue_cell, red_cell;
    };
    // With pole N the blue gate is full and the red one reads 0x80 in its channel; with pole S it
    // is the other way round.
    const Case cases[] = {{kPoleN, 0x0000FFu, 0x800000u}, {kPoleS, 0x000080u, 0xFF0000u}};
    for (const Case& c : cases) {
        const auto f = Frame([&](GameEngine&) { drawn.Draw(0, 0, c.pole); });
        EXPECT_EQ(f.Pixel(8, 8) & 0xFFFFFFu, c.blue_cell) << int{c.pole};
        EXPECT_EQ(f.Pixel(24, 8) & 0xFFFFFFu, c.red_cell) << int{c.pole};
        EXPECT_EQ(f.Pixel(40, 8) & 0xFFFFFFu, 0u);  // the cell after the row is empty
    }
}

}  // namespace
}  // namespace quorvane
