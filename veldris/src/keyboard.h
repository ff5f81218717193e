#pragma once
// A snapshot of the 256 key states; a key is down while bit 7 of its byte is set.
#include <array>
#include <cstdint>

#include "disposable.h"

namespace veldris {

class Keyboard : public Disposable {
  public:
    int Destroy() override;
    virtual int Clear();
    virtual int Read();
    virtual int IsDown(int virtual_key) const;

  private:
    std::array<std::uint8_t, 256> state_{};
};

}  // namespace veldris
