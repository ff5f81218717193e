/*
 * Spawns one enemy's bullets for a numbered attack pattern by writing position, type and angle
 * into that enemy's row of the shared enemy bullet pool. SpawnBulletPattern checks the pattern and
 * the enemy, reads the enemy's position, and hands a Volley the run state. The Volley holds a
 * reference to the enemy's bullet_next cursor, so each written bullet advances the stored cursor
 * and the next call carries on where this one stopped, wrapping over the oldest slots. Aimed
 * bullets take their angle in degrees from AimAngle toward the player, wrapped by WrapAngle, and
 * fly at 0 when there is no direction. Random parts draw from platform::crt::rand in a fixed
 * order, so the same seed gives the same bullets.
 */
#include "bullet_patterns.h"

#include <initializer_list>

#include "platform/crt.h"
#include "run_state.h"

namespace telvo {

namespace {

// Returns 0 to n-1; n must be positive, as every caller passes.
int R(int n) {
    return platform::crt::rand() % n;
}

// The aim of one call: every bullet of a call without a direction flies at 0.
struct Aim {
    std::optional<double> degrees;
    // With a direction, the offset is added and wrapped into 0..360; without one the offset is
    // dropped, so both bullets of a 7.5-degree fan fly at 0. Aim{0.0} holds a direction of 0,
    // which turns offsets into absolute angles.
    float Plus(double offset) const { return degrees ? WrapAngle(*degrees + offset) : 0.0f; }
};

// Writes one call's bullets into consecutive slots of the enemy's ring.
class Volley {
  public:
    // next_ refers into bullet_next, so writes move the enemy's stored cursor. The enemy index
    // must already be checked, and the Volley must not outlive run.
    Volley(RunState& run, int enemy)
        : run_(run),
          pool_(*run.tables.enemy_bullets),
          next_(run.tables.enemies.bullet_next[static_cast<std::size_t>(enemy)]),
          row_(static_cast<std::size_t>(enemy)) {}

    void Write(int type, int x, int y, float angle) {
        const auto slot = static_cast<std::size_t>(next_);
        pool_.x[row_][slot] = x;
        pool_.y[row_][slot] = y;
        pool_.type[row_][slot] = type;
        pool_.angle[row_][slot] = angle;
        // The cursor must lie in 0..kBulletsPerEnemy-1; after the last slot it returns to 0, so a
        // long volley overwrites that enemy's oldest bullets.
        next_ = next_ + 1 == kBulletsPerEnemy ? 0 : next_ + 1;
    }
    Aim AimFrom(int x, int y) const {
        return {AimAngle(x, y, run_.tables.player.x, run_.tables.player.y)};
    }
    void Fan(int type, int x, int y, std::initializer_list<double> offsets) {
        // The aim is taken once from (x, y), so every offset is relative to the same direction.
        const Aim aim = AimFrom(x, y);
        for (const double offset : offsets) {
            Write(type, x, y, aim.Plus(offset));
        }
    }
    // Sixteen bullets 22 degrees apart, leaving one 30-degree gap.
    void Ring(int x, int y, double base_offset) {
        const Aim aim = AimFrom(x, y);
        // Bullet 15 sits at base+330 and the next turn would start at base+360, which leaves the
        // 30-degree gap.
        for (int k = 0; k < 16; ++k) {
            Write(3, x, y, aim.Plus(base_offset + 22.0 * k));
        }
    }
    // Falling bars 60 apart, one in the column x_start, slanting down one pixel per eight.
    void Row(int x_start) {
        int x0 = x_start;
        // Steps back by 60 until x0 is at most 0, so the row begins left of the screen and still
        // passes through x_start: 130 gives bars at -50, 10, 70, and so on up to 430.
        while (x0 > 0) {
            x0 -= 60;
        }
        for (int x = x0; x < 480; x += 60) {
            // x/8 truncates toward zero, so the bar at -50 starts at y -6.
            Write(5, x, x / 8, 90.0f);
        }
    }
    // Patterns 21 to 24: one bullet of a random type 15..19; draws in the order x, y, type, angle.
    void Random(int x_base, int x_range, int y_base, int y_range, const Aim& aim, double angle_base,
                int angle_range) {
        // Pattern 21, for example, gives x 0..479, y 0..39 and an angle of 30..149 degrees.
        const int x = x_base + R(x_range);
        const int y = y_base + R(y_range);
        const int type = 15 + R(5);
        const int spread = R(angle_range);
        Write(type, x, y, aim.Plus(angle_base + spread));
    }

  private:
    RunState& run_;
    EnemyBulletPool& pool_;
    std::int32_t& next_;
    std::size_t row_;
};

// Points of patterns 13 and 14: steps of 80 pixels along 90, then 80 or 100 degrees.
struct LaserPoints {
    int px, py, ax, ay, bx, by;
};

// Indices 720, 640 and 800 are the 90, 80 and 100 degrees of the comment above, eight entries per
// degree. p is 80 pixels from (column, 0), a and b are 80 more from p, and each is truncated to
// int.
LaserPoints PointsDownColumn(const TrigTables& trig, int column) {
    const float c = static_cast<float>(column);
    const float down_x = c + 80.0f * trig.cos[720];
    const float down_y = 80.0f * trig.sin[720];
    return {static_cast<int>(down_x),
            static_cast<int>(down_y),
            static_cast<int>(down_x + 80.0f * trig.cos[640]),
            static_cast<int>(down_y + 80.0f * trig.sin[640]),
            static_cast<int>(down_x + 80.0f * trig.cos[800]),
            static_cast<int>(down_y + 80.0f * trig.sin[800])};
}

void Pattern20(Volley& v, int enemy_x, std::int32_t sway) {
    for (int i = 0; i < 21; ++i) {
        // Each of the 21 bullets draws x, then y, then angle. Sway 0 gives x from enemy_x-9 to
        // enemy_x and angles 80..144; any other sway gives x up to enemy_x+9 and angles 36..100. y
        // is 10..29 whatever the enemy's height.
        const int x = sway == 0 ? enemy_x - R(10) : enemy_x + R(10);
        const int y = 10 + R(20);
        const int angle = sway == 0 ? 80 + R(65) : 100 - R(65);
        v.Write(1, x, y, static_cast<float>(angle));
    }
}

}  // namespace

void SpawnBulletPattern(RunState& run, int pattern, int enemy) {
    // Out-of-range input writes nothing and leaves the cursor as it was.
    if (pattern < 1 || pattern > kPatternCount || enemy < 0 || enemy >= kEnemySlots) {
        return;
    }
    RunTables& t = run.tables;
    const int ex = t.enemies.x[static_cast<std::size_t>(enemy)];
    const int ey = t.enemies.y[static_cast<std::size_t>(enemy)];
    const PatternParams& params = t.patterns;
    Volley v(run, enemy);
    switch (pattern) {
        case 1:
            v.Fan(1, ex, ey, {0.0});
            break;
        case 2:
            // Four bullets start 30 pixels out on the axes, each flying away from the enemy at a
            // fixed angle. Pattern 3 does the same on the diagonals, where 21 is about 30 times
            // cos 45.
            v.Write(2, ex + 30, ey, 0.0f);
            v.Write(2, ex, ey + 30, 90.0f);
            v.Write(2, ex - 30, ey, 180.0f);
            v.Write(2, ex, ey - 30, 270.0f);
            break;
        case 3:
            v.Write(2, ex + 21, ey + 21, 45.0f);
            v.Write(2, ex - 21, ey + 21, 135.0f);
            v.Write(2, ex - 21, ey - 21, 225.0f);
            v.Write(2, ex + 21, ey - 21, 315.0f);
            break;
        case 4:
            v.Fan(1, ex, ey, {7.5, -7.5});
            break;
        case 5:
            v.Fan(1, ex, ey, {15.0, -15.0});
            break;
        case 6:
            v.Fan(1, ex, ey, {30.0, -30.0});
            break;
        case 7:
            v.Fan(1, ex, ey, {45.0, -45.0});
            break;
        case 8:
            v.Fan(1, ex, ey, {60.0, -60.0});
            break;
        case 9:
            v.Ring(ex, ey, 0.0);
            break;
        case 10:
            v.Ring(ex + 120, ey, 11.0);
            break;
        case 11:
            v.Ring(ex - 120, ey, 11.0);
            break;
        case 12:
            // A single type-4 bullet starts at the top of a column taken from params; patterns 17
            // to 19 do the same with their own columns.
            v.Write(4, params.laser_column12, 0, 90.0f);
            break;
        case 13: {
            const LaserPoints p = PointsDownColumn(run.trig, params.laser_column12);
            // Both bullets start at p and take fixed angles, not the player's direction.
            v.Write(3, p.px, p.py, 80.0f);
            v.Write(3, p.px, p.py, 100.0f);
            break;
        }
        case 14: {
            const LaserPoints p = PointsDownColumn(run.trig, params.laser_column12);
            v.Write(2, p.ax, p.ay, 70.0f);
            v.Write(2, p.ax, p.ay, 60.0f);
            v.Write(2, p.bx, p.by, 110.0f);
            v.Write(2, p.bx, p.by, 120.0f);
            break;
        }
        case 15:
            // The player's x is truncated to int; pattern 16 shifts the row 30 pixels left.
            v.Row(static_cast<int>(t.player.x));
            break;
        case 16:
            v.Row(static_cast<int>(t.player.x - 30.0f));
            break;
        case 17:
            v.Write(4, params.laser_column17, 0, 90.0f);
            break;
        case 18:
            v.Write(4, params.laser_column18, 0, 90.0f);
            break;
        case 19:
            v.Write(4, params.laser_column19, 0, 90.0f);
            break;
        case 20:
            Pattern20(v, ex, params.boss_sway_direction);
            break;
        case 21:
            // Aim{0.0} makes these absolute angles: 21 covers the whole width at 30..149, 22 the
            // left 120 pixels at 0..99, and 23 the right 120 pixels at 80..179.
            v.Random(0, 480, 0, 40, Aim{0.0}, 30.0, 120);
            break;
        case 22:
            v.Random(0, 120, 0, 40, Aim{0.0}, 0.0, 100);
            break;
        case 23:
            v.Random(360, 120, 0, 40, Aim{0.0}, 80.0, 100);
            break;
        case 24:
            // The bullet lands within 10 pixels of the origin but aims from the origin itself, at
            // -15..14 degrees off that line.
            v.Random(params.origin_x - 10, 20, params.origin_y - 10, 20,
                     v.AimFrom(params.origin_x, params.origin_y), -15.0, 30);
            break;
        case 25:
            v.Fan(3, params.origin_x, params.origin_y, {0.0});
            break;
        case 26:
            v.Ring(ex, ey, 11.0);
            break;
        case 27:
            v.Fan(27, ex, ey, {0.0});
            break;
        case 28:
            // Pattern 28 enters from the top heading 90, 29 from the right edge heading 180, and
            // 30 from the left edge heading 0, each at one random coordinate.
            v.Write(28, R(480), 0, 90.0f);
            break;
        case 29:
            v.Write(28, 480, R(480), 180.0f);
            break;
        case 30:
            v.Write(28, 0, R(480), 0.0f);
            break;
        case 31:
            // Rings 31 to 34 sit at fixed points whatever the enemy's position, yet each still
            // aims from its point at the player.
            v.Ring(240, 0, 11.0);
            break;
        case 32:
            v.Ring(240, 120, 11.0);
            break;
        case 33:
            v.Ring(180, 60, 11.0);
            break;
        case 34:
            v.Ring(300, 60, 11.0);
            break;
        case 35:
            v.Fan(35, ex, ey, {0.0});
            break;
        case 36:
            // A five-bullet fan, 10 degrees apart and centred on the player; pattern 37 keeps the
            // middle three.
            v.Fan(36, ex, ey, {0.0, -10.0, 10.0, -20.0, 20.0});
            break;
        case 37:
            v.Fan(36, ex, ey, {0.0, -10.0, 10.0});
            break;
        // A pattern number with no case writes nothing.
        default:
            break;
    }
}

}  // namespace telvo
