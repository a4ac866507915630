#include "engine/render/Texture2D.h"

#include <algorithm>
#include <cmath>
#include <unordered_map>

#include <stb/stb_image.h>

#include <nlohmann/json.hpp>

#include "engine/reflect/ContentReport.h"
#include "engine/runtime/Application.h"
#include "engine/log/Log.h"

namespace Engine {
namespace {

std::uint8_t ToByte(float value) { return static_cast<std::uint8_t>(std::lround(std::clamp(value, 0.0f, 1.0f) * 255.0f)); }

std::unordered_map<std::string, std::shared_ptr<Texture2D>>& Cache()
{
    static std::unordered_map<std::string, std::shared_ptr<Texture2D>> cache;
    return cache;
}

std::shared_ptr<Texture2D> FromStbImage(unsigned char* data, int width, int height, std::string& error)
{
    if (!data) {
        const char* reason = stbi_failure_reason();
        error = reason ? reason : "unreadable image";
        return nullptr;
    }
    auto texture = std::make_shared<Texture2D>(width, height);
    // stb gives rows top first; textures keep row 0 at the bottom.
    std::vector<std::uint8_t> rgba(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4);
    const std::size_t row = static_cast<std::size_t>(width) * 4;
    for (int y = 0; y < height; ++y)
        std::copy_n(data + static_cast<std::size_t>(height - 1 - y) * row, row, rgba.data() + static_cast<std::size_t>(y) * row);
    stbi_image_free(data);
    texture->SetPixels(std::move(rgba));
    return texture;
}

}  // namespace

Texture2D::Texture2D(int width, int height, const Color& fill) : m_width(std::max(width, 1)), m_height(std::max(height, 1))
{
    m_pixels.resize(static_cast<std::size_t>(m_width) * static_cast<std::size_t>(m_height) * 4);
    const std::uint8_t texel[4] = {ToByte(fill.r), ToByte(fill.g), ToByte(fill.b), ToByte(fill.a)};
    for (std::size_t i = 0; i < m_pixels.size(); ++i) m_pixels[i] = texel[i % 4];
}

std::shared_ptr<Texture2D> Texture2D::LoadFromFile(const std::string& path, std::string& error)
{
    int width = 0, height = 0, channels = 0;
    unsigned char* data = stbi_load(path.c_str(), &width, &height, &channels, 4);
    auto texture = FromStbImage(data, width, height, error);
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
    if (auto it = cache.find(name); it != cache.end()) return it->second;
    const bool hasExtension = name.find('.', name.find_last_of('/') + 1) != std::string::npos;
    const std::string relative = "textures/" + name + (hasExtension ? "" : ".png");
    std::string error;
    auto texture = LoadFromFile(Application::ContentPath() + "/" + relative, error);
    if (texture) texture->SetName(name);
    else Log::Error(ContentText("Can't read the texture {}: {}", relative, error));
    cache[name] = texture;  // a missing texture is reported once, not on every frame that wants it
    return texture;
}

void Texture2D::ClearCache() { Cache().clear(); }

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
    const std::uint8_t* p = &m_pixels[(static_cast<std::size_t>(y) * static_cast<std::size_t>(m_width) + static_cast<std::size_t>(x)) * 4];
    return {p[0] / 255.0f, p[1] / 255.0f, p[2] / 255.0f, p[3] / 255.0f};
}

void Texture2D::SetPixel(int x, int y, const Color& color)
{
    if (x < 0 || y < 0 || x >= m_width || y >= m_height) return;
    std::uint8_t* p = &m_pixels[(static_cast<std::size_t>(y) * static_cast<std::size_t>(m_width) + static_cast<std::size_t>(x)) * 4];
    p[0] = ToByte(color.r);
    p[1] = ToByte(color.g);
    p[2] = ToByte(color.b);
    p[3] = ToByte(color.a);
    ++m_version;
}

bool Texture2D::SetPixels(std::vector<std::uint8_t> rgba)
{
    if (rgba.size() != m_pixels.size()) return false;
    m_pixels = std::move(rgba);
    ++m_version;
    return true;
}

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
            if (!out) throw ContentError(ContentText("can't read the texture \"{}\"", Cut{it->get_ref<const std::string&>()}));
            return;
        }
        if (auto it = v.find("asset"); it != v.end() && it->is_string()) {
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
    return nlohmann::json{{"texture", texture->Name()}};
}

}  // namespace Engine
