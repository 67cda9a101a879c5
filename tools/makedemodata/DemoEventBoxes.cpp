// The world map's event boxes' demo backgrounds: one framed panel for each picture that an event's notice or
// question loads, by file id or by name, written as JPEG beside the name the box asks for (the picture
// loader takes a ".jpg" of the same stem when the ".bmp" is missing); the talk bubbles, the small answer
// buttons, the questions' icons and the rebellion's voices.
#include <cstdint>
#include <string>

#include "DemoData.h"
#include "Graphics/Image.h"
#include "MainCode/Shell/FileDefs.h"

namespace {

// Room for the text at (50, 50) and the yes and no buttons of 56 x 28 at (453, 308) and (533, 308).
constexpr int BOX_WIDTH = 600;
constexpr int BOX_HEIGHT = 360;
constexpr int FRAME = 3;

struct SIdRange {
    int nFirst, nLast;
};
// The file ids of the event pictures (10096 to 10099 are the battle reports').
constexpr SIdRange EVENT_PICTURE_IDS[] = {{10003, 10095}, {10100, 10113}};
// The event boxes that name their picture.
constexpr const char* NAMED_EVENT_PICTURES[] = {
    "images\\wrld\\dlgEventWithOptions_bkgndDead.bmp",
    "images\\wrld\\dlgEventWithOptions_bkgndBabyBorn.bmp",
    "images\\wrld\\dlgEventWithOptions_bkgndGuestConversation.bmp",
    "images\\wrld\\dlgEventWithOptions_bkgndGuestComing.bmp",
    "images\\wrld\\dlgEventWithOptions_bkgndRiseNation.bmp",
    "images\\wrld\\dlgEventWithOptions_bkgndRiseNationJoinUs.bmp",
    "images\\wrld\\dlgEventWithoptions_bkgndAssassianBodyguard.bmp",
    "images\\wrld\\dlgEventWithOptions_bkgnRifleIntroduction.BMP",
    "images\\wrld\\dlgEventWithOptions_bkgnRifleFirstUsed.BMP",
    "images\\wrld\\dlgEngageArmy_bkgnd.bmp",
    "images\\wrld\\dlgEventWithOptions_bkgndCivilWar.bmp",
    "images\\wrld\\dlg_marriage_interface.BMP",
    "images\\wrld\\dlgEventWithOptions_bkgndNinjaDual.BMP",
    "images\\wrld\\dlgEventWithOptions_bkgndFearRequest.bmp",
    "images\\wrld\\wrld_dlg_bkgnd_treatyOfferWithoutBubble.bmp",
    "images\\wrld\\dlgRetreatArmy_bkgnd.bmp",
    "images\\wrld\\dlgConfirmNationJoinPlayer_bkgnd.bmp",
    "images\\wrld\\dlgEventWithOptions_BkgndElimination.bmp",
    "images\\wrld\\dlgWarning_bkgnd.bmp",
};
// The talk bubbles beside a speaking portrait: (width, height). The small one holds at its right end the
// speaker's flag that the ability boxes place 297 pixels into it.
struct SBubble {
    const char* pszPath;
    int nWidth, nHeight;
};
constexpr SBubble EVENT_BUBBLES[] = {
    {"images\\wrld\\dlgEventWithOptions_DialogRight.bmp", 312, 80},
    {"images\\wrld\\dlgEventWithOptions_DialogRightBig.bmp", 380, 120},
};
// The item's bonus icon (the kind icons are the world map panels'; the small answer buttons are the MIF
// pictures the dialog kit's demo data writes under their names).
struct SEventIcon {
    const char* pszPath;
    int nCellWidth, nHeight, nCells;
    uint32_t nFace;
};
constexpr SEventIcon EVENT_ICONS[] = {
    {"images\\wrld\\dlgpalace_icon_specialitem_bonus_effect.bmp", 24, 24, 1, 0x00a08030},
    {"images\\cmn\\portraits\\cmn_specialitems_Dummy001.bmp", 96, 96, 1, 0x00607890},
};
// The rebellion's voices: a tone each.
constexpr const char* REBELLION_VOICES[] = {
    "sound\\dlg\\sfx_vrs_wrld_rebelliondlg_msg_join_us.wav", "sound\\dlg\\sfx_vrs_wrld_rebelliondlg_msg_defect_to_enemy.wav",
    "sound\\dlg\\sfx_vrs_wrld_rebelliondlg_msg_join.wav",
    "sound\\dlg\\sfx_vrs_wrld_rebelliondlg_msg_defect_to_new_nation.wav", "sound\\dlg\\sfx_vrs_wrld_rebelliondlg_msg.wav"};

// A light frame around a face that darkens downwards; the face's tint turns with the box's number.
DemoPixelFunction EventBox(int nNumber)
{
    const int r = 70 + nNumber * 37 % 50, g = 50 + nNumber * 23 % 40, b = 30 + nNumber * 53 % 50;
    return [=](int x, int y) {
        const bool bFrame = x < FRAME || y < FRAME || x >= BOX_WIDTH - FRAME || y >= BOX_HEIGHT - FRAME;
        if (bFrame) return DEMO_Rgb(200, 176, 120);
        const int nShade = y * 40 / BOX_HEIGHT;
        return DEMO_Rgb(r - nShade, g - nShade, b - nShade);
    };
}

// A bubble: a dark face in a light rim, its tail to the left.
DemoPixelFunction Bubble(int nWidth, int nHeight)
{
    return [=](int x, int y) {
        const bool bTail = x < 16 && y > nHeight / 2 - 8 + x / 2 && y < nHeight / 2 + 8 - x / 2;
        const bool bRim = x < 18 || x >= nWidth - 2 || y < 2 || y >= nHeight - 2;
        if (bTail) return DEMO_Rgb(200, 190, 160);
        return bRim ? DEMO_Rgb(200, 190, 160) : DEMO_Rgb(52, 44, 36);
    };
}

// Cells side by side, each framed, the second (highlighted) lighter.
DemoPixelFunction IconCells(const SEventIcon& icon)
{
    return [=](int x, int y) {
        const int nCell = x / icon.nCellWidth, cx = x % icon.nCellWidth;
        const bool bFrame = cx < 2 || y < 2 || cx >= icon.nCellWidth - 2 || y >= icon.nHeight - 2;
        const int r = (icon.nFace >> 16) & 0xFF, g = (icon.nFace >> 8) & 0xFF, b = icon.nFace & 0xFF;
        const int nLift = nCell * 50;
        return bFrame ? DEMO_Rgb(220, 200, 140) : DEMO_Rgb(r + nLift, g + nLift, b + nLift);
    };
}

std::string AsJpeg(const std::string& path)
{
    return path.substr(0, path.size() - 3) + "jpg";
}

} // namespace

bool DEMO_WriteEventBoxes()
{
    int nNumber = 0;
    for (const SIdRange& range : EVENT_PICTURE_IDS)
        for (int nId = range.nFirst; nId <= range.nLast; ++nId)
            if (!DEMO_SaveJpeg(AsJpeg(FILE_GetFileName(nId)), DEMO_Draw(BOX_WIDTH, BOX_HEIGHT, EventBox(nNumber++))))
                return false;
    for (const char* pszPath : NAMED_EVENT_PICTURES)
        if (!DEMO_SaveJpeg(AsJpeg(pszPath), DEMO_Draw(BOX_WIDTH, BOX_HEIGHT, EventBox(nNumber++)))) return false;
    for (const SBubble& bubble : EVENT_BUBBLES)
        if (!DEMO_Save(bubble.pszPath, DEMO_Draw(bubble.nWidth, bubble.nHeight, Bubble(bubble.nWidth, bubble.nHeight))))
            return false;
    for (const SEventIcon& icon : EVENT_ICONS)
        if (!DEMO_Save(icon.pszPath, DEMO_Draw(icon.nCellWidth * icon.nCells, icon.nHeight, IconCells(icon))))
            return false;
    double dFrequency = 330.0;
    for (const char* pszVoice : REBELLION_VOICES) {
        if (!DEMO_WriteTone(pszVoice, dFrequency, 400)) return false;
        dFrequency += 55.0;
    }
    return true;
}
