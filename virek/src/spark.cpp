/*
 * Spark keeps a list of bursts that all draw through one ColorQuad, which Attach sets up with the
 * device. SpawnColored gives a new burst count particles that start at one point and each fly off
 * in a random direction, then appends it. Update moves every burst one step and erases each one
 * whose life has run out. Draw stamps each particle as a square whose size and colour scale with
 * the burst's remaining life. Bursts hold a raw pointer to the Spark's quad and are owned by the
 * Spark, so none outlives it.
 */
#include "spark.h"

#include <cmath>

#include "framework/random_range.h"
#include "platform/crt.h"

namespace virek {
namespace {

constexpr float kTwoPi = 6.2831855f;
constexpr float kOneThirtieth = 0.033333335f;
constexpr float kSizePerLife = 0.53333336f;  // 16 / 30
constexpr float kHalfSizePerLife = 0.26666668f;

}  // namespace

SparkBurst::SparkBurst(framework::ColorQuad* quad, std::int32_t red, std::int32_t green,
                       std::int32_t blue)
    : quad_(quad), red_(red), green_(green), blue_(blue) {}

// Positions move before life drops. A burst returns 1 on the update that takes its life from 1 to
// 0, so its thirtieth update removes it and it is drawn with lives 30 down to 1 at most.
int SparkBurst::Update() {
    for (SparkParticle& p : particles_) {
        p.x += p.vx;
        p.y += p.vy;
    }
    --life_;
    if (life_ <= 0) {
        life_ = 0;
        return 1;
    }
    return 0;
}

// At life 30 a particle is a 16 x 16 square in the full colour. At life 15 it is 8 x 8, still
// centred on the particle, and red 255 is drawn as 127.
void SparkBurst::Draw() {
    const float life = static_cast<float>(life_);
    const float size = life * kSizePerLife;
    const float half = life * kHalfSizePerLife;
    for (const SparkParticle& p : particles_) {
        quad_->SetColor(
            static_cast<std::int32_t>(static_cast<float>(life_ * red_) * kOneThirtieth),
            static_cast<std::int32_t>(static_cast<float>(life_ * green_) * kOneThirtieth),
            static_cast<std::int32_t>(static_cast<float>(life_ * blue_) * kOneThirtieth));
        quad_->Draw(static_cast<float>(p.x - half), static_cast<float>(p.y - half), 0.0f, size,
                    size);
    }
}

void Spark::Attach(platform::gfx::Device* device) {
    quad_.Init(device);
}

int Spark::SpawnColored(double x, double y, std::int32_t red, std::int32_t green, std::int32_t blue,
                        double speed, double count) {
    auto burst = std::make_unique<SparkBurst>(&quad_, red, green, blue);
    // Count and speed are truncated: a count of 2.9 makes 2 particles, and a negative count makes
    // none.
    const int n = static_cast<int>(count);
    int m = static_cast<int>(speed);
    if (m < 1) {
        m = 1;  // a speed below 1 would divide by zero; such particles stand still
    }
    for (int i = 0; i < n; ++i) {
        const float a = framework::RandomRange(0.0f, kTwoPi);
        SparkParticle p;
        p.x = x;
        p.y = y;
        // Each axis takes its own rand() % m, an integer from 0 to m - 1. With speed 8, vx and vy
        // therefore scale the direction by independent factors of up to 7.
        p.vx = static_cast<double>(platform::crt::rand() % m) * std::cos(static_cast<double>(a));
        p.vy = static_cast<double>(platform::crt::rand() % m) * std::sin(static_cast<double>(a));
        burst->AddParticle(p);
    }
    bursts_.push_back(std::move(burst));
    // The returned count already includes the burst just added.
    return static_cast<int>(bursts_.size());
}

int Spark::Spawn(double x, double y, double speed, double count) {
    return SpawnColored(x, y, 255, 128, 32, speed, count);
}

int SpawnFirework(Spark& sparks, double count) {
    const float x = framework::RandomRange(0, 640);
    const float y = framework::RandomRange(0, 480);
    const auto red = static_cast<std::int32_t>(framework::RandomRange(0, 255));
    const auto green = static_cast<std::int32_t>(framework::RandomRange(0, 255));
    const auto blue = static_cast<std::int32_t>(framework::RandomRange(0, 255));
    return sparks.SpawnColored(x, y, red, green, blue, 8, count);
}

int Spark::Update() {
    for (auto it = bursts_.begin(); it != bursts_.end();) {
        if ((*it)->Update() != 0) {
            // erase hands back the following burst, so removing one does not skip its neighbour.
            it = bursts_.erase(it);
        } else {
            ++it;
        }
    }
    return 0;
}

int Spark::Draw() {
    for (const auto& burst : bursts_) {
        burst->Draw();
    }
    return 0;
}

int Spark::Clear() {
    bursts_.clear();
    return 0;
}

}  // namespace virek
