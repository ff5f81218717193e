/*
 * Turns file bytes or raw PCM into sounds at the output format. Decode checks the size bounds and
 * picks a decoder from the leading bytes, and DecodeSound passes on its status and reason.
 * LoadSoundFile reads the file, reports any failure by path and maps the read outcome to a
 * LoadStatus.
 */
#include "platform/audio/sound.h"

#include "audio/bytes.h"
#include "audio/compressed_decode.h"
#include "audio/pcm_stream.h"
#include "audio/wave_decode.h"
#include "platform/audio/output.h"
#include "platform/fs.h"

namespace platform::audio {
namespace {

bool ValidPcm(const PcmFormat& f) {
    // Raw PCM here is only 8-bit unsigned or 16-bit signed; other widths are refused as
    // undecodable.
    return ValidLayout(f.channels, f.sample_rate) &&
           (f.bits_per_sample == 8 || f.bits_per_sample == 16);
}

}  // namespace

double Sound::Seconds() const {
    // Sounds are stored at the output rate, so frames divided by kOutputRate give their length.
    return static_cast<double>(FrameCount()) / kOutputRate;
}

LoadStatus SoundFromPcm(const PcmFormat& format, std::span<const std::uint8_t> bytes,
                        SoundPtr* out) {
    if (!ValidPcm(format)) {
        return LoadStatus::kUndecodable;
    }
    const PcmLayout layout{format.bits_per_sample == 8 ? SampleCoding::kU8 : SampleCoding::kS16,
                           format.channels, format.sample_rate};
    return ResampleToOutput(layout, bytes, out).status;
}

namespace {

Decoded Decode(std::span<const std::uint8_t> file, SoundPtr* out) {
    // The overall bound is checked first, so even a RIFF file over it is refused before any
    // parsing.
    if (file.size() > kMaxSoundFileBytes) {
        return kOverFileBound;
    }
    // Every RIFF file is ours to read, whatever the back end.
    if (StartsWith(file, "RIFF")) {
        return DecodeWave(file, out);
    }
    // Files that are not RIFF must also meet the separate compressed-file bound before their
    // format is sniffed.
    if (file.size() > kMaxCompressedFileBytes) {
        return kOverCompressedFileBound;
    }
    // OGG and MP3 only: any other format (FLAC, MOD ...) is refused.
    if (IsOgg(file)) {
        return DecodeOggVorbis(file, out);
    }
    if (IsMp3(file)) {
        return DecodeMp3(file, out);
    }
    return kNotDecodable;
}

}  // namespace

LoadStatus DecodeSound(std::span<const std::uint8_t> file, SoundPtr* out, std::string_view* why) {
    const Decoded decoded = Decode(file, out);
    if (why != nullptr) {
        *why = decoded.why;
    }
    return decoded.status;
}

LoadStatus LoadSoundFile(std::string_view path, SoundPtr* out) {
    std::vector<std::uint8_t> bytes;
    const FileRead read = ReadDataFile(path, kMaxSoundFileBytes, &bytes);
    if (!read.ok()) {
        ReportNotLoaded(path, read.why);
        switch (read.outcome) {
            case FileRead::kMissing:
                return LoadStatus::kMissing;
            case FileRead::kTooLarge:
                return LoadStatus::kTooLarge;
            // Every other failed outcome counts as unreadable.
            default:
                return LoadStatus::kUnreadable;
        }
    }
    std::string_view why;
    const LoadStatus status = DecodeSound(bytes, out, &why);
    if (status != LoadStatus::kOk) {
        ReportNotLoaded(path, why);
    }
    return status;
}

}  // namespace platform::audio
