// Tests of CAltitudeMap3D: interpolation inside pixel cells, clamping, loading and the record.
#include <gtest/gtest.h>

#include <cstring>

#include "DataStructures/RecordBytes.h"
#include "Engine3D/AltitudeMap3D.h"
#include "Platform/TempFolder.h"

namespace {

// Altitude of one grey step in an 8-bit picture: 0 .. 255 is spread over 0 .. 3000, about 11.76 a
// step.
constexpr double STEP8 = 3000.0 / 255.0;

// An 8-bit picture of width x height with the given values, row by row.
CMyImage MakeHeights(int nWidth, int nHeight, std::initializer_list<int> values)
{
    CMyImage image;
    // Rows are padded to a multiple of 4 bytes: a width of 3 gives (3 + 3) / 4 * 4 = 4. The check
    // is an EXPECT because ASSERT cannot be used in a function that returns a value.
    EXPECT_EQ(image.Create(nHeight, nWidth, (nWidth + 3) / 4 * 4, IMAGE_FORMAT_PAL8), S_OK);
    int i = 0;
    for (int v : values) {
        // The column is the remainder and the row the quotient: at width 3, value number 4 goes to
        // pixel (1, 1).
        image.SetPixel8(i % nWidth, i / nWidth, uint8_t(v));
        ++i;
    }
    return image;
}

// 3 x 3 pixels over a 200 x 200 world: 100 world units per cell, pixel (1, 1) at the origin.
class CTestMap : public CAltitudeMap3D {
public:
    // The rows are 0 100 30, then 50 200 60, then 90 120 255. EXPECT is used because ASSERT does
    // not compile in a constructor.
    CTestMap() { EXPECT_TRUE(SetPicture(MakeHeights(3, 3, {0, 100, 30, 50, 200, 60, 90, 120, 255}), 200, 200)); }
};

} // namespace

TEST(AltitudeMap3DTest, ScaleComesFromTheWidth)
{
    const CTestMap map;
    // Three pixels have two gaps between them, so the scale is 200 / (3 - 1) = 100, not 200 / 3.
    EXPECT_EQ(map.GetScale(), 100.0);
    CAltitudeMap3D empty;
    EXPECT_EQ(empty.GetScale(), 0.0);
    EXPECT_EQ(empty.GetAltitude(CPt2i(10, 10), true), 0.0f) << "an empty map answers 0 without reading pixels";
    CAltitudeMap3D oneColumn;
    ASSERT_TRUE(oneColumn.SetPicture(MakeHeights(1, 2, {51, 51}), 100, 100));
    // A single column has no gap to divide by, so the scale is 0 and the altitude is simply the
    // pixel's: 51 x 3000 / 255 = 600.
    EXPECT_EQ(oneColumn.GetScale(), 0.0);
    EXPECT_FLOAT_EQ(oneColumn.GetAltitude(CPt2i(40, 40), true), float(51 * STEP8)) << "no division by zero";
}

TEST(AltitudeMap3DTest, AltitudesInsideTheCellTriangles)
{
    const CTestMap map;
    // The cell (0, 0): l = 0, m = 100, o = 200, r = 50.
    struct Case {
        // The cell is split along the diagonal from l to o, and each half is interpolated as a
        // flat triangle. The point (-25, -75) tells this from a four-corner blend: the triangle
        // gives 100 - 25 + 25 = 100, the blend would give 96.875.
        CPt2i pt;
        bool bWorld;
        double dExpected;
    } cases[] = {
        {{0, 0}, false, 0.0},          // pixel corners take the pixel's value
        {{1, 1}, false, 200.0},
        {{2, 2}, false, 255.0},
        {{-100, -100}, true, 0.0},     // world corner of pixel (0, 0)
        {{0, 0}, true, 200.0},         // the world origin is pixel (1, 1)
        {{-25, -75}, true, 100.0},     // fx 0.75 > fy 0.25: m + (l - m)(1 - fx) + (o - m) fy
        {{-75, -25}, true, 75.0},      // fx 0.25 < fy 0.75: r + (l - r)(1 - fy) + (o - r) fx
        {{-50, -50}, true, 100.0},     // on the diagonal
        {{-50, -100}, true, 50.0},     // halfway along the top edge
        {{100000, -50}, true, 45.0},   // clamped to the last column: only y interpolates (30 .. 60)
        {{-100000, -100000}, true, 0.0},
        {{7, -3}, false, 30.0},        // pixels outside are held at the edge
    };
    for (const Case& c : cases)
        EXPECT_NEAR(map.GetAltitude(c.pt, c.bWorld), c.dExpected * STEP8, 1e-3)
            << "(" << c.pt.x << ", " << c.pt.y << ") world " << c.bWorld;
}

TEST(AltitudeMap3DTest, FullValuesGiveThreeThousandInBothFormats)
{
    CAltitudeMap3D map8;
    ASSERT_TRUE(map8.SetPicture(MakeHeights(2, 2, {255, 255, 255, 255}), 10, 10));
    EXPECT_FLOAT_EQ(map8.GetAltitude(CPt2i(1, 2), true), 3000.0f);

    CMyImage image24;
    // Two pixels x 3 bytes = 6, padded to 8 bytes per row.
    ASSERT_EQ(image24.Create(2, 2, 8, IMAGE_FORMAT_BGR24), S_OK);
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 2; ++x) image24.SetPixel(x, y, 0xffffff);
    image24.SetPixel(0, 0, 0x000100); // green 1: the value 256
    CAltitudeMap3D map24;
    ASSERT_TRUE(map24.SetPicture(std::move(image24), 10, 10));
    EXPECT_FLOAT_EQ(map24.GetAltitude(CPt2i(1, 1), false), 3000.0f);
    // A 24-bit pixel counts as one number up to 16777215, not as three channels, so green 1 is
    // worth 256 and gives about 0.046.
    EXPECT_NEAR(map24.GetAltitude(CPt2i(0, 0), false), 256.0 * 3000.0 / 16777215.0, 1e-6);
}

TEST(AltitudeMap3DTest, LoadDataTakesEightAndTwentyFourBitPictures)
{
    CTempFolder folder;
    const std::string path8 = folder / "h8.bmp", path32 = folder / "h32.bmp";
    CMyImage image = MakeHeights(4, 4, {});
    // A grey ramp: multiplying by 0x010101 puts i into all three channels, so index 255 is white.
    std::vector<uint32_t> grey(256);
    for (uint32_t i = 0; i < 256; ++i) grey[i] = i * 0x010101u;
    image.SetOwnedPalette(grey.data(), 256);
    image.SetPixel8(1, 1, 255);
    ASSERT_EQ(image.Save(path8.c_str()), S_OK);
    CMyImage image32;
    ASSERT_EQ(image32.Create(2, 2, 8, IMAGE_FORMAT_BGRA32), S_OK);
    // The 32-bit picture is saved successfully, so the later refusal is due to its format and not
    // to a damaged file.
    ASSERT_EQ(image32.Save(path32.c_str()), S_OK);

    CAltitudeMap3D map;
    EXPECT_TRUE(map.LoadData(path8.c_str()));
    EXPECT_TRUE(map.IsLoaded());
    EXPECT_FLOAT_EQ(map.GetAltitude(CPt2i(1, 1), false), 3000.0f);
    // The same map is used again after a good load, so this shows that a failed load takes back
    // the loaded state.
    EXPECT_FALSE(map.LoadData((folder / "missing.bmp").c_str()));
    EXPECT_FALSE(map.IsLoaded()) << "a picture that did not load is not reported as loaded";
    EXPECT_FALSE(map.LoadData(path32.c_str()));
    EXPECT_TRUE(map.GetPicture().IsEmpty());
}

TEST(AltitudeMap3DTest, RecordRoundTrip)
{
    const CTestMap written;
    const Bytes bytes = WriteRecord(written);
    int32_t nVersion = 0;
    // The version follows an int and a byte, at offset 4 + 1 = 5. It is not aligned there, so it
    // is copied out rather than read through a pointer.
    std::memcpy(&nVersion, bytes.data() + 5, 4);
    EXPECT_EQ(nVersion, 2);
    CAltitudeMap3D read;
    ASSERT_TRUE(ReadRecord(read, bytes));
    EXPECT_TRUE(read.IsLoaded());
    EXPECT_EQ(read.GetWorldWidth(), 200);
    EXPECT_EQ(read.GetWorldDepth(), 200);
    // A point between pixels depends on the picture and on the world size, so this one comparison
    // covers both.
    EXPECT_FLOAT_EQ(read.GetAltitude(CPt2i(-25, -75), true), written.GetAltitude(CPt2i(-25, -75), true));
}

TEST(AltitudeMap3DTest, VersionOneRecordDropsTwoInts)
{
    const CTestMap written;
    CFile file;
    file.OpenMemoryWrite();
    file.WriteValue(int32_t(1));
    file.WriteValue(uint8_t(1));
    file.WriteValue(int32_t(1));
    written.GetPicture().WriteMif(file);
    // 300 and 400 are the world size, 7 and 8 the two ints to drop. 99 lies behind the record:
    // ending exactly 4 bytes before the end shows that neither fewer nor more were consumed.
    for (int32_t n : {300, 400, 7, 8, 99}) file.WriteValue(n);
    file.Close();
    CAltitudeMap3D read;
    unsigned nPosition = 0;
    ASSERT_TRUE(ReadRecord(read, file.GetMemory(), &nPosition));
    EXPECT_EQ(read.GetWorldWidth(), 300);
    EXPECT_EQ(read.GetWorldDepth(), 400);
    EXPECT_EQ(nPosition, file.GetMemory().size() - 4) << "the two ints of version 1 are consumed";
}

TEST(AltitudeMap3DTest, BrokenRecordsLeaveTheMapEmpty)
{
    const Bytes good = WriteRecord(CTestMap());
    for (size_t n = 0; n < good.size(); ++n) {
        // Each pass starts from a filled map, so an empty one afterwards shows that the failed
        // read cleared it.
        CTestMap read;
        EXPECT_FALSE(ReadRecord(read, Bytes(good.begin(), good.begin() + long(n)))) << "cut at " << n;
        EXPECT_TRUE(read.GetPicture().IsEmpty());
        EXPECT_EQ(read.GetWorldWidth(), 0);
    }
    Bytes badVersion = good;
    // The low byte of the version, which turns 2 into 3, one above the version that is written.
    badVersion[5] = 3;
    CAltitudeMap3D read;
    EXPECT_FALSE(ReadRecord(read, badVersion));
    Bytes negative = good;
    // The record ends with the world depth, low byte first, so 0x80 in the last byte sets the sign
    // bit.
    negative[negative.size() - 1] = 0x80; // world depth below zero
    EXPECT_FALSE(ReadRecord(read, negative));
    EXPECT_TRUE(read.GetPicture().IsEmpty());
}
