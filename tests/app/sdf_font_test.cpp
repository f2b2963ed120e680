/*
 * Checks the path from text to drawn letters: DecodeUtf8 turns bytes into code points, Load fills
 * an atlas of distances from a font file, and Layout turns lines into quads fitted to a box
 * centred on 0. Load has to succeed first; until then Layout gives a height of 0 and no quads. The
 * fixture loads the real bold face before each of its tests, so that font must be installed on the
 * machine.
 */
#include "app/logic/sdf_font.h"

#include <algorithm>
#include <fstream>

#include <gtest/gtest.h>

namespace vk {
namespace {

// The bold face the game ships with (fonts-dejavu-core).
constexpr const char* kFont = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";

TEST(Utf8Decode, ReadsEachSequenceAndMarksBrokenOnes) {
    struct Case {
        std::string text;
        std::vector<std::uint32_t> want;
    };
    // The lead byte tells how many bytes follow, and each of those adds six bits: C3 A9 gives 3 *
    // 64 + 0x29 = 0xE9. A sequence cut short yields one 0xFFFD however many of its bytes are
    // there, and a byte that doesn't continue it is read afresh, so the A survives. The literal is
    // split before the A because A is a hex digit and would join the escape.
    const std::vector<Case> cases = {
        {"Ab", {'A', 'b'}},
        {"\xC3\xA9", {0xE9}},             // é
        {"\xE2\x82\xAC", {0x20AC}},       // €
        {"\xF0\x9F\x92\xB0", {0x1F4B0}},  // a money bag
        {"\xC3", {0xFFFD}},               // cut short
        {"\xE2\x82", {0xFFFD}},           // cut short
        {"\xC3"
         "A",
         {0xFFFD, 'A'}},  // not a continuation byte
        {"\xFF"
         "x",
         {0xFFFD, 'x'}},  // never a lead byte
        {"", {}},
    };
    for (const Case& c : cases) EXPECT_EQ(DecodeUtf8(c.text), c.want) << c.text;
}

TEST(SdfFontLoad, AMissingOrBrokenFileIsAnErrorNamingIt) {
    SdfFont font;
    std::string error;
    EXPECT_FALSE(font.Load("/nonexistent/Nope.ttf", error));
    EXPECT_NE(error.find("/nonexistent/Nope.ttf"), std::string::npos);
    const std::string junk = ::testing::TempDir() + "junk.ttf";
    // The unnamed stream closes at the end of this statement, so the words are on disk before Load
    // opens the file.
    std::ofstream(junk) << "this is not a font at all, just words";
    error.clear();
    EXPECT_FALSE(font.Load(junk, error));
    EXPECT_NE(error.find("junk.ttf"), std::string::npos);
    EXPECT_FALSE(font.loaded());
    std::vector<GlyphQuad> quads;
    EXPECT_EQ(font.Layout({"A"}, 1.0f, 1.0f, quads), 0.0f);
    EXPECT_TRUE(quads.empty());
}

class SdfFontTest : public ::testing::Test {
  protected:
    void SetUp() override {
        std::string error;
        // A failed assertion here ends the test before its body runs, so the bodies may take a
        // loaded font for granted.
        ASSERT_TRUE(font.Load(kFont, error)) << error;
    }
    // Starts inside out, so the first quad sets both corners; with no quads at all it stays that
    // way.
    struct Box {
        glm::vec2 min{1e9f};
        glm::vec2 max{-1e9f};
    };
    static Box Bounds(const std::vector<GlyphQuad>& quads) {
        Box b;
        for (const GlyphQuad& q : quads) {
            b.min = glm::min(b.min, q.min);
            b.max = glm::max(b.max, q.max);
        }
        return b;
    }
    SdfFont font;
};

TEST_F(SdfFontTest, TheAtlasHoldsDistancesInsideAndOutsideTheLetters) {
    ASSERT_EQ(font.atlas().size(), static_cast<std::size_t>(SdfFont::kAtlasSize) *
                                       static_cast<std::size_t>(SdfFont::kAtlasSize));
    // The atlas holds one byte for each texel. Values well above kEdge lie inside a letter and 0
    // lies far outside, so both must occur, with more empty space than ink.
    const auto inside = std::count_if(font.atlas().begin(), font.atlas().end(),
                                      [](std::uint8_t v) { return v > SdfFont::kEdge + 40; });
    const auto outside = std::count(font.atlas().begin(), font.atlas().end(), 0);
    EXPECT_GT(inside, 5000);
    EXPECT_GT(outside, inside);
    for (std::uint32_t c : {std::uint32_t{'A'}, std::uint32_t{'$'}, std::uint32_t{0xE9}})
        EXPECT_TRUE(font.Has(c)) << c;
}

TEST_F(SdfFontTest, TextIsCentredAndAsLargeAsTheBoxAllows) {
    // Padding round each glyph's bitmap reaches past the letters' advance; allow for it.
    struct Case {
        std::vector<std::string> lines;
        float width, height;
    };
    const std::vector<Case> cases = {
        {{"VAULTKEEPER BANK"}, 5.0f, 0.6f},
        {{"OPEN"}, 0.85f, 0.32f},
        {{"Deposit", "Name: Ann Lee", "$500"}, 0.48f, 0.3f},
        {{"A", "B", "C", "D"}, 3.0f, 0.4f},
    };
    for (const Case& c : cases) {
        std::vector<GlyphQuad> quads;
        const float line = font.Layout(c.lines, c.width, c.height, quads);
        ASSERT_GT(line, 0.0f);
        const Box b = Bounds(quads);
        // Padding round each glyph's bitmap and the letters' overhang reach a little past the
        // advances that are fitted.
        const float pad = SdfFont::kPadding * line / font.lineHeight();
        EXPECT_LE(b.max.x - b.min.x, c.width * 1.02f + 2.0f * pad);
        EXPECT_LE(b.max.y - b.min.y, c.height * 1.02f + 2.0f * pad);
        EXPECT_NEAR((b.min.x + b.max.x) * 0.5f, 0.0f, 0.05f * c.width);
        // One side is filled: the text is no smaller than the box lets it be.
        float widest = 0.0f;
        for (const auto& l : c.lines) widest = std::max(widest, font.LineWidth(l));
        // Layout returns the height of one line, so dividing by the font's own line height gives
        // the scale used for the letters.
        const float k = line / font.lineHeight();
        // The fuller side of the box must come out at 1. Four single letters in a box 3.0 by 0.4
        // are held by the height, so a line is 0.4 / 4 = 0.1; a long single line is held by the
        // width instead.
        const float fill =
            std::max(widest * k / c.width, line * static_cast<float>(c.lines.size()) / c.height);
        EXPECT_NEAR(fill, 1.0f, 1e-4f);
    }
}

TEST_F(SdfFontTest, LinesStackDownwardsAndLongerWordsAreSmaller) {
    std::vector<GlyphQuad> two;
    font.Layout({"AAA", "BBB"}, 2.0f, 1.0f, two);
    ASSERT_EQ(two.size(), 6u);
    // Quads come line by line, three for AAA and then three for BBB, and y grows upwards, so each
    // upper letter must end above the lower one.
    for (int i = 0; i < 3; ++i) EXPECT_GT(two[i].min.y, two[i + 3].max.y - 1e-4f);

    std::vector<GlyphQuad> quads;
    const float shortWord = font.Layout({"LOANS"}, 2.0f, 0.4f, quads);
    // Both signs have the same box, so the longer one has to shrink to fit the width.
    const float longWord = font.Layout({"LOAN RECOVERY DESK"}, 2.0f, 0.4f, quads);
    EXPECT_LT(longWord, shortWord);
}

TEST_F(SdfFontTest, UnknownLettersDrawAsAQuestionMarkAndSpacesDrawNothing) {
    std::vector<GlyphQuad> unknown, question, spaced;
    font.Layout({"\xE6\xBC\xA2"}, 1.0f, 1.0f, unknown);  // a CJK character
    font.Layout({"?"}, 1.0f, 1.0f, question);
    ASSERT_EQ(unknown.size(), 1u);
    ASSERT_EQ(question.size(), 1u);
    // Equal atlas corners mean that the unknown letter uses the very picture of the question mark.
    EXPECT_EQ(unknown[0].uv0, question[0].uv0);
    font.Layout({"A B"}, 1.0f, 1.0f, spaced);
    EXPECT_EQ(spaced.size(), 2u);
    std::vector<GlyphQuad> none;
    EXPECT_EQ(font.Layout({""}, 1.0f, 1.0f, none), 0.0f);
    // A box without width can't hold text at any size, so it gives 0, as an empty line does.
    EXPECT_EQ(font.Layout({"A"}, 0.0f, 1.0f, none), 0.0f);
    EXPECT_TRUE(none.empty());
}

}  // namespace
}  // namespace vk
