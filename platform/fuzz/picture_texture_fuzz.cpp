// libFuzzer entry: a picture file through the extended texture loader as the games call it, with
// a colour key, a size (the file's own or a stretch) and a format taken from the input's first
// bytes. The loader must give a texture exactly when the decoder reads the file, of the size
// asked for, with exactly the key's texels made transparent black.
#include <cstdlib>

#include "fuzz_input.h"
#include "picture_file.h"
#include "platform/gfx/device.h"
#include "platform/gfx/texture_loader.h"
#include "platform/image/image.h"

namespace {

using namespace platform::gfx;
namespace image = platform::image;

Direct3D* g_d3d = nullptr;  // kept for the whole run
Device* g_device = nullptr;

constexpr Format kFormats[] = {Format::Unknown,  Format::A8R8G8B8, Format::X8R8G8B8,
                               Format::R5G6B5,   Format::X1R5G5B5, Format::A1R5G5B5,
                               Format::A4R4G4B4, Format::R8G8B8};

// 0 to 2: the picture's own size (each of the three ways of asking for it); else 1 to 40.
std::uint32_t RequestedSize(std::uint8_t b) {
    constexpr std::uint32_t kKeep[] = {0, kDefault, kDefaultNonPow2};
    return b < 3 ? kKeep[b] : 1u + b % 40u;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    image::SetPixelLimit(std::int64_t{256} * 256);  // see decoder_fuzz.h
    g_d3d = Direct3D::Create(32);
    PresentParameters pp;
    pp.back_buffer_width = 16;
    pp.back_buffer_height = 16;
    pp.back_buffer_format = Format::X8R8G8B8;
    pp.windowed = 1;
    if (g_d3d == nullptr ||
        Failed(g_d3d->CreateDevice(0, DeviceType::Hal, nullptr, kCreateHardwareVertexProcessing,
                                   &pp, &g_device))) {
        std::abort();
    }
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    platform::fuzz::FuzzInput in(data, size);
    const std::uint32_t width = RequestedSize(in.Byte());
    const std::uint32_t height = RequestedSize(in.Byte());
    const Format format = kFormats[in.Byte() % std::size(kFormats)];
    const std::uint32_t filter = in.Byte();
    const std::uint8_t key_kind = in.Byte();
    // No key, magenta (the games' key), or a key from the input.
    const std::uint32_t key = key_kind % 3 == 0 ? 0 : key_kind % 3 == 1 ? 0xFFFF00FFu : in.U32();
    const std::string_view file = in.Rest();
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(file.data());

    image::Image picture;
    const bool decodes = image::DecodeImage(bytes, file.size(), &picture);
    const char* path = platform::fuzz::WritePictureFile(bytes, file.size());
    Texture* texture = nullptr;
    ImageInfo info;
    const Result r =
        CreateTextureFromFileEx(g_device, path, width, height, kDefault, 0, format, kPoolManaged,
                                filter, kDefault, key, &info, nullptr, &texture);
    if (!decodes) {
        if (r != kErrInvalidData || texture != nullptr) {
            std::abort();  // a file the decoder refuses gives no texture
        }
        return 0;
    }
    if (Failed(r) || texture == nullptr ||
        info.width != static_cast<std::uint32_t>(picture.width) ||
        info.height != static_cast<std::uint32_t>(picture.height)) {
        std::abort();  // every size asked for here is in range
    }
    const bool keep_w = width == 0 || width == kDefault || width == kDefaultNonPow2;
    const bool keep_h = height == 0 || height == kDefault || height == kDefaultNonPow2;
    const int tw = keep_w ? picture.width : static_cast<int>(width);
    const int th = keep_h ? picture.height : static_cast<int>(height);
    if (texture->Width() != tw || texture->Height() != th) {
        std::abort();
    }
    if (tw == picture.width && th == picture.height && key != 0 &&
        texture->GetFormat() == Format::A8R8G8B8) {
        for (std::size_t i = 0; i < picture.pixels.size(); ++i) {
            const std::uint32_t t = texture->Pixels()[i];
            if (picture.pixels[i] == key ? t != 0 : t != picture.pixels[i]) {
                std::abort();  // exactly the key's texels become transparent black
            }
        }
    }
    texture->Release();
    return 0;
}
