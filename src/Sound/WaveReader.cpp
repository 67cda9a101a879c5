// The RIFF WAVE reader: "RIFF" "WAVE", a "fmt " chunk and a "data" chunk, every size checked.
#include "Sound/WaveReader.h"

#include <algorithm>
#include <cstdio>

#include "System/Log.h"

namespace {

// Reads a RIFF WAVE stream through CFile, from disk or from a block of memory. Both open methods
// end in Start, which walks the chunks once for the format and once more for the samples, and
// closes the reader if either step fails. A successful open leaves the file standing at the first
// sample; Read then hands out bytes while m_nDataLeft counts down, and Rewind restores both. The
// reason for a malformed file outlives the close in m_lastError.
constexpr uint32_t FourCC(char a, char b, char c, char d)
{
    return uint32_t(uint8_t(a)) | uint32_t(uint8_t(b)) << 8 | uint32_t(uint8_t(c)) << 16 | uint32_t(uint8_t(d)) << 24;
}

// The first character sits in the lowest byte: 0x52, 0x49, 0x46, 0x46 for "RIFF" make 0x46464952,
// the four file bytes taken as a little-endian number.
constexpr uint32_t ID_RIFF = FourCC('R', 'I', 'F', 'F');
constexpr uint32_t ID_WAVE = FourCC('W', 'A', 'V', 'E');
constexpr uint32_t ID_FMT = FourCC('f', 'm', 't', ' ');
constexpr uint32_t ID_DATA = FourCC('d', 'a', 't', 'a');

constexpr uint32_t CHUNK_HEADER_BYTES = 8;
constexpr uint32_t RIFF_HEADER_BYTES = 12;
constexpr uint32_t PCM_FORMAT_BYTES = 16;
constexpr uint32_t EXTENDED_FORMAT_BYTES = 18;

// A chunk id for a log line, with anything unprintable as '?'.
std::string IdText(uint32_t nId)
{
    std::string text;
    for (int i = 0; i < 4; ++i) {
        const char c = static_cast<char>((nId >> (8 * i)) & 0xFF);
        text += (c >= 0x20 && c < 0x7F) ? c : '?';
    }
    return text;
}

}  // namespace

CWaveReader::~CWaveReader()
{
    Close();
}

HRESULT CWaveReader::Open(const char* pszFileName)
{
    Close();
    m_lastError.clear();
    if (pszFileName == nullptr) return E_INVALIDARG;
    m_name = pszFileName;
    if (!m_file.Open(pszFileName, "rb")) return E_FAIL;
    return Start();
}

// CFile keeps the pointer and copies nothing, so the block must stay valid until Close. Null with
// zero bytes passes here and fails later as shorter than a RIFF header.
HRESULT CWaveReader::OpenMemory(const void* pData, size_t nBytes, const char* pszName)
{
    Close();
    m_lastError.clear();
    if (pData == nullptr && nBytes > 0) return E_INVALIDARG;
    m_name = pszName ? pszName : "";
    if (!m_file.OpenMemory(pData, nBytes)) return E_FAIL;
    m_bMemory = true;
    return Start();
}

HRESULT CWaveReader::Start()
{
    HRESULT hr = ReadFormat();
    if (SUCCEEDED(hr)) hr = Rewind();
    if (FAILED(hr)) {
        Close();
        return hr;
    }
    // Set last, so GetSize stays 0 unless both the format and the samples were found.
    m_nDataSize = m_current.nSize;
    return S_OK;
}

void CWaveReader::Close()
{
    if (m_file.IsOpen()) m_file.Close();
    m_pFormat.reset();
    m_riff = SChunk();
    m_current = SChunk();
    m_nDataSize = 0;
    m_nDataLeft = 0;
    m_bMemory = false;
}

HRESULT CWaveReader::Fail(const char* pszWhy)
{
    m_lastError = pszWhy;
    LOG_Write(LOG_LEVEL_BAD_INPUT, "CWaveReader::Open(%s): %s\n", m_name.c_str(), pszWhy);
    return E_FAIL;
}

// For failures after m_pFormat is set: a rejected format must not remain visible through GetFormat
// when ReadFormat is called directly.
HRESULT CWaveReader::FailFormat(const char* pszWhy)
{
    m_pFormat.reset();
    return Fail(pszWhy);
}

HRESULT CWaveReader::ReadFormat()
{
    if (!m_file.IsOpen()) return E_FAIL;
    m_pFormat.reset();
    const uint32_t nFileSize = m_file.GetSize();
    uint32_t nId = 0;
    uint32_t nSize = 0;
    uint32_t nForm = 0;
    m_file.Seek(0);
    if (nFileSize < RIFF_HEADER_BYTES || !m_file.ReadValue(nId) || !m_file.ReadValue(nSize) || !m_file.ReadValue(nForm))
        return Fail("shorter than a RIFF header");
    if (nId != ID_RIFF || nForm != ID_WAVE) return Fail("not a RIFF WAVE file");
    // The RIFF size leaves out its own 8-byte header but counts the 4-byte form type, so a 44-byte
    // file allows 4 to 36. The 12-byte minimum above keeps the subtraction from wrapping.
    if (nSize < 4 || nSize > nFileSize - CHUNK_HEADER_BYTES) {
        char why[128];
        std::snprintf(why, sizeof why, "RIFF chunk size %u does not fit in the file of %u bytes", nSize, nFileSize);
        return Fail(why);
    }
    m_riff = SChunk{nId, nSize, CHUNK_HEADER_BYTES};
    SChunk chunk;
    bool bMissing = false;
    // FindChunk has already reported a broken chunk; a missing one still needs its reason set.
    if (!FindChunk(ID_FMT, chunk, bMissing)) return bMissing ? Fail("no \"fmt \" chunk") : E_FAIL;
    if (chunk.nSize < PCM_FORMAT_BYTES) {
        char why[64];
        std::snprintf(why, sizeof why, "\"fmt \" chunk of %u bytes, fewer than 16", chunk.nSize);
        return Fail(why);
    }
    m_current = chunk;
    const HRESULT hr = ReadFormatFields(chunk);
    return FAILED(hr) ? hr : CheckFormat();
}

// The fields are read without single checks and Ok() is asked once at the end. They gather in a
// local object, so m_pFormat receives a completely read format or nothing.
HRESULT CWaveReader::ReadFormatFields(const SChunk& chunk)
{
    auto pFormat = std::make_unique<SWaveFormat>();
    m_file.Seek(chunk.nDataOffset);
    m_file.ReadValue(pFormat->wFormatTag);
    m_file.ReadValue(pFormat->nChannels);
    m_file.ReadValue(pFormat->nSamplesPerSec);
    m_file.ReadValue(pFormat->nAvgBytesPerSec);
    m_file.ReadValue(pFormat->nBlockAlign);
    m_file.ReadValue(pFormat->wBitsPerSample);
    // Other formats than PCM carry a count of further bytes; an old 16-byte chunk has none.
    if (pFormat->wFormatTag != WAVE_FORMAT_PCM && chunk.nSize >= EXTENDED_FORMAT_BYTES) {
        m_file.ReadValue(pFormat->cbSize);
        // The chunk has at least 18 bytes here, so the difference cannot wrap: a 40-byte chunk
        // leaves room for 22.
        if (pFormat->cbSize > chunk.nSize - EXTENDED_FORMAT_BYTES) {
            char why[96];
            std::snprintf(why, sizeof why, "format extra size %u does not fit in a \"fmt \" chunk of %u bytes",
                          pFormat->cbSize, chunk.nSize);
            return Fail(why);
        }
        pFormat->extra.resize(pFormat->cbSize);
        if (pFormat->cbSize > 0) m_file.Read(pFormat->extra.data(), pFormat->cbSize);
    }
    if (!m_file.Ok()) return Fail("the \"fmt \" chunk could not be read");
    m_pFormat = std::move(pFormat);
    return S_OK;
}

HRESULT CWaveReader::CheckFormat()
{
    const SWaveFormat& format = *m_pFormat;
    const bool bPcm = format.wFormatTag == WAVE_FORMAT_PCM || format.wFormatTag == WAVE_FORMAT_EXTENSIBLE;
    char why[128];
    if (format.nChannels == 0) return FailFormat("zero channels");
    if (format.nSamplesPerSec == 0) return FailFormat("sample rate 0");
    if (bPcm && format.wBitsPerSample == 0) return FailFormat("0 bits per sample");
    // Sample bits round up to whole bytes: 2 channels of 20 bits take 3 bytes each, so 6 per
    // block. For other formats the expected value is the stored one, and just the zero test
    // counts.
    const uint32_t nExpected = bPcm ? format.nChannels * ((format.wBitsPerSample + 7u) / 8u) : format.nBlockAlign;
    if (format.nBlockAlign == 0 || format.nBlockAlign != nExpected) {
        std::snprintf(why, sizeof why, "block alignment %u disagrees with %u channels of %u bits", format.nBlockAlign,
                      format.nChannels, format.wBitsPerSample);
        return FailFormat(why);
    }
    return S_OK;
}

bool CWaveReader::FindChunk(uint32_t nId, SChunk& chunk, bool& bMissing)
{
    bMissing = false;
    // Offsets are 64-bit here, so a size near 4 GB cannot wrap. The walk starts 4 bytes in, past
    // the form type.
    const uint64_t nEnd = uint64_t{m_riff.nDataOffset} + m_riff.nSize;
    uint64_t nPos = uint64_t{m_riff.nDataOffset} + 4;
    while (nPos + CHUNK_HEADER_BYTES <= nEnd) {
        uint32_t nChunkId = 0;
        uint32_t nSize = 0;
        m_file.Seek(static_cast<unsigned>(nPos));
        if (!m_file.ReadValue(nChunkId) || !m_file.ReadValue(nSize)) {
            Fail("a chunk header could not be read");
            return false;
        }
        // A chunk at 12 has its data at 20; 5 bytes there put the next chunk at 26, past one
        // padding byte. The loop condition keeps nData at or below nEnd, so the difference below
        // cannot wrap.
        const uint64_t nData = nPos + CHUNK_HEADER_BYTES;
        if (nSize > nEnd - nData) {
            char why[128];
            std::snprintf(why, sizeof why, "\"%s\" chunk of %u bytes at offset %u runs past the end of the RIFF chunk",
                          IdText(nChunkId).c_str(), nSize, static_cast<unsigned>(nPos));
            Fail(why);
            return false;
        }
        if (nChunkId == nId) {
            chunk = SChunk{nChunkId, nSize, static_cast<uint32_t>(nData)};
            return true;
        }
        // Chunks start on even offsets.
        nPos = nData + nSize + (nSize & 1);
    }
    bMissing = true;
    return false;
}

HRESULT CWaveReader::Rewind()
{
    // m_riff gets its id once ReadFormat has accepted the header, so a rewind before that is
    // refused.
    if (!m_file.IsOpen() || m_riff.nId != ID_RIFF) return E_FAIL;
    SChunk chunk;
    bool bMissing = false;
    if (!FindChunk(ID_DATA, chunk, bMissing)) return bMissing ? Fail("no \"data\" chunk") : E_FAIL;
    m_current = chunk;
    m_file.Seek(chunk.nDataOffset);
    m_nDataLeft = chunk.nSize;
    return S_OK;
}

HRESULT CWaveReader::Read(void* pBuffer, unsigned nBytes, unsigned* pnRead)
{
    if (pBuffer == nullptr || pnRead == nullptr) return E_INVALIDARG;
    *pnRead = 0;
    if (!m_file.IsOpen()) return E_FAIL;
    // Stops at the end of the data chunk, so chunks behind it are not handed out as samples. With
    // 10 bytes left a request for 16 yields 10, and the next one succeeds with 0.
    const unsigned nCount = std::min(nBytes, m_nDataLeft);
    if (nCount > 0 && !m_file.Read(pBuffer, nCount)) return E_FAIL;
    m_nDataLeft -= nCount;
    *pnRead = nCount;
    return S_OK;
}
