// CGameFont: loading the look-up file and glyph picture, glyph look-up, measuring and wrapping.
#include "Fonts/GameFont.h"

#include <algorithm>
#include <climits>
#include <cstring>

#include "Graphics/Image.h"
#include "System/File.h"
#include "System/Log.h"

namespace {

// Look-up files hold one short line per glyph; anything near this size is not a look-up file.
constexpr unsigned MAX_LOOKUP_FILE_BYTES = 8u * 1024u * 1024u;
constexpr size_t MAX_LINE_LENGTH = 1023;
constexpr int LOOKUP_FIELD_COUNT = 7;
constexpr int USED_FIELD_COUNT = 5;
constexpr char16_t FIRST_WIDE_CHAR = 0x25A0;
// Codes looked up through the table of CGameFont::m_directIndex (all of Latin, Greek and Cyrillic).
constexpr uint32_t DIRECT_CODES = 0x800;

const SGlyph s_emptyGlyph{};

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\v' || c == '\f'; }

bool IsLineBreak(char16_t c) { return c == u'\r' || c == u'\n'; }
bool IsSeparator(char16_t c) { return c == u'\r' || c == u'\n' || c == u' '; }

// Reads the fields of one glyph line. The five used fields must be decimal numbers that fit 16 bits;
// the two trailing ones are read and not used, so any integer is accepted there.
bool ParseGlyphFields(const char* pLine, size_t nLength, uint32_t fields[LOOKUP_FIELD_COUNT])
{
    size_t i = 0;
    for (int nField = 0; nField < LOOKUP_FIELD_COUNT; ++nField) {
        while (i < nLength && IsBlank(pLine[i])) ++i;
        const bool bUsed = nField < USED_FIELD_COUNT;
        if (!bUsed && i < nLength && (pLine[i] == '-' || pLine[i] == '+')) ++i;
        const size_t nStart = i;
        uint64_t nValue = 0;
        while (i < nLength && pLine[i] >= '0' && pLine[i] <= '9') {
            nValue = std::min<uint64_t>(nValue * 10 + static_cast<uint64_t>(pLine[i] - '0'), 1u << 31);
            ++i;
        }
        if (i == nStart) return false;
        if (i < nLength && !IsBlank(pLine[i])) return false;
        if (bUsed && nValue > 0xFFFF) return false;
        fields[nField] = static_cast<uint32_t>(nValue);
    }
    return true;
}

bool IsBlankLine(const char* pLine, size_t nLength)
{
    return std::all_of(pLine, pLine + nLength, IsBlank);
}

// Writes at most nCapacity units into pDest; further units are dropped.
struct SWrapOutput {
    char16_t* pDest;
    int nCapacity;
    int nCount = 0;
    void Put(char16_t c)
    {
        if (nCount < nCapacity) pDest[nCount++] = c;
    }
};

} // namespace

CGameFont::CGameFont() = default;

CGameFont::~CGameFont()
{
    Unload();
}

HRESULT CGameFont::Load(int nFontID, const char* pszPicturePath, const char* pszLookupPath)
{
    Unload();
    m_nFontID = nFontID;
    m_nLineHeight = 0;
    const bool bGlyphsRead = ReadLookupFile(pszLookupPath);

    m_pPicture = std::make_unique<CMyImage>();
    const HRESULT hrPicture = m_pPicture->LoadBmp(pszPicturePath);
    const bool bPicture = SUCCEEDED(hrPicture) && m_pPicture->GetWidth() > 0 && m_pPicture->GetHeight() > 0;
    if (!bPicture) {
        LOG_Write(LOG_LEVEL_BAD_INPUT, "CGameFont::Load - font %d: glyph picture %s could not be loaded\n", nFontID,
                  pszPicturePath ? pszPicturePath : "");
        m_pPicture->Destroy();
        return bGlyphsRead ? (FAILED(hrPicture) ? hrPicture : E_FAIL) : E_FAIL;
    }
    m_pPicture->SetColourKey(m_pPicture->GetRawPixel(0, 0), true);

    if (bGlyphsRead && !CheckGlyphsInPicture(pszLookupPath)) {
        m_glyphs.clear();
        m_charMap.Clear();
        m_directIndex.clear();
        m_nLineHeight = 0;
        return E_FAIL;
    }
    return bGlyphsRead ? S_OK : E_FAIL;
}

void CGameFont::Unload()
{
    m_pPicture.reset();
    m_charMap.Clear();
    m_directIndex.clear();
    m_nFontID = -1;
    m_glyphs.clear();
    m_nLineHeight = 0;
}

bool CGameFont::ReadLookupFile(const char* pszLookupPath)
{
    CFile file;
    if (!file.Open(pszLookupPath, "rb")) {
        LOG_Write(LOG_LEVEL_BAD_INPUT, "CGameFont::Load - Error opening look up file %s\n", pszLookupPath);
        return false;
    }
    const unsigned nSize = file.GetSize();
    if (nSize > MAX_LOOKUP_FILE_BYTES) {
        LOG_Write(LOG_LEVEL_BAD_INPUT, "CGameFont::Load - look up file %s: %u bytes is too large\n",
                  pszLookupPath, nSize);
        return false;
    }
    std::vector<char> text(nSize);
    if (nSize > 0 && !file.Read(text.data(), nSize)) {
        LOG_Write(LOG_LEVEL_BAD_INPUT, "CGameFont::Load - look up file %s could not be read\n", pszLookupPath);
        return false;
    }
    return ParseLookupText(text, pszLookupPath);
}

// The first line is a header; every other line describes one glyph. A broken line makes the whole
// file unusable: glyphs from it would point anywhere in the picture.
bool CGameFont::ParseLookupText(const std::vector<char>& text, const char* pszLookupPath)
{
    std::vector<SGlyph> glyphs;
    CUIntMap charMap;
    unsigned nLineHeight = 0;
    size_t nPos = 0;
    int nLine = 0;
    while (nPos < text.size()) {
        const auto itEnd = std::find(text.begin() + static_cast<std::ptrdiff_t>(nPos), text.end(), '\n');
        const size_t nEnd = static_cast<size_t>(itEnd - text.begin());
        const char* pLine = text.data() + nPos;
        const size_t nLength = nEnd - nPos;
        ++nLine;
        nPos = nEnd + 1;
        if (nLine == 1 || IsBlankLine(pLine, nLength)) continue;
        uint32_t fields[LOOKUP_FIELD_COUNT];
        if (nLength > MAX_LINE_LENGTH || !ParseGlyphFields(pLine, nLength, fields)) {
            LOG_Write(LOG_LEVEL_BAD_INPUT,
                      "CGameFont::Load - look up file %s, line %d: expected seven numbers (code, x, y, width, "
                      "height, two more) of at most 65535\n",
                      pszLookupPath, nLine);
            return false;
        }
        SGlyph glyph;
        glyph.nX = static_cast<uint16_t>(fields[1]);
        glyph.nY = static_cast<uint16_t>(fields[2]);
        glyph.nWidth = static_cast<uint16_t>(fields[3]);
        glyph.nHeight = static_cast<uint16_t>(fields[4]);
        charMap.Set(fields[0], static_cast<int>(glyphs.size()));
        glyphs.push_back(glyph);
        nLineHeight = std::max<unsigned>(nLineHeight, glyph.nHeight);
    }
    if (glyphs.empty()) {
        // A file cut inside its header line, or holding nothing else: the font would draw nothing.
        LOG_Write(LOG_LEVEL_BAD_INPUT, "CGameFont::Load - look up file %s holds no glyphs\n", pszLookupPath);
        return false;
    }
    m_glyphs = std::move(glyphs);
    m_charMap = charMap;
    IndexDirectCodes();
    m_nLineHeight = nLineHeight;
    return true;
}

void CGameFont::IndexDirectCodes()
{
    m_directIndex.assign(DIRECT_CODES, -1);
    for (const auto& [nCode, nIndex] : m_charMap)
        if (nCode < DIRECT_CODES) m_directIndex[nCode] = nIndex;
}

bool CGameFont::CheckGlyphsInPicture(const char* pszLookupPath) const
{
    const int nPictureWidth = m_pPicture->GetWidth();
    const int nPictureHeight = m_pPicture->GetHeight();
    for (size_t i = 0; i < m_glyphs.size(); ++i) {
        const SGlyph& glyph = m_glyphs[i];
        if (glyph.nX + 1 + glyph.nWidth > nPictureWidth || glyph.nY + glyph.nHeight > nPictureHeight) {
            LOG_Write(LOG_LEVEL_BAD_INPUT,
                      "CGameFont::Load - look up file %s, glyph %zu (x %u, y %u, width %u, height %u) lies outside "
                      "the %d x %d glyph picture\n",
                      pszLookupPath, i, glyph.nX, glyph.nY, glyph.nWidth, glyph.nHeight, nPictureWidth,
                      nPictureHeight);
            return false;
        }
    }
    return true;
}

const SGlyph& CGameFont::GetGlyph(char16_t ch) const
{
    int32_t nIndex = 0;
    if (ch < m_directIndex.size()) {
        nIndex = m_directIndex[ch];
        if (nIndex >= 0) return m_glyphs[static_cast<size_t>(nIndex)];
    } else if (m_charMap.Lookup(ch, nIndex)) {
        return m_glyphs[static_cast<size_t>(nIndex)];
    }
    LOG_Write(LOG_LEVEL_WARNING, "Character looked up not found! (char == %c)\n", ch < 0x100 ? ch : '?');
    if (m_charMap.Lookup(u' ', nIndex)) return m_glyphs[static_cast<size_t>(nIndex)];
    return s_emptyGlyph;
}

CRect CGameFont::GetGlyphRect(char16_t ch) const
{
    const SGlyph& glyph = GetGlyph(ch);
    const int nLeft = glyph.nX + 1;
    return CRect(nLeft, glyph.nY, nLeft + glyph.nWidth, glyph.nY + glyph.nHeight);
}

CSize2i CGameFont::MeasureText(CSize2i& size, const char16_t* pszText, int nMode) const
{
    int64_t nWidest = 0;
    int64_t nLast = 0;
    int64_t nRunning = 0;
    int64_t nLineFeeds = 0;
    for (const char16_t* p = pszText; p && *p; ++p) {
        if (IsLineBreak(*p)) {
            nRunning = 0;
            if (*p == u'\n') ++nLineFeeds;
            continue;
        }
        nRunning += CharWidth(*p);
        nWidest = std::max(nWidest, nRunning);
        nLast = nRunning;
    }
    int64_t nWidth = 0;
    if (nMode == 1) nWidth = nWidest;
    else if (nMode == 0) nWidth = nLast;
    const int64_t nHeight = static_cast<int64_t>(m_nLineHeight) * (nLineFeeds + 1);
    size.width = static_cast<int>(std::min<int64_t>(nWidth, INT_MAX));
    size.height = static_cast<int>(std::min<int64_t>(nHeight, INT_MAX));
    return size;
}

int CGameFont::WordWidth(const char16_t* pszWord) const
{
    int64_t nWidth = 0;
    for (const char16_t* p = pszWord; *p && !IsSeparator(*p); ++p) nWidth += CharWidth(*p);
    return static_cast<int>(std::min<int64_t>(nWidth, INT_MAX));
}

void CGameFont::WrapText(const char16_t* pszSource, char16_t* pDest, int nDestLength, int nMaxWidth) const
{
    if (!pDest || nDestLength < 0) return;
    std::fill(pDest, pDest + nDestLength + 1, u'\0');
    if (!pszSource) return;
    SWrapOutput out{pDest, nDestLength};
    const int64_t nLimit = nMaxWidth == 0 ? INT_MAX : nMaxWidth;
    // Width of the current line so far; a line that holds nothing yet never breaks, so no empty line is
    // made and a word wider than the line stands alone on its own.
    int64_t nRunning = 0;
    for (const char16_t* p = pszSource; *p && out.nCount < nDestLength; ++p) {
        const char16_t c = *p;
        if (c == u'\n') {
            out.Put(u'\n');
            nRunning = 0;
            continue;
        }
        if (c == u'\r') {
            // Dropped; a break may come in its place when the next word does not fit.
            if (nRunning > 0 && nRunning + WordWidth(p + 1) > nLimit) {
                out.Put(u'\n');
                nRunning = 0;
            }
            continue;
        }
        if (c == u' ') {
            // A run of spaces counts whole with the word after it: the line breaks in their place, and they go.
            const char16_t* pEnd = p;
            int64_t nSpaces = 0;
            while (*pEnd == u' ') nSpaces += CharWidth(*pEnd++);
            const bool bWordFollows = *pEnd && !IsLineBreak(*pEnd);
            if (nRunning > 0 && nRunning + nSpaces + (bWordFollows ? WordWidth(pEnd) : 0) > nLimit) {
                // Spaces at a line's end are not kept (they would only widen it).
                if (bWordFollows) out.Put(u'\n');
                nRunning = bWordFollows ? 0 : nRunning;
            } else {
                for (const char16_t* q = p; q != pEnd; ++q) out.Put(*q);
                nRunning += nSpaces;
            }
            p = pEnd - 1;
            continue;
        }
        const int nCharWidth = CharWidth(c);
        if (c >= FIRST_WIDE_CHAR && nMaxWidth > 0 && nRunning > 0 && nRunning + nCharWidth > nMaxWidth) {
            out.Put(u'\n');
            nRunning = 0;
        }
        out.Put(c);
        nRunning += nCharWidth;
    }
}

std::u16string CGameFont::WrapText(const char16_t* pszSource, int nMaxWidth) const
{
    const size_t nSourceLength = pszSource ? std::char_traits<char16_t>::length(pszSource) : 0;
    const int nLength = GetWrapLength(static_cast<int>(std::min<size_t>(nSourceLength, INT_MAX / 2)));
    std::u16string result(static_cast<size_t>(nLength) + 1, u'\0');
    WrapText(pszSource, result.data(), nLength, nMaxWidth);
    result.resize(std::char_traits<char16_t>::length(result.c_str()));
    return result;
}

int CGameFont::GetWrapLength(int nSourceLength)
{
    return nSourceLength <= 0 ? 0 : 2 * nSourceLength;
}
