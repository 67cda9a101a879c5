// The front end's demo pictures: the campaign menu's clan popups, the mission briefing's backgrounds
// and panel, and the confirmation dialog's background (its buttons are the small OK and cancel).
#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string>

#include "DemoData.h"
#include "Graphics/Image.h"
#include "MainCode/Dialogs/DDDlgConfirm.h"
#include "MainCode/Shell/FileDefs.h"

namespace {

using PixelFunction = std::function<uint32_t(int x, int y)>;

bool Save(const std::string& path, int nWidth, int nHeight, const PixelFunction& pixel,
          std::span<const SDemoLettering> texts = {})
{
    CMyImage image;
    if (FAILED(image.Create(nHeight, nWidth, (nWidth * 3 + 3) / 4 * 4, IMAGE_FORMAT_BGR24)))
        return DEMO_Fail("cannot draw %s", path.c_str());
    for (int y = 0; y < nHeight; ++y)
        for (int x = 0; x < nWidth; ++x) image.SetPixel(x, y, pixel(x, y));
    for (const SDemoLettering& text : texts)
        if (!DEMO_DrawText(image, text.box, text.pen, text.pszText)) return false;
    if (!DEMO_PrepareFile(path)) return false;
    if (FAILED(image.Save(path.c_str()))) return DEMO_Fail("cannot write %s", path.c_str());
    return true;
}

// The message and question box: the questions' OK and cancel buttons (28 high) stand at y 308 inside it.
constexpr int MESSAGE_BOX_WIDTH = 600;
constexpr int MESSAGE_BOX_HEIGHT = 352;

// A framed face that darkens downwards.
PixelFunction Panel(int nWidth, int nHeight, uint32_t nFace)
{
    return [=](int x, int y) {
        if (x < 3 || y < 3 || x >= nWidth - 3 || y >= nHeight - 3) return 0x00B0C8D8u;
        const uint32_t nShade = uint32_t(y * 40 / nHeight);
        uint32_t nColour = 0;
        for (int nShift : {0, 8, 16}) {
            const uint32_t nChannel = (nFace >> nShift) & 0xFF;
            nColour |= (nChannel > nShade ? nChannel - nShade : 0) << nShift;
        }
        return nColour;
    };
}

// The briefing panel's heading, above the campaign's description and clear of the return button.
const SDemoLettering s_briefingHeading[] = {{{0, 80, 1024, 90}, DEMO_TITLE_PEN, u"Briefing"}};

std::string FilePath(int nFileID)
{
    return FILE_GetFileName(nFileID);
}

} // namespace

bool DEMO_WriteFrontEnd()
{
    const struct {
        const char* pszClan;
        uint32_t nFace;
        const char16_t* pszInitial;
    } popups[] = {{"Vorsan", 0x00284870, u"V"}, {"Kesrith", 0x00306038, u"K"}, {"Duvane", 0x00602830, u"D"}};
    for (const auto& popup : popups) {
        // The clan's initial as a large emblem between the title and the OK button.
        const SDemoPen pen = {"DejaVuSerif-Bold.ttf", 200, popup.nFace + 0x00303030, 0x00101010};
        const SDemoLettering emblem[] = {{{0, 220, 330, 300}, pen, popup.pszInitial}};
        if (!Save(std::string("images\\menu\\Menu_ChampaginPopup") + popup.pszClan + ".BMP", 330, 680,
                  Panel(330, 680, popup.nFace), emblem))
            return false;
    }
    const struct {
        const char* pszName;
        uint32_t nFace;
    } backgrounds[] = {{"German", 0x00404858}, {"Allies", 0x00485040}, {"Soviet", 0x00383868}};
    for (const auto& background : backgrounds) {
        if (!Save(std::string("images\\mission\\mission_Bkgnd") + background.pszName + ".bmp", 1024, 768,
                  Panel(1024, 768, background.nFace)))
            return false;
    }
    return Save("images\\mission\\mission_menu.bmp", 1024, 760, Panel(1024, 760, 0x00384050), s_briefingHeading) &&
           Save(FilePath(CDDDlgConfirm::FILEID_BACKGROUND), MESSAGE_BOX_WIDTH, MESSAGE_BOX_HEIGHT,
                Panel(MESSAGE_BOX_WIDTH, MESSAGE_BOX_HEIGHT, 0x00403830));
}
