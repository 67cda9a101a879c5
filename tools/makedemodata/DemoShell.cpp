// The shell's demo files: the options and save dialogs' pictures, the farewell picture, the front end's
// sounds, the input parameters, the default options and the screenshot folder.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "DemoData.h"
#include "Graphics/Image.h"
#include "MainCode/Shell/GameDefs.h"
#include "MainCode/Shell/OptionsInfo.h"
#include "Platform/PathResolver.h"
#include "System/File.h"

namespace {

constexpr uint32_t SHELL_KEY_COLOUR = 0x00FF00FF;
constexpr int SHELL_SAMPLE_RATE = 22050;

using ShellPixelFunction = DemoPixelFunction;

// A framed panel whose face darkens downwards.
ShellPixelFunction ShellPanel(int nWidth, int nHeight, uint32_t nFace)
{
    return [=](int x, int y) {
        if (x < 3 || y < 3 || x >= nWidth - 3 || y >= nHeight - 3) return 0x00B0C8D8u;
        const int nShade = y * 48 / nHeight;
        return DEMO_Rgb(int(nFace & 0xFF) - nShade, int((nFace >> 8) & 0xFF) - nShade, int((nFace >> 16) & 0xFF) - nShade);
    };
}

// A row of cells, one face colour each, with cut corners in the key colour.
ShellPixelFunction ShellCells(int nCellWidth, int nCellHeight, std::vector<uint32_t> faces)
{
    return [=](int x, int y) {
        const int cx = x % nCellWidth;
        const int nEdgeX = std::min(cx, nCellWidth - 1 - cx), nEdgeY = std::min(y, nCellHeight - 1 - y);
        if (nEdgeX + nEdgeY < 2) return SHELL_KEY_COLOUR;
        if (nEdgeX == 0 || nEdgeY == 0) return 0x00181818u;
        return faces[size_t(x / nCellWidth)];
    };
}

// A menu item's two cells: at rest all key colour, so that only its text shows over whatever lies under
// it (the world map's and the save dialog's labels stand on such items), lit under the pointer.
uint32_t MenuItemCells(int x, int y)
{
    constexpr int MENU_ITEM_WIDTH = 200;
    if (x < MENU_ITEM_WIDTH) return SHELL_KEY_COLOUR;
    return ShellCells(MENU_ITEM_WIDTH, 40, {0x00907050, 0x00907050})(x, y);
}

// Two check boxes: empty, then with a cross.
uint32_t CheckBox(int x, int y)
{
    const int cx = x % 24;
    // Cut corners in the key colour, which the picture's first pixel sets, so the frame stays seen.
    if ((cx == 0 || cx == 23) && (y == 0 || y == 23)) return SHELL_KEY_COLOUR;
    if (cx < 2 || y < 2 || cx > 21 || y > 21) return 0x00D0D0D0u;
    const bool bMark = x >= 24 && cx > 5 && cx < 18 && (std::abs(cx - y) < 2 || std::abs(cx + y - 23) < 2);
    return bMark ? 0x0040E0F0u : 0x00302820u;
}

uint32_t Farewell(int x, int y)
{
    const double r = std::hypot(x - 512.0, y - 384.0);
    const int nRing = int(r) / 24 % 2 ? 8 : 0;
    return DEMO_Rgb(30 + nRing + y / 16, 20 + nRing, 44 + nRing + x / 24);
}

const SDemoLettering s_farewell[] = {
    {{0, 190, 1024, 100}, DEMO_TITLE_PEN, u"Torvask"},
    {{0, 300, 1024, 50}, DEMO_SUBTITLE_PEN, u"Thank you for playing."},
    {{0, 560, 1024, 60}, DEMO_HINT_PEN,
     u"Made with CMake, SDL2, Mesa, ENet, FFmpeg, libjpeg and FreeType; lettering in the DejaVu fonts."},
    {{0, 700, 1024, 30}, DEMO_HINT_PEN, u"Press any key or click to leave."},
};

bool WritePictures()
{
    return DEMO_Save("images\\options\\options_PopUp.bmp", DEMO_Draw(416, 680, ShellPanel(416, 680, 0x00403830))) &&
           DEMO_Save("images\\options\\options_btn_MenuItem.bmp", DEMO_Draw(400, 40, MenuItemCells)) &&
           DEMO_Save("images\\cmn\\cmn_btn_Return.bmp",
                DEMO_Worded(DEMO_Draw(180, 32, ShellCells(90, 32, {0x00505080, 0x007070C0})), 2, u"Back")) &&
           DEMO_Save("images\\cmn\\cmn_btn_delete_save.bmp",
                DEMO_Worded(DEMO_Draw(180, 32, ShellCells(90, 32, {0x00404060, 0x006060A0})), 2, u"Delete")) &&
           DEMO_Save("Images\\options\\options_save_slots.bmp", DEMO_Draw(640, 90, ShellCells(320, 90, {0x00504438, 0x00706050}))) &&
           DEMO_Save("images\\cmn\\cmn_btn_cancel.bmp",
                DEMO_Worded(DEMO_Draw(160, 32, ShellCells(80, 32, {0x00303070, 0x004040B0})), 2, u"Cancel")) &&
           DEMO_Save("Images\\cmn\\dlgoptions_btn_checkbox.bmp", DEMO_Draw(48, 24, CheckBox)) &&
           DEMO_Save("images\\cmn\\cmn_Horizontal_sliding_bar.bmp", DEMO_Draw(130, 8, ShellCells(130, 8, {0x00A0A0A0}))) &&
           DEMO_Save("images\\cmn\\cmn_Horizontal_Slider.BMP", DEMO_Draw(16, 26, ShellCells(16, 26, {0x0030C0E0}))) &&
           DEMO_SaveJpeg("New_Project_Promotion.JPG", DEMO_Lettered(DEMO_Draw(1024, 768, Farewell), s_farewell));
}

void ShellAppendLittleEndian(std::vector<uint8_t>& bytes, uint32_t nValue, int nBytes)
{
    for (int i = 0; i < nBytes; ++i) bytes.push_back(uint8_t(nValue >> (8 * i)));
}

// A short mono 16-bit tone at 22050 Hz that fades out.
bool WriteTone(const std::string& path, double dFrequency, int nMilliseconds)
{
    const int nSamples = SHELL_SAMPLE_RATE * nMilliseconds / 1000;
    std::vector<uint8_t> bytes;
    const uint32_t nDataBytes = uint32_t(nSamples) * 2;
    const auto tag = [&bytes](const char* pszTag) { bytes.insert(bytes.end(), pszTag, pszTag + 4); };
    tag("RIFF");
    ShellAppendLittleEndian(bytes, 36 + nDataBytes, 4);
    tag("WAVE");
    tag("fmt ");
    ShellAppendLittleEndian(bytes, 16, 4);
    ShellAppendLittleEndian(bytes, 1, 2); // PCM
    ShellAppendLittleEndian(bytes, 1, 2); // mono
    ShellAppendLittleEndian(bytes, SHELL_SAMPLE_RATE, 4);
    ShellAppendLittleEndian(bytes, SHELL_SAMPLE_RATE * 2, 4);
    ShellAppendLittleEndian(bytes, 2, 2);
    ShellAppendLittleEndian(bytes, 16, 2);
    tag("data");
    ShellAppendLittleEndian(bytes, nDataBytes, 4);
    for (int i = 0; i < nSamples; ++i) {
        const double dFade = 1.0 - double(i) / nSamples;
        const double dValue = std::sin(2.0 * 3.14159265358979 * dFrequency * i / SHELL_SAMPLE_RATE) * dFade * 8000.0;
        ShellAppendLittleEndian(bytes, uint32_t(uint16_t(int16_t(std::lround(dValue)))), 2);
    }
    if (!DEMO_PrepareFile(path)) return false;
    CFile file;
    if (!file.Open(path.c_str(), "wb") || !file.Write(bytes.data(), unsigned(bytes.size())) || !file.Close())
        return DEMO_Fail("cannot write %s", path.c_str());
    return true;
}

bool WriteSounds()
{
    return WriteTone("sound\\cmn\\effects\\cmnl_sfx_ClickInMainMenu.wav", 880.0, 60) &&
           WriteTone("sound\\cmn\\effects\\cmnl_sfx_AnimatedPopUpFinishMoving.wav", 440.0, 150) &&
           WriteTone("sound\\cmn\\effects\\cmnl_sfx_Credit.wav", 330.0, 2000) &&
           WriteTone("sound\\cmn\\effects\\cmnl_sfx_ExitGame.wav", 220.0, 400);
}

bool WriteInputParameters()
{
    const char* const pszPath = "Data\\cmn\\cmn_data_InputParams.ini";
    const std::string text = "% Input parameters: ten numbers, read at start-up and not used.\n"
                             "\n1\n2\n3\n4\n5\n6\n7\n8\n9\n0\n";
    if (!DEMO_PrepareFile(pszPath)) return false;
    CFile file;
    if (!file.Open(pszPath, "wb") || !file.Write(text.data(), unsigned(text.size())) || !file.Close())
        return DEMO_Fail("cannot write %s", pszPath);
    return true;
}

// The options of a first start, so that it finds a file; the main menu stamps its version on it. A
// player's options file is kept.
bool WriteOptions()
{
    if (PLAT_FileExists(GAME_GetOptionsFileName())) return true;
    COptionsInfo options;
    options.m_strVersionText = u"v 1.2";
    if (!DEMO_PrepareFile(GAME_GetOptionsFileName())) return false;
    if (!options.SaveToFile(GAME_GetOptionsFileName())) return DEMO_Fail("cannot write %s", GAME_GetOptionsFileName());
    return true;
}

} // namespace

bool DEMO_WriteShell()
{
    if (!PLAT_CreateFolders("screenshots")) return DEMO_Fail("cannot create the folder screenshots");
    return WritePictures() && WriteSounds() && WriteInputParameters() && WriteOptions();
}

bool DEMO_WriteTone(const std::string& path, double dFrequency, int nMilliseconds)
{
    return WriteTone(path, dFrequency, nMilliseconds);
}
