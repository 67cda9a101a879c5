// Demo fonts: glyph pictures and ".luf" look-up files rendered from the DejaVu fonts with FreeType, and
// the words that the demo pictures carry, drawn into them with the same fonts.
#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "DataStructures/StrUtil.h"
#include "DemoData.h"
#include "Fonts/FontNames.h"
#include "Graphics/Image.h"
#include "System/File.h"

namespace {

// Renders each font style with FreeType into a glyph sheet and a text table of glyph positions,
// and separately draws centred, shadowed words into existing pictures. For the sheets, a font is
// rendered into per-character coverage cells, the cells are placed in rows, and the picture and
// the table are both written from that one placement. The glyph list and the placement list are
// matched by index, so neither may be reordered alone. The word drawing opens its own face for
// each call and blends straight into the picture, failing when the text does not fit its box.
const char* const DEJAVU_FOLDER = "/usr/share/fonts/truetype/dejavu/";
// The sheet's width is fixed; its height grows with the number of glyph rows.
constexpr int SHEET_WIDTH = 512;

struct SFontStyle {
    const char* pszFace;
    int nPixelSize;
    uint32_t nColour; // 0x00BBGGRR
};

// Red goes into the low byte: RGB(235, 225, 195) gives 0x00C3E1EB. The top byte stays 0, which
// WriteGlyphPicture needs because it ORs the alpha in there.
constexpr uint32_t RGB(uint32_t r, uint32_t g, uint32_t b) { return r | (g << 8) | (b << 16); }

const char* const SANS = "DejaVuSans.ttf";
const char* const SANS_BOLD = "DejaVuSans-Bold.ttf";
const char* const SERIF = "DejaVuSerif.ttf";
const char* const SERIF_BOLD = "DejaVuSerif-Bold.ttf";
const char* const SERIF_ITALIC = "DejaVuSerif-Italic.ttf";

const uint32_t PARCHMENT = RGB(235, 225, 195);
const uint32_t GOLD = RGB(205, 170, 90);
const uint32_t BRIGHT_GOLD = RGB(255, 235, 150);
const uint32_t GREY = RGB(128, 128, 128);
const uint32_t DARK = RGB(20, 20, 20);

// Face, size and colour by font id, as the names suggest: "Up" plain, "Dn"/"Down" highlighted.
const SFontStyle s_styles[FONT_COUNT] = {
    {SANS, 14, PARCHMENT},           // Default
    {SERIF_BOLD, 24, GOLD},          // MenuUp
    {SERIF_BOLD, 24, BRIGHT_GOLD},   // MenuDown
    {SERIF_BOLD, 20, GOLD},          // ExitUp
    {SERIF_BOLD, 20, BRIGHT_GOLD},   // ExitDn
    {SERIF_BOLD, 28, BRIGHT_GOLD},   // ExitTitle
    {SERIF, 16, PARCHMENT},          // CMenuDesc
    {SERIF_BOLD, 26, BRIGHT_GOLD},   // CMenuTitle
    {SERIF_ITALIC, 18, PARCHMENT},   // CMenuDescSubtitle
    {SANS_BOLD, 18, GOLD},           // CMenuOKCancel
    {SANS_BOLD, 16, GOLD},           // TctcOKCancel
    {SERIF_BOLD, 20, BRIGHT_GOLD},   // WrldDefaultTitle
    {SANS_BOLD, 12, GOLD},           // BttlPanelTabLabelUp
    {SANS_BOLD, 12, BRIGHT_GOLD},    // BttlPanelTabLabelDn
    {SANS, 14, BRIGHT_GOLD},         // CLoadSlotNameDn
    {SANS, 14, PARCHMENT},           // CLoadSlotNameUp
    {SANS, 14, GREY},                // CLoadSlotNameGreyedOut
    {SANS, 14, BRIGHT_GOLD},         // OptionsSlotNameDn
    {SANS, 14, PARCHMENT},           // OptionsSlotNameUp
    {SANS, 14, GREY},                // OptionsSlotNameGreyedOut
    {SANS, 12, DARK},                // Tooltip
    {SERIF, 14, PARCHMENT},          // PalaceDefault
    {SANS, 14, PARCHMENT},           // New_FontDef
    {SERIF, 14, DARK},               // Talk_Dialog: on the talk bubbles' light faces
    {SANS, 13, RGB(255, 220, 40)},   // MultiplayChatYellow
    {SANS, 13, RGB(230, 60, 50)},    // MultiplayChatRed
    {SANS, 13, RGB(245, 245, 245)},  // MultiplayChatWhite
    {SANS, 11, PARCHMENT},           // DialogText11
    {SERIF_ITALIC, 13, PARCHMENT},   // BookAntiqua_italic: figures in rows 13 to 18 pixels apart
    {SERIF, 16, PARCHMENT},          // CmpgnEnd
    {SANS_BOLD, 11, PARCHMENT},      // Portrait
};

// Latin-1 and the characters that Windows-1252 puts at 0x80 to 0x9F.
std::vector<char16_t> CharacterSet()
{
    // The order here is the order on the sheet and in the look-up file: 95 ASCII characters, 96
    // from Latin-1 and 27 extras, 218 in all before missing glyphs are dropped.
    std::vector<char16_t> chars;
    for (char16_t c = 0x20; c <= 0x7E; ++c) chars.push_back(c);
    for (char16_t c = 0xA0; c <= 0xFF; ++c) chars.push_back(c);
    const char16_t extras[] = {0x20AC, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030,
                               0x0160, 0x2039, 0x0152, 0x017D, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
                               0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x017E, 0x0178};
    chars.insert(chars.end(), std::begin(extras), std::end(extras));
    return chars;
}

// One glyph drawn into its own cell: advance wide, line height tall, coverage 0-255.
struct SRenderedGlyph {
    char16_t nCode = 0;
    int nWidth = 0;
    // Row by row, nWidth bytes to a row, as many rows as the font's line height.
    std::vector<uint8_t> coverage;
};

struct SRenderedFont {
    int nLineHeight = 0;
    int nAscent = 0;
    std::vector<SRenderedGlyph> glyphs;
};

// Moves FreeType's tight bitmap to its place in the cell. bitmap_top counts upwards from the
// baseline, so with an ascent of 13 and a top of 10 the first row lands at y = 3. Pixels that
// overhang the cell, such as those left of the pen position, are cut off.
void CopyBitmap(const FT_GlyphSlot slot, int nAscent, int nLineHeight, SRenderedGlyph& glyph)
{
    const FT_Bitmap& bitmap = slot->bitmap;
    for (unsigned row = 0; row < bitmap.rows; ++row) {
        const int y = nAscent - slot->bitmap_top + static_cast<int>(row);
        if (y < 0 || y >= nLineHeight) continue;
        for (unsigned col = 0; col < bitmap.width; ++col) {
            const int x = slot->bitmap_left + static_cast<int>(col);
            if (x < 0 || x >= glyph.nWidth) continue;
            // The pitch is the byte distance between rows and can differ from the width, so it
            // must be used to step down.
            const uint8_t value = bitmap.buffer[static_cast<long>(row) * bitmap.pitch + col];
            uint8_t& cell = glyph.coverage[static_cast<size_t>(y) * glyph.nWidth + x];
            cell = std::max(cell, value);
        }
    }
}

bool RenderFont(FT_Library library, const SFontStyle& style, SRenderedFont& font)
{
    const std::string path = std::string(DEJAVU_FOLDER) + style.pszFace;
    FT_Face face = nullptr;
    if (FT_New_Face(library, path.c_str(), 0, &face) != 0) return DEMO_Fail("cannot open the font %s", path.c_str());
    FT_Set_Pixel_Sizes(face, 0, static_cast<FT_UInt>(style.nPixelSize));
    // FreeType's metrics are in 64ths of a pixel. Adding 63 before the shift rounds up, so that no
    // part row is lost: 833 (13.02 pixels) becomes 14.
    font.nAscent = static_cast<int>((face->size->metrics.ascender + 63) >> 6);
    // The descender is negative below the baseline, so it is negated before rounding up.
    const int nDescent = static_cast<int>((-face->size->metrics.descender + 63) >> 6);
    font.nLineHeight = font.nAscent + nDescent;
    for (char16_t code : CharacterSet()) {
        const FT_UInt nIndex = FT_Get_Char_Index(face, code);
        // Index 0 means that the face lacks the character. It is left out of both the sheet and
        // the table instead of being drawn as the missing-glyph box.
        if (nIndex == 0 || FT_Load_Glyph(face, nIndex, FT_LOAD_RENDER) != 0) continue;
        SRenderedGlyph glyph;
        glyph.nCode = code;
        // Adding 32 rounds the advance to the nearest pixel: 550 (8.59 pixels) becomes 9.
        glyph.nWidth = static_cast<int>((face->glyph->advance.x + 32) >> 6);
        glyph.coverage.assign(static_cast<size_t>(glyph.nWidth) * font.nLineHeight, 0);
        // The glyph slot belongs to the face and the next load overwrites it, so the pixels are
        // copied out now.
        CopyBitmap(face->glyph, font.nAscent, font.nLineHeight, glyph);
        font.glyphs.push_back(std::move(glyph));
    }
    FT_Done_Face(face);
    if (font.glyphs.empty()) return DEMO_Fail("the font %s gave no glyphs", path.c_str());
    return true;
}

struct SPlacedGlyph {
    int nX; // the glyph's pixels start at column nX + 1
    int nY;
};

// Rows of glyphs with one blank column before each glyph and one blank row below each row, so
// that pixel (0, 0), the colour key, is always background.
std::vector<SPlacedGlyph> PlaceGlyphs(const SRenderedFont& font, int& nSheetHeight)
{
    // The result has one entry per glyph, in the order of font.glyphs.
    std::vector<SPlacedGlyph> placed;
    int x = 0;
    int y = 0;
    for (const SRenderedGlyph& glyph : font.glyphs) {
        // The blank column counts towards the width: at x = 500 a glyph 11 wide ends exactly at
        // 512 and stays, one 12 wide starts a new row.
        if (x + 1 + glyph.nWidth > SHEET_WIDTH) {
            x = 0;
            y += font.nLineHeight + 1;
        }
        placed.push_back({x, y});
        x += 1 + glyph.nWidth;
    }
    // Counts the last row and its blank row: with a line height of 17 and two rows, y is 18 and
    // the sheet is 36 high.
    nSheetHeight = y + font.nLineHeight + 1;
    return placed;
}

// A 32-bit picture: background 0 (the colour key, fully transparent), glyph pixels in the font's
// colour with their coverage as alpha.
bool WriteGlyphPicture(const SRenderedFont& font, const std::vector<SPlacedGlyph>& placed, int nSheetHeight,
                       uint32_t nColour, const std::string& path)
{
    CMyImage picture;
    // The height is passed before the width; a row takes four bytes per pixel.
    if (FAILED(picture.Create(nSheetHeight, SHEET_WIDTH, SHEET_WIDTH * 4, IMAGE_FORMAT_BGRA32)))
        return DEMO_Fail("cannot make the glyph picture %s", path.c_str());
    for (size_t i = 0; i < font.glyphs.size(); ++i) {
        const SRenderedGlyph& glyph = font.glyphs[i];
        for (int y = 0; y < font.nLineHeight; ++y)
            for (int x = 0; x < glyph.nWidth; ++x) {
                const uint8_t alpha = glyph.coverage[static_cast<size_t>(y) * glyph.nWidth + x];
                // Uncovered pixels keep the value that Create gave them.
                if (alpha == 0) continue;
                // The extra 1 steps over the blank column. Coverage 128 in colour 0x00C3E1EB gives
                // 0x80C3E1EB.
                picture.SetPixel(placed[i].nX + 1 + x, placed[i].nY + y, nColour | (uint32_t(alpha) << 24));
            }
    }
    if (!DEMO_PrepareFile(path)) return false;
    if (FAILED(picture.Save(path.c_str()))) return DEMO_Fail("cannot write %s", path.c_str());
    return true;
}

// Writes one line per glyph after a heading line. X is the blank column, one left of the first
// glyph pixel, and Width equals Advance because each cell is as wide as its advance.
bool WriteLookupFile(const SRenderedFont& font, const std::vector<SPlacedGlyph>& placed, const std::string& path)
{
    std::string text = "Code X Y Width Height Ascent Advance\r\n";
    // Large enough for the longest line: a five-digit code, six numbers of up to 11 characters,
    // the separators, the line end and the terminator come to 80.
    char line[96];
    for (size_t i = 0; i < font.glyphs.size(); ++i) {
        const SRenderedGlyph& glyph = font.glyphs[i];
        std::snprintf(line, sizeof line, "%u %d %d %d %d %d %d\r\n", unsigned(glyph.nCode), placed[i].nX, placed[i].nY,
                      glyph.nWidth, font.nLineHeight, font.nAscent, glyph.nWidth);
        text += line;
    }
    if (!DEMO_PrepareFile(path)) return false;
    CFile file;
    if (!file.Open(path.c_str(), "wb")) return DEMO_Fail("cannot create %s", path.c_str());
    const bool bWritten = file.Write(text.data(), static_cast<unsigned>(text.size()));
    if (!file.Close() || !bWritten) return DEMO_Fail("cannot write %s", path.c_str());
    return true;
}

// Both writers get the same placement, which keeps the table true to the picture. The table is
// written only if the picture succeeded.
bool WriteFont(FT_Library library, int nFontID)
{
    const SFontStyle& style = s_styles[nFontID];
    SRenderedFont font;
    if (!RenderFont(library, style, font)) return false;
    int nSheetHeight = 0;
    const std::vector<SPlacedGlyph> placed = PlaceGlyphs(font, nSheetHeight);
    return WriteGlyphPicture(font, placed, nSheetHeight, style.nColour, FONT_GetPicturePath(nFontID)) &&
           WriteLookupFile(font, placed, FONT_GetLookupPath(nFontID));
}

} // namespace

bool DEMO_WriteFonts()
{
    FT_Library library = nullptr;
    if (FT_Init_FreeType(&library) != 0) return DEMO_Fail("cannot start FreeType");
    bool bOk = true;
    // The first font that fails ends the loop, but the library is still released below.
    for (int nFontID = 0; nFontID < FONT_COUNT && bOk; ++nFontID) bOk = WriteFont(library, nFontID);
    FT_Done_FreeType(library);
    return bOk;
}

namespace {

// One FreeType face at one size for the life of a scope.
class CFontFace {
public:
    // A constructor cannot return failure, so a face that did not open shows as a null Get().
    // Check that before calling Ascent, LineHeight or Width, which use the face unchecked.
    CFontFace(const char* pszFace, int nPixelSize) : m_path(std::string(DEJAVU_FOLDER) + pszFace)
    {
        if (FT_Init_FreeType(&m_library) != 0) return;
        if (FT_New_Face(m_library, m_path.c_str(), 0, &m_face) != 0) {
            m_face = nullptr;
            return;
        }
        FT_Set_Pixel_Sizes(m_face, 0, FT_UInt(nPixelSize));
    }
    ~CFontFace()
    {
        // The face goes before the library, because closing the library also destroys the faces
        // opened from it.
        if (m_face) FT_Done_Face(m_face);
        if (m_library) FT_Done_FreeType(m_library);
    }
    // A copy would release the same FreeType handles a second time.
    CFontFace(const CFontFace&) = delete;
    CFontFace& operator=(const CFontFace&) = delete;

    FT_Face Get() const { return m_face; }
    const std::string& Path() const { return m_path; }
    int Ascent() const { return int((m_face->size->metrics.ascender + 63) >> 6); }
    // This is the font's own baseline distance, not the ascent plus descent that RenderFont uses
    // for its cells.
    int LineHeight() const { return int((m_face->size->metrics.height + 63) >> 6); }
    // Rounds each advance as DrawLine does and skips characters that fail to load as it does, so
    // the measured width matches the pen's travel when drawing.
    int Width(std::u16string_view line) const
    {
        int nWidth = 0;
        for (char16_t ch : line)
            if (FT_Load_Char(m_face, ch, FT_LOAD_DEFAULT) == 0) nWidth += int((m_face->glyph->advance.x + 32) >> 6);
        return nWidth;
    }

private:
    std::string m_path;
    FT_Library m_library = nullptr;
    FT_Face m_face = nullptr;
};

// Blends nColour over the pixel by the coverage; a 32-bit picture keeps its alpha.
void Blend(CMyImage& image, int x, int y, uint32_t nColour, unsigned nCoverage)
{
    // Clipping here lets DrawLine pass positions outside the picture, such as a shadow that falls
    // past the edge.
    if (x < 0 || y < 0 || x >= image.GetWidth() || y >= image.GetHeight() || nCoverage == 0) return;
    const uint32_t nOld = image.GetPixelColour(x, y);
    uint32_t nNew = 0;
    for (int nShift : {0, 8, 16}) {
        const unsigned a = (nOld >> nShift) & 0xFF, b = (nColour >> nShift) & 0xFF;
        // Coverage weighs new against old in each channel: old 40, new 200 and coverage 128 give
        // (40 * 127 + 200 * 128) / 255 = 120.
        nNew |= ((a * (255 - nCoverage) + b * nCoverage) / 255) << nShift;
    }
    if (image.GetFormat() == IMAGE_FORMAT_BGRA32) nNew |= image.GetRawPixel(x, y) & 0xFF000000u;
    image.SetPixel(x, y, nNew);
}

// x is the pen position, advanced after each character; nBaseline is the row the letters stand on,
// not their top.
void DrawLine(CMyImage& image, const CFontFace& face, int x, int nBaseline, std::u16string_view line, uint32_t nColour)
{
    FT_Face pFace = face.Get();
    for (char16_t ch : line) {
        if (FT_Load_Char(pFace, ch, FT_LOAD_RENDER) != 0) continue;
        const FT_Bitmap& bitmap = pFace->glyph->bitmap;
        for (unsigned row = 0; row < bitmap.rows; ++row)
            for (unsigned col = 0; col < bitmap.width; ++col)
                Blend(image, x + pFace->glyph->bitmap_left + int(col), nBaseline - pFace->glyph->bitmap_top + int(row),
                      nColour, bitmap.buffer[long(row) * bitmap.pitch + col]);
        x += int((pFace->glyph->advance.x + 32) >> 6);
    }
}

// The lines are views into the text, which must outlive them. Empty text gives one empty line, and
// a trailing line break adds an empty last line, which counts towards the height.
std::vector<std::u16string_view> SplitLines(std::u16string_view text)
{
    std::vector<std::u16string_view> lines;
    for (size_t nStart = 0;;) {
        const size_t nEnd = text.find(u'\n', nStart);
        lines.push_back(text.substr(nStart, nEnd == std::u16string_view::npos ? nEnd : nEnd - nStart));
        if (nEnd == std::u16string_view::npos) return lines;
        nStart = nEnd + 1;
    }
}

} // namespace

// Centres the lines as a block vertically and each on its own horizontally. The box and the height
// are checked before drawing, but widths only line by line, so a failure can leave earlier lines
// in the picture.
bool DEMO_DrawText(CMyImage& image, const SDemoBox& box, const SDemoPen& pen, std::u16string_view text)
{
    const CFontFace face(pen.pszFace, pen.nPixelSize);
    if (!face.Get()) return DEMO_Fail("cannot open the font %s", face.Path().c_str());
    const std::vector<std::u16string_view> lines = SplitLines(text);
    const int nHeight = face.LineHeight() * int(lines.size());
    const std::string narrow = STR_ToNarrowString(text);
    if (box.x < 0 || box.y < 0 || box.x + box.nWidth > image.GetWidth() || box.y + box.nHeight > image.GetHeight())
        return DEMO_Fail("the box of \"%s\" leaves its %d x %d picture", narrow.c_str(), image.GetWidth(),
                         image.GetHeight());
    if (nHeight > box.nHeight)
        return DEMO_Fail("\"%s\" is %d pixels high, its box %d", narrow.c_str(), nHeight, box.nHeight);
    // For a box at y = 10 that is 40 high, one line of height 20 with ascent 16 has its baseline
    // at 10 + 10 + 16 = 36.
    int nBaseline = box.y + (box.nHeight - nHeight) / 2 + face.Ascent();
    for (std::u16string_view line : lines) {
        const int nWidth = face.Width(line);
        if (nWidth > box.nWidth)
            return DEMO_Fail("a line of \"%s\" is %d pixels wide, its box %d", narrow.c_str(), nWidth, box.nWidth);
        const int x = box.x + (box.nWidth - nWidth) / 2;
        // The shadow, one pixel right and down, is drawn first so that the letters cover it.
        DrawLine(image, face, x + 1, nBaseline + 1, line, pen.nShadow);
        DrawLine(image, face, x, nBaseline, line, pen.nColour);
        nBaseline += face.LineHeight();
    }
    return true;
}

// Takes over the picture and gives it back lettered. If a text fails, the picture is destroyed and
// null returned; a null picture passes through as null, so calls can be nested.
std::unique_ptr<CMyImage> DEMO_Lettered(std::unique_ptr<CMyImage> pImage, std::span<const SDemoLettering> texts)
{
    if (!pImage) return nullptr;
    for (const SDemoLettering& text : texts)
        if (!DEMO_DrawText(*pImage, text.box, text.pen, text.pszText)) return nullptr;
    return pImage;
}

// Writes the same word into each of nCells equal cells side by side. Columns left over by the
// division belong to no cell.
std::unique_ptr<CMyImage> DEMO_Worded(std::unique_ptr<CMyImage> pImage, int nCells, std::u16string_view word,
                                      const SDemoPen& pen)
{
    if (!pImage || nCells <= 0) return nullptr;
    const int nCellWidth = pImage->GetWidth() / nCells;
    for (int i = 0; i < nCells; ++i) {
        // Keeps 4 pixels free at each side: in a picture 300 wide with 3 cells, cell 1 has its box
        // at x = 104, 92 wide. Cells after the first start one pixel lower, which shifts their
        // word down by one.
        const SDemoBox box = {i * nCellWidth + 4, i ? 3 : 2, nCellWidth - 8, pImage->GetHeight() - 4};
        if (!DEMO_DrawText(*pImage, box, pen, word)) return nullptr;
    }
    return pImage;
}
