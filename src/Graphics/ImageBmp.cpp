// CMyImage and Windows bitmaps: the BMP decoder and encoder, and the colour + alpha bitmap pair.
#include <cstring>
#include <new>

#include "Graphics/Image.h"
#include "Graphics/ImageIo.h"
#include "System/Log.h"

namespace {

// Together these make 54 bytes, the least a file must hold before ParseHeader reads fields. A file
// may declare a longer info header, so the palette is located by the size it states and not by
// this constant.
constexpr size_t FILE_HEADER_BYTES = 14;
constexpr size_t INFO_HEADER_BYTES = 40;
constexpr uint32_t BI_RGB = 0;
constexpr uint32_t BI_BITFIELDS = 3;

// Puts the value together byte by byte, so p needs no alignment and the host's byte order doesn't
// matter. The caller must have checked that the bytes exist.
uint16_t U16(const uint8_t* p)
{
    return uint16_t(p[0] | (p[1] << 8));
}
uint32_t U32(const uint8_t* p)
{
    // Each byte is widened before its shift; as a plain int, a top byte of 0x80 or more would be
    // shifted into the sign bit.
    return uint32_t(p[0]) | (uint32_t(p[1]) << 8) | (uint32_t(p[2]) << 16) | (uint32_t(p[3]) << 24);
}
void Put16(std::vector<uint8_t>& out, uint32_t v)
{
    out.push_back(uint8_t(v));
    out.push_back(uint8_t(v >> 8));
}
void Put32(std::vector<uint8_t>& out, uint32_t v)
{
    // Low half first, so 0x12345678 is stored as 78 56 34 12, the order U32 reads back.
    Put16(out, v & 0xFFFF);
    Put16(out, v >> 16);
}

// Filled by ParseHeader and meaningful only when that returns Ok; after Broken it may hold
// rejected values.
struct BmpHeader {
    uint32_t nDataOffset = 0;
    uint32_t nInfoSize = 0;
    int nWidth = 0;
    int nHeight = 0; // rows, always positive
    // Taken from the sign of the stored height: negative means the first row in the file is the
    // top one.
    bool bTopDown = false;
    int nBitCount = 0;
    uint32_t nCompression = 0;
    uint32_t nColoursUsed = 0;
};

// Broken has already been logged by ParseHeader, so callers just return E_FAIL. NotBitmap is not
// logged there; the caller words its own message and returns E_NOTIMPL.
enum class HeaderResult { Ok, NotBitmap, Broken };

HeaderResult ParseHeader(const uint8_t* p, size_t n, const char* pszName, BmpHeader& h)
{
    // The length test comes first, so a null p passed with a size of 0 is not read.
    if (n < 2 || p[0] != 'B' || p[1] != 'M') return HeaderResult::NotBitmap;
    const char* pszWhy = nullptr;
    if (n < FILE_HEADER_BYTES + INFO_HEADER_BYTES) {
        pszWhy = "file shorter than its headers";
    } else {
        h.nDataOffset = U32(p + 10);
        h.nInfoSize = U32(p + 14);
        // Read as signed 32 bits and then widened, so that negating even the lowest height,
        // -2147483648, does not overflow.
        const int64_t nWidth = int32_t(U32(p + 18));
        const int64_t nHeight = int32_t(U32(p + 22));
        h.nBitCount = U16(p + 28);
        h.nCompression = U32(p + 30);
        h.nColoursUsed = U32(p + 46);
        h.bTopDown = nHeight < 0;
        const int64_t nRows = nHeight < 0 ? -nHeight : nHeight;
        if (h.nInfoSize < INFO_HEADER_BYTES || FILE_HEADER_BYTES + h.nInfoSize > n)
            pszWhy = "bad info header size";
        else if (nWidth <= 0 || nRows == 0 || nWidth > IMAGE_MAX_SIDE || nRows > IMAGE_MAX_SIDE)
            pszWhy = "bad picture size";
        h.nWidth = int(nWidth);
        h.nHeight = int(nRows);
    }
    if (!pszWhy) return HeaderResult::Ok;
    LOG_Write(LOG_LEVEL_BAD_INPUT, "CMyImage::LoadBmp(%s): %s\n", pszName, pszWhy);
    return HeaderResult::Broken;
}

// The picture format of a bitmap's bit count and bit fields; 0 when unsupported.
int FormatOf(const uint8_t* p, size_t n, const BmpHeader& h)
{
    // Picks the format from the bit count, with the masks consulted only for 16 and 32 bits; 8 and
    // 24 bit files ignore them.
    const bool bFields = h.nCompression == BI_BITFIELDS;
    // The three masks follow the info header; they are read only where the file holds them.
    const bool bMasks = bFields && n >= FILE_HEADER_BYTES + INFO_HEADER_BYTES + 12;
    // A 16 or 32 bit file that declares bit fields but ends before byte 66 has no masks to judge
    // by, so it counts as unsupported.
    if (bFields && !bMasks && (h.nBitCount == 16 || h.nBitCount == 32)) return 0;
    const uint32_t r = bMasks ? U32(p + 54) : 0, g = bMasks ? U32(p + 58) : 0, b = bMasks ? U32(p + 62) : 0;
    switch (h.nBitCount) {
    case 8: return IMAGE_FORMAT_PAL8;
    case 16:
        // Without bit fields, 16 bits mean five per colour. With them, the green mask tells the
        // layouts apart: 0x03E0 is five bits, 0x07E0 is six.
        if (!bFields || (r == 0x7C00 && g == 0x03E0 && b == 0x001F)) return IMAGE_FORMAT_RGB555;
        return (r == 0xF800 && g == 0x07E0 && b == 0x001F) ? IMAGE_FORMAT_RGB565 : 0;
    case 24: return IMAGE_FORMAT_BGR24;
    case 32: return (!bFields || (r == 0xFF0000 && g == 0xFF00 && b == 0xFF)) ? IMAGE_FORMAT_BGRA32 : 0;
    default: return 0;
    }
}

HRESULT Broken(const char* pszName, const char* pszWhy)
{
    LOG_Write(LOG_LEVEL_BAD_INPUT, "CMyImage::LoadBmp(%s): %s\n", pszName, pszWhy);
    return E_FAIL;
}

} // namespace

// Empties this picture first and builds the new one in a local that is moved in at the very end,
// so a failure leaves no half-decoded picture behind.
HRESULT CMyImage::DecodeBmp(const uint8_t* pData, size_t nSize, const char* pszName)
{
    Destroy();
    BmpHeader h;
    switch (ParseHeader(pData, pData ? nSize : 0, pszName, h)) {
    case HeaderResult::NotBitmap:
        LOG_Write(LOG_LEVEL_BAD_INPUT, "CMyImage::Load(%s) failed: File was not a bitmap.\n", pszName);
        return E_NOTIMPL;
    case HeaderResult::Broken: return E_FAIL;
    case HeaderResult::Ok: break;
    }
    if (h.nCompression != BI_RGB && h.nCompression != BI_BITFIELDS) {
        LOG_Write(LOG_LEVEL_BAD_INPUT,
                  "CMyImage::Load(%s) failed: bitmap compression is unsupported, but bitmap was compressed.\n", pszName);
        return E_NOTIMPL;
    }
    const int nFormat = FormatOf(pData, nSize, h);
    if (nFormat == 0) {
        LOG_Write(LOG_LEVEL_BAD_INPUT, "CMyImage::LoadBmp(%s): Bitmap of unsupported color depth (%d bpp)\n", pszName,
                  h.nBitCount);
        return E_NOTIMPL;
    }
    // Rows are padded to a multiple of four bytes: 5 pixels of 24 bits take 15 bytes, and (15 + 3)
    // & ~3 gives 16.
    const size_t nRowBytes = ((size_t(h.nBitCount) / 8 * size_t(h.nWidth)) + 3) & ~size_t(3);
    const size_t nPixelBytes = nRowBytes * size_t(h.nHeight);
    // The offset is compared with nSize before the subtraction, which would otherwise wrap around
    // to a huge unsigned value.
    if (h.nDataOffset < FILE_HEADER_BYTES + INFO_HEADER_BYTES || h.nDataOffset > nSize ||
        nSize - h.nDataOffset < nPixelBytes)
        return Broken(pszName, "pixel rows run past the end of the file");
    size_t nEntries = 0;
    if (nFormat == IMAGE_FORMAT_PAL8) {
        // A count of 0 stands for the full 256 entries. The upper limit also keeps the copy loop
        // below inside its 256-entry array.
        nEntries = h.nColoursUsed == 0 ? 256 : h.nColoursUsed;
        if (nEntries > 256) return Broken(pszName, "palette of more than 256 colours");
        if (FILE_HEADER_BYTES + h.nInfoSize + nEntries * 4 > nSize) return Broken(pszName, "palette cut short");
    }
    try {
        CMyImage image;
        // Create takes height before width. The pitch is the file's padded row size, which lets
        // each row be copied whole, padding included.
        if (FAILED(image.Create(h.nHeight, h.nWidth, int(nRowBytes), nFormat))) return Broken(pszName, "bad picture size");
        for (int y = 0; y < h.nHeight; ++y) {
            // Rows end up top first in memory. In a bottom-up file of 3 rows, y = 0 reads file row
            // 2.
            const int nFileRow = h.bTopDown ? y : h.nHeight - 1 - y;
            std::memcpy(image.GetRow(y), pData + h.nDataOffset + size_t(nFileRow) * nRowBytes, nRowBytes);
        }
        if (nEntries > 0) {
            // Entries the file does not supply stay 0, so the picture gets 256 entries however few
            // were stored.
            uint32_t palette[256] = {};
            const uint8_t* pEntry = pData + FILE_HEADER_BYTES + h.nInfoSize;
            // The file holds blue, green, red and a fourth byte that is dropped; the palette word
            // has red lowest. Bytes 10 20 30 00 (hex) become 0x102030.
            for (size_t i = 0; i < nEntries; ++i, pEntry += 4)
                palette[i] = uint32_t(pEntry[2]) | (uint32_t(pEntry[1]) << 8) | (uint32_t(pEntry[0]) << 16);
            image.SetOwnedPalette(palette, 256);
        }
        *this = std::move(image);
    } catch (const std::bad_alloc&) {
        LOG_Write(LOG_LEVEL_BAD_INPUT, "CMyImage::LoadBmp(%s): Error Allocating memory for image\n", pszName);
        return E_OUTOFMEMORY;
    }
    return S_OK;
}

// A file that can't be read leaves the current picture as it was, because only DecodeBmp empties
// it. Failure to open gives E_INVALIDARG, any other read failure E_FAIL.
HRESULT CMyImage::LoadBitmapFile(const char* pszPath)
{
    // The file's bytes live only while it is decoded: one buffer per thread serves every picture, so a dialog
    // that loads its pictures writes them into memory already had instead of into fresh pages.
    thread_local std::vector<uint8_t> bytes;
    const ImageIo::ReadResult result = ImageIo::ReadWholeFile(pszPath, bytes);
    if (result == ImageIo::ReadResult::NotOpened) {
        LOG_Write(LOG_LEVEL_BAD_INPUT, "CMyImage::Load(%s) failed: Could not open file.\n", pszPath);
        return E_INVALIDARG;
    }
    if (result != ImageIo::ReadResult::Ok) {
        ImageIo::LogReadFailure(pszPath, result);
        return E_FAIL;
    }
    return DecodeBmp(bytes.data(), bytes.size(), pszPath);
}

// Writes an uncompressed bottom-up file of 8, 24 or 32 bits. 16 bit pictures are widened to 24,
// and a palette picture with alpha keeps only its indices. An empty picture returns E_FAIL with
// out cleared.
HRESULT CMyImage::EncodeBmp(std::vector<uint8_t>& out) const
{
    out.clear();
    if (IsEmpty()) return E_FAIL;
    const bool bPalette = m_nFormat == IMAGE_FORMAT_PAL8 || m_nFormat == IMAGE_FORMAT_PAL8_ALPHA;
    const int nBits = bPalette ? 8 : m_nFormat == IMAGE_FORMAT_BGRA32 ? 32 : 24;
    const size_t nRowBytes = ((size_t(nBits) / 8 * size_t(m_nWidth)) + 3) & ~size_t(3);
    // 1078 is the 54 header bytes plus 256 palette entries of 4 bytes.
    const uint32_t nOffset = bPalette ? 1078 : 54;
    const size_t nTotal = nOffset + nRowBytes * size_t(m_nHeight);
    out.reserve(nTotal);
    out.push_back('B');
    out.push_back('M');
    Put32(out, uint32_t(nTotal));
    Put32(out, 0);
    Put32(out, nOffset);
    Put32(out, 40);
    Put32(out, uint32_t(m_nWidth));
    // A positive height declares bottom-up rows, so the pixel loop must start from the picture's
    // last row.
    Put32(out, uint32_t(m_nHeight));
    Put16(out, 1);
    Put16(out, uint32_t(nBits));
    // The zero colour count is read back as 256 entries, matching the full palette written next.
    for (int i = 0; i < 6; ++i) Put32(out, 0); // compression, image size, resolutions, colours
    if (bPalette) {
        for (int i = 0; i < 256; ++i) {
            // With no palette set, black entries are still written, since the pixel offset already
            // counts them.
            const uint32_t e = m_pPalette ? m_pPalette[i] : 0;
            out.push_back(uint8_t(e >> 16));
            out.push_back(uint8_t(e >> 8));
            out.push_back(uint8_t(e));
            out.push_back(0);
        }
    }
    // Size of a pixel in memory, which differs from nBits for 16 bit pictures and for index and
    // alpha pairs; those take the pixel-by-pixel path.
    const int nSrcBytes = GetBPPForImageFormat(m_nFormat) / 8;
    for (int nFileRow = 0; nFileRow < m_nHeight; ++nFileRow) {
        const uint8_t* p = GetRow(m_nHeight - 1 - nFileRow);
        const size_t nStart = out.size();
        if (nSrcBytes * 8 == nBits) {
            // Stored as the file holds it: the row in one copy.
            out.insert(out.end(), p, p + size_t(m_nWidth) * size_t(nSrcBytes));
            // Pads with zeros up to the full row size, counted from where this row began.
            out.resize(nStart + nRowBytes, 0);
            continue;
        }
        for (int x = 0; x < m_nWidth; ++x, p += nSrcBytes) {
            if (bPalette) {
                // The index comes first in each pair; stepping p by nSrcBytes skips the alpha
                // byte.
                out.push_back(p[0]);
            } else {
                const uint32_t v = U16(p);
                const bool b565 = m_nFormat == IMAGE_FORMAT_RGB565;
                const uint32_t b5 = v & 31, g = b565 ? (v >> 5) & 63 : (v >> 5) & 31, r5 = (v >> (b565 ? 11 : 10)) & 31;
                // The top bits are repeated in the low ones so that the range reaches its end: 31
                // becomes 248 | 7 = 255, where a shift alone would stop at 248. Six-bit green does
                // the same with 63: 252 | 3 = 255.
                out.push_back(uint8_t((b5 << 3) | (b5 >> 2)));
                out.push_back(uint8_t(b565 ? (g << 2) | (g >> 4) : (g << 3) | (g >> 2)));
                out.push_back(uint8_t((r5 << 3) | (r5 >> 2)));
            }
        }
        out.resize(nStart + nRowBytes, 0);
    }
    return S_OK;
}

// Joins a colour bitmap and an 8 bit alpha bitmap of equal size into one picture. The old picture
// is dropped first, so a failure leaves this one without it.
HRESULT CMyImage::LoadBmp(const char* pszPath, const char* pszAlphaPath)
{
    Destroy();
    // Both files are held in memory at the same time, so each needs its own buffer.
    std::vector<uint8_t> colourBytes, alphaBytes;
    const ImageIo::ReadResult colourRead = ImageIo::ReadWholeFile(pszPath, colourBytes);
    const ImageIo::ReadResult alphaRead = ImageIo::ReadWholeFile(pszAlphaPath, alphaBytes);
    if (colourRead == ImageIo::ReadResult::NotOpened || alphaRead == ImageIo::ReadResult::NotOpened) {
        LOG_Write(LOG_LEVEL_BAD_INPUT, "CMyImage::Load(%s, %s) failed: Could not open file(s).\n",
                  pszPath ? pszPath : "", pszAlphaPath ? pszAlphaPath : "");
        return E_INVALIDARG;
    }
    if (colourRead != ImageIo::ReadResult::Ok || alphaRead != ImageIo::ReadResult::Ok) {
        // When both reads failed, only the colour file's failure is logged.
        ImageIo::LogReadFailure(colourRead != ImageIo::ReadResult::Ok ? pszPath : pszAlphaPath,
                                colourRead != ImageIo::ReadResult::Ok ? colourRead : alphaRead);
        return E_FAIL;
    }
    BmpHeader colourHeader, alphaHeader;
    // The headers are parsed ahead of decoding so that an unsuitable pair is turned away before
    // pixels are copied.
    const HeaderResult colourParse = ParseHeader(colourBytes.data(), colourBytes.size(), pszPath, colourHeader);
    const HeaderResult alphaParse = ParseHeader(alphaBytes.data(), alphaBytes.size(), pszAlphaPath, alphaHeader);
    if (colourParse == HeaderResult::NotBitmap || alphaParse == HeaderResult::NotBitmap) {
        LOG_Write(LOG_LEVEL_BAD_INPUT,
                  "CMyImage::Load(%s) failed: At least one of the specified files was not a bitmap.\n",
                  colourParse == HeaderResult::NotBitmap ? pszPath : pszAlphaPath);
        return E_NOTIMPL;
    }
    // Silent because ParseHeader has logged the reason.
    if (colourParse != HeaderResult::Ok || alphaParse != HeaderResult::Ok) return E_FAIL;
    if (alphaHeader.nBitCount != 8) {
        LOG_Write(LOG_LEVEL_BAD_INPUT, "CMyImage::Load(%s) failed: Alpha image must be 8 bit greyscale.\n",
                  pszAlphaPath);
        return E_NOTIMPL;
    }
    // The merge loop relies on this: the decoded colour picture can only have 1 or 3 bytes per
    // pixel.
    if (colourHeader.nBitCount != 8 && colourHeader.nBitCount != 24) {
        LOG_Write(LOG_LEVEL_BAD_INPUT,
                  "CMyImage::LoadBmp(%s, %s): Bitmap of unsupported color depth combo (%d and %d bpp)\n",
                  pszPath, pszAlphaPath, colourHeader.nBitCount, alphaHeader.nBitCount);
        return E_NOTIMPL;
    }
    CMyImage colour, alpha;
    HRESULT hr = colour.DecodeBmp(colourBytes.data(), colourBytes.size(), pszPath);
    if (SUCCEEDED(hr)) hr = alpha.DecodeBmp(alphaBytes.data(), alphaBytes.size(), pszAlphaPath);
    if (FAILED(hr)) return hr;
    // One x and y walk both pictures, so a smaller alpha picture would be read past its end.
    if (alpha.GetWidth() != colour.GetWidth() || alpha.GetHeight() != colour.GetHeight()) {
        LOG_Write(LOG_LEVEL_BAD_INPUT, "CMyImage::LoadBmp(%s, %s): alpha bitmap is %d x %d, colour bitmap %d x %d\n",
                  pszPath, pszAlphaPath, alpha.GetWidth(), alpha.GetHeight(), colour.GetWidth(), colour.GetHeight());
        return E_FAIL;
    }
    const bool bPalette = colour.GetFormat() == IMAGE_FORMAT_PAL8;
    const int nWidth = colour.GetWidth(), nHeight = colour.GetHeight();
    // Index plus alpha, or blue, green, red plus alpha. These rows are packed without padding,
    // unlike the decoded ones.
    const int nBytes = bPalette ? 2 : 4;
    CMyImage image;
    if (FAILED(image.Create(nHeight, nWidth, nWidth * nBytes, bPalette ? IMAGE_FORMAT_PAL8_ALPHA : IMAGE_FORMAT_BGRA32)))
        return E_FAIL;
    for (int y = 0; y < nHeight; ++y) {
        // DecodeBmp has put both pictures top row first, so a bottom-up colour file and a top-down
        // alpha file still line up.
        const uint8_t* pColour = colour.GetRow(y);
        const uint8_t* pAlpha = alpha.GetRow(y);
        uint8_t* pOut = image.GetRow(y);
        for (int x = 0; x < nWidth; ++x, pOut += nBytes) {
            if (bPalette) {
                pOut[0] = pColour[x];
            } else {
                std::memcpy(pOut, pColour + x * 3, 3);
            }
            // Alpha is the last byte of the pixel, at offset 1 or 3. The raw index from the alpha
            // file is used; its palette is not consulted.
            pOut[nBytes - 1] = pAlpha[x];
        }
    }
    // DecodeBmp sets 256 entries for every 8 bit picture, so the fixed count holds for short file
    // palettes too.
    if (bPalette) image.SetOwnedPalette(colour.GetPalette(), 256);
    *this = std::move(image);
    return S_OK;
}
