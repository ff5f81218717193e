// Vertex and index buffers and their binding to the device.
#include "gfx/device_impl.h"

namespace platform::gfx {
namespace {

// Larger buffers are refused rather than allocated.
constexpr std::uint32_t kMaxBufferBytes = 1u << 28;

// The new buffer is referenced before the old one is released. When both are the same buffer, the
// release therefore cannot drop its last reference.
template <typename Buffer>
void Rebind(Buffer*& slot, Buffer* buffer) {
    if (buffer != nullptr) {
        buffer->AddRef();
    }
    if (slot != nullptr) {
        slot->Release();
    }
    slot = buffer;
}

}  // namespace

Result BufferBytes::Lock(std::uint32_t offset, std::uint32_t size, void** data,
                         std::uint32_t /*flags*/) {
    if (data == nullptr) {
        return kErrInvalidCall;
    }
    *data = nullptr;
    // The end is computed in 64 bits so offset + size cannot wrap. For example, offset 100 and
    // size 50 on a 120-byte buffer gives end 150, which is refused.
    const std::uint64_t end = std::uint64_t{offset} + (size == 0 ? 0 : size);
    if (offset > bytes_.size() || end > bytes_.size()) {
        return kErrInvalidCall;
    }
    *data = bytes_.data() + offset;
    return kOk;
}

Result BufferBytes::Unlock() {
    // There is nothing to flush, because Lock handed out the storage itself.
    return kOk;
}

Result Device::CreateVertexBuffer(std::uint32_t length, std::uint32_t /*usage*/, std::uint32_t fvf,
                                  std::uint32_t /*pool*/, VertexBuffer** buffer) {
    if (buffer == nullptr) {
        return kErrInvalidCall;
    }
    *buffer = nullptr;
    // Zero-length buffers and any larger than kMaxBufferBytes (256 MiB) are refused before
    // allocating.
    if (length == 0 || length > kMaxBufferBytes) {
        return kErrInvalidCall;
    }
    *buffer = new VertexBuffer(length, fvf);
    return kOk;
}

Result Device::CreateIndexBuffer(std::uint32_t length, std::uint32_t /*usage*/, Format format,
                                 std::uint32_t /*pool*/, IndexBuffer** buffer) {
    if (buffer == nullptr) {
        return kErrInvalidCall;
    }
    *buffer = nullptr;
    // Besides the length checks, only 16- and 32-bit index formats are accepted.
    if (length == 0 || length > kMaxBufferBytes ||
        (format != Format::Index16 && format != Format::Index32)) {
        return kErrInvalidCall;
    }
    *buffer = new IndexBuffer(length, format);
    return kOk;
}

Result Device::SetStreamSource(std::uint32_t stream, VertexBuffer* buffer, std::uint32_t offset,
                               std::uint32_t stride) {
    // Only stream 0 exists. Offset and stride are stored as given, without checking them against
    // the buffer.
    if (stream != 0) {
        return kErrInvalidCall;
    }
    Rebind(impl_->stream, buffer);
    impl_->stream_offset = offset;
    impl_->stream_stride = stride;
    return kOk;
}

Result Device::SetIndices(IndexBuffer* buffer) {
    Rebind(impl_->indices, buffer);
    return kOk;
}

}  // namespace platform::gfx
