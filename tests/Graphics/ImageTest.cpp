// Tests of CMyImage's picture model: creation, pixels, lines, colour replacement and colour helpers.
#include <gtest/gtest.h>

#include <map>

#include "Graphics/Image.h"
#include "ImageFixture.h"

namespace {

// Builds small pictures of known bytes, mostly through MakeImage, acts on them through CMyImage's
// public calls and compares the outcome. RowBytes gives the rows without their padding, so a test
// states exactly the bytes it expects, whatever the pitch. Colours are written as alpha, blue,
// green, red from the highest byte down, while a 24 or 32 bit pixel stores blue first. LinePixels
// turns a drawn line into text, so that a wrong point shows up readably in a failure. The tests
// share no state.
TEST(ImageTest, CreateReplacesEarlierPixelsAndChecksItsArguments)
{
    CMyImage image;
    // Create takes the height before the width: this is 2 rows of 3 pixels, 9 bytes of colour in a
    // pitch of 12.
    ASSERT_EQ(S_OK, image.Create(2, 3, 12, IMAGE_FORMAT_BGR24));
    // Marks the first picture, so that a byte carried over into the second one would break the
    // all-zero check.
    image.GetRow(1)[0] = 7;
    ASSERT_EQ(S_OK, image.Create(4, 5, 10, IMAGE_FORMAT_RGB565));
    EXPECT_EQ(5, image.GetWidth());
    EXPECT_EQ(4, image.GetHeight());
    EXPECT_EQ(10, image.GetPitch());
    EXPECT_EQ(Bytes(40, 0), RowBytes(image));

    EXPECT_EQ(E_INVALIDARG, image.Create(2, 3, 8, IMAGE_FORMAT_BGR24)); // pitch shorter than a row
    EXPECT_EQ(E_INVALIDARG, image.Create(0, 3, 12, IMAGE_FORMAT_BGR24));
    EXPECT_EQ(E_INVALIDARG, image.Create(2, 3, 12, 7));
    // One pixel of 4 bytes fits the pitch of 4, so the side limit alone is what refuses this call.
    EXPECT_EQ(E_INVALIDARG, image.Create(IMAGE_MAX_SIDE + 1, 1, 4, IMAGE_FORMAT_BGRA32));
    EXPECT_EQ(5, image.GetWidth()); // a refused Create leaves the picture as it was
}

TEST(ImageTest, DestroyEmptiesPixelsPaletteAndKey)
{
    CMyImage image = MakeImage(IMAGE_FORMAT_PAL8, 2, 2, {1, 2, 3, 4});
    const std::vector<uint32_t> palette = MakePalette({1, 2, 3});
    image.SetOwnedPalette(palette.data(), 3);
    image.SetColourKey(5);
    image.Destroy();
    EXPECT_TRUE(image.IsEmpty());
    EXPECT_EQ(nullptr, image.GetPixels());
    EXPECT_EQ(nullptr, image.GetPalette());
    EXPECT_EQ(0, image.GetFormat());
    EXPECT_EQ(0u, image.GetColourKey());
    EXPECT_FALSE(image.UsesColourKey());
}

TEST(ImageTest, MovedPictureKeepsItsOwnPalette)
{
    CMyImage image = MakeImage(IMAGE_FORMAT_PAL8, 1, 1, {2});
    const std::vector<uint32_t> palette = MakePalette({0, 0, 0x123456});
    image.SetOwnedPalette(palette.data(), 256);
    CMyImage moved(std::move(image));
    // The pixel holds index 2, so the colour comes from the third palette entry and is right only
    // if the palette moved along with the pixels.
    EXPECT_EQ(0x123456u, moved.GetPixelColour(0, 0));
    // The source is read after the move on purpose: it must be left empty and without the palette,
    // which now has one owner.
    EXPECT_TRUE(image.IsEmpty());
    EXPECT_EQ(nullptr, image.GetPalette());
}

TEST(ImageTest, SetPixelStoresTheColourInEachLayout)
{
    struct Case {
        int nFormat;
        Bytes expected;
    };
    const uint32_t nColour = 0x80336699; // alpha 0x80, blue 0x33, green 0x66, red 0x99
    // Worked for format 15: red 0x99 >> 3 is 19, green 0x66 >> 2 is 25, blue 0x33 >> 3 is 6,
    // packed as 0x9B26 and stored low byte first. Format 20 keeps 5 bits of green (12) and gives
    // 0x4D86, with the top bit clear despite the alpha.
    for (const Case& c : {Case{15, {0x26, 0x9B}}, Case{20, {0x86, 0x4D}}, Case{25, {0x33, 0x66, 0x99}},
                          Case{30, {0x33, 0x66, 0x99, 0x80}}}) {
        CMyImage image = MakeImage(c.nFormat, 2, 1, Bytes(8, 0));
        EXPECT_EQ(S_OK, image.SetPixel(1, 0, nColour));
        // The first pixel was not set, so the expected row starts with one pixel of zeros.
        Bytes expected(c.expected.size(), 0);
        expected.insert(expected.end(), c.expected.begin(), c.expected.end());
        EXPECT_EQ(expected, RowBytes(image)) << "format " << c.nFormat;
    }
    CMyImage palette = MakeImage(IMAGE_FORMAT_PAL8, 1, 1, {0});
    EXPECT_EQ(E_FAIL, palette.SetPixel(0, 0, nColour));
}

TEST(ImageTest, PixelAccessOutsideThePictureChangesAndReadsNothing)
{
    CMyImage image = MakeImage(IMAGE_FORMAT_BGR24, 2, 2, Bytes(12, 5));
    // One step past the right, bottom, left and top edge, in that order.
    for (const auto& [x, y] : {std::pair{2, 0}, std::pair{0, 2}, std::pair{-1, 0}, std::pair{0, -1}}) {
        // A point outside is dropped but still reported as S_OK; E_FAIL is what a palette picture
        // returns.
        EXPECT_EQ(S_OK, image.SetPixel(x, y, 0xFFFFFF));
        EXPECT_EQ(0u, image.GetPixelColour(x, y));
        EXPECT_EQ(0u, image.GetRawPixel(x, y));
    }
    EXPECT_EQ(Bytes(12, 5), RowBytes(image));
    CMyImage indices = MakeImage(IMAGE_FORMAT_PAL8, 2, 1, {0, 0});
    indices.SetPixel8(1, 0, 9);
    indices.SetPixel8(2, 0, 9);
    EXPECT_EQ((Bytes{0, 9}), RowBytes(indices));
}

TEST(ImageTest, GetPixelColourAndRawPixel)
{
    const std::vector<uint32_t> palette = MakePalette({0, 0xAABBCC});
    CMyImage indices = MakeImage(IMAGE_FORMAT_PAL8_ALPHA, 1, 1, {1, 0x40});
    indices.SetOwnedPalette(palette.data(), 2);
    EXPECT_EQ(0xAABBCCu, indices.GetPixelColour(0, 0));
    // The raw value is the pixel's two bytes read low byte first: index 0x01, then alpha 0x40. The
    // colour above uses the index alone.
    EXPECT_EQ(0x4001u, indices.GetRawPixel(0, 0));

    const CMyImage bgra = MakeImage(IMAGE_FORMAT_BGRA32, 1, 1, {0x33, 0x66, 0x99, 0x80});
    EXPECT_EQ(0x336699u, bgra.GetPixelColour(0, 0));
    EXPECT_EQ(0x80996633u, bgra.GetRawPixel(0, 0));
    const CMyImage rgb = MakeImage(IMAGE_FORMAT_RGB565, 1, 1, {0x26, 0x9B});
    // A 16 bit pixel is not decoded to a colour here and reads as 0, although its raw value is
    // there.
    EXPECT_EQ(0u, rgb.GetPixelColour(0, 0));
    EXPECT_EQ(0x9B26u, rgb.GetRawPixel(0, 0));
    // A palette picture without a palette reads as black instead of faulting.
    EXPECT_EQ(0u, MakeImage(IMAGE_FORMAT_PAL8, 1, 1, {3}).GetPixelColour(0, 0));
}

// The pixels a line sets in a 6 x 6 picture, as "x,y" pairs in row order.
std::string LinePixels(int x0, int y0, int x1, int y1)
{
    CMyImage image = MakeImage(IMAGE_FORMAT_BGR24, 6, 6, Bytes(108, 0));
    image.DrawLine(x0, y0, x1, y1, 0xFFFFFF);
    std::string out;
    // Scanning the picture row by row makes the text independent of the drawing direction, so a
    // line and its reverse can be compared with the same string.
    for (int y = 0; y < 6; ++y)
        for (int x = 0; x < 6; ++x)
            if (image.GetRawPixel(x, y)) out += std::to_string(x) + "," + std::to_string(y) + " ";
    return out;
}

TEST(ImageTest, DrawLinePlotsBresenhamPointsWithBothEnds)
{
    EXPECT_EQ("0,0 1,0 2,1 3,1 ", LinePixels(0, 0, 3, 1));
    EXPECT_EQ("0,0 1,0 2,1 3,1 ", LinePixels(3, 1, 0, 0));
    // A steep line steps along y: x is 1.33 at y = 2 and 1.67 at y = 3, which round to 1 and 2.
    EXPECT_EQ("1,1 1,2 2,3 2,4 ", LinePixels(1, 1, 2, 4));
    EXPECT_EQ("0,0 1,1 2,2 ", LinePixels(0, 0, 2, 2));
    EXPECT_EQ("4,4 ", LinePixels(4, 4, 4, 4));
    EXPECT_EQ("4,0 5,0 ", LinePixels(4, 0, 9, 0)); // points outside are dropped
}

TEST(ImageTest, ReplaceColourMatchesRedGreenBlueOnly)
{
    // The two pixels differ by one in red (0x99 and 0x98), so a match that is not exact would
    // change both.
    CMyImage image = MakeImage(IMAGE_FORMAT_BGRA32, 2, 1, {0x33, 0x66, 0x99, 0x10, 0x33, 0x66, 0x98, 0x20});
    // The alpha 0xFF searched for differs from the pixel's 0x10 and the match still holds; the
    // replacement leaves that 0x10 in place.
    image.ReplaceColour(0xFF336699, 0x00010203);
    EXPECT_EQ((Bytes{0x01, 0x02, 0x03, 0x10, 0x33, 0x66, 0x98, 0x20}), RowBytes(image));

    std::vector<uint32_t> palette = MakePalette({0x336699, 0x336699, 0x111111});
    CMyImage indices = MakeImage(IMAGE_FORMAT_PAL8, 1, 1, {0});
    indices.SetOwnedPalette(palette.data(), 3);
    // In a palette picture the palette entries change, not the indices, and every entry of that
    // colour is replaced, duplicates included.
    indices.ReplaceColour(0x336699, 0xABCDEF);
    EXPECT_EQ(0xABCDEFu, indices.GetPalette()[0]);
    EXPECT_EQ(0xABCDEFu, indices.GetPalette()[1]);
    EXPECT_EQ(0x111111u, indices.GetPalette()[2]);
}

TEST(ImageTest, ReplaceColoursAppliesPairsInAscendingOrder)
{
    CMyImage image = MakeImage(IMAGE_FORMAT_BGR24, 2, 1, {0x01, 0, 0, 0x05, 0, 0});
    // A (0x010000) to B (0x020000) and B to C: A ends as C; 0x050000 is untouched.
    image.ReplaceColours({{0x020000, 0x030000}, {0x010000, 0x020000}});
    // Taken in the order listed above, the pairs would leave the first pixel at 0x02, since B to C
    // would run before any B existed.
    EXPECT_EQ((Bytes{0x03, 0, 0, 0x05, 0, 0}), RowBytes(image));
}

TEST(ImageTest, FlipRowsReversesRowOrder)
{
    // Rows of 2 bytes in a pitch of 4, so the flip has to step by the pitch and not by the row
    // length.
    CMyImage image = MakeImage(IMAGE_FORMAT_PAL8, 2, 3, {1, 2, 3, 4, 5, 6}, 4);
    ASSERT_EQ(S_OK, image.FlipRows());
    EXPECT_EQ((Bytes{5, 6, 3, 4, 1, 2}), RowBytes(image));
}

TEST(ImageTest, ColourHelpers)
{
    EXPECT_EQ(3 * 3 + 4 * 4, CMyImage::ColourDistanceSquared(0xFF000300, 0x00000004)); // alpha ignored
    EXPECT_EQ(0, CMyImage::ColourDistanceSquared(0xFF123456, 0x00123456));
    EXPECT_EQ(0x808080u, CMyImage::LerpColour(0x000000, 0xFFFFFF, 0.5f)); // 127.5 rounds up
    // Equal channels stay equal at any ratio, and the first colour's alpha does not reach the
    // result.
    EXPECT_EQ(0x0000FFu, CMyImage::LerpColour(0xFF0000FF, 0x000000FF, 0.25f));
    EXPECT_EQ(0x201000u, CMyImage::LerpColour(0x402000, 0x000000, 0.5f));
}

TEST(ImageTest, FormatCodes)
{
    struct Case {
        int nFormat, nBpp;
    };
    for (const Case& c : {Case{5, 8}, Case{10, 16}, Case{15, 16}, Case{20, 16}, Case{25, 24}, Case{30, 32}, Case{0, 0},
                          Case{7, 0}, Case{-5, 0}})
        EXPECT_EQ(c.nBpp, CMyImage::GetBPPForImageFormat(c.nFormat)) << c.nFormat;
    EXPECT_EQ(5, CMyImage::GetImageFormatForPixelFormat(8, 0, 0, 0));
    // At 16 bits the masks decide: a 5 bit green (0x03E0) means format 20, a 6 bit green (0x07E0)
    // format 15.
    EXPECT_EQ(20, CMyImage::GetImageFormatForPixelFormat(16, 0x7C00, 0x03E0, 0x001F));
    EXPECT_EQ(15, CMyImage::GetImageFormatForPixelFormat(16, 0xF800, 0x07E0, 0x001F));
    EXPECT_EQ(25, CMyImage::GetImageFormatForPixelFormat(24, 0, 0, 0));
    EXPECT_EQ(30, CMyImage::GetImageFormatForPixelFormat(32, 0, 0, 0));
    // A depth of 15 is not taken as another name for 16 bits with 5 bit channels; it gives 0, no
    // format.
    EXPECT_EQ(0, CMyImage::GetImageFormatForPixelFormat(15, 0, 0, 0));
}

} // namespace
