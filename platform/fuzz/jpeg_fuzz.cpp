// libFuzzer entry: the Jpeg decoder on arbitrary bytes must fail or succeed cleanly.
#include "decoder_fuzz.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    platform::fuzz::LimitPixels();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    return platform::fuzz::DecodeOrAbort(platform::image::DecodeJpeg, data, size);
}
