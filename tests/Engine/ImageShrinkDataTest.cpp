// Tests of CImageShrinkData: the ".isd" record, margins and the draw-rectangle adjustments.
#include "Engine/ImageShrinkData.h"

#include <gtest/gtest.h>

#include <vector>

#include "System/File.h"

namespace {

using Bytes = std::vector<uint8_t>;

// Lowest byte first, so 1 becomes 01 00 00 00. The cast to unsigned keeps the shift well defined
// for negative values such as the -2 used below.
void Put32(Bytes& out, int32_t v)
{
    for (int i = 0; i < 4; ++i) out.push_back(uint8_t(uint32_t(v) >> (8 * i)));
}
// A rectangle takes 20 bytes: its own version, then left, top, right and bottom.
void PutRect(Bytes& out, const CRect& r, int nVersion = 1)
{
    for (int v : {nVersion, r.left, r.top, r.right, r.bottom}) Put32(out, v);
}

// One 64 x 64 cell trimmed to (10, 4, 50, 60) and packed at (0, 0): the common fixture.
const CRect g_full(0, 0, 64, 64), g_trimmed(10, 4, 50, 60), g_packed(0, 0, 40, 56);

// A 1 x 2 grid: the trimmed cell above and an untrimmed cell beside it, by hand.
Bytes HandBuiltFile(int nRectVersion = 1)
{
    // Three numbers (version, rows, columns) make a header of 12 bytes. Each cell adds three
    // rectangles, full, trimmed and packed, so the whole file has 12 + 2 * 60 = 132 bytes. The
    // offsets patched in the tests below depend on this layout.
    Bytes b;
    for (int v : {1, 1, 2}) Put32(b, v);
    PutRect(b, g_full);
    PutRect(b, g_trimmed);
    // Only this rectangle takes the given version, so a wrong one comes up after two good
    // rectangles have been read.
    PutRect(b, g_packed, nRectVersion);
    PutRect(b, CRect(64, 0, 128, 64));
    PutRect(b, CRect(64, 0, 128, 64));
    // Packed directly to the right of the first cell's 40 pixels, hence 40 to 104.
    PutRect(b, CRect(40, 0, 104, 64));
    return b;
}

bool ReadBytes(CImageShrinkData& data, const Bytes& bytes)
{
    CFile file;
    file.OpenMemory(bytes.data(), bytes.size());
    return data.Read(file);
}

CImageShrinkData OneCell()
{
    CImageShrinkData data;
    data.Allocate(1, 1);
    data.SetCell(0, 0, g_full, g_trimmed, g_packed);
    return data;
}

TEST(ImageShrinkDataTest, ReadsTheHandBuiltFileAndWritesItBack)
{
    CImageShrinkData data;
    ASSERT_TRUE(ReadBytes(data, HandBuiltFile()));
    EXPECT_EQ(1, data.GetRows());
    EXPECT_EQ(2, data.GetColumns());
    EXPECT_EQ(g_trimmed, data.GetTrimmed(0, 0));
    EXPECT_EQ(CRect(40, 0, 104, 64), data.GetPacked(0, 1));
    CFile file;
    file.OpenMemoryWrite();
    ASSERT_TRUE(data.Write(file));
    EXPECT_EQ(HandBuiltFile(), file.GetMemory());
}

TEST(ImageShrinkDataTest, BrokenFilesFailAndLeaveNoCells)
{
    // Overwrites one number of the good file. Offsets 0, 4 and 8 are version, rows and columns; 12
    // is the version of the first rectangle, so its left is at 16 and its right at 24.
    auto patched = [](size_t nOffset, int32_t nValue) {
        Bytes b = HandBuiltFile();
        for (int i = 0; i < 4; ++i) b[nOffset + i] = uint8_t(uint32_t(nValue) >> (8 * i));
        return b;
    };
    struct Case {
        const char* pszName;
        Bytes bytes;
    };
    // With 1000 rows the grid would need 2000 * 60 = 120000 bytes, far more than the 132 present,
    // so the size in the header must be checked against the data.
    const std::vector<Case> cases = {
        {"Version2", patched(0, 2)},
        {"NoRows", patched(4, 0)},
        {"NegativeColumns", patched(8, -2)},
        {"MoreCellsThanBytes", patched(4, 1000)},
        {"HugeGrid", patched(4, 1 << 20)},
        {"RectangleVersion2", HandBuiltFile(2)},
        {"InvertedRectangle", patched(12 + 4, 100)},          // full.left beyond full.right
        {"CoordinateOutOfRange", patched(12 + 12, 1 << 30)},  // full.right
    };
    for (const Case& c : cases) {
        CImageShrinkData data;
        EXPECT_FALSE(ReadBytes(data, c.bytes)) << c.pszName;
        // Cells read before the error must not remain: a failed Read leaves the object empty.
        EXPECT_EQ(0, data.GetRows()) << c.pszName;
        EXPECT_FALSE(data.IsCell(0, 0)) << c.pszName;
    }
    const Bytes good = HandBuiltFile();
    // Tries every shorter length from 0 to 131 bytes, so the file breaks off in the header, inside
    // numbers and between cells.
    for (size_t n = 0; n < good.size(); ++n) {
        CImageShrinkData data;
        EXPECT_FALSE(ReadBytes(data, Bytes(good.begin(), good.begin() + n))) << n;
        EXPECT_EQ(0, data.GetRows());
    }
}

TEST(ImageShrinkDataTest, MarginsAreInUnitsOf4096thOfTheCell)
{
    CImageShrinkData data = OneCell();
    data.BuildMargins();
    const CImageShrinkRatios* pMargins = data.GetMargins();
    ASSERT_NE(nullptr, pMargins);
    // Left is 10 of 64 pixels, and 10 * 4096 / 64 = 640. Right is what is cut off there, 64 - 50 =
    // 14, giving 896; top and bottom lose 4 each, giving 256.
    EXPECT_EQ(640, pMargins->m_left[0]);
    EXPECT_EQ(256, pMargins->m_top[0]);
    EXPECT_EQ(896, pMargins->m_right[0]);
    EXPECT_EQ(256, pMargins->m_bottom[0]);

    // A cell of no width or height has zero margins instead of a division by zero.
    CImageShrinkData empty;
    empty.Allocate(1, 1);
    empty.SetCell(0, 0, CRect(5, 5, 5, 5), CRect(5, 5, 5, 5), CRect());
    empty.BuildMargins();
    EXPECT_EQ(0, empty.GetMargins()->m_left[0]);
    EXPECT_EQ(0, empty.GetMargins()->m_bottom[0]);
}

TEST(ImageShrinkDataTest, UnscaledCellMovesToItsKeptPart)
{
    const CImageShrinkData data = OneCell();
    CRect src;
    int x = 100, y = 100;
    // The position moves by the trimmed margin, 10 across and 4 down, and src becomes the packed
    // rectangle.
    ASSERT_TRUE(data.AdjustUnscaled(src, x, y, 0, 0));
    EXPECT_EQ(110, x);
    EXPECT_EQ(104, y);
    EXPECT_EQ(g_packed, src);
    // A row or column outside the 1 x 1 grid is refused.
    EXPECT_FALSE(data.AdjustUnscaled(src, x, y, 1, 0));
    EXPECT_FALSE(data.AdjustUnscaled(src, x, y, 0, -1));
}

// One draw of the cell from OneCell. dest is where the full cell would go, crop is in pixels of
// the cell with an empty one meaning no crop, and expectedDest is the smaller area that the kept
// pixels fill.
struct AdjustCase {
    const char* pszName;
    CRect dest;
    CRect crop;
    bool bMirrored;
    CRect expectedSrc;
    CRect expectedDest;
};

class AdjustDrawRectsTest : public testing::TestWithParam<AdjustCase> {};

TEST_P(AdjustDrawRectsTest, GivesThePackedSourceAndTheKeptDestination)
{
    const AdjustCase& c = GetParam();
    CImageShrinkData data = OneCell();
    // Both rectangles are changed in place: they go in for the full cell and come out for the
    // packed one.
    CRect src = g_full, dest = c.dest;
    ASSERT_TRUE(data.AdjustDrawRects(src, dest, c.crop, c.bMirrored, 0, 0));
    EXPECT_EQ(c.expectedSrc, src);
    EXPECT_EQ(c.expectedDest, dest);
}

// Unscaled, the margins 10 and 14 give x 110 to 150. Mirrored they change sides, giving 114 to
// 154. At scale 2 they double to 20 and 28, so x runs from 120 to 200, or mirrored from 128 to
// 208. The packed source stays the same, as mirroring and scaling touch only the destination.
INSTANTIATE_TEST_SUITE_P(Cases, AdjustDrawRectsTest, testing::Values(
    AdjustCase{"Unscaled", CRect(100, 100, 164, 164), CRect(), false, g_packed, CRect(110, 104, 150, 160)},
    AdjustCase{"UnscaledMirrored", CRect(100, 100, 164, 164), CRect(), true, g_packed, CRect(114, 104, 154, 160)},
    // Crop (0, 0, 32, 32) of the cell: packed (0, 0, 22, 28); on the screen (100, 100, 132, 132).
    AdjustCase{"UnscaledCropped", CRect(100, 100, 164, 164), CRect(0, 0, 32, 32), false, CRect(0, 0, 22, 28),
               CRect(110, 104, 132, 132)},
    AdjustCase{"Scaled", CRect(100, 100, 228, 228), CRect(), false, g_packed, CRect(120, 108, 200, 220)},
    AdjustCase{"ScaledMirrored", CRect(100, 100, 228, 228), CRect(), true, g_packed, CRect(128, 108, 208, 220)},
    // Scale 2: the crop becomes (100, 100, 164, 164) on the screen.
    AdjustCase{"ScaledCropped", CRect(100, 100, 228, 228), CRect(0, 0, 32, 32), false, CRect(0, 0, 22, 28),
               CRect(120, 108, 164, 164)}),
    [](const auto& info) { return std::string(info.param.pszName); });

TEST(ImageShrinkDataTest, UntrimmedCellDrawsLikeAnUnpackedCell)
{
    CImageShrinkData data;
    data.Allocate(1, 1);
    // Nothing is trimmed, but the cell has moved from x 64 to x 0 in the packed picture, so the
    // source must change and the destination must not.
    data.SetCell(0, 0, CRect(64, 0, 128, 64), CRect(64, 0, 128, 64), CRect(0, 0, 64, 64));
    // The same size as the cell, then half of it, so both the unscaled and the scaled case are
    // covered.
    for (const CRect& dest : {CRect(10, 20, 74, 84), CRect(10, 20, 42, 52)}) {
        CRect src(64, 0, 128, 64), out = dest;
        ASSERT_TRUE(data.AdjustDrawRects(src, out, CRect(), false, 0, 0));
        EXPECT_EQ(CRect(0, 0, 64, 64), src);
        EXPECT_EQ(dest, out);
    }
    CRect src, dest;
    EXPECT_FALSE(data.AdjustDrawRects(src, dest, CRect(), false, 0, 1));
}

} // namespace
