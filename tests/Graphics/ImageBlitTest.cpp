// Tests of the blitters: every style and format pair, mirroring, scaling, clipping, Blend and BlendBlack.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "Graphics/Image.h"
#include "ImageFixture.h"
#include "Math/Rect.h"

namespace {

// Palette entry 1 is red 0x99, green 0x66, blue 0x33; entry 2 is white.
const std::vector<uint32_t> g_palette = MakePalette({0x000000, 0x336699, 0xFFFFFF});

// Gives pictures of the two palette formats the shared palette, without which their indices have
// no colours; other formats stay as MakeImage made them. The test of a missing palette calls
// MakeImage itself for that reason.
CMyImage MakeSource(int nFormat, int nWidth, int nHeight, const Bytes& bytes)
{
    CMyImage image = MakeImage(nFormat, nWidth, nHeight, bytes);
    if (nFormat == IMAGE_FORMAT_PAL8 || nFormat == IMAGE_FORMAT_PAL8_ALPHA) image.SetOwnedPalette(g_palette.data(), 256);
    return image;
}

// One pixel drawn over one pixel. The formats are written as numbers: 5 is 8-bit, 10 8-bit with
// alpha, 15 is 565, 20 is 555, 25 is 24-bit and 30 is 32-bit. Styles come in pairs, plain and then
// mirrored: 0 and 1 copy, 4 and 5 use the colour key, 6 and 7 the pixel's alpha, 8 and 9 a
// constant alpha. Colour bytes are in the order blue, green, red. As one pixel looks the same
// mirrored, either style of a pair can test the rule.
struct PixelCase {
    const char* pszName;
    int nStyle;
    int nSrcFormat;
    Bytes src;       // one source pixel
    int nDestFormat;
    Bytes dest;      // the destination pixel before
    Bytes expected;  // and after
    float fFactor = 1.0f;
};

class PixelRuleTest : public testing::TestWithParam<PixelCase> {};

// Colours lose their low bits on the way to 16 bits. Red 0x99, green 0x66 and blue 0x33 become 19,
// 25 and 6 for 565, packed as 0x9B26 and stored low byte first as 26 9B. For 555 green keeps five
// bits, 12, which gives 0x4D86.
TEST_P(PixelRuleTest, OnePixelGetsTheHandComputedValue)
{
    const PixelCase& c = GetParam();
    const CMyImage src = MakeSource(c.nSrcFormat, 1, 1, c.src);
    CMyImage dest = MakeImage(c.nDestFormat, 1, 1, c.dest);
    ASSERT_EQ(S_OK, src.Draw(dest.GetPixels(), c.nDestFormat, dest.GetPitch(), 0, 0, 1, 1, c.nStyle, &c.fFactor));
    // Two cases traced. Blue 200 with alpha 128 over 100 is (200 x 128 + 100 x 127) >> 8 = 149.
    // With a constant factor of 0.5 as well, A is 127 and the pixel's alpha drops from 128 to 63,
    // so the result is (200 x 63 + 100 x 192) >> 8 = 124. The shift by 8 instead of a division by
    // 255 is why opaque white gives 254, and a change to exact rounding would break these numbers.
    EXPECT_EQ(c.expected, RowBytes(dest));
}

// Copies: palette colours and 24-bit colours to every destination, 32-bit keeps its alpha.
INSTANTIATE_TEST_SUITE_P(Copy, PixelRuleTest, testing::Values(
    PixelCase{"Pal8ToPal8", 0, 5, {1}, 5, {0}, {1}},
    PixelCase{"Pal8To565", 0, 5, {1}, 15, {0, 0}, {0x26, 0x9B}},
    PixelCase{"Pal8To555", 0, 5, {1}, 20, {0, 0}, {0x86, 0x4D}},
    PixelCase{"Pal8To24", 0, 5, {1}, 25, {0, 0, 0}, {0x33, 0x66, 0x99}},
    PixelCase{"Pal8To32", 0, 5, {1}, 30, {0, 0, 0, 0}, {0x33, 0x66, 0x99, 0xFF}},
    PixelCase{"Bgr24To565", 0, 25, {0x33, 0x66, 0x99}, 15, {0, 0}, {0x26, 0x9B}},
    PixelCase{"Bgr24To555", 0, 25, {0x33, 0x66, 0x99}, 20, {0, 0}, {0x86, 0x4D}},
    PixelCase{"Bgr24To24", 0, 25, {0x33, 0x66, 0x99}, 25, {0, 0, 0}, {0x33, 0x66, 0x99}},
    PixelCase{"Bgr24To32", 1, 25, {0x33, 0x66, 0x99}, 30, {0, 0, 0, 0}, {0x33, 0x66, 0x99, 0xFF}},
    PixelCase{"Bgra32To24", 1, 30, {0x33, 0x66, 0x99, 0x80}, 25, {0, 0, 0}, {0x33, 0x66, 0x99}},
    PixelCase{"Bgra32To32KeepsAlpha", 0, 30, {0x33, 0x66, 0x99, 0x80}, 30, {0, 0, 0, 0}, {0x33, 0x66, 0x99, 0x80}}),
    [](const auto& info) { return std::string(info.param.pszName); });

// Per-pixel alpha: (s a + d (255 - a)) >> 8 on the destination's channel widths.
INSTANTIATE_TEST_SUITE_P(PixelAlpha, PixelRuleTest, testing::Values(
    PixelCase{"HalfOver24", 6, 30, {200, 100, 0, 128}, 25, {100, 200, 50}, {149, 149, 24}},
    PixelCase{"HalfOver32SetsOpaque", 7, 30, {200, 100, 0, 128}, 30, {100, 200, 50, 7}, {149, 149, 24, 255}},
    PixelCase{"HalfOver565", 6, 30, {200, 100, 0, 128}, 15, {0, 0}, {0x8C, 0x01}},
    PixelCase{"HalfOver555", 6, 30, {200, 100, 0, 128}, 20, {0, 0}, {0xCC, 0x00}},
    PixelCase{"AlphaZeroLeavesDestination", 6, 30, {255, 255, 255, 0}, 25, {1, 2, 200}, {1, 2, 200}},
    PixelCase{"OpaqueWhiteGives254", 6, 30, {255, 255, 255, 255}, 25, {0, 0, 0}, {254, 254, 254}},
    PixelCase{"PaletteAlphaOpaque", 6, 10, {1, 255}, 25, {0, 0, 0}, {50, 101, 152}},
    PixelCase{"PaletteAlphaOver565", 7, 10, {2, 255}, 15, {0, 0}, {0xDE, 0xF7}},
    PixelCase{"PaletteAlphaToPal8Opaque", 6, 10, {2, 255}, 5, {1}, {2}},
    PixelCase{"PaletteAlphaToPal8Faint", 6, 10, {2, 100}, 5, {1}, {1}}),
    [](const auto& info) { return std::string(info.param.pszName); });

// Constant alpha: A = trunc(factor x 255); a 32-bit source scales its own alpha by A.
INSTANTIATE_TEST_SUITE_P(ConstantAlpha, PixelRuleTest, testing::Values(
    PixelCase{"HalfGives127", 8, 25, {255, 0, 100}, 25, {0, 255, 100}, {126, 127, 99}, 0.5f},
    PixelCase{"HalfOver32SetsOpaque", 9, 25, {255, 0, 100}, 30, {0, 255, 100, 7}, {126, 127, 99, 255}, 0.5f},
    PixelCase{"PaletteFull", 8, 5, {1}, 25, {0, 0, 0}, {50, 101, 152}, 1.0f},
    PixelCase{"Bgra32KeepsDestinationAlpha", 8, 30, {200, 100, 0, 128}, 30, {100, 200, 50, 7}, {124, 174, 37, 7}, 0.5f},
    PixelCase{"Bgra32Over24", 9, 30, {200, 100, 0, 128}, 25, {100, 200, 50}, {124, 174, 37}, 0.5f},
    PixelCase{"PaletteToPal8Full", 8, 5, {2}, 5, {1}, {2}, 1.0f},
    PixelCase{"PaletteToPal8Faint", 8, 5, {2}, 5, {1}, {1}, 0.25f}),
    [](const auto& info) { return std::string(info.param.pszName); });

// Colour key (here the default key 0): pixels equal to it are skipped.
INSTANTIATE_TEST_SUITE_P(ColourKey, PixelRuleTest, testing::Values(
    PixelCase{"Pal8KeySkipped", 4, 5, {0}, 25, {9, 9, 9}, {9, 9, 9}},
    PixelCase{"Pal8OtherDrawn", 4, 5, {1}, 20, {0, 0}, {0x86, 0x4D}},
    PixelCase{"Pal8ToPal8KeySkipped", 5, 5, {0}, 5, {7}, {7}},
    PixelCase{"Pal8ToPal8OtherDrawn", 5, 5, {2}, 5, {7}, {2}},
    PixelCase{"Bgr24KeySkipped", 4, 25, {0, 0, 0}, 30, {9, 9, 9, 9}, {9, 9, 9, 9}},
    PixelCase{"Bgr24OtherDrawn", 4, 25, {0, 0, 1}, 15, {9, 9}, {0, 0}}),
    [](const auto& info) { return std::string(info.param.pszName); });

TEST(ColourKeyTest, KeyIsComparedOnThePixelBytesOnly)
{
    // A matching and a differing pixel for each of two formats. Index 0 matches the key 0xABCDEF00
    // by its low byte alone. The bytes FF 00 FF match 0xAAFF00FF by its low 24 bits, while FF 00
    // FE differs by one in the red byte and is drawn.
    for (const PixelCase& c : {PixelCase{"", 4, 5, {0}, 25, {9, 9, 9}, {9, 9, 9}},
                               PixelCase{"", 4, 5, {1}, 25, {9, 9, 9}, {0x33, 0x66, 0x99}},
                               PixelCase{"", 4, 25, {0xFF, 0x00, 0xFF}, 25, {9, 9, 9}, {9, 9, 9}},
                               PixelCase{"", 4, 25, {0xFF, 0x00, 0xFE}, 25, {9, 9, 9}, {0xFF, 0x00, 0xFE}}}) {
        CMyImage src = MakeSource(c.nSrcFormat, 1, 1, c.src);
        // High bytes of the key beyond the pixel's size are ignored.
        src.SetColourKey(c.nSrcFormat == IMAGE_FORMAT_PAL8 ? 0xABCDEF00u : 0xAAFF00FFu);
        CMyImage dest = MakeImage(c.nDestFormat, 1, 1, c.dest);
        ASSERT_EQ(S_OK, src.Draw(dest.GetPixels(), c.nDestFormat, dest.GetPitch(), 0, 0, 1, 1, c.nStyle, nullptr));
        EXPECT_EQ(c.expected, RowBytes(dest));
    }
}

// At factor 1 the alpha is 255, so 0xFF becomes 255 x 255 >> 8 = 254 and 0x10 becomes 15. The
// first pixel holds the key: with the flag off it is drawn as 254, 0, 254, with the flag on it
// leaves the zeros below it. The second pixel is drawn either way.
TEST(ColourKeyTest, ConstantAlphaSkipsTheKeyOnlyWhenTheFlagIsSet)
{
    const float fFactor = 1.0f;
    for (const bool bUse : {false, true}) {
        CMyImage src = MakeImage(IMAGE_FORMAT_BGR24, 2, 1, {0xFF, 0x00, 0xFF, 0x10, 0x20, 0x30});
        src.SetColourKey(0x00FF00FF, bUse);
        CMyImage dest = MakeImage(IMAGE_FORMAT_BGR24, 2, 1, Bytes(6, 0));
        ASSERT_EQ(S_OK, src.Draw(dest.GetPixels(), 25, dest.GetPitch(), 0, 0, 2, 1, DRAW_STYLE_CONSTANT_ALPHA, &fFactor));
        const Bytes keyPixel = bUse ? Bytes{0, 0, 0} : Bytes{254, 0, 254};
        Bytes expected = keyPixel;
        expected.insert(expected.end(), {0x0F, 0x1F, 0x2F});
        EXPECT_EQ(expected, RowBytes(dest));
    }
}

// A style and pair of formats that Draw has no rule for, with the code it must return.
struct ComboCase {
    int nStyle;
    int nSrcFormat;
    int nDestFormat;
    HRESULT hrExpected;
};

class UnsupportedComboTest : public testing::TestWithParam<ComboCase> {};

TEST_P(UnsupportedComboTest, ReturnsItsCodeAndDrawsNothing)
{
    const ComboCase& c = GetParam();
    // Bits per pixel over 8 gives the bytes of one source pixel. MakeSource adds a palette where
    // one is needed, so a failure here comes from the combination and not from a missing palette.
    const int nBytes = CMyImage::GetBPPForImageFormat(c.nSrcFormat) / 8;
    const CMyImage src = MakeSource(c.nSrcFormat, 1, 1, Bytes(nBytes, 1));
    CMyImage dest = MakeImage(c.nDestFormat, 1, 1, Bytes(4, 0x5A));
    // The picture starts with a value that no drawing would leave by chance, so a write before the
    // refusal would show.
    const Bytes before = RowBytes(dest);
    const float fFactor = 0.5f;
    EXPECT_EQ(c.hrExpected, src.Draw(dest.GetPixels(), c.nDestFormat, dest.GetPitch(), 0, 0, 1, 1, c.nStyle, &fFactor));
    EXPECT_EQ(before, RowBytes(dest));
}

// Each entry is style, source format, destination format. Constant alpha from an 8-bit picture
// with alpha or from a 565 picture answers E_FAIL, the rest E_NOTIMPL. Styles 2, 3, 10 and -1 have
// no drawing rule at all. The mirrored copy from 8-bit to 8-bit is refused here, although Draw2
// can do it while scaling.
INSTANTIATE_TEST_SUITE_P(Draw, UnsupportedComboTest, testing::Values(
    ComboCase{0, 10, 25, E_NOTIMPL}, ComboCase{0, 30, 15, E_NOTIMPL}, ComboCase{0, 30, 20, E_NOTIMPL},
    ComboCase{1, 5, 5, E_NOTIMPL}, ComboCase{0, 25, 5, E_NOTIMPL}, ComboCase{0, 15, 25, E_NOTIMPL},
    ComboCase{4, 30, 25, E_NOTIMPL}, ComboCase{4, 10, 25, E_NOTIMPL}, ComboCase{6, 25, 25, E_NOTIMPL},
    ComboCase{6, 5, 25, E_NOTIMPL}, ComboCase{6, 30, 5, E_NOTIMPL}, ComboCase{8, 25, 15, E_NOTIMPL},
    ComboCase{8, 5, 20, E_NOTIMPL}, ComboCase{8, 30, 5, E_NOTIMPL}, ComboCase{8, 10, 25, E_FAIL},
    ComboCase{9, 15, 25, E_FAIL}, ComboCase{2, 25, 25, E_NOTIMPL}, ComboCase{3, 25, 25, E_NOTIMPL},
    ComboCase{10, 25, 25, E_NOTIMPL}, ComboCase{-1, 25, 25, E_NOTIMPL}));

TEST(DrawTest, MirroredStylesReverseEachRowAndKeepRowOrder)
{
    // Two rows A B C / D E F of 24-bit pixels; B is the colour key.
    const Bytes a{1, 1, 1}, b{0xFF, 0, 0xFF}, c{3, 3, 3}, d{4, 4, 4}, e{5, 5, 5}, f{6, 6, 6};
    Bytes rows;
    for (const Bytes* p : {&a, &b, &c, &d, &e, &f}) rows.insert(rows.end(), p->begin(), p->end());
    CMyImage src = MakeImage(IMAGE_FORMAT_BGR24, 3, 2, rows);
    src.SetColourKey(0xFF00FF);
    const Bytes z{0, 0, 0};
    auto join = [](std::initializer_list<Bytes> parts) {
        Bytes out;
        for (const Bytes& p : parts) out.insert(out.end(), p.begin(), p.end());
        return out;
    };
    // Style 1 copies and so draws B in the middle of its row; style 5 skips it as the key and
    // leaves the zeros there. The first row reads C B A and the second F E D, so a picture turned
    // upside down as well would fail.
    for (const int nStyle : {1, 5}) {
        CMyImage dest = MakeImage(IMAGE_FORMAT_BGR24, 3, 2, Bytes(18, 0));
        ASSERT_EQ(S_OK, src.Draw(dest.GetPixels(), 25, dest.GetPitch(), 0, 0, 3, 2, nStyle, nullptr));
        EXPECT_EQ(join({c, nStyle == 5 ? z : b, a, f, e, d}), RowBytes(dest)) << "style " << nStyle;
    }
}

TEST(DrawTest, CopiesRowsByPitchAndLeavesGapsAlone)
{
    // A row is 8 bytes long, in a pitch of 12 in the source and 10 in the destination, which also
    // starts one byte into its buffer. The rows must land in bytes 1 to 8 and 11 to 18, and the
    // other bytes keep 0xEE.
    const CMyImage src = MakeImage(IMAGE_FORMAT_BGRA32, 2, 2, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16}, 12);
    Bytes dest(3 * 10, 0xEE);
    ASSERT_EQ(S_OK, src.Draw(dest.data() + 1, 30, 10, 0, 0, 2, 2, DRAW_STYLE_COPY, nullptr));
    Bytes expected(30, 0xEE);
    for (int i = 0; i < 8; ++i) {
        expected[1 + i] = uint8_t(1 + i);
        expected[11 + i] = uint8_t(9 + i);
    }
    EXPECT_EQ(expected, dest);
}

TEST(DrawTest, SourceRectangleMustLieInsideThePicture)
{
    // The picture is 5 wide and 20 high. Draw does not clip: x 1 with width 5 ends at 6 and y 15
    // with height 6 ends at 21, both one too far, and are refused whole. The single pixel at (4,
    // 19) is the last one inside. Callers whose rectangles may hang over an edge go through DrawTo
    // instead.
    const CMyImage src = MakeImage(IMAGE_FORMAT_BGR24, 5, 20, Bytes(300, 1));
    Bytes dest(20 * 20 * 3, 0);
    EXPECT_EQ(E_INVALIDARG, src.Draw(dest.data(), 25, 60, 0, 0, 10, 10, 0, nullptr));
    EXPECT_EQ(E_INVALIDARG, src.Draw(dest.data(), 25, 60, 1, 0, 5, 1, 0, nullptr));
    EXPECT_EQ(E_INVALIDARG, src.Draw(dest.data(), 25, 60, -1, 0, 2, 1, 0, nullptr));
    EXPECT_EQ(E_INVALIDARG, src.Draw(dest.data(), 25, 60, 0, 15, 2, 6, 0, nullptr));
    EXPECT_EQ(E_INVALIDARG, src.Draw(dest.data(), 25, 60, 0, 0, -1, 1, 0, nullptr));
    EXPECT_EQ(S_OK, src.Draw(dest.data(), 25, 60, 4, 19, 1, 1, 0, nullptr));
    const float fFactor = 0.5f;
    // Constant alpha reads its factor through the pointer, so null is refused for this style,
    // while the copies above pass null for it.
    EXPECT_EQ(E_POINTER, src.Draw(dest.data(), 25, 60, 0, 0, 1, 1, DRAW_STYLE_CONSTANT_ALPHA, nullptr));
    EXPECT_EQ(E_POINTER, src.Draw(nullptr, 25, 60, 0, 0, 1, 1, DRAW_STYLE_CONSTANT_ALPHA, &fFactor));
}

TEST(DrawTest, PalettePictureWithoutPaletteFails)
{
    // Made with MakeImage and not MakeSource, so the picture has no palette and index 1 has no
    // colour to copy.
    const CMyImage src = MakeImage(IMAGE_FORMAT_PAL8, 1, 1, {1});
    Bytes dest(3, 0);
    EXPECT_EQ(E_FAIL, src.Draw(dest.data(), 25, 3, 0, 0, 1, 1, 0, nullptr));
    EXPECT_EQ(Bytes(3, 0), dest);
}

// Scaled drawing: a row of source pixels 10, 11, 12... drawn into a row of 8-bit indices.
Bytes ScaleRow(int nSrcWidth, int nDestWidth, int nStyle, HRESULT* pResult = nullptr)
{
    // Indices start at 10, so a 0 in the result marks a pixel that was not written.
    Bytes indices;
    for (int i = 0; i < nSrcWidth; ++i) indices.push_back(uint8_t(10 + i));
    const CMyImage src = MakeSource(IMAGE_FORMAT_PAL8, nSrcWidth, 1, indices);
    Bytes dest(size_t(nDestWidth), 0);
    // Both sides hold 8-bit indices, so the result names the source pixel behind each destination
    // pixel directly, with no colour conversion in between. Draw2 takes the source rectangle
    // before the destination rectangle.
    const HRESULT hr = src.Draw2(dest.data(), IMAGE_FORMAT_PAL8, nDestWidth, CRect(0, 0, nSrcWidth, 1),
                                 CRect(0, 0, nDestWidth, 1), nStyle, nullptr);
    if (pResult) *pResult = hr;
    return dest;
}

TEST(Draw2Test, StretchRepeatsEachSourcePixelByItsSpan)
{
    // Two pixels over five have a span of 2.5 each. The ends are cut to whole pixels, 2 and 5, so
    // the first is repeated twice and the second three times. Three over ten end at 3, 6 and 10.
    // Mirroring reverses the finished row, so the longer span comes first.
    EXPECT_EQ((Bytes{10, 10, 11, 11, 11}), ScaleRow(2, 5, 0));
    EXPECT_EQ((Bytes{10, 10, 10, 11, 11, 11, 12, 12, 12, 12}), ScaleRow(3, 10, 0));
    EXPECT_EQ((Bytes{11, 11, 11, 10, 10}), ScaleRow(2, 5, 1));
}

TEST(Draw2Test, ShrinkSamplesEveryRthPixel)
{
    // For 8 to 4 the step is 2 and the samples are 0, 2, 4 and 6. For 5 to 3 it is 1.67, and the
    // positions 0, 1.67 and 3.33 are cut to 0, 1 and 3. The mirrored row holds the same samples in
    // reverse: it starts with 16, not with the last source pixel 17.
    EXPECT_EQ((Bytes{10, 12, 14, 16}), ScaleRow(8, 4, 0));
    EXPECT_EQ((Bytes{10, 11, 13}), ScaleRow(5, 3, 0));
    EXPECT_EQ((Bytes{16, 14, 12, 10}), ScaleRow(8, 4, 1));
}

TEST(Draw2Test, EqualSizesDrawLikeDraw)
{
    EXPECT_EQ((Bytes{10, 11, 12}), ScaleRow(3, 3, 0));
    HRESULT hr = S_OK;
    // Equal sizes are handed on to the unscaled drawing, so they follow its list of supported
    // combinations and not the one for scaling.
    ScaleRow(3, 3, 1, &hr);
    EXPECT_EQ(E_NOTIMPL, hr); // Draw has no mirrored 8-bit to 8-bit copy
}

TEST(Draw2Test, RowsAndColumnsScaleTogether)
{
    // 2 x 2 source A B / C D stretched into 3 x 4: columns A B B (r = 1.5), rows A A C C (r = 2).
    const CMyImage src = MakeImage(IMAGE_FORMAT_BGR24, 2, 2, {1, 1, 1, 2, 2, 2, 3, 3, 3, 4, 4, 4});
    CMyImage dest = MakeImage(IMAGE_FORMAT_BGR24, 5, 6, Bytes(90, 0));
    ASSERT_EQ(S_OK, src.Draw2(dest.GetPixels(), 25, dest.GetPitch(), CRect(0, 0, 2, 2), CRect(1, 1, 4, 5), 0, nullptr));
    // One digit for each pixel's blue byte. The destination rectangle leaves a border one pixel
    // wide on all sides, which must stay 0.
    const char* expected[] = {"00000", "01220", "01220", "03440", "03440", "00000"};
    for (int y = 0; y < 6; ++y)
        for (int x = 0; x < 5; ++x)
            EXPECT_EQ(expected[y][x] - '0', dest.GetRow(y)[x * 3]) << x << "," << y;
}

TEST(Draw2Test, ShrinkAlongOneAxisWhileStretchingTheOtherIsRefused)
{
    const CMyImage src = MakeImage(IMAGE_FORMAT_BGR24, 4, 4, Bytes(48, 1));
    Bytes dest(8 * 8 * 3, 0);
    // The width would go from 4 to 2 and the height from 4 to 8. Scaling has to go the same way on
    // both axes, and the refusal comes before any pixel is written.
    EXPECT_EQ(E_NOTIMPL, src.Draw2(dest.data(), 25, 24, CRect(0, 0, 4, 4), CRect(0, 0, 2, 8), 0, nullptr));
    EXPECT_EQ(Bytes(dest.size(), 0), dest);
}

TEST(Draw2Test, EmptyRectanglesDrawNothing)
{
    const CMyImage src = MakeImage(IMAGE_FORMAT_BGR24, 4, 4, Bytes(48, 1));
    Bytes dest(8 * 8 * 3, 0);
    // No width, no size at all, no height, and a left edge beyond the right one. Each serves as
    // source and then as destination, and each counts as success with nothing drawn, unlike in
    // Blend, which answers such rectangles with E_INVALIDARG.
    for (const CRect& r : {CRect(0, 0, 0, 4), CRect(2, 2, 2, 2), CRect(0, 3, 4, 3), CRect(4, 0, 2, 4)}) {
        EXPECT_EQ(S_OK, src.Draw2(dest.data(), 25, 24, r, CRect(0, 0, 4, 4), 0, nullptr));
        EXPECT_EQ(S_OK, src.Draw2(dest.data(), 25, 24, CRect(0, 0, 4, 4), r, 0, nullptr));
    }
    EXPECT_EQ(Bytes(dest.size(), 0), dest);
}

TEST(Draw2Test, ScaledCombinationsFollowTheirOwnTable)
{
    struct Case {
        int nStyle, nSrc, nDest, nDestWidth;
        HRESULT hr;
    };
    const float fFactor = 0.5f;
    // The source is 2 wide, so a destination width of 4 stretches and 1 shrinks. A 32-bit copy can
    // be stretched but not shrunk. Constant alpha from 32-bit to 32-bit works in Draw but not
    // here, and the mirrored 8-bit copy is the other way round. A change to one list of
    // combinations therefore says nothing about the other.
    for (const Case& c : {Case{0, 30, 30, 4, S_OK}, Case{0, 30, 30, 1, E_NOTIMPL}, Case{0, 30, 25, 4, E_NOTIMPL},
                          Case{8, 30, 30, 4, E_NOTIMPL}, Case{6, 30, 25, 1, S_OK}, Case{1, 5, 5, 4, S_OK},
                          Case{8, 5, 5, 1, S_OK}, Case{8, 25, 25, 4, S_OK}, Case{4, 25, 15, 1, S_OK},
                          Case{6, 10, 20, 4, S_OK}, Case{4, 30, 30, 4, E_NOTIMPL}}) {
        const int nBytes = CMyImage::GetBPPForImageFormat(c.nSrc) / 8;
        // Bytes of 1 serve as colour, alpha or palette index alike, and entry 1 exists in the
        // palette.
        const CMyImage src = MakeSource(c.nSrc, 2, 1, Bytes(size_t(nBytes) * 2, 1));
        Bytes dest(16, 0);
        EXPECT_EQ(c.hr, src.Draw2(dest.data(), c.nDest, 16, CRect(0, 0, 2, 1), CRect(0, 0, c.nDestWidth, 1), c.nStyle,
                                  &fFactor))
            << "style " << c.nStyle << " from " << c.nSrc << " to " << c.nDest << " width " << c.nDestWidth;
    }
}

TEST(DrawToTest, ClipsAgainstBothPictures)
{
    // Source 4 x 4 with pixel value 10 x y + x in the blue byte.
    Bytes rows;
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x) rows.insert(rows.end(), {uint8_t(10 * y + x), 0, 0});
    const CMyImage src = MakeImage(IMAGE_FORMAT_BGR24, 4, 4, rows);
    CMyImage dest = MakeImage(IMAGE_FORMAT_BGR24, 3, 3, Bytes(27, 0xEE));
    // The picture is moved two columns left and one row up, so destination (0, 0) shows source (2,
    // 1), value 12, and its neighbour 13. Source column 4 does not exist, which leaves 0xEE in the
    // third column. The last row shows source row 3, value 33 in column 1.
    ASSERT_EQ(S_OK, src.DrawTo(dest, -2, -1, CRect(0, 0, 4, 4), DRAW_STYLE_COPY, nullptr));
    EXPECT_EQ(12, dest.GetRow(0)[0]);
    EXPECT_EQ(13, dest.GetRow(0)[3]);
    EXPECT_EQ(0xEE, dest.GetRow(0)[6]);
    EXPECT_EQ(33, dest.GetRow(2)[3]);

    // Mirrored, at (1, 1): destination column 1 shows source column 3.
    dest.Clear();
    // Destination columns 1 and 2 are all that is left of four, and they show source columns 3 and
    // 2. When a mirrored picture is cut at its right side, it is the left source columns that must
    // go; cutting the same side in both would show 1 and 0 here.
    ASSERT_EQ(S_OK, src.DrawTo(dest, 1, 1, CRect(0, 0, 4, 4), DRAW_STYLE_COPY_MIRRORED, nullptr));
    EXPECT_EQ(3, dest.GetRow(1)[3]);
    EXPECT_EQ(2, dest.GetRow(1)[6]);
    EXPECT_EQ(13, dest.GetRow(2)[3]);

    // A source rectangle hanging over the picture's left edge, mirrored: the missing columns would
    // have come last.
    dest.Clear();
    // The rectangle is three wide and starts at column -1. Mirrored, the destination shows source
    // columns 1, 0 and then the missing one, which stays as cleared. Skipping the missing column
    // at the front would shift the row by one.
    ASSERT_EQ(S_OK, src.DrawTo(dest, 0, 0, CRect(-1, 0, 2, 1), DRAW_STYLE_COPY_MIRRORED, nullptr));
    EXPECT_EQ(1, dest.GetRow(0)[0]);
    EXPECT_EQ(0, dest.GetRow(0)[3]);
    EXPECT_EQ(0, dest.GetRow(0)[6]);
}

TEST(DrawToTest, ScaledDrawingClipsTheDestinationRectangle)
{
    const CMyImage src = MakeImage(IMAGE_FORMAT_BGR24, 2, 2, {1, 0, 0, 2, 0, 0, 3, 0, 0, 4, 0, 0});
    CMyImage dest = MakeImage(IMAGE_FORMAT_BGR24, 4, 4, Bytes(48, 0));
    // Each source pixel covers 2 x 2 of a 4 x 4 target, of which only the lower right quarter lies
    // in the picture. That quarter shows the last source pixel, 4. Clipping the rectangle before
    // working out the scale would squeeze all four pixels into it.
    ASSERT_EQ(S_OK, src.Draw2To(dest, CRect(-2, -2, 2, 2), CRect(0, 0, 2, 2), DRAW_STYLE_COPY, nullptr));
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x) EXPECT_EQ((x < 2 && y < 2) ? 4 : 0, dest.GetRow(y)[x * 3]) << x << "," << y;
}

// Every style into pictures of every size at positions around and beyond the edges: under the
// address sanitizer any read or write outside either picture ends the test.
TEST(DrawToTest, NoPlacementReachesOutsideEitherPicture)
{
    const float fFactor = 0.75f;
    // One source rectangle matches the picture, two hang over its edges and one surrounds it. The
    // targets likewise hang over different corners of the 3 x 2 destination, and the last is a
    // single pixel.
    const CRect sources[] = {CRect(0, 0, 3, 3), CRect(-2, -1, 2, 4), CRect(1, 1, 6, 5), CRect(-9, -9, 9, 9)};
    const CRect targets[] = {CRect(-3, -3, 1, 1), CRect(2, 1, 9, 3), CRect(-1, 1, 2, 9), CRect(0, 0, 1, 1)};
    for (const int nSrcFormat : {5, 10, 25, 30}) {
        // 36 bytes fill 3 x 3 pixels of the widest format, 32-bit; the narrower formats need
        // fewer.
        const CMyImage src = MakeSource(nSrcFormat, 3, 3, Bytes(36, 1));
        for (const int nDestFormat : {5, 15, 20, 25, 30}) {
            CMyImage dest;
            // Create takes the height before the width. The pitch is exactly three pixels, so
            // there is no gap at a row's end that could hide a write beyond it.
            ASSERT_EQ(S_OK, dest.Create(2, 3, 3 * CMyImage::GetBPPForImageFormat(nDestFormat) / 8, nDestFormat));
            for (int nStyle = 0; nStyle < 10; ++nStyle)
                for (const CRect& s : sources) {
                    for (int x = -4; x <= 4; x += 2)
                        for (int y = -4; y <= 4; y += 2) src.DrawTo(dest, x, y, s, nStyle, &fFactor);
                    for (const CRect& t : targets) src.Draw2To(dest, t, s, nStyle, &fFactor);
                }
        }
    }
}

TEST(BlendTest, TintsTowardTheColour)
{
    CMyImage image = MakeImage(IMAGE_FORMAT_BGR24, 2, 1, {0, 0, 0, 200, 100, 50});
    // The colour has red in its low byte, while a pixel stores blue first, so the red lands in the
    // third byte. The factor 1.0 gives 255 x 255 / 256 = 254. The right and bottom edges of the
    // rectangle are outside it, so only the first pixel changes.
    ASSERT_EQ(S_OK, image.Blend(0x0000FF, 1.0f, CRect(0, 0, 1, 1)));
    EXPECT_EQ((Bytes{0, 0, 254, 200, 100, 50}), RowBytes(image));
    // Half: l = 127, m = 128: 255 x 127 / 256 + c x 128 / 256 per channel.
    ASSERT_EQ(S_OK, image.Blend(0xFFFFFF, 0.5f, CRect(1, 0, 2, 1)));
    // The colour's part is 255 x 127 / 256 = 126, and the old 200, 100 and 50 are halved to 100,
    // 50 and 25. The two parts are cut to whole numbers separately and then added: 226, 176 and
    // 151.
    EXPECT_EQ((Bytes{0, 0, 254, 226, 176, 151}), RowBytes(image));
}

TEST(BlendTest, WorksOnTheChannelWidthsOf16BitPictures)
{
    CMyImage image = MakeImage(IMAGE_FORMAT_RGB565, 1, 1, {0, 0});
    ASSERT_EQ(S_OK, image.Blend(0x00FF00, 1.0f, CRect(0, 0, 1, 1)));
    EXPECT_EQ(62u << 5, image.GetRawPixel(0, 0)); // 63 x 255 / 256
    // The bytes FF 7F are 0x7FFF, all three channels at their greatest value of 31.
    CMyImage image555 = MakeImage(IMAGE_FORMAT_RGB555, 1, 1, {0xFF, 0x7F});
    ASSERT_EQ(S_OK, image555.BlendBlack(0.5f, CRect(0, 0, 1, 1)));
    EXPECT_EQ((15u << 10) | (15u << 5) | 15u, image555.GetRawPixel(0, 0)); // 31 x 128 >> 8
}

TEST(BlendTest, BlendBlackScalesEveryChannel)
{
    CMyImage image = MakeImage(IMAGE_FORMAT_BGRA32, 2, 1, {200, 100, 255, 77, 200, 100, 255, 77});
    ASSERT_EQ(S_OK, image.BlendBlack(0.5f, CRect(0, 0, 1, 1)));
    // A factor of 0 does not leave the pixel as it is: the old value is still multiplied by 255
    // and shifted by 8, so 200 becomes 199 and 255 becomes 254. Blending by 0 over and over would
    // darken a picture step by step. The fourth byte, 77, is not touched.
    ASSERT_EQ(S_OK, image.BlendBlack(0.0f, CRect(1, 0, 2, 1)));
    EXPECT_EQ((Bytes{100, 50, 127, 77, 199, 99, 254, 77}), RowBytes(image));
}

TEST(BlendTest, RectangleIsCheckedAndClipped)
{
    CMyImage image = MakeImage(IMAGE_FORMAT_BGR24, 2, 2, Bytes(12, 200));
    // An empty or reversed rectangle is an error here, in contrast to Draw2.
    EXPECT_EQ(E_INVALIDARG, image.Blend(0, 1.0f, CRect(1, 0, 1, 2)));
    EXPECT_EQ(E_INVALIDARG, image.BlendBlack(1.0f, CRect(0, 2, 2, 1)));
    EXPECT_EQ(Bytes(12, 200), RowBytes(image));
    // Too large a rectangle is cut to the picture, here to row 1, which turns black. The one after
    // it lies wholly outside, and that is a success with nothing to do.
    EXPECT_EQ(S_OK, image.BlendBlack(1.0f, CRect(-100, 1, 100, 100)));
    EXPECT_EQ(S_OK, image.Blend(0, 1.0f, CRect(5, 5, 9, 9)));
    EXPECT_EQ((Bytes{200, 200, 200, 200, 200, 200, 0, 0, 0, 0, 0, 0}), RowBytes(image));
}

TEST(PaletteBlendTest, TableMixesColoursOfThePaletteOnceSet)
{
    // Black, white and mid grey: white over black at half alpha is nearest to grey.
    const std::vector<uint32_t> palette = MakePalette({0x000000, 0xFFFFFF, 0x808080});
    // Without a blend palette no colours are mixed: a low alpha keeps the destination index, the
    // second argument, and a high one takes the source index, the first.
    EXPECT_EQ(0, CMyImage::BlendPaletteIndex(1, 0, 100));
    EXPECT_EQ(1, CMyImage::BlendPaletteIndex(1, 0, 200));
    CMyImage::SetBlendPalette(palette.data());
    // White over black at alpha 128 is close to 127 in each channel, and the palette entry nearest
    // to that is the grey 0x80, index 2.
    EXPECT_EQ(2, CMyImage::BlendPaletteIndex(1, 0, 128));
    EXPECT_EQ(0, CMyImage::BlendPaletteIndex(1, 0, 0));
    EXPECT_EQ(1, CMyImage::BlendPaletteIndex(1, 0, 255));
    // The palette is shared by all pictures. Handing back null restores the plain choice, on which
    // the cases drawing alpha into 8-bit pictures rely; left set, it would make their results
    // depend on the order of the tests.
    CMyImage::SetBlendPalette(nullptr);
    EXPECT_EQ(0, CMyImage::BlendPaletteIndex(1, 0, 100));
}

} // namespace

namespace {

// Deterministic filler for the wide pictures below.
struct Lcg {
    // A constant start value and a generator of its own in each test give the same bytes on every
    // run, so a failure can be repeated.
    uint32_t nState = 12345;
    uint8_t Next()
    {
        // Unsigned arithmetic wraps at 32 bits, as the generator needs. The byte comes from bits
        // 16 to 23 because the lowest bits of such a generator repeat after a few steps.
        nState = nState * 1103515245u + 12345u;
        return uint8_t(nState >> 16);
    }
};

// Wide rows go through the loops that work on several pixels at once; every pixel must still follow
// the one-pixel rules, with row lengths that leave a remainder and pitches with gaps.
TEST(WideRowTest, ColourKeyCopiesMatchThePixelRule)
{
    const int w = 53, h = 3;
    const uint32_t nKey = 0x00FF00FF;
    Lcg lcg;
    CMyImage src;
    // A row takes 159 bytes and the pitch is 164, so the rows do not start at multiples of the
    // pixel size. The destination below has a different pitch, 161, which shows a blitter that
    // uses one pitch for both.
    ASSERT_EQ(S_OK, src.Create(h, w, w * 3 + 5, IMAGE_FORMAT_BGR24));
    src.SetColourKey(nKey);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            // Runs of key pixels, single key pixels and near-keys.
            const bool bKey = (x >= 5 && x < 27) || lcg.Next() % 4 == 0;
            // Three kinds of pixels: the key itself, a colour one step away from it, and greys. A
            // grey has three equal bytes, so it can never be the key by chance.
            const uint32_t v = bKey ? nKey : (lcg.Next() % 2 ? 0x00FF00FE : 0x010101u * lcg.Next());
            src.SetPixel(x, y, ((v & 0xFF) << 16) | (v & 0xFF00) | ((v >> 16) & 0xFF)); // raw bytes to COLORREF
        }
    for (const int nStyle : {DRAW_STYLE_COLOUR_KEY, DRAW_STYLE_COLOUR_KEY_MIRRORED}) {
        CMyImage dest;
        ASSERT_EQ(S_OK, dest.Create(h, w, w * 3 + 2, IMAGE_FORMAT_BGR24));
        // The gap behind each row gets random bytes too, so that a write into it can be noticed
        // below.
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w * 3 + 2; ++x) dest.GetRow(y)[x] = lcg.Next();
        CMyImage before;
        ASSERT_EQ(S_OK, before.Create(h, w, w * 3 + 2, IMAGE_FORMAT_BGR24));
        std::memcpy(before.GetPixels(), dest.GetPixels(), size_t(h) * (w * 3 + 2));
        ASSERT_EQ(S_OK, src.Draw(dest.GetPixels(), 25, dest.GetPitch(), 0, 0, w, h, nStyle, nullptr));
        for (int y = 0; y < h; ++y) {
            for (int x = 0; x < w; ++x) {
                // Mirrored, destination column 0 shows source column 52 and the last shows column
                // 0.
                const int sx = nStyle == DRAW_STYLE_COLOUR_KEY ? x : w - 1 - x;
                const uint32_t s = src.GetRawPixel(sx, y);
                // A key pixel in the source must leave the old destination pixel; the others
                // arrive unchanged.
                EXPECT_EQ(s == nKey ? before.GetRawPixel(x, y) : s, dest.GetRawPixel(x, y)) << x << "," << y;
            }
            EXPECT_EQ(before.GetRow(y)[w * 3], dest.GetRow(y)[w * 3]); // the pitch gap is untouched
        }
    }
}

TEST(WideRowTest, PixelAlphaMatchesThePixelRule)
{
    const int w = 23, h = 3;
    Lcg lcg;
    CMyImage src;
    ASSERT_EQ(S_OK, src.Create(h, w, w * 4 + 4, IMAGE_FORMAT_BGRA32));
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w * 4; ++x) src.GetRow(y)[x] = lcg.Next();
    // Pixels 0 to 7 of row 1 become transparent, enough for a loop that takes several at once to
    // meet a group with nothing to draw. They must leave the destination as it was, its fourth
    // byte included.
    for (int x = 0; x < 8; ++x) src.GetRow(1)[x * 4 + 3] = 0; // a block of transparent pixels
    // One fully opaque pixel at the start of row 2. It follows the same formula as the rest, so
    // 255 over 0 gives 254 and not an exact copy.
    src.GetRow(2)[3] = 255;
    for (const int nDestFormat : {IMAGE_FORMAT_BGR24, IMAGE_FORMAT_BGRA32}) {
        const int nBytes = nDestFormat == IMAGE_FORMAT_BGR24 ? 3 : 4;
        for (const int nStyle : {DRAW_STYLE_PIXEL_ALPHA, DRAW_STYLE_PIXEL_ALPHA_MIRRORED}) {
            CMyImage dest, before;
            ASSERT_EQ(S_OK, dest.Create(h, w, w * nBytes, nDestFormat));
            ASSERT_EQ(S_OK, before.Create(h, w, w * nBytes, nDestFormat));
            // Both pictures get the same byte from one call, so before holds what the destination
            // looked like.
            for (int y = 0; y < h; ++y)
                for (int x = 0; x < w * nBytes; ++x) dest.GetRow(y)[x] = before.GetRow(y)[x] = lcg.Next();
            ASSERT_EQ(S_OK, src.Draw(dest.GetPixels(), nDestFormat, dest.GetPitch(), 0, 0, w, h, nStyle, nullptr));
            for (int y = 0; y < h; ++y)
                for (int x = 0; x < w; ++x) {
                    const uint8_t* s = src.GetRow(y) + (nStyle == DRAW_STYLE_PIXEL_ALPHA ? x : w - 1 - x) * 4;
                    const uint8_t* d0 = before.GetRow(y) + x * nBytes;
                    const uint8_t* d = dest.GetRow(y) + x * nBytes;
                    const uint32_t a = s[3];
                    for (int c = 0; c < 3; ++c)
                        EXPECT_EQ(a == 0 ? d0[c] : (s[c] * a + d0[c] * (255 - a)) >> 8, d[c]) << x << "," << y;
                    // A drawn pixel makes the destination opaque, however faint its own alpha; a
                    // pixel with alpha 0 leaves the old value.
                    if (nBytes == 4) {
                        EXPECT_EQ(a == 0 ? d0[3] : 255, d[3]);
                    }
                }
        }
    }
}

TEST(WideRowTest, BlendAndBlendBlackMatchThePixelRule)
{
    const int w = 41, h = 3;
    // Covers columns 3 to 39 of rows 1 and 2. It starts off the left edge and is 37 wide, so
    // columns on both sides and the whole of row 0 must stay as they were.
    const CRect rect(3, 1, 40, 3);
    Lcg lcg;
    for (const int nFormat : {IMAGE_FORMAT_BGR24, IMAGE_FORMAT_BGRA32}) {
        const int nBytes = nFormat == IMAGE_FORMAT_BGR24 ? 3 : 4;
        for (const bool bBlack : {false, true}) {
            CMyImage image, before;
            ASSERT_EQ(S_OK, image.Create(h, w, w * nBytes, nFormat));
            ASSERT_EQ(S_OK, before.Create(h, w, w * nBytes, nFormat));
            for (int y = 0; y < h; ++y)
                for (int x = 0; x < w * nBytes; ++x) image.GetRow(y)[x] = before.GetRow(y)[x] = lcg.Next();
            const float fFactor = 0.3f; // trunc(76.5) = 76
            const uint32_t nColour = 0x00C08040; // blue C0, green 80, red 40
            ASSERT_EQ(S_OK, bBlack ? image.BlendBlack(fFactor, rect) : image.Blend(nColour, fFactor, rect));
            const uint32_t colour[3] = {0xC0, 0x80, 0x40};
            for (int y = 0; y < h; ++y)
                for (int x = 0; x < w; ++x)
                    for (int c = 0; c < nBytes; ++c) {
                        const uint32_t v = before.GetRow(y)[x * nBytes + c];
                        const bool bInside = x >= rect.left && x < rect.right && y >= rect.top && y < rect.bottom && c < 3;
                        // For an old value of 200 the black blend gives 200 x 179 >> 8 = 139. The
                        // tint adds its own part, for blue 192 x 76 / 256 = 57, giving 196. Each
                        // division is cut to a whole number before the sum, so joining the two
                        // under one division could give one more. The alpha byte, c = 3, counts as
                        // outside.
                        const uint32_t nExpected = !bInside ? v
                                                   : bBlack ? (v * (255 - 76)) >> 8
                                                            : colour[c] * 76 / 256 + v * (255 - 76) / 256;
                        EXPECT_EQ(nExpected, image.GetRow(y)[x * nBytes + c]) << x << "," << y << "," << c;
                    }
        }
    }
}

} // namespace

namespace {

// A picture of the format filled from the generator (row gaps too).
CMyImage FilledPicture(int nFormat, int nWidth, int nHeight, int nPitch, Lcg& lcg)
{
    CMyImage image;
    // Create wants the height first, the reverse of this function's own order.
    EXPECT_EQ(S_OK, image.Create(nHeight, nWidth, nPitch, nFormat));
    for (int y = 0; y < nHeight; ++y)
        for (int x = 0; x < nPitch; ++x) image.GetRow(y)[x] = lcg.Next();
    return image;
}

// The source pixel each destination pixel of a scaled draw shows along one axis, as an 8-bit scaled copy
// of the indices 0, 1, 2... gives it.
std::vector<int> AxisMap(int nSrc, int nDest)
{
    Bytes indices(static_cast<size_t>(nSrc));
    // Each pixel holds its own position, which must fit in a byte, so nSrc can be at most 256.
    for (int i = 0; i < nSrc; ++i) indices[size_t(i)] = uint8_t(i);
    CMyImage source = MakeSource(IMAGE_FORMAT_PAL8, nSrc, 1, indices);
    CMyImage dest = MakeSource(IMAGE_FORMAT_PAL8, nDest, 1, std::vector<uint8_t>(size_t(nDest), 0));
    // Draw2To takes the destination rectangle first and Draw2 the source rectangle first. The
    // tests that use this map rely on the 8-bit scaling being right, which ScaleRow's tests check
    // against numbers worked out by hand.
    EXPECT_EQ(S_OK, source.Draw2To(dest, CRect(0, 0, nDest, 1), CRect(0, 0, nSrc, 1), DRAW_STYLE_COPY, nullptr));
    std::vector<int> map(static_cast<size_t>(nDest));
    for (int i = 0; i < nDest; ++i) map[size_t(i)] = dest.GetRow(0)[i];
    return map;
}

} // namespace

// A keyed picture drawn again moves its runs of drawn pixels instead of comparing each pixel (narrow
// rectangles, mirrored too, through a byte mask, wide ones run by run): every draw, the first (compared)
// and the later ones, gives the pixel rule, over rectangles of every width at every offset; a pixel changed
// between draws is drawn as it now is.
TEST(FastPathTest, KeyedPicturesDrawnAgainFollowThePixelRule)
{
    const uint32_t nKey = 0x00FF00FF;
    const int w = 110, h = 5;
    Lcg lcg;
    // The long runs have 9 key and 14 drawn pixels in turn, moved by 7 columns from row to row.
    // The disc is drawn from column 5 to 65 in row 2 and from 13 to 57 in rows 0 and 4. The second
    // pattern takes a new random value at each call, so isKey may be asked only once per pixel,
    // while the picture is filled; the checks read the picture instead.
    const struct {
        const char* pszName;
        std::function<bool(int, int)> isKey;
    } patterns[] = {
        {"long runs", [](int x, int y) { return (x + 7 * y) % 23 < 9; }},
        {"single pixels", [&lcg](int, int) { return lcg.Next() % 3 == 0; }},
        {"all key", [](int, int) { return true; }},
        {"no key", [](int, int) { return false; }},
        {"a disc", [](int x, int y) { return (x - 35) * (x - 35) + (y - 2) * (y - 2) * 100 > 30 * 30; }},
    };
    // The whole picture, single pixels at its first and last corner, and widths such as 9, 16, 17,
    // 40 and 41 at even and odd offsets, so that runs are cut at both ends of a rectangle.
    const CRect rects[] = {CRect(0, 0, w, h),   CRect(0, 0, 1, 1),   CRect(3, 1, 12, 5),  CRect(16, 0, 32, 3),
                           CRect(17, 2, 34, 4), CRect(30, 0, 70, 5), CRect(69, 4, 70, 5), CRect(5, 0, 46, 5),
                           CRect(7, 0, 12, 5),  CRect(3, 1, 107, 4)};
    for (const auto& pattern : patterns) {
        CMyImage src;
        ASSERT_EQ(S_OK, src.Create(h, w, w * 3 + 1, IMAGE_FORMAT_BGR24));
        src.SetColourKey(nKey);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
                src.SetPixel(x, y, pattern.isKey(x, y) ? 0x00FF00FF : (lcg.Next() % 2 ? 0x00FF00FE : 0x010101u * lcg.Next()));
        // Passes 0 to 2 draw the same pixels, so the later ones can use what the picture kept from
        // the first. Pass 3 changes two pixels beforehand and would show anything kept that no
        // longer fits.
        for (int nDraw = 0; nDraw < 4; ++nDraw) {
            // The third draw follows a change of one pixel to the key and one from it.
            if (nDraw == 3) {
                src.SetPixel(1, 1, 0x00FF00FF);
                src.SetPixel(40, 3, 0x00123456);
            }
            for (const CRect& r : rects)
                for (const int nStyle : {DRAW_STYLE_COLOUR_KEY, DRAW_STYLE_COLOUR_KEY_MIRRORED}) {
                    const int rw = r.GetWidth(), rh = r.GetHeight();
                    // The rectangle is drawn at (2, 1), which leaves two columns before it, one
                    // after it, and one row above and below. A run drawn too long or too early
                    // therefore lands on pixels that are compared.
                    CMyImage dest = FilledPicture(IMAGE_FORMAT_BGR24, rw + 3, rh + 2, (rw + 3) * 3 + 2, lcg);
                    CMyImage before = FilledPicture(IMAGE_FORMAT_BGR24, rw + 3, rh + 2, (rw + 3) * 3 + 2, lcg);
                    const size_t nBytes = size_t(dest.GetPitch()) * size_t(dest.GetHeight());
                    std::memcpy(before.GetPixels(), dest.GetPixels(), nBytes);
                    ASSERT_EQ(S_OK, src.DrawTo(dest, 2, 1, r, nStyle, nullptr));
                    for (int y = 0; y < rh + 2; ++y)
                        for (int x = 0; x < rw + 3; ++x) {
                            const bool bInside = x >= 2 && x < rw + 2 && y >= 1 && y < rh + 1;
                            // Destination column 2 shows the rectangle's first column, or its last
                            // one when mirrored: rw + 1 - 2 = rw - 1.
                            const int sx = r.left + (nStyle == DRAW_STYLE_COLOUR_KEY ? x - 2 : rw + 1 - x);
                            // Outside the rectangle the key stands for the source, so the check
                            // below expects the old pixel there.
                            const uint32_t s = bInside ? src.GetRawPixel(sx, r.top + y - 1) : nKey;
                            ASSERT_EQ(s == nKey ? before.GetRawPixel(x, y) : s, dest.GetRawPixel(x, y))
                                << pattern.pszName << ", style " << nStyle << ", draw " << nDraw << ", rect " << r.left
                                << "," << r.top << " " << rw << "x" << rh << ", at " << x << "," << y;
                        }
                }
        }
    }
}

// Per-pixel alpha, unscaled (sixteen, four and one pixel at a time), scaled both ways and mirrored, into 24
// and 32-bit pictures and clipped by them, drawn three times (a scale drawn again goes through a scaled
// copy): each pixel follows the one-pixel rule through the source pixel that the axis maps give it.
TEST(FastPathTest, PixelAlphaAtEveryWidthAndScaleFollowsThePixelRule)
{
    Lcg lcg;
    // 37 is 16 + 16 + 4 + 1, so a row drawn at full width goes through all three step sizes.
    const int sw = 37, sh = 6;
    CMyImage picture = FilledPicture(IMAGE_FORMAT_BGRA32, sw, sh, sw * 4 + 4, lcg);
    for (int x = 0; x < 20; ++x) picture.GetRow(1)[x * 4 + 3] = 0;     // transparent blocks
    for (int x = 20; x < 37; ++x) picture.GetRow(2)[x * 4 + 3] = 255;  // opaque ones
    const CMyImage& src = picture; // reads that leave the picture's serial alone
    // The first four pairs have equal sizes, the fourth hanging over the upper left corner and the
    // third in the destination's last column. Then 37 x 6 is stretched to 48 x 9 and 27 x 4 to 67
    // x 11, cut on three sides and more. Next 37 x 6 shrinks to 19 x 3 and 31 x 6 to 5 x 5, and
    // the last pair doubles both sides. No pair shrinks one axis while stretching the other, since
    // that is refused.
    const struct {
        CRect srcRect;
        CRect destRect;  // in a destination of 48 x 9, partly outside it
    } cases[] = {
        {CRect(0, 0, 37, 6), CRect(0, 0, 37, 6)},    {CRect(1, 1, 17, 4), CRect(3, 2, 19, 5)},
        {CRect(2, 0, 3, 6), CRect(47, 3, 48, 9)},    {CRect(0, 0, 37, 6), CRect(-5, -2, 32, 4)},
        {CRect(0, 0, 37, 6), CRect(0, 0, 48, 9)},    {CRect(3, 1, 30, 5), CRect(-7, 2, 60, 13)},
        {CRect(0, 0, 37, 6), CRect(2, 1, 21, 4)},    {CRect(5, 0, 36, 6), CRect(10, -1, 15, 4)},
        {CRect(0, 2, 20, 6), CRect(0, 0, 40, 8)},
    };
    for (int nDraw = 0; nDraw < 3; ++nDraw) {
        for (const int nDestFormat : {IMAGE_FORMAT_BGR24, IMAGE_FORMAT_BGRA32}) {
            const int nBytes = nDestFormat == IMAGE_FORMAT_BGR24 ? 3 : 4;
            for (const auto& c : cases)
                for (const int nStyle : {DRAW_STYLE_PIXEL_ALPHA, DRAW_STYLE_PIXEL_ALPHA_MIRRORED}) {
                    CMyImage dest = FilledPicture(nDestFormat, 48, 9, 48 * nBytes + 2, lcg);
                    CMyImage before = FilledPicture(nDestFormat, 48, 9, 48 * nBytes + 2, lcg);
                    std::memcpy(before.GetPixels(), dest.GetPixels(), size_t(dest.GetPitch()) * 9);
                    ASSERT_EQ(S_OK, src.Draw2To(dest, c.destRect, c.srcRect, nStyle, nullptr));
                    const int dw = c.destRect.GetWidth(), dh = c.destRect.GetHeight();
                    // The maps use the full size of the destination rectangle, before any
                    // clipping, because clipping must not change which source pixel a place shows.
                    // With a left edge of -7, destination column 0 reads entry 7 of the map.
                    std::vector<int> cols = AxisMap(c.srcRect.GetWidth(), dw);
                    const std::vector<int> rows = AxisMap(c.srcRect.GetHeight(), dh);
                    // Mirroring turns the finished column map round; the rows keep their order.
                    if (nStyle == DRAW_STYLE_PIXEL_ALPHA_MIRRORED) std::reverse(cols.begin(), cols.end());
                    for (int y = 0; y < 9; ++y)
                        for (int x = 0; x < 48; ++x) {
                            const uint8_t* d0 = before.GetRow(y) + x * nBytes;
                            const uint8_t* d = dest.GetRow(y) + x * nBytes;
                            const int i = x - c.destRect.left, j = y - c.destRect.top;
                            const bool bInside = i >= 0 && i < dw && j >= 0 && j < dh;
                            const uint8_t* s = bInside ? src.GetRow(c.srcRect.top + rows[size_t(j)]) +
                                                             (c.srcRect.left + cols[size_t(i)]) * 4
                                                       : nullptr;
                            // Outside the rectangle s is null and the alpha counts as 0. The
                            // checks then take the old value and never read through s.
                            const uint32_t a = s ? s[3] : 0;
                            for (int k = 0; k < 3; ++k)
                                ASSERT_EQ(a == 0 ? d0[k] : (s[k] * a + d0[k] * (255 - a)) >> 8, d[k])
                                    << "draw " << nDraw << ", format " << nDestFormat << ", style " << nStyle
                                    << ", dest " << c.destRect.left << "," << c.destRect.top << " " << dw << "x"
                                    << dh << ", at " << x << "," << y;
                            if (nBytes == 4) {
                                ASSERT_EQ(a == 0 ? d0[3] : 255, d[3]);
                            }
                        }
                    // The two bytes behind the last pixel of row 0 belong to the pitch and must
                    // stay as they were.
                    EXPECT_EQ(0, std::memcmp(before.GetRow(0) + 48 * nBytes, dest.GetRow(0) + 48 * nBytes, 2));
                }
        }
    }
}

// A picture with alpha drawn again into a 24-bit picture blends its runs of drawn pixels from terms worked
// out once: every draw gives the pixel rule, at alpha 0, 1, 127, 254 and 255, over rectangles of every width
// from 1 to 17 (bytes in the blocks of sixteen and the tails) and wider at every offset, mirrored too; a
// pixel changed between draws is drawn as it now is.
TEST(FastPathTest, PixelAlphaDrawnAgainFollowsThePixelRule)
{
    const int w = 40, h = 5;
    const uint8_t alphas[] = {0, 1, 127, 254, 255};
    Lcg lcg;
    CMyImage src = FilledPicture(IMAGE_FORMAT_BGRA32, w, h, w * 4 + 4, lcg);
    // Row 0 steps through the five alphas, row 1 has runs of three, row 2 keeps its random alphas,
    // row 3 is wholly transparent and row 4 has no transparent pixel. A row without any run and
    // one that is a single run are thus both covered.
    for (int x = 0; x < w; ++x) {
        src.GetRow(0)[x * 4 + 3] = alphas[x % 5];
        src.GetRow(1)[x * 4 + 3] = (x / 3) % 2 ? 0 : alphas[1 + x % 4]; // runs of three drawn, three not
        src.GetRow(3)[x * 4 + 3] = 0;
        src.GetRow(4)[x * 4 + 3] = alphas[1 + lcg.Next() % 4];
    }
    const CMyImage& picture = src; // reads that leave the picture's serial alone
    std::vector<CRect> rects = {CRect(0, 0, w, h), CRect(5, 1, 38, 4), CRect(39, 4, 40, 5)};
    // Start column and row vary with the width: a width of 17 starts at column 3 and row 2, one of
    // 7 at column 0 and row 1. All of them reach down to the last row.
    for (int rw = 1; rw <= 17; ++rw) rects.emplace_back(rw % 7, rw % 3, rw % 7 + rw, h);
    for (int nDraw = 0; nDraw < 5; ++nDraw) {
        // The fourth draw follows a change of one transparent pixel to drawn and one drawn pixel to transparent.
        if (nDraw == 3) {
            // Pixel (10, 3) is the only drawn one in its row from now on, and (11, 2) parts a run
            // in two. The change is written through src, while the draws go through the const
            // reference. One more pass follows this one, so the changed picture is also drawn a
            // second time.
            src.GetRow(3)[10 * 4 + 3] = 200;
            src.GetRow(2)[11 * 4 + 3] = 0;
        }
        for (const CRect& r : rects)
            for (const int nStyle : {DRAW_STYLE_PIXEL_ALPHA, DRAW_STYLE_PIXEL_ALPHA_MIRRORED}) {
                const int rw = r.GetWidth(), rh = r.GetHeight();
                CMyImage dest = FilledPicture(IMAGE_FORMAT_BGR24, rw + 3, rh + 2, (rw + 3) * 3 + 2, lcg);
                CMyImage before = FilledPicture(IMAGE_FORMAT_BGR24, rw + 3, rh + 2, (rw + 3) * 3 + 2, lcg);
                std::memcpy(before.GetPixels(), dest.GetPixels(), size_t(dest.GetPitch()) * size_t(dest.GetHeight()));
                ASSERT_EQ(S_OK, picture.DrawTo(dest, 2, 1, r, nStyle, nullptr));
                for (int y = 0; y < rh + 2; ++y)
                    for (int x = 0; x < dest.GetPitch(); ++x) {
                        // The check goes byte by byte, so x / 3 is the pixel and x % 3 its
                        // channel. Bytes from (rw + 3) x 3 on are the gap at the row's end, which
                        // counts as outside and must keep its old value in every row.
                        const int i = x / 3 - 2, j = y - 1;
                        const bool bInside = x < (rw + 3) * 3 && i >= 0 && i < rw && j >= 0 && j < rh;
                        // For places outside the rectangle this column can be out of range too; it
                        // is used only when bInside holds.
                        const int sx = r.left + (nStyle == DRAW_STYLE_PIXEL_ALPHA ? i : rw - 1 - i);
                        const uint8_t* s = bInside ? picture.GetRow(r.top + j) + sx * 4 : nullptr;
                        const uint32_t a = s ? s[3] : 0, d0 = before.GetRow(y)[x];
                        ASSERT_EQ(a == 0 ? d0 : (s[x % 3] * a + d0 * (255 - a)) >> 8, dest.GetRow(y)[x])
                            << "draw " << nDraw << ", style " << nStyle << ", rect " << r.left << "," << r.top << " "
                            << rw << "x" << rh << ", at byte " << x << " of row " << y;
                    }
            }
    }
}

// The RGBA copy of a rectangle of a 24-bit picture: every width (sixteen, four and one pixel at a time) at
// every offset; other formats and rectangles outside are refused.
TEST(FastPathTest, CopyToRgbaGivesEachPixelsBytes)
{
    Lcg lcg;
    const CMyImage picture = FilledPicture(IMAGE_FORMAT_BGR24, 45, 4, 45 * 3 + 3, lcg);
    // 45 is 2 x 16 + 3 x 4 + 1, so the full width uses every step size. The last rectangle is
    // empty, which counts as success with nothing written.
    const CRect rects[] = {CRect(0, 0, 45, 4), CRect(0, 0, 1, 1), CRect(1, 1, 17, 3), CRect(13, 0, 45, 4),
                           CRect(44, 3, 45, 4), CRect(2, 0, 9, 4), CRect(5, 2, 5, 2)};
    for (const CRect& r : rects) {
        // One texel more than the rectangle needs, holding a mark that must survive. The texels
        // are packed without gaps between rows.
        std::vector<uint32_t> texels(size_t(r.GetWidth()) * size_t(r.GetHeight()) + 1, 0xDEADBEEF);
        ASSERT_TRUE(picture.CopyToRgba(r, texels.data()));
        for (int y = r.top; y < r.bottom; ++y)
            for (int x = r.left; x < r.right; ++x) {
                const uint8_t* p = picture.GetRow(y) + x * 3;
                uint8_t texel[4];
                // Copying the texel into bytes checks the order in memory, red, green, blue,
                // alpha, whatever the machine's byte order. The picture stores blue first, so
                // bytes 0 and 2 change places, and alpha is always 255.
                std::memcpy(texel, &texels[size_t(y - r.top) * size_t(r.GetWidth()) + size_t(x - r.left)], 4);
                EXPECT_EQ(texel[0], p[2]) << x << "," << y;
                EXPECT_EQ(texel[1], p[1]) << x << "," << y;
                EXPECT_EQ(texel[2], p[0]) << x << "," << y;
                EXPECT_EQ(texel[3], 255) << x << "," << y;
            }
        EXPECT_EQ(texels.back(), 0xDEADBEEFu);
    }
    uint32_t nUntouched = 7;
    // The picture is 45 wide and the rectangle ends at 46. It is refused whole and not clipped,
    // before anything is written: the target holds a single texel and must still be 7 at the end.
    EXPECT_FALSE(picture.CopyToRgba(CRect(40, 0, 46, 1), &nUntouched));
    const CMyImage wide = FilledPicture(IMAGE_FORMAT_BGRA32, 4, 1, 16, lcg);
    EXPECT_FALSE(wide.CopyToRgba(CRect(0, 0, 1, 1), &nUntouched));
    EXPECT_EQ(nUntouched, 7u);
}
