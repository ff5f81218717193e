// Stage 5: the boss alone, in three forms: swaying with laser columns, firing from the corners,
// then standing with four invisible emitters. A slot runs only the form it had at the start of
// its update.
#include "bullet_patterns.h"
#include "enemy_bullets.h"
#include "enemy_rules.h"
#include "run_state.h"
#include "stage_rules.h"

namespace telvo {

namespace {

// The script spawns only the first form; the second and third are reached through FormChange, and
// the third form spawns emitter types 64 to 67.
constexpr std::int32_t kFirstForm = 47;
constexpr std::int32_t kSecondForm = 48;
constexpr std::int32_t kThirdForm = 49;
constexpr std::int32_t kEmitterHp = 9999;
constexpr std::int32_t kEmitterPos = 500;

constexpr ScriptSpawn kScript[] = {
    {240, kFirstForm, 3000, 240, 40},
};

// Truncates the player's x toward zero so it can serve as a laser column.
std::int32_t PlayerColumn(const RunState& run) {
    return static_cast<std::int32_t>(run.tables.player.x);
}

// The laser columns set so far, each moving to the player in turn every 40 frames.
void FireLasers(RunState& run, int slot, std::int32_t age) {
    PatternParams& p = run.tables.patterns;
    std::int32_t* const columns[] = {&p.laser_column12, &p.laser_column17, &p.laser_column18,
                                     &p.laser_column19};
    constexpr int kPatterns[] = {12, 17, 18, 19};
    int aim = -1;   // the column moved to the player
    int fired = 0;  // how many of the four patterns fire
    // In the opening burst at ages 0 to 125, each 40-frame block adds one pattern and aims it: age
    // 0 fires 12 aimed, age 40 fires 12 and 17 with 17 aimed, and age 120 fires all four with 19
    // aimed.
    if (age >= 0 && age <= 125 && age % 40 <= 5) {
        aim = age % 40 == 0 ? age / 40 : -1;
        fired = age / 40 + 1;
    } else if (age % 160 == 0 || age % 160 == 40 || age % 160 == 80 || age % 160 == 120) {
        aim = (age % 160) / 40;
        fired = 4;
    } else if (age % 40 >= 1 && age % 40 <= 5) {
        fired = 4;
    }
    if (aim >= 0) {
        *columns[aim] = PlayerColumn(run);
    }
    for (int i = 0; i < fired; ++i) {
        SpawnBulletPattern(run, kPatterns[i], slot);
    }
    if (aim >= 0) {
        // The laser sound plays once per burst, on the aiming frame.
        run.sounds.Play(SoundId::Laser);
    }
}

void StepFirstForm(RunState& run, int slot) {
    EnemyTable& e = run.tables.enemies;
    DrawEnemy(run, slot, 9, 22, 136);
    const std::int32_t hp = e.hp[slot];
    // Above 2000 hp, as at the scripted 3000, the first form only sways and fires lasers; from
    // 1200 to 2000 it also fires a volley every frame, with patterns 21 twice, 22 and 23 chosen by
    // age modulo 3.
    if (hp >= 1200 && hp <= 2000) {
        switch (e.age[slot] % 3) {
            case 0:
                FireVolley(run, slot, {21, 21}, std::nullopt);
                break;
            case 1:
                FireVolley(run, slot, {22}, std::nullopt);
                break;
            default:
                FireVolley(run, slot, {23}, std::nullopt);
                break;
        }
    } else if (hp < 1200) {
        // Below 1200 hp the boss becomes the second form with 3000, and this update's lasers still
        // fire after the change.
        FormChange(run, slot, kSecondForm, 3000);
    }
    FireLasers(run, slot, e.age[slot]);
    // FormChange can change the type, and in that case the sway is skipped for this update.
    if (e.type[slot] == kFirstForm) {
        std::int32_t& direction = run.tables.patterns.boss_sway_direction;
        // Direction 0 moves one left and 1 moves one right, while any other value holds still;
        // each turn at x 40 or 440 fires pattern 20.
        e.x[slot] += direction == 0 ? -1 : (direction == 1 ? 1 : 0);
        if (direction == 0 && e.x[slot] <= 40) {
            direction = 1;
            FireVolley(run, slot, {20}, SoundId::Bullet);
        } else if (direction == 1 && e.x[slot] >= 440) {
            direction = 0;
            FireVolley(run, slot, {20}, SoundId::Bullet);
        }
    }
    ++e.age[slot];
}

// One entry fires when the age modulo 80 equals age_mod_80, from the fixed origin the entry names.
struct CornerVolley {
    std::int32_t age_mod_80;
    std::int32_t origin_x;
    std::int32_t origin_y;
    bool spread;  // pattern 24 twelve times with the Bullet sound; else pattern 25 once, silent
};
// Each spread from a corner is answered three frames later by a single pattern 25 from the
// opposite corner: a spread from (0, 0) at 7, then a single from (480, 480) at 10.
constexpr CornerVolley kCornerVolleys[] = {
    {7, 0, 0, true},      {10, 480, 480, false}, {27, 480, 0, true}, {30, 0, 480, false},
    {47, 480, 480, true}, {50, 0, 0, false},     {67, 0, 480, true}, {70, 480, 0, false},
};

void StepSecondForm(RunState& run, int slot) {
    EnemyTable& e = run.tables.enemies;
    DrawEnemy(run, slot, 9, 22, 137);
    const std::int32_t hp = e.hp[slot];
    // From 1200 to 2000 hp the second form adds patterns 27, 9 and 26 at ages 0, 40 and 60 of each
    // 100; the corner volleys below run at any hp.
    if (hp >= 1200 && hp <= 2000) {
        switch (e.age[slot] % 100) {
            case 0:
                FireVolley(run, slot, {27}, std::nullopt);
                break;
            case 40:
                FireVolley(run, slot, {9}, std::nullopt);
                break;
            case 60:
                FireVolley(run, slot, {26}, std::nullopt);
                break;
            default:
                break;
        }
    } else if (hp < 1000) {
        FormChange(run, slot, kThirdForm, 5000);
        e.x[slot] = 240;
        e.y[slot] = 40;
    }
    for (const CornerVolley& v : kCornerVolleys) {
        if (e.age[slot] % 80 != v.age_mod_80) {
            continue;
        }
        // The origin is written before the spawns that follow and keeps whatever value the last
        // matching entry left.
        run.tables.patterns.origin_x = v.origin_x;
        run.tables.patterns.origin_y = v.origin_y;
        if (v.spread) {
            for (int i = 0; i < 12; ++i) {
                SpawnBulletPattern(run, 24, slot);
            }
            run.sounds.Play(SoundId::Bullet);
        } else {
            SpawnBulletPattern(run, 25, slot);
        }
    }
    ++e.age[slot];
}

void StepThirdForm(RunState& run, int slot) {
    EnemyTable& e = run.tables.enemies;
    DrawEnemy(run, slot, 9, 22, 137);
    const std::int32_t age = e.age[slot];
    if (age == 15 || age == 30 || age == 45 || age == 60) {
        // Ages 15, 30, 45 and 60 spawn emitter types 64, 65, 66 and 67, because age / 15 - 1 runs
        // from 0 to 3.
        SpawnEnemy(run, kEmitterHp, kEmitterPos, kEmitterPos, 64 + (age / 15 - 1));
    }
    // On each update with hp from 10 to 999, except at age 60, this clears the boss's bullets,
    // spawns an explosion marker at its position and resets hp to kCountdownStartHp.
    if (age != 60 && e.hp[slot] >= 10 && e.hp[slot] < 1000) {
        ClearEnemyBullets(run, slot);
        SpawnEnemy(run, kExplosionStartHp, e.x[slot], e.y[slot], kExplosionMarker);
        e.hp[slot] = kCountdownStartHp;
    }
    if (age % 20 == 0) {
        // Runs on ages that are multiples of 20, age 0 included, and passes false where stage 3's
        // boss passes true.
        DeathCountdownStep(run, slot, false);
    }
    if (age % 16 == 0) {
        FireVolley(run, slot, {26}, SoundId::Laser);
    }
    ++e.age[slot];
}

// Emitters fire only while the stage is being played.
void StepEmitter(RunState& run, int slot, int every_20, int every_8) {
    EnemyTable& e = run.tables.enemies;
    if (run.stage.stage_won == kStagePlaying) {
        // A zero every_20 turns the pattern off; type 67 relies on this and fires only its every-8
        // volley.
        if (every_20 != 0 && e.age[slot] % 20 == 0) {
            SpawnBulletPattern(run, every_20, slot);
        }
        if (e.age[slot] % 8 == 0) {
            FireVolley(run, slot, {every_8}, SoundId::Bullet);
        }
    }
    // The age still advances after the stage has ended.
    ++e.age[slot];
}

void StepSlot(RunState& run, int slot) {
    switch (run.tables.enemies.type[slot]) {
        case kFirstForm:
            StepFirstForm(run, slot);
            break;
        case kSecondForm:
            StepSecondForm(run, slot);
            break;
        case kThirdForm:
            StepThirdForm(run, slot);
            break;
        case 64:
            StepEmitter(run, slot, 28, 31);
            break;
        case 65:
            StepEmitter(run, slot, 29, 33);
            break;
        case 66:
            StepEmitter(run, slot, 30, 34);
            break;
        case 67:
            StepEmitter(run, slot, 0, 32);
            break;
        default:
            break;
    }
}

}  // namespace

const StageRules& Stage5Rules() {
    // There is no script_events hook; the boss banner starts at frame 60, ahead of the boss spawn
    // at frame 240.
    static const StageRules rules{StepSlot, kScript, nullptr, 60};
    return rules;
}

}  // namespace telvo
