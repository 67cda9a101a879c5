// CGameFont: one bitmap font (glyph picture plus ".luf" look-up file), measuring and wrapping text.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "DataStructures/UIntMap.h"
#include "Math/Rect.h"
#include "Math/Size2i.h"
#include "Platform/Status.h"

class CMyImage;

// One line of the look-up file: the glyph's size and its place in the picture.
struct SGlyph {
    uint16_t nWidth = 0;
    uint16_t nHeight = 0;
    uint16_t nX = 0;
    uint16_t nY = 0;
};

class CGameFont {
public:
    CGameFont();
    virtual ~CGameFont();

    CGameFont(const CGameFont&) = delete;
    CGameFont& operator=(const CGameFont&) = delete;

    // Reads the look-up file, then the picture, whose pixel (0, 0) becomes its colour key. A missing
    // or broken look-up file, or one without a glyph line, leaves the font without glyphs (it then
    // measures and draws nothing); a missing picture leaves the glyphs for measuring but nothing to
    // draw. S_OK only when both loaded; every failure is logged with the file's path.
    HRESULT Load(int nFontID, const char* pszPicturePath, const char* pszLookupPath);
    void Unload();

    int GetFontID() const { return m_nFontID; }
    // The glyph picture; empty (no pixels) when it could not be loaded.
    CMyImage* GetPicture() { return m_pPicture.get(); }
    const CMyImage* GetPicture() const { return m_pPicture.get(); }
    int GetGlyphCount() const { return static_cast<int>(m_glyphs.size()); }

    // A character the font lacks is logged and replaced by the space; a font without a space gives
    // an empty glyph of width 0.
    const SGlyph& GetGlyph(char16_t ch) const;
    // The glyph's rectangle in the picture: left x + 1, top y, width and height of the glyph.
    CRect GetGlyphRect(char16_t ch) const;
    unsigned GetLineHeight() const { return m_nLineHeight; }

    // Mode 1: the widest line; mode 0: the last line that holds characters; other modes: width 0.
    // The height is the line height times (line feeds + 1). Returns the size it stores.
    CSize2i MeasureText(CSize2i& size, const char16_t* pszText, int nMode) const;

    // Copies pszSource into pDest (nDestLength + 1 units, always zero-terminated, at most nDestLength
    // written), turning spaces and line ends into line feeds where the next word would pass
    // nMaxWidth (0: no limit). Wide characters (U+25A0 and above) may break before any of them, which
    // inserts a unit: the result can be up to twice as long as the source, see GetWrapLength.
    void WrapText(const char16_t* pszSource, char16_t* pDest, int nDestLength, int nMaxWidth) const;
    // The same into a string sized for every break the wrap can insert.
    std::u16string WrapText(const char16_t* pszSource, int nMaxWidth) const;
    // Units that the wrap of a text of nSourceLength units can need (the zero not counted).
    static int GetWrapLength(int nSourceLength);

private:
    bool ReadLookupFile(const char* pszLookupPath);
    bool ParseLookupText(const std::vector<char>& text, const char* pszLookupPath);
    bool CheckGlyphsInPicture(const char* pszLookupPath) const;
    int WordWidth(const char16_t* pszWord) const;
    int CharWidth(char16_t ch) const { return GetGlyph(ch).nWidth; }
    // Fills m_directIndex from m_charMap.
    void IndexDirectCodes();

    std::unique_ptr<CMyImage> m_pPicture;
    int m_nFontID = -1;
    CUIntMap m_charMap;
    // The glyph index of each code below DIRECT_CODES (-1: none), so that text looks its characters up
    // without a walk of the map; empty without glyphs.
    std::vector<int32_t> m_directIndex;
    std::vector<SGlyph> m_glyphs;
    unsigned m_nLineHeight = 0;
};
