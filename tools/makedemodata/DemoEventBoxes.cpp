// The world map's event boxes' demo backgrounds: one framed panel for each picture that an event's notice or
// question loads, by file id or by name, written as JPEG beside the name the box asks for (the picture
// loader takes a ".jpg" of the same stem when the ".bmp" is missing).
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
};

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
    return true;
}
