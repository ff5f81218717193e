#include "name_entry.h"

#include <gtest/gtest.h>

#include <string>

namespace tirowan {
namespace {

// Centre of grid cell k and of the OK button.
CellPos CellCentre(int k) {
    const CellPos c = NameCellOrigin(k);
    return {c.x + 16, c.y + 16};
}
constexpr CellPos kOk{332, 416};
constexpr CellPos kNowhere{10, 10};

class NameEntryTest : public ::testing::Test {
  protected:
    void SetUp() override {
        entry.Enter();
        for (int i = 0; i < kNameEntryLockout; ++i) {
            entry.Update(kNowhere.x, kNowhere.y, false);
        }
    }
    // Press and release on a point: one click.
    bool Click(CellPos p) {
        const bool handed = entry.Update(p.x, p.y, true);
        return entry.Update(p.x, p.y, false) || handed;
    }
    void Type(const std::string& letters) {
        for (char c : letters) {
            Click(CellCentre(c == ' ' ? kNameCellBlank : c - 'A'));
        }
    }
    // Runs the fade after OK; returns the number of steps until the hand-over.
    int StepsUntilHandOver() {
        for (int steps = 1; steps <= 1000; ++steps) {
            if (entry.Update(kNowhere.x, kNowhere.y, false)) {
                return steps;
            }
        }
        return -1;
    }
    NameEntry entry;
};

TEST(NameEntryGrid, CellsCoverThirtyTwoPixelsFromTheirCorner) {
    EXPECT_EQ(FindNameCell(86, 150), 0);
    EXPECT_EQ(FindNameCell(117, 181), 0);
    EXPECT_EQ(FindNameCell(118, 150), -1);
    EXPECT_EQ(FindNameCell(86, 182), -1);
    EXPECT_EQ(FindNameCell(136, 150), 1);
    EXPECT_EQ(FindNameCell(86 + 50 * 9, 150), 9);  // J
    EXPECT_EQ(FindNameCell(86, 220), 10);          // K
    EXPECT_EQ(FindNameCell(386, 290), kNameCellBlank);
    EXPECT_EQ(FindNameCell(436 + 31, 290 + 31), kNameCellDelete);
    EXPECT_EQ(FindNameCell(486, 290), -1);  // no cell 28
    EXPECT_TRUE(InNameOkButton(300, 400));
    EXPECT_TRUE(InNameOkButton(363, 431));
    EXPECT_FALSE(InNameOkButton(364, 400));
    EXPECT_FALSE(InNameOkButton(300, 432));
    EXPECT_EQ(NameCellChar(25), 'Z');
}

TEST_F(NameEntryTest, EnterStartsWithEightBlanksAndALockOut) {
    NameEntry fresh;
    fresh.Enter();
    EXPECT_EQ(std::string(fresh.name()), "        ");
    EXPECT_EQ(fresh.lockout(), 128);
    // Clicks during the lock-out do nothing.
    for (int i = 0; i < kNameEntryLockout; ++i) {
        fresh.Update(CellCentre(0).x, CellCentre(0).y, i % 2 == 0);
    }
    EXPECT_EQ(fresh.count(), 0);
    EXPECT_EQ(fresh.lockout(), 0);
}

TEST_F(NameEntryTest, LettersGoToTheNextPositionAndDeleteTakesTheLastBack) {
    Type("AB");
    EXPECT_EQ(std::string(entry.name()), "AB      ");
    Click(CellCentre(kNameCellDelete));
    EXPECT_EQ(std::string(entry.name()), "A       ");
    EXPECT_EQ(entry.count(), 1);
    Type(" Z");
    EXPECT_EQ(std::string(entry.name()), "A Z     ");
    EXPECT_EQ(entry.count(), 3);
}

TEST_F(NameEntryTest, DeleteAtCountZeroAndClicksOutsideDoNothing) {
    Click(CellCentre(kNameCellDelete));
    Click(kNowhere);
    Click({118, 150});  // the gap right of A
    EXPECT_EQ(entry.count(), 0);
    EXPECT_EQ(std::string(entry.name()), "        ");
    EXPECT_FALSE(entry.done());
}

TEST_F(NameEntryTest, TheNinthLetterIsIgnoredButDeleteAndOkStillWork) {
    Type("ABCDEFGH");
    Type("Q");
    EXPECT_EQ(std::string(entry.name()), "ABCDEFGH");
    EXPECT_EQ(entry.count(), 8);
    Click(CellCentre(kNameCellDelete));
    EXPECT_EQ(std::string(entry.name()), "ABCDEFG ");
    Click(kOk);
    EXPECT_TRUE(entry.done());
    EXPECT_EQ(entry.fade(), 4);           // the release step already faded
    EXPECT_EQ(StepsUntilHandOver(), 63);  // 64 steps of 4 in all
    EXPECT_EQ(entry.fade(), 255);
    EXPECT_EQ(std::string(entry.name()), "ABCDEFG ");
}

TEST_F(NameEntryTest, OkWithNothingEnteredHandsOverEightBlanks) {
    Click(kOk);
    EXPECT_TRUE(entry.done());
    EXPECT_GT(StepsUntilHandOver(), 0);
    EXPECT_EQ(std::string(entry.name()), "        ");
}

TEST_F(NameEntryTest, AHeldButtonClicksOnceUntilReleased) {
    const CellPos a = CellCentre(0);
    for (int i = 0; i < 10; ++i) {
        entry.Update(a.x, a.y, true);
    }
    // Dragging onto B with the button still down does not click again.
    entry.Update(CellCentre(1).x, CellCentre(1).y, true);
    EXPECT_EQ(std::string(entry.name()), "A       ");
    entry.Update(a.x, a.y, false);
    entry.Update(CellCentre(1).x, CellCentre(1).y, true);
    EXPECT_EQ(std::string(entry.name()), "AB      ");
}

TEST_F(NameEntryTest, TheClickLatchCarriesIntoTheNextEntry) {
    // OK pressed and held through the fade: the latch stays set into the next entry, so the
    // held button takes no click when that entry's lock-out ends.
    entry.Update(kOk.x, kOk.y, true);
    ASSERT_TRUE(entry.done());
    while (!entry.Update(kOk.x, kOk.y, true)) {
    }
    entry.Enter();
    const CellPos a = CellCentre(0);
    for (int i = 0; i <= kNameEntryLockout + 5; ++i) {
        entry.Update(a.x, a.y, true);
    }
    EXPECT_EQ(entry.count(), 0);

    // The first entry of the program starts with the latch clear: a button held through the
    // lock-out clicks on the first step after it.
    NameEntry first;
    first.Enter();
    for (int i = 0; i < kNameEntryLockout; ++i) {
        first.Update(a.x, a.y, true);
    }
    EXPECT_EQ(first.count(), 0);
    first.Update(a.x, a.y, true);
    EXPECT_EQ(std::string(first.name()), "A       ");
}

}  // namespace
}  // namespace tirowan
