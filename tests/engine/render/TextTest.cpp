// UTF-8 decoding, rich-text colour tags, text layout and the glyph atlas (CPU only).
#include <gtest/gtest.h>

#include <filesystem>

#include "engine/base/Log.h"
#include "engine/render/Font.h"
#include "engine/render/GlyphAtlas.h"
#include "engine/render/RichText.h"
#include "engine/render/TextLayout.h"
#include "engine/render/Utf8.h"

namespace engine {
namespace {

// Keeps the expected strings below short. How many of these appear matters as much as where,
// because the malformed cases check how many bytes each replacement swallows.
constexpr char32_t R = kReplacementChar;

struct Utf8Case {
    const char* name;
    std::string bytes;
    std::u32string expected;
};

TEST(Utf8, DecodesValidAndMalformedInput) {
    // A lead byte from E0 to F4 with all its continuation bytes is taken whole and gives one
    // replacement, even when the value is invalid. C0 and F5 can never lead, so they and the bytes
    // after them are replaced one by one. A sequence cut short gives one replacement, and the byte
    // that broke it is decoded afresh. The stray continuation literal is split because b would
    // otherwise be read as part of the hex escape.
    const Utf8Case cases[] = {
        {"ascii", "Ab 1", U"Ab 1"},
        {"two, three and four bytes", "\xC3\xA9\xE4\xBD\xA0\xF0\x9F\x98\x80",
         U"\u00E9\u4F60\U0001F600"},
        {"chinese", "开始游戏", U"开始游戏"},
        {"empty", "", U""},
        {"overlong two-byte NUL", "\xC0\x80x", {R, R, U'x'}},
        {"overlong three-byte", "\xE0\x80\xAF", {R}},
        {"surrogate half", "\xED\xA0\x80", {R}},
        {"above U+10FFFF", "\xF4\x90\x80\x80", {R}},
        {"lead byte F5", "\xF5\x80", {R, R}},
        {"stray continuation",
         "a\x80"
         "b",
         {U'a', R, U'b'}},
        {"truncated at the end", "a\xE4\xBD", {U'a', R}},
        {"truncated then ascii", "\xE4\xBDz", {R, U'z'}},
        {"lead then lead", "\xC3\xC3\xA9", {R, U'\u00E9'}},
    };
    for (const Utf8Case& c : cases)
        EXPECT_EQ(DecodeUtf8(c.bytes), c.expected) << c.name;
}

// The values sit at the borders between encoded lengths: U+07FF is the last with two bytes, U+0800
// the first with three, U+10000 the first with four and U+10FFFF the last of all.
TEST(Utf8, EncodingRoundTripsEveryPlaneAndReplacesInvalidValues) {
    for (char32_t cp :
         {U'\0', U'a', U'\u07FF', U'\u0800', U'\uFFFD', U'\U00010000', U'\U0010FFFF'}) {
        std::string s;
        AppendUtf8(s, cp);
        // The count and character constructor gives a string of length one even for U+0000, which
        // a string built from a plain literal pointer would lose.
        EXPECT_EQ(DecodeUtf8(s), std::u32string(1, cp)) << static_cast<unsigned>(cp);
    }
    std::string bad;
    // A surrogate and the first value past the Unicode range. Each must be written as the
    // replacement character, so the output stays valid UTF-8 and decodes to two of them.
    AppendUtf8(bad, 0xD800);
    AppendUtf8(bad, 0x110000);
    EXPECT_EQ(DecodeUtf8(bad), (std::u32string{R, R}));
}

const Color kWhite{1, 1, 1, 1};
const Color kRed{1, 0, 0, 1};
const Color kBlue{0, 0, 1, 1};

// The base colour applies to text outside tags, and its alpha also multiplies the alpha of tag
// colours.
struct RichCase {
    const char* name;
    std::string text;
    Color base;
    std::vector<TextRun> expected;
};

TEST(RichText, ParsesColourTagsIntoRuns) {
    // A closing tag goes back to the enclosing colour, not to the base, as the nested case shows.
    // Text that is not a valid tag stays in the run around it, so a stray close gives one run and
    // not three. Neighbouring runs of equal colour merge: #fff over a white base gives just "ab".
    // The alpha byte 80 is 128, hence 128 / 255, and a base alpha of 0.5 turns opaque red into red
    // at 0.5.
    const RichCase cases[] = {
        {"plain", "hello", kWhite, {{"hello", kWhite}}},
        {"one tag",
         "a<color=#ff0000>b</color>c",
         kWhite,
         {{"a", kWhite}, {"b", kRed}, {"c", kWhite}}},
        {"nested",
         "<color=#ff0000>r<color=#0000ff>b</color>r</color>",
         kWhite,
         {{"r", kRed}, {"b", kBlue}, {"r", kRed}}},
        {"short hex", "<color=#f00>x</color>", kWhite, {{"x", kRed}}},
        {"hex with alpha", "<color=#0000ff80>x</color>", kWhite, {{"x", {0, 0, 1, 128 / 255.0f}}}},
        {"name", "<color=blue>x</color>", kWhite, {{"x", kBlue}}},
        {"quoted", "<color=\"#ff0000\">x</color>", kWhite, {{"x", kRed}}},
        {"chinese inside",
         "金币<color=#ff0000>不足</color>",
         kWhite,
         {{"金币", kWhite}, {"不足", kRed}}},
        {"left open colours the rest", "a<color=red>bc", kWhite, {{"a", kWhite}, {"bc", kRed}}},
        {"stray close is literal", "a</color>b", kWhite, {{"a</color>b", kWhite}}},
        {"bad value is literal", "<color=#12345>x", kWhite, {{"<color=#12345>x", kWhite}}},
        {"unterminated tag is literal", "<color=#ff0000 x", kWhite, {{"<color=#ff0000 x", kWhite}}},
        {"other tags are literal", "<b>x</b>", kWhite, {{"<b>x</b>", kWhite}}},
        {"same colour merges", "<color=#fff>a</color>b", kWhite, {{"ab", kWhite}}},
        {"empty runs dropped", "<color=red></color>x", kWhite, {{"x", kWhite}}},
        {"base alpha scales tags",
         "<color=#ff0000>x</color>",
         {1, 1, 1, 0.5f},
         {{"x", {1, 0, 0, 0.5f}}}},
        {"empty", "", kWhite, {}},
    };
    for (const RichCase& c : cases)
        EXPECT_EQ(ParseRichText(c.text, c.base), c.expected) << c.name;
}

// Loads the default font anew for each test. On a machine without that file the tests are skipped
// and not failed, and since a skip in SetUp keeps the test body from running, the bodies can use
// font_ without a null check.
class FontTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (!std::filesystem::exists(Font::kDefaultPath))
            GTEST_SKIP() << "no " << Font::kDefaultPath;
        font_ = Font::Load(Font::kDefaultPath, 0);
        ASSERT_NE(font_, nullptr);
    }
    std::unique_ptr<Font> font_;
};

TEST_F(FontTest, HasChineseGlyphsAndSensibleMetrics) {
    EXPECT_TRUE(font_->HasGlyph(U'你'));
    EXPECT_TRUE(font_->HasGlyph(U'A'));
    const FontMetrics m = font_->Metrics(32);
    EXPECT_GT(m.ascent, 20.0f);
    EXPECT_GT(m.lineHeight, m.ascent + m.descent - 0.01f);
    // A CJK glyph is about one em wide and has ink.
    EXPECT_NEAR(font_->Advance(U'你', 32), 32.0f, 3.0f);
    const GlyphBitmap g = font_->Rasterize(U'你', 32);
    EXPECT_GT(g.width, 16);
    EXPECT_LT(g.yOffset, 0);
}

TEST_F(FontTest, MissingFileOrFaceIsAWarningNotACrash) {
    LogCapture log;
    EXPECT_EQ(Font::Load("/nonexistent/font.ttf"), nullptr);
    // The file itself exists, or SetUp would have skipped the test, so this call fails only
    // because the font has no face with index 40. Each of the two failures must log its own
    // warning.
    EXPECT_EQ(Font::Load(Font::kDefaultPath, 40), nullptr);
    EXPECT_EQ(log.Count(LogLevel::Warning), 2u);
}

TEST_F(FontTest, LayoutWidthIsTheSumOfAdvancesAndLinesStack) {
    TextStyle style;
    style.size = 20;
    // The expected width counts the kerning between the pair as well as both advances, so a layout
    // that ignores kerning fails for fonts that kern these letters.
    const float ab =
        font_->Advance(U'a', 20) + font_->Kerning(U'a', U'b', 20) + font_->Advance(U'b', 20);
    EXPECT_NEAR(MeasureText(*font_, "ab", style).x, ab, 0.01f);
    // The size is the widest line by the number of lines: four Chinese characters are wider than
    // "ab". The newline makes no glyph, so 2 + 4 = 6 remain.
    const TextLayout two = LayoutText(*font_, "ab\n你好世界", style);
    EXPECT_EQ(two.lineCount, 2);
    EXPECT_NEAR(two.size.y, 2 * font_->Metrics(20).lineHeight, 0.01f);
    EXPECT_NEAR(two.size.x, 4 * font_->Advance(U'你', 20), 0.01f);
    EXPECT_EQ(two.glyphs.size(), 6u);
    // Tags take no room.
    EXPECT_NEAR(MeasureText(*font_, "<color=#ff0000>ab</color>", style).x, ab, 0.01f);
    style.richText = false;
    // With rich text off the tags are ordinary characters. The string then has 25 visible
    // characters instead of 2, far beyond three times the width.
    EXPECT_GT(MeasureText(*font_, "<color=#ff0000>ab</color>", style).x, ab * 3);
    // An empty string has no height either, not the height of one blank line.
    EXPECT_EQ(MeasureText(*font_, "", style), glm::vec2(0.0f));
}

TEST_F(FontTest, WrapsBetweenWordsAndBetweenChineseCharacters) {
    TextStyle style;
    style.size = 20;
    const float em = font_->Advance(U'你', 20);
    // Three and a half characters of room hold three per line, so seven characters break as 3, 3
    // and 1. There are no spaces, so the breaks must fall between the characters themselves.
    style.maxWidth = em * 3.5f;
    const TextLayout cjk = LayoutText(*font_, "一二三四五六七", style);
    EXPECT_EQ(cjk.lineCount, 3);
    for (const LaidGlyph& g : cjk.glyphs)
        EXPECT_LE(g.pen.x + em, style.maxWidth + 0.01f);

    // Measured with a fresh style, because the style above still carries a wrap width. One and a
    // half words then hold one word but never two, which forces three lines.
    const float word = MeasureText(*font_, "aaaa", TextStyle{.size = 20}).x;
    style.maxWidth = word * 1.5f;
    const TextLayout latin = LayoutText(*font_, "aaaa bbbb cccc", style);
    ASSERT_EQ(latin.lineCount, 3);
    // Each line starts with a whole word.
    std::vector<char32_t> starts;
    // Lines are left aligned, so a glyph at exactly x = 0 starts a line. A space carried over to
    // the next line or a word split in the middle would change the list of starts.
    for (std::size_t i = 0; i < latin.glyphs.size(); ++i)
        if (latin.glyphs[i].pen.x == 0.0f) starts.push_back(latin.glyphs[i].cp);
    EXPECT_EQ(starts, (std::vector<char32_t>{U'a', U'b', U'c'}));
}

TEST_F(FontTest, AlignmentShiftsShorterLinesInsideTheBox) {
    TextStyle style;
    style.size = 20;
    const float em = font_->Advance(U'你', 20);
    // The first line is three characters wide and the second one, so two are left over: none of it
    // goes before the glyph for left, one for centre, two for right. No wrap width is set, so the
    // box is as wide as the longest line.
    struct Case {
        TextAlign align;
        float expectedX;  // pen x of the single glyph on the short second line
    } cases[] = {{TextAlign::Left, 0}, {TextAlign::Center, em}, {TextAlign::Right, 2 * em}};
    for (const Case& c : cases) {
        style.align = c.align;
        const TextLayout layout = LayoutText(*font_, "你好世\n界", style);
        ASSERT_EQ(layout.glyphs.size(), 4u);
        EXPECT_NEAR(layout.glyphs[3].pen.x, c.expectedX, 0.01f) << static_cast<int>(c.align);
    }
}

TEST_F(FontTest, AtlasCachesGlyphsAndEmptiesAFullPageOnlyAtTheNextFrame) {
    // The page is kept tiny so that a handful of glyphs at size 24 fills it.
    GlyphAtlas atlas(64);
    const AtlasGlyph* first = atlas.Get(*font_, 1, U'你', 24);
    ASSERT_NE(first, nullptr);
    EXPECT_GT(first->width, 0);
    // The same pointer and a count of one show that the second request was answered from the cache
    // and not rasterised again.
    EXPECT_EQ(atlas.Get(*font_, 1, U'你', 24), first);
    EXPECT_EQ(atlas.GlyphCount(), 1u);
    int y0 = 0, y1 = 0;
    // Taking the dirty rows also clears them, so each change is uploaded once and the second call
    // finds nothing.
    EXPECT_TRUE(atlas.TakeDirtyRows(y0, y1));
    EXPECT_EQ(y0, 0);
    EXPECT_GE(y1, first->height);
    EXPECT_FALSE(atlas.TakeDirtyRows(y0, y1));
    // Different size or font key is a different glyph.
    EXPECT_NE(atlas.Get(*font_, 1, U'你', 12), first);
    EXPECT_NE(atlas.Get(*font_, 2, U'你', 24), nullptr);

    LogCapture log;
    int placed = 0;
    const char32_t many[] = U"一二三四五六七八九十百千万亿";
    // The array includes its terminating zero, which the test on cp skips. Of the 14 real
    // characters some must fail to fit.
    for (char32_t cp : many)
        if (cp && atlas.Get(*font_, 1, cp, 24)) ++placed;
    EXPECT_LT(placed, 14);
    EXPECT_EQ(atlas.Get(*font_, 1, U'龙', 24), nullptr);  // full for the rest of the frame
    EXPECT_NE(atlas.Get(*font_, 1, U'你', 24), nullptr);  // old glyphs stay valid
    // Several requests failed on the full page, but the warning is logged once and not for each
    // glyph.
    EXPECT_EQ(log.Count(LogLevel::Warning), 1u);
    // The epoch must grow when the page is emptied, so that code holding positions from the old
    // page can tell they are no longer valid.
    const auto epoch = atlas.Epoch();
    atlas.BeginFrame();
    EXPECT_EQ(atlas.GlyphCount(), 0u);
    EXPECT_GT(atlas.Epoch(), epoch);
    EXPECT_NE(atlas.Get(*font_, 1, U'龙', 24), nullptr);
}

}  // namespace
}  // namespace engine
