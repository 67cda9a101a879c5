// The world map on screen: campaign 1's share (armies met at the capital, a complaint, alarm marks, a
// burning city), the minimap and its frame, the screen's buttons and pictures, music and texts.
#include <cmath>
#include <memory>
#include <set>
#include <span>
#include <string>

#include "DemoData.h"
#include "Graphics/Image.h"
#include "MainCode/Campaign/CampaignData.h"
#include "MainCode/Campaign/Castle.h"
#include "MainCode/Campaign/Nation.h"
#include "MainCode/Campaign/WorldArmy.h"
#include "MainCode/Persons/Person.h"
#include "MainCode/Shell/FileDefs.h"
#include "MainCode/WorldMap/DDModeWrld.h"
#include "MainCode/WorldMap/WrldClanColors.h"

namespace {

constexpr int PLAYER_CLAN = 12;
constexpr int CAPITAL_ID = 1;          // Harrow
constexpr int BURNING_CITY_ID = 2;     // Dunmere
constexpr int MINIMAP_WIDTH = 252, MINIMAP_HEIGHT = 150;
constexpr int FRAME_WIDTH = 410, FRAME_HEIGHT = 169;   // up to the city panel at x = 410: no gap is left undrawn

const char* const MINIMAP_FILE = "images\\wrld\\CampaignLong\\wrld_icon_MiniMap.bmp";
const char* const MINIMAP_FRAME_FILE = "images\\wrld\\CampaignLong\\wrld_icon_MiniMapFrame.bmp";
const char* const MUSIC_FILES[] = {"sound\\cmn\\music\\track3.wav", "sound\\cmn\\music\\track5.wav",
                                   "sound\\cmn\\music\\BBeast2.wav", "sound\\cmn\\music\\BRak@2.wav"};
const double MUSIC_PITCHES[] = {262.0, 294.0, 330.0, 349.0};

// The two whose-turn words stand between the date and the turn emblem: each as short as the other.
const SDemoText s_worldScreenTexts[] = {
    {"LOCALTEXT_VRS_TOOLTIP_ZOOMIN_MAX", 0, 0, "Tooltip", nullptr, u"Zoom in all the way"},
    {"LOCALTEXT_VRS_TOOLTIP_ZOOMIN_GRAD", 0, 0, "Tooltip", nullptr, u"Zoom in"},
    {"LOCALTEXT_VRS_TOOLTIP_ZOOM_CENTRE", 0, 0, "Tooltip", nullptr, u"Middle zoom"},
    {"LOCALTEXT_VRS_TOOLTIP_ZOOMOUT_GRAD", 0, 0, "Tooltip", nullptr, u"Zoom out"},
    {"LOCALTEXT_VRS_TOOLTIP_ZOOMOUT_MAX", 0, 0, "Tooltip", nullptr, u"Zoom out all the way"},
    {"LOCALTEXT_VRS_TOOLTIP_INFLUENCE_MAP", 0, 0, "Tooltip", nullptr, u"Territories"},
    {"LOCALTEXT_VRS_TOOLTIP_TREATY_MAP", 0, 0, "Tooltip", nullptr, u"Treaties"},
    {"LOCALTEXT_VRS_TOOLTIP_WRLD_GOVERNMENT", 0, 0, "Tooltip", nullptr, u"Government of the cities"},
    {"LOCALTEXT_VRS_TOOLTIP_WRLD_ARMY", 0, 0, "Tooltip", nullptr, u"Strength of the cities"},
    {"LOCALTEXT_VRS_TOOLTIP_WRLD_SUPPLIES", 0, 0, "Tooltip", nullptr, u"Supplies of the cities"},
    {"LOCALTEXT_VRS_TOOLTIP_WRLD_SHOW_NINJA", 0, 0, "Tooltip", nullptr, u"Spies"},
    {"LOCALTEXT_VRS_TOOLTIP_END_TURN", 0, 0, "Tooltip", nullptr, u"End the turn"},
    {"LOCALTEXT_VRS_TOOLTIP_PALACE_MODE", 0, 0, "Tooltip", nullptr, u"Palace"},
    {"LOCALTEXT_VRS_WRLD_GAMEMENU_WRLD_GAMEMENU_COMPUTER_TURN", 0, 0, "Default", nullptr, u"Their turn"},
    {"LOCALTEXT_VRS_WRLD_GAMEMENU_PLAYERS_TURN", 0, 0, "Default", nullptr, u"Your turn"},
};

bool WorldScreenSavePicture(const std::string& path, const CMyImage& image)
{
    if (!DEMO_PrepareFile(path)) return false;
    if (FAILED(image.Save(FILE_MapFileName(path).c_str()))) return DEMO_Fail("cannot write %s", path.c_str());
    return true;
}

// A picture of cells, each a face of its own shade with a dark border (the colour key black at the
// top-left pixel of each cell).
CMyImage CellPicture(int nRows, int nColumns, int nCellWidth, int nCellHeight, uint32_t nFace)
{
    CMyImage picture;
    const int nWidth = nCellWidth * nColumns;
    picture.Create(nCellHeight * nRows, nWidth, nWidth * 3, IMAGE_FORMAT_BGR24);
    for (int y = 0; y < picture.GetHeight(); ++y) {
        uint8_t* pRow = picture.GetRow(y);
        for (int x = 0; x < nWidth; ++x) {
            const int cx = x % nCellWidth, cy = y % nCellHeight;
            const bool bBorder = cx == 0 || cy == 0 || cx == nCellWidth - 1 || cy == nCellHeight - 1;
            const uint32_t nShade = (x / nCellWidth + y / nCellHeight) * 0x101010;
            const uint32_t nColour = (cx == 0 && cy == 0) ? 0 : bBorder ? 0x202020 : nFace + nShade;
            pRow[x * 3] = static_cast<uint8_t>(nColour >> 16);
            pRow[x * 3 + 1] = static_cast<uint8_t>(nColour >> 8);
            pRow[x * 3 + 2] = static_cast<uint8_t>(nColour);
        }
    }
    return picture;
}

// The background shrunk to the minimap's size, one pixel of every block.
bool WriteMinimap()
{
    CMyImage background;
    if (FAILED(background.LoadBmp(FILE_MapFileName(CDDModeWrld::BACKGROUND_FILE).c_str())))
        return DEMO_Fail("cannot read back the world background");
    CMyImage mini;
    mini.Create(MINIMAP_HEIGHT, MINIMAP_WIDTH, MINIMAP_WIDTH * 3, IMAGE_FORMAT_BGR24);
    for (int y = 0; y < MINIMAP_HEIGHT; ++y)
        for (int x = 0; x < MINIMAP_WIDTH; ++x)
            mini.SetPixel(x, y,
                          background.GetPixelColour(x * background.GetWidth() / MINIMAP_WIDTH,
                                                    y * background.GetHeight() / MINIMAP_HEIGHT));
    // The frame: a brown border around a black (see-through) window where the minimap shows.
    CMyImage frame;
    frame.Create(FRAME_HEIGHT, FRAME_WIDTH, FRAME_WIDTH * 3, IMAGE_FORMAT_BGR24);
    for (int y = 0; y < FRAME_HEIGHT; ++y)
        for (int x = 0; x < FRAME_WIDTH; ++x) {
            const bool bWindow = x >= 47 && x < 47 + MINIMAP_WIDTH && y >= 13 && y < 13 + MINIMAP_HEIGHT;
            frame.SetPixel(x, y, bWindow || (x == 0 && y == 0) ? 0 : 0x00305070);
        }
    return WorldScreenSavePicture(MINIMAP_FILE, mini) && WorldScreenSavePicture(MINIMAP_FRAME_FILE, frame);
}

// The word or sign each button of the screen shows (the tooltip says it in full); the two map buttons the palace
// shares are cells of 30 x 26.
struct SButtonWord {
    const char* pszFile;
    const char16_t* pszWord;
};
const SButtonWord BUTTON_WORDS[] = {
    {"wrld_btn_ZoomMax.bmp", u"++"},           {"wrld_btn_ZoomIn.bmp", u"+"},
    {"wrld_btn_ZoomNorm.bmp", u"="},           {"wrld_btn_ZoomOut.bmp", u"\u2212"},
    {"wrld_btn_ZoomMin.bmp", u"\u2212\u2212"}, {"wrld_btn_MiniMap_ShowInfluence.bmp", u"Own"},
    {"wrld_btn_MiniMap_ShowTreaty.bmp", u"Pact"}, {"wrld_btn_MiniMap_ShowGovernment.bmp", u"Gov"},
    {"wrld_btn_MiniMap_ShowArmy.bmp", u"Str"},  {"wrld_btn_MiniMap_ShowSupply.bmp", u"Sup"},
    {"wrld_btn_MiniMap_ShowNinja.bmp", u"Spy"}, {"wrld_btn_NextArmy.bmp", u"Nx"},
    {"wrld_btn_NextTurn.bmp", u"End"},         {"wrld_btn_Palace.bmp", u"Pal"},
};

const char16_t* ButtonWord(const std::string& path)
{
    for (const SButtonWord& entry : BUTTON_WORDS) {
        const std::string file = entry.pszFile;
        if (path.size() >= file.size() && path.compare(path.size() - file.size(), file.size(), file) == 0) return entry.pszWord;
    }
    return nullptr;
}

bool WriteScreenPictures()
{
    constexpr SDemoPen PEN = {"DejaVuSansCondensed-Bold.ttf", 10, 0x00C8F0FF, 0x00101010};
    constexpr SDemoPen SIGN_PEN = {"DejaVuSans-Bold.ttf", 11, 0x00C8F0FF, 0x00101010};
    std::set<std::string> written;
    bool bOk = true;
    CDDModeWrld::ListScreenPictures([&](const std::string& path, int nId, int nRows, int nColumns) {
        if (!bOk || DEMO_IsArmyManagementPicture(path) || !written.insert(path).second) return;
        const bool bFrame = nId == 2879;
        const bool bShared = path.find("MiniMap_ShowInfluence") != std::string::npos || path.find("MiniMap_ShowTreaty") != std::string::npos;
        const int nCellWidth = bFrame ? 240 : bShared ? 30 : 28, nCellHeight = bFrame ? 60 : bShared ? 26 : 28;
        const CMyImage picture = CellPicture(nRows, nColumns, nCellWidth, nCellHeight, 0x00406080 + nId % 7 * 0x0C0C00);
        const char16_t* pszWord = ButtonWord(path);
        if (!pszWord || nRows != 1) {
            bOk = WorldScreenSavePicture(path, picture);
            return;
        }
        auto pWorded = std::make_unique<CMyImage>();
        bOk = SUCCEEDED(pWorded->Create(picture.GetHeight(), picture.GetWidth(), picture.GetWidth() * 3, IMAGE_FORMAT_BGR24));
        for (int y = 0; bOk && y < picture.GetHeight(); ++y)
            for (int x = 0; x < picture.GetWidth(); ++x) pWorded->SetPixel(x, y, picture.GetPixelColour(x, y));
        // The zoom buttons' signs are drawn larger than the words.
        const bool bSign = pszWord[0] < u'A';
        bOk = bOk && DEMO_Save(path, DEMO_Worded(std::move(pWorded), nColumns, pszWord, bSign ? SIGN_PEN : PEN));
    });
    return bOk;
}

// The four season pictures beside the date, each a scene of its own: snow falling on a pale field, blossoms
// over green, fireworks in a night sky, leaves on brown. Each pixel is drawn by the season's rule. The top box
// has no text for the season: each picture names its season on a dark plate along its foot.
constexpr int SEASON_WIDTH = 64, SEASON_HEIGHT = 54;
constexpr int SEASON_PLATE_HEIGHT = 16;
constexpr uint32_t SEASON_PLATE = 0x00203040;
struct SSeasonPicture {
    const char* pszPath;
    uint32_t nSky, nGround, nSpeck;   // 0x00BBGGRR
    int nSpeckEvery;                   // one speck in this many pixels, by a fixed scatter
    const char16_t* pszName;
};
const SSeasonPicture SEASON_PICTURES[] = {
    {"images\\wrld\\wrld_icon_winter_snow.bmp", 0x00C8B4A0, 0x00F0F0F0, 0x00FFFFFF, 7, u"Winter"},
    {"images\\wrld\\wrld_icon_spring_sakura.bmp", 0x00F0D8B0, 0x0040A050, 0x00C8A0FF, 5, u"Spring"},
    {"images\\wrld\\wrld_icon_summer_fireworks.bmp", 0x00502810, 0x00204020, 0x0030D0FF, 9, u"Summer"},
    {"images\\wrld\\wrld_icon_fall_leaves.bmp", 0x0080C0E0, 0x00204070, 0x001060E0, 4, u"Autumn"},
};

bool WriteSeasonPictures()
{
    for (const SSeasonPicture& season : SEASON_PICTURES) {
        CMyImage picture;
        picture.Create(SEASON_HEIGHT, SEASON_WIDTH, SEASON_WIDTH * 3, IMAGE_FORMAT_BGR24);
        for (int y = 0; y < SEASON_HEIGHT; ++y)
            for (int x = 0; x < SEASON_WIDTH; ++x) {
                const bool bBorder = x == 0 || y == 0 || x == SEASON_WIDTH - 1 || y == SEASON_HEIGHT - 1;
                const bool bGround = y >= SEASON_HEIGHT * 2 / 3;
                const bool bSpeck = ((x * 7 + y * 13 + (x * y) % 5) % season.nSpeckEvery) == 0 && (x + y) % 3 != 0;
                uint32_t nColour = bGround ? season.nGround : season.nSky;
                if (bSpeck) nColour = season.nSpeck;
                if (bBorder || y >= SEASON_HEIGHT - SEASON_PLATE_HEIGHT) nColour = SEASON_PLATE;
                picture.SetPixel(x, y, (x == 0 && y == 0) ? 0 : nColour);
            }
        const SDemoBox plate = {2, SEASON_HEIGHT - SEASON_PLATE_HEIGHT, SEASON_WIDTH - 4, SEASON_PLATE_HEIGHT - 1};
        if (!DEMO_DrawText(picture, plate, DEMO_SMALL_BUTTON_PEN, season.pszName)) return false;
        if (!WorldScreenSavePicture(season.pszPath, picture)) return false;
    }
    return true;
}

bool WriteMusic()
{
    for (size_t i = 0; i < std::size(MUSIC_FILES); ++i)
        if (!DEMO_WriteTone(MUSIC_FILES[i], MUSIC_PITCHES[i], 1500)) return false;
    return true;
}

CWorldArmy* NewArmyAt(CCampaignData& campaign, CCastle& home, const CPt2i& position, CPerson* pLeader)
{
    CWorldArmy* pArmy = campaign.CreateNewWorldArmy(-1);
    pArmy->m_pBaseCastle = &home;
    pArmy->m_Position = pArmy->m_ptDestination = pArmy->m_ptTarget = position;
    pArmy->m_nStatus = 5;
    pArmy->m_bPlaced = 1;
    pArmy->m_nSupplies = 300;
    if (pLeader) {
        home.m_Residents.Remove(pLeader, false);
        home.m_Generals.Remove(pLeader, false);
        pArmy->AddPerson(pLeader, true, false);
    }
    home.m_ArmiesHome.Add(pArmy);
    return pArmy;
}

} // namespace

std::span<const SDemoText> DEMO_GetWorldScreenTexts()
{
    return s_worldScreenTexts;
}

void DEMO_ShapeScreenCampaign(CCampaignData& campaign)
{
    CCastle* pCapital = campaign.m_CastleList.FindByID(CAPITAL_ID);
    if (!pCapital) return;
    // Three armies on one cell beside the capital, each led by one of its people.
    const CPt2i camp = pCapital->GetPosition() + CPt2i(20, 20);
    for (int n = 0; n < 3; ++n) {
        CPerson* pLeader = nullptr;
        for (CPerson* pPerson : pCapital->m_Residents)
            if (pPerson && pPerson->m_nId != pCapital->GetNation()->m_pRuler->m_nId && !pPerson->GetWorldArmy()) {
                pLeader = pPerson;
                break;
            }
        NewArmyAt(campaign, *pCapital, camp, pLeader);
    }
    // A complaint (mark 1) and an alarm (mark 2) among the capital's people.
    int nMarked = 0;
    for (CPerson* pPerson : pCapital->m_Residents)
        if (pPerson && !pPerson->GetWorldArmy() && nMarked < 2) pPerson->m_nAIMarks |= nMarked++ == 0 ? 1 : 2;
    if (CCastle* pBurning = campaign.m_CastleList.FindByID(BURNING_CITY_ID)) pBurning->m_bFlagB = 1;
}

bool DEMO_WriteWorldScreen()
{
    return WriteMinimap() && WriteScreenPictures() && WriteSeasonPictures() && WriteMusic();
}
