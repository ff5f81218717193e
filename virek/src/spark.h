#pragma once
// Particle bursts: squares that fly straight out from a point and shrink and darken over 30
// updates. The caller picks the blend preset (the game draws them additively).
#include <cstdint>
#include <list>
#include <memory>
#include <vector>

#include "framework/color_quad.h"
#include "platform/gfx/device.h"

namespace virek {

struct SparkParticle {
    double x = 0.0;
    double y = 0.0;
    double vx = 0.0;
    double vy = 0.0;
};

class SparkBurst {
  public:
    static constexpr std::int32_t kLifeSteps = 30;

    SparkBurst(framework::ColorQuad* quad, std::int32_t red, std::int32_t green, std::int32_t blue);
    virtual ~SparkBurst() = default;

    // Moves every particle and counts the life down; 1 once the burst is finished.
    virtual int Update();
    virtual void Draw();

    void AddParticle(const SparkParticle& particle) { particles_.push_back(particle); }
    const std::vector<SparkParticle>& Particles() const { return particles_; }
    std::int32_t Life() const { return life_; }
    std::int32_t Red() const { return red_; }
    std::int32_t Green() const { return green_; }
    std::int32_t Blue() const { return blue_; }

  private:
    std::vector<SparkParticle> particles_;
    framework::ColorQuad* quad_;
    std::int32_t life_ = kLifeSteps;
    std::int32_t red_;
    std::int32_t green_;
    std::int32_t blue_;
};

class Spark {
  public:
    virtual ~Spark() = default;

    virtual void Attach(platform::gfx::Device* device);
    // A burst in the given colour; returns the new number of bursts.
    virtual int SpawnColored(double x, double y, std::int32_t red, std::int32_t green,
                             std::int32_t blue, double speed, double count);
    // A burst in the fixed orange (255, 128, 32).
    virtual int Spawn(double x, double y, double speed, double count);
    virtual int Update();
    virtual int Draw();
    virtual int Clear();

    int BurstCount() const { return static_cast<int>(bursts_.size()); }
    const std::list<std::unique_ptr<SparkBurst>>& Bursts() const { return bursts_; }

  private:
    framework::ColorQuad quad_;
    std::list<std::unique_ptr<SparkBurst>> bursts_;  // spawn order
};

// A firework of the title and result screens: a burst of speed 8 at a random point of the
// screen in a random colour (drawn in that order).
int SpawnFirework(Spark& sparks, double count);

}  // namespace virek
