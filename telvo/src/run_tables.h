#pragma once
// The records one run of the Play scene shares: the player, the enemy slots, every enemy's bullet
// ring and the player's shot ring. All zero at program start; StartNewRun sets a run up and
// ResetRunTables clears it.
#include <array>
#include <cstdint>
#include <memory>

namespace telvo {

inline constexpr int kEnemySlots = 100;
inline constexpr int kBulletsPerEnemy = 1000;
inline constexpr int kShotSlots = 1000;

inline constexpr std::int32_t kZozi = 1;
inline constexpr std::int32_t kZadu = 2;
inline constexpr std::int32_t kDuded = 4;
inline constexpr std::int32_t kRez = 5;

struct PlayerState {
    std::int32_t running = 0;  // 1 once the stage runs: shooting, bombs and shots need it
    std::int32_t stage_frame = 0;
    std::int32_t stage = 0;  // 1, 2, 3 or 5
    std::int32_t bombs = 0;
    std::int32_t lives = 0;  // spare lives; -1 after the hit that ends the run
    std::int32_t armour_lost = 0;
    std::int32_t weapon_mode = 0;  // Zozi: fireball 0, rapid flame 1; Rez: vulcan 0, handgun 1
    std::int32_t character = 0;    // kZozi, kZadu, kDuded or kRez
    float y = 0;
    float x = 0;
    std::int32_t fireball_fuse = 0;
};

// hp: >= 1 alive; 65000..100000 a boss's death countdown; -4000..0 killed this frame;
// -5000..-5015 exploding; -5016 explosion over.
struct EnemyTable {
    template <typename T>
    using Column = std::array<T, kEnemySlots>;
    Column<std::int32_t> bullet_next{};  // next slot of the enemy's bullet ring
    Column<std::int32_t> type{};         // 0 empty, 63 explosion marker
    Column<std::int32_t> age{};
    Column<std::int32_t> y{};
    Column<std::int32_t> x{};
    Column<std::int32_t> hp{};
};
inline constexpr std::int32_t kExplosionMarker = 63;

// Row e is enemy slot e's ring. type: 0 free, 1..99 live, 100..115 a hit explosion.
struct EnemyBulletPool {
    template <typename T>
    using Rows = std::array<std::array<T, kBulletsPerEnemy>, kEnemySlots>;
    Rows<float> acc_y{};  // movement carried to the next frame, in (-1, 1)
    Rows<float> acc_x{};
    Rows<std::int32_t> y{};
    Rows<std::int32_t> x{};
    Rows<float> angle{};  // degrees, 0 right, 90 down, in [0, 360)
    Rows<std::int32_t> type{};

    void Clear();
};

// A new shot takes the slot at write_index whatever it holds; its accumulators stay.
struct PlayerShotRing {
    template <typename T>
    using Column = std::array<T, kShotSlots>;
    Column<std::int32_t> angle{};  // whole degrees
    Column<float> acc_y{};
    Column<float> acc_x{};
    Column<std::int32_t> y{};
    Column<std::int32_t> x{};
    Column<std::int32_t> type{};  // 0 free, a shot type, 100..109 a hit spark
    std::int32_t write_index = 0;
};

// Set by the enemies right before they fire the patterns that read them.
struct PatternParams {
    std::int32_t origin_x = 0;  // PatternOrigin, patterns 24 and 25; kept by ResetRunTables
    std::int32_t origin_y = 0;
    std::int32_t laser_column12 = 0;
    std::int32_t laser_column17 = 0;
    std::int32_t laser_column18 = 0;
    std::int32_t laser_column19 = 0;
    std::int32_t boss_sway_direction = 0;  // 0 or 1, pattern 20
};

struct WeaponState {
    std::int32_t fire_counter = 0;
    std::int32_t fireball_slot = 0;  // ring slot of the last fireball thrown
    std::int32_t burst_frame = 0;    // 0 none, 1..10 the burst animation's frame
    std::int32_t burst_anchor = 0;   // ring slot the burst is drawn at
};

// A record too large for the stack, held on the heap but copied by value.
template <typename T>
class HeapRecord {
  public:
    HeapRecord() : record_(std::make_unique<T>()) {}
    explicit HeapRecord(std::unique_ptr<T> record) : record_(std::move(record)) {}
    HeapRecord(const HeapRecord& other) : record_(std::make_unique<T>(*other.record_)) {}
    HeapRecord(HeapRecord&&) noexcept = default;
    HeapRecord& operator=(const HeapRecord& other) {
        *record_ = *other.record_;
        return *this;
    }
    HeapRecord& operator=(HeapRecord&&) noexcept = default;
    ~HeapRecord() = default;

    T* get() const { return record_.get(); }
    T* operator->() const { return record_.get(); }
    T& operator*() const { return *record_; }
    std::unique_ptr<T> Release() { return std::move(record_); }

  private:
    std::unique_ptr<T> record_;
};

struct RunTables {
    RunTables() = default;
    explicit RunTables(std::unique_ptr<EnemyBulletPool> pool) : enemy_bullets(std::move(pool)) {}

    PlayerState player;
    std::int32_t invulnerability = 0;  // InvulnerabilityCounter
    float player_speed = 0;            // pixels per frame
    // A bomb went off in this frame's trigger; its flash is due in the same frame.
    std::int32_t bomb_flash_due = 0;
    EnemyTable enemies;
    HeapRecord<EnemyBulletPool> enemy_bullets;  // 2.4 MB
    PlayerShotRing shots;
    PatternParams patterns;
    WeaponState weapons;

    std::int32_t background_scroll = 0;
    std::int32_t description_panel = 0;  // 0 hidden
    std::int32_t stage_cursor = 1;
    std::int32_t character_cursor = 1;
};

// Every record back to its start value, keeping the pool's memory and the pattern origin.
void ClearRunTables(RunTables& tables);
// What a new run starts from (the rest of StartNewRun is the scene change).
void SetUpRunTables(RunTables& tables);

}  // namespace telvo
