/*
 * Encodes caller-supplied float samples into a complete Ogg Vorbis file in memory using
 * libvorbisenc and libogg. The three header packets go first and are flushed onto their own pages.
 * Audio is then fed in pieces of 1024 frames, and each finished block is analysed and turned into
 * packets that are paged out as pages fill. An empty input is signalled at the end, and a last
 * flush writes the final partial page.
 */
#pragma once
// Real encoder output for the tests: PCM encoded by libvorbisenc (VBR) into an Ogg Vorbis file.
#include <ogg/ogg.h>
#include <vorbis/vorbisenc.h>

#include <cmath>
#include <cstdint>
#include <functional>
#include <vector>

namespace audio_test {

// `frames` frames whose samples `sample(frame, channel)` gives (-1 to 1).
inline std::vector<std::uint8_t> EncodeVorbis(int channels, int rate, long frames, float quality,
                                              const std::function<float(long, int)>& sample) {
    // Stays empty when the encoder refuses the channels, rate or quality, so a caller can test for
    // that.
    std::vector<std::uint8_t> out;
    vorbis_info vi;
    vorbis_info_init(&vi);
    if (vorbis_encode_init_vbr(&vi, channels, rate, quality) != 0) {
        vorbis_info_clear(&vi);
        return out;
    }
    vorbis_comment vc;
    vorbis_comment_init(&vc);
    vorbis_dsp_state vd;
    vorbis_block vb;
    vorbis_analysis_init(&vd, &vi);
    vorbis_block_init(&vd, &vb);
    ogg_stream_state os;
    ogg_stream_init(&os, 1);
    // With flush, even a partly filled page is written out; otherwise only pages libogg considers
    // full are written.
    const auto write_pages = [&](bool flush) {
        ogg_page og;
        while ((flush ? ogg_stream_flush(&os, &og) : ogg_stream_pageout(&os, &og)) != 0) {
            out.insert(out.end(), og.header, og.header + og.header_len);
            out.insert(out.end(), og.body, og.body + og.body_len);
        }
    };
    ogg_packet id;
    ogg_packet comment;
    ogg_packet setup;
    vorbis_analysis_headerout(&vd, &vc, &id, &comment, &setup);
    ogg_stream_packetin(&os, &id);
    ogg_stream_packetin(&os, &comment);
    ogg_stream_packetin(&os, &setup);
    // Flushing here makes the audio packets start on a fresh page, after all the headers.
    write_pages(true);
    // Example: 2500 frames are fed as 1024, 1024 and 452, and the next pass gets n = -572.
    constexpr long kPiece = 1024;
    for (long at = 0;; at += kPiece) {
        const long n = std::min(kPiece, frames - at);
        if (n <= 0) {
            // Writing zero frames marks the end of the input, so the encoder releases its last
            // blocks, which are drained below before the loop breaks.
            vorbis_analysis_wrote(&vd, 0);
        } else {
            float** buffer = vorbis_analysis_buffer(&vd, static_cast<int>(n));
            for (long i = 0; i < n; ++i) {
                for (int c = 0; c < channels; ++c) {
                    buffer[c][i] = sample(at + i, c);
                }
            }
            vorbis_analysis_wrote(&vd, static_cast<int>(n));
        }
        while (vorbis_analysis_blockout(&vd, &vb) == 1) {
            vorbis_analysis(&vb, nullptr);
            vorbis_bitrate_addblock(&vb);
            ogg_packet op;
            while (vorbis_bitrate_flushpacket(&vd, &op) != 0) {
                ogg_stream_packetin(&os, &op);
                write_pages(false);
            }
        }
        if (n <= 0) {
            break;
        }
    }
    // Writes out whatever packets the last partial page still holds.
    write_pages(true);
    ogg_stream_clear(&os);
    vorbis_block_clear(&vb);
    vorbis_dsp_clear(&vd);
    vorbis_comment_clear(&vc);
    vorbis_info_clear(&vi);
    return out;
}

// `seconds` of a `hz` sine at `amplitude` of full scale on every channel.
inline std::vector<std::uint8_t> EncodeVorbisTone(int channels, int rate, double seconds,
                                                  float quality, double hz = 440,
                                                  double amplitude = 0.25) {
    // The frame count is truncated, and the channel argument is ignored, so every channel carries
    // the same tone.
    return EncodeVorbis(
        channels, rate, static_cast<long>(seconds * rate), quality, [&](long frame, int) {
            return static_cast<float>(amplitude * std::sin(2 * 3.141592653589793 * hz *
                                                           static_cast<double>(frame) / rate));
        });
}

}  // namespace audio_test
