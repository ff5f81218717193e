#pragma once
// The ranking screen's fades: in from the background colour, a click, out again to the title.

namespace tirowan {

class RankingFade {
  public:
    void Enter() {
        fade_ = 255;
        leaving_ = false;
    }
    // One step; true when the fade-out is over and the title is to take over.
    bool Update(bool left_down);
    // Alpha of the background-coloured quad over the table.
    int OverlayAlpha() const { return leaving_ ? 255 - fade_ : fade_; }

    int fade() const { return fade_; }
    bool leaving() const { return leaving_; }

  private:
    int fade_ = 255;
    bool leaving_ = false;
};

}  // namespace tirowan
