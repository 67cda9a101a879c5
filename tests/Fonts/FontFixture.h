// Small hand-made fonts for the font tests: a look-up file and a 24-bit glyph picture.
#pragma once

#include <cstdint>
#include <fstream>
#include <string>
#include <vector>

#include "Graphics/Image.h"
#include "Platform/TempFolder.h"

struct STestGlyph {
    char16_t nCode;
    int nWidth;
    int nHeight;
};

// Glyphs of the tests: A 7, B 8, C 9 wide, letters a and b 5, W 10, space 3, two wide characters
// (U+4E00, U+4E01) 10 wide; C is 10 tall, the others 12.
inline std::vector<STestGlyph> TestGlyphs()
{
    return {{u' ', 3, 12}, {u'A', 7, 12}, {u'B', 8, 12}, {u'C', 9, 10}, {u'a', 5, 12},
            {u'b', 5, 12}, {u'W', 10, 12}, {0x4E00, 10, 12}, {0x4E01, 10, 12}};
}

constexpr uint32_t TEST_KEY_COLOUR = 0x00FF00FF;

// Look-up text for glyphs placed side by side, each after one blank column, all in row 0.
inline std::string LookupText(const std::vector<STestGlyph>& glyphs)
{
    std::string text = "code x y width height a b\n";
    int x = 0;
    for (const STestGlyph& glyph : glyphs) {
        text += std::to_string(unsigned(glyph.nCode)) + " " + std::to_string(x) + " 0 " +
                std::to_string(glyph.nWidth) + " " + std::to_string(glyph.nHeight) + " 0 0\n";
        x += glyph.nWidth + 1;
    }
    return text;
}

inline int PictureWidth(const std::vector<STestGlyph>& glyphs)
{
    int nWidth = 0;
    for (const STestGlyph& glyph : glyphs) nWidth += glyph.nWidth + 1;
    return nWidth;
}

inline void WriteTextFile(const std::string& path, const std::string& text)
{
    std::ofstream(path, std::ios::binary) << text;
}

// A 24-bit picture whose pixel (0, 0) holds the key colour.
inline bool WriteGlyphPicture(const std::string& path, int nWidth, int nHeight)
{
    CMyImage picture;
    if (FAILED(picture.Create(nHeight, nWidth, (nWidth * 3 + 3) / 4 * 4, IMAGE_FORMAT_BGR24))) return false;
    for (int y = 0; y < nHeight; ++y)
        for (int x = 1; x < nWidth; ++x) picture.SetPixel(x, y, 0x00FFFFFF);
    picture.SetPixel(0, 0, TEST_KEY_COLOUR);
    return SUCCEEDED(picture.Save(path.c_str()));
}

// Writes the test font ("font.bmp", "font.luf") into the folder.
inline bool WriteTestFont(const CTempFolder& folder, const std::vector<STestGlyph>& glyphs = TestGlyphs())
{
    WriteTextFile(folder / "font.luf", LookupText(glyphs));
    return WriteGlyphPicture(folder / "font.bmp", PictureWidth(glyphs), 12);
}
