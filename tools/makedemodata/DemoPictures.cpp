// The demo pictures: menu backgrounds, panels and buttons with their cells, drawn procedurally and
// written as BMP, MIF and JPEG under the names the screens load.
#include <algorithm>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <jpeglib.h>

#include "DemoData.h"
#include "Graphics/Image.h"
#include "MainCode/Shell/FileDefs.h"
#include "System/File.h"

namespace {

// Each picture starts as a function giving the colour at (x, y). DEMO_Draw runs it over every
// pixel of a new image, some images then get lettering, and DEMO_Save or SaveJpeg writes the
// result. A failed draw comes back as a null image, which the save step reports, so the drawing
// calls can be nested without checks between them. Colours hold red in the lowest byte, then
// green, then blue, with alpha on top for 32-bit cells.
constexpr int PICTURES_SCREEN_WIDTH = 1024;
constexpr int PICTURES_SCREEN_HEIGHT = 768;
constexpr uint32_t PICTURES_KEY_COLOUR = 0x00FF00FF;
constexpr int JPEG_QUALITY = 85;

constexpr int FILEID_OK_SMALL = 215;
constexpr int FILEID_CANCEL_SMALL = 216;
constexpr int FILEID_CREDITS_BACKGROUND = 221;
constexpr int FILEID_MENU_BACKGROUND = 226;
constexpr int FILEID_MENU_ITEM = 230;
constexpr int FILEID_SMENU_BACKGROUND = 236;
constexpr int FILEID_CAMPAIGN_END_BACKGROUND = 10001;

using PicturesPixelFunction = DemoPixelFunction;

// Compresses the whole picture in memory before touching the disk, so the target is opened only
// once the JPEG data is complete.
bool SaveJpeg(const std::string& path, const std::unique_ptr<CMyImage>& pImage)
{
    if (!pImage) return DEMO_Fail("cannot draw %s", path.c_str());
    jpeg_compress_struct info;
    jpeg_error_mgr error;
    // The error handler must be set before jpeg_create_compress, which may already report through
    // it. The standard handler ends the program on a fatal error, hence no result checks on the
    // calls below.
    info.err = jpeg_std_error(&error);
    jpeg_create_compress(&info);
    unsigned char* pBuffer = nullptr;
    unsigned long nSize = 0;
    // With a null buffer and size 0 the library allocates the memory itself and enlarges it as
    // needed; the caller has to free it.
    jpeg_mem_dest(&info, &pBuffer, &nSize);
    info.image_width = JDIMENSION(pImage->GetWidth());
    info.image_height = JDIMENSION(pImage->GetHeight());
    info.input_components = 3;
    info.in_color_space = JCS_RGB;
    // The defaults depend on in_color_space, so it is set first; the quality comes after, as this
    // call would reset it.
    jpeg_set_defaults(&info);
    jpeg_set_quality(&info, JPEG_QUALITY, TRUE);
    jpeg_start_compress(&info, TRUE);
    std::vector<JSAMPLE> row(size_t(pImage->GetWidth()) * 3);
    for (int y = 0; y < pImage->GetHeight(); ++y) {
        for (int x = 0; x < pImage->GetWidth(); ++x) {
            const uint32_t c = pImage->GetPixelColour(x, y);
            // The lowest byte is red, so the bytes go out in the R, G, B order that JCS_RGB
            // expects.
            row[size_t(x) * 3] = JSAMPLE(c & 0xFF);
            row[size_t(x) * 3 + 1] = JSAMPLE((c >> 8) & 0xFF);
            row[size_t(x) * 3 + 2] = JSAMPLE((c >> 16) & 0xFF);
        }
        JSAMPROW pRow = row.data();
        jpeg_write_scanlines(&info, &pRow, 1);
    }
    // Finishing flushes the last data and settles pBuffer and nSize, so neither may be read
    // earlier.
    jpeg_finish_compress(&info);
    jpeg_destroy_compress(&info);
    // Copying to a vector lets the library's buffer be freed at once, and the early returns below
    // need no cleanup.
    const std::vector<uint8_t> bytes(pBuffer, pBuffer + nSize);
    std::free(pBuffer);

    CFile file;
    if (!DEMO_PrepareFile(path)) return false;
    if (!file.Open(path.c_str(), "wb") || !file.Write(bytes.data(), unsigned(bytes.size())) || !file.Close())
        return DEMO_Fail("cannot write %s", path.c_str());
    return true;
}

// A full-screen backdrop: a diagonal gradient between two colours under a faint grid.
PicturesPixelFunction Backdrop(uint32_t nFrom, uint32_t nTo, int nGrid)
{
    return [=](int x, int y) {
        // t runs from 0 at the top left to 255 at the bottom right: (1023 + 767) * 256 / 1792 =
        // 255. It stays below 256, so both weights in mix are positive.
        const int t = (x + y) * 256 / (PICTURES_SCREEN_WIDTH + PICTURES_SCREEN_HEIGHT);
        // Blends one channel. Halfway, at t = 128, reds 0x10 and 0x30 give (16 * 128 + 48 * 128) /
        // 256 = 32.
        const auto mix = [t](uint32_t a, uint32_t b, int nShift) {
            return int(((a >> nShift) & 0xFF) * (256 - t) + ((b >> nShift) & 0xFF) * t) / 256;
        };
        const int nLine = (x % nGrid == 0 || y % nGrid == 0) ? 18 : 0;
        return DEMO_Rgb(mix(nFrom, nTo, 0) + nLine, mix(nFrom, nTo, 8) + nLine, mix(nFrom, nTo, 16) + nLine);
    };
}

// A panel with a two-pixel light frame around a darker face.
PicturesPixelFunction PicturesPanel(int nWidth, int nHeight, uint32_t nFace)
{
    return [=](int x, int y) {
        const bool bFrame = x < 2 || y < 2 || x >= nWidth - 2 || y >= nHeight - 2;
        // Darkens towards the bottom by up to 39. In a panel 400 high, red 0x28 (40) falls to 1 at
        // y = 397, the last row above the frame.
        const int nShade = y * 40 / nHeight;
        return bFrame ? 0x00C8D8E0u
                      : DEMO_Rgb(int(nFace & 0xFF) - nShade, int((nFace >> 8) & 0xFF) - nShade,
                            int((nFace >> 16) & 0xFF) - nShade);
    };
}

// A row of button cells of one size, one face colour per cell; corners in the key colour so that
// the buttons look rounded when the set uses the colour key.
PicturesPixelFunction ButtonCells(int nCellWidth, int nCellHeight, std::vector<uint32_t> faces)
{
    // The closure keeps its own copy of faces, as it outlives this call.
    return [=](int x, int y) {
        // With cells 80 wide, x = 90 is column 10 of cell 1. Only x wraps, so the image must be
        // exactly one cell high and have a face for each cell.
        const int cx = x % nCellWidth, nCell = x / nCellWidth;
        const int nEdgeX = std::min(cx, nCellWidth - 1 - cx), nEdgeY = std::min(y, nCellHeight - 1 - y);
        // Cuts six pixels from each corner: three along the edge row, two in the next, one in the
        // third.
        if (nEdgeX + nEdgeY < 3) return PICTURES_KEY_COLOUR;
        // The sum of 3 carries the dark outline diagonally across the cut corner, joining the
        // straight edges.
        if (nEdgeX == 0 || nEdgeY == 0 || nEdgeX + nEdgeY == 3) return 0x00202020u;
        const uint32_t nFace = faces[size_t(nCell)];
        // Lighter above the middle and darker below: in a cell 32 high, +30 at y = 1 and -28 at y
        // = 30.
        const int nLight = (nCellHeight / 2 - y) * 2;
        return DEMO_Rgb(int(nFace & 0xFF) + nLight, int((nFace >> 8) & 0xFF) + nLight, int((nFace >> 16) & 0xFF) + nLight);
    };
}

// 32-bit button cells whose alpha fades out over the outer three pixels.
PicturesPixelFunction AlphaButtonCells(int nCellWidth, int nCellHeight, std::vector<uint32_t> faces)
{
    return [=](int x, int y) {
        const int cx = x % nCellWidth;
        const int nEdge = std::min(std::min(cx, nCellWidth - 1 - cx), std::min(y, nCellHeight - 1 - y));
        // Distances 0, 1 and 2 from the nearest edge give alpha 0, 85 and 170; from 3 inwards the
        // cell is opaque.
        const uint32_t nAlpha = nEdge >= 3 ? 255u : uint32_t(nEdge) * 85u;
        return nAlpha << 24 | faces[size_t(x / nCellWidth)];
    };
}

// The game's name over the main menu's items (from x 112, 300 wide, from y 100 in the panel).
const SDemoLettering s_menuTitle[] = {{{112, 8, 300, 88}, DEMO_TITLE_PEN, u"Torvask"}};

// Each box is x, y, width, height and starts no higher than the previous one ends: the title's 60
// + 90 is the subtitle's 150. Keep this when adding lines, or they overlap.
const SDemoLettering s_credits[] = {
    {{0, 60, PICTURES_SCREEN_WIDTH, 90}, DEMO_TITLE_PEN, u"Torvask"},
    {{0, 150, PICTURES_SCREEN_WIDTH, 44}, DEMO_SUBTITLE_PEN, u"Credits"},
    {{0, 240, PICTURES_SCREEN_WIDTH, 30}, DEMO_HEADING_PEN, u"Made with"},
    {{0, 275, PICTURES_SCREEN_WIDTH, 70}, DEMO_LINE_PEN,
     u"CMake \u00B7 SDL2 \u00B7 Mesa \u00B7 ENet\nFFmpeg \u00B7 libjpeg \u00B7 FreeType"},
    {{0, 380, PICTURES_SCREEN_WIDTH, 30}, DEMO_HEADING_PEN, u"Lettering"},
    {{0, 415, PICTURES_SCREEN_WIDTH, 36}, DEMO_LINE_PEN, u"The DejaVu fonts"},
    {{0, 490, PICTURES_SCREEN_WIDTH, 30}, DEMO_HEADING_PEN, u"Demo pictures, sounds, films and texts"},
    {{0, 525, PICTURES_SCREEN_WIDTH, 36}, DEMO_LINE_PEN, u"Drawn by the project's own demo data maker"},
    {{0, 700, PICTURES_SCREEN_WIDTH, 30}, DEMO_HINT_PEN, u"Press any key or click to return to the main menu."},
};

// Cuts at the last dot of the whole path, so the file name needs its own extension if a folder
// name contains a dot. Without any dot the extension is simply appended.
std::string WithExtension(std::string path, const char* pszExtension)
{
    const size_t nDot = path.rfind('.');
    if (nDot != std::string::npos) path.resize(nDot);
    return path + pszExtension;
}

} // namespace

// The && chain stops at the first failure; pictures written before it stay on disk.
bool DEMO_WritePictures()
{
    const PicturesPixelFunction okCells = ButtonCells(80, 32, {0x00306030, 0x0040A040});
    const PicturesPixelFunction okSmallCells = AlphaButtonCells(56, 28, {0x00308030, 0x0050C050});
    const PicturesPixelFunction cancelSmallCells = AlphaButtonCells(56, 28, {0x00303080, 0x005050C0});
    // Image widths must match the cells: 160 is two cells of 80, 112 two of 56, 600 two of 300.
    // The word count passed to DEMO_Worded is that same 2.
    return DEMO_Save(FILE_GetFileName(FILEID_MENU_BACKGROUND),
                DEMO_Draw(PICTURES_SCREEN_WIDTH, PICTURES_SCREEN_HEIGHT, IMAGE_FORMAT_BGR24, Backdrop(0x00402010, 0x00A06030, 32))) &&
           DEMO_Save("images\\menu\\Menu_Main.bmp",
                DEMO_Lettered(DEMO_Draw(560, 400, IMAGE_FORMAT_BGR24, PicturesPanel(560, 400, 0x00503828)), s_menuTitle)) &&
           DEMO_Save(FILE_GetFileName(FILEID_MENU_ITEM),
                DEMO_Draw(600, 40, IMAGE_FORMAT_BGR24, ButtonCells(300, 40, {0x00704830, 0x00A07040}))) &&
           DEMO_Save("images\\cmn\\cmn_btn_ok.bmp", DEMO_Worded(DEMO_Draw(160, 32, IMAGE_FORMAT_BGR24, okCells), 2, u"OK")) &&
           DEMO_Save(WithExtension(FILE_GetFileName(FILEID_OK_SMALL), ".mif"),
                DEMO_Worded(DEMO_Draw(112, 28, IMAGE_FORMAT_BGRA32, okSmallCells), 2, u"OK", DEMO_SMALL_BUTTON_PEN)) &&
           DEMO_Save(WithExtension(FILE_GetFileName(FILEID_CANCEL_SMALL), ".mif"),
                DEMO_Worded(DEMO_Draw(112, 28, IMAGE_FORMAT_BGRA32, cancelSmallCells), 2, u"Cancel",
                            DEMO_SMALL_BUTTON_PEN)) &&
           SaveJpeg(FILE_GetFileName(FILEID_CREDITS_BACKGROUND),
                    DEMO_Lettered(DEMO_Draw(PICTURES_SCREEN_WIDTH, PICTURES_SCREEN_HEIGHT, IMAGE_FORMAT_BGR24,
                                       Backdrop(0x00100808, 0x00605040, 64)),
                                  s_credits)) &&
           SaveJpeg(FILE_GetFileName(FILEID_SMENU_BACKGROUND),
                    DEMO_Draw(PICTURES_SCREEN_WIDTH, PICTURES_SCREEN_HEIGHT, IMAGE_FORMAT_BGR24, Backdrop(0x00203020, 0x0060A060, 48))) &&
           SaveJpeg("images\\cmpgnend\\cmpgnend_bkgnd.jpg",
                    DEMO_Draw(PICTURES_SCREEN_WIDTH, PICTURES_SCREEN_HEIGHT, IMAGE_FORMAT_BGR24, Backdrop(0x00080818, 0x00304080, 40))) &&
           DEMO_Save(FILE_GetFileName(FILEID_CAMPAIGN_END_BACKGROUND),
                DEMO_Draw(PICTURES_SCREEN_WIDTH, PICTURES_SCREEN_HEIGHT, IMAGE_FORMAT_BGR24, Backdrop(0x00080818, 0x00304080, 40)));
}

// Clamps each channel first, so shading may overshoot: -5 becomes 0 and 300 becomes 255 instead of
// spilling into the neighbouring channel.
uint32_t DEMO_Rgb(int r, int g, int b)
{
    const auto clamp = [](int v) { return uint32_t(v < 0 ? 0 : v > 255 ? 255 : v); };
    return clamp(r) | clamp(g) << 8 | clamp(b) << 16;
}

std::unique_ptr<CMyImage> DEMO_Draw(int nWidth, int nHeight, int nFormat, const DemoPixelFunction& pixel)
{
    auto pImage = std::make_unique<CMyImage>();
    const int nBytes = nFormat == IMAGE_FORMAT_BGRA32 ? 4 : 3;
    // Create takes the height before the width. The row length is rounded up to a multiple of 4
    // bytes: 55 pixels of 3 bytes are 165, stored as 168.
    if (FAILED(pImage->Create(nHeight, nWidth, (nWidth * nBytes + 3) / 4 * 4, nFormat))) return nullptr;
    for (int y = 0; y < nHeight; ++y)
        for (int x = 0; x < nWidth; ++x) pImage->SetPixel(x, y, pixel(x, y));
    return pImage;
}

std::unique_ptr<CMyImage> DEMO_Draw(int nWidth, int nHeight, const DemoPixelFunction& pixel)
{
    return DEMO_Draw(nWidth, nHeight, IMAGE_FORMAT_BGR24, pixel);
}

// A null image is reported as a drawing failure before the path is prepared, so nothing is created
// for it.
bool DEMO_Save(const std::string& path, const std::unique_ptr<CMyImage>& pImage)
{
    if (!pImage) return DEMO_Fail("cannot draw %s", path.c_str());
    if (!DEMO_PrepareFile(path)) return false;
    if (FAILED(pImage->Save(path.c_str()))) return DEMO_Fail("cannot write %s", path.c_str());
    return true;
}

bool DEMO_SaveJpeg(const std::string& path, const std::unique_ptr<CMyImage>& pImage)
{
    return SaveJpeg(path, pImage);
}
