/*
 * Loads TrueType files and bakes them into one glyph atlas per pixel size. Baking has two stages:
 * BakePixels works out texels and glyph boxes in plain memory and may run on another thread, then
 * MakeAtlas wraps the result in a texture on the thread that calls Atlas. Atlas takes over a bake
 * started by BakeInBackground if there is one, and otherwise bakes on the spot. The font's bytes
 * must stay in place as long as the font lives, since stb_truetype keeps a pointer to them.
 */
#include "engine/render/Font.h"

#include <algorithm>
#include <fstream>
#include <unordered_map>

#include <stb/stb_truetype.h>

#if !defined(__EMSCRIPTEN__)
#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

#include "engine/log/Log.h"
#include "engine/reflect/ContentReport.h"
#include "engine/render/Texture2D.h"
#include "engine/runtime/Application.h"

namespace Engine {

// Keeps the stb_truetype type out of the header.
struct Font::Info {
    stbtt_fontinfo font{};
};

struct Font::Baked {
    int pixelSize = 0;
    int width = 0, height = 0;
    /// Coverage, one byte a texel, rows bottom to top.
    std::vector<std::uint8_t> coverage;
    std::unordered_map<char32_t, FontAtlas::Glyph> glyphs;
    float ascent = 0.0f, descent = 0.0f, lineGap = 0.0f;
};

namespace {

// Holds a null entry for a font that failed to load, and keeps the loaded ones alive for the rest
// of the run.
std::unordered_map<std::string, std::shared_ptr<Font>>& Cache()
{
    static std::unordered_map<std::string, std::shared_ptr<Font>> cache;
    return cache;
}

/// The characters every atlas holds: printable ASCII and the printable part of Latin-1.
constexpr int AsciiFirst = 32, AsciiCount = 95, LatinFirst = 160, LatinCount = 96;

}  // namespace

Font::Font(std::vector<unsigned char> data)
    : m_data(std::move(data)), m_bytes(m_data.data()), m_size(m_data.size()), m_info(std::make_unique<Info>())
{
}

// Running bakes read this font's bytes and info through `this`, so they must finish before the
// mapping and the members go.
Font::~Font()
{
    for (auto& [size, baking] : m_baking)
        if (baking.valid()) baking.wait();
#if !defined(__EMSCRIPTEN__)
    if (m_mapping) munmap(m_mapping, m_size);
#endif
}

bool Font::Init()
{
    if (m_size == 0) return false;
    // Index 0 is the first font in the file; stb_truetype answers a negative offset when it
    // doesn't recognise the data.
    const int offset = stbtt_GetFontOffsetForIndex(m_bytes, 0);
    return offset >= 0 && stbtt_InitFont(&m_info->font, m_bytes, offset) != 0;
}

std::shared_ptr<Font> Font::LoadFromFile(const std::string& path, std::string& error)
{
    std::shared_ptr<Font> font;
#if !defined(__EMSCRIPTEN__)
    // Mapped, not read: the bytes stay for the run (every atlas is baked from them), and a mapping
    // brings in only the pages the baking touches.
    if (const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC); fd >= 0) {
        struct stat info {};
        void* mapping = MAP_FAILED;
        // An empty file can't be mapped. It goes on to the stream path below and is turned down by
        // Init.
        if (fstat(fd, &info) == 0 && info.st_size > 0)
            mapping = mmap(nullptr, static_cast<std::size_t>(info.st_size), PROT_READ, MAP_PRIVATE, fd, 0);
        ::close(fd);
        if (mapping != MAP_FAILED) {
            // Built empty, then pointed at the mapping before Init runs. From here the destructor
            // unmaps it, also when Init fails.
            font = std::make_shared<Font>(std::vector<unsigned char>());
            font->m_mapping = mapping;
            font->m_bytes = static_cast<const unsigned char*>(mapping);
            font->m_size = static_cast<std::size_t>(info.st_size);
        }
    }
#endif
    // Reached where mapping isn't available or didn't work.
    if (!font) {
        std::ifstream in(path, std::ios::binary | std::ios::ate);
        if (!in) {
            error = ContentText("can't open {}", path);
            return nullptr;
        }
        // The stream was opened at its end, so the position is the file's size; a failed query
        // gives -1 and an empty buffer.
        const std::streamoff size = in.tellg();
        std::vector<unsigned char> bytes(size > 0 ? static_cast<std::size_t>(size) : 0);
        in.seekg(0);
        // A short read drops everything, so Init never sees a partly filled buffer.
        if (!bytes.empty() && !in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()))) bytes.clear();
        font = std::make_shared<Font>(std::move(bytes));
    }
    if (!font->Init()) {
        error = ContentText("{} is not a TrueType font", path);
        return nullptr;
    }
    return font;
}

std::shared_ptr<Font> Font::Load(const std::string& name)
{
    auto& cache = Cache();
    if (auto it = cache.find(name); it != cache.end()) return it->second;
    std::string error;
    auto font = LoadFromFile(Application::ContentPath() + "/fonts/" + name + ".ttf", error);
    if (font) font->SetName(name);
    else Log::Error(ContentText("Can't read the font fonts/{}.ttf: {}", name, error));
    cache[name] = font;  // a missing font is reported once
    return font;
}

std::shared_ptr<Font> Font::Default() { return Load(DefaultName); }

const FontAtlas& Font::Atlas(int pixelSize)
{
    // BakeInBackground clamps the same way, so both use the same key: a request for 300 finds the
    // bake for 256.
    pixelSize = std::clamp(pixelSize, 4, 256);
    auto& slot = m_atlases[pixelSize];
    if (!slot) {
        if (auto baking = m_baking.find(pixelSize); baking != m_baking.end()) {
            // Waits if the bake is still running. A future gives its result only once, so the
            // entry is erased afterwards.
            slot = MakeAtlas(baking->second.get());
            m_baking.erase(baking);
        } else {
            slot = MakeAtlas(BakePixels(pixelSize));
        }
    }
    return *slot;
}

void Font::BakeInBackground(int pixelSize)
{
    pixelSize = std::clamp(pixelSize, 4, 256);
    // count comes first so that the lookup doesn't insert an empty slot.
    if (m_atlases.count(pixelSize) && m_atlases[pixelSize]) return;
    if (m_baking.count(pixelSize)) return;
    // The bake reads only the font's bytes and stb's font info, which nothing changes once loaded.
#if defined(__EMSCRIPTEN__) && !defined(__EMSCRIPTEN_PTHREADS__)
    // A browser build without threads bakes when the atlas is first asked for.
    m_baking[pixelSize] = std::async(std::launch::deferred, [this, pixelSize] { return BakePixels(pixelSize); });
#else
    // The future has to be stored: dropping one from std::async would block here until the bake
    // ended.
    m_baking[pixelSize] = std::async(std::launch::async, [this, pixelSize] { return BakePixels(pixelSize); });
#endif
}

Font::Baked Font::BakePixels(int pixelSize) const
{
    std::vector<stbtt_packedchar> ascii(AsciiCount), latin(LatinCount);
    stbtt_pack_range ranges[2] = {};
    // STBTT_POINT_SIZE makes the size mean the em square instead of ascent to descent, matching
    // the em scale used for the line metrics below.
    ranges[0].font_size = STBTT_POINT_SIZE(static_cast<float>(pixelSize));
    ranges[0].first_unicode_codepoint_in_range = AsciiFirst;
    ranges[0].num_chars = AsciiCount;
    ranges[0].chardata_for_range = ascii.data();
    ranges[1] = ranges[0];
    ranges[1].first_unicode_codepoint_in_range = LatinFirst;
    ranges[1].num_chars = LatinCount;
    ranges[1].chardata_for_range = latin.data();

    // The smallest atlas the glyphs fit: 128 x 128, then the width and the height doubled in turn
    // (256 x 128, 256 x 256, ...), so that at most half of it stays empty.
    int width = 128, height = 128;
    std::vector<unsigned char> coverage;
    for (;;) {
        coverage.assign(static_cast<std::size_t>(width) * static_cast<std::size_t>(height), 0);
        stbtt_pack_context context;
        // One texel of padding keeps neighbouring glyphs from bleeding into each other under
        // filtering.
        if (!stbtt_PackBegin(&context, coverage.data(), width, height, 0, 1, nullptr)) break;
        stbtt_PackSetOversampling(&context, 1, 1);
        const int packed = stbtt_PackFontRanges(&context, m_bytes, 0, ranges, 2);
        stbtt_PackEnd(&context);
        // Packing reports 0 when some glyph didn't fit, and the next larger size is tried from a
        // cleared buffer. Growth ends at 4096 x 4096, fitted or not.
        if (packed || height >= 4096) break;
        if (width == height) width *= 2;
        else height *= 2;
    }

    // Rows flipped so that row 0 is the bottom, as every Texture2D keeps them.
    const std::size_t row = static_cast<std::size_t>(width);
    for (int y = 0; y < height / 2; ++y)
        std::swap_ranges(coverage.begin() + static_cast<std::ptrdiff_t>(static_cast<std::size_t>(y) * row),
                         coverage.begin() + static_cast<std::ptrdiff_t>(static_cast<std::size_t>(y + 1) * row),
                         coverage.begin() + static_cast<std::ptrdiff_t>(static_cast<std::size_t>(height - 1 - y) * row));
    const float w = static_cast<float>(width), h = static_cast<float>(height);
    std::unordered_map<char32_t, FontAtlas::Glyph> glyphs;
    auto add = [&](const std::vector<stbtt_packedchar>& chars, int first) {
        for (std::size_t i = 0; i < chars.size(); ++i) {
            const stbtt_packedchar& c = chars[i];
            FontAtlas::Glyph g;
            // stb_truetype measures y downward from the baseline, so the signs flip and top and
            // bottom swap: yoff -10 and yoff2 2 become a box from -2 to 10.
            g.min = {c.xoff, -c.yoff2};
            g.max = {c.xoff2, -c.yoff};
            // v is turned over to match the flipped rows: texel rows 16 to 32 of 128 become v 0.75
            // to 0.875.
            g.uv = {c.x0 / w, 1.0f - c.y1 / h, c.x1 / w, 1.0f - c.y0 / h};
            g.advance = c.xadvance;
            glyphs[static_cast<char32_t>(first + static_cast<int>(i))] = g;
        }
    };
    add(ascii, AsciiFirst);
    add(latin, LatinFirst);

    int ascent = 0, descent = 0, lineGap = 0;
    // These come in the font's own units and need the scale below to become pixels.
    stbtt_GetFontVMetrics(&m_info->font, &ascent, &descent, &lineGap);
    const float scale = stbtt_ScaleForMappingEmToPixels(&m_info->font, static_cast<float>(pixelSize));
    return {pixelSize, width, height, std::move(coverage), std::move(glyphs), ascent * scale, descent * scale, lineGap * scale};
}

// Takes the bake by value so that its texels and glyphs can be moved, not copied, into the atlas.
std::unique_ptr<FontAtlas> Font::MakeAtlas(Baked baked) const
{
    auto texture = std::make_shared<Texture2D>(baked.width, baked.height, TextureFormat::Alpha8);
    texture->SetPixels(std::move(baked.coverage));
    texture->SetWrapMode(TextureWrapMode::Clamp);
    texture->SetName(m_name + " " + std::to_string(baked.pixelSize) + "px");
    return std::make_unique<FontAtlas>(baked.pixelSize, baked.ascent, baked.descent, baked.lineGap, std::move(texture),
                                       std::move(baked.glyphs));
}

}  // namespace Engine
