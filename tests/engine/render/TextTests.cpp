// The shipped font baked with stb_truetype and text layout in screen pixels: plain data, no GPU.

#include <gtest/gtest.h>

#include "engine/render/Font.h"
#include "engine/render/TextLayout.h"
#include "engine/render/Texture2D.h"
#include "engine/runtime/Application.h"
#include "tests/support/HeadlessWorld.h"

namespace Engine::Testing {
namespace {

// Members initialise in declaration order, so the world exists before Font::Default() runs, and
// the font pointer is released before the world goes. Each test gets a fresh pair.
class TextTest : public ::testing::Test {
protected:
    HeadlessWorld m_world;
    std::shared_ptr<Font> m_font = Font::Default();
};

TEST_F(TextTest, AtlasHoldsLatinGlyphsWithCoverage)
{
    ASSERT_TRUE(m_font);
    const FontAtlas& atlas = m_font->Atlas(32);
    // Compares addresses, not contents: a second request for size 32 has to return the same
    // object, which also keeps the reference above valid.
    EXPECT_EQ(&m_font->Atlas(32), &atlas) << "baked once per size";
    EXPECT_EQ(atlas.PixelSize(), 32);
    EXPECT_GT(atlas.Ascent(), 20.0f);
    EXPECT_LT(atlas.Descent(), 0.0f);
    const FontAtlas::Glyph* a = atlas.Find(U'A');
    const FontAtlas::Glyph* eAcute = atlas.Find(U'\u00E9');
    ASSERT_TRUE(a && eAcute);
    EXPECT_NE(a, eAcute);
    EXPECT_EQ(atlas.Find(U'\u4E2D'), atlas.Find(U'?')) << "characters the atlas lacks show as '?'";
    // Glyph boxes are measured upward from the baseline: 0.73 * 32 is about 23.4 pixels, inside 23
    // ± 2.
    EXPECT_NEAR(a->max.y, 23.0f, 2.0f) << "a capital stands about 0.73 em above the baseline";

    // The glyph's texels carry coverage in alpha.
    const Texture2D& texture = *atlas.Texture();
    int covered = 0;
    // uv packs two corners as fractions of the texture, x and y for the low one, z and w for the
    // high one. Scaling by the texture size gives texel bounds, and the loops leave out the upper
    // ones.
    const int x0 = static_cast<int>(a->uv.x * texture.Width()), x1 = static_cast<int>(a->uv.z * texture.Width());
    const int y0 = static_cast<int>(a->uv.y * texture.Height()), y1 = static_cast<int>(a->uv.w * texture.Height());
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x) covered += texture.GetPixel(x, y).a > 0.5f;
    EXPECT_GT(covered, 30);
}

TEST_F(TextTest, BackgroundBakeGivesTheAtlasADirectBakeGives)
{
    // A font of its own, so that no size is baked yet; two sizes bake at once, one of them asked twice.
    std::string error;
    auto background = Font::LoadFromFile(Application::ContentPath() + "/fonts/" + Font::DefaultName + ".ttf", error);
    ASSERT_TRUE(background) << error;
    // Nothing waits for these bakes, so Atlas() below must give a complete atlas whether or not
    // the background work has finished. The second 21 repeats a size already asked for.
    for (int size : {21, 37, 21}) background->BakeInBackground(size);
    for (int size : {21, 37}) {
        const FontAtlas& baked = background->Atlas(size);
        // The reference comes from the fixture's font, which is never asked for a background bake
        // here.
        const FontAtlas& direct = m_font->Atlas(size);
        EXPECT_EQ(&background->Atlas(size), &baked) << "taken once, size " << size;
        EXPECT_EQ(baked.PixelSize(), size);
        EXPECT_FLOAT_EQ(baked.Ascent(), direct.Ascent());
        // Comparing inside EXPECT_TRUE keeps a mismatch from printing the pixel data.
        EXPECT_TRUE(baked.Texture()->Pixels() == direct.Texture()->Pixels()) << "the same texels, size " << size;
        for (char32_t c : {U'A', U'g', U'\u00E9'}) {
            const FontAtlas::Glyph *b = baked.Find(c), *d = direct.Find(c);
            ASSERT_TRUE(b && d);
            EXPECT_EQ(b->uv, d->uv) << "size " << size;
            EXPECT_EQ(b->advance, d->advance) << "size " << size;
        }
    }
    background->BakeInBackground(21);
    EXPECT_EQ(&background->Atlas(21), &background->Atlas(21)) << "a baked size is not baked again";
}

TEST_F(TextTest, DecodeReplacesMalformedUtf8)
{
    // C3 A9 carries the bits 00011 and 101001, which join to E9.
    EXPECT_EQ(TextLayout::Decode("Caf\xC3\xA9"), U"Caf\u00E9");
    EXPECT_EQ(TextLayout::Decode("\xE2\x82\xAC!"), U"\u20AC!");
    EXPECT_EQ(TextLayout::Decode("a\xC3"), U"a\uFFFD") << "cut off at the end";
    // The literal is split because a hex escape takes every hex digit after it, and 'b' is one.
    EXPECT_EQ(TextLayout::Decode("\xFF" "b"), U"\uFFFDb");
    // Only the lead byte is replaced. The '(' that follows is still decoded as a character of its
    // own.
    EXPECT_EQ(TextLayout::Decode("\xC3(x"), U"\uFFFD(x") << "a lead byte without its continuation";
}

TEST_F(TextTest, LinesBreakAtNewlinesAndWrapBetweenWords)
{
    const FontAtlas& atlas = m_font->Atlas(20);
    const float space = atlas.Find(U' ')->advance;
    const float word = TextLayout::Measure(atlas, "swipe").x;
    const glm::vec2 size = TextLayout::Measure(atlas, "swipe\nswipe swipe");
    // The width is that of the longest line, here the second: two words and one space.
    EXPECT_NEAR(size.x, 2 * word + space, 0.01f);
    // Descent is negative, so subtracting it adds to the height. One line takes ascent minus
    // descent, and the second adds one LineHeight.
    EXPECT_NEAR(size.y, atlas.Ascent() - atlas.Descent() + atlas.LineHeight(), 0.01f);

    TextLayout::Settings settings;
    settings.wrap = true;
    // A box one and a half words wide holds one word per line.
    const auto quads = TextLayout::Layout(atlas, "swipe swipe swipe", {0, 0}, {word * 1.5f, 200}, settings);
    // Three words of five letters give 15 quads.
    ASSERT_EQ(quads.size(), 15u) << "spaces have no ink";
    float lowest = 1e9f, widest = 0;
    for (const auto& q : quads) {
        lowest = std::min(lowest, q.min.y);
        widest = std::max(widest, q.max.x);
    }
    EXPECT_LE(widest, word + 2.0f);
    // With y upward the first line has the largest y, so the difference is positive. Three lines
    // are two line steps apart, and the tolerance covers the different bottoms of 's' and 'e'.
    EXPECT_NEAR(quads.front().min.y - quads.back().min.y, 2 * atlas.LineHeight(), 2.0f) << "three lines";

    settings.wrap = false;
    const auto oneLine = TextLayout::Layout(atlas, "swipe swipe swipe", {0, 0}, {word * 1.5f, 200}, settings);
    float right = 0;
    for (const auto& q : oneLine) right = std::max(right, q.max.x);
    // The box ends at 1.5 words, so ink beyond two words shows that nothing was broken or cut at
    // its edge.
    EXPECT_GT(right, 2 * word) << "without wrapping the text overflows its box";
}

TEST_F(TextTest, VerticalAlignmentPlacesTheBlockInTheBox)
{
    const FontAtlas& atlas = m_font->Atlas(24);
    TextLayout::Settings settings;
    const glm::vec2 min(0, 0), max(300, 300);
    // Lays out one letter and recovers its baseline: the quad's bottom minus the glyph's own
    // offset from the baseline. Settings are captured by reference, so each call changes only the
    // vertical alignment.
    auto baseline = [&](TextLayout::VerticalAlign align) {
        settings.vertical = align;
        const auto quads = TextLayout::Layout(atlas, "x", min, max, settings);
        const FontAtlas::Glyph* x = atlas.Find(U'x');
        return quads.at(0).min.y - x->min.y;
    };
    EXPECT_NEAR(baseline(TextLayout::VerticalAlign::Top), 300 - atlas.Ascent(), 1.0f);
    // The baseline sits above the box's bottom edge by the depth of the descenders.
    EXPECT_NEAR(baseline(TextLayout::VerticalAlign::Bottom), -atlas.Descent(), 1.0f);
    // The line reaches from baseline + descent to baseline + ascent, and its centre belongs at
    // 150. With ascent 22 and descent -6, for example, the baseline would be 150 - 8 = 142.
    EXPECT_NEAR(baseline(TextLayout::VerticalAlign::Middle), 150 - (atlas.Ascent() + atlas.Descent()) / 2, 1.0f);
}

TEST_F(TextTest, MissingFontIsReported)
{
    EXPECT_FALSE(Font::Load("NoSuchFont"));
    // Must stop the test when nothing was logged, because back() on an empty container is
    // undefined.
    ASSERT_FALSE(m_world.Log().Texts().empty());
    EXPECT_EQ(m_world.Log().Texts().back(), "Can't read the font fonts/NoSuchFont.ttf: can't open " +
                                                Application::ContentPath() + "/fonts/NoSuchFont.ttf");
}

}  // namespace
}  // namespace Engine::Testing
