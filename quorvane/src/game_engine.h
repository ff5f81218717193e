#pragma once
// The one object through which the game reaches graphics and time: textures by list position,
// sprites drawn one by one through the utility library's sprite renderer, text through its font
// object, and a stopwatch. Every service is safe without a device: draws do nothing, loads
// return -1.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine_music.h"
#include "engine_sound.h"
#include "launch_settings.h"
#include "platform/gfx/device.h"
#include "platform/gfx/font_object.h"
#include "platform/gfx/sprite8.h"
#include "platform/window.h"
#include "score_exchange.h"
#include "score_file.h"

namespace quorvane {

struct EngineTexture {
    platform::gfx::Texture* texture = nullptr;  // null after a failed load
    std::int32_t width = 0;
    std::int32_t height = 0;
    float tint[4] = {1.0f, 1.0f, 1.0f, 1.0f};  // red, green, blue, alpha
    std::int32_t centre_x = 0;
    std::int32_t centre_y = 0;
};

class GameEngine {
  public:
    GameEngine();
    ~GameEngine();
    GameEngine(const GameEngine&) = delete;
    GameEngine& operator=(const GameEngine&) = delete;

    int InitDirect3D(platform::WindowHandle window, int full_screen, int width, int height,
                     const LaunchSettings& settings);
    int SetSettings(const LaunchSettings& settings);
    int Idle() { return 0; }
    int BeginScene();
    int EndScene();
    int SetColourKey(std::uint8_t enabled, int red, int green, int blue);
    int SetClearColour(int red, int green, int blue);
    int SetGlobalTint(float red, float green, float blue, float alpha);
    int LoadTexture(const std::string& path);
    int SetTextureTint(int texture, float red, float green, float blue, float alpha);
    int SetTextureCentre(int texture, std::uint8_t use_given, int x, int y);
    int DrawQuad(int x, int y, int height, int width, int texture);
    // Note the order: height before width; 0 stands for the rest of the texture.
    int DrawSprite(int x, int y, int source_x, int source_y, int height, int width, float scale_x,
                   float scale_y, int angle, int texture);
    int DrawText(const std::string& text, int x, int y);
    // face null: "ＭＳ Ｐ明朝".
    int SetFont(const char* face, int height);
    int SetTextColour(int red, int green, int blue, int alpha);
    int Clear();
    int StartStopWatch();
    double GetElapsedSeconds() const;

    // Sound, music, score file and score exchange: services the game itself never calls.
    int InitDirectSound(platform::WindowHandle window) { return sound_.InitDirectSound(window); }
    int LoadWave2D(const std::string& path) { return sound_.LoadWave2D(path); }
    int LoadWave3D(const std::string& path) { return sound_.LoadWave3D(path); }
    int PlayWave(int sound, float x, float z, int volume, int mode) {
        return sound_.PlayWave(sound, x, z, volume, mode);
    }
    int PlayWaveCopy(int sound, float x, float z, int volume, int mode) {
        return sound_.PlayWaveCopy(sound, x, z, volume, mode);
    }
    int LoadMusic(const std::string& path) { return music_.LoadMusic(path); }
    int PlayMusic(int music, int mode) { return music_.PlayMusic(music, mode); }
    int SetMusicRate(int music, double rate) { return music_.SetMusicRate(music, rate); }
    int ClearMusicList() { return music_.ClearMusicList(); }
    int WriteScore(int score, const std::string& key, int higher_is_better) {
        return quorvane::WriteScore(settings_, score, key, higher_is_better);
    }
    int ReadScore(const std::string& key) const { return quorvane::ReadScore(key); }
    std::string ReadScoreName(const std::string& key) const { return quorvane::ReadScoreName(key); }
    int ConnectScoreServer() { return exchange_.Connect(); }
    int DownloadScores() { return exchange_.Download(); }
    int UploadScores() {
        return exchange_.Upload([this] { Idle(); });
    }
    int DisconnectScoreServer() { return exchange_.Disconnect(); }
    SoundService& Sound() { return sound_; }
    MusicService& Music() { return music_; }

    const LaunchSettings& Settings() const { return settings_; }
    platform::gfx::Device* Device() const { return device_; }
    platform::WindowHandle Window() const { return window_; }
    const EngineTexture* Texture(int handle) const;

  private:
    EngineTexture* Find(int handle);
    bool MakeFont(const char* face, int height);

    platform::gfx::PresentParameters reset_params_;
    platform::gfx::PresentParameters params_;
    platform::gfx::Direct3D* direct3d_ = nullptr;
    platform::gfx::Device* device_ = nullptr;
    platform::gfx::Sprite8* sprite_ = nullptr;
    platform::gfx::FontObject* font_ = nullptr;
    platform::WindowHandle window_ = nullptr;
    std::vector<std::unique_ptr<EngineTexture>> textures_;
    LaunchSettings settings_;
    std::uint8_t key_enabled_ = 0;
    int key_red_ = 0, key_green_ = 0, key_blue_ = 0;
    int clear_red_ = 0, clear_green_ = 0, clear_blue_ = 0;
    int text_red_ = 255, text_green_ = 255, text_blue_ = 255, text_alpha_ = 255;
    float tint_[4] = {1.0f, 1.0f, 1.0f, 1.0f};
    std::uint32_t stopwatch_start_ = 0;
    SoundService sound_{settings_};
    MusicService music_{settings_, window_};
    ScoreExchange exchange_;
};

// A tint product as a colour byte: 255 from 1.0 up, 0 from 0.0 down, else rounded.
std::uint8_t TintByte(float product);

}  // namespace quorvane
