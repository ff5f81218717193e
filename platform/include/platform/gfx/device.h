#pragma once
// The software render device: the subset of a fixed-function Direct3D 9 device that the games
// use, with the same arguments, defaults, order of effects and result codes.
//
// Kinds of classes here: Direct3D (the factory the games create first), Device (one per game
// window), Texture (ARGB surfaces owned by reference count). None is meant to be subclassed.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/frame.h"
#include "platform/gfx/types.h"
#include "platform/ref_counted.h"

namespace platform::gfx {

class Device;
class SpriteBatch;

// A 32-bit A8R8G8B8 (or X8R8G8B8) texture of any size; level 0 only is kept. A new texture
// holds one reference (RefCounted).
class Texture : public RefCounted<Texture> {
  public:
    Texture(int width, int height, Format format);
    int Width() const { return width_; }
    int Height() const { return height_; }
    Format GetFormat() const { return format_; }
    std::uint32_t* Pixels() { return pixels_.get(); }
    const std::uint32_t* Pixels() const { return pixels_.get(); }

  private:
    friend class RefCounted<Texture>;
    ~Texture() = default;
    int width_;
    int height_;
    Format format_;
    std::unique_ptr<std::uint32_t[]> pixels_;
};

// The bytes of a vertex or index buffer, kept in system memory (so every pool survives a
// reset). Lock hands out a range; an offset or size past the end is an invalid call.
class BufferBytes {
  public:
    // offset and size in bytes; size 0 locks from offset to the end.
    Result Lock(std::uint32_t offset, std::uint32_t size, void** data, std::uint32_t flags);
    Result Unlock();
    std::uint32_t Length() const { return static_cast<std::uint32_t>(bytes_.size()); }
    const std::uint8_t* Data() const { return bytes_.data(); }

  protected:
    explicit BufferBytes(std::uint32_t length) : bytes_(length) {}
    ~BufferBytes() = default;

  private:
    std::vector<std::uint8_t> bytes_;
};

class VertexBuffer : public RefCounted<VertexBuffer>, public BufferBytes {
  public:
    std::uint32_t Fvf() const { return fvf_; }

  private:
    friend class Device;
    friend class RefCounted<VertexBuffer>;
    VertexBuffer(std::uint32_t length, std::uint32_t fvf) : BufferBytes(length), fvf_(fvf) {}
    ~VertexBuffer() = default;
    std::uint32_t fvf_;
};

class IndexBuffer : public RefCounted<IndexBuffer>, public BufferBytes {
  public:
    Format GetFormat() const { return format_; }  // Index16 or Index32
    std::uint32_t IndexSize() const { return format_ == Format::Index32 ? 4 : 2; }

  private:
    friend class Device;
    friend class RefCounted<IndexBuffer>;
    IndexBuffer(std::uint32_t length, Format format) : BufferBytes(length), format_(format) {}
    ~IndexBuffer() = default;
    Format format_;
};

class Direct3D : public RefCounted<Direct3D> {
  public:
    // Null when the system cannot provide one (or a test made it fail). Version 32 (or 31) is
    // the Direct3D 9 interface, 120/220 the Direct3D 8 one; both create the same device.
    static Direct3D* Create(std::uint32_t sdk_version);

    Result GetAdapterDisplayMode(std::uint32_t adapter, DisplayMode* mode) const;
    Result CreateDevice(std::uint32_t adapter, DeviceType type, WindowHandle focus_window,
                        std::uint32_t behavior_flags, PresentParameters* params, Device** device);

  private:
    friend class RefCounted<Direct3D>;
    explicit Direct3D(std::uint32_t sdk_version) : sdk_version_(sdk_version) {}
    ~Direct3D() = default;
    std::uint32_t sdk_version_;  // 100 and above: the Direct3D 8 interface
};

// Test hooks: force creation steps to fail so the games' failure paths can be reached.
struct DeviceFaults {
    bool fail_create_direct3d = false;
    bool fail_display_mode = false;
    bool fail_hal_hardware = false;  // HAL + hardware vertex processing
    bool fail_hal_software = false;  // HAL + software (or mixed) vertex processing
    bool fail_ref = false;           // reference rasteriser
};
void SetDeviceFaults(const DeviceFaults& faults);
DeviceFaults GetDeviceFaults();

class Device : public RefCounted<Device> {
  public:
    Result TestCooperativeLevel() const;  // kOk, kErrDeviceLost or kErrDeviceNotReset
    Result Reset(PresentParameters* params);
    Result Clear(std::uint32_t count, const Rect* rects, std::uint32_t flags, std::uint32_t color,
                 float z, std::uint32_t stencil);
    Result BeginScene();
    Result EndScene();
    // Hands the back buffer to the window's host. Fails with kErrDeviceLost while lost. Unless
    // the presentation interval is kPresentIntervalImmediate (or the device came from the
    // Direct3D 8 interface, whose windowed presents do not wait), it first waits for the next
    // 60 Hz retrace of the host clock, as a display's vertical blank paces the games.
    Result Present(const Rect* source, const Rect* dest, WindowHandle override_window,
                   const void* dirty_region);
    // 0 (the default): Present waits for the next retrace as described above. 1 to 16: frames
    // are queued as a display's swap chain queues them, one shown per retrace, and Present
    // waits only while that many frames are still waiting to be shown, so a game presenting
    // below the refresh rate is never held back. Kept over Reset.
    Result SetMaximumFrameLatency(std::uint32_t frames);

    Result SetRenderState(RenderState state, std::uint32_t value);
    Result GetRenderState(RenderState state, std::uint32_t* value) const;
    Result SetTextureStageState(std::uint32_t stage, StageState state, std::uint32_t value);
    Result GetTextureStageState(std::uint32_t stage, StageState state, std::uint32_t* value) const;
    Result SetSamplerState(std::uint32_t sampler, SamplerState state, std::uint32_t value);
    Result GetSamplerState(std::uint32_t sampler, SamplerState state, std::uint32_t* value) const;
    Result SetTexture(std::uint32_t stage, Texture* texture);  // the device holds a reference
    Texture* GetBoundTexture(std::uint32_t stage) const;
    Result SetFVF(std::uint32_t fvf);
    Result GetFVF(std::uint32_t* fvf) const;
    Result SetTransform(TransformState state, const Matrix* matrix);
    Result GetTransform(TransformState state, Matrix* matrix) const;
    // The viewport must lie inside the back buffer; Reset restores the whole back buffer.
    Result SetViewport(const Viewport* viewport);
    Result GetViewport(Viewport* viewport) const;
    // Draws from memory with the vertex format of SetFVF. Fails outside BeginScene/EndScene;
    // succeeds without drawing while the device is lost.
    Result DrawPrimitiveUP(Primitive type, std::uint32_t primitive_count, const void* vertices,
                           std::uint32_t stride);

    // Transformed vertices (any format without XYZRHW) go through world, view and projection,
    // are lit per vertex when lighting is on (directional lights only; the material's and
    // the vertex colours chosen by the material-source states), clipped against the near and
    // far planes before the divide, and drawn with Gouraud-interpolated colours. The specular
    // colour is added after the texture stages when specular is enabled.
    Result SetMaterial(const Material* material);  // null: invalid call, the material stays
    Result GetMaterial(Material* material) const;
    Result SetLight(std::uint32_t index, const Light* light);
    Result GetLight(std::uint32_t index, Light* light) const;
    // Enabling an index that was never set stores the default light (white, along +z).
    Result LightEnable(std::uint32_t index, bool enable);
    Result GetLightEnable(std::uint32_t index, bool* enable) const;

    Result CreateVertexBuffer(std::uint32_t length, std::uint32_t usage, std::uint32_t fvf,
                              std::uint32_t pool, VertexBuffer** buffer);
    Result CreateIndexBuffer(std::uint32_t length, std::uint32_t usage, Format format,
                             std::uint32_t pool, IndexBuffer** buffer);
    // Stream 0 only; the device holds a reference to the buffers it is given.
    Result SetStreamSource(std::uint32_t stream, VertexBuffer* buffer, std::uint32_t offset,
                           std::uint32_t stride);
    Result SetIndices(IndexBuffer* buffer);
    // Each draw checks that every vertex and index it reads lies inside its buffer (and, for
    // indexed draws, inside min_index .. min_index + vertex_count − 1 after adding
    // base_vertex); otherwise it is an invalid call and nothing is drawn. Every vertex of the
    // range is transformed and lit once per draw, however many primitives share it.
    Result DrawPrimitive(Primitive type, std::uint32_t start_vertex, std::uint32_t primitive_count);
    Result DrawIndexedPrimitive(Primitive type, std::int32_t base_vertex, std::uint32_t min_index,
                                std::uint32_t vertex_count, std::uint32_t start_index,
                                std::uint32_t primitive_count);

    Result CreateTexture(std::uint32_t width, std::uint32_t height, std::uint32_t levels,
                         std::uint32_t usage, Format format, std::uint32_t pool, Texture** texture);

    // The back buffer as the host will see it; for tests, screenshots and GDI-style reads.
    FrameView BackBuffer() const;
    // Test hook: the device becomes lost; Present fails until Reset succeeds. Reset, as on
    // the system it stands in for, returns every state to its default and unbinds textures.
    void InjectLost();

    struct Impl;

  private:
    friend class Direct3D;
    friend class RefCounted<Device>;
    friend class SpriteBatch;  // draws its queue through the device's own quad entry
    Device(WindowHandle window, const PresentParameters& params);
    ~Device();

    // The device's state. A sprite batch may leave its End's drawing and state restoring
    // pending (parked) until the device is next reached; every access to the state finishes
    // it first, so each call sees what that End would have done.
    class State {
      public:
        State();
        ~State();
        State(const State&) = delete;
        State& operator=(const State&) = delete;
        Impl* operator->() const {
            Settle();
            return impl_.get();
        }
        Impl& operator*() const {
            Settle();
            return *impl_;
        }
        void Settle() const {
            if (parked_ != nullptr) {
                FinishParked();
            }
        }
        void Park(SpriteBatch* batch) { parked_ = batch; }
        SpriteBatch* Parked() const { return parked_; }

      private:
        void FinishParked() const;
        std::unique_ptr<Impl> impl_;
        mutable SpriteBatch* parked_ = nullptr;
    };
    State impl_;
};

// Writes a frame as a PNG file (screenshots, test artifacts). Returns false on failure.
bool SaveFramePng(const FrameView& frame, const char* path);

}  // namespace platform::gfx
