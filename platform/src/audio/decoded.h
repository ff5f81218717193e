/*
 * Pairs a load status with fixed text naming the rule that refused a file, and defines one
 * constant per outcome so that a decoder returns its whole answer as one value. Callers test ok()
 * or compare against a LoadStatus, and the why text goes into the failure line.
 */
#pragma once
// A decoder's answer: the status, and for a refusal the words that say which rule refused the
// file, as the failure line shows them ("too large: longer than 10 minutes").
#include <string_view>

#include "platform/audio/sound.h"

namespace platform::audio {

struct Decoded {
    LoadStatus status = LoadStatus::kOk;
    // Every constant below points at a string literal, so the view stays valid for the life of the
    // program; kLoaded leaves it empty.
    std::string_view why;  // static text; empty when loaded

    bool ok() const { return status == LoadStatus::kOk; }
    // Compares the status only, so kLongerThanLimit == LoadStatus::kTooLarge holds whatever its
    // words say.
    friend bool operator==(const Decoded& d, LoadStatus s) { return d.status == s; }
};

// Default members: status kOk and no words, the answer of a successful decode.
inline constexpr Decoded kLoaded{};
// The general undecodable answer; the constants after it share its status and add the particular
// reason after a colon.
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
inline constexpr Decoded kOverWorkBudget{
    LoadStatus::kTooLarge, "too large: more decoding work than 10 minutes of 8 channels at 48 kHz"};
// The Vorbis bounds (vorbis_setup.h, vorbis_chain.h), each with its own words.
inline constexpr Decoded kBookOverBound{LoadStatus::kTooLarge,
                                        "too large: a Vorbis codebook of more than 65536 entries"};
// Each Vorbis bound has its own constant so the failure line names the table that passed it; all
// of them share kTooLarge.
inline constexpr Decoded kBooksOverBound{
    LoadStatus::kTooLarge, "too large: Vorbis codebooks of more than 262144 entries in all"};
inline constexpr Decoded kLookupsOverBound{
    LoadStatus::kTooLarge, "too large: Vorbis codebook lookups of more than 1048576 values"};
inline constexpr Decoded kResidueMapsOverBound{
    LoadStatus::kTooLarge, "too large: Vorbis partition maps of more than 65536 values"};
inline constexpr Decoded kCouplingsOverBound{
    LoadStatus::kTooLarge, "too large: a Vorbis mapping coupling more pairs than its channels"};
inline constexpr Decoded kCommentsOverBound{LoadStatus::kTooLarge,
                                            "too large: more than 4096 Vorbis comments"};
inline constexpr Decoded kCommentBytesOverBound{
    LoadStatus::kTooLarge, "too large: Vorbis comments of more than 4194304 bytes"};
inline constexpr Decoded kLinksOverBound{LoadStatus::kTooLarge,
                                         "too large: a chain of more than 64 Vorbis links"};

}  // namespace platform::audio
