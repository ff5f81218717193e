// GDI contexts over surfaces: blits and their clipping, colour keys, stretching, colour order,
// text modes, object rules, resources, the window context's frame and use from two threads.
#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

#include "platform/gdi/gdi.h"
#include "platform/headless_host.h"
#include "platform/image/image.h"
#include "platform/message.h"
#include "platform/resources.h"
#include "platform/text/draw.h"

namespace {

using namespace platform;
using namespace platform::gdi;

constexpr ColorRef kRed = Rgb(255, 0, 0);
constexpr ColorRef kGreen = Rgb(0, 255, 0);
constexpr ColorRef kBlue = Rgb(0, 0, 255);
constexpr ColorRef kWhite = Rgb(255, 255, 255);

// Counts paint messages that reach Proc. The test clears it before forcing a repaint, so exactly
// one paint from UpdateWindow shows as 1.
int paints = 0;
// Window procedure for the "gdi" class. A paint fills {10, 20, 30, 40} in blue between BeginPaint
// and EndPaint, and deletes the brush only after EndPaint. Because right and bottom are exclusive,
// that covers x 10..29 and y 20..39. Every other message goes to DefWindowProc.
LResult Proc(WindowHandle w, std::uint32_t m, WParam wp, LParam lp) {
    if (m == kWmPaint) {
        ++paints;
        PaintStruct ps;
        const DcHandle dc = BeginPaint(w, &ps);
        const BrushHandle brush = CreateSolidBrush(kBlue);
        const Rect r{10, 20, 30, 40};
        FillRect(dc, &r, brush);
        EndPaint(w, &ps);
        DeleteObject(brush);
        return 0;
    }
    return DefWindowProc(w, m, wp, lp);
}

// A memory context with its own bitmap; freed at the end of the test.
struct MemoryDc {
    // Selects the new bitmap and keeps the context's previous object in old, so the destructor can
    // put it back. A bitmap that is still selected cannot be deleted, as ObjectRules checks.
    MemoryDc(int w, int h, ColorRef fill) {
        dc = CreateCompatibleDC(nullptr);
        bitmap = CreateCompatibleBitmap(dc, w, h);
        old = SelectObject(dc, bitmap);
        Fill({0, 0, w, h}, fill);
    }
    // The order matters: reselecting old releases the bitmap, so DeleteObject can free it, and
    // only then is the context deleted.
    ~MemoryDc() {
        SelectObject(dc, old);
        DeleteObject(bitmap);
        DeleteDC(dc);
    }
    // Makes and deletes a brush for each call, so repeated fills leave no brushes behind.
    void Fill(Rect r, ColorRef c) const {
        const BrushHandle b = CreateSolidBrush(c);
        FillRect(dc, &r, b);
        DeleteObject(b);
    }
    // Pixels of colour c inside r.
    int Count(Rect r, ColorRef c) const {
        return CountIf(r, [c](ColorRef p) { return p == c; });
    }
    template <typename Pred>
    int CountIf(Rect r, Pred pred) const {
        int n = 0;
        for (int y = r.top; y < r.bottom; ++y) {
            for (int x = r.left; x < r.right; ++x) {
                n += pred(GetPixel(dc, x, y)) ? 1 : 0;
            }
        }
        return n;
    }
    DcHandle dc = nullptr;
    BitmapHandle bitmap = nullptr;
    ObjectHandle old = nullptr;
};

// Each test gets a fresh HeadlessHost as the current host; frames handed over by ReleaseDC or
// EndPaint are captured there.
class Gdi : public ::testing::Test {
  protected:
    void SetUp() override { SetCurrentHost(&host); }
    void TearDown() override { SetCurrentHost(nullptr); }
    HeadlessHost host;
};

// Rgb keeps red in the lowest byte, so kRed reads 0x0000FF and cyan 0xFFFF00. The headless host's
// captured frame turns these into 0xRRGGBB, which is why the frame pixel below is checked against
// 0xFF0000.
TEST_F(Gdi, ColoursAreBlueGreenRedAndReachTheFrameAsRgb) {
    EXPECT_EQ(kRed, 0x0000FFu);
    EXPECT_EQ(Rgb(0, 255, 255), 0xFFFF00u);  // cyan
    WindowClass wc;
    wc.procedure = Proc;
    wc.class_name = "gdi";
    ASSERT_TRUE(RegisterClassEx(wc));
    // The outer size is 646 x 512, but the captured frame is 640 x 480, 6 and 32 less.
    const WindowHandle w = CreateWindowEx(0, "gdi", "GDI", kWsCaption | kWsSysMenu | kWsVisible, 0,
                                          0, 646, 512, nullptr, ProgramInstance());
    ASSERT_NE(w, nullptr);
    const DcHandle dc = GetDC(w);
    ASSERT_NE(dc, nullptr);
    SetPixel(dc, 0, 0, kRed);
    EXPECT_EQ(GetPixel(dc, 0, 0), kRed);
    // Drawing through GetDC hands nothing over until ReleaseDC. ReleaseDC returns 1 and yields one
    // frame; a second release of the same context returns 0.
    EXPECT_EQ(host.FrameCount(), 0u);
    EXPECT_EQ(ReleaseDC(w, dc), 1);
    ASSERT_EQ(host.FrameCount(), 1u);
    const HeadlessHost::CapturedFrame frame = host.LastFrame();
    ASSERT_EQ(frame.width, 640);
    ASSERT_EQ(frame.height, 480);
    EXPECT_EQ(frame.Pixel(0, 0) & 0xFFFFFF, 0xFF0000u);  // red in 0xRRGGBB
    EXPECT_EQ(ReleaseDC(w, dc), 0);                      // already given back

    // EndPaint hands the frame over; the window keeps its surface between paints.
    paints = 0;
    // A null region invalidates the whole window, and UpdateWindow delivers the paint at once,
    // before the frame count is read.
    ASSERT_TRUE(InvalidateRgn(w, nullptr, false));
    ASSERT_TRUE(UpdateWindow(w));
    EXPECT_EQ(paints, 1);
    ASSERT_EQ(host.FrameCount(), 2u);
    const HeadlessHost::CapturedFrame painted = host.LastFrame();
    EXPECT_EQ(painted.Pixel(10, 20) & 0xFFFFFF, 0x0000FFu);
    EXPECT_EQ(painted.Pixel(29, 39) & 0xFFFFFF, 0x0000FFu);
    // (30, 40) lies just outside the filled rectangle. (0, 0) is still the red set before the
    // paint, because the surface persists between paints.
    EXPECT_EQ(painted.Pixel(30, 40) & 0xFFFFFF, 0x000000u);
    EXPECT_EQ(painted.Pixel(0, 0) & 0xFFFFFF, 0xFF0000u);
    Message msg;
    // No paint message is left queued, because EndPaint validated the window.
    EXPECT_FALSE(PeekMessage(&msg, w, kWmPaint, kWmPaint, kPmRemove));  // validated
    DestroyWindow(w);
    EXPECT_EQ(GetDC(w), nullptr);
}

TEST_F(Gdi, BlitsClipToDestinationAndSource) {
    MemoryDc src(8, 8, kRed);
    src.Fill({0, 0, 8, 1}, kGreen);  // top row marks orientation
    struct Case {
        const char* name;
        int x, y, w, h, sx, sy;
        Rect red_area;  // where red lands in the 16 x 16 destination
        int red;
    };
    // Worked case "inside": the 8 x 8 source lands at (4, 4). Its green top row falls on y 4, so
    // red covers x 4..11 and y 5..11, 8 x 7 = 56. In "off_left_top", x -3..4 clips to 5 columns
    // and red rows y -1..5 clip to 6 rows, giving 30. In "source_negative", the first 2 columns
    // and rows come from outside the source and stay blue.
    const Case cases[] = {
        {"inside", 4, 4, 8, 8, 0, 0, {4, 5, 12, 12}, 56},
        {"off_left_top", -3, -2, 8, 8, 0, 0, {0, 0, 5, 6}, 30},
        {"off_right_bottom", 12, 12, 8, 8, 0, 0, {12, 12, 16, 16}, 12},
        {"source_overhang", 0, 0, 8, 8, 5, 6, {0, 0, 3, 2}, 6},
        {"source_negative", 0, 0, 8, 8, -2, -2, {2, 3, 8, 8}, 30},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MemoryDc dst(16, 16, kBlue);
        ASSERT_TRUE(BitBlt(dst.dc, c.x, c.y, c.w, c.h, src.dc, c.sx, c.sy, kSrcCopy));
        EXPECT_EQ(dst.Count(c.red_area, kRed), c.red);
        EXPECT_EQ(dst.Count({0, 0, 16, 16}, kRed), c.red);  // nothing red elsewhere
        // Pixels whose source lies outside the source bitmap are left alone.
        EXPECT_EQ(dst.Count({0, 0, 16, 16}, kBlue) + dst.Count({0, 0, 16, 16}, kRed) +
                      dst.Count({0, 0, 16, 16}, kGreen),
                  256);
    }
    MemoryDc dst(16, 16, kBlue);
    // Copying from a null source fails, and a raster operation the library does not offer is
    // refused. Whiteness needs no source, so it paints 4 x 4 = 16 white pixels.
    EXPECT_FALSE(BitBlt(dst.dc, 0, 0, 4, 4, nullptr, 0, 0, kSrcCopy));
    EXPECT_FALSE(BitBlt(dst.dc, 0, 0, 4, 4, src.dc, 0, 0, 0x00EE0086));  // SRCPAINT: not offered
    EXPECT_TRUE(BitBlt(dst.dc, 0, 0, 4, 4, nullptr, 0, 0, kWhiteness));
    EXPECT_EQ(dst.Count({0, 0, 16, 16}, kWhite), 16);
}

TEST_F(Gdi, TransparentBltSkipsOnlyTheKeyColour) {
    MemoryDc src(4, 2, kWhite);
    SetPixel(src.dc, 1, 0, kRed);
    SetPixel(src.dc, 2, 1, Rgb(254, 255, 255));  // near-white is drawn
    MemoryDc dst(8, 8, kBlue);
    // Of the 8 source pixels, 6 are pure white and skipped; the red and near-white ones land at
    // (3, 2) and (4, 3). That leaves 64 - 2 = 62 blue.
    ASSERT_TRUE(TransparentBlt(dst.dc, 2, 2, 4, 2, src.dc, 0, 0, 4, 2, kWhite));
    EXPECT_EQ(GetPixel(dst.dc, 3, 2), kRed);
    EXPECT_EQ(GetPixel(dst.dc, 4, 3), Rgb(254, 255, 255));
    EXPECT_EQ(dst.Count({0, 0, 8, 8}, kBlue), 62);
    EXPECT_EQ(dst.Count({0, 0, 8, 8}, kWhite), 0);
    // Clipped like the other blits.
    ASSERT_TRUE(TransparentBlt(dst.dc, 4, -1, 4, 2, src.dc, 0, 0, 4, 2, kWhite));
    EXPECT_EQ(GetPixel(dst.dc, 6, 0), Rgb(254, 255, 255));
    EXPECT_EQ(dst.Count({0, 0, 8, 1}, kBlue), 7);
}

TEST_F(Gdi, StretchBltScalesAMirrorsAndSpreadsOnePixel) {
    MemoryDc src(2, 1, kRed);
    SetPixel(src.dc, 1, 0, kGreen);
    MemoryDc dst(8, 4, kBlue);
    // Each source pixel is spread over 8 / 2 by 4 / 1, that is 4 x 4 = 16 destination pixels.
    ASSERT_TRUE(StretchBlt(dst.dc, 0, 0, 8, 4, src.dc, 0, 0, 2, 1, kSrcCopy));
    EXPECT_EQ(dst.Count({0, 0, 4, 4}, kRed), 16);
    EXPECT_EQ(dst.Count({4, 0, 8, 4}, kGreen), 16);
    // Mirrored by a negative width.
    ASSERT_TRUE(StretchBlt(dst.dc, 8, 0, -8, 4, src.dc, 0, 0, 2, 1, kSrcCopy));
    EXPECT_EQ(dst.Count({0, 0, 4, 4}, kGreen), 16);
    EXPECT_EQ(dst.Count({4, 0, 8, 4}, kRed), 16);
    // A single source pixel over the whole destination, as a loading picture's fill is made.
    MemoryDc big(640, 480, kBlue);
    ASSERT_TRUE(StretchBlt(big.dc, 0, 0, 640, 480, src.dc, 1, 0, 1, 1, kSrcCopy));
    EXPECT_EQ(GetPixel(big.dc, 0, 0), kGreen);
    EXPECT_EQ(GetPixel(big.dc, 639, 479), kGreen);
    EXPECT_EQ(GetPixel(big.dc, 320, 17), kGreen);
}

TEST_F(Gdi, TextColourAndBackgroundModes) {
    const FontHandle font =
        CreateFont(12, 0, 0, 0, 0, 0, 0, 0, kShiftJisCharset, kOutCharacterPrecis,
                   kClipDefaultPrecis, kDefaultQuality, kDefaultPitch, "ＭＳ　Ｐゴシック");
    ASSERT_NE(font, nullptr);
    // Each mode gets new contexts, so SetBkMode's returned previous mode is the default, kOpaque,
    // both times.
    for (const int mode : {kTransparent, kOpaque}) {
        SCOPED_TRACE(mode == kOpaque ? "opaque" : "transparent");
        MemoryDc dc(200, 40, kBlue);
        const ObjectHandle old_font = SelectObject(dc.dc, font);
        ASSERT_NE(old_font, nullptr);
        // SetTextColor returns the previous colour; 0 is black.
        EXPECT_EQ(SetTextColor(dc.dc, kRed), 0u);  // black by default
        EXPECT_EQ(GetTextColor(dc.dc), kRed);
        SetBkColor(dc.dc, kGreen);
        EXPECT_EQ(SetBkMode(dc.dc, mode), kOpaque);
        Rect r{0, 10, 200, 30};
        const int h = DrawText(dc.dc, "テスト AB", &r, text::kDtCenter);
        EXPECT_GT(h, 8);
        // Glyphs in the text colour (red strongest), nothing above the rectangle.
        const auto reddish = [](ColorRef p) {
            return GetRValue(p) > 128 && GetRValue(p) > GetGValue(p) && GetRValue(p) > GetBValue(p);
        };
        EXPECT_GT(dc.CountIf({0, 0, 200, 40}, reddish), 20);
        EXPECT_EQ(dc.CountIf({0, 0, 200, 10}, reddish), 0);
        const int green = dc.Count({0, 0, 200, 40}, kGreen);
        if (mode == kOpaque) {
            EXPECT_GT(green, 100);                     // the background behind the line
            // Centred text fills the opaque background only behind the text, so a pixel near the
            // left edge stays blue.
            EXPECT_EQ(GetPixel(dc.dc, 2, 15), kBlue);  // centred: the far left stays
        } else {
            EXPECT_EQ(green, 0);
        }
        // TextOut in the same modes, one line at its cell's top-left.
        MemoryDc line(200, 40, kBlue);
        // The same font goes into a second context while it is still selected in the first, which
        // is refused for a bitmap.
        SelectObject(line.dc, font);
        SetTextColor(line.dc, kWhite);
        SetBkColor(line.dc, kGreen);
        SetBkMode(line.dc, mode);
        ASSERT_TRUE(TextOut(line.dc, 5, 5, "FPS=060"));
        const auto light = [](ColorRef p) { return GetRValue(p) > 128 && GetBValue(p) > 128; };
        EXPECT_GT(line.CountIf({5, 5, 100, 25}, light), 10);
        EXPECT_EQ(line.CountIf({0, 0, 5, 40}, light), 0);
        // In opaque mode the background fills the text cell from its top-left; in transparent mode
        // that pixel keeps its blue.
        EXPECT_EQ(GetPixel(line.dc, 5, 5) == kGreen, mode == kOpaque);
        SelectObject(line.dc, old_font);
        SelectObject(dc.dc, old_font);
    }
    // Deleted only after both contexts have put back their earlier font.
    EXPECT_TRUE(DeleteObject(font));
}

TEST_F(Gdi, ObjectRules) {
    const DcHandle a = CreateCompatibleDC(nullptr);
    const DcHandle b = CreateCompatibleDC(a);
    const BitmapHandle bitmap = CreateCompatibleBitmap(a, 3, 2);
    BitmapInfo info;
    ASSERT_TRUE(GetBitmapInfo(bitmap, &info));
    EXPECT_EQ(info.width, 3);
    EXPECT_EQ(info.height, 2);
    // A new memory context holds a 1 x 1 stock bitmap. Any pixel outside it, such as (1, 0), reads
    // as kClrInvalid.
    EXPECT_EQ(GetPixel(a, 0, 0), 0u);  // the 1 x 1 stock bitmap, black
    EXPECT_EQ(GetPixel(a, 1, 0), kClrInvalid);
    const ObjectHandle stock_bitmap = SelectObject(a, bitmap);
    ASSERT_NE(stock_bitmap, nullptr);
    EXPECT_EQ(GetPixel(a, 2, 1), 0u);             // new bitmaps are black
    // A bitmap can be selected into only one context at a time.
    EXPECT_EQ(SelectObject(b, bitmap), nullptr);  // already in a
    EXPECT_FALSE(DeleteObject(bitmap));           // selected
    EXPECT_EQ(SelectObject(a, stock_bitmap), bitmap);
    EXPECT_NE(SelectObject(b, bitmap), nullptr);
    // Deleting b gives its bitmap back, so the bitmap can now be deleted.
    EXPECT_TRUE(DeleteDC(b));  // frees the bitmap's selection
    EXPECT_TRUE(DeleteObject(bitmap));
    EXPECT_FALSE(DeleteObject(bitmap));  // gone
    EXPECT_EQ(SelectObject(a, bitmap), nullptr);
    // Zero and oversized dimensions both yield no bitmap.
    EXPECT_EQ(CreateCompatibleBitmap(a, 0, 5), nullptr);
    EXPECT_EQ(CreateCompatibleBitmap(a, 100000, 100000), nullptr);

    const ObjectHandle white = GetStockObject(kWhiteBrush);
    ASSERT_NE(white, nullptr);
    EXPECT_EQ(GetStockObject(kWhiteBrush), white);
    // Deleting a stock object reports success, but the same handle stays usable.
    EXPECT_TRUE(DeleteObject(white));  // accepted, kept
    EXPECT_EQ(GetStockObject(kWhiteBrush), white);
    const Rect r{0, 0, 1, 1};
    EXPECT_EQ(FillRect(a, &r, white), 1);
    EXPECT_EQ(GetPixel(a, 0, 0), kWhite);
    // The null brush paints nothing, yet FillRect still returns 1.
    EXPECT_EQ(FillRect(a, &r, GetStockObject(kNullBrush)), 1);
    EXPECT_EQ(GetPixel(a, 0, 0), kWhite);
    EXPECT_EQ(GetStockObject(99), nullptr);
    EXPECT_TRUE(DeleteDC(a));
    EXPECT_FALSE(DeleteDC(a));
    // A deleted context refuses further calls, answering kClrInvalid.
    EXPECT_EQ(SetTextColor(a, kRed), kClrInvalid);
}

TEST_F(Gdi, BitmapsFromResourcesAndFiles) {
    // Pixel values are 0xAARRGGBB: 0xFFFF0000 reads back as kRed at (0, 0). Rows run from the top
    // down.
    std::vector<std::uint32_t> pixels = {0xFFFF0000, 0xFF00FF00, 0xFF0000FF, 0xFFFFFFFF};
    std::vector<std::uint8_t> bmp;
    ASSERT_TRUE(image::EncodeBmp({pixels.data(), 2, 2, 2}, 24, &bmp));
    // kept is static: the resource table points at its bytes, which then outlive this test.
    static std::vector<std::uint8_t> kept;
    kept = bmp;
    const Resource table[] = {{"PICTURE", kept.data(), kept.size()}};
    RegisterResources(table);

    // The name "picture" finds the resource registered as "PICTURE".
    const BitmapHandle bitmap = LoadBitmap(ProgramInstance(), "picture");
    ASSERT_NE(bitmap, nullptr);
    const DcHandle dc = CreateCompatibleDC(nullptr);
    const ObjectHandle old = SelectObject(dc, bitmap);
    EXPECT_EQ(GetPixel(dc, 0, 0), kRed);
    EXPECT_EQ(GetPixel(dc, 1, 0), kGreen);
    EXPECT_EQ(GetPixel(dc, 0, 1), kBlue);
    SelectObject(dc, old);
    DeleteObject(bitmap);
    EXPECT_EQ(LoadBitmap(ProgramInstance(), "MISSING"), nullptr);

    ASSERT_TRUE(image::WriteFileBytes("gdi_test_picture.bmp", bmp));
    // Asking for 4 x 4 scales the 2 x 2 picture up, so (3, 3) takes source pixel (1, 1), white.
    const ObjectHandle from_file =
        LoadImage(ProgramInstance(), "gdi_test_picture.bmp", kImageBitmap, 4, 4, kLrLoadFromFile);
    ASSERT_NE(from_file, nullptr);
    BitmapInfo info;
    ASSERT_TRUE(GetBitmapInfo(from_file, &info));
    EXPECT_EQ(info.width, 4);
    SelectObject(dc, from_file);
    EXPECT_EQ(GetPixel(dc, 3, 3), kWhite);
    SelectObject(dc, old);
    DeleteObject(from_file);
    EXPECT_EQ(LoadImage(ProgramInstance(), "nothing.bmp", kImageBitmap, 0, 0, kLrLoadFromFile),
              nullptr);

    // A missing bitmap draws nothing: selecting the null handle fails, the stock bitmap stays.
    EXPECT_EQ(SelectObject(dc, nullptr), nullptr);
    MemoryDc dst(4, 4, kBlue);
    EXPECT_TRUE(BitBlt(dst.dc, 0, 0, 4, 4, dc, 0, 0, kSrcCopy));
    // Only the stock bitmap's single pixel has a source. The other 15 pixels lie outside it and
    // are left blue, as with any blit.
    EXPECT_EQ(dst.Count({0, 0, 4, 4}, kBlue), 15);  // only the 1 x 1 stock pixel
    DeleteDC(dc);
}

TEST_F(Gdi, OneThreadDrawsWhileAnotherCopies) {
    MemoryDc picture(64, 64, kBlue);
    MemoryDc screen(64, 64, kBlue);
    std::atomic<bool> done{false};
    // Alternates full red and green fills 400 times while the main thread copies the picture.
    std::thread drawer([&] {
        for (int i = 0; i < 400; ++i) {
            picture.Fill({0, 0, 64, 64}, i % 2 ? kRed : kGreen);
        }
        done = true;
    });
    int copies = 0;
    bool torn = false;
    // The copies == 0 condition forces at least one copy, even if the drawer finishes before the
    // loop starts.
    while (!done || copies == 0) {
        BitBlt(screen.dc, 0, 0, 64, 64, picture.dc, 0, 0, kSrcCopy);
        ++copies;
        // Each copy sees one whole fill, never half of one.
        const ColorRef first = GetPixel(screen.dc, 0, 0);
        torn = torn || screen.Count({0, 0, 64, 64}, first) != 64 * 64;
    }
    drawer.join();
    EXPECT_FALSE(torn);
    EXPECT_GT(copies, 0);
}

}  // namespace
