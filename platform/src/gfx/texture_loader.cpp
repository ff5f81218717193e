/*
 * Loads a texture from a picture file. The file is read within a size limit, decoded, described to
 * the caller through info, turned into texels by PictureToTexels, and copied into a new one-level
 * texture created on the device. A failure to read or decode is reported with the file and the
 * reason. SaveFramePng writes a frame's pixels to a PNG file.
 */
#include "platform/gfx/texture_loader.h"

#include <algorithm>
#include <vector>

#include "gfx/texel_conversion.h"
#include "platform/fs.h"
#include "platform/image/image.h"

namespace platform::gfx {

Result CreateTextureFromFile(Device* device, const char* path, Texture** texture) {
    return CreateTextureFromFileEx(device, path, kDefault, kDefault, kDefault, 0, Format::Unknown,
                                   kPoolManaged, kDefault, kDefault, 0, nullptr, nullptr, texture);
}

// The mip level count, mip filter and palette are ignored, and the texture gets one level.
Result CreateTextureFromFileEx(Device* device, const char* path, std::uint32_t width,
                               std::uint32_t height, std::uint32_t /*mip_levels*/,
                               std::uint32_t usage, Format format, std::uint32_t pool,
                               std::uint32_t filter, std::uint32_t /*mip_filter*/,
                               std::uint32_t color_key, ImageInfo* info, void* /*palette*/,
                               Texture** texture) {
    if (texture == nullptr) {
        return kErrInvalidCall;
    }
    *texture = nullptr;
    // The out pointer was cleared before this check, so it is null on every failure.
    if (device == nullptr || path == nullptr) {
        return kErrInvalidCall;
    }
    // Someone who dropped in their own pictures learns which one failed and why.
    std::vector<std::uint8_t> bytes;
    if (const FileRead read = ReadDataFile(path, kPictureFileMaxBytes, &bytes); !read.ok()) {
        ReportNotLoaded(path, read.why);
        return kErrNotFound;
    }
    image::Image picture;
    image::LoadFailure failure = image::LoadFailure::None;
    if (!image::DecodeImage(bytes.data(), bytes.size(), &picture, &failure)) {
        ReportNotLoaded(path, image::Describe(failure));
        return kErrInvalidData;
    }
    // info describes the picture as stored in the file, before any resize or format change.
    if (info != nullptr) {
        info->width = static_cast<std::uint32_t>(picture.width);
        info->height = static_cast<std::uint32_t>(picture.height);
        info->depth = 1;
        info->mip_levels = picture.mip_levels;
        info->format = picture.source_format;
    }
    detail::Texels texels;
    if (!detail::PictureToTexels(std::move(picture), {width, height, format, filter, color_key},
                                 &texels)) {
        // PictureToTexels fails only on an out-of-range size.
        return kErrInvalidCall;
    }
    Texture* created = nullptr;
    const Result r = device->CreateTexture(static_cast<std::uint32_t>(texels.width),
                                           static_cast<std::uint32_t>(texels.height), 1, usage,
                                           texels.format, pool, &created);
    if (Failed(r)) {
        return r;
    }
    // The texture was created at the texels' size, so the copy fills it exactly.
    std::copy(texels.pixels.begin(), texels.pixels.end(), created->Pixels());
    *texture = created;
    return kOk;
}

bool SaveFramePng(const FrameView& frame, const char* path) {
    if (path == nullptr) {
        return false;
    }
    const image::PixelsView view{frame.pixels, frame.width, frame.height, frame.pitch};
    return image::WritePngFile(path, view, false);
}

}  // namespace platform::gfx
