#pragma once
// The battle: the ship over a scrolling grid, steered by the arrows and firing pairs of
// lasers, against the thirty waves; the kill count in the top-left corner. It ends in the
// first pass after the last wave time (result) or on Escape after 1000 ms (title).
#include <cstdint>

#include "battle_manager.h"
#include "enemy_spawner.h"
#include "keyboard.h"
#include "model_list.h"
#include "object_manager.h"
#include "platform/gfx/sprite.h"
#include "player_ship.h"
#include "scene_state.h"
#include "timer.h"

namespace veldris {

class BattleState : public SceneState {
  public:
    int Destroy() override;
    int Init() override;
    int Update() override;
    int Draw() override;
    int GetState() override;
    SceneState* Next() override;
    virtual int DrawReticle();
    virtual int DrawDigit(int x, int y, int digit);
    virtual int DrawScore();
    virtual int DrawGrid();
    virtual int PatternA(float wave_time, float now);
    virtual int PatternB(float wave_time, float now);
    virtual int PatternC(float wave_time, float now);
    virtual int PatternD(float wave_time, float now);
    virtual int RunWaveSchedule(std::int32_t now_ms);

    // What the battle holds, for the program's tests.
    const ObjectManager* Objects() const { return objects_; }
    const BattleManager* Battle() const { return battle_; }
    PlayerShip* Ship() const { return ship_; }
    std::int32_t LastSpawnTime() const { return last_spawn_time_; }
    std::int32_t Clock() const { return timer_->SinceStart(); }

  private:
    ~BattleState() override = default;
    void FireLaser(float sign);

    Keyboard* keyboard_ = nullptr;
    platform::gfx::Light light_;
    Timer* timer_ = nullptr;
    ObjectManager* objects_ = nullptr;
    BattleManager* battle_ = nullptr;
    EnemySpawner* spawner_ = nullptr;
    platform::gfx::SpriteBatch* sprite_ = nullptr;
    platform::gfx::Texture* background_ = nullptr;
    platform::gfx::Texture* digits_ = nullptr;
    platform::gfx::Texture* banner_ = nullptr;
    std::int32_t last_spawn_time_ = 0;
    XMesh* enemy_mesh_ = nullptr;
    ModelList* models_ = nullptr;
    platform::gfx::Material grid_material_;
    platform::gfx::Material reticle_material_;
    PlayerShip* ship_ = nullptr;
    XMesh* laser_mesh_ = nullptr;
    std::int32_t last_fire_time_ = 0;
    std::int32_t state_ = 0;  // 0 playing, 1 to the result, 2 to the title
};

}  // namespace veldris
