#pragma once
// A sound test on the headless host with the silent output, closed again when the test ends.
#include <gtest/gtest.h>

#include "platform/audio/output.h"
#include "platform/headless_host.h"
#include "platform/host.h"

namespace audio_test {

class SilentOutput : public ::testing::Test {
  protected:
    void SetUp() override {
        platform::SetCurrentHost(&host_);
        platform::audio::SelectBackend(platform::audio::Backend::kSilent);
    }
    void TearDown() override {
        platform::audio::CloseOutput();
        platform::SetCurrentHost(nullptr);
    }
    platform::HeadlessHost host_;
};

}  // namespace audio_test
