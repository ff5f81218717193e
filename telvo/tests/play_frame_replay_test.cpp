// Play frames on a run with no window: the key poll is scripted between frames (and, through the
// step hook, between the steps of a frame) exactly as the window thread's timer would run it.
#include <gtest/gtest.h>

#include <vector>

#include "platform/keys.h"
#include "play_fixture.h"
#include "play_scene.h"

namespace telvo {
namespace {

using testing::BulletAt;
using testing::NewPlayRun;
using testing::PutBullet;

class PlayReplay {
  public:
    explicit PlayReplay(std::int32_t character) : run_(NewPlayRun(character)) {
        run_->tables.player_speed = 3.0f;
    }
    ~PlayReplay() { SetPlayStepHook(nullptr); }

    RunState& Run() { return *run_; }
    RunTables& Tables() { return run_->tables; }
    void Press(int vk) { keys_[vk] = 0x80; }
    void Release(int vk) { keys_[vk] = 0; }
    void Poll() { UpdateLatches(run_->latch, keys_); }
    // One poll, then one frame.
    void Frame() {
        Poll();
        RunPlayScene(*run_);
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) {
            Frame();
        }
    }
    // A bullet that reaches the player in this frame's bullet pass.
    void BulletOnPlayer(int row, int slot) {
        const PlayerState& p = Tables().player;
        PutBullet(Tables(), row, slot, 1, static_cast<std::int32_t>(p.x) - 2,
                  static_cast<std::int32_t>(p.y), 0.0f);
    }

  private:
    std::unique_ptr<RunState> run_;
    std::uint8_t keys_[256] = {};
};

TEST(PlayFrames, RezSixHitsEndTheRun) {
    PlayReplay r(kRez);
    struct After {
        std::int32_t lives, armour_lost;
    };
    const After want[] = {{2, 1}, {1, 0}, {1, 1}, {0, 0}, {0, 1}, {-1, 1}};
    for (int hit = 0; hit < 6; ++hit) {
        r.BulletOnPlayer(hit, 0);
        r.Frame();
        EXPECT_EQ(r.Tables().player.lives, want[hit].lives) << "hit " << hit + 1;
        EXPECT_EQ(r.Tables().player.armour_lost, want[hit].armour_lost) << "hit " << hit + 1;
        EXPECT_EQ(r.Tables().invulnerability, 2);
        r.Frames(60);
    }
    EXPECT_EQ(r.Run().sounds.Starts(SoundId::Hit), 6);
    EXPECT_EQ(r.Run().transition.pending_action, 101);
    EXPECT_EQ(r.Run().transition.fade_state, kFadeStartOut);
    EXPECT_EQ(r.Run().transition_lock.load(), 0);  // play goes on during the fade
}

TEST(PlayFrames, FiftyNineFramesOfProtection) {
    for (const int later : {58, 59}) {
        PlayReplay r(kZozi);
        r.BulletOnPlayer(0, 0);
        r.Frame();
        ASSERT_EQ(r.Tables().player.lives, 2);
        r.Frames(later - 1);
        r.BulletOnPlayer(1, 0);
        r.Frame();
        EXPECT_EQ(BulletAt(r.Tables(), 1, 0).type, 100) << later;  // it bursts either way
        EXPECT_EQ(r.Tables().player.lives, later == 58 ? 2 : 1) << later;
        EXPECT_EQ(r.Run().sounds.Starts(SoundId::Hit), later == 58 ? 1 : 2) << later;
    }
}

TEST(PlayFrames, TwoBulletsInOneFrameAreOneHit) {
    PlayReplay r(kDuded);
    r.BulletOnPlayer(4, 10);
    r.BulletOnPlayer(80, 999);
    r.Frame();
    EXPECT_EQ(r.Tables().player.lives, 2);
    EXPECT_EQ(r.Run().sounds.Starts(SoundId::Hit), 1);
    EXPECT_EQ(BulletAt(r.Tables(), 4, 10).type, 100);
    EXPECT_EQ(BulletAt(r.Tables(), 80, 999).type, 100);
}

TEST(PlayFrames, BombClearsThePoolAndIsSpentOnce) {
    PlayReplay r(kZadu);
    PutBullet(r.Tables(), 0, 0, 3, 100, 100, 90.0f);
    PutBullet(r.Tables(), 99, 999, 36, 400, 50, 90.0f);
    r.Press('X');
    r.Frame();
    EXPECT_EQ(BulletAt(r.Tables(), 0, 0).type, 0);
    EXPECT_EQ(BulletAt(r.Tables(), 99, 999).type, 0);
    EXPECT_EQ(r.Tables().player.bombs, 1);
    EXPECT_EQ(r.Run().sounds.Starts(SoundId::Bomb), 1);
    EXPECT_EQ(r.Run().latch.Get(kLatchX), kBombLatchDone);
    // Held on: nothing more, and no firing while X is down.
    r.Press('Z');
    r.Frames(40);
    EXPECT_EQ(r.Tables().player.bombs, 1);
    EXPECT_EQ(r.Tables().shots.write_index, 0);
    r.Release('X');
    r.Frame();
    r.Press('X');
    r.Frame();
    r.Frame();
    EXPECT_EQ(r.Tables().player.bombs, 0);
    // Refused at 0: no sound, the bullets stay.
    r.Release('X');
    r.Frame();
    PutBullet(r.Tables(), 5, 5, 1, 10, 10, 90.0f);
    r.Press('X');
    r.Frame();
    EXPECT_EQ(r.Run().sounds.Starts(SoundId::Bomb), 2);
    EXPECT_EQ(BulletAt(r.Tables(), 5, 5).type, 1);
    EXPECT_EQ(r.Run().latch.Get(kLatchX), kBombLatchDone);
    EXPECT_EQ(r.Tables().player.bombs, 0);
}

TEST(PlayFrames, XHeldBeforeTheStartBombsOnItsFirstRunningFrame) {
    PlayReplay r(kZozi);
    r.Tables().player.running = 0;
    PutBullet(r.Tables(), 2, 2, 1, 300, 300, 0.0f);
    r.Press('X');
    r.Frames(30);
    EXPECT_EQ(r.Run().latch.Get(kLatchX), kLatchHandled);
    EXPECT_EQ(r.Tables().player.bombs, 2);
    r.Tables().player.running = 1;  // pending action 12
    r.Frame();
    EXPECT_EQ(r.Tables().player.bombs, 1);
    EXPECT_EQ(BulletAt(r.Tables(), 2, 2).type, 0);
    EXPECT_EQ(r.Run().sounds.Starts(SoundId::Bomb), 1);
}

// The poll runs after the weapons step has let go of the input lock and sees X released.
TEST(PlayFrames, ReleasingXBeforeTheFlashStillSpendsTheBomb) {
    PlayReplay r(kDuded);
    PutBullet(r.Tables(), 3, 3, 1, 300, 300, 0.0f);
    r.Press('X');
    SetPlayStepHook([&](RunState&, int step) {
        if (step == 3) {
            r.Release('X');
            r.Poll();
        }
    });
    r.Frame();
    SetPlayStepHook(nullptr);
    EXPECT_EQ(BulletAt(r.Tables(), 3, 3).type, 0);
    EXPECT_EQ(r.Tables().player.bombs, 1);
    EXPECT_EQ(r.Run().sounds.Starts(SoundId::Bomb), 1);
    EXPECT_EQ(r.Run().latch.Get(kLatchX), kLatchUpState);
    // The next press is a bomb of its own.
    r.Press('X');
    r.Frame();
    EXPECT_EQ(r.Tables().player.bombs, 0);
}

TEST(PlayFrames, VulcanFiresWithinFourFramesOfALostLife) {
    PlayReplay r(kRez);
    r.Tables().player.armour_lost = 1;
    r.Tables().player.weapon_mode = 1;
    r.Tables().player.lives = 1;
    r.Frame();  // idle: the handgun's count
    r.Press('Z');
    r.Frames(20);  // its first shot on the 15th frame
    ASSERT_EQ(r.Tables().shots.write_index, 1);
    ASSERT_EQ(r.Tables().shots.type[0], 24);
    r.BulletOnPlayer(0, 0);
    r.Frame();
    ASSERT_EQ(r.Tables().player.lives, 0);
    ASSERT_EQ(r.Tables().player.weapon_mode, 0);
    const int before = r.Tables().shots.write_index;
    int frames = 0;
    while (r.Tables().shots.write_index == before && frames < 10) {
        r.Frame();
        ++frames;
    }
    EXPECT_EQ(frames, 4);
    EXPECT_EQ(r.Tables().shots.type[static_cast<std::size_t>(before)], 15);
    EXPECT_EQ(r.Tables().shots.write_index - before, 13);
}

TEST(PlayFrames, ShotsHurtEnemiesPlacedInTheTable) {
    PlayReplay r(kZozi);
    r.Press(platform::kVkShift);
    r.Press('Z');
    testing::PutEnemy(r.Tables(), 0, 1, 25, 240, 150);
    r.Frames(40);  // rapid flame: volleys on the 9th, 19th, 29th, 39th frames
    EXPECT_LT(r.Tables().enemies.hp[0], 25);
    EXPECT_EQ(r.Tables().player.weapon_mode, 1);
    EXPECT_EQ(r.Tables().player_speed, 2.0f);
    EXPECT_GE(r.Run().sounds.Starts(SoundId::Bullet), 4);
}

}  // namespace
}  // namespace telvo
