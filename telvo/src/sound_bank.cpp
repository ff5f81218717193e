/*
 * Loads and plays the game's eleven sound effects. Each sound has its own performance and segment,
 * and all segments come from one shared loader. Load fills entries_ by table position while Play
 * and the other accessors index by SoundId, so kSoundFiles must stay in enum order, as it is now.
 * Only a step for MenuMove or Start can make Load fail.
 */
#include "sound_bank.h"

#include <string>

namespace telvo {

using platform::audio::AudioPathType;

const std::array<SoundFile, kSoundCount> kSoundFiles = {{
    {SoundId::MenuMove, "menu03.wav", AudioPathType::kDynamicStereo},
    {SoundId::Start, "start.wav", AudioPathType::kSharedStereoPlusReverb},
    {SoundId::Boss, "WAV_Boss.wav", AudioPathType::kDynamicStereo},
    {SoundId::Bullet, "WAV_Bullet00.wav", AudioPathType::kDynamicStereo},
    {SoundId::Laser, "WAV_Laser01.wav", AudioPathType::kDynamicStereo},
    {SoundId::Halberd, "WAV_Halberd.wav", AudioPathType::kDynamicStereo},
    {SoundId::Hit, "WAV_Hit.wav", AudioPathType::kDynamicStereo},
    {SoundId::Katana, "WAV_Katana.wav", AudioPathType::kDynamicStereo},
    {SoundId::Explosion, "WAV_Machine00.wav", AudioPathType::kDynamicStereo},
    {SoundId::Bomb, "WAV_Machine01.wav", AudioPathType::kDynamicStereo},
    {SoundId::Spear, "WAV_Spear.wav", AudioPathType::kDynamicStereo},
}};

int SoundBank::Load(std::string_view current_directory) {
    constexpr int kPerformanceChannels = 64;
    for (std::size_t i = 0; i < kSoundFiles.size(); ++i) {
        const SoundFile& sound = kSoundFiles[i];
        Entry& entry = entries_[i];
        // Only the first two sounds have their steps checked.
        const bool checked = sound.id == SoundId::MenuMove || sound.id == SoundId::Start;
        // For the nine unchecked sounds a failed step is ignored and the later steps still run.
        if (platform::Failed(entry.performance.InitAudio(sound.path, kPerformanceChannels)) &&
            checked) {
            return 0;
        }
        // A 260-character buffer holds at most 259 characters and the terminator.
        if (checked &&
            (current_directory.empty() || current_directory.size() >= kMaxDirectoryLength)) {
            return 0;
        }
        if (platform::Failed(loader_.SetSearchDirectory(current_directory)) && checked) {
            return 0;
        }
        platform::audio::SegmentPtr segment;
        if (platform::Failed(loader_.LoadSegment(sound.file, &segment)) && checked) {
            return 0;
        }
        entry.segment = segment;
        if (platform::Failed(entry.performance.Download(segment)) && checked) {
            return 0;
        }
    }
    // Reaching this loop means both checked segments loaded. Dereferencing them is valid, and they
    // are set to play once without repeats.
    for (const SoundId id : {SoundId::MenuMove, SoundId::Start}) {
        entries_[static_cast<std::size_t>(id)].segment->SetRepeats(0);
    }
    return 1;
}

void SoundBank::Play(SoundId id) {
    Entry& entry = entries_[static_cast<std::size_t>(id)];
    // The count goes up before playing, so Starts also counts sounds that did not load.
    ++starts_[static_cast<std::size_t>(id)];
    entry.performance.PlaySegment(entry.segment);  // kEFail, silent, for a missing sound
}

void SoundBank::Release() {
    for (Entry& entry : entries_) {
        // Assigning a default Entry drops the performance and the segment. The loader and the
        // start counts stay.
        entry = Entry{};
    }
}

bool SoundBank::IsPlaying(SoundId id) const {
    return entries_[static_cast<std::size_t>(id)].performance.IsPlaying();
}

bool SoundBank::HasSegment(SoundId id) const {
    return entries_[static_cast<std::size_t>(id)].segment != nullptr;
}

}  // namespace telvo
