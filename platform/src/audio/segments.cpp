/*
 * Loads sounds as segments and plays one downloaded segment through a single voice. A segment's
 * repeats are either laid out as copies in one sound or, when there are too many, played as a
 * loop.
 */
#include "platform/audio/segments.h"

#include <filesystem>

namespace platform::audio {
namespace {

// Repeats beyond this are played as a loop.
constexpr std::uint32_t kMaxLaidOutRepeats = 64;

SoundPtr LayOut(const SoundPtr& sound, std::uint32_t repeats) {
    // No repeats, or more than 64, use the sound itself; otherwise repeats + 1 copies are joined,
    // so repeats 2 gives three copies in a row.
    if (repeats == 0 || repeats > kMaxLaidOutRepeats) {
        return sound;
    }
    const auto one = sound->Samples();
    std::vector<std::int16_t> samples;
    samples.reserve(one.size() * (repeats + 1));
    for (std::uint32_t i = 0; i <= repeats; ++i) {
        samples.insert(samples.end(), one.begin(), one.end());
    }
    return std::make_shared<const Sound>(std::move(samples));
}

}  // namespace

HResult Segment::SetRepeats(std::uint32_t repeats) {
    repeats_ = repeats;
    return kSOk;
}

HResult Loader::SetSearchDirectory(std::string_view directory) {
    std::error_code error;
    // The error_code form reports a missing or unreadable directory as false instead of throwing.
    if (directory.empty() || !std::filesystem::is_directory(directory, error)) {
        return kEInvalidArg;
    }
    directory_ = directory;
    return kSOk;
}

HResult Loader::LoadSegment(std::string_view file_name, SegmentPtr* out) {
    *out = nullptr;
    const std::filesystem::path name(file_name);
    // Relative names are taken under the search directory once one is set; absolute names are used
    // as given.
    const std::filesystem::path path =
        name.is_absolute() || directory_.empty() ? name : std::filesystem::path(directory_) / name;
    SoundPtr sound;
    if (LoadSoundFile(path.string(), &sound) != LoadStatus::kOk) {
        return kEFail;
    }
    *out = std::make_shared<Segment>(std::move(sound));
    return kSOk;
}

HResult Performance::InitAudio(AudioPathType /*path_type*/, int channels) {
    if (channels <= 0) {
        return kEInvalidArg;
    }
    initialised_ = true;
    return kSOk;
}

HResult Performance::Download(const SegmentPtr& segment) {
    if (!initialised_ || !segment) {
        return kEFail;
    }
    downloaded_ = segment;
    return kSOk;
}

HResult Performance::PlaySegment(const SegmentPtr& segment) {
    if (!initialised_ || !segment || segment != downloaded_) {
        return kEFail;
    }
    const std::uint32_t repeats = segment->Repeats();
    // The voice is rebuilt only when the sound or the repeats changed; assigning it stops the
    // voice that was playing before.
    if (segment->Sound() != source_ || repeats != source_repeats_) {
        voice_ = Voice(LayOut(segment->Sound(), repeats));
        source_ = segment->Sound();
        source_repeats_ = repeats;
    }
    voice_.Rewind();
    // Beyond kMaxLaidOutRepeats the sound was not laid out, so it loops instead.
    voice_.Play(repeats > kMaxLaidOutRepeats);
    return kSOk;
}

HResult Performance::Stop() {
    voice_.Stop();
    return kSOk;
}

bool Performance::IsPlaying() const {
    return voice_.Playing();
}

}  // namespace platform::audio
