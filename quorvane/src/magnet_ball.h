#pragma once
// The ball: pulled or pushed by the player magnet and the stage's magnets, bounced by walls,
// gates and small magnets, killed by spikes or the Space key, cleared by touching a large N
// magnet and then a large S magnet.
#include <cstdint>

#include "magnet_field.h"

namespace quorvane {

class GameEngine;
class StageMap;

// What the ball asks of the player magnet: where it is, in map pixels.
class MagnetPosition {
  public:
    virtual ~MagnetPosition() = default;
    virtual void GetPosition(std::int32_t* x, std::int32_t* y) const = 0;
};

class MagnetBall {
  public:
    // keys and previous_keys: the scene's 256-byte keyboard states of this and the last update.
    int Init(GameEngine* engine, const StageMap* map, SmallMagnetField* small, BigMagnetField* big,
             const MagnetPosition* magnet, const std::uint8_t* keys,
             const std::uint8_t* previous_keys);
    // 0, or -1 when the ball has just started to die.
    int Update();
    int Move();
    int Collide();
    int Attract();
    int Repel();
    void Draw(int camera_x, int camera_y);
    void SetPosition(std::int32_t x, std::int32_t y);
    void GetPosition(std::int32_t* x, std::int32_t* y) const;
    void Respawn();
    void Reset();

    // State, for the scene and for tests.
    double x = 100.0, y = 100.0;
    double vx = 0.0, vy = 0.0;
    std::int32_t spawn_x = 0, spawn_y = 0;
    std::uint8_t pole = kPoleS;
    std::uint8_t touched_n = 0;
    std::uint8_t finished = 0;
    std::uint8_t dying = 0;
    std::uint8_t camera_on_ball = 1;
    std::uint8_t force_acted = 0;
    // The player magnet's position at the last Draw, which the speed limit aims along.
    std::int32_t drawn_magnet_x = 0, drawn_magnet_y = 0;

  private:
    void Push(double sign);
    // Bounce for the tile at a probe: stops the axis' speed at a StopWall.
    bool Bounces(double probe_x, double probe_y, double* speed) const;

    static constexpr std::int32_t kMagnetRange = 300;
    static constexpr double kMagnetStrength = 3.5;
    static constexpr double kFriction = 0.1;
    static constexpr double kSpeedLimit = 6.0;

    GameEngine* engine_ = nullptr;
    const StageMap* map_ = nullptr;
    SmallMagnetField* small_ = nullptr;
    BigMagnetField* big_ = nullptr;
    const MagnetPosition* magnet_ = nullptr;
    const std::uint8_t* keys_ = nullptr;
    const std::uint8_t* previous_keys_ = nullptr;
    int texture_n_ = -1;
    int texture_s_ = -1;
};

// What a map tile does to a ball of `pole` moving into it.
enum class BallContact { kPasses, kBounces, kStops, kKills };
BallContact BallContactWith(std::int32_t tile, std::uint8_t pole);

// The integer part of a coordinate, as a cast toward zero does (kept inside the int range).
std::int32_t Truncate(double value);
// The cell holding a map pixel coordinate: integer part, then division toward zero, so that
// -15 to 15 all fall in cell 0.
std::int32_t CellOf(double value);

}  // namespace quorvane
