/*
 * Result codes with sign-based tests, the enumerations and bit constants a device call takes, and
 * the plain value structs passed by value or pointer. Enumerations name single values, while the
 * constants in groups (creation, clear, vertex format, lock) are bits meant to be OR-ed together.
 * Each struct is zero-initialised by its member defaults, except that Matrix starts as the
 * identity and a few enum fields start at a named member.
 */
#pragma once
// Values of the render-device interface. Numbers keep the published values the games use.
#include <cstdint>

namespace platform::gfx {

using Result = std::int32_t;  // HRESULT-like: negative is failure
// Zero is success, and so is any other non-negative value, because the tests below only look at
// the sign.
inline constexpr Result kOk = 0;
// Every error constant has its top bit set, so casting it to the signed Result gives a negative
// number and Failed(kFail) is true.
inline constexpr Result kFail = static_cast<Result>(0x80004005u);
inline constexpr Result kErrDeviceLost = static_cast<Result>(0x88760868u);
inline constexpr Result kErrDeviceNotReset = static_cast<Result>(0x88760869u);
inline constexpr Result kErrNotAvailable = static_cast<Result>(0x8876086Au);
inline constexpr Result kErrInvalidCall = static_cast<Result>(0x8876086Cu);
inline constexpr Result kErrNotFound = static_cast<Result>(0x88760866u);
inline constexpr Result kErrInvalidData = static_cast<Result>(0x88760B59u);  // undecodable file
// Only the sign is tested, so a positive code counts as success just as kOk does.
inline constexpr bool Succeeded(Result r) {
    return r >= 0;
}
inline constexpr bool Failed(Result r) {
    return r < 0;
}

// The values are sparse and not in ascending order, so a Format cannot index an array directly.
// Unknown (0) is the default wherever a format is left unset.
enum class Format : std::uint32_t {
    Unknown = 0,
    R8G8B8 = 20,
    A8R8G8B8 = 21,
    X8R8G8B8 = 22,
    R5G6B5 = 23,
    X1R5G5B5 = 24,
    A1R5G5B5 = 25,
    A4R4G4B4 = 26,
    P8 = 41,
    L8 = 50,
    A8L8 = 51,
    D16 = 80,
    D24S8 = 75,
    D24X8 = 77,
    VertexData = 100,
    Index16 = 101,
    Index32 = 102,
    Dxt1 = 0x31545844,
    Dxt3 = 0x33545844,
    Dxt5 = 0x35545844,
};

enum class DeviceType : std::uint32_t { Hal = 1, Ref = 2, Sw = 3 };

// Creation flags are separate bits; a caller combines them with OR.
inline constexpr std::uint32_t kCreateSoftwareVertexProcessing = 0x20;
inline constexpr std::uint32_t kCreateHardwareVertexProcessing = 0x40;
inline constexpr std::uint32_t kCreateMixedVertexProcessing = 0x80;

enum class SwapEffect : std::uint32_t { Discard = 1, Flip = 2, Copy = 3 };
inline constexpr std::uint32_t kPresentIntervalDefault = 0;
inline constexpr std::uint32_t kPresentIntervalOne = 1;
// The immediate interval is a top-bit flag, kept apart from the small counts 0 and 1.
inline constexpr std::uint32_t kPresentIntervalImmediate = 0x80000000u;

// Members are listed by meaning, not by value; for example, Lighting (137) comes before
// TextureFactor (60). Code that saves or restores these states needs its own list of them.
enum class RenderState : std::uint32_t {
    ZEnable = 7,
    FillMode = 8,
    ShadeMode = 9,
    ZWriteEnable = 14,
    AlphaTestEnable = 15,
    SrcBlend = 19,
    DestBlend = 20,
    CullMode = 22,
    ZFunc = 23,
    AlphaRef = 24,
    AlphaFunc = 25,
    DitherEnable = 26,
    AlphaBlendEnable = 27,
    FogEnable = 28,
    SpecularEnable = 29,
    Lighting = 137,
    TextureFactor = 60,
    Clipping = 136,
    Ambient = 139,
    ColorVertex = 141,
    LocalViewer = 142,
    NormalizeNormals = 143,
    DiffuseMaterialSource = 145,
    SpecularMaterialSource = 146,
    AmbientMaterialSource = 147,
    EmissiveMaterialSource = 148,
    BlendOp = 171,
};

enum class Blend : std::uint32_t {
    Zero = 1,
    One = 2,
    SrcColor = 3,
    InvSrcColor = 4,
    SrcAlpha = 5,
    InvSrcAlpha = 6,
    DestAlpha = 7,
    InvDestAlpha = 8,
    DestColor = 9,
    InvDestColor = 10,
    SrcAlphaSat = 11,
};

enum class BlendOp : std::uint32_t { Add = 1, Subtract = 2, RevSubtract = 3, Min = 4, Max = 5 };

enum class Cmp : std::uint32_t {
    Never = 1,
    Less = 2,
    Equal = 3,
    LessEqual = 4,
    Greater = 5,
    NotEqual = 6,
    GreaterEqual = 7,
    Always = 8,
};

// The members start at 1, so a zero value is none of them.
enum class Cull : std::uint32_t { None = 1, Cw = 2, Ccw = 3 };

enum class StageState : std::uint32_t {
    ColorOp = 1,
    ColorArg1 = 2,
    ColorArg2 = 3,
    AlphaOp = 4,
    AlphaArg1 = 5,
    AlphaArg2 = 6,
};

enum class TextureOp : std::uint32_t {
    Disable = 1,
    SelectArg1 = 2,
    SelectArg2 = 3,
    Modulate = 4,
    Modulate2x = 5,
    Modulate4x = 6,
    Add = 7,
    AddSigned = 8,
    Subtract = 10,
    BlendDiffuseAlpha = 12,
    BlendTextureAlpha = 13,
    BlendFactorAlpha = 14,
    BlendCurrentAlpha = 16,
};

// Texture-stage arguments.
inline constexpr std::uint32_t kTaDiffuse = 0;
inline constexpr std::uint32_t kTaCurrent = 1;
inline constexpr std::uint32_t kTaTexture = 2;
inline constexpr std::uint32_t kTaTFactor = 3;
// The low four bits choose the source and the higher bits modify it. For example, kTaTexture |
// kTaComplement is 0x12: masking gives 2 (the texture), and the 0x10 bit asks for 1 minus it.
inline constexpr std::uint32_t kTaSelectMask = 0x0F;
inline constexpr std::uint32_t kTaComplement = 0x10;      // 1 - argument
inline constexpr std::uint32_t kTaAlphaReplicate = 0x20;  // the argument's alpha in every channel

enum class SamplerState : std::uint32_t {
    AddressU = 1,
    AddressV = 2,
    AddressW = 3,
    BorderColor = 4,
    MagFilter = 5,
    MinFilter = 6,
    MipFilter = 7,
};

// Unlike most enumerations here, None is 0.
enum class Filter : std::uint32_t { None = 0, Point = 1, Linear = 2, Anisotropic = 3 };
enum class Address : std::uint32_t { Wrap = 1, Mirror = 2, Clamp = 3, Border = 4 };

enum class Primitive : std::uint32_t {
    PointList = 1,
    LineList = 2,
    LineStrip = 3,
    TriangleList = 4,
    TriangleStrip = 5,
    TriangleFan = 6,
};

// These are bits; clearing colour and depth together passes kClearTarget | kClearZBuffer, which is
// 3.
inline constexpr std::uint32_t kClearTarget = 1;
inline constexpr std::uint32_t kClearZBuffer = 2;
inline constexpr std::uint32_t kClearStencil = 4;

// Flexible vertex format bits.
inline constexpr std::uint32_t kFvfXyz = 0x002;
// A vertex format is the OR of these bits. For example, kFvfXyzRhw | kFvfDiffuse | kFvfTex1 is
// 0x144.
inline constexpr std::uint32_t kFvfXyzRhw = 0x004;
inline constexpr std::uint32_t kFvfNormal = 0x010;
inline constexpr std::uint32_t kFvfDiffuse = 0x040;
inline constexpr std::uint32_t kFvfSpecular = 0x080;
inline constexpr std::uint32_t kFvfTex1 = 0x100;

enum class TransformState : std::uint32_t { View = 2, Projection = 3, World = 256 };

// Where lighting takes a material colour from (the *MaterialSource render states).
enum class MaterialSource : std::uint32_t { Material = 0, Color1 = 1, Color2 = 2 };

// Pools are plain values compared for equality, while usage and lock flags are bits.
inline constexpr std::uint32_t kUsageWriteOnly = 0x8;
inline constexpr std::uint32_t kPoolDefault = 0;
inline constexpr std::uint32_t kPoolManaged = 1;
inline constexpr std::uint32_t kPoolSystemMem = 2;
inline constexpr std::uint32_t kLockReadOnly = 0x10;
inline constexpr std::uint32_t kLockDiscard = 0x2000;
inline constexpr std::uint32_t kLockNoOverwrite = 0x1000;

struct Rect {
    // The fields are signed, so a rectangle may start off screen or have right before left. The
    // default is all zero.
    std::int32_t left = 0, top = 0, right = 0, bottom = 0;
};

// Pre-transformed vertices are clipped to the viewport; z is kept within [min_z, max_z].
struct Viewport {
    std::uint32_t x = 0, y = 0, width = 0, height = 0;
    // The default has zero size and the full depth range 0 to 1.
    float min_z = 0.0f, max_z = 1.0f;
};

struct Vector3 {
    float x = 0, y = 0, z = 0;
};

// Colour channels as floats, 1.0 full intensity (lighting may go above and below).
struct ColorValue {
    // Alpha defaults to 0 as well, so a default colour is transparent black.
    float r = 0, g = 0, b = 0, a = 0;
};

struct Material {
    ColorValue diffuse, ambient, specular, emissive;
    float power = 0;
};

enum class LightType : std::uint32_t { Point = 1, Spot = 2, Directional = 3 };

struct Light {
    // A default light is directional, with every colour and every attenuation term at zero.
    LightType type = LightType::Directional;
    ColorValue diffuse, specular, ambient;
    Vector3 position, direction;
    float range = 0, falloff = 0, attenuation0 = 0, attenuation1 = 0, attenuation2 = 0;
    float theta = 0, phi = 0;
};

struct Matrix {
    // A default Matrix is the identity, so leaving a transform unset changes no point. Row 3 holds
    // the translation under the row-vector convention.
    float m[4][4] = {{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}, {0, 0, 0, 1}};
};

struct DisplayMode {
    std::uint32_t width = 0, height = 0, refresh_rate = 0;
    // Only the format has a non-zero default; the size and refresh rate start at 0.
    Format format = Format::X8R8G8B8;
};

// Mirrors the fields the games fill, in their order.
struct PresentParameters {
    std::uint32_t back_buffer_width = 0;
    std::uint32_t back_buffer_height = 0;
    Format back_buffer_format = Format::Unknown;
    std::uint32_t back_buffer_count = 0;
    std::uint32_t multi_sample_type = 0;
    std::uint32_t multi_sample_quality = 0;
    SwapEffect swap_effect = SwapEffect::Discard;
    void* device_window = nullptr;  // platform::WindowHandle
    std::int32_t windowed = 0;
    std::int32_t enable_auto_depth_stencil = 0;
    Format auto_depth_stencil_format = Format::Unknown;
    std::uint32_t flags = 0;
    std::uint32_t full_screen_refresh_rate = 0;
    std::uint32_t presentation_interval = 0;
};

}  // namespace platform::gfx
