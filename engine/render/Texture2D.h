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

/// An RGBA image with 8 bits per channel, row 0 at the bottom (texture coordinate v = 0).
/// Plain data: made in code or read from a PNG; the renderer uploads it again whenever Version() moves.
class Texture2D final : public Object {
public:
    /// A texture of `width` x `height` texels, every texel `fill`.
    Texture2D(int width, int height, const Color& fill = Color::White());

    /// Reads a PNG (or any image stb_image reads) from a path; nullptr and `error` on failure.
    static std::shared_ptr<Texture2D> LoadFromFile(const std::string& path, std::string& error);
    /// Reads a PNG from memory; nullptr and `error` on failure.
    static std::shared_ptr<Texture2D> LoadFromMemory(const unsigned char* data, std::size_t size, std::string& error);
    /// A texture of content/textures/<name>.png, read once per run and shared; nullptr when it can't
    /// be read, with one error line naming the file (later calls return nullptr quietly).
    static std::shared_ptr<Texture2D> Load(const std::string& name);
    /// Forgets the textures Load() read.
    static void ClearCache();
    /// Shared 1 x 1 white and black textures (what unset texture properties sample).
    static std::shared_ptr<Texture2D> White();
    static std::shared_ptr<Texture2D> Black();

    const std::string& Name() const { return m_name; }
    void SetName(std::string name) { m_name = std::move(name); }
    int Width() const { return m_width; }
    int Height() const { return m_height; }

    /// The texel at (x, y), y counted from the bottom; coordinates are clamped to the image.
    Color GetPixel(int x, int y) const;
    void SetPixel(int x, int y, const Color& color);
    /// Every texel, RGBA bytes, rows bottom to top.
    const std::vector<std::uint8_t>& Pixels() const { return m_pixels; }
    /// Replaces every texel; `rgba` must hold Width() * Height() * 4 bytes (otherwise nothing changes).
    bool SetPixels(std::vector<std::uint8_t> rgba);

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
    std::string m_name;
    int m_width = 0;
    int m_height = 0;
    std::vector<std::uint8_t> m_pixels;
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
