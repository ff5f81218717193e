// The utility library's sprite renderer on the software device.
#include <gtest/gtest.h>

#include <cmath>
#include <string_view>
#include <vector>

#include "fixtures/gfx_test_support.h"
#include "platform/crt.h"
#include "platform/gfx/sprite.h"

namespace {

using namespace gfx_test;

// Opaque and never black (black is the cleared background).
std::uint32_t Texel(int x, int y) {
    // OR-ing with 0xFF202020 forces alpha to 0xFF and sets bit 0x20 in each colour byte, whatever
    // the hashed part gives. That makes every texel opaque and different from the 0xFF000000 clear
    // colour. The modulo keeps the hashed part inside the low 24 bits.
    return 0xFF202020u | static_cast<std::uint32_t>((x * 0x010305) ^ (y * 0x070B0D)) % 0xFFFFFF;
}

// Shared setup for the single-sprite tests: a 640 × 480 device, one batch and a w × h texture
// filled by Texel. The target is cleared to opaque black, so any pixel the sprite misses compares
// equal to 0xFF000000u.
struct SpriteFixture {
    TestDevice t{640, 480, false};
    SpriteBatch* sprite = nullptr;
    Texture* tex = nullptr;

    SpriteFixture(int w, int h) {
        SpriteBatch::Create(t.device, &sprite);
        tex = MakeTexture(t.device, w, h, Texel);
        t.ClearTo(0xFF000000u);
    }
    // Releases the batch and the texture. The device member, declared first, is destroyed after
    // them.
    ~SpriteFixture() {
        sprite->Release();
        tex->Release();
    }
};

TEST(GfxSprite, StatusPanelCopiesItsSourceRectangleOneToOne) {
    // The panel's rectangle (0,0)-(159,479) at (480, 0): 159 × 479 texels, exactly.
    SpriteFixture f(160, 480);
    // Begin must succeed before Draw; the misuse test shows that a Draw outside Begin/End is
    // refused.
    ASSERT_EQ(f.sprite->Begin(kSpriteAlphaBlend), kOk);
    const Vector2 at{480, 0};
    // Only the translation argument is given, so the matrix moves every vertex by (480, 0) with no
    // scale or turn.
    const Matrix m = MatrixTransformation2D(nullptr, 0, nullptr, nullptr, 0, &at);
    f.sprite->SetTransform(&m);
    const Rect src{0, 0, 159, 479};
    // No centre or position is passed, and the opaque white tint leaves texel colours unchanged,
    // so each pixel can be compared exactly with Texel.
    ASSERT_EQ(f.sprite->Draw(f.tex, &src, nullptr, nullptr, 0xFFFFFFFFu), kOk);
    ASSERT_EQ(f.sprite->End(), kOk);
    // The source rectangle's right and bottom edges are exclusive: 159 columns and 479 rows are
    // copied, landing on x 480..638 and y 0..478.
    for (int y = 0; y < 479; ++y) {
        for (int x = 0; x < 159; ++x) {
            ASSERT_EQ(f.t.Pixel(480 + x, y), Texel(x, y)) << x << "," << y;
        }
    }
    // Column 639 (480 + 159) and row 479 lie just past the copied block, and column 479 just
    // before it, so all three must keep the clear colour.
    EXPECT_EQ(f.t.Pixel(639, 10), 0xFF000000u);
    EXPECT_EQ(f.t.Pixel(500, 479), 0xFF000000u);
    EXPECT_EQ(f.t.Pixel(479, 10), 0xFF000000u);
}

TEST(GfxSprite, CentreAndPositionAndHalfScale) {
    SpriteFixture f(64, 32);
    // No transform has been set yet, so the first sprite is drawn with the batch's initial
    // transform; the checks below show it lands unscaled and unmoved.
    f.sprite->Begin(kSpriteAlphaBlend);
    // Centre (15, 7) placed at (115, 57): the rectangle's top left lands at (100, 50).
    const Vector3 centre{15, 7, 0}, pos{115, 57, 0};
    // The centre is subtracted from the position: 115 - 15 = 100 and 57 - 7 = 50, so texel (0, 0)
    // lands on pixel (100, 50).
    f.sprite->Draw(f.tex, nullptr, &centre, &pos, 0xFFFFFFFFu);
    // Half scale at (300, 200): 32 × 16 pixels.
    const Vector2 half{0.5f, 0.5f}, at{300, 200};
    const Matrix m = MatrixTransformation2D(nullptr, 0, &half, nullptr, 0, &at);
    // SetTransform comes after the first Draw and applies only to the second sprite; the first
    // keeps its unscaled placement.
    f.sprite->SetTransform(&m);
    // Scaled about the origin and then moved, the 64 × 32 picture covers x 300..331 and y
    // 200..215.
    f.sprite->Draw(f.tex, nullptr, nullptr, nullptr, 0xFFFFFFFFu);
    f.sprite->End();
    EXPECT_EQ(f.t.Pixel(100, 50), Texel(0, 0));
    // The last texel (63, 31) lands at (100 + 63, 50 + 31).
    EXPECT_EQ(f.t.Pixel(163, 81), Texel(63, 31));
    EXPECT_EQ(f.t.Pixel(99, 50), 0xFF000000u);
    // Inside the half-size sprite the test checks only that something was drawn, since which texel
    // a pixel samples depends on the batch's filtering. The last two checks sit one pixel past its
    // right and bottom edges.
    EXPECT_NE(f.t.Pixel(300, 200), 0xFF000000u);
    EXPECT_NE(f.t.Pixel(331, 215), 0xFF000000u);
    EXPECT_EQ(f.t.Pixel(332, 200), 0xFF000000u);
    EXPECT_EQ(f.t.Pixel(300, 216), 0xFF000000u);
}

TEST(GfxSprite, RotationTurnsClockwiseAboutTheCentre) {
    SpriteFixture f(20, 10);
    f.sprite->Begin(kSpriteAlphaBlend);
    // 90 degrees about the sprite's centre (10, 5), placed at (200, 100).
    const Vector2 centre{10, 5}, at{200, 100};
    // 0.017453292 converts degrees to radians (π / 180). The turn is about (10, 5), the middle of
    // the 20 × 10 picture, and the translation then moves that point to (210, 105).
    const Matrix m = MatrixTransformation2D(nullptr, 0, nullptr, &centre, 90 * 0.017453292f, &at);
    f.sprite->SetTransform(&m);
    f.sprite->Draw(f.tex, nullptr, nullptr, nullptr, 0xFFFFFFFFu);
    f.sprite->End();
    // The turned picture spans x 205..214 and y 95..114; its top-left texel is now top right.
    EXPECT_EQ(f.t.Pixel(204, 104), 0xFF000000u);
    EXPECT_NE(f.t.Pixel(205, 104), 0xFF000000u);
    EXPECT_NE(f.t.Pixel(214, 95), 0xFF000000u);
    EXPECT_EQ(f.t.Pixel(215, 104), 0xFF000000u);
    EXPECT_EQ(f.t.Pixel(214, 95), Texel(0, 0));
}

TEST(GfxSprite, BeginSetsStatesAndEndRestoresThem) {
    SpriteFixture f(4, 4);
    // Non-default render, sampler and stage states are set first, so End's restore can be told
    // apart from the batch's own settings.
    f.t.Set(RenderState::AlphaBlendEnable, 1);
    f.t.Set(RenderState::SrcBlend, Blend::One);
    f.t.Set(RenderState::DestBlend, Blend::One);
    f.t.Sampler(SamplerState::MagFilter, Filter::Point);
    f.t.Stage(StageState::ColorOp, TextureOp::Add);
    // With kSpriteAlphaBlend, Begin switches the source blend to SrcAlpha and turns the alpha test
    // on, as read back here.
    f.sprite->Begin(kSpriteAlphaBlend);
    std::uint32_t v = 0;
    f.t.device->GetRenderState(RenderState::SrcBlend, &v);
    EXPECT_EQ(v, static_cast<std::uint32_t>(Blend::SrcAlpha));
    f.t.device->GetRenderState(RenderState::AlphaTestEnable, &v);
    EXPECT_EQ(v, 1u);
    f.sprite->End();
    // After End every saved state is back: the blend factor and the alpha test, and also the
    // sampler's magnification filter and the stage's colour operation.
    f.t.device->GetRenderState(RenderState::SrcBlend, &v);
    EXPECT_EQ(v, static_cast<std::uint32_t>(Blend::One));
    f.t.device->GetRenderState(RenderState::AlphaTestEnable, &v);
    EXPECT_EQ(v, 0u);
    f.t.device->GetSamplerState(0, SamplerState::MagFilter, &v);
    EXPECT_EQ(v, static_cast<std::uint32_t>(Filter::Point));
    f.t.device->GetTextureStageState(0, StageState::ColorOp, &v);
    EXPECT_EQ(v, static_cast<std::uint32_t>(TextureOp::Add));

    // With kSpriteDoNotSaveState, End restores nothing, so the SrcAlpha source blend set by Begin
    // stays on the device.
    f.sprite->Begin(kSpriteAlphaBlend | kSpriteDoNotSaveState);
    f.sprite->End();
    f.t.device->GetRenderState(RenderState::SrcBlend, &v);
    EXPECT_EQ(v, static_cast<std::uint32_t>(Blend::SrcAlpha));
}

TEST(GfxSprite, AlphaBlendsTintsAndRejectsMisuse) {
    TestDevice t(32, 32, false);
    SpriteBatch* sprite = nullptr;
    ASSERT_EQ(SpriteBatch::Create(t.device, &sprite), kOk);
    // Texel 0 has alpha 0 and texel 1 has alpha 0x80, both white, so any colour seen comes from
    // the tint.
    Texture* tex = MakeTexture(t.device, 2, 1, [](int x, int) {
        return x == 0 ? 0x00FFFFFFu : 0x80FFFFFFu;  // transparent, half
    });
    t.ClearTo(0xFF000000u);
    // A Draw before any Begin is refused with kErrInvalidCall.
    EXPECT_EQ(sprite->Draw(tex, nullptr, nullptr, nullptr, 0xFFFFFFFFu), kErrInvalidCall);
    sprite->Begin(kSpriteAlphaBlend);
    // Inside Begin, a null texture is refused the same way.
    EXPECT_EQ(sprite->Draw(nullptr, nullptr, nullptr, nullptr, 0xFFFFFFFFu), kErrInvalidCall);
    const Vector3 pos{4, 4, 0};
    // The red tint keeps only the red channel of the white texels; the 2 × 1 sprite covers pixels
    // (4, 4) and (5, 4).
    sprite->Draw(tex, nullptr, nullptr, &pos, 0xFFFF0000u);  // red tint
    // A second Begin while the batch is already begun is refused.
    EXPECT_EQ(sprite->Begin(0), kErrInvalidCall);
    sprite->End();
    // The fully transparent texel leaves the black background untouched.
    EXPECT_EQ(t.Pixel(4, 4), 0xFF000000u);
    // Half alpha blends red over black to a red byte of about 128, and green stays 0.
    EXPECT_NEAR(Channel(t.Pixel(5, 4), 16), 128, 1);
    EXPECT_EQ(Channel(t.Pixel(5, 4), 8), 0);
    sprite->Release();
    tex->Release();
}

// A translucent red square at (10, 10) drawn by a batch whose End is left pending; the device's
// next call must see it drawn and the states put back, whatever that call is.
TEST(GfxSprite, AnEndLeftPendingIsFinishedByTheNextDeviceCall) {
    // Gives what pixel (11, 11) should hold after the case's call: the reference sprite pixel, the
    // clear colour of the "clear" case, or the opaque white that a later draw puts over it.
    enum class Expect { Sprite, Cleared, Covered };
    struct Case {
        const char* name;
        // The batch is passed by reference so a case can release it and set it to null; the loop
        // below then skips its own Release.
        void (*next)(TestDevice& t, SpriteBatch*& sprite, Texture* white);
        Expect at_sprite;
    };
    const Case cases[] = {
        {"state read back",
         [](TestDevice& t, SpriteBatch*&, Texture*) {
             std::uint32_t v = 0;
             t.device->GetRenderState(RenderState::SrcBlend, &v);
             // Reading a state back must first finish the pending End, which restores the One
             // blend factor set before Begin.
             EXPECT_EQ(v, static_cast<std::uint32_t>(Blend::One));
         },
         Expect::Sprite},
        {"back buffer read", [](TestDevice&, SpriteBatch*&, Texture*) {}, Expect::Sprite},
        {"clear",
         [](TestDevice& t, SpriteBatch*&, Texture*) {
             // The pending sprite must be drawn before the clear, so the clear colour ends up on
             // top.
             t.device->Clear(0, nullptr, kClearTarget, 0xFF0000FFu, 1.0f, 0);
         },
         Expect::Cleared},
        {"end of scene", [](TestDevice& t, SpriteBatch*&, Texture*) { t.device->EndScene(); },
         Expect::Sprite},
        {"quad drawn with the states put back",
         [](TestDevice& t, SpriteBatch*&, Texture*) {
             t.device->SetTexture(0, nullptr);
             t.device->SetFVF(kScreenFvf);
             // The quad from (8, 8) to (16, 16) covers pixel (11, 11) and must land after the
             // pending sprite, with the batch's blend states already put back.
             t.Quad(8, 8, 16, 16, 0xFFFFFFFFu);  // blending is off again: white replaces
         },
         Expect::Covered},
        {"another batch",
         [](TestDevice& t, SpriteBatch*&, Texture* white) {
             SpriteBatch* other = nullptr;
             SpriteBatch::Create(t.device, &other);
             // The second batch's opaque white sprite is expected on top, so the pending red one
             // must be drawn before it.
             other->Begin(kSpriteAlphaBlend);
             const Vector3 at{10, 10, 0};
             other->Draw(white, nullptr, nullptr, &at, 0xFFFFFFFFu);
             other->End();
             other->Release();
         },
         Expect::Covered},
        {"batch released",
         [](TestDevice&, SpriteBatch*& sprite, Texture*) {
             // Releasing the batch must still draw what it held pending.
             sprite->Release();
             sprite = nullptr;
         },
         Expect::Sprite},
        {"begun again with other flags",
         [](TestDevice&, SpriteBatch*& sprite, Texture*) {
             // A new Begin with other flags must first complete the pending End.
             sprite->Begin(kSpriteAlphaBlend | kSpriteDoNotSaveState);
             sprite->End();
         },
         Expect::Sprite},
    };
    // The same sprite drawn at once (Flush before End) gives the reference pixel.
    std::uint32_t drawn = 0;
    // The reference pass runs first, so drawn is set before any case compares with it. Each case
    // builds a fresh device, fresh textures and a fresh batch.
    for (const bool reference : {true, false}) {
        for (const Case& c : cases) {
            TestDevice t(32, 32, false);
            // The device's blend factors are set to One beforehand so that a restore by End is
            // visible, as the first case reads back.
            t.Set(RenderState::SrcBlend, Blend::One);
            t.Set(RenderState::DestBlend, Blend::One);
            // Alpha 0x80 makes the red square translucent over the black target.
            Texture* red = MakeTexture(t.device, 4, 4, [](int, int) { return 0x80FF0000u; });
            Texture* white = MakeTexture(t.device, 4, 4, [](int, int) { return 0xFFFFFFFFu; });
            SpriteBatch* sprite = nullptr;
            SpriteBatch::Create(t.device, &sprite);
            sprite->Begin(kSpriteAlphaBlend);
            const Vector3 at{10, 10, 0};
            sprite->Draw(red, nullptr, nullptr, &at, 0xFFFFFFFFu);
            if (reference) {
                // Flush draws the queued sprite now, so the End that follows has nothing left
                // pending.
                sprite->Flush();
            }
            sprite->End();
            c.next(t, sprite, white);
            // Pixel (11, 11) lies inside the 4 × 4 square placed at (10, 10).
            const std::uint32_t pixel = t.Pixel(11, 11);
            if (reference) {
                drawn = pixel;
                // Half-alpha red over black gives a red byte of 128.
                EXPECT_EQ(Channel(drawn, 16), 128);
                if (sprite != nullptr) {
                    sprite->Release();
                }
                red->Release();
                white->Release();
                // Only the first case, whose next call is a state read, runs in the reference
                // pass.
                break;  // one reference pixel
            }
            const std::uint32_t expected = c.at_sprite == Expect::Sprite    ? drawn
                                           : c.at_sprite == Expect::Cleared ? 0xFF0000FFu
                                                                            : 0xFFFFFFFFu;
            EXPECT_EQ(pixel, expected) << c.name;
            if (sprite != nullptr) {
                sprite->Release();
            }
            red->Release();
            white->Release();
        }
    }
}

// Telvo's convention, a batch for every sprite, draws what the same sprites drawn at once draw.
TEST(GfxSprite, ABatchPerSpriteDrawsWhatEachSpriteDrawnAtOnceDraws) {
    // Holds one back buffer for each arm: index 0 leaves every End to finish on its own, and index
    // 1 flushes before each End.
    std::vector<std::uint32_t> frames[2];
    for (int at_once = 0; at_once < 2; ++at_once) {
        TestDevice t(96, 96, false);
        // The clear colour is not black, so translucent sprites blend with something other than
        // zero.
        t.device->Clear(0, nullptr, kClearTarget, 0xFF203040u, 1.0f, 0);
        Texture* tex = MakeTexture(t.device, 12, 12, [](int x, int y) {
            return static_cast<std::uint32_t>((x * 21) << 24) | Texel(x, y);
        });
        SpriteBatch* sprite = nullptr;
        SpriteBatch::Create(t.device, &sprite);
        // Makes 200 separate batches, each begun, given its own transform, drawn and ended.
        for (int i = 0; i < 200; ++i) {
            sprite->Begin(kSpriteAlphaBlend);
            // Offsets stay in 0..83, so the 12 × 12 picture ends by pixel 95 inside the 96 × 96
            // target. For i = 3 the offset is (111 % 84, 159 % 84) = (27, 75).
            const Vector2 move{static_cast<float>((i * 37) % 84),
                               static_cast<float>((i * 53) % 84)};
            const Matrix m = MatrixTransformation2D(nullptr, 0, nullptr, nullptr, 0, &move);
            sprite->SetTransform(&m);
            // Every third sprite has tint alpha 0xC0, so overlapping sprites blend and the draw
            // order shows in the result.
            sprite->Draw(tex, nullptr, nullptr, nullptr, i % 3 == 0 ? 0xC0FFFFFFu : 0xFFFFFFFFu);
            if (at_once) {
                sprite->Flush();
            }
            sprite->End();
        }
        // The whole buffer, pitch times height, is copied and compared word for word.
        const platform::FrameView fr = t.device->BackBuffer();
        frames[at_once].assign(fr.pixels,
                               fr.pixels + static_cast<std::size_t>(fr.pitch) * fr.height);
        sprite->Release();
        tex->Release();
    }
    EXPECT_EQ(frames[0], frames[1]);
}

}  // namespace

// The batch's own route (rectangles straight to the fast spans, quads for the rest) against the
// sprites' quads drawn one by one through DrawPrimitiveUP on the general per-pixel pipeline:
// transforms as the games use them (none, half, the fade's 300, a fractional or mirrored one, a
// turn), sprites on and across the target's edges, tinted and translucent, both target formats,
// square pictures and a strip of tiles whose texel steps are not exact in floating point, with
// and without alpha. Sprites across the target's edges and at many rows; the frame cleared
// before the batch, also halfway through it, with a viewport smaller than the target, and read
// back before the batch.
TEST(GfxSprite, BatchDrawsWhatItsQuadsDrawOnTheGeneralPipeline) {
    struct Transform {
        const char* name;
        float scale_x, scale_y, angle, dx, dy;
        bool about_middle;  // scaled and turned about (60, 40), else about the origin
    };
    // Nine transforms are tested. The fade's 300-times scale turns its 3 × 11 source window into
    // 900 × 3300 pixels, covering the whole 160 × 120 target.
    const Transform transforms[] = {{"none", 1, 1, 0, 0, 0, true},
                                    {"half", 0.5f, 0.5f, 0, 0, 0, false},
                                    {"fade", 300, 300, 0, 0, 0, false},
                                    {"fraction", 1, 1, 0, 0.25f, 0.75f, true},
                                    {"between texels", 1, 1, 0, 0.5f, 0.5f, true},
                                    {"mirrored", -1, 1, 0, 40, 0, true},
                                    {"turned", 1, 1, 0.3f, 0, 0, true},
                                    {"magnified", 1.7f, 2.3f, 0, 0.5f, 0.5f, true},
                                    {"nearly whole", 0.998f, 1.003f, 0, 0, 0, false}};
    // Each case runs on both back-buffer formats.
    const Format formats[] = {Format::X8R8G8B8, Format::A8R8G8B8};
    enum class Scene { Cleared, ClearedHalfway, Viewport, ReadBeforeBatch };
    // A fixed seed gives the same pictures and sprite lists on every run, though each combination
    // takes different values from the one sequence.
    platform::crt::srand(5);
    // random(n) returns a value in 0..n-1; every n passed here is positive.
    auto random = [](int n) { return platform::crt::rand() % n; };
    for (const Format format : formats) {
        for (const Scene scene :
             {Scene::Cleared, Scene::ClearedHalfway, Scene::Viewport, Scene::ReadBeforeBatch}) {
            for (const Transform& tr : transforms) {
                // Scenes other than Cleared run only the "none" and "fraction" transforms. That
                // makes 9 + 3 × 2 = 15 transform runs per format, each with four pictures.
                if (scene != Scene::Cleared && tr.name != std::string_view("none") &&
                    tr.name != std::string_view("fraction")) {
                    continue;
                }
                struct Picture {
                    int width, height;
                    Format format;
                };
                for (const Picture pic :
                     {Picture{12, 12, Format::A8R8G8B8}, Picture{17, 17, Format::A8R8G8B8},
                      Picture{48, 48, Format::A8R8G8B8}, Picture{240, 48, Format::X8R8G8B8}}) {
                    const int width = pic.width, height = pic.height;
                    std::vector<std::uint32_t> texels(static_cast<std::size_t>(width) * height);
                    for (std::uint32_t& t : texels) {
                        // About a third of the texels are opaque, a third fully transparent, and
                        // the rest take a random alpha.
                        const int kind = random(3);
                        const std::uint32_t alpha = kind == 0 ? 255u
                                                    : kind == 1
                                                        ? 0u
                                                        : static_cast<std::uint32_t>(random(256));
                        // The colour is a random 24-bit value beneath the alpha byte.
                        t = alpha << 24 | static_cast<std::uint32_t>(random(0x1000000));
                    }
                    struct Placed {
                        Rect source;
                        Vector3 position;
                        std::uint32_t color;
                    };
                    texels[0] |= 0xFF000000u;  // the fade's window shows at least its first texel
                    // The fade's window and the whole picture at the origin first, then sprites
                    // anywhere.
                    std::vector<Placed> sprites{
                        {Rect{0, 0, 3, 11}, Vector3{0, 0, 0}, 0xFFFFFFFFu},
                        {Rect{0, 0, width, height}, Vector3{0, 0, 0}, 0xFFFFFFFFu}};
                    // Whole pictures at many rows and across the target's edges.
                    for (const float y : {-5.0f, 3.0f, 4.0f, 5.0f, 15.0f, 16.0f, 20.0f, 27.0f,
                                          28.0f, 100.0f, 109.0f, 115.0f}) {
                        for (const float x : {-5.0f, 60.0f, 151.0f}) {
                            sprites.push_back(
                                {Rect{0, 0, width, height}, Vector3{x, y, 0}, 0xFFFFFFFFu});
                        }
                    }
                    // Left and top fall in the first half of the picture, and right runs from left
                    // + 1 to width. So every source is at least one texel wide and tall and stays
                    // inside the picture; for width 12 and left 5, right is 6..12. Positions span
                    // -30..149 by -30..109.
                    for (int i = 0; i < 100; ++i) {
                        const int left = random(width / 2), top = random(height / 2);
                        const Rect source{left, top, left + 1 + random(width - left),
                                          top + 1 + random(height - top)};
                        const Vector3 at{static_cast<float>(random(180) - 30),
                                         static_cast<float>(random(140) - 30), 0.0f};
                        // The tints are opaque white, half-alpha white, and an opaque colour.
                        const std::uint32_t colors[] = {0xFFFFFFFFu, 0x80FFFFFFu, 0xFF80C040u};
                        sprites.push_back({source, at, colors[random(3)]});
                    }
                    std::vector<std::uint32_t> frames[2];
                    // Arm 0 draws through the batch's Draw and arm 1 through hand-built quads;
                    // both start from the same device setup and clear.
                    for (int general = 0; general < 2; ++general) {
                        TestDevice t(160, 120, false, format);
                        Texture* tex = MakeTexture(
                            t.device, width, height,
                            [&](int x, int y) {
                                return texels[static_cast<std::size_t>(y) * width + x];
                            },
                            pic.format);
                        SpriteBatch* sprite = nullptr;
                        SpriteBatch::Create(t.device, &sprite);
                        if (scene == Scene::Viewport) {
                            // The viewport is 140 × 90 at (7, 21), inside the 160 × 120 target.
                            const Viewport view{7, 21, 140, 90, 0.0f, 1.0f};
                            t.device->SetViewport(&view);
                        }
                        t.device->Clear(0, nullptr, kClearTarget, 0x3C8040A0u, 1.0f, 0);
                        if (scene == Scene::ReadBeforeBatch) {
                            // The alpha byte is masked off so the read checks only the clear's
                            // colour bytes.
                            EXPECT_EQ(t.Pixel(80, 60) & 0xFFFFFFu, 0x8040A0u);
                        }
                        const Vector2 scale{tr.scale_x, tr.scale_y}, move{tr.dx, tr.dy};
                        const Vector2 centre{60, 40};
                        // Scale and turn are about (60, 40), and the move is applied after them;
                        // the same matrix drives both arms.
                        const Matrix m =
                            MatrixTransformation2D(nullptr, 0, &scale, &centre, tr.angle, &move);
                        // SetTransform follows Begin, and the batch applies it to every sprite
                        // drawn until End.
                        sprite->Begin(kSpriteAlphaBlend);
                        sprite->SetTransform(&m);
                        // Halfway through, the batch is ended, the frame cleared and a new batch
                        // begun.
                        const std::size_t halfway =
                            scene == Scene::ClearedHalfway ? sprites.size() / 2 : sprites.size();
                        // The batch's states; an alpha test that passes every pixel keeps the
                        // general arm's quads all off the fast paths.
                        auto general_states = [&] {
                            t.Set(RenderState::AlphaFunc,
                                  static_cast<std::uint32_t>(Cmp::LessEqual));
                            t.Set(RenderState::AlphaRef, 255);
                            t.device->SetTexture(0, tex);
                            t.device->SetFVF(kScreenFvf);
                        };
                        // At the halfway index it ends the batch, clears and begins again. In the
                        // general arm the quads' states are reapplied because the fresh Begin sets
                        // the batch's states again.
                        auto clear_halfway = [&](std::size_t i) {
                            if (i == halfway) {
                                sprite->End();
                                t.device->Clear(0, nullptr, kClearTarget, 0x3C8040A0u, 1.0f, 0);
                                sprite->Begin(kSpriteAlphaBlend);
                                if (general) {
                                    general_states();
                                }
                            }
                        };
                        if (!general) {
                            for (std::size_t i = 0; i < sprites.size(); ++i) {
                                clear_halfway(i);
                                const Placed& p = sprites[i];
                                sprite->Draw(tex, &p.source, nullptr, &p.position, p.color);
                            }
                        } else {
                            // The general arm draws its quads inside the begun batch, so it uses
                            // the batch's blend states plus the overrides in general_states.
                            general_states();
                            for (std::size_t i = 0; i < sprites.size(); ++i) {
                                clear_halfway(i);
                                const Placed& p = sprites[i];
                                // Corners go clockwise from the top left as a fan. Texture
                                // coordinates divide the source edges by the picture size, so
                                // source {2, 0, 7, 12} in a 12-wide picture spans u 2/12 to 7/12.
                                const float w = static_cast<float>(p.source.right - p.source.left);
                                const float h = static_cast<float>(p.source.bottom - p.source.top);
                                const float xs[4] = {p.position.x, p.position.x + w,
                                                     p.position.x + w, p.position.x};
                                const float ys[4] = {p.position.y, p.position.y, p.position.y + h,
                                                     p.position.y + h};
                                const float u0 = static_cast<float>(p.source.left) / width;
                                const float u1 = static_cast<float>(p.source.right) / width;
                                const float v0 = static_cast<float>(p.source.top) / height;
                                const float v1 = static_cast<float>(p.source.bottom) / height;
                                const float us[4] = {u0, u1, u1, u0}, vs[4] = {v0, v0, v1, v1};
                                ScreenVertex q[4];
                                for (int c = 0; c < 4; ++c) {
                                    // TransformCoord2D applies to each corner the same matrix the
                                    // batch was given.
                                    const Vector3 at = TransformCoord2D(m, xs[c], ys[c], 0.0f);
                                    // Each screen position is moved up and left by half a pixel,
                                    // with reciprocal w of 1 and the sprite's tint as the vertex
                                    // colour.
                                    q[c] = {at.x - 0.5f, at.y - 0.5f, at.z, 1.0f,
                                            p.color,     us[c],       vs[c]};
                                }
                                // Two triangles of a fan over the four corners fill the quad.
                                t.device->DrawPrimitiveUP(Primitive::TriangleFan, 2, q,
                                                          sizeof(ScreenVertex));
                            }
                        }
                        sprite->End();
                        const platform::FrameView fr = t.device->BackBuffer();
                        frames[general].assign(
                            fr.pixels, fr.pixels + static_cast<std::size_t>(fr.pitch) * fr.height);
                        sprite->Release();
                        tex->Release();
                    }
                    // drawn counts general-arm pixels whose colour bytes differ from the clear's.
                    // Requiring more than 100 keeps the comparison from passing on an all-clipped
                    // frame, and different must be zero for an exact match.
                    int different = 0, drawn = 0;
                    for (std::size_t i = 0; i < frames[0].size(); ++i) {
                        different += frames[0][i] != frames[1][i] ? 1 : 0;
                        drawn += (frames[1][i] & 0xFFFFFF) != 0x8040A0u ? 1 : 0;
                    }
                    EXPECT_GT(drawn, 100) << tr.name;
                    EXPECT_EQ(different, 0) << "format " << static_cast<int>(format) << " scene "
                                            << static_cast<int>(scene) << " transform " << tr.name
                                            << " picture " << width << "x" << height;
                }
            }
        }
    }
}
