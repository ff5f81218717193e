#pragma once
// The introduction's rules: three pages, each fading in and turned by a click once it is at
// least half visible; the third page's click starts a round.

namespace tirowan {

class IntroPages {
  public:
    static constexpr int kPageCount = 3;

    void Enter() {
        page_ = 1;
        fade_ = 0;
    }
    // One step; true when the last page was clicked and a round is to start.
    bool Update(bool left_down);

    int page() const { return page_; }
    int fade() const { return fade_; }

  private:
    int page_ = 1;
    int fade_ = 0;
};

}  // namespace tirowan
