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

// Paints vertical colour blends and saves them as picture files. Gradient computes each blend, and
// DEMO_WriteCampaignEnd runs two tables through it, one for the lettered splashes and one for the
// plain report backgrounds, then adds two dialog backgrounds. The first failed save ends the run
// with false, and pictures saved before it stay on disk.
constexpr int CAMPAIGN_END_SCREEN_WIDTH = 1024;
constexpr int CAMPAIGN_END_SCREEN_HEIGHT = 768;

// A vertical blend from the top colour to the bottom one.
std::unique_ptr<CMyImage> Gradient(int nWidth, int nHeight, uint32_t nTop, uint32_t nBottom)
{
    return DEMO_Draw(nWidth, nHeight, [=](int, int y) {
        uint32_t nColour = 0;
        // Each colour byte is blended on its own, in signed int because the difference is negative
        // when the bottom byte is smaller. For "victory" the lowest byte goes from 128 to 240: row
        // 384 of 768 gives 128 + 112 * 384 / 768 = 184, and the last row, 767, gives 239, just
        // short of the bottom colour.
        for (int nShift : {0, 8, 16}) {
            const int nFrom = int((nTop >> nShift) & 0xFF);
            const int nTo = int((nBottom >> nShift) & 0xFF);
            nColour |= uint32_t(nFrom + (nTo - nFrom) * y / nHeight) << nShift;
        }
        return nColour;
    });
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
        // Both boxes span the full width, so the words are centred on the screen.
        const SDemoLettering words[] = {{{0, 280, CAMPAIGN_END_SCREEN_WIDTH, 100}, DEMO_TITLE_PEN, s.pszWords},
                                        {{0, 700, CAMPAIGN_END_SCREEN_WIDTH, 30}, DEMO_HINT_PEN, u"Click to go on."}};
        if (!DEMO_SaveJpeg(splash + s.pszName + ".jpg",
                           DEMO_Lettered(Gradient(CAMPAIGN_END_SCREEN_WIDTH, CAMPAIGN_END_SCREEN_HEIGHT, s.nTop, s.nBottom), words)))
            return false;
    }
    // Only the top colour differs by clan; all three fade to the same dark grey.
    const struct {
        int nClan;
        uint32_t nTop;
    } reports[] = {{12, 0x00284870}, {9, 0x00306038}, {22, 0x00602830}};
    for (const auto& r : reports)
        if (!DEMO_SaveJpeg(CDDModeCmpgnEnd::GetReportBackgroundPath(r.nClan),
                           Gradient(CAMPAIGN_END_SCREEN_WIDTH, CAMPAIGN_END_SCREEN_HEIGHT, r.nTop, 0x00101010)))
            return false;
    return DEMO_Save(FILE_GetFileName(CDDModeCmpgnEnd::FILEID_MESSAGE_BACKGROUND),
                     Gradient(600, 360, 0x00503828, 0x00281810)) &&
           DEMO_Save("images\\wrld\\wrld_dlg_bkgnd_treatyOffer.bmp", Gradient(600, 360, 0x00384858, 0x00182028));
}
