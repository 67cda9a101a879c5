// Tests of the picture files: BMP, MIF and JPEG readers and writers, the fallback order and broken files.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <optional>

#include <jpeglib.h>

#include "Common/LogFolderTest.h"
#include "Graphics/Image.h"
#include "ImageFixture.h"
#include "Platform/TempFolder.h"
#include "System/File.h"

namespace {

// These tests build picture files as byte vectors, field by field, and check what CMyImage makes
// of them. The Put helpers append little-endian numbers, BuildBmp and HandBuiltMif compose whole
// files from them, and EncodeJpeg gets its bytes from libjpeg. A test passes those bytes to a
// decoder directly, or writes them to a folder and loads them by path, then checks the HRESULT,
// format, pitch and row bytes. Because the expected bytes are spelled out by hand, reader and
// writer are tested apart as well as in round trips. Failure tests also check that the picture
// ends up empty.
void Put16(Bytes& out, uint32_t v)
{
    out.push_back(uint8_t(v));
    out.push_back(uint8_t(v >> 8));
}
void Put32(Bytes& out, uint32_t v)
{
    Put16(out, v & 0xFFFF);
    Put16(out, v >> 16);
}

// A bitmap file: rows are given in file order, unpadded; the builder pads them to 4 bytes.
struct BmpSpec {
    int nBits = 24;
    int nWidth = 1;
    int nHeight = 1; // negative: rows top-first
    uint32_t nCompression = 0;
    std::vector<uint32_t> masks;    // written after the info header
    std::vector<uint32_t> palette;  // 0x00BBGGRR entries
    // Written as given, not derived from palette, so a test can make the two disagree: 300 colours
    // with no palette at all, or 2 colours with 256 entries present.
    uint32_t nColoursUsed = 0;
    // The builder does not compare the number of rows with nHeight, and a row longer than the
    // padded width is cut to it.
    std::vector<Bytes> rows;
};

Bytes BuildBmp(const BmpSpec& s)
{
    Bytes pixels;
    // Adding 3 and clearing the low two bits rounds up to a multiple of 4: three 24-bit pixels
    // take 9 bytes, 9 + 3 = 12, so the row is 12 bytes. With fewer than 8 bits per pixel the
    // division gives 0 and the rows come out empty.
    const size_t nRowBytes = ((size_t(s.nBits) / 8 * size_t(s.nWidth)) + 3) & ~size_t(3);
    for (Bytes row : s.rows) {
        row.resize(nRowBytes, 0);
        pixels.insert(pixels.end(), row.begin(), row.end());
    }
    // 54 is the 14-byte file header plus the 40-byte info header. Masks and palette follow at 4
    // bytes each, so two palette entries put the pixels at offset 62.
    const uint32_t nOffset = uint32_t(54 + 4 * s.masks.size() + 4 * s.palette.size());
    Bytes out{'B', 'M'};
    // Field offsets matter to the tests that patch bytes: file size is at 2, the data offset at
    // 10, the info header size at 14, width at 18 and height at 22.
    Put32(out, uint32_t(nOffset + pixels.size()));
    Put32(out, 0);
    Put32(out, nOffset);
    Put32(out, 40);
    Put32(out, uint32_t(s.nWidth));
    // A negative height goes out as its two's complement bit pattern, which is how the format
    // marks rows stored top-first.
    Put32(out, uint32_t(s.nHeight));
    Put16(out, 1);
    Put16(out, uint32_t(s.nBits));
    Put32(out, s.nCompression);
    Put32(out, 0);
    Put32(out, 2835);
    Put32(out, 2835);
    Put32(out, s.nColoursUsed);
    Put32(out, 0);
    for (uint32_t m : s.masks) Put32(out, m);
    for (uint32_t e : s.palette) {
        // The file holds blue, green, red and a zero byte. Entry 0x112233 becomes 11 22 33 00, the
        // reverse of what Put32 would write.
        out.insert(out.end(), {uint8_t(e >> 16), uint8_t(e >> 8), uint8_t(e), 0});
    }
    out.insert(out.end(), pixels.begin(), pixels.end());
    return out;
}

// A file that cannot be opened gives an empty vector rather than an error, so a comparison with
// expected bytes fails in the calling test.
Bytes ReadFileBytes(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), {});
}

void WriteFileBytes(const std::string& path, const Bytes& bytes)
{
    // The temporary stream is destroyed at the end of this statement, which flushes and closes the
    // file before the caller loads it.
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
}

// A JPEG made by libjpeg's compressor from rows of RGB (3 components) or grey (1) samples.
Bytes EncodeJpeg(int nWidth, int nHeight, int nComponents, const Bytes& samples)
{
    jpeg_compress_struct info;
    jpeg_error_mgr error;
    // The standard handler ends the process on a fatal error. It must be in place before
    // jpeg_create_compress, which can already report through it.
    info.err = jpeg_std_error(&error);
    jpeg_create_compress(&info);
    unsigned char* pBuffer = nullptr;
    unsigned long nSize = 0;
    // A null buffer with size 0 tells libjpeg to allocate the output itself and to grow it as
    // needed. The caller then owns the memory.
    jpeg_mem_dest(&info, &pBuffer, &nSize);
    info.image_width = JDIMENSION(nWidth);
    info.image_height = JDIMENSION(nHeight);
    info.input_components = nComponents;
    // The colour space has to be set before jpeg_set_defaults, which picks the file's own colour
    // layout from it.
    info.in_color_space = nComponents == 1 ? JCS_GRAYSCALE : JCS_RGB;
    jpeg_set_defaults(&info);
    // This comes after the defaults because they set a lower quality of their own. 100 keeps
    // rounding losses small enough for ExpectNear.
    jpeg_set_quality(&info, 100, TRUE);
    jpeg_start_compress(&info, TRUE);
    while (info.next_scanline < info.image_height) {
        // libjpeg takes non-const rows although it only reads them here. jpeg_write_scanlines
        // advances next_scanline, which both moves this pointer and ends the loop.
        JSAMPROW row = const_cast<JSAMPLE*>(samples.data() + size_t(info.next_scanline) * nWidth * nComponents);
        jpeg_write_scanlines(&info, &row, 1);
    }
    // Finishing flushes the last data and stores the final address and length in pBuffer and
    // nSize, so they are copied only after this call.
    jpeg_finish_compress(&info);
    Bytes out(pBuffer, pBuffer + nSize);
    jpeg_destroy_compress(&info);
    // Destroying the compressor does not release the memory destination's buffer, so it is freed
    // separately, after the copy.
    std::free(pBuffer);
    return out;
}

// A 4 x 2 picture: left half red, right half blue.
Bytes SampleJpeg()
{
    Bytes rgb;
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 4; ++x) {
            // The colour changes at an even column, in step with libjpeg's default of storing
            // colour for 2 x 2 pixel blocks, so no block mixes red and blue.
            const Bytes pixel = x < 2 ? Bytes{250, 0, 0} : Bytes{0, 0, 250};
            rgb.insert(rgb.end(), pixel.begin(), pixel.end());
        }
    return EncodeJpeg(4, 2, 3, rgb);
}

// Compares the three low bytes separately and ignores the top one. JPEG is lossy, so each channel
// may be off by 8: for 0xFA, 0xF2 passes and 0xF1 fails.
void ExpectNear(uint32_t nExpected, uint32_t nActual)
{
    for (int nShift = 0; nShift < 24; nShift += 8)
        EXPECT_NEAR(int((nExpected >> nShift) & 0xFF), int((nActual >> nShift) & 0xFF), 8)
            << std::hex << nExpected << " vs " << nActual;
}

TEST(BmpTest, DecodesEveryDepthTheRightWayUp)
{
    struct Case {
        const char* pszName;
        BmpSpec spec;
        int nFormat, nPitch;
        Bytes expected; // picture rows, top first, without pitch gaps
    };
    // Reading the cases: with a positive height the second file row becomes the top picture row,
    // and with -2 the order stays. Pitch is the padded file row, so a single 16-bit pixel has
    // pitch 4 while RowBytes returns just its 2 bytes. Plain 16-bit files are 555; the masks
    // decide between 555 (format 20) and 565 (format 15).
    const std::vector<Case> cases = {
        {"Bgr24BottomUp", {24, 3, 2, 0, {}, {}, 0, {{1, 1, 1, 2, 2, 2, 3, 3, 3}, {4, 4, 4, 5, 5, 5, 6, 6, 6}}},
         25, 12, {4, 4, 4, 5, 5, 5, 6, 6, 6, 1, 1, 1, 2, 2, 2, 3, 3, 3}},
        {"Bgr24TopDown", {24, 3, -2, 0, {}, {}, 0, {{1, 1, 1, 2, 2, 2, 3, 3, 3}, {4, 4, 4, 5, 5, 5, 6, 6, 6}}},
         25, 12, {1, 1, 1, 2, 2, 2, 3, 3, 3, 4, 4, 4, 5, 5, 5, 6, 6, 6}},
        {"Pal8ShortPalette", {8, 2, 2, 0, {}, {0x112233, 0x445566}, 2, {{0, 1}, {1, 1}}}, 5, 4, {1, 1, 0, 1}},
        {"Rgb555FromPlainRgb", {16, 1, 1, 0, {}, {}, 0, {{0x1F, 0x7C}}}, 20, 4, {0x1F, 0x7C}},
        {"Rgb555FromBitFields", {16, 1, 1, 3, {0x7C00, 0x03E0, 0x001F}, {}, 0, {{0x00, 0x7C}}}, 20, 4, {0x00, 0x7C}},
        {"Rgb565FromBitFields", {16, 1, 1, 3, {0xF800, 0x07E0, 0x001F}, {}, 0, {{0x00, 0xF8}}}, 15, 4, {0x00, 0xF8}},
        {"Bgra32", {32, 1, 1, 0, {}, {}, 0, {{1, 2, 3, 4}}}, 30, 4, {1, 2, 3, 4}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pszName);
        const Bytes file = BuildBmp(c.spec);
        CMyImage image;
        ASSERT_EQ(S_OK, image.DecodeBmp(file.data(), file.size(), c.pszName));
        EXPECT_EQ(c.nFormat, image.GetFormat());
        EXPECT_EQ(c.nPitch, image.GetPitch());
        EXPECT_EQ(c.expected, RowBytes(image));
    }
}

TEST(BmpTest, ShortPaletteIsReadAsFarAsItGoes)
{
    // With two entries the pixel row starts at offset 62, just where a third entry would be.
    // Reading on would turn the bytes 1, 0, 0 into colour 0x010000 for entry 2 instead of black.
    const Bytes file = BuildBmp({8, 1, 1, 0, {}, {0x112233, 0x445566}, 2, {{1}}});
    CMyImage image;
    ASSERT_EQ(S_OK, image.DecodeBmp(file.data(), file.size(), "short palette"));
    EXPECT_EQ(0x445566u, image.GetPixelColour(0, 0));
    EXPECT_EQ(0x112233u, image.GetPalette()[0]);
    EXPECT_EQ(0u, image.GetPalette()[2]); // not taken from the pixel bytes that follow
}

TEST(BmpTest, BrokenOrUnsupportedFilesFailAndLeaveThePictureEmpty)
{
    const BmpSpec good{24, 2, 2, 0, {}, {}, 0, {{1, 2, 3, 4, 5, 6}, {7, 8, 9, 10, 11, 12}}};
    auto with = [&](auto change) {
        BmpSpec s = good;
        change(s);
        return BuildBmp(s);
    };
    // Overwrites four bytes of a valid file with a little-endian value, for header fields that
    // BuildBmp works out itself or could not build a file from.
    auto patched = [&](size_t nOffset, uint32_t nValue) {
        Bytes b = BuildBmp(good);
        for (int i = 0; i < 4; ++i) b[nOffset + i] = uint8_t(nValue >> (8 * i));
        return b;
    };
    struct Case {
        const char* pszName;
        Bytes file;
        HRESULT hr;
    };
    Bytes notBitmap = BuildBmp(good);
    notBitmap[1] = 'X';
    Bytes shortRows = BuildBmp(good);
    // The byte removed is padding of the last row, not pixel data. The decoder is still expected
    // to refuse the file, so full padded rows are required.
    shortRows.pop_back();
    // E_NOTIMPL means a file that is not a bitmap or is of an unsupported kind, E_FAIL a bitmap
    // that is damaged. The 30-byte case keeps the wrong signature and so expects E_NOTIMPL, while
    // the 40-byte case has a good signature and expects E_FAIL. Height 0x80000000 is the lowest
    // 32-bit integer, which has no positive counterpart, so it cannot simply be negated as a
    // top-down height.
    const std::vector<Case> cases = {
        {"NotBitmap", notBitmap, E_NOTIMPL},
        {"Empty", {}, E_NOTIMPL},
        {"RunLengthCompressed", with([](BmpSpec& s) { s.nCompression = 1; }), E_NOTIMPL},
        {"FourBit", with([](BmpSpec& s) { s.nBits = 4; }), E_NOTIMPL},
        {"OddBitFields", with([](BmpSpec& s) { s.nBits = 16; s.nCompression = 3; s.masks = {0xF00, 0xF0, 0xF}; }), E_NOTIMPL},
        {"RowsCutShort", shortRows, E_FAIL},
        {"HeadersCutShort", Bytes(notBitmap.begin(), notBitmap.begin() + 30), E_NOTIMPL},
        {"InfoHeadersCutShort", Bytes(shortRows.begin(), shortRows.begin() + 40), E_FAIL},
        {"DataOffsetPastEnd", patched(10, 100000), E_FAIL},
        {"DataOffsetInsideHeaders", patched(10, 20), E_FAIL},
        {"ZeroWidth", patched(18, 0), E_FAIL},
        {"NegativeWidth", patched(18, uint32_t(-2)), E_FAIL},
        {"HugeHeight", patched(22, 0x7FFFFFFF), E_FAIL},
        {"HugeTopDownHeight", patched(22, 0x80000000u), E_FAIL},
        {"TinyInfoHeader", patched(14, 12), E_FAIL},
        {"HugeInfoHeader", patched(14, 0xFFFFFFF0u), E_FAIL},
        {"TooManyColours", with([](BmpSpec& s) { s.nBits = 8; s.nColoursUsed = 300; s.rows = {{1, 2}, {3, 4}}; }), E_FAIL},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pszName);
        // Starting from a filled picture makes the emptiness checks meaningful: the failed decode
        // has to discard the old pixels.
        CMyImage image = MakeImage(IMAGE_FORMAT_BGR24, 1, 1, {1, 2, 3});
        EXPECT_EQ(c.hr, image.DecodeBmp(c.file.data(), c.file.size(), c.pszName));
        EXPECT_TRUE(image.IsEmpty());
        EXPECT_EQ(0, image.GetWidth());
    }
}

TEST(BmpTest, EveryTruncationFailsAndNoCorruptionFaults)
{
    const Bytes file = BuildBmp({8, 3, 2, 0, {}, {0x112233, 0x445566, 0x778899}, 3, {{0, 1, 2}, {2, 1, 0}}});
    // The full file is 74 bytes: 54 of headers, 12 of palette and two 4-byte rows. The loop stops
    // at 73, where just one padding byte is missing, and that must fail too.
    for (size_t n = 0; n < file.size(); ++n) {
        CMyImage image;
        EXPECT_TRUE(FAILED(image.DecodeBmp(file.data(), n, "cut"))) << n;
        EXPECT_TRUE(image.IsEmpty());
    }
    // Each header byte set to 0x00, 0x7F, 0x80 and 0xFF: any result but a fault (the sanitizers watch).
    for (size_t i = 0; i < 66; ++i)
        for (const uint8_t v : {0x00, 0x7F, 0x80, 0xFF}) {
            Bytes broken = file;
            broken[i] = v;
            CMyImage image;
            if (SUCCEEDED(image.DecodeBmp(broken.data(), broken.size(), "corrupt"))) {
                // A corrupt header may still decode, but the picture may not claim more row bytes
                // than the file had. Reading the last pixel then touches the far end of the
                // buffer.
                EXPECT_LE(size_t(image.GetPitch()) * size_t(image.GetHeight()), broken.size());
                image.GetPixelColour(image.GetWidth() - 1, image.GetHeight() - 1);
            }
        }
}

// Compression says bit fields, but the file ends before the three masks that would follow the info header.
TEST(BmpTest, BitFieldsAreNotReadPastTheEndOfAShortFile)
{
    for (const int nBits : {8, 16, 24, 32}) {
        // The masks would occupy bytes 54 to 65, so 66 is the first size that could hold them all.
        for (size_t nSize = 54; nSize < 66; ++nSize) {
            Bytes file = BuildBmp({nBits, 1, 1, 3, {}, {}, 0, {{1, 2, 3, 4}}});
            // The builder makes 58 bytes here for each of the depths. Smaller sizes cut the pixel
            // row and larger ones add zeros, but the mask area stays incomplete.
            file.resize(nSize);
            const Bytes exact(file.begin(), file.end()); // no spare capacity for a stray read to hide in
            CMyImage image;
            const HRESULT hr = image.DecodeBmp(exact.data(), exact.size(), "short");
            // Bit fields apply to 16 and 32 bits, so the missing masks must be reported there. For
            // 8 and 24 bits the result is left open and the call only has to stay inside the
            // buffer.
            if (nBits == 16 || nBits == 32) {
                EXPECT_EQ(E_NOTIMPL, hr) << nBits << " bits, " << nSize << " bytes";
            }
        }
    }
}

TEST(BmpTest, SaveWritesTheHeadersAndPaddedBottomUpRows)
{
    CTempFolder folder;
    const CMyImage image = MakeImage(IMAGE_FORMAT_BGR24, 1, 2, {1, 2, 3, 4, 5, 6}, 3);
    ASSERT_EQ(S_OK, image.Save((folder / "out.bmp").c_str()));
    Bytes expected{'B', 'M'};
    // In order: file size, reserved, data offset, info header size, width, height. 62 is 54 plus
    // two rows of 3 bytes, each padded to 4.
    for (uint32_t v : {62u, 0u, 54u, 40u, 1u, 2u}) Put32(expected, v);
    Put16(expected, 1);
    Put16(expected, 24);
    // Compression, image size, both resolutions and both colour counts are written as zero, unlike
    // in BuildBmp, which sets the resolutions.
    for (int i = 0; i < 6; ++i) Put32(expected, 0);
    expected.insert(expected.end(), {4, 5, 6, 0, 1, 2, 3, 0});
    EXPECT_EQ(expected, ReadFileBytes(folder / "out.bmp"));
}

TEST(BmpTest, SavedPalettePictureHoldsBlueGreenRedEntries)
{
    const std::vector<uint32_t> palette = MakePalette({0x112233, 0x445566});
    CMyImage image = MakeImage(IMAGE_FORMAT_PAL8, 1, 1, {1});
    image.SetOwnedPalette(palette.data(), 2);
    Bytes file;
    ASSERT_EQ(S_OK, image.EncodeBmp(file));
    // 1078 is 54 + 256 x 4: a full palette is written even though two entries were set. The single
    // pixel then takes a padded row of 4 bytes.
    ASSERT_EQ(1078u + 4u, file.size());
    EXPECT_EQ(1078u, uint32_t(file[10]) | (uint32_t(file[11]) << 8));
    EXPECT_EQ((Bytes{0x11, 0x22, 0x33, 0, 0x44, 0x55, 0x66, 0}), Bytes(file.begin() + 54, file.begin() + 62));
    EXPECT_EQ(1, file[1078]);
    EXPECT_EQ(0x112233u, image.GetPalette()[0]); // the picture's own palette is unchanged
}

TEST(BmpTest, SaveAndLoadKeepEveryFormatsColours)
{
    CTempFolder folder;
    const std::vector<uint32_t> palette = MakePalette({0x010203, 0xA0B0C0});
    struct Case {
        int nFormat;
        Bytes pixels;
        int nLoadedFormat;
        uint32_t nColour; // of pixel (1, 0) once loaded
    };
    // 5 and 6-bit channels widen by repeating their top bits: 31 -> 255, 16 -> 132 (5 bits) or 65 (6 bits).
    for (const Case& c : {Case{5, {0, 1, 0}, 5, 0xA0B0C0}, Case{10, {0, 9, 1, 200, 0, 0}, 5, 0xA0B0C0},
                          Case{15, {0, 0, 0x1F, 0x82, 0, 0}, 25, 0xFF4184}, Case{20, {0, 0, 0x1F, 0x42, 0, 0}, 25, 0xFF8484},
                          Case{25, {0, 0, 0, 1, 2, 3, 0, 0, 0}, 25, 0x010203},
                          Case{30, {0, 0, 0, 0, 1, 2, 3, 4, 0, 0, 0, 0}, 30, 0x010203}}) {
        SCOPED_TRACE(c.nFormat);
        CMyImage image = MakeImage(c.nFormat, 3, 1, c.pixels);
        if (c.nFormat <= IMAGE_FORMAT_PAL8_ALPHA) image.SetOwnedPalette(palette.data(), 2);
        ASSERT_EQ(S_OK, image.Save((folder / "round.bmp").c_str()));
        CMyImage loaded;
        ASSERT_EQ(S_OK, loaded.LoadBmp((folder / "round.bmp").c_str()));
        EXPECT_EQ(c.nLoadedFormat, loaded.GetFormat());
        EXPECT_EQ(3, loaded.GetWidth());
        EXPECT_EQ(c.nColour, loaded.GetPixelColour(1, 0));
        if (c.nFormat == IMAGE_FORMAT_BGR24) {
            // The source picture had a pitch of 9. The loaded one keeps the padded rows of the
            // file.
            EXPECT_EQ(12, loaded.GetPitch());
        }
        if (c.nFormat == IMAGE_FORMAT_BGRA32) {
            // The colour check leaves out the fourth byte, so the raw value shows that alpha 4
            // survives in a 32-bit file.
            EXPECT_EQ(0x04030201u, loaded.GetRawPixel(1, 0));
        }
    }
}

TEST(BmpTest, SaveReportsFilesThatCannotBeWritten)
{
    CTempFolder folder;
    // "plain" is an ordinary file, so a path that treats it as a folder cannot be created. The
    // bitmap and MIF writers report this with different codes.
    folder.MakeFile("plain");
    const CMyImage image = MakeImage(IMAGE_FORMAT_BGR24, 1, 1, {1, 2, 3});
    EXPECT_EQ(E_INVALIDARG, image.Save((folder / "plain/x.bmp").c_str()));
    EXPECT_EQ(E_FAIL, image.Save((folder / "plain/x.mif").c_str()));
    EXPECT_EQ(E_FAIL, CMyImage().Save((folder / "empty.bmp").c_str()));
}

TEST(AlphaBmpTest, CombinesColourAndAlphaBitmaps)
{
    CTempFolder folder;
    const std::vector<uint32_t> grey = MakePalette({0x000000, 0x808080});
    // The alpha comes from the index bytes, not from the colours they select: 10 to 40 are
    // expected unchanged although the palette is black from entry 2 on. The file also holds 256
    // entries while declaring 2, so the pixels have to be found through the data offset.
    WriteFileBytes(folder / "alpha.bmp", BuildBmp({8, 2, 2, 0, {}, grey, 2, {{10, 20}, {30, 40}}}));
    WriteFileBytes(folder / "rgb.bmp", BuildBmp({24, 2, 2, 0, {}, {}, 0, {{1, 1, 1, 2, 2, 2}, {3, 3, 3, 4, 4, 4}}}));
    WriteFileBytes(folder / "pal.bmp", BuildBmp({8, 2, 2, 0, {}, {0x010203, 0x040506}, 2, {{0, 1}, {1, 0}}}));

    CMyImage image;
    ASSERT_EQ(S_OK, image.LoadBmp((folder / "rgb.bmp").c_str(), (folder / "alpha.bmp").c_str()));
    EXPECT_EQ(IMAGE_FORMAT_BGRA32, image.GetFormat());
    EXPECT_EQ(8, image.GetPitch());
    // Both files are stored bottom-up, so the top row pairs colours 3 and 4 with alphas 30 and 40.
    EXPECT_EQ((Bytes{3, 3, 3, 30, 4, 4, 4, 40, 1, 1, 1, 10, 2, 2, 2, 20}), RowBytes(image));

    ASSERT_EQ(S_OK, image.LoadBmp((folder / "pal.bmp").c_str(), (folder / "alpha.bmp").c_str()));
    EXPECT_EQ(IMAGE_FORMAT_PAL8_ALPHA, image.GetFormat());
    EXPECT_EQ(4, image.GetPitch());
    // Each pixel is an index byte followed by its alpha byte, and the colour file's palette is
    // kept, so index 1 still gives 0x040506.
    EXPECT_EQ((Bytes{1, 30, 0, 40, 0, 10, 1, 20}), RowBytes(image));
    EXPECT_EQ(0x040506u, image.GetPixelColour(0, 0));
}

TEST(AlphaBmpTest, RefusesMismatchedOrMissingFiles)
{
    CTempFolder folder;
    WriteFileBytes(folder / "alpha.bmp", BuildBmp({8, 2, 2, 0, {}, {}, 0, {{10, 20}, {30, 40}}}));
    WriteFileBytes(folder / "small.bmp", BuildBmp({8, 1, 2, 0, {}, {}, 0, {{10}, {30}}}));
    WriteFileBytes(folder / "rgb.bmp", BuildBmp({24, 2, 2, 0, {}, {}, 0, {{1, 1, 1, 2, 2, 2}, {3, 3, 3, 4, 4, 4}}}));
    WriteFileBytes(folder / "rgba.bmp", BuildBmp({32, 2, 2, 0, {}, {}, 0, {Bytes(8, 1), Bytes(8, 2)}}));
    WriteFileBytes(folder / "text.bmp", {'h', 'e', 'l', 'l', 'o'});
    struct Case {
        const char *pszColour, *pszAlpha;
        HRESULT hr;
    };
    // A missing file of either kind gives E_INVALIDARG. Unsupported depths give E_NOTIMPL: the
    // alpha file must be 8-bit and the colour file may not be 32-bit. Sizes that differ give
    // E_FAIL.
    for (const Case& c : {Case{"rgb.bmp", "missing.bmp", E_INVALIDARG}, Case{"missing.bmp", "alpha.bmp", E_INVALIDARG},
                          Case{"rgb.bmp", "text.bmp", E_NOTIMPL}, Case{"rgb.bmp", "rgb.bmp", E_NOTIMPL},
                          Case{"rgba.bmp", "alpha.bmp", E_NOTIMPL}, Case{"rgb.bmp", "small.bmp", E_FAIL}}) {
        CMyImage image = MakeImage(IMAGE_FORMAT_BGR24, 1, 1, {1, 2, 3});
        EXPECT_EQ(c.hr, image.LoadBmp((folder / c.pszColour).c_str(), (folder / c.pszAlpha).c_str()))
            << c.pszColour << " + " << c.pszAlpha;
        EXPECT_TRUE(image.IsEmpty());
    }
}

// The MIF record of a 2 x 1 palette picture, byte by byte.
Bytes HandBuiltMif(int nVersion, int nEntries)
{
    // The fields are packed without alignment: the one-byte flags put width at 5, format at 13,
    // pitch at 21 and the entry count at 26. With no entries the data size follows at 30. The
    // patched cases rely on these offsets.
    Bytes b;
    Put32(b, uint32_t(nVersion));
    b.push_back(1);  // owns palette
    Put32(b, 2);     // width
    Put32(b, 1);     // height
    Put32(b, 5);     // format
    Put32(b, 0x07);  // colour key
    Put32(b, 4);     // pitch
    b.push_back(1);  // uses colour key
    Put32(b, uint32_t(nEntries));
    for (int i = 0; i < nEntries; ++i) Put32(b, 0x010101u * uint32_t(i));
    Put32(b, 4);     // data size
    // Two index bytes, then two bytes of pitch gap. The gap value is not zero, so a writer that
    // clears the gap would be noticed.
    b.insert(b.end(), {3, 7, 0xEE, 0xEE});
    return b;
}

// Returns the picture even when reading fails, so that a test can check it was left empty. pOk
// must point to a bool.
CMyImage ReadMifBytes(const Bytes& bytes, bool* pOk)
{
    CFile file;
    file.OpenMemory(bytes.data(), bytes.size());
    CMyImage image;
    *pOk = image.ReadMif(file);
    return image;
}

TEST(MifTest, WriterProducesTheRecordByteForByte)
{
    bool bOk = false;
    const CMyImage image = ReadMifBytes(HandBuiltMif(1, 256), &bOk);
    ASSERT_TRUE(bOk);
    CFile file;
    file.OpenMemoryWrite();
    ASSERT_TRUE(image.WriteMif(file));
    EXPECT_EQ(HandBuiltMif(1, 256), file.GetMemory());
    EXPECT_EQ(2, image.GetWidth());
    EXPECT_EQ(4, image.GetPitch());
    EXPECT_EQ(0x07u, image.GetColourKey());
    EXPECT_TRUE(image.UsesColourKey());
    EXPECT_EQ(0x030303u, image.GetPixelColour(0, 0));
}

TEST(MifTest, SaveAndLoadRoundTripEveryField)
{
    CTempFolder folder;
    CMyImage image = MakeImage(IMAGE_FORMAT_BGRA32, 3, 2, Bytes(24, 9), 16);
    // Three 4-byte pixels fill 12 of the 16 bytes in a row, so byte 15 lies in the gap.
    image.GetRow(1)[15] = 0x42; // the pitch gap is kept too
    image.SetColourKey(0x12345678, true);
    // Saved as .MIF and loaded as .mif: the extension must be recognised in either case, and the
    // file must be found although the case differs.
    ASSERT_EQ(S_OK, image.Save((folder / "pic.MIF").c_str()));
    CMyImage loaded;
    ASSERT_EQ(S_OK, loaded.LoadBmp((folder / "pic.mif").c_str()));
    EXPECT_EQ(IMAGE_FORMAT_BGRA32, loaded.GetFormat());
    EXPECT_EQ(16, loaded.GetPitch());
    EXPECT_EQ(0x12345678u, loaded.GetColourKey());
    EXPECT_TRUE(loaded.UsesColourKey());
    EXPECT_EQ(nullptr, loaded.GetPalette());
    EXPECT_EQ(0, std::memcmp(image.GetPixels(), loaded.GetPixels(), 32));
}

TEST(MifTest, ShortPaletteIsPaddedToFullSize)
{
    bool bOk = false;
    const CMyImage image = ReadMifBytes(HandBuiltMif(1, 16), &bOk);
    ASSERT_TRUE(bOk);
    EXPECT_EQ(0x030303u, image.GetPixelColour(0, 0));
    EXPECT_EQ(0x070707u, image.GetPixelColour(1, 0));
    // Entry 16 is the first one the record does not supply.
    EXPECT_EQ(0u, image.GetPalette()[16]);
    EXPECT_EQ(0u, image.GetPalette()[255]);
}

TEST(MifTest, BrokenRecordsFailAndLeaveThePictureEmpty)
{
    auto patched = [](size_t nOffset, uint32_t nValue) {
        Bytes b = HandBuiltMif(1, 0);
        for (int i = 0; i < 4; ++i) b[nOffset + i] = uint8_t(nValue >> (8 * i));
        return b;
    };
    struct Case {
        const char* pszName;
        Bytes bytes;
    };
    const std::vector<Case> cases = {
        {"Version2", HandBuiltMif(2, 0)},         {"Version0", HandBuiltMif(0, 0)},
        {"TooManyEntries", HandBuiltMif(1, 257)}, {"BadFormat", patched(13, 7)},
        {"ZeroWidth", patched(5, 0)},             {"HugeWidth", patched(5, 1 << 30)},
        {"ShortPitch", patched(21, 1)},           {"NegativeEntries", patched(26, uint32_t(-1))},
        {"SizeNotHeightTimesPitch", patched(30, 8)}, {"NegativeSize", patched(30, uint32_t(-4))},
    };
    for (const Case& c : cases) {
        // Starts as true, the opposite of what is expected, so that the false has to come from the
        // read.
        bool bOk = true;
        const CMyImage image = ReadMifBytes(c.bytes, &bOk);
        EXPECT_FALSE(bOk) << c.pszName;
        EXPECT_TRUE(image.IsEmpty()) << c.pszName;
    }
    const Bytes good = HandBuiltMif(1, 256);
    // Cuts the record at each length short of the whole, through the header, the palette and the
    // pixel data.
    for (size_t n = 0; n < good.size(); ++n) {
        bool bOk = true;
        const CMyImage image = ReadMifBytes(Bytes(good.begin(), good.begin() + n), &bOk);
        EXPECT_FALSE(bOk) << n;
        EXPECT_TRUE(image.IsEmpty());
    }
}

TEST(MifTest, LoadOfAnotherVersionIsAFailure)
{
    CTempFolder folder;
    WriteFileBytes(folder / "v2.mif", HandBuiltMif(2, 0));
    CMyImage image;
    EXPECT_EQ(E_FAIL, image.LoadBmp((folder / "v2.mif").c_str()));
    EXPECT_TRUE(image.IsEmpty());
    EXPECT_EQ(E_FAIL, image.LoadBmp((folder / "none.mif").c_str()));
}

TEST(JpegTest, DecodesColourPicturesAsBlueGreenRedRows)
{
    const Bytes file = SampleJpeg();
    CMyImage image;
    ASSERT_EQ(S_OK, image.DecodeJpg(file.data(), file.size(), "sample"));
    EXPECT_EQ(IMAGE_FORMAT_BGR24, image.GetFormat());
    EXPECT_EQ(4, image.GetWidth());
    EXPECT_EQ(2, image.GetHeight());
    EXPECT_EQ(12, image.GetPitch());
    // Colours are 0x00BBGGRR, so red is the low byte. The outer columns are sampled because colour
    // blurs most at the edge between the halves.
    ExpectNear(0x0000FA, image.GetPixelColour(0, 1));
    ExpectNear(0xFA0000, image.GetPixelColour(3, 0));
}

TEST(JpegTest, GreyscalePicturesFillAllThreeChannels)
{
    Bytes grey;
    // The first row is made by i < 5 in a picture 3 wide, so 40 fills the top row and two pixels
    // of the next. The samples checked are the first and the last.
    for (int i = 0; i < 3 * 5; ++i) grey.push_back(uint8_t(i < 5 ? 40 : 200));
    const Bytes file = EncodeJpeg(3, 5, 1, grey);
    CMyImage image;
    ASSERT_EQ(S_OK, image.DecodeJpg(file.data(), file.size(), "grey"));
    EXPECT_EQ(9, image.GetPitch());
    EXPECT_EQ(5, image.GetHeight());
    const uint32_t nBottom = image.GetPixelColour(2, 4);
    EXPECT_EQ(nBottom & 0xFF, (nBottom >> 8) & 0xFF);
    EXPECT_EQ(nBottom & 0xFF, (nBottom >> 16) & 0xFF);
    ExpectNear(0xC8C8C8, nBottom);
    ExpectNear(0x282828, image.GetPixelColour(0, 0));
}

TEST(JpegTest, BrokenFilesAreFailedLoadsNotExits)
{
    const Bytes good = SampleJpeg();
    // Keeps the two-byte start marker, so the data begins like a JPEG and goes wrong after it.
    Bytes garbage(good.begin(), good.begin() + 2);
    garbage.insert(garbage.end(), 64, 0x55);
    Bytes badMarker = good;
    badMarker[3] = 0x00;
    for (const Bytes& file : {Bytes{}, Bytes(good.begin(), good.begin() + 20),
                              Bytes(good.begin(), good.begin() + good.size() / 2), garbage, badMarker,
                              Bytes{'B', 'M', 0, 0}}) {
        CMyImage image = MakeImage(IMAGE_FORMAT_BGR24, 1, 1, {1, 2, 3});
        const HRESULT hr = image.DecodeJpg(file.data(), file.size(), "broken");
        // A stray byte in the header segment leaves a picture that still decodes; anything else fails.
        if (SUCCEEDED(hr)) {
            EXPECT_EQ(4, image.GetWidth());
        } else {
            EXPECT_EQ(E_FAIL, hr);
            EXPECT_TRUE(image.IsEmpty());
        }
    }
    CMyImage image;
    // The loop accepts a successful decode, so the garbage file is checked again here with failure
    // as the only valid result.
    EXPECT_EQ(E_FAIL, image.DecodeJpg(garbage.data(), garbage.size(), "garbage"));
    EXPECT_EQ(E_INVALIDARG, image.LoadJpg("/nonexistent/picture.jpg"));
}

// libjpeg fills the rows it has no data for with grey and only warns: a cut file must still fail.
TEST(JpegTest, FileCutAnywhereIsAFailedLoad)
{
    const Bytes good = SampleJpeg();
    // The step grows with n, trying each length up to 16 and then sampling, which keeps the number
    // of decodes low.
    for (size_t n = 1; n < good.size(); n += 1 + n / 16) {
        const Bytes cut(good.begin(), good.begin() + long(n));
        CMyImage image;
        EXPECT_EQ(E_FAIL, image.DecodeJpg(cut.data(), cut.size(), "cut")) << n << " of " << good.size() << " bytes";
        EXPECT_TRUE(image.IsEmpty());
    }
}

class PictureLoadLogTest : public CLogFolderTest {
protected:
    // An earlier test's failed load may have left the log open in another folder.
    void SetUp() override
    {
        // The log has to be closed before the base SetUp runs, so that the next message opens it
        // afresh for this test.
        LOG_Close();
        CLogFolderTest::SetUp();
    }
};

// Every failed load reaches the log above the normal threshold and names the file.
TEST_F(PictureLoadLogTest, EveryFailedLoadIsLoggedWithItsPath)
{
    Bytes noise;
    // A fixed byte pattern that starts with 11, 48: neither a bitmap nor a JPEG signature, nor MIF
    // version 1.
    for (int i = 0; i < 300; ++i) noise.push_back(uint8_t(i * 37 + 11));
    const Bytes jpeg = SampleJpeg();
    const Bytes bmp = BuildBmp({24, 2, 2, 0, {}, {}, 0, {{1, 2, 3, 4, 5, 6}, {7, 8, 9, 10, 11, 12}}});
    const struct {
        const char* pszFile;
        // No value means that the file is not created at all, which differs from an empty file.
        std::optional<Bytes> bytes;
    } cases[] = {
        {"noise.bmp", noise},
        {"cut-to-one-byte.bmp", Bytes(bmp.begin(), bmp.begin() + 1)},
        {"cut.bmp", Bytes(bmp.begin(), bmp.begin() + 40)},
        {"noise.jpg", noise},
        {"cut.jpg", Bytes(jpeg.begin(), jpeg.begin() + long(jpeg.size() / 2))},
        {"noise.mif", noise},
        {"noise.dat", noise},
        {"missing.bmp", std::nullopt},
        {"missing.jpg", std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.pszFile);
        if (c.bytes) WriteFileBytes(c.pszFile, *c.bytes);
        CMyImage image;
        EXPECT_TRUE(FAILED(image.LoadBmp(c.pszFile)));
        EXPECT_NE(LogText().find(c.pszFile), std::string::npos) << LogText();
    }
}

TEST(LoadBmpTest, MissingBitmapFallsBackToMifThenJpeg)
{
    CTempFolder folder;
    const std::string bmp = folder / "a.bmp";
    CMyImage image;
    // With no a.bmp, a.mif or a.jpg the result is E_FAIL, not the E_INVALIDARG of a missing file
    // without fallbacks.
    EXPECT_EQ(E_FAIL, image.LoadBmp(bmp.c_str()));

    // The files are added from the lowest priority to the highest, so each load shows that the new
    // one wins over those already there.
    WriteFileBytes(folder / "a.jpg", SampleJpeg());
    ASSERT_EQ(S_OK, image.LoadBmp(bmp.c_str()));
    EXPECT_EQ(12, image.GetPitch()); // a JPEG's rows are not padded

    const CMyImage mif = MakeImage(IMAGE_FORMAT_BGRA32, 1, 1, {1, 2, 3, 4});
    ASSERT_EQ(S_OK, mif.Save((folder / "a.mif").c_str()));
    // a.jpg still exists, so the 32-bit format proves that the MIF was preferred. The upper-case
    // name also has to find the lower-case file.
    ASSERT_EQ(S_OK, image.LoadBmp((folder / "A.BMP").c_str()));
    EXPECT_EQ(IMAGE_FORMAT_BGRA32, image.GetFormat());

    WriteFileBytes(bmp, BuildBmp({24, 3, 1, 0, {}, {}, 0, {{1, 2, 3, 4, 5, 6, 7, 8, 9}}}));
    ASSERT_EQ(S_OK, image.LoadBmp(bmp.c_str()));
    EXPECT_EQ(IMAGE_FORMAT_BGR24, image.GetFormat());
    EXPECT_EQ(12, image.GetPitch());
}

TEST(LoadBmpTest, ExtensionChoosesTheReader)
{
    CTempFolder folder;
    WriteFileBytes(folder / "photo.JPG", SampleJpeg());
    WriteFileBytes(folder / "picture.dat", BuildBmp({24, 1, 1, 0, {}, {}, 0, {{1, 2, 3}}}));
    WriteFileBytes(folder / "jpeg.bmp", SampleJpeg());
    CMyImage image;
    EXPECT_EQ(S_OK, image.LoadBmp((folder / "photo.jpg").c_str()));
    EXPECT_EQ(S_OK, image.LoadBmp((folder / "picture.dat").c_str()));
    // The bitmap exists, so there is no fallback, and its JPEG content is not detected: the
    // extension alone selects the bitmap reader, which refuses it. An unknown extension such as
    // .dat is read as a bitmap too.
    EXPECT_EQ(E_NOTIMPL, image.LoadBmp((folder / "jpeg.bmp").c_str()));
    EXPECT_EQ(E_INVALIDARG, image.LoadBmp((folder / "missing.dat").c_str()));
    EXPECT_TRUE(image.IsEmpty());
}

} // namespace
