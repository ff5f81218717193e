#pragma once
// The title screen's rules: sixteen drifting enemies, the START / RANKING / EXIT menu, the
// introduction question and the fade-out. Pure state; TitleScene feeds it the pointer and
// draws it.

namespace tirowan {

struct Drifter {
    double x = 0.0;
    double y = 0.0;
    double vx = 0.0;
    double vy = 0.0;
};

class TitleMenu {
  public:
    enum State { kMainMenu = 0, kQuestion = 1, kFadingOut = 2 };
    enum Outcome { kStay, kQuit, kOpenRanking, kOpenIntro, kStartRound };
    static constexpr int kDrifterCount = 16;

    // Step counter 0, the drifters scattered at random, the main menu.
    void Enter();
    // One step with the pointer in client coordinates and the left button's state.
    Outcome Update(int mouse_x, int mouse_y, bool left_down);

    int state() const { return state_; }
    int selection() const { return selection_; }
    int fade() const { return fade_; }
    int step() const { return step_; }
    const Drifter& drifter(int i) const { return drifters_[i]; }
    Drifter& drifter(int i) { return drifters_[i]; }

  private:
    int step_ = 0;
    Drifter drifters_[kDrifterCount];
    int state_ = kMainMenu;
    int selection_ = 0;
    int fade_ = 0;
};

}  // namespace tirowan
