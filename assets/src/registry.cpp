/*
 * Keeps a process-wide list of asset entries and turns one entry into file bytes. An entry either
 * fills the bytes itself through its bytes callback, or draws onto a Canvas of its size, which
 * Encode packs as PNG, BMP or DDS according to ResolvedEncoding. BuildAssetBytes first seeds the
 * CRT random generator from the entry's game and path, so the same entry yields the same sequence
 * on every run.
 */
#include "assets/registry.h"

#include <algorithm>
#include <cctype>
#include <string_view>

#include "assets/canvas.h"
#include "platform/crt.h"
#include "platform/image/image.h"

namespace assets {
namespace {

std::vector<AssetEntry>& Registry() {
    // A function-local static is built on first use, so registrations made from other files'
    // static initialisers find it ready whatever their order.
    static std::vector<AssetEntry> entries;
    return entries;
}

bool EndsWith(std::string_view text, std::string_view suffix) {
    // This check also keeps the reverse walk from running past the start of text.
    if (text.size() < suffix.size()) {
        return false;
    }
    return std::equal(suffix.rbegin(), suffix.rend(), text.rbegin(), [](char a, char b) {
        return std::tolower(static_cast<unsigned char>(a)) == b;
    });
}

// FNV-1a of the game and path: the seed of the picture's random numbers.
std::uint32_t PathSeed(const AssetEntry& entry) {
    std::uint32_t h = 2166136261u;
    for (const std::string* s : {&entry.game, &entry.path}) {
        for (char c : *s) {
            h = (h ^ static_cast<unsigned char>(c)) * 16777619u;
        }
        // Mixing in a separator after each string keeps game "ab" with path "c" apart from game
        // "a" with path "bc".
        h = (h ^ 0xFFu) * 16777619u;
    }
    return h;
}

bool Encode(const Canvas& canvas, Encoding encoding, std::vector<std::uint8_t>* out) {
    using namespace platform::image;
    PixelsView view;
    view.pixels = canvas.Pixels().data();
    view.width = canvas.Width();
    view.height = canvas.Height();
    // Rows are packed back to back, so the pitch in pixels equals the width.
    view.pitch = canvas.Width();
    switch (encoding) {
        case Encoding::kFromExtension:
        case Encoding::kPngAlpha:
            return EncodePng(view, true, out);
        case Encoding::kPngOpaque:
            return EncodePng(view, false, out);
        case Encoding::kBmp24:
            return EncodeBmp(view, 24, out);
        case Encoding::kBmp32:
            return EncodeBmp(view, 32, out);
        case Encoding::kBmp8:
            return EncodeBmp(view, 8, out);
        case Encoding::kDdsA8R8G8B8:
            return EncodeDds(view, DdsFormat::A8R8G8B8, out);
        case Encoding::kDdsX8R8G8B8:
            return EncodeDds(view, DdsFormat::X8R8G8B8, out);
        case Encoding::kDdsR5G6B5:
            return EncodeDds(view, DdsFormat::R5G6B5, out);
        case Encoding::kDdsA1R5G5B5:
            return EncodeDds(view, DdsFormat::A1R5G5B5, out);
        case Encoding::kDdsA4R4G4B4:
            return EncodeDds(view, DdsFormat::A4R4G4B4, out);
        case Encoding::kDdsDxt1:
            return EncodeDds(view, DdsFormat::Dxt1, out);
        case Encoding::kDdsDxt3:
            return EncodeDds(view, DdsFormat::Dxt3, out);
        case Encoding::kDdsDxt5:
            return EncodeDds(view, DdsFormat::Dxt5, out);
    }
    return false;
}

}  // namespace

bool RegisterAsset(const AssetEntry& entry) {
    // Duplicates are kept, so AssetsOfGame returns every copy and each one is generated.
    Registry().push_back(entry);
    return true;
}

const std::vector<AssetEntry>& RegisteredAssets() {
    return Registry();
}

std::vector<AssetEntry> AssetsOfGame(const std::string& game) {
    std::vector<AssetEntry> out;
    for (const AssetEntry& e : Registry()) {
        if (e.game == game) {
            out.push_back(e);
        }
    }
    return out;
}

Encoding ResolvedEncoding(const AssetEntry& entry) {
    if (entry.encoding != Encoding::kFromExtension) {
        return entry.encoding;
    }
    // For example, "Data/Back/game.bmp" resolves to kBmp24; a path ending in neither .bmp nor .dds
    // becomes PNG with alpha.
    if (EndsWith(entry.path, ".bmp")) {
        return Encoding::kBmp24;
    }
    if (EndsWith(entry.path, ".dds")) {
        return Encoding::kDdsA8R8G8B8;
    }
    return Encoding::kPngAlpha;
}

bool BuildAssetBytes(const AssetEntry& entry, std::vector<std::uint8_t>* out) {
    out->clear();
    platform::crt::srand(PathSeed(entry));
    // A bytes callback takes priority over draw, and it sees the same seeded random sequence.
    if (entry.bytes != nullptr) {
        entry.bytes(*out);
        return true;
    }
    // Without a bytes callback, an entry needs a draw function and a positive size, or it fails.
    if (entry.draw == nullptr || entry.width <= 0 || entry.height <= 0) {
        return false;
    }
    Canvas canvas(entry.width, entry.height);
    entry.draw(canvas);
    return Encode(canvas, ResolvedEncoding(entry), out);
}

}  // namespace assets
