#pragma once
// A decoder's answer: the status, and for a refusal the words that say which rule refused the
// file, as the failure line shows them ("too large: longer than 10 minutes").
#include <string_view>

#include "platform/audio/sound.h"

namespace platform::audio {

struct Decoded {
    LoadStatus status = LoadStatus::kOk;
    std::string_view why;  // static text; empty when loaded

    bool ok() const { return status == LoadStatus::kOk; }
    friend bool operator==(const Decoded& d, LoadStatus status) { return d.status == status; }
};

inline constexpr Decoded kLoaded{};
inline constexpr Decoded kNotDecodable{LoadStatus::kUndecodable, "not a sound it can decode"};
inline constexpr Decoded kUnreadCoding{
    LoadStatus::kUndecodable, "not a sound it can decode: a sample coding it does not read"};
inline constexpr Decoded kOutsideLayouts{
    LoadStatus::kUndecodable,
    "not a sound it can decode: outside 1 to 8 channels at 1000 to 192000 Hz"};
inline constexpr Decoded kNoAudio{LoadStatus::kUndecodable,
                                  "not a sound it can decode: headers and no audio"};
inline constexpr Decoded kConversionFailed{
    LoadStatus::kUndecodable, "not a sound it can decode: its conversion to the output failed"};
inline constexpr Decoded kOverFileBound{LoadStatus::kTooLarge, "too large: over 67108864 bytes"};
inline constexpr Decoded kOverCompressedFileBound{
    LoadStatus::kTooLarge, "too large: a compressed sound over 16777216 bytes"};
inline constexpr Decoded kLongerThanLimit{LoadStatus::kTooLarge,
                                          "too large: longer than 10 minutes"};
inline constexpr Decoded kOverWorkBudget{LoadStatus::kTooLarge,
                                         "too large: more decoding work than the budget"};
inline constexpr Decoded kSetupOverBounds{LoadStatus::kTooLarge,
                                          "too large: its Vorbis set-up passes a bound"};

}  // namespace platform::audio
