#pragma once

#include <future>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/base/Object.h"
#include "engine/render/FontAtlas.h"

namespace Engine {

/// A TrueType font read from content/fonts/<name>.ttf, baked with stb_truetype into one atlas per pixel
/// size on first use (printable ASCII and Latin-1). Plain data: baking needs no GL.
class Font final : public Object {
public:
    /// The name of the font shipped with the game.
    static constexpr const char* DefaultName = "DejaVuSans";

    /// The font content/fonts/<name>.ttf, read once per run and shared; nullptr when it can't be read,
    /// with one error line naming the file (later calls return nullptr quietly).
    static std::shared_ptr<Font> Load(const std::string& name);
    /// The shipped font (DejaVu Sans).
    static std::shared_ptr<Font> Default();
    /// Reads a font file; nullptr and `error` when it isn't a font stb_truetype reads.
    static std::shared_ptr<Font> LoadFromFile(const std::string& path, std::string& error);

    explicit Font(std::vector<unsigned char> data);
    ~Font() override;

    const std::string& Name() const { return m_name; }
    void SetName(std::string name) { m_name = std::move(name); }
    /// The atlas for an em size in pixels (clamped to 4..256), baked on the first request (or taken
    /// from a bake that BakeInBackground started).
    const FontAtlas& Atlas(int pixelSize);
    /// Starts baking the atlas for `pixelSize` on a thread of its own unless it is baked or baking, so
    /// that a frame can bake its texts' sizes while it draws the scene. Call from the thread that
    /// calls Atlas.
    void BakeInBackground(int pixelSize);

private:
    struct Info;
    /// An atlas's texels and glyphs before they become a texture (textures are made on the caller's thread).
    struct Baked;
    bool Init();
    Baked BakePixels(int pixelSize) const;
    std::unique_ptr<FontAtlas> MakeAtlas(Baked baked) const;

    std::string m_name;
    /// The font file's bytes: read into m_data, or mapped from the file (m_mapping, m_size) so that
    /// only the pages of the tables and glyphs the atlases use come into memory.
    std::vector<unsigned char> m_data;
    const unsigned char* m_bytes = nullptr;
    std::size_t m_size = 0;
    void* m_mapping = nullptr;
    std::unique_ptr<Info> m_info;
    std::map<int, std::unique_ptr<FontAtlas>> m_atlases;
    std::map<int, std::future<Baked>> m_baking;
};

}  // namespace Engine
