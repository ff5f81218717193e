// Both select scenes played with keys on the headless host, from the first paint to a run.
#include <gtest/gtest.h>

#include "description_panel.h"
#include "platform/clock.h"
#include "platform/keys.h"
#include "program_harness.h"

namespace telvo {
namespace {

using testing::ProgramRun;

// Key taps, each held for four frames, eight frames apart, from the first stage-select frame.
struct Tap {
    int key;
    std::int32_t want_stage;      // cursor after the tap, 0 to skip the check
    std::int32_t want_character;  // likewise
};

TEST(SelectScenes, StageAndCharacterChosenWithKeys) {
    const Tap taps[] = {
        {platform::kVkUp, 1, 0},
        {platform::kVkDown, 2, 0},
        {platform::kVkDown, 3, 0},
        {platform::kVkDown, 5, 0},
        {platform::kVkDown, 5, 0},
        {'Z', 5, 0},
        {0, 0, 0},
        {0, 0, 0},
        {0, 0, 0},
        {0, 0, 0},  // the fade and the reveal of the character select
        {platform::kVkRight, 0, 2},
        {platform::kVkRight, 0, 4},
        {platform::kVkLeft, 0, 2},
        {platform::kVkRight, 0, 4},
        {platform::kVkReturn, 0, 4},
    };
    ProgramRun run;
    std::uint64_t first = 0;
    int menu_sounds = 0;
    bool menu_playing = false;
    std::vector<std::pair<std::int32_t, std::int32_t>> after_taps;
    std::uint32_t bar_row4 = 0;
    std::uint32_t bar_row1 = 0;
    std::uint32_t running_at = 0;
    std::int32_t panel_at_stage5 = -1;
    run.Run(
        [&](ProgramRun& r, RunState& s, std::uint64_t frame) {
            if (first == 0) {
                if (s.scene_id != kSceneStageSelect || !s.graphics.DeviceExists()) {
                    return;
                }
                first = frame;
            }
            const std::uint64_t n = frame - first;
            const std::size_t tap = n / 8;
            const bool playing = s.sounds.IsPlaying(SoundId::MenuMove);
            menu_sounds += playing && !menu_playing ? 1 : 0;
            menu_playing = playing;
            if (tap < std::size(taps) && taps[tap].key != 0) {
                if (n % 8 == 0) {
                    r.Press(taps[tap].key);
                } else if (n % 8 == 4) {
                    r.Release(taps[tap].key);
                } else if (n % 8 == 7) {
                    after_taps.emplace_back(s.tables.stage_cursor, s.tables.character_cursor);
                }
            } else if (tap < std::size(taps) && n % 8 == 7) {
                after_taps.emplace_back(s.tables.stage_cursor, s.tables.character_cursor);
            }
            if (tap == 4 && n % 8 == 6) {
                const auto last = r.Host().LastFrame();
                bar_row4 = last.Pixel(450, 225) & 0xFFFFFF;
                bar_row1 = last.Pixel(450, 105) & 0xFFFFFF;
                panel_at_stage5 = s.tables.description_panel;
            }
            if (running_at == 0 && s.tables.player.running == 1) {
                running_at = platform::GetTime();
                r.Close();
            }
        },
        2000);
    ASSERT_EQ(after_taps.size(), std::size(taps));
    for (std::size_t i = 0; i < std::size(taps); ++i) {
        if (taps[i].want_stage != 0) {
            EXPECT_EQ(after_taps[i].first, taps[i].want_stage) << "tap " << i;
        }
        if (taps[i].want_character != 0) {
            EXPECT_EQ(after_taps[i].second, taps[i].want_character) << "tap " << i;
        }
    }
    // Up on the first row and Down on the last still play the sound: every move tap did.
    EXPECT_EQ(menu_sounds, 9);
    EXPECT_NE(bar_row4, 0u);  // the bar on the fourth row (stage 5) ...
    EXPECT_EQ(bar_row1, 0u);  // ... and no longer on the first
    EXPECT_EQ(panel_at_stage5, 16);
    const RunTables& t = CurrentRun().tables;
    EXPECT_EQ(t.player.stage, 5);
    EXPECT_EQ(t.player.character, 4);
    EXPECT_FLOAT_EQ(t.player_speed, 4.3f);
    EXPECT_NE(running_at, 0u);
}

TEST(SelectScenes, OppositeArrowsTogetherDoNothing) {
    ProgramRun run;
    std::uint64_t first = 0;
    std::int32_t cursor = -1;
    bool confirmed = false;
    run.Run(
        [&](ProgramRun& r, RunState& s, std::uint64_t frame) {
            if (first == 0) {
                if (s.scene_id != kSceneStageSelect || !s.graphics.DeviceExists()) {
                    return;
                }
                first = frame;
                r.Press(platform::kVkUp);
                r.Press(platform::kVkDown);
            } else if (frame == first + 6) {
                r.Press('Z');  // an arrow is still held: ignored
            } else if (frame == first + 12) {
                cursor = s.tables.stage_cursor;
                confirmed = s.transition.pending_action != 0;
            }
        },
        200);
    EXPECT_EQ(cursor, 1);
    EXPECT_FALSE(confirmed);
}

TEST(Palette, CodesAndColours) {
    EXPECT_EQ(ColorFromCode(PaletteColor(20)), 0xFF01FF80u);  // red below 100: fewer digits
    EXPECT_EQ(ColorFromCode(PaletteColor(15)), 0xFFFF5001u);
    EXPECT_EQ(ColorFromCode(PaletteColor(2)), 0xFFE0E0E0u);
    EXPECT_EQ(PaletteColor(25), PaletteColor(2));  // outside the table: the last code again
    EXPECT_EQ(PaletteColor(-1), 224224224);
}

}  // namespace
}  // namespace telvo
