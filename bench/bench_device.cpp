// Frames from the games drawn by the software device and by SDL2's software renderer
// (SDL_RenderGeometry into a 640 × 480 surface) with the same triangles and blend modes.
// Prints the median milliseconds per frame of each and the ratio SDL / device.
#include <SDL.h>
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "bench_workloads.h"
#include "platform/gfx/device.h"
#include "platform/gfx/math.h"
#include "platform/gfx/sprite.h"

namespace {

using namespace platform::gfx;
using bench::BlendKind;
using bench::PictureId;
using bench::Workload;

constexpr int kWidth = 640, kHeight = 480;
// Only ids below None get a texture. In GetPicture, the entry at None is an empty picture.
constexpr int kPictureCount = static_cast<int>(PictureId::None);

// This is the vertex layout for kFvfXyzRhw | kFvfDiffuse | kFvfTex1: a screen position with rhw,
// an ARGB colour, then one texture coordinate pair.
struct Vertex {
    float x, y, z, rhw;
    std::uint32_t color;
    float u, v;
};

class DeviceRenderer {
  public:
    DeviceRenderer() {
        d3d_ = Direct3D::Create(32);
        PresentParameters pp;
        pp.back_buffer_width = kWidth;
        pp.back_buffer_height = kHeight;
        pp.back_buffer_format = Format::X8R8G8B8;
        pp.windowed = 1;
        pp.enable_auto_depth_stencil = 1;
        pp.auto_depth_stencil_format = Format::D24S8;
        pp.presentation_interval = kPresentIntervalImmediate;
        d3d_->CreateDevice(0, DeviceType::Hal, nullptr, kCreateHardwareVertexProcessing, &pp,
                           &device_);
        // Texture i is filled with picture i's pixel words. Textures are indexed by PictureId, the
        // same way the pictures are.
        for (int i = 0; i < kPictureCount; ++i) {
            const bench::Picture& p = bench::GetPicture(static_cast<PictureId>(i));
            device_->CreateTexture(static_cast<std::uint32_t>(p.width),
                                   static_cast<std::uint32_t>(p.height), 1, 0, Format::A8R8G8B8, 1,
                                   &textures_[i]);
            std::copy(p.pixels.begin(), p.pixels.end(), textures_[i]->Pixels());
        }
        // The framework's set-up: modulate texture and diffuse, point sampling, no z writes.
        auto stage = [this](StageState s, std::uint32_t v) {
            device_->SetTextureStageState(0, s, v);
        };
        stage(StageState::ColorOp, static_cast<std::uint32_t>(TextureOp::Modulate));
        stage(StageState::ColorArg1, kTaTexture);
        stage(StageState::ColorArg2, kTaDiffuse);
        stage(StageState::AlphaOp, static_cast<std::uint32_t>(TextureOp::Modulate));
        stage(StageState::AlphaArg1, kTaTexture);
        stage(StageState::AlphaArg2, kTaDiffuse);
        // Blending stays enabled for the whole run. Frame only switches the source and destination
        // factors for each quad.
        device_->SetRenderState(RenderState::ZWriteEnable, 0);
        device_->SetRenderState(RenderState::AlphaBlendEnable, 1);
        device_->SetFVF(kFvfXyzRhw | kFvfDiffuse | kFvfTex1);
        SpriteBatch::Create(device_, &sprite_);
    }
    // Objects are released in the reverse order of their creation.
    ~DeviceRenderer() {
        sprite_->Release();
        for (Texture* t : textures_) {
            t->Release();
        }
        device_->Release();
        d3d_->Release();
    }

    void Frame(const Workload& w) {
        // The filter is set on every frame because a single static renderer serves every workload
        // registered with a benchmark function, and workloads differ in their linear flag.
        const auto filter = static_cast<std::uint32_t>(w.linear ? Filter::Linear : Filter::Point);
        device_->SetSamplerState(0, SamplerState::MinFilter, filter);
        device_->SetSamplerState(0, SamplerState::MagFilter, filter);
        device_->Clear(0, nullptr, kClearTarget | kClearZBuffer, w.clear_color, 1.0f, 0);
        device_->BeginScene();
        for (const bench::QuadDraw& q : w.quads) {
            // Additive quads add the source to the destination (One, One). All other quads blend
            // by source alpha.
            const bool add = q.blend == BlendKind::Additive;
            device_->SetRenderState(RenderState::SrcBlend,
                                    static_cast<std::uint32_t>(add ? Blend::One : Blend::SrcAlpha));
            device_->SetRenderState(
                RenderState::DestBlend,
                static_cast<std::uint32_t>(add ? Blend::One : Blend::InvSrcAlpha));
            device_->SetTexture(
                0, q.picture == PictureId::None ? nullptr : textures_[static_cast<int>(q.picture)]);
            // The corners go in fan order, with z 0 and rhw 1.
            const Vertex v[4] = {{q.x0, q.y0, 0, 1, q.color, q.u0, q.v0},
                                 {q.x1, q.y0, 0, 1, q.color, q.u1, q.v0},
                                 {q.x1, q.y1, 0, 1, q.color, q.u1, q.v1},
                                 {q.x0, q.y1, 0, 1, q.color, q.u0, q.v1}};
            // Two triangles come from four corners: (0,1,2) and (0,2,3). This is the same split as
            // the index list used by SdlRenderer.
            device_->DrawPrimitiveUP(Primitive::TriangleFan, 2, v, sizeof(Vertex));
        }
        device_->SetTexture(0, nullptr);
        device_->EndScene();
    }
    // The same quads as sprites of one alpha-blended batch, drawn 1:1 at their top left corner,
    // as a game draws through the utility library's sprite renderer.
    void SpriteFrame(const Workload& w) {
        // Only the quad's top left corner, colour and picture are used. Texture coordinates and
        // the bottom right corner are ignored, so the result matches Frame only for quads drawn
        // 1:1 over the whole picture.
        device_->Clear(0, nullptr, kClearTarget | kClearZBuffer, w.clear_color, 1.0f, 0);
        device_->BeginScene();
        sprite_->Begin(kSpriteAlphaBlend);
        for (const bench::QuadDraw& q : w.quads) {
            const Vector3 at{q.x0, q.y0, 0.0f};
            sprite_->Draw(textures_[static_cast<int>(q.picture)], nullptr, nullptr, &at, q.color);
        }
        sprite_->End();
        device_->EndScene();
    }
    // As SpriteFrame, a batch for each sprite (Begin, transform, Draw, End), as Telvo's drawing
    // convention makes them.
    void SpriteEachFrame(const Workload& w) {
        device_->Clear(0, nullptr, kClearTarget | kClearZBuffer, w.clear_color, 1.0f, 0);
        device_->BeginScene();
        for (const bench::QuadDraw& q : w.quads) {
            sprite_->Begin(kSpriteAlphaBlend);
            const Vector2 at{q.x0, q.y0};
            // The position comes from a translation matrix rather than the Draw argument, so Draw
            // gets nullptr for the position.
            const Matrix m = MatrixTransformation2D(nullptr, 0, nullptr, nullptr, 0, &at);
            sprite_->SetTransform(&m);
            sprite_->Draw(textures_[static_cast<int>(q.picture)], nullptr, nullptr, nullptr,
                          q.color);
            sprite_->End();
        }
        device_->EndScene();
    }
    platform::FrameView Frame() const { return device_->BackBuffer(); }

  private:
    SpriteBatch* sprite_ = nullptr;
    Direct3D* d3d_ = nullptr;
    Device* device_ = nullptr;
    Texture* textures_[kPictureCount] = {};
};

class SdlRenderer {
  public:
    SdlRenderer() {
        // Each frame overrides this default, because Frame sets every texture's scale mode from
        // the workload.
        SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "nearest");
        surface_ = SDL_CreateRGBSurfaceWithFormat(0, kWidth, kHeight, 32, SDL_PIXELFORMAT_ARGB8888);
        renderer_ = SDL_CreateSoftwareRenderer(surface_);
        for (int i = 0; i < kPictureCount; ++i) {
            const bench::Picture& p = bench::GetPicture(static_cast<PictureId>(i));
            textures_[i] = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888,
                                             SDL_TEXTUREACCESS_STATIC, p.width, p.height);
            SDL_UpdateTexture(textures_[i], nullptr, p.pixels.data(), p.width * 4);
        }
    }
    ~SdlRenderer() {
        for (SDL_Texture* t : textures_) {
            SDL_DestroyTexture(t);
        }
        SDL_DestroyRenderer(renderer_);
        SDL_FreeSurface(surface_);
    }
    bool Ready() const { return renderer_ != nullptr; }
    platform::FrameView Frame() const {
        // The pitch is in bytes and a pixel is 4 bytes, so dividing by 4 gives the row stride in
        // pixels. For example, a pitch of 2560 gives 640.
        return {static_cast<const std::uint32_t*>(surface_->pixels), surface_->w, surface_->h,
                surface_->pitch / 4};
    }

    void Frame(const Workload& w) {
        const SDL_ScaleMode scale = w.linear ? SDL_ScaleModeLinear : SDL_ScaleModeNearest;
        // As in DeviceRenderer::Frame, the scale mode is reapplied on every frame because one
        // renderer serves every workload.
        for (SDL_Texture* t : textures_) {
            SDL_SetTextureScaleMode(t, scale);
        }
        // The clear colour is ARGB, so red is bits 16..23 and green is bits 8..15. Alpha is forced
        // opaque.
        SDL_SetRenderDrawColor(renderer_, (w.clear_color >> 16) & 0xFF, (w.clear_color >> 8) & 0xFF,
                               w.clear_color & 0xFF, 0xFF);
        SDL_RenderClear(renderer_);
        static const int indices[6] = {0, 1, 2, 0, 2, 3};
        for (const bench::QuadDraw& q : w.quads) {
            const SDL_BlendMode mode =
                q.blend == BlendKind::Additive ? SDL_BLENDMODE_ADD : SDL_BLENDMODE_BLEND;
            SDL_Texture* tex =
                q.picture == PictureId::None ? nullptr : textures_[static_cast<int>(q.picture)];
            // Textured geometry takes its blend mode from the texture, and untextured geometry
            // from the renderer's draw mode. The mode is set on whichever of the two this draw
            // will use.
            if (tex != nullptr) {
                SDL_SetTextureBlendMode(tex, mode);
            } else {
                SDL_SetRenderDrawBlendMode(renderer_, mode);
            }
            // ARGB is unpacked into SDL's RGBA fields. For example, 0x80000000 becomes (0, 0, 0,
            // 128).
            const SDL_Color c{static_cast<Uint8>(q.color >> 16), static_cast<Uint8>(q.color >> 8),
                              static_cast<Uint8>(q.color), static_cast<Uint8>(q.color >> 24)};
            const SDL_Vertex v[4] = {{{q.x0, q.y0}, c, {q.u0, q.v0}},
                                     {{q.x1, q.y0}, c, {q.u1, q.v0}},
                                     {{q.x1, q.y1}, c, {q.u1, q.v1}},
                                     {{q.x0, q.y1}, c, {q.u0, q.v1}}};
            SDL_RenderGeometry(renderer_, tex, v, 4, indices, 6);
        }
        // Flushing makes queued geometry draw inside the timed iteration.
        SDL_RenderFlush(renderer_);
    }

  private:
    SDL_Surface* surface_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    SDL_Texture* textures_[kPictureCount] = {};
};

void DeviceFrame(benchmark::State& state, const Workload* w) {
    // The static is built on this function's first call, before the timed loop, and is shared by
    // every workload registered with this function. DoNotOptimize reads a pixel so the frame's
    // result is used.
    static DeviceRenderer renderer;
    for (auto _ : state) {
        renderer.Frame(*w);
        benchmark::DoNotOptimize(renderer.Frame().pixels[0]);
    }
}

void DeviceSpriteFrame(benchmark::State& state, const Workload* w) {
    static DeviceRenderer renderer;
    for (auto _ : state) {
        renderer.SpriteFrame(*w);
        benchmark::DoNotOptimize(renderer.Frame().pixels[0]);
    }
}

void DeviceSpriteEachFrame(benchmark::State& state, const Workload* w) {
    static DeviceRenderer renderer;
    for (auto _ : state) {
        renderer.SpriteEachFrame(*w);
        benchmark::DoNotOptimize(renderer.Frame().pixels[0]);
    }
}

// Workloads whose quads are all 1:1 sprites of a picture, as the sprite renderer draws them.
bool DrawnAsSprites(const Workload& w) {
    // Only this workload takes the sprite paths. Its quads are textured, 12 × 12 and cover the
    // whole picture, which is the only case the sprite draws reproduce.
    return w.name == "telvo_3000_bullets";
}

void SdlFrame(benchmark::State& state, const Workload* w) {
    static SdlRenderer renderer;
    if (!renderer.Ready()) {
        state.SkipWithError("no SDL software renderer");
        return;
    }
    for (auto _ : state) {
        renderer.Frame(*w);
    }
}

// Keeps the median of each benchmark for the closing table.
class MedianReporter : public benchmark::ConsoleReporter {
  public:
    // Each median is converted to milliseconds from whatever unit it was reported in. For example,
    // 2500 in microseconds × 1e3 / 1e6 = 2.5 ms.
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& run : runs) {
            if (run.aggregate_name == "median") {
                medians[run.run_name.function_name] =
                    run.GetAdjustedRealTime() * 1e3 /
                    benchmark::GetTimeUnitMultiplier(run.time_unit);
            }
        }
        ConsoleReporter::ReportRuns(runs);
    }
    std::map<std::string, double> medians;  // milliseconds per frame
};

}  // namespace

// With BENCH_FRAMES_DIR set, each workload's frame from both renderers is saved as PNG there,
// to compare them by eye.
void SaveFrames(const char* dir) {
    // These renderers are separate from the static ones the benchmarks use.
    DeviceRenderer device;
    SdlRenderer sdl;
    for (const Workload& w : bench::Workloads()) {
        device.Frame(w);
        SaveFramePng(device.Frame(), (std::string(dir) + "/device_" + w.name + ".png").c_str());
        if (DrawnAsSprites(w)) {
            device.SpriteFrame(w);
            SaveFramePng(device.Frame(),
                         (std::string(dir) + "/device_sprites_" + w.name + ".png").c_str());
        }
        if (sdl.Ready()) {
            sdl.Frame(w);
            SaveFramePng(sdl.Frame(), (std::string(dir) + "/sdl2_" + w.name + ".png").c_str());
        }
    }
}

int main(int argc, char** argv) {
    if (const char* dir = std::getenv("BENCH_FRAMES_DIR")) {
        SaveFrames(dir);
    }
    for (const Workload& w : bench::Workloads()) {
        // Nine repetitions with only aggregates reported give MedianReporter a single median row
        // per benchmark name.
        benchmark::RegisterBenchmark(("device/" + w.name).c_str(), DeviceFrame, &w)
            ->Unit(benchmark::kMillisecond)
            ->Repetitions(9)
            ->ReportAggregatesOnly(true);
        if (DrawnAsSprites(w)) {
            benchmark::RegisterBenchmark(("device_sprites/" + w.name).c_str(), DeviceSpriteFrame,
                                         &w)
                ->Unit(benchmark::kMillisecond)
                ->Repetitions(9)
                ->ReportAggregatesOnly(true);
            benchmark::RegisterBenchmark(("device_sprite_each/" + w.name).c_str(),
                                         DeviceSpriteEachFrame, &w)
                ->Unit(benchmark::kMillisecond)
                ->Repetitions(9)
                ->ReportAggregatesOnly(true);
        }
        benchmark::RegisterBenchmark(("sdl2_software/" + w.name).c_str(), SdlFrame, &w)
            ->Unit(benchmark::kMillisecond)
            ->Repetitions(9)
            ->ReportAggregatesOnly(true);
    }
    // Repetitions of every row run shuffled among the others' (unless the command line says
    // otherwise), so the device and SDL2 medians come from the same stretch of time on a
    // shared machine.
    std::vector<char*> args(argv, argv + argc);
    // args copies argv so the flag can be inserted right after the program name. interleave must
    // live to the end of main, because args holds a pointer into it.
    std::string interleave = "--benchmark_enable_random_interleaving=true";
    bool interleave_given = false;
    for (int i = 1; i < argc; ++i) {
        interleave_given |=
            std::string(argv[i]).starts_with("--benchmark_enable_random_interleaving");
    }
    if (!interleave_given) {
        args.insert(args.begin() + 1, interleave.data());
    }
    int arg_count = static_cast<int>(args.size());
    // Initialize consumes the flags it recognises from args.
    benchmark::Initialize(&arg_count, args.data());
    MedianReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    std::printf("\n%-22s %12s %14s %8s\n", "workload (median)", "device ms", "SDL2 sw ms", "ratio");
    for (const Workload& w : bench::Workloads()) {
        const auto d = reporter.medians.find("device/" + w.name);
        const auto s = reporter.medians.find("sdl2_software/" + w.name);
        // A workload is left out when either median is missing, for example when the command line
        // filtered the row out.
        if (d == reporter.medians.end() || s == reporter.medians.end()) {
            continue;
        }
        std::printf("%-22s %12.3f %14.3f %7.2fx\n", w.name.c_str(), d->second, s->second,
                    s->second / d->second);
        // Both sprite variants are compared against the same SDL median as the quad path.
        for (const char* kind : {"sprites", "sprite_each"}) {
            const auto sprites =
                reporter.medians.find("device_" + std::string(kind) + "/" + w.name);
            if (sprites != reporter.medians.end()) {
                std::printf("  %-20s %12.3f %14.3f %7.2fx\n", kind, sprites->second, s->second,
                            s->second / sprites->second);
            }
        }
    }
    benchmark::Shutdown();
    return 0;
}
