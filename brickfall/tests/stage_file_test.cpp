// Stage files: parameters, cells, lives, text-mode line ends, and the files that are refused.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <utility>

#include "platform/fs.h"
#include "stage.h"

namespace brickfall {
namespace {

std::string Grid(char fill) {
    return std::string(kCells, fill);
}

TEST(StageFile, ParameterDigitsAndLives) {
    Stage stage;
    ASSERT_TRUE(stage.LoadText("3520" + Grid('1'), true));
    EXPECT_EQ(stage.StageParam, 3520);
    EXPECT_EQ(stage.StartSpeed(), 3);
    EXPECT_EQ(stage.MaxLevel(), 5);
    EXPECT_EQ(stage.LivesAdded(), 2);
    EXPECT_EQ(stage.lives, 3);  // a new game starts with 3, whatever the tens digit
    EXPECT_EQ(stage.HitPointsLeft(), kCells);

    // Entering the next stage with 1 life left and a tens digit of 2 gives 3.
    stage.lives = 1;
    ASSERT_TRUE(stage.LoadText("3520" + Grid('2'), false));
    EXPECT_EQ(stage.lives, 3);
    ASSERT_TRUE(stage.LoadText("2409" + Grid('2'), false));  // units digit is not used
    EXPECT_EQ(stage.lives, 3);

    // Characters that are not digits count by their code: 'A' first gives a start speed of 17.
    ASSERT_TRUE(stage.LoadText("A000", true));
    EXPECT_EQ(stage.StartSpeed(), 17);
    EXPECT_EQ(stage.HitPointsLeft(), 0);  // a file that ends early leaves the cells empty
}

TEST(StageFile, EveryCellCharacter) {
    struct Case {
        char c;
        int hit_points;
        int kind;
    };
    const Case cases[] = {
        {'0', 0, kNormal},  {'1', 1, kNormal},    {'6', 6, kNormal}, {'7', 0, kNormal},
        {'A', 1, kBonus},   {'G', 7, kBonus},     {'H', 0, kNormal}, {'a', 1, kPenalty},
        {'d', 4, kPenalty}, {'g', 7, kPenalty},   {'h', 0, kNormal}, {' ', 0, kNormal},
        {'\n', 0, kNormal}, {'\xFF', 0, kNormal},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(static_cast<unsigned char>(c.c)));
        Stage stage;
        ASSERT_TRUE(stage.LoadText("1000" + std::string(1, c.c) + Grid('1').substr(1), true));
        EXPECT_EQ(stage.cells[0].hitPoints, c.hit_points);
        EXPECT_EQ(stage.cells[0].kind, c.kind);
        EXPECT_EQ(stage.cells[1].hitPoints, 1);
    }
}

TEST(StageFile, LineBreaksTakeCellsAndCrLfIsOne) {
    // 16 cells, a line break, 16 cells ...: each break is an empty cell and shifts the grid.
    std::string lf = "2510\n";
    std::string crlf = "2510\r\n";
    for (int row = 0; row < 16; ++row) {
        lf += std::string(16, '3') + "\n";
        crlf += std::string(16, '3') + "\r\n";
    }
    Stage a;
    Stage b;
    ASSERT_TRUE(a.LoadText(lf, true));
    ASSERT_TRUE(b.LoadText(crlf, true));
    for (int i = 0; i < kCells; ++i) {
        EXPECT_EQ(a.cells[i].hitPoints, b.cells[i].hitPoints) << i;
    }
    EXPECT_EQ(a.cells[0].hitPoints, 0);  // the break after the parameter
    EXPECT_EQ(a.cells[1].hitPoints, 3);
    EXPECT_EQ(a.cells[17].hitPoints, 0);
    EXPECT_EQ(a.cells[18].hitPoints, 3);
    // A lone CR is a character of its own.
    Stage c;
    ASSERT_TRUE(c.LoadText("2510\r3", true));
    EXPECT_EQ(c.cells[0].hitPoints, 0);
    EXPECT_EQ(c.cells[1].hitPoints, 3);
}

TEST(StageFile, RefusedFilesChangeNothing) {
    Stage stage;
    ASSERT_TRUE(stage.LoadText("3520" + Grid('2'), true));
    stage.lives = 5;
    const Stage before = stage;
    struct Case {
        const char* name;
        std::string text;
        const char* why;
    };
    const Case cases[] = {
        {"empty", "", "0 characters, fewer than the 4 digits of the stage parameter"},
        {"short", "352", "3 characters, fewer than the 4 digits of the stage parameter"},
        {"zero_speed", "0520" + Grid('1'), "start speed 0 (the thousands digit of the parameter)"},
        {"negative_parameter", "/999" + Grid('1'),  // -1: still a start speed of 0
         "start speed 0 (the thousands digit of the parameter)"},
        {"negative_speed", "/000" + Grid('1'),
         "start speed -1 (the thousands digit of the parameter)"},
        {"crlf_makes_it_short", "3\r\n5",
         "3 characters, fewer than the 4 digits of the stage parameter"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        for (const bool new_game : {true, false}) {
            std::string why;
            EXPECT_FALSE(stage.LoadText(c.text, new_game, &why));
            EXPECT_EQ(why, c.why);
        }
        EXPECT_EQ(stage.StageParam, before.StageParam);
        EXPECT_EQ(stage.lives, 5);
        EXPECT_EQ(stage.HitPointsLeft(), before.HitPointsLeft());
    }
    // Files that cannot be read say so, apart from those that were read and refused.
    std::filesystem::create_directories("scratch_stage/folder.dat");
    std::filesystem::remove("scratch_stage/fifo.dat");
    ASSERT_EQ(mkfifo("scratch_stage/fifo.dat", 0644), 0);  // a plain open would wait for a writer
    std::ofstream("scratch_stage/huge.dat").flush();
    std::filesystem::resize_file("scratch_stage/huge.dat", platform::kTextDataFileMaxBytes + 1);
    std::ofstream("scratch_stage/speedless.dat", std::ios::binary) << "0999" << Grid('1');
    const std::pair<const char*, const char*> files[] = {
        {"StageData\\no_such_stage.dat", "No such file or directory"},
        {"scratch_stage\\folder.dat", "not a regular file"},
        {"scratch_stage\\fifo.dat", "not a regular file"},
        {"scratch_stage\\huge.dat", "over 1048576 bytes"},
        {"scratch_stage\\speedless.dat", "start speed 0 (the thousands digit of the parameter)"},
    };
    for (const auto& [file, why] : files) {
        SCOPED_TRACE(file);
        std::string said;
        EXPECT_FALSE(stage.Load(file, true, &said));
        EXPECT_EQ(said, why);
        EXPECT_FALSE(stage.Load(file, true));  // the reason is optional
    }
    EXPECT_EQ(stage.lives, 5);
    EXPECT_EQ(stage.StageParam, 3520);
}

TEST(StageFile, ReadsGamePathsWithBackslashes) {
    std::filesystem::create_directories("scratch_stage");
    std::ofstream("scratch_stage/s.dat", std::ios::binary) << "4600" << Grid('E');
    Stage stage;
    ASSERT_TRUE(stage.Load("scratch_stage\\s.dat", false));
    EXPECT_EQ(stage.StageParam, 4600);
    EXPECT_EQ(stage.cells[255].hitPoints, 5);
    EXPECT_EQ(stage.cells[255].kind, kBonus);
    EXPECT_EQ(StageFileName(3), "StageData\\stage03.dat");
    EXPECT_EQ(StageFileName(0), "StageData\\stage00.dat");
}

}  // namespace
}  // namespace brickfall
