/*
 * Runs the real RunProgram on a headless host. The constructor makes the host current with no
 * device faults, a fixed calendar time and a fixed rand seed. Run counts frames through the loop's
 * observer, and the destructor detaches the host before freeing it.
 */
#include "platform/crt.h"
#include "platform/gfx/device.h"
#include "program_harness.h"
#include "win_main.h"

namespace tavulora::testing {

ProgramRun::ProgramRun() : host_(std::make_unique<platform::HeadlessHost>()) {
    platform::gfx::SetDeviceFaults({});
    platform::SetCurrentHost(host_.get());
    host_->SetCalendarTime(kCalendarTime);
    platform::crt::srand(1);
}

ProgramRun::~ProgramRun() {
    platform::SetCurrentHost(nullptr);
    host_.reset();
}

int ProgramRun::Run(int frames, const Hook& hook) {
    int count = 0;
    RunProgram(platform::ProgramInstance(), g_, [&](Globals& g) {
        ++count;
        if (hook && !hook(g, count)) {
            return false;
        }
        // Returns false once count reaches frames, so Run(3) runs exactly three frames.
        return count < frames;
    });
    return count;
}

std::uint32_t ProgramRun::Pixel(int x, int y) const {
    return host_->LastFrame().Pixel(x, y) & 0xFFFFFFu;
}

}  // namespace tavulora::testing
