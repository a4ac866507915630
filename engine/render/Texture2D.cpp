/*
 * Holds images as byte arrays with the bottom row first, and loads them by name, from a path or
 * from memory. A named load goes through a process-wide map and then either decodes the file at
 * once or, in deferred mode, records its size and path alone. Pixels() is the gate to the texels:
 * when the array is empty and a path is set, it decodes the file again. Writing texels clears that
 * path, which makes them permanent in memory, and raises the version. The codec at the end ties
 * texture fields in JSON to the named loads and to registered assets.
 */
#include "engine/render/Texture2D.h"

#include <algorithm>
#include <cmath>
#include <unordered_map>

#include <stb/stb_image.h>

#include <nlohmann/json.hpp>

#include "engine/log/Log.h"
#include "engine/reflect/ContentReport.h"
#include "engine/runtime/Application.h"

namespace Engine {
namespace {

// Clamping comes first so that values outside 0 to 1 saturate instead of wrapping in the 8-bit
// cast; 0.5 becomes lround(127.5) = 128.
std::uint8_t ToByte(float value) { return static_cast<std::uint8_t>(std::lround(std::clamp(value, 0.0f, 1.0f) * 255.0f)); }

// Maps the name passed to Load() to its texture. A null value is a valid entry and means the read
// has already failed.
std::unordered_map<std::string, std::shared_ptr<Texture2D>>& Cache()
{
    static std::unordered_map<std::string, std::shared_ptr<Texture2D>> cache;
    return cache;
}

bool g_deferDecoding = false;

/// stb's rows (top first) flipped into `out` (row 0 at the bottom), and stb's buffer freed.
void TakeStbRows(unsigned char* data, int width, int height, std::vector<std::uint8_t>& out)
{
    // Four bytes per texel holds because the stbi load calls here ask for 4 channels, whatever the
    // file contains.
    out.resize(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4);
    const std::size_t row = static_cast<std::size_t>(width) * 4;
    // With height 3, output row 0 takes stb's row 2, row 1 stays in the middle and row 2 takes
    // stb's row 0.
    for (int y = 0; y < height; ++y)
        std::copy_n(data + static_cast<std::size_t>(height - 1 - y) * row, row, out.data() + static_cast<std::size_t>(y) * row);
    stbi_image_free(data);
}

std::string StbReason()
{
    const char* reason = stbi_failure_reason();
    return reason ? reason : "unreadable image";
}

// Takes over `data`: TakeStbRows frees it once copied. The result has no source path, so
// ReleasePixels() refuses it until Load() sets one.
std::shared_ptr<Texture2D> FromStbImage(unsigned char* data, int width, int height, std::string& error)
{
    if (!data) {
        error = StbReason();
        return nullptr;
    }
    auto texture = std::make_shared<Texture2D>(width, height);
    std::vector<std::uint8_t> rgba;
    TakeStbRows(data, width, height, rgba);
    texture->SetPixels(std::move(rgba));
    return texture;
}

}  // namespace

Texture2D::Texture2D(int width, int height, const Color& fill) : Texture2D(width, height, TextureFormat::RGBA32, fill) {}

// Sizes below 1 are raised to 1, so m_pixels is never empty after construction. That lets an empty
// array mean "not in memory", and keeps the clamp ranges in GetPixel() valid.
Texture2D::Texture2D(int width, int height, TextureFormat format, const Color& fill)
    : m_width(std::max(width, 1)), m_height(std::max(height, 1)), m_format(format)
{
    const std::size_t texels = static_cast<std::size_t>(m_width) * static_cast<std::size_t>(m_height);
    if (m_format == TextureFormat::Alpha8) {
        m_pixels.assign(texels, ToByte(fill.a));
        return;
    }
    m_pixels.resize(texels * 4);
    const std::uint8_t texel[4] = {ToByte(fill.r), ToByte(fill.g), ToByte(fill.b), ToByte(fill.a)};
    // The index modulo 4 picks the channel: byte 6 is texel 1's blue, texel[2].
    for (std::size_t i = 0; i < m_pixels.size(); ++i) m_pixels[i] = texel[i % 4];
}

std::shared_ptr<Texture2D> Texture2D::LoadFromFile(const std::string& path, std::string& error)
{
    int width = 0, height = 0, channels = 0;
    unsigned char* data = stbi_load(path.c_str(), &width, &height, &channels, 4);
    auto texture = FromStbImage(data, width, height, error);
    // FromStbImage() left the bare reason in `error`; here it is wrapped together with the path.
    if (!texture) error = FileText(path, "{}", error);
    return texture;
}

std::shared_ptr<Texture2D> Texture2D::LoadFromMemory(const unsigned char* data, std::size_t size, std::string& error)
{
    int width = 0, height = 0, channels = 0;
    unsigned char* pixels = stbi_load_from_memory(data, static_cast<int>(size), &width, &height, &channels, 4);
    return FromStbImage(pixels, width, height, error);
}

std::shared_ptr<Texture2D> Texture2D::Load(const std::string& name)
{
    auto& cache = Cache();
    // A hit may be null, so a name that failed stays failed until ClearCache().
    if (auto it = cache.find(name); it != cache.end()) return it->second;
    // The dot is looked for after the last slash only: "ui.v2/icon" still gets ".png", while
    // "ui/icon.jpg" is kept. Without a slash, npos + 1 wraps to 0 and the whole name is searched.
    const bool hasExtension = name.find('.', name.find_last_of('/') + 1) != std::string::npos;
    const std::string relative = "textures/" + name + (hasExtension ? "" : ".png");
    const std::string path = Application::ContentPath() + "/" + relative;
    std::string error;
    std::shared_ptr<Texture2D> texture;
    if (g_deferDecoding) {
        int width = 0, height = 0, channels = 0;
        if (stbi_info(path.c_str(), &width, &height, &channels) && width > 0 && height > 0) {
            // Built as 1 x 1 to avoid allocating the full image, then given the real size by hand.
            // The cleared array makes Pixels() decode on first use.
            texture = std::make_shared<Texture2D>(1, 1);
            texture->m_width = width;
            texture->m_height = height;
            texture->m_pixels.clear();
        } else {
            error = FileText(path, "{}", StbReason());
        }
    } else {
        texture = LoadFromFile(path, error);
    }
    if (texture) {
        texture->SetName(name);
        // Must come after the decoding, because SetPixels() clears the path on its way.
        texture->m_sourcePath = path;
    } else {
        Log::Error(ContentText("Can't read the texture {}: {}", relative, error));
    }
    cache[name] = texture;  // a missing texture is reported once, not on every frame that wants it
    return texture;
}

// Textures still held elsewhere live on, but the next Load() of the same name makes a separate
// object.
void Texture2D::ClearCache() { Cache().clear(); }

void Texture2D::DeferDecoding(bool defer) { g_deferDecoding = defer; }

// Const because it fills mutable members on behalf of readers. The version stays as it is, since
// decoding again is not a change of content.
void Texture2D::DecodeFromSource() const
{
    int width = 0, height = 0, channels = 0;
    unsigned char* data = stbi_load(m_sourcePath.c_str(), &width, &height, &channels, 4);
    // The size must still match, since m_width and m_height were given out earlier and index the
    // array.
    if (data && width == m_width && height == m_height && m_format == TextureFormat::RGBA32) {
        TakeStbRows(data, width, height, m_pixels);
        return;
    }
    const std::string reason = data ? "its size changed since it was loaded" : StbReason();
    if (data) stbi_image_free(data);
    Log::Error(ContentText("Can't read the texture {}: {}; it shows white", m_sourcePath, reason));
    m_sourcePath.clear();  // reported once: the white texels stay
    // 255 in each byte is opaque white in RGBA32 and full coverage in Alpha8.
    m_pixels.assign(static_cast<std::size_t>(m_width) * static_cast<std::size_t>(m_height) * static_cast<std::size_t>(BytesPerTexel()), 255);
}

const std::vector<std::uint8_t>& Texture2D::Pixels() const
{
    if (m_pixels.empty() && !m_sourcePath.empty()) DecodeFromSource();
    return m_pixels;
}

bool Texture2D::ReleasePixels()
{
    if (m_sourcePath.empty() || m_pixels.empty()) return false;
    // Swapping with an empty vector frees the memory; clear() would keep the capacity.
    std::vector<std::uint8_t>().swap(m_pixels);
    return true;
}

std::uint8_t* Texture2D::Texel(int x, int y)
{
    // Brings released texels back before the path is cleared; in the other order the index below
    // would reach into an empty array. Coordinates are not checked here, so callers must do it.
    Pixels();
    m_sourcePath.clear();  // changed in code: the file no longer holds these texels
    return &m_pixels[(static_cast<std::size_t>(y) * static_cast<std::size_t>(m_width) + static_cast<std::size_t>(x)) *
                     static_cast<std::size_t>(BytesPerTexel())];
}

std::shared_ptr<Texture2D> Texture2D::White()
{
    static const auto white = [] {
        auto t = std::make_shared<Texture2D>(1, 1, Color::White());
        t->SetName("White");
        t->SetFilter(FilterMode::Point);  // one texel: filtering would only cost time
        return t;
    }();
    return white;
}

std::shared_ptr<Texture2D> Texture2D::Black()
{
    static const auto black = [] {
        auto t = std::make_shared<Texture2D>(1, 1, Color::Black());
        t->SetName("Black");
        t->SetFilter(FilterMode::Point);
        return t;
    }();
    return black;
}

Color Texture2D::GetPixel(int x, int y) const
{
    x = std::clamp(x, 0, m_width - 1);
    y = std::clamp(y, 0, m_height - 1);
    // At width 4, texel (1, 2) has index 2 * 4 + 1 = 9, which is byte 9 in Alpha8 and byte 36 in
    // RGBA32.
    const std::size_t index = static_cast<std::size_t>(y) * static_cast<std::size_t>(m_width) + static_cast<std::size_t>(x);
    if (m_format == TextureFormat::Alpha8) return {1.0f, 1.0f, 1.0f, Pixels()[index] / 255.0f};
    const std::uint8_t* p = &Pixels()[index * 4];
    return {p[0] / 255.0f, p[1] / 255.0f, p[2] / 255.0f, p[3] / 255.0f};
}

void Texture2D::SetPixel(int x, int y, const Color& color)
{
    // Writes outside the image are dropped, while GetPixel() clamps. Returning before Texel() also
    // keeps the source path, so the texels stay releasable.
    if (x < 0 || y < 0 || x >= m_width || y >= m_height) return;
    std::uint8_t* p = Texel(x, y);
    if (m_format == TextureFormat::Alpha8) {
        p[0] = ToByte(color.a);
        ++m_version;
        return;
    }
    p[0] = ToByte(color.r);
    p[1] = ToByte(color.g);
    p[2] = ToByte(color.b);
    p[3] = ToByte(color.a);
    ++m_version;
}

bool Texture2D::SetPixels(std::vector<std::uint8_t> bytes)
{
    const std::size_t size = static_cast<std::size_t>(m_width) * static_cast<std::size_t>(m_height) * static_cast<std::size_t>(BytesPerTexel());
    // A 2 x 2 texture takes exactly 16 bytes in RGBA32 and 4 in Alpha8; a mismatch leaves texels,
    // path and version alone.
    if (bytes.size() != size) return false;
    m_pixels = std::move(bytes);
    m_sourcePath.clear();
    ++m_version;
    return true;
}

// "texture" is tried before "asset"; a key whose value is not a string is passed over, and if
// neither fits, the kind error at the end is thrown.
void FieldCodec<std::shared_ptr<Texture2D>>::Read(const nlohmann::json& v, std::shared_ptr<Texture2D>& out,
                                                  ReadContext& context)
{
    if (v.is_null()) {
        out = nullptr;
        return;
    }
    if (v.is_object()) {
        if (auto it = v.find("texture"); it != v.end() && it->is_string()) {
            out = Texture2D::Load(it->get<std::string>());
            // Load() logs a failure once per name, but this throws for each field that refers to
            // it.
            if (!out) throw ContentError(ContentText("can't read the texture \"{}\"", Cut{it->get_ref<const std::string&>()}));
            return;
        }
        if (auto it = v.find("asset"); it != v.end() && it->is_string()) {
            // The cast yields null for an asset of another type, which then ends in the error
            // below.
            out = std::dynamic_pointer_cast<Texture2D>(context.LoadAsset(it->get<std::string>()));
            if (!out) throw ContentError(AssetNotA(it->get_ref<const std::string&>(), "Texture2D"));
            return;
        }
    }
    Detail::ThrowKind("a texture like {\"texture\": \"name\"}", v);
}

nlohmann::json FieldCodec<std::shared_ptr<Texture2D>>::Write(const std::shared_ptr<Texture2D>& texture)
{
    if (!texture) return nullptr;
    // For a texture from Load() the name is its cache key, unless SetName() changed it, so reading
    // the field back finds the same file.
    return nlohmann::json{{"texture", texture->Name()}};
}

}  // namespace Engine
