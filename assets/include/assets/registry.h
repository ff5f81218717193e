#pragma once
// Registration of the files the asset generator writes.
//
// How a game adds its pictures
// ----------------------------
// Put a .cpp file under assets/<game>/ (it is picked up automatically) and register each file
// with the path the game reads, its size and a function that draws it:
//
//     #include "assets/canvas.h"
//     #include "assets/registry.h"
//
//     namespace {
//     void DrawBackground(assets::Canvas& c) {
//         c.LinearGradient(0, 0, c.Width(), c.Height(), 0xFF101830, 0xFF000000, true);
//         c.Disc(256, 256, 120, 0xFF3060C0);
//     }
//     }  // namespace
//     ASSET_FILE("tirowan", "data\\bg.png", 512, 512, DrawBackground);
//
// The format follows the extension: .png (RGBA), .bmp (24-bit), .dds (A8R8G8B8). Pick another
// encoding with ASSET_FILE_AS(..., assets::Encoding::kDdsDxt5) and so on. Files that are no
// pictures (meshes, sounds) register a byte builder with ASSET_BYTES(game, path, Build), where
// Build(std::vector<std::uint8_t>&) appends the file's bytes.
//
// Every file must come out the same on every run: platform::crt::rand is seeded from the path
// before each draw, so pictures may use it for noise; never read the clock or the environment.
// `asset_generator --game <name> --out <dir>` writes the game's files under <dir>
// ("data\\bg.png" -> <dir>/data/bg.png) and leaves files whose bytes did not change untouched.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/crt.h"  // pictures may draw noise with platform::crt::rand

namespace assets {

class Canvas;

enum class Encoding {
    kFromExtension,
    kPngAlpha,   // 8-bit RGBA
    kPngOpaque,  // 8-bit RGB
    kBmp24,
    kBmp32,
    kBmp8,  // palette of the picture's colours (at most 256)
    kDdsA8R8G8B8,
    kDdsX8R8G8B8,
    kDdsR5G6B5,
    kDdsA1R5G5B5,
    kDdsA4R4G4B4,
    kDdsDxt1,
    kDdsDxt3,
    kDdsDxt5,
};

using DrawFunction = void (*)(Canvas& canvas);
using BytesFunction = void (*)(std::vector<std::uint8_t>& out);

struct AssetEntry {
    std::string game;
    std::string path;  // as the game names it, e.g. "data\\bg.png"
    int width = 0;     // pictures only
    int height = 0;
    Encoding encoding = Encoding::kFromExtension;
    DrawFunction draw = nullptr;    // a picture ...
    BytesFunction bytes = nullptr;  // ... or any other file
};

// Adds an entry; returns true so that it can initialise a static.
bool RegisterAsset(const AssetEntry& entry);
// Every entry, in registration order.
const std::vector<AssetEntry>& RegisteredAssets();
std::vector<AssetEntry> AssetsOfGame(const std::string& game);

// The encoding an entry's file gets (kFromExtension resolved).
Encoding ResolvedEncoding(const AssetEntry& entry);
// The file's bytes: the picture drawn and encoded, or the builder's output. False on failure.
bool BuildAssetBytes(const AssetEntry& entry, std::vector<std::uint8_t>* out);

}  // namespace assets

#define ASSETS_CONCAT_INNER(a, b) a##b
#define ASSETS_CONCAT(a, b) ASSETS_CONCAT_INNER(a, b)

#define ASSET_FILE_AS(game, path, width, height, draw, encoding)                               \
    static const bool ASSETS_CONCAT(asset_registered_, __COUNTER__) = ::assets::RegisterAsset( \
        ::assets::AssetEntry{game, path, width, height, encoding, draw, nullptr})

#define ASSET_FILE(game, path, width, height, draw) \
    ASSET_FILE_AS(game, path, width, height, draw, ::assets::Encoding::kFromExtension)

#define ASSET_BYTES(game, path, build)                                \
    static const bool ASSETS_CONCAT(asset_registered_, __COUNTER__) = \
        ::assets::RegisterAsset(::assets::AssetEntry{                 \
            game, path, 0, 0, ::assets::Encoding::kFromExtension, nullptr, build})
