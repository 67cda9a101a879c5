// The campaign end's demo pictures: the splash for each ending with its words, the report backgrounds
// of the three clans and the backgrounds of its two dialogs (the ending videos are DemoVideos.cpp's).
#include <cstdint>
#include <memory>
#include <string>

#include "DemoData.h"
#include "Graphics/Image.h"
#include "MainCode/Shell/DDModeCmpgnEnd.h"
#include "MainCode/Shell/FileDefs.h"

namespace {

constexpr int CAMPAIGN_END_SCREEN_WIDTH = 1024;
constexpr int CAMPAIGN_END_SCREEN_HEIGHT = 768;

// A vertical blend from the top colour to the bottom one.
std::unique_ptr<CMyImage> Gradient(int nWidth, int nHeight, uint32_t nTop, uint32_t nBottom)
{
    auto pImage = std::make_unique<CMyImage>();
    if (FAILED(pImage->Create(nHeight, nWidth, (nWidth * 3 + 3) / 4 * 4, IMAGE_FORMAT_BGR24))) return nullptr;
    for (int y = 0; y < nHeight; ++y) {
        uint32_t nColour = 0;
        for (int nShift : {0, 8, 16}) {
            const int nFrom = int((nTop >> nShift) & 0xFF);
            const int nTo = int((nBottom >> nShift) & 0xFF);
            nColour |= uint32_t(nFrom + (nTo - nFrom) * y / nHeight) << nShift;
        }
        for (int x = 0; x < nWidth; ++x) pImage->SetPixel(x, y, nColour);
    }
    return pImage;
}

bool SaveBmp(const std::string& path, const std::unique_ptr<CMyImage>& pImage)
{
    if (!pImage) return DEMO_Fail("cannot draw %s", path.c_str());
    if (!DEMO_PrepareFile(path)) return false;
    if (FAILED(pImage->Save(path.c_str()))) return DEMO_Fail("cannot write %s", path.c_str());
    return true;
}

} // namespace

bool DEMO_WriteCampaignEnd()
{
    const std::string splash = "images\\cmpgnend\\cmpgnend_splash_bkgnd_";
    const struct {
        const char* pszName;
        uint32_t nTop, nBottom;
        const char16_t* pszWords;
    } splashes[] = {{"victory", 0x00206080, 0x0060C0F0, u"Victory"},
                    {"empirecollapsed", 0x00101010, 0x00303060, u"The Clan Has Fallen"},
                    {"deadbynatural", 0x00302020, 0x00806050, u"The Ruler Is Dead"},
                    {"deadbybattle", 0x00100830, 0x002020A0, u"The Ruler Fell in Battle"}};
    for (const auto& s : splashes) {
        const SDemoLettering words[] = {{{0, 280, CAMPAIGN_END_SCREEN_WIDTH, 100}, DEMO_TITLE_PEN, s.pszWords},
                                        {{0, 700, CAMPAIGN_END_SCREEN_WIDTH, 30}, DEMO_HINT_PEN, u"Click to go on."}};
        if (!DEMO_SaveJpeg(splash + s.pszName + ".jpg",
                           DEMO_Lettered(Gradient(CAMPAIGN_END_SCREEN_WIDTH, CAMPAIGN_END_SCREEN_HEIGHT, s.nTop, s.nBottom), words)))
            return false;
    }
    const struct {
        int nClan;
        uint32_t nTop;
    } reports[] = {{12, 0x00284870}, {9, 0x00306038}, {22, 0x00602830}};
    for (const auto& r : reports)
        if (!DEMO_SaveJpeg(CDDModeCmpgnEnd::GetReportBackgroundPath(r.nClan),
                           Gradient(CAMPAIGN_END_SCREEN_WIDTH, CAMPAIGN_END_SCREEN_HEIGHT, r.nTop, 0x00101010)))
            return false;
    return SaveBmp(FILE_GetFileName(CDDModeCmpgnEnd::FILEID_MESSAGE_BACKGROUND),
                   Gradient(600, 360, 0x00503828, 0x00281810)) &&
           SaveBmp("images\\wrld\\wrld_dlg_bkgnd_treatyOffer.bmp", Gradient(600, 360, 0x00384858, 0x00182028));
}
