#include <atomic>
#include <cstdio>
#include <cstring>
#include <string>

#include "image/image_limits.h"

namespace platform::image {
namespace {

std::atomic<std::int64_t> g_pixel_limit{kMaxPixels};
constexpr long kMaxFileBytes = 256L * 1024 * 1024;

std::string NativePath(const std::string& path) {
    std::string native = path;
    for (char& c : native) {
        if (c == '\\') {
            c = '/';
        }
    }
    return native;
}

}  // namespace

void SetPixelLimit(std::int64_t max_pixels) {
    g_pixel_limit.store(max_pixels < kMaxPixels ? max_pixels : kMaxPixels);
}

std::int64_t PixelLimit() {
    return g_pixel_limit.load();
}

void PrepareImage(int w, int h, Image* out) {
    out->width = w;
    out->height = h;
    out->pixels.assign(static_cast<std::size_t>(w) * static_cast<std::size_t>(h), 0u);
}

FileFormat DetectFormat(const std::uint8_t* data, std::size_t size) {
    static const std::uint8_t kPng[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    if (size >= 8 && std::memcmp(data, kPng, 8) == 0) {
        return FileFormat::Png;
    }
    if (size >= 3 && data[0] == 0xFF && data[1] == 0xD8 && data[2] == 0xFF) {
        return FileFormat::Jpeg;
    }
    if (size >= 2 && data[0] == 'B' && data[1] == 'M') {
        return FileFormat::Bmp;
    }
    if (size >= 4 && std::memcmp(data, "DDS ", 4) == 0) {
        return FileFormat::Dds;
    }
    return FileFormat::Unknown;
}

bool DecodeImage(const std::uint8_t* data, std::size_t size, Image* out) {
    switch (DetectFormat(data, size)) {
        case FileFormat::Png:
            return DecodePng(data, size, out);
        case FileFormat::Jpeg:
            return DecodeJpeg(data, size, out);
        case FileFormat::Bmp:
            return DecodeBmp(data, size, out);
        case FileFormat::Dds:
            return DecodeDds(data, size, out);
        case FileFormat::Unknown:
            break;
    }
    *out = Image{};
    return false;
}

bool ReadFileBytes(const std::string& path, std::vector<std::uint8_t>* out) {
    out->clear();
    std::FILE* f = std::fopen(NativePath(path).c_str(), "rb");
    if (f == nullptr) {
        return false;
    }
    bool ok = std::fseek(f, 0, SEEK_END) == 0;
    long length = ok ? std::ftell(f) : -1;
    ok = ok && length >= 0 && length <= kMaxFileBytes && std::fseek(f, 0, SEEK_SET) == 0;
    if (ok) {
        out->resize(static_cast<std::size_t>(length));
        ok = length == 0 || std::fread(out->data(), 1, out->size(), f) == out->size();
    }
    std::fclose(f);
    if (!ok) {
        out->clear();
    }
    return ok;
}

bool LoadImageFile(const std::string& path, Image* out) {
    std::vector<std::uint8_t> bytes;
    if (!ReadFileBytes(path, &bytes)) {
        *out = Image{};
        return false;
    }
    return DecodeImage(bytes.data(), bytes.size(), out);
}

bool WriteFileBytes(const std::string& path, const std::vector<std::uint8_t>& bytes) {
    const std::string target = NativePath(path);
    const std::string temp = target + ".tmp";
    std::FILE* f = std::fopen(temp.c_str(), "wb");
    if (f == nullptr) {
        return false;
    }
    bool ok = bytes.empty() || std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
    ok = (std::fclose(f) == 0) && ok;
    if (ok && std::rename(temp.c_str(), target.c_str()) == 0) {
        return true;
    }
    std::remove(temp.c_str());
    return false;
}

bool WritePngFile(const std::string& path, const PixelsView& view, bool with_alpha) {
    std::vector<std::uint8_t> bytes;
    return EncodePng(view, with_alpha, &bytes) && WriteFileBytes(path, bytes);
}

}  // namespace platform::image
