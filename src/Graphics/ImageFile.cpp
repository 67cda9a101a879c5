// CMyImage files: the loader that picks BMP, MIF or JPEG by extension, the MIF record and Save.
#include <algorithm>
#include <cctype>
#include <new>
#include <string>

#include "Graphics/Image.h"
#include "Graphics/ImageIo.h"
#include "System/File.h"
#include "System/Log.h"

namespace ImageIo {

// The output is emptied before anything can fail, so each failure leaves it empty. An empty file
// is no failure: it gives Ok and an empty vector.
ReadResult ReadWholeFile(const char* pszPath, std::vector<uint8_t>& out)
{
    out.clear();
    CFile file;
    if (!pszPath || !file.Open(pszPath, "rb")) return ReadResult::NotOpened;
    const unsigned nSize = file.GetSize();
    // Checked before the resize, so that an oversized file costs no allocation.
    if (nSize > MAX_FILE_BYTES) return ReadResult::TooLarge;
    out.resize(nSize);
    if (nSize > 0 && !file.Read(out.data(), nSize)) {
        out.clear();
        return ReadResult::ReadFailed;
    }
    return ReadResult::Ok;
}

// Tries a real open for reading, so a file that exists but cannot be read counts as absent. A null
// path gives false.
bool CanOpen(const char* pszPath)
{
    CFile file;
    return pszPath && file.Open(pszPath, "rb");
}

void LogReadFailure(const char* pszPath, ReadResult result)
{
    if (result == ReadResult::TooLarge)
        LOG_Write(LOG_LEVEL_BAD_INPUT, "CMyImage::Load(%s) failed: file larger than %u bytes.\n", pszPath,
                  MAX_FILE_BYTES);
    else
        LOG_Write(LOG_LEVEL_BAD_INPUT, "CMyImage::Load(%s) failed: file could not be read.\n", pszPath);
}

} // namespace ImageIo

namespace {

// The last three characters in lower case ("" for a shorter path).
std::string Extension(const std::string& path)
{
    // No dot is looked for: "a.jpeg" gives "peg". Without this test the subtraction below would
    // wrap around for a path shorter than three characters.
    if (path.size() < 3) return std::string();
    std::string ext = path.substr(path.size() - 3);
    // The lambda takes unsigned char because tolower is undefined for negative values, which a
    // plain char above 127 may have.
    std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    return ext;
}

bool IsKnownFormat(int nFormat)
{
    return nFormat == IMAGE_FORMAT_PAL8 || nFormat == IMAGE_FORMAT_PAL8_ALPHA || nFormat == IMAGE_FORMAT_RGB565 ||
           nFormat == IMAGE_FORMAT_RGB555 || nFormat == IMAGE_FORMAT_BGR24 || nFormat == IMAGE_FORMAT_BGRA32;
}

bool FailMif(const char* pszWhy)
{
    LOG_Write(LOG_LEVEL_BAD_INPUT, "CMyImage::ReadMif: %s\n", pszWhy);
    return false;
}

} // namespace

// The old picture is dropped first, so it is gone even when the load fails or the path is null.
HRESULT CMyImage::LoadBmp(const char* pszPath)
{
    Destroy();
    if (!pszPath) return E_INVALIDARG;
    LOG_Write(LOG_LEVEL_TRACE, "Entering CMyImage::LoadBmp(%s)\n", pszPath);
    const std::string path(pszPath);
    const std::string ext = Extension(path);
    if (ext == "bmp") {
        if (ImageIo::CanOpen(pszPath)) return LoadBitmapFile(pszPath);
        // The stem keeps its dot: "art/a.bmp" gives "art/a.", then "art/a.mif" and, failing that,
        // "art/a.jpg". The nested call goes one level deep only, since neither ending leads back
        // into this branch.
        const std::string stem = path.substr(0, path.size() - 3);
        for (const char* pszOther : {"mif", "jpg"}) {
            const std::string other = stem + pszOther;
            if (ImageIo::CanOpen(other.c_str())) return LoadBmp(other.c_str());
        }
        LOG_Write(LOG_LEVEL_BAD_INPUT, "CMyImage::Load(%s) failed: Could not open file.\n", pszPath);
        return E_FAIL;
    }
    if (ext == "jpg") return LoadJpg(pszPath);
    if (ext == "mif") return LoadMifFile(pszPath);
    return LoadBitmapFile(pszPath);
}

HRESULT CMyImage::LoadMifFile(const char* pszPath)
{
    CFile file;
    if (!file.Open(pszPath, "rb")) {
        LOG_Write(LOG_LEVEL_BAD_INPUT, "CMyImage::Load(%s) failed: Could not open file.\n", pszPath);
        return E_FAIL;
    }
    if (!ReadMif(file)) {
        LOG_Write(LOG_LEVEL_BAD_INPUT, "CMyImage::LoadBmp(%s): not a valid MIF picture\n", pszPath);
        return E_FAIL;
    }
    return S_OK;
}

// Reads the fields in the order WriteMif writes them, so the two must change together. The record
// is built in a local picture and moved into this one after the last check; a failure on the way
// leaves this one as Destroy left it.
bool CMyImage::ReadMif(CFile& file)
{
    Destroy();
    int32_t nVersion = 0;
    if (!file.ReadValue(nVersion)) return FailMif("record cut short");
    if (nVersion != 1) {
        LOG_Write(LOG_LEVEL_BAD_INPUT, "CMyImage::ReadMif: unsupported version %d\n", nVersion);
        return false;
    }
    uint8_t nOwnsPalette = 0, nUseKey = 0;
    int32_t nWidth = 0, nHeight = 0, nFormat = 0, nPitch = 0, nDataSize = 0;
    uint32_t nKey = 0;
    // The results of these reads are not looked at one by one; file.Ok() answers for them below,
    // before the values are used.
    file.ReadValue(nOwnsPalette);
    file.ReadValue(nWidth);
    file.ReadValue(nHeight);
    file.ReadValue(nFormat);
    file.ReadValue(nKey);
    file.ReadValue(nPitch);
    file.ReadValue(nUseKey);
    int nEntries = 0;
    if (!file.ReadCount(nEntries, 4)) return FailMif("bad palette entry count");
    if (nEntries > 256) return FailMif("palette of more than 256 entries");
    std::vector<uint32_t> palette(static_cast<size_t>(nEntries));
    if (nEntries > 0) file.Read(palette.data(), unsigned(nEntries) * 4);
    file.ReadValue(nDataSize);
    if (!file.Ok()) return FailMif("record cut short");
    // Must come before the format and size checks: WriteMif stores data size 0 for an empty
    // picture, whose other fields need not pass them.
    if (nDataSize == 0) return true; // a picture without pixels
    if (!IsKnownFormat(nFormat)) return FailMif("unknown pixel format");
    const int nBytes = GetBPPForImageFormat(nFormat) / 8;
    if (nWidth <= 0 || nHeight <= 0 || nWidth > IMAGE_MAX_SIDE || nHeight > IMAGE_MAX_SIDE)
        return FailMif("bad picture size");
    // A row may be padded but not shorter than its pixels: 10 pixels of 3 bytes need a pitch of at
    // least 30, and 32 passes.
    if (nPitch < nWidth * nBytes || nPitch > IMAGE_MAX_SIDE * 4 + 3) return FailMif("bad pitch");
    // Multiplied in 64 bits so that the product cannot overflow: height 20 and pitch 32 ask for
    // exactly 640. A negative data size fails here too, which the unsigned casts below rely on.
    if (int64_t(nHeight) * nPitch != nDataSize) return FailMif("data size is not height x pitch");
    // Compared before Create, so that a short file is refused before memory is taken for its
    // pixels.
    if (unsigned(nDataSize) > file.GetBytesLeft()) return FailMif("pixel data cut short");

    CMyImage image;
    if (FAILED(image.Create(nHeight, nWidth, nPitch, nFormat))) return FailMif("bad picture size");
    if (!file.Read(image.GetPixels(), unsigned(nDataSize))) return FailMif("pixel data cut short");
    if (nEntries > 0) image.SetOwnedPalette(palette.data(), nEntries);
    image.SetColourKey(nKey, nUseKey != 0);
    *this = std::move(image);
    return true;
}

bool CMyImage::WriteMif(CFile& file) const
{
    // A palette is written whole, so a non-null m_pPalette must point at 256 entries.
    const int32_t nEntries = m_pPalette ? 256 : 0;
    const int32_t nDataSize = IsEmpty() ? 0 : int32_t(m_pixels.size());
    file.WriteValue(int32_t(1));
    file.WriteValue(uint8_t(m_bOwnsPalette ? 1 : 0));
    file.WriteValue(int32_t(m_nWidth));
    file.WriteValue(int32_t(m_nHeight));
    file.WriteValue(int32_t(m_nFormat));
    file.WriteValue(m_nColourKey);
    file.WriteValue(int32_t(m_nPitch));
    file.WriteValue(uint8_t(m_bUseColourKey ? 1 : 0));
    file.WriteValue(nEntries);
    if (nEntries > 0) file.Write(m_pPalette, 256 * 4);
    file.WriteValue(nDataSize);
    if (nDataSize > 0) file.Write(m_pixels.data(), unsigned(nDataSize));
    // Stands for the unchecked writes above.
    return file.Ok();
}

HRESULT CMyImage::Save(const char* pszPath) const
{
    if (!pszPath) return E_INVALIDARG;
    // Extension gives lower case, so "A.MIF" is written as MIF too. Other endings, "jpg" among
    // them, get bitmap bytes.
    return Extension(pszPath) == "mif" ? SaveMif(pszPath) : SaveBmp(pszPath);
}

HRESULT CMyImage::SaveMif(const char* pszPath) const
{
    CFile file;
    if (!file.Open(pszPath, "wb")) {
        LOG_Write(LOG_LEVEL_ERROR, "CMyImage::Save(%s) failed: Could not create file.\n", pszPath);
        return E_FAIL;
    }
    const bool bWritten = WriteMif(file);
    // Close stands first so that it runs even after a failed write. Its result counts because
    // buffered bytes may reach the disk only then.
    if (!file.Close() || !bWritten) {
        LOG_Write(LOG_LEVEL_ERROR, "CMyImage::Save(%s) failed: Could not write file.\n", pszPath);
        return E_FAIL;
    }
    return S_OK;
}

HRESULT CMyImage::SaveBmp(const char* pszPath) const
{
    std::vector<uint8_t> bytes;
    // Encoded before the file is opened, since "wb" empties an existing file: a picture that
    // cannot be encoded leaves that file as it was.
    const HRESULT hr = EncodeBmp(bytes);
    if (FAILED(hr)) {
        LOG_Write(LOG_LEVEL_ERROR, "CMyImage::Save(%s) failed: picture has no pixels.\n", pszPath);
        return hr;
    }
    CFile file;
    if (!file.Open(pszPath, "wb")) {
        LOG_Write(LOG_LEVEL_ERROR, "CMyImage::Load(%s) failed: Could not open file.\n", pszPath);
        return E_INVALIDARG;
    }
    const bool bWritten = file.Write(bytes.data(), unsigned(bytes.size()));
    if (!file.Close() || !bWritten) {
        LOG_Write(LOG_LEVEL_ERROR, "CMyImage::Save(%s) failed: Could not write file.\n", pszPath);
        return E_FAIL;
    }
    return S_OK;
}
