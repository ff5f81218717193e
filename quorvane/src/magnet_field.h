#pragma once
// The stage's fixed magnets: large ones (the goal pair and strong forces) and small ones
// (bumpers and weak forces), one design with its own strength, touch rule and drawing.
#include <cstdint>
#include <vector>

namespace quorvane {

class GameEngine;

enum Pole : std::uint8_t { kPoleN = 0, kPoleS = 1 };

class FixedMagnet {
  public:
    void Set(std::int32_t x, std::int32_t y, std::uint8_t pole) {
        x_ = x;
        y_ = y;
        pole_ = pole;
    }
    std::int32_t GetX() const { return x_; }
    std::int32_t GetY() const { return y_; }
    std::uint8_t GetPole() const { return pole_; }

  private:
    std::int32_t x_ = 0;
    std::int32_t y_ = 0;
    std::uint8_t pole_ = kPoleN;
};

// The pull or push of one magnet at (dx, dy) from the ball within range: strength over
// |dx| + |dy| times (dx, dy) / range times |range - dist|. Zero where the two lie on one point,
// which has no direction.
void MagnetForce(double strength, double range, double dx, double dy, double dist, double* fx,
                 double* fy);

class MagnetField {
  public:
    virtual ~MagnetField() = default;
    // Pushes (like poles) or pulls (opposite poles) the velocity for every magnet closer than
    // 100 pixels; returns how many acted.
    int ApplyForce(double x, double y, double* vx, double* vy, std::uint8_t ball_pole) const;
    void Draw(int camera_x, int camera_y) const;
    int Init(GameEngine* engine);
    void Add(std::int32_t x, std::int32_t y, std::uint8_t pole);
    void Clear() { magnets_.clear(); }
    const std::vector<FixedMagnet>& Magnets() const { return magnets_; }

  protected:
    MagnetField(double strength, int draw_offset, float draw_scale)
        : strength_(strength), draw_offset_(draw_offset), draw_scale_(draw_scale) {}
    // The first magnet within less than reach of (x, y) on both axes, or null.
    const FixedMagnet* Near(int x, int y, int reach) const;

  private:
    std::vector<FixedMagnet> magnets_;
    GameEngine* engine_ = nullptr;
    int texture_n_ = -1;
    int texture_s_ = -1;
    std::int32_t range_ = 100;
    double strength_;
    int draw_offset_;
    float draw_scale_;
};

class BigMagnetField final : public MagnetField {
  public:
    BigMagnetField() : MagnetField(4.0, 40, 2.0f) {}
    // 1 for an N magnet, 2 for an S magnet within 16 pixels on both axes, else 0.
    int Touch(int x, int y) const;
};

class SmallMagnetField final : public MagnetField {
  public:
    SmallMagnetField() : MagnetField(1.5, 8, 0.5f) {}
    bool Touch(int x, int y) const { return Near(x, y, 9) != nullptr; }
};

}  // namespace quorvane
