// libFuzzer entry: a picture through the GDI bitmap loaders as the games use them: a program
// resource (LoadBitmap, LoadImage stretched to a size from the input's first bytes) and a file
// (LoadImage from a file), then selected into a memory context and copied. A bitmap comes back
// exactly when the decoder reads the picture (and, stretched, when the asked size is within the
// pixel limit), at the picture's (or the asked) size, with the picture's colours.
#include <cstdlib>

#include "fuzz_input.h"
#include "picture_file.h"
#include "platform/gdi/gdi.h"
#include "platform/image/image.h"
#include "platform/resources.h"

namespace {

using namespace platform::gdi;
namespace image = platform::image;

constexpr int kCopy = 8;  // the corner copied into a second bitmap and compared

// Checks the bitmap's size and, through a copy into another bitmap, its top-left corner's
// colours against sample(x, y). Frees the bitmap.
template <typename Sample>
void CheckAndFree(BitmapHandle bitmap, int w, int h, Sample sample) {
    BitmapInfo info;
    if (!GetBitmapInfo(bitmap, &info) || info.width != w || info.height != h) {
        std::abort();
    }
    const DcHandle src = CreateCompatibleDC(nullptr);
    const DcHandle dst = CreateCompatibleDC(nullptr);
    const BitmapHandle copy = CreateCompatibleBitmap(dst, kCopy, kCopy);
    const ObjectHandle old_src = SelectObject(src, bitmap);
    const ObjectHandle old_dst = SelectObject(dst, copy);
    if (old_src == nullptr || old_dst == nullptr ||
        !BitBlt(dst, 0, 0, kCopy, kCopy, src, 0, 0, kSrcCopy)) {
        std::abort();
    }
    for (int y = 0; y < kCopy && y < h; ++y) {
        for (int x = 0; x < kCopy && x < w; ++x) {
            if (GetPixel(dst, x, y) != sample(x, y)) {
                std::abort();
            }
        }
    }
    SelectObject(src, old_src);
    SelectObject(dst, old_dst);
    if (!DeleteObject(bitmap) || !DeleteObject(copy) || !DeleteDC(src) || !DeleteDC(dst)) {
        std::abort();
    }
}

ColorRef ColourOf(std::uint32_t argb) {
    return ((argb >> 16) & 0xFF) | (argb & 0xFF00) | ((argb & 0xFF) << 16);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    image::SetPixelLimit(std::int64_t{256} * 256);  // see decoder_fuzz.h
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    platform::fuzz::FuzzInput in(data, size);
    const int stretch_w = in.Byte() % 48;  // 0: the picture's own
    const int stretch_h = in.Byte() % 48;
    const bool from_file = (in.Byte() & 1) != 0;
    const std::string_view file = in.Rest();
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(file.data());

    image::Image picture;
    const bool decodes = image::DecodeImage(bytes, file.size(), &picture);
    auto own = [&picture](int x, int y) { return ColourOf(picture.At(x, y)); };

    const platform::Resource table[] = {{"FUZZ", bytes, file.size()}};
    platform::RegisterResources(table);
    const BitmapHandle loaded = LoadBitmap(nullptr, "FUZZ");
    if ((loaded != nullptr) != decodes) {
        std::abort();
    }
    if (loaded != nullptr) {
        CheckAndFree(loaded, picture.width, picture.height, own);
    }
    // A stretch to more pixels than the limit is refused like a picture that large.
    const int w = stretch_w > 0 ? stretch_w : picture.width;
    const int h = stretch_h > 0 ? stretch_h : picture.height;
    const bool stretch_fits = static_cast<std::int64_t>(w) * h <= image::PixelLimit();
    const ObjectHandle stretched =
        LoadImage(nullptr, "FUZZ", kImageBitmap, stretch_w, stretch_h, 0);
    if ((stretched != nullptr) != (decodes && stretch_fits)) {
        std::abort();
    }
    if (stretched != nullptr) {
        // Nearest pixel: the stretched picture's pixel (x, y) comes from (x·pw/w, y·ph/h).
        CheckAndFree(stretched, w, h, [&](int x, int y) {
            return own(static_cast<int>(static_cast<std::int64_t>(x) * picture.width / w),
                       static_cast<int>(static_cast<std::int64_t>(y) * picture.height / h));
        });
    }
    if (from_file) {
        const char* path = platform::fuzz::WritePictureFile(bytes, file.size());
        const ObjectHandle read = LoadImage(nullptr, path, kImageBitmap, 0, 0, kLrLoadFromFile);
        if ((read != nullptr) != decodes) {
            std::abort();
        }
        if (read != nullptr) {
            CheckAndFree(read, picture.width, picture.height, own);
        }
    }
    const platform::Resource none[] = {{"FUZZ", nullptr, 0}};
    platform::RegisterResources(none);  // the input's bytes end with this call
    return 0;
}
