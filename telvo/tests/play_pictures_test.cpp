// The generated play pictures in the test run directory, read against the game's rectangle table:
// sizes and formats, a picture in every rectangle the game draws placed on the point it is drawn
// by, nothing anywhere else, and the rules between rectangles (mirrored kinds, the mid-boss's
// shared pod, the icons on the panel's flat field, seamless grounds, the banner's bands).
// Contact sheets of every drawn rectangle, four times enlarged on a dark ground with the reference
// point marked, are written to contact/ for a person to look at.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "graphics.h"
#include "platform/image/image.h"
#include "platform/text/draw.h"

namespace telvo {
namespace {

using platform::image::Image;

// Takes the top byte of a packed pixel, 0 to 255; for the A8R8G8B8 files it is the alpha, and for
// the bitmaps, which carry no alpha, callers OR in 0xFF000000 before using it.
int Alpha(std::uint32_t p) {
    return static_cast<int>(p >> 24);
}
// Takes the byte at bits shift to shift+7: 16, 8 and 0 pick the three colour channels below the
// alpha, which is how the loops with 16 - 8 * c walk them.
int Channel(std::uint32_t p, int shift) {
    return static_cast<int>((p >> shift) & 0xFF);
}

// Loads each file once per process from the working directory and caches it by name. A failed load
// is reported as a non-fatal failure, but the empty image is cached anyway, so later calls return
// it without retrying. The returned reference stays valid because std::map never moves its nodes.
const Image& Picture(const std::string& name) {
    static std::map<std::string, Image> cache;
    auto it = cache.find(name);
    if (it == cache.end()) {
        Image image;
        EXPECT_TRUE(platform::image::LoadImageFile(name, &image)) << name;
        it = cache.emplace(name, std::move(image)).first;
    }
    return it->second;
}

// Builds the rectangle table once and indexes it without a bounds check, so `row` must lie inside
// the table.
const gfx::Rect& RectOf(int row) {
    static const auto rects = InitialSpriteRects();
    return rects[static_cast<std::size_t>(row)];
}

// How a row's reference point is checked: the picture covers it, or is centred on it.
enum class Check { kCovered, kCentred };

// `dx` and `dy` are measured from the rectangle's top-left corner and may be fractional. kCentred
// compares them with the alpha-weighted centroid; kCovered truncates them to a texel that must be
// opaque.
struct DrawnRow {
    int row;
    const char* file;
    float dx, dy;  // the point drawn at the object's position, in the rectangle
    Check check;
};

constexpr const char* kBullets = "shooting_bullet1.dds";
constexpr const char* kBurst = "anm01.dds";
constexpr const char* kExplosion = "anm02.dds";
constexpr const char* kEnemies = "shooting_enemy.dds";

// Builds a fresh list on each call. The three tests that use it rely on the same rows, files and
// offsets, so the list is the single place to change them.
std::vector<DrawnRow> DrawnRows() {
    std::vector<DrawnRow> rows = {
        // Enemy bullets (and the orb and needle no one draws yet, about their middle).
        {28, kBullets, 6, 6, Check::kCentred},
        {29, kBullets, 9, 9, Check::kCentred},
        {31, kBullets, 24, 23.5f, Check::kCentred},
        {32, kBullets, 10, 4, Check::kCentred},
        {39, kBullets, 5, 10, Check::kCentred},
        {55, kBullets, 2, 13.5f, Check::kCentred},
        // Shots.
        {41, kBullets, 6, 8, Check::kCovered},
        {42, kBullets, 6, 8, Check::kCovered},
        {43, kBullets, 8, 8, Check::kCovered},
        {44, kBullets, 11, 11, Check::kCovered},
        {45, kBullets, 3, 3, Check::kCentred},
        {46, kBullets, 12, 4, Check::kCovered},
        {47, kBullets, 6, 12, Check::kCovered},
        {48, kBullets, 5, 12, Check::kCovered},
        {49, kBullets, 4, 12, Check::kCovered},
        {51, kBullets, 3, 12, Check::kCovered},
        {56, kBullets, 2, 8, Check::kCovered},
        {57, kBullets, 5, 9, Check::kCovered},
        {58, kBullets, 5, 9, Check::kCovered},
        {59, kBullets, 7, 9, Check::kCovered},
        {60, kBullets, 6, 9, Check::kCovered},
        {61, kBullets, 8, 8, Check::kCovered},
        {62, kBullets, 8, 8, Check::kCovered},
        {63, kBullets, 9, 7, Check::kCovered},
        {64, kBullets, 8, 7, Check::kCovered},
        {65, kBullets, 2, 12, Check::kCentred},
        // Enemies on their draw offsets.
        {113, kEnemies, 9, 16, Check::kCovered},
        {114, kEnemies, 9, 17, Check::kCovered},
        {115, kEnemies, 9, 16, Check::kCovered},
        {116, kEnemies, 15, 17, Check::kCovered},
        {117, kEnemies, 15, 16, Check::kCovered},
        {118, kEnemies, 29, 23, Check::kCovered},
        {119, kEnemies, 39, 23, Check::kCovered},
        {120, kEnemies, 10, 26, Check::kCovered},
        {121, kEnemies, 15, 23, Check::kCovered},
        {122, kEnemies, 39, 23, Check::kCovered},
        {123, kEnemies, 10, 23, Check::kCovered},
        {124, kEnemies, 9, 23, Check::kCovered},
        {125, kEnemies, 9, 23, Check::kCovered},
        {126, kEnemies, 14, 27, Check::kCovered},
        {128, kEnemies, 17, 23, Check::kCovered},
        {134, kEnemies, 53, 23, Check::kCovered},
        {135, kEnemies, 14, 27, Check::kCovered},
        {136, kEnemies, 9, 22, Check::kCovered},
        {137, kEnemies, 9, 22, Check::kCovered},
    };
    // The burst (drawn at its point − 16) and the spark (− 15); the second strip's three cells
    // serve both.
    for (int row : {66, 67, 68, 69, 93, 94, 95}) {
        // These cells are drawn at their point minus 16, so their centroid must sit at 16, 16.
        rows.push_back({row, kBurst, 16, 16, Check::kCentred});
    }
    for (int row : {73, 74, 75, 86, 87, 88, 89}) {
        // The spark is drawn at its point minus 15.
        rows.push_back({row, kBurst, 15, 15, Check::kCentred});
    }
    // At 15.5 the expected centre is half a texel from both 15 and 16. The kCentred tolerance is
    // at least one texel, so these shared cells pass under either use.
    for (int row : {80, 81, 82}) {
        rows.push_back({row, kBurst, 15.5f, 15.5f, Check::kCentred});
    }
    // Explosion rows 96 to 103, each expected to centre on 32, 32.
    for (int row = 96; row < 104; ++row) {
        rows.push_back({row, kExplosion, 32, 32, Check::kCentred});
    }
    return rows;
}

// A contact sheet: cells of rectangles on a dark ground, enlarged `scale` times (or halved by
// averaging with `halve`, as a half-size draw shows them), each labelled with its row.
class ContactSheet {
  public:
    // Width of every sheet in pixels. A cell that would pass kWidth - 8 starts a new shelf.
    static constexpr int kWidth = 1600;
    // Height of the strip above each cell that holds its row number.
    static constexpr int kLabel = 16;

    // `scale` enlarges by repeating texels. With `halve` set, `scale` is ignored both by Size and
    // by the sampling, and each output pixel averages a 2 x 2 block.
    explicit ContactSheet(std::string name, int scale = 4, bool halve = false)
        : name_(std::move(name)), scale_(scale), halve_(halve) {}

    // Keeps only a pointer to `image`, so the image must outlive the sheet until Write; the images
    // from Picture live in its static cache.
    void Add(int row, const Image& image, const gfx::Rect& r, float dx, float dy) {
        cells_.push_back({row, &image, r, dx, dy});
    }

    // Lays cells out, paints them over a dark ground with labels and reference crosses, and writes
    // contact/<name>.png. It returns the PNG writer's result. Nothing is written until this is
    // called.
    bool Write() const {
        // Shelf packing, left to right.
        std::vector<std::pair<int, int>> places;
        // `shelf` is the tallest cell on the current shelf, label included. It decides how far `y`
        // moves when the next cell wraps.
        int x = 8, y = 8, shelf = 0;
        for (const Cell& cell : cells_) {
            // Example: a 12-texel-wide rectangle at scale 4 takes 48 pixels; halved, it takes 6.
            const int w = Size(cell.r.right - cell.r.left);
            const int h = Size(cell.r.bottom - cell.r.top) + kLabel;
            if (x + w > kWidth - 8) {
                x = 8;
                y += shelf + 8;
                shelf = 0;
            }
            places.emplace_back(x, y);
            // Narrow cells still advance by at least 40 pixels so their labels do not run into the
            // next cell.
            x += std::max(w, 40) + 8;
            shelf = std::max(shelf, h);
        }
        // The sheet is exactly as tall as the last shelf plus an 8-pixel margin.
        const int height = y + shelf + 8;
        // Pixels not covered by a cell keep this ground, which is darker than kCellGround.
        std::vector<std::uint32_t> pixels(static_cast<std::size_t>(kWidth) * height, 0xFF101218);
        platform::text::Surface surface{pixels.data(), kWidth, height, kWidth, false};
        platform::text::FontRequest font;
        font.face = "DejaVu Sans";
        font.height = -12;
        const platform::text::Font label = platform::text::Font::Open(font);
        // `places[i]` was filled in the same order as `cells_`, so the index pairs each cell with
        // its position.
        for (std::size_t i = 0; i < cells_.size(); ++i) {
            const Cell& cell = cells_[i];
            const auto [left, top] = places[i];
            platform::text::TextOut(surface, label, std::to_string(cell.row), left, top,
                                    0xFFC0C8E0);
            // Width and height in texels; Size turns them into output pixels.
            const int w = cell.r.right - cell.r.left;
            const int h = cell.r.bottom - cell.r.top;
            for (int py = 0; py < Size(h); ++py) {
                for (int px = 0; px < Size(w); ++px) {
                    // The rectangle's ground a little lighter, so its extent shows; the texels
                    // composited over it (2 x 2 of them averaged when halving).
                    const int n = halve_ ? 2 : 1;
                    // The colour sums are kept per channel. With halving, four samples are added
                    // and divided by four below.
                    int sum[3] = {0, 0, 0};
                    for (int k = 0; k < n * n; ++k) {
                        // Without halving, px / scale_ repeats each texel `scale` times. With
                        // halving, k % 2 and k / 2 pick the four texels of the 2 x 2 block. The
                        // min keeps every sample inside the rectangle.
                        const int tx =
                            std::min(cell.r.left + (halve_ ? px * 2 + k % 2 : px / scale_),
                                     cell.r.right - 1);
                        const int ty =
                            std::min(cell.r.top + (halve_ ? py * 2 + k / 2 : py / scale_),
                                     cell.r.bottom - 1);
                        // With `halve` off, n is 1, so k only takes 0 and one texel is sampled.
                        std::uint32_t p = cell.image->At(tx, ty);
                        // The bitmaps carry no alpha byte, so they are forced opaque here;
                        // otherwise they would composite as fully transparent.
                        if (!cell.image->has_alpha) {
                            p |= 0xFF000000u;
                        }
                        const int a = Alpha(p);
                        for (int c = 0; c < 3; ++c) {
                            // Straight alpha-over onto kCellGround per channel. For example, alpha
                            // 128 with a texel channel of 255 over a ground of 0x30 gives (255 *
                            // 128 + 48 * 127) / 255 = 151.
                            sum[c] += (Channel(p, 16 - 8 * c) * a +
                                       Channel(kCellGround, 16 - 8 * c) * (255 - a)) /
                                      255;
                        }
                    }
                    // The output is always opaque, since the ground has already been composited
                    // in.
                    std::uint32_t mixed = 0xFF000000u;
                    for (int c = 0; c < 3; ++c) {
                        mixed |= static_cast<std::uint32_t>(sum[c] / (n * n)) << (16 - 8 * c);
                    }
                    // Rows start below the label strip, kLabel pixels under the cell's top.
                    pixels[static_cast<std::size_t>(top + kLabel + py) * kWidth +
                           static_cast<std::size_t>(left + px)] = mixed;
                }
            }
            // The reference point: a small red cross.
            const int cx = left + Size(cell.dx);
            // The float Size rounds to nearest, so a point of 15.5 at scale 4 lands on pixel 62,
            // and at scale 2 on 31.
            const int cy = top + kLabel + Size(cell.dy);
            // Seven-pixel arms. Each pixel is bounds-checked against the whole sheet, and the
            // cross is drawn after the picture so it shows on top.
            for (int d = -3; d <= 3; ++d) {
                for (const auto& [qx, qy] : {std::pair{cx + d, cy}, std::pair{cx, cy + d}}) {
                    if (qx >= 0 && qx < kWidth && qy >= 0 && qy < height) {
                        pixels[static_cast<std::size_t>(qy) * kWidth +
                               static_cast<std::size_t>(qx)] = 0xFFFF3030;
                    }
                }
            }
        }
        // The directory is created relative to the working directory, the same place the pictures
        // are read from.
        std::filesystem::create_directories("contact");
        return platform::image::WritePngFile("contact/" + name_ + ".png",
                                             {pixels.data(), kWidth, height, kWidth}, false);
    }

  private:
    // Slightly lighter than the sheet ground 0xFF101218, so each rectangle's full extent,
    // transparent texels included, can be seen.
    static constexpr std::uint32_t kCellGround = 0xFF1C2030;

    // Halving truncates, so an odd width loses its last column. For example, 511 texels become 255
    // pixels.
    int Size(int texels) const { return halve_ ? texels / 2 : texels * scale_; }
    // Used for reference points, which may fall between texels.
    int Size(float texels) const {
        return static_cast<int>(
            std::lround(halve_ ? texels / 2 : texels * static_cast<float>(scale_)));
    }

    // `image` is borrowed, not owned (see Add).
    struct Cell {
        int row;
        const Image* image;
        gfx::Rect r;
        float dx, dy;
    };
    std::string name_;
    int scale_;
    bool halve_;
    std::vector<Cell> cells_;
};

TEST(PlayPictures, FilesHaveTheirSizesAndFormats) {
    const struct {
        const char* file;
        int width, height;
        gfx::Format format;
    } files[] = {
        {kBullets, 512, 64, gfx::Format::A8R8G8B8},
        {kBurst, 512, 256, gfx::Format::A8R8G8B8},
        {kExplosion, 512, 128, gfx::Format::A8R8G8B8},
        {kEnemies, 512, 512, gfx::Format::A8R8G8B8},
        {"challenger.dds", 512, 448, gfx::Format::A8R8G8B8},
        {"statusbar.bmp", 160, 480, gfx::Format::R8G8B8},
        {"life_bomb.bmp", 64, 32, gfx::Format::R8G8B8},
        {"shooting_mapset.bmp", 240, 48, gfx::Format::R8G8B8},
    };
    for (const auto& f : files) {
        const Image& image = Picture(f.file);
        EXPECT_EQ(image.width, f.width) << f.file;
        EXPECT_EQ(image.height, f.height) << f.file;
        EXPECT_EQ(image.source_format, f.format) << f.file;
        EXPECT_EQ(image.has_alpha, f.format == gfx::Format::A8R8G8B8) << f.file;
    }
}

// For each drawn row it checks that the rectangle has enough visible texels and that the picture
// sits on the row's reference point, then collects one contact sheet per file. An ASSERT failure
// ends the whole test, so in that case no sheet is written.
TEST(PlayPictures, EveryDrawnRowHoldsItsPictureOnItsPoint) {
    std::map<std::string, ContactSheet> sheets;
    for (const DrawnRow& d : DrawnRows()) {
        SCOPED_TRACE("row " + std::to_string(d.row));
        const Image& image = Picture(d.file);
        ASSERT_FALSE(image.pixels.empty());
        const gfx::Rect& r = RectOf(d.row);
        const int w = r.right - r.left;
        const int h = r.bottom - r.top;
        ASSERT_GT(w, 0);
        ASSERT_GT(h, 0);
        int visible = 0;
        double weight = 0, sx = 0, sy = 0;
        for (int y = 0; y < h; ++y) {
            for (int x = 0; x < w; ++x) {
                const int a = Alpha(image.At(r.left + x, r.top + y));
                // Alpha 48 is the threshold for a texel to count as visible. The weighted sums
                // below still use every alpha, however faint.
                visible += a >= 48 ? 1 : 0;
                weight += a;
                // Texel centres are at x + 0.5. For example, a symmetric 12-texel-wide disc
                // starting at column 0 has its centroid at 6.0, which matches row 28's dx of 6.
                sx += a * (x + 0.5);
                sy += a * (y + 0.5);
            }
        }
        // The floor is one fortieth of the area, but never below 4 texels. For a 12 x 12
        // rectangle, 144 / 40 is 3, so the floor is 4.
        EXPECT_GE(visible, std::max(4, w * h / 40)) << "too little picture";
        if (d.check == Check::kCentred) {
            // An all-transparent rectangle would make the centroid a division by zero.
            ASSERT_GT(weight, 0);
            // Within a texel, or a 32nd of the side for the ragged explosion.
            EXPECT_NEAR(sx / weight, d.dx, std::max(1.0, w / 32.0));
            EXPECT_NEAR(sy / weight, d.dy, std::max(1.0, h / 32.0));
        } else {
            // The offsets are truncated, so a kCovered point of 15.5 tests texel 15.
            const int tx = r.left + static_cast<int>(d.dx);
            const int ty = r.top + static_cast<int>(d.dy);
            EXPECT_GE(Alpha(image.At(tx, ty)), 128) << "the reference point is not on the picture";
        }
        // The sheet is created under the file's stem, such as "anm01", on a file's first row only.
        // Later rows of the same file are appended to it.
        sheets.try_emplace(d.file, std::filesystem::path(d.file).stem().string())
            .first->second.Add(d.row, image, r, d.dx, d.dy);
    }
    for (const auto& [file, sheet] : sheets) {
        EXPECT_TRUE(sheet.Write()) << file;
    }
}

// Every texel of each checked file that lies outside all of that file's drawn rectangles must have
// zero alpha. Only the files named in DrawnRows are checked.
TEST(PlayPictures, NothingOutsideTheDrawnRectangles) {
    std::map<std::string, std::vector<gfx::Rect>> drawn;
    for (const DrawnRow& d : DrawnRows()) {
        drawn[d.file].push_back(RectOf(d.row));
    }
    for (const auto& [file, rects] : drawn) {
        const Image& image = Picture(file);
        int stray = 0;
        for (int y = 0; y < image.height; ++y) {
            for (int x = 0; x < image.width; ++x) {
                const bool inside =
                    std::any_of(rects.begin(), rects.end(), [&](const gfx::Rect& r) {
                        // The bounds are half-open, so right and bottom are outside the rectangle.
                        return x >= r.left && x < r.right && y >= r.top && y < r.bottom;
                    });
                stray += !inside && Alpha(image.At(x, y)) != 0 ? 1 : 0;
            }
        }
        EXPECT_EQ(stray, 0) << file;
    }
}

// For each pair, the first `width` columns of the mirror row must equal the row flipped left to
// right, compared on the full pixel including alpha. Any columns beyond `width` must be
// transparent in both rows.
TEST(PlayPictures, MirroredKindsAreMirrorImages) {
    const Image& image = Picture(kEnemies);
    const struct {
        int row, mirror, width;  // mirrored within the first `width` columns
    } pairs[] = {{122, 124, 48}, {123, 125, 19}};
    for (const auto& p : pairs) {
        const gfx::Rect& a = RectOf(p.row);
        const gfx::Rect& b = RectOf(p.mirror);
        // Only the heights are asserted equal. The loop runs over the first row's width, so the
        // mirror row must be at least that wide.
        ASSERT_EQ(a.bottom - a.top, b.bottom - b.top);
        int differing = 0;
        for (int y = 0; y < a.bottom - a.top; ++y) {
            for (int x = 0; x < a.right - a.left; ++x) {
                const std::uint32_t pa = image.At(a.left + x, a.top + y);
                if (x >= p.width) {
                    differing += Alpha(pa) != 0 || Alpha(image.At(b.left + x, b.top + y)) != 0;
                    continue;
                }
                // Column x of the row pairs with column width - 1 - x of its mirror. With width
                // 19, x = 0 pairs with 18.
                differing += pa != image.At(b.left + p.width - 1 - x, b.top + y);
            }
        }
        EXPECT_EQ(differing, 0) << p.row << " and " << p.mirror;
    }
}

// Groups the enemy rows by stage and compares mean colours using straight-line RGB distance.
TEST(PlayPictures, EachStagesKindsShareTheirOwnPalette) {
    // The mean colour of each kind's solid texels lies nearer its own stage's mean than any
    // other stage's.
    const Image& image = Picture(kEnemies);
    const std::vector<std::vector<int>> stages = {{113, 114, 115, 116, 117},
                                                  {118, 119, 120, 121},
                                                  {122, 123, 124, 125, 126, 128, 134, 135},
                                                  {136, 137}};
    // Only texels with alpha of at least 200 count, so soft edges do not pull the mean. A row with
    // no such texel averages to black, because n is floored at 1.
    const auto mean_of = [&](int row) {
        const gfx::Rect& r = RectOf(row);
        std::array<double, 3> sum{};
        int n = 0;
        for (int y = r.top; y < r.bottom; ++y) {
            for (int x = r.left; x < r.right; ++x) {
                const std::uint32_t p = image.At(x, y);
                if (Alpha(p) >= 200) {
                    for (int c = 0; c < 3; ++c) {
                        sum[static_cast<std::size_t>(c)] += Channel(p, 16 - 8 * c);
                    }
                    ++n;
                }
            }
        }
        for (double& v : sum) {
            v /= std::max(n, 1);
        }
        return sum;
    };
    const auto distance = [](const std::array<double, 3>& a, const std::array<double, 3>& b) {
        return std::hypot(a[0] - b[0], a[1] - b[1], a[2] - b[2]);
    };
    std::vector<std::array<double, 3>> stage_means;
    for (const auto& rows : stages) {
        // Each stage mean is the unweighted average of its kinds' means, so a small kind counts as
        // much as a large one.
        std::array<double, 3> m{};
        for (int row : rows) {
            const auto k = mean_of(row);
            for (std::size_t c = 0; c < 3; ++c) {
                m[c] += k[c] / static_cast<double>(rows.size());
            }
        }
        stage_means.push_back(m);
    }
    for (std::size_t s = 0; s < stages.size(); ++s) {
        for (int row : stages[s]) {
            const auto k = mean_of(row);
            for (std::size_t other = 0; other < stages.size(); ++other) {
                if (other != s) {
                    // Every kind must be strictly nearer its own stage mean than to every other
                    // stage's mean, not merely the nearest one overall.
                    EXPECT_LT(distance(k, stage_means[s]), distance(k, stage_means[other]))
                        << "row " << row << " looks like stage index " << other;
                }
            }
        }
    }
}

// Looks at the shared block one row at a time, inclusive of both ends: 45 rows of 20 columns.
TEST(PlayPictures, TheMidBossPartsShareAPodJoinedToBoth) {
    // Rows 128 and 134 share x 152..171, y 128..172: what is there must read as part of either
    // part, so wherever it reaches the block's side edge the part beyond carries on.
    const Image& image = Picture(kEnemies);
    int joined_left = 0, joined_right = 0, loose = 0, filled = 0;
    for (int y = 128; y <= 172; ++y) {
        for (int x = 152; x <= 171; ++x) {
            filled += Alpha(image.At(x, y)) >= 128;
        }
        // An opaque texel on the block's left edge must continue into column 151, outside the
        // block; otherwise it is counted as loose.
        if (Alpha(image.At(152, y)) >= 128) {
            Alpha(image.At(151, y)) >= 128 ? ++joined_left : ++loose;
        }
        // The same check on the right edge, against column 172.
        if (Alpha(image.At(171, y)) >= 128) {
            Alpha(image.At(172, y)) >= 128 ? ++joined_right : ++loose;
        }
    }
    EXPECT_EQ(loose, 0);
    // An empty pod passes. Once anything is drawn there, each side must join across at least 4
    // rows.
    if (filled > 0) {
        EXPECT_GE(joined_left, 4);
        EXPECT_GE(joined_right, 4);
    }
}

TEST(PlayPictures, IconsSitOnThePanelsFlatField) {
    const Image& panel = Picture("statusbar.bmp");
    // The field colour is sampled at one point, with alpha forced so that only the colour bytes
    // are compared.
    const std::uint32_t field = panel.At(20, 40) | 0xFF000000u;
    int off = 0;
    for (int y = 40; y <= 110; ++y) {
        for (int x = 20; x <= 131; ++x) {
            // Any pixel in the block x 20..131, y 40..110 that differs from the sample counts
            // against the field.
            off += (panel.At(x, y) | 0xFF000000u) != field;
        }
    }
    EXPECT_EQ(off, 0) << "the field behind the icons is not one colour";
    const Image& icons = Picture("life_bomb.bmp");
    // These corner samples must all be the panel's field colour, so the icons' backgrounds blend
    // into the panel.
    for (const auto& [x, y] : {std::pair{0, 0}, {30, 0}, {0, 30}, {30, 30}, {32, 0}, {62, 30}}) {
        EXPECT_EQ(icons.At(x, y) | 0xFF000000u, field) << x << ", " << y;
    }
    for (int row : {0, 1}) {  // each icon has a picture on the field
        const gfx::Rect& r = RectOf(row);
        int drawn = 0;
        for (int y = r.top; y < r.bottom; ++y) {
            for (int x = r.left; x < r.right; ++x) {
                drawn += (icons.At(x, y) | 0xFF000000u) != field;
            }
        }
        // At least 200 texels in each icon's rectangle must differ from the field, so neither icon
        // is blank.
        EXPECT_GE(drawn, 200) << row;
    }
    ContactSheet sheet("panel", 2);
    sheet.Add(4, panel, RectOf(4), 0, 0);
    sheet.Add(0, icons, RectOf(0), 15.5f, 15.5f);
    sheet.Add(1, icons, RectOf(1), 15.5f, 15.5f);
    EXPECT_TRUE(sheet.Write());
}

// Checks the five stage ground tiles, rows 6 to 10: each must be 24 x 24, tile without a visible
// seam, stay dark under the bullets, and differ from the others.
TEST(PlayPictures, GroundsAreDarkSeamlessAndDistinct) {
    const Image& map = Picture("shooting_mapset.bmp");
    std::vector<std::array<double, 3>> means;
    for (int stage = 0; stage < 5; ++stage) {
        SCOPED_TRACE("stage " + std::to_string(stage + 1));
        const gfx::Rect& r = RectOf(6 + stage);
        ASSERT_EQ(r.right - r.left, 24);
        ASSERT_EQ(r.bottom - r.top, 24);
        // Coordinates wrap modulo 24, so at(24, i) reads column 0 and the seam can be compared
        // like any inner step.
        const auto at = [&](int x, int y) { return map.At(r.left + (x % 24), r.top + (y % 24)); };
        // The largest single-channel difference over the three colour bytes.
        const auto step = [](std::uint32_t a, std::uint32_t b) {
            int d = 0;
            for (int shift = 0; shift <= 16; shift += 8) {
                d = std::max(d, std::abs(Channel(a, shift) - Channel(b, shift)));
            }
            return d;
        };
        // The step across the tile's wrap is no larger than the steps inside it.
        int inner = 0, wrap = 0;
        for (int i = 0; i < 24; ++i) {
            for (int j = 0; j + 1 < 24; ++j) {
                inner =
                    std::max({inner, step(at(j, i), at(j + 1, i)), step(at(i, j), at(i, j + 1))});
            }
            // Compares the last column with the first and the last row with the first. The tile is
            // seamless when no seam step is larger than the largest step inside it.
            wrap = std::max({wrap, step(at(23, i), at(24, i)), step(at(i, 23), at(i, 24))});
        }
        EXPECT_LE(wrap, inner);
        std::array<double, 3> mean{};
        for (int y = 0; y < 24; ++y) {
            for (int x = 0; x < 24; ++x) {
                for (int c = 0; c < 3; ++c) {
                    // 576 is 24 x 24, so the sum is already the mean.
                    mean[static_cast<std::size_t>(c)] += Channel(at(x, y), 16 - 8 * c) / 576.0;
                }
            }
        }
        // The cap applies to the brightest channel's mean.
        EXPECT_LT(std::max({mean[0], mean[1], mean[2]}), 60.0) << "too light for the bullets";
        // Each stage is compared only with the stages before it, which still covers every pair
        // once. The distance is the sum of channel differences and must exceed 10.
        for (const auto& other : means) {
            double d = 0;
            for (int c = 0; c < 3; ++c) {
                d += std::abs(other[static_cast<std::size_t>(c)] -
                              mean[static_cast<std::size_t>(c)]);
            }
            EXPECT_GT(d, 10.0) << "two stages share a ground";
        }
        means.push_back(mean);
    }
    ContactSheet sheet("mapset", 4);
    for (int row = 6; row <= 10; ++row) {
        sheet.Add(row, map, RectOf(row), 12, 12);
    }
    // Row -1 is only a label; Add does not look it up.
    sheet.Add(-1, map, {0, 0, 240, 48}, 0, 0);  // the whole file: each tile repeated in its cell
    EXPECT_TRUE(sheet.Write());
}

// Treats the banner as 14 bands of 32 rows, 448 texels in all: they open wider through band 8 and
// then fade.
TEST(PlayPictures, BannerWipesInHoldsAndFadesOut) {
    const Image& banner = Picture("challenger.dds");
    const auto band_alpha = [&](int k) {
        long sum = 0;
        // Sums alpha over the band's full width and height, including the row and column that must
        // stay empty.
        for (int y = 32 * k; y < 32 * k + 32; ++y) {
            for (int x = 0; x < 512; ++x) {
                sum += Alpha(banner.At(x, y));
            }
        }
        return sum;
    };
    for (int k = 0; k < 14; ++k) {
        // Row 31 and column 511 are never drawn, and a filtered half-size draw must find nothing
        // of the next band there.
        for (int x = 0; x < 512; ++x) {
            // The ASSERT stops at the first texel the sampling would pick up from the neighbouring
            // band.
            ASSERT_EQ(Alpha(banner.At(x, 32 * k + 31)), 0) << "band " << k;
        }
        for (int y = 32 * k; y < 32 * k + 32; ++y) {
            ASSERT_EQ(Alpha(banner.At(511, y)), 0) << "band " << k;
        }
        EXPECT_GT(band_alpha(k), 0) << "band " << k;
        // Bands 1 to 8 must each carry strictly more alpha than the band before.
        if (k > 0 && k <= 8) {
            EXPECT_GT(band_alpha(k), band_alpha(k - 1)) << "band " << k << " opens no further";
        }
        // Bands 9 to 13 must each carry strictly less.
        if (k > 8) {
            EXPECT_LT(band_alpha(k), band_alpha(k - 1)) << "band " << k << " does not fade";
        }
    }
    // Band 8's letters: white, at least 20 texels tall.
    int top = 32, bottom = -1;
    // y 256..287 is band 8. Column 511 is skipped because it is already required to be empty.
    for (int y = 256; y < 288; ++y) {
        for (int x = 0; x < 511; ++x) {
            const std::uint32_t p = banner.At(x, y);
            if (Alpha(p) > 200 && Channel(p, 16) > 230 && Channel(p, 8) > 230 &&
                Channel(p, 0) > 230) {
                // `top` starts at 32 and `bottom` at -1. If no white texel is found, the height is
                // -32 and the check fails.
                top = std::min(top, y - 256);
                bottom = std::max(bottom, y - 256);
            }
        }
    }
    // The letter height is measured from the topmost to the bottommost white texel.
    EXPECT_GE(bottom - top + 1, 20);
    ContactSheet whole("challenger", 2);
    // Scale 1 with halving averages 2 x 2 blocks, so this sheet shows the banner as a half-size
    // draw would.
    ContactSheet half("challenger_half", 1, true);
    for (int k = 0; k < 14; ++k) {
        // Each rectangle ends at 511 and 32k + 31, so the empty column and row are left out of the
        // sheets.
        whole.Add(k, banner, {0, 32 * k, 511, 32 * k + 31}, 0, 0);
        half.Add(k, banner, {0, 32 * k, 511, 32 * k + 31}, 0, 0);
    }
    EXPECT_TRUE(whole.Write());
    EXPECT_TRUE(half.Write());
}

// A play screen put together as the game draws it: a stage's ground, its enemies, bullets of
// every kind, a laser, an explosion, the player with shots, the banner at half size and the
// status panel. Every enemy bullet's core stays white-hot over the ground around it.
class Screen {
  public:
    // A 640 x 480 opaque black frame.
    Screen() : pixels_(640 * 480, 0xFF000000u) {}

    // Draws rectangle `r` with its top-left at (x, y). With `halve` set, each output pixel comes
    // from a 2 x 2 block, and an odd last row or column is dropped by the integer division.
    void Draw(const Image& image, const gfx::Rect& r, int x, int y, bool halve = false) {
        const int n = halve ? 2 : 1;
        for (int py = 0; py < (r.bottom - r.top) / n; ++py) {
            for (int px = 0; px < (r.right - r.left) / n; ++px) {
                // acc[0] sums alpha. acc[1..3] sum each colour channel multiplied by its alpha, so
                // fully transparent texels add no colour to the average.
                int acc[4] = {0, 0, 0, 0};
                for (int k = 0; k < n * n; ++k) {
                    std::uint32_t p = image.At(r.left + px * n + k % n, r.top + py * n + k / n);
                    if (!image.has_alpha) {
                        p |= 0xFF000000u;
                    }
                    acc[0] += Alpha(p);
                    for (int c = 1; c < 4; ++c) {
                        // For c = 1..3 the shift is 16, 8 or 0, the same channels as elsewhere.
                        acc[c] += Channel(p, 24 - 8 * c) * Alpha(p);
                    }
                }
                // Passes the average alpha of the block. The colour is recovered in Blend as the
                // alpha-weighted mean.
                Blend(x + px, y + py, acc[0] / (n * n), acc);
            }
        }
    }
    void DrawRow(const Image& image, int row, int x, int y) { Draw(image, RectOf(row), x, y); }

    // A weighted sum of the three channels, with weights 3, 6 and 1 out of 10.
    int Luminance(int x, int y) const {
        const std::uint32_t p =
            pixels_[static_cast<std::size_t>(y) * 640 + static_cast<std::size_t>(x)];
        return (Channel(p, 16) * 3 + Channel(p, 8) * 6 + Channel(p, 0)) / 10;
    }
    bool Write(const std::string& name) const {
        std::filesystem::create_directories("contact");
        return platform::image::WritePngFile("contact/" + name + ".png",
                                             {pixels_.data(), 640, 480, 640}, false);
    }

  private:
    // Alpha-over onto the frame. Pixels off the frame, or with an average alpha of 0, are skipped.
    // Because the alpha is acc[0] / (n * n), any nonzero alpha means acc[0] is positive, so the
    // division by `weight` is safe.
    void Blend(int x, int y, int alpha, const int* acc) {
        if (x < 0 || y < 0 || x >= 640 || y >= 480 || alpha == 0) {
            return;
        }
        std::uint32_t& out =
            pixels_[static_cast<std::size_t>(y) * 640 + static_cast<std::size_t>(x)];
        const int weight = acc[0];
        std::uint32_t mixed = 0xFF000000u;
        for (int c = 1; c < 4; ++c) {
            const int shift = 24 - 8 * c;
            // acc[c] / weight is the alpha-weighted mean channel, truncated. For example, one
            // texel with channel 200 and alpha 255 gives 200, and the result is 200 whatever the
            // frame held.
            const int v = (acc[c] / weight * alpha + Channel(out, shift) * (255 - alpha)) / 255;
            mixed |= static_cast<std::uint32_t>(v) << shift;
        }
        out = mixed;
    }
    std::vector<std::uint32_t> pixels_;
};

// Composes one screen for each listed stage, then checks that the ground stays dark and that each
// enemy bullet's centre stays bright. Each screen is also written out for viewing.
TEST(PlayPictures, EnemyBulletsStayWhiteHotOnEveryStagesScreen) {
    const Image& bullets = Picture(kBullets);
    const Image& enemies = Picture(kEnemies);
    const struct {
        int stage;
        std::vector<int> kinds;  // rows of the stage's enemies
    } stages[] = {{1, {113, 114, 115, 116, 117}},
                  {2, {118, 119, 120, 121}},
                  {3, {122, 124, 123, 125, 126, 135}},
                  {5, {136, 137}}};
    // Reference offsets of the drawn rows, keyed by row, so enemies can be placed by their
    // reference points.
    std::map<int, std::pair<float, float>> offsets;
    for (const DrawnRow& d : DrawnRows()) {
        offsets[d.row] = {d.dx, d.dy};
    }
    for (const auto& s : stages) {
        SCOPED_TRACE("stage " + std::to_string(s.stage));
        Screen screen;
        // Draws a 20 x 21 grid of 24-pixel tiles starting 12 pixels above the top edge, so the
        // frame is covered top to bottom. The tile row is 5 + stage, so stage 1 uses row 6.
        for (int i = 0; i < 420; ++i) {
            screen.DrawRow(Picture("shooting_mapset.bmp"), 5 + s.stage, 24 * (i % 20),
                           24 * (i / 20) - 12);
        }
        int x = 40;
        for (int row : s.kinds) {
            const auto [dx, dy] = offsets[row];
            // Subtracting the offsets puts each enemy's reference point on y 110, at x 40, 100,
            // 160 and so on.
            screen.DrawRow(enemies, row, x - static_cast<int>(dx), 110 - static_cast<int>(dy));
            x += 60;
        }
        if (s.stage == 3) {  // the mid-boss's parts where they stop, one above the other
            // Offsets 17, 23 and 53, 23 are those rows' draw offsets, so the reference points land
            // at (400, 190) and (400, 251).
            screen.DrawRow(enemies, 128, 400 - 17, 190 - 23);
            screen.DrawRow(enemies, 134, 400 - 53, 251 - 23);
        }
        for (int k = 0; k < 12; ++k) {  // a laser column
            // Twelve copies of row 32, 8 pixels apart, each shifted by that row's 10, 4 centre so
            // the column runs along x 420.
            screen.DrawRow(bullets, 32, 420 - 10, 40 + 8 * k - 4);
        }
        const std::pair<int, std::pair<int, int>> shots[] = {
            {28, {6, 6}}, {29, {9, 9}}, {39, {5, 10}}, {31, {24, 23}}};
        std::vector<std::pair<int, int>> cores;
        for (int k = 0; k < 16; ++k) {
            const auto& [row, half] = shots[k % 4];
            // Row 31 is moved 10 pixels right, probably so the wider bullet clears its neighbours;
            // the cores are taken as (bx, by).
            const int bx = 30 + 20 * k + (row == 31 ? 10 : 0);
            const int by = 220 + (k % 3) * 26;
            screen.DrawRow(bullets, row, bx - half.first, by - half.second);
            cores.emplace_back(bx, by);
        }
        screen.DrawRow(Picture(kExplosion), 99, 300 - 32, 330 - 32);
        // The player row is 11 + 3 * (stage % 4): row 14 for stages 1 and 5, 17 for stage 2, 20
        // for stage 3.
        screen.DrawRow(Picture("shooting_player.dds"), 11 + 3 * (s.stage % 4), 240 - 23, 400 - 23);
        for (int k = 0; k < 4; ++k) {
            screen.DrawRow(bullets, 41 + (s.stage % 3), 234, 330 - 30 * k);
            screen.DrawRow(bullets, 56 + k, 200 + 12 * k, 360);
        }
        const Image& banner = Picture("challenger.dds");
        // Band 8 of the banner, drawn halved so it sits 255 pixels wide from x 112.
        screen.Draw(banner, {0, 256, 511, 287}, 112, 60, true);
        // The panel is drawn at x 480, along the right side of the 640-wide frame.
        screen.DrawRow(Picture("statusbar.bmp"), 4, 480, 0);
        for (int k = 0; k < 3; ++k) {
            screen.DrawRow(Picture("life_bomb.bmp"), 0, 500 + 40 * k, 40);
            screen.DrawRow(Picture("life_bomb.bmp"), 1, 500 + 40 * k, 80);
        }
        int ground = 0;
        // The block x 0..23, y 12..35 is exactly one whole tile from the second tile row, and
        // nothing else is drawn over it.
        for (int gy = 0; gy < 24; ++gy) {
            for (int gx = 0; gx < 24; ++gx) {
                ground = std::max(ground, screen.Luminance(gx, 12 + gy));
            }
        }
        // The ground's luminance must stay below 100.
        EXPECT_LT(ground, 100);
        for (const auto& [bx, by] : cores) {
            // Checks each bullet's centre after everything has been drawn, so anything drawn over
            // a core counts too.
            EXPECT_GE(screen.Luminance(bx, by), 200) << bx << ", " << by;
        }
        EXPECT_TRUE(screen.Write("screen_stage" + std::to_string(s.stage)));
    }
}

}  // namespace
}  // namespace telvo
