#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/base/Color.h"
#include "engine/base/Object.h"
#include "engine/reflect/TypeBuilder.h"

namespace Engine {

/// How a texture is sampled between texels.
enum class FilterMode { Point = 0, Bilinear = 1 };
/// What a texture shows outside [0, 1].
enum class TextureWrapMode { Repeat = 0, Clamp = 1 };
/// How texels are kept. RGBA32: four bytes (red, green, blue, alpha). Alpha8: one byte of coverage,
/// sampled as white with that alpha (glyph atlases: a quarter of the memory, here and in the driver).
enum class TextureFormat { RGBA32 = 0, Alpha8 = 1 };

/// An image with 8 bits per channel, row 0 at the bottom (texture coordinate v = 0).
/// Plain data: made in code or read from a PNG; the renderer uploads it again whenever Version() moves.
///
/// A texture read from a content file keeps its path, so its texels need not stay in memory: the
/// renderer lets go of them once they are uploaded (ReleasePixels), and headless runs may defer the
/// decoding until something asks for the texels (DeferDecoding). Either way they are read again from
/// the file on the next request; a texture changed in code keeps its texels.
class Texture2D final : public Object {
public:
    /// A texture of `width` x `height` texels, every texel `fill`.
    Texture2D(int width, int height, const Color& fill = Color::White());
    /// A texture of `width` x `height` texels in `format`, every texel `fill` (Alpha8 keeps its alpha).
    Texture2D(int width, int height, TextureFormat format, const Color& fill = Color::White());

    /// Reads a PNG (or any image stb_image reads) from a path; nullptr and `error` on failure.
    static std::shared_ptr<Texture2D> LoadFromFile(const std::string& path, std::string& error);
    /// Reads a PNG from memory; nullptr and `error` on failure.
    static std::shared_ptr<Texture2D> LoadFromMemory(const unsigned char* data, std::size_t size, std::string& error);
    /// A texture of content/textures/<name>.png, read once per run and shared; nullptr when it can't
    /// be read, with one error line naming the file (later calls return nullptr quietly).
    static std::shared_ptr<Texture2D> Load(const std::string& name);
    /// Forgets the textures Load() read.
    static void ClearCache();
    /// When on, Load() reads only a file's header (size and kind: a file that is no image still fails)
    /// and decodes the texels on their first use; a file whose texels then turn out to be damaged logs
    /// an error and shows white. Off by default; a run that never draws turns it on.
    static void DeferDecoding(bool defer);
    /// Shared 1 x 1 white and black textures (what unset texture properties sample).
    static std::shared_ptr<Texture2D> White();
    static std::shared_ptr<Texture2D> Black();

    const std::string& Name() const { return m_name; }
    void SetName(std::string name) { m_name = std::move(name); }
    int Width() const { return m_width; }
    int Height() const { return m_height; }
    TextureFormat Format() const { return m_format; }
    /// Bytes one texel takes (4 for RGBA32, 1 for Alpha8).
    int BytesPerTexel() const { return m_format == TextureFormat::Alpha8 ? 1 : 4; }

    /// The texel at (x, y), y counted from the bottom; coordinates are clamped to the image.
    Color GetPixel(int x, int y) const;
    void SetPixel(int x, int y, const Color& color);
    /// Every texel in the texture's format (RGBA or coverage bytes), rows bottom to top. Texels let go
    /// of (see the class comment) are read again from the file first.
    const std::vector<std::uint8_t>& Pixels() const;
    /// Replaces every texel; `bytes` must hold Width() * Height() * BytesPerTexel() bytes (otherwise
    /// nothing changes).
    bool SetPixels(std::vector<std::uint8_t> bytes);
    /// Lets go of the texels when they can be read again from the texture's file (a texture from
    /// Load() that no code changed); true when they were let go of. The renderer calls it after upload.
    bool ReleasePixels();
    /// True while the texels are in memory.
    bool HasPixelsInMemory() const { return !m_pixels.empty(); }

    FilterMode Filter() const { return m_filter; }
    void SetFilter(FilterMode mode)
    {
        m_filter = mode;
        ++m_version;
    }
    TextureWrapMode WrapMode() const { return m_wrap; }
    void SetWrapMode(TextureWrapMode mode)
    {
        m_wrap = mode;
        ++m_version;
    }

    /// Counts changes of the texels or sampling settings.
    std::uint64_t Version() const { return m_version; }

private:
    /// Decodes the file's texels into m_pixels (white and one error line when they can't be read).
    void DecodeFromSource() const;
    std::uint8_t* Texel(int x, int y);

    std::string m_name;
    int m_width = 0;
    int m_height = 0;
    TextureFormat m_format = TextureFormat::RGBA32;
    /// Empty only while the texels are let go of, or not decoded yet (m_sourcePath says where they are).
    mutable std::vector<std::uint8_t> m_pixels;
    /// The file the texels come from; cleared once code changes them (or they can't be read).
    mutable std::string m_sourcePath;
    FilterMode m_filter = FilterMode::Bilinear;
    TextureWrapMode m_wrap = TextureWrapMode::Repeat;
    std::uint64_t m_version = 0;
};

/// Texture fields in content: {"texture": "name"} reads content/textures/<name>.png; {"asset": "name"}
/// takes a registered asset; null is no texture.
template <>
struct FieldCodec<std::shared_ptr<Texture2D>> {
    static constexpr FieldKind Kind = FieldKind::Asset;
    static void Read(const nlohmann::json& v, std::shared_ptr<Texture2D>& out, ReadContext& context);
    static nlohmann::json Write(const std::shared_ptr<Texture2D>& texture);
};

}  // namespace Engine

ENGINE_ENUM_NAMES(Engine::FilterMode, {Engine::FilterMode::Point, "Point"}, {Engine::FilterMode::Bilinear, "Bilinear"});
ENGINE_ENUM_NAMES(Engine::TextureWrapMode, {Engine::TextureWrapMode::Repeat, "Repeat"},
                  {Engine::TextureWrapMode::Clamp, "Clamp"});
