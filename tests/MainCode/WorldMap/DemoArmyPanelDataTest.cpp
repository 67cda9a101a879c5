// The army management panel's demo data, read with the game's own readers from the folder TORVASK_DEMO_DATA
// names: every picture the panel, the create-army panel, the division editor and the map's clicks load, cut
// into their cells and laid out on the 1024 x 768 screen; every text key they ask for; campaign 1's capital
// with its three armies, its persons free to join one, its guest, its absent general and its distant army.
#include <gtest/gtest.h>

#include "Common/DemoDataFolder.h"
#include "Common/DemoTextKeys.h"

#include <cctype>
#include <cmath>
#include <functional>
#include <map>
#include <set>
#include <vector>
#include <string>

#include "DataStructures/StrToIntMap.h"
#include "DataStructures/StrUtil.h"
#include "Engine/LocalTextManager.h"
#include "Graphics/Image.h"
#include "MainCode/Campaign/CampaignData.h"
#include "MainCode/Campaign/CampaignDataList.h"
#include "MainCode/Campaign/Castle.h"
#include "MainCode/Campaign/Nation.h"
#include "MainCode/Campaign/WorldArmy.h"
#include "MainCode/Persons/Person.h"
#include "MainCode/Shell/FileDefs.h"
#include "MainCode/Shell/GameDefs.h"
#include "System/File.h"

namespace {

constexpr int NOTICE_PICTURE_ID = 3723;
constexpr int SCREENS_CAMPAIGN_ID = 1;
constexpr int GUEST_JOB = 8;
// The refusal flags of a person who may not join an army.
constexpr int REFUSED_GUEST = 2, REFUSED_NOT_ACTIVE = 4, REFUSED_TOO_YOUNG = 8, REFUSED_NOT_IN_CITY = 16;

// A picture, its cells (one row of columns) and the size of one cell.
struct SPanelPicture {
    const char* pszPath;
    int nColumns;
    int nCellWidth, nCellHeight;
};

const SPanelPicture PANEL_PICTURES[] = {
    {"images\\wrld\\Wrld_icon_create_army_interface.BMP", 1, 614, 540},
    {"images\\wrld\\dlgArmyManagement_tab_top.BMP", 2, 120, 24},
    {"images\\wrld\\dlgArmyManagement_tab_bkgrnd.BMP", 1, 596, 272},
    {"images\\cmn\\cmn_info_slot.bmp", 2, 585, 20},
    {"images\\wrld\\wld_btn_arrowUp.bmp", 2, 24, 13},
    {"images\\wrld\\wld_btn_arrowDown.bmp", 2, 24, 13},
    {"images\\wrld\\dlgPalace_icon_arrivingPerson.bmp", 1, 14, 14},
    {"images\\wrld\\dlgPalace_icon_inCity.bmp", 1, 14, 14},
    {"images\\wrld\\dlgPalace_icon_inArmy.bmp", 1, 14, 14},
    {"images\\wrld\\wrld_icon_personSpecialAblEscFrmBttl.bmp", 1, 32, 14},
    {"images\\wrld\\wrld_icon_personSpecialAblDev.bmp", 1, 32, 14},
    {"images\\wrld\\wrld_icon_personSpecialAblTctc.bmp", 1, 32, 14},
    {"images\\wrld\\wrld_icon_personSpecialAblScout.bmp", 1, 32, 14},
    {"images\\wrld\\wrld_icon_personSpecialAblMorale.bmp", 1, 32, 14},
    {"images\\wrld\\wrld_icon_personSpecialAblFear.bmp", 1, 32, 14},
    {"images\\wrld\\wrld_icon_Army_create_panel.BMP", 2, 580, 74},
    {"images\\wrld\\wrld_btn_marshall.BMP", 2, 24, 28},
    {"images\\wrld\\wrld_btn_ok_small.BMP", 2, 56, 28},
    {"images\\wrld\\wrld_btn_cancel_small.BMP", 2, 56, 28},
    {"images\\wrld\\dlg_Army_selection.bmp", 1, 490, 100},
    {"images\\wrld\\wrld_btn_selection_button.bmp", 2, 104, 24},
    {"images\\cmn\\cmn_sliding_bar_short.BMP", 1, 80, 10},
    {"images\\cmn\\cmn_gold_slider.BMP", 1, 18, 24},
    {"images\\wrld\\wrld_icon_marshall.bmp", 1, 12, 12},
    {"images\\wrld\\wrld_icon_army_icon.BMP", 2, 32, 24},
    {"images\\wrld\\dlgDivInfo_bkgnd_DlgNotEnoughGold.bmp", 1, 0, 0},
};

// The column headers of the three tabs by their pictures' numbers: two cells of half the number each.
const std::vector<int> TAB_HEADERS[3] = {
    {264, 160, 82, 82, 110, 82, 84, 224, 82},
    {264, 152, 152, 152, 152, 152, 64, 82},
    {264, 104, 104, 104, 106, 106, 78, 78, 78, 64, 82},
};
// Loaded with the others but standing under no column.
const int SPARE_HEADERS[] = {62, 74, 108, 172};

const char* const PANEL_TEXT_KEYS[] = {
    "LOCALTEXT_VRS_ARMY_MANAGEMENT_TAB1_TITLE",
    "LOCALTEXT_VRS_ARMY_MANAGEMENT_TAB2_TITLE",
    "LOCALTEXT_VRS_ARMY_MANAGEMENT_TAB3_TITLE",
    "LOCALTEXT_VRS_TOOLTIP_ARMY_MANAGEMENT_CREATE_ARMY_MODE",
    "LOCALTEXT_VRS_TOOLTIP_ARMY_MANAGEMENT_CREATE_ARMY_ASSIGN_MARSHALL",
    "LOCALTEXT_VRS_TOOLTIP_ARMY_MANAGEMENT_CREATE_ARMY_OK",
    "LOCALTEXT_VRS_TOOLTIP_ARMY_MANAGEMENT_CREATE_ARMY_CANCEL",
    "LOCALTEXT_VRS_ARMY_MANAGEMENT_POP_UP_TOO_MANY_GENERALS_FOR_ARMY",
    "LOCALTEXT_VRS_ARMY_MANAGEMENT_POP_UP_PERSON_CANNOT_JOIN_ARMY",
    "LOCALTEXT_VRS_ARMY_MANAGEMENT_POP_UP_PERSON_CANNOT_JOIN_ARMY_IS_GUEST",
    "LOCALTEXT_VRS_ARMY_MANAGEMENT_POP_UP_PERSON_CANNOT_JOIN_ARMY_NOT_ACTIVE",
    "LOCALTEXT_VRS_ARMY_MANAGEMENT_POP_UP_PERSON_CANNOT_JOIN_ARMY_NOT_OLD_ENOUGH",
    "LOCALTEXT_VRS_ARMY_MANAGEMENT_POP_UP_PERSON_CANNOT_JOIN_ARMY_NOT_IN_CITY",
    "LOCALTEXT_VRS_ARMY_MANAGEMENT_POP_UP_SELECT_A_MARSHALL_TO_ASSIGN",
    "LOCALTEXT_VRS_ARMY_MANAGEMENT_POP_UP_RULER_MUST_BE_MARSHALL",
    "LOCALTEXT_VRS_ARMY_MANAGEMENT_POP_UP_GOVERNOR_MUST_BE_MARSHALL",
    "LOCALTEXT_VRS_ARMY_MANAGEMENT_POP_UP_ASSIGN_MARSHALL",
    "LOCALTEXT_VRS_ARMY_MANAGEMENT_CANNOT_CREATE_ANYMORE_ARMIES",
    "LOCALTEXT_VRS_WRLD_FORTIFIED_AFTER_HAVING_MOVED_ALREADY",
    "LOCALTEXT_VRS_WRLD_CONFIRM_DISBAND_ARMY",
};

// Each header's label and tooltip names, tab by tab.
const char* const HEADER_LABELS[] = {
    "NAME", "JOB", "AGE", "POLITICAL_SKILL", "INFLUENCE", "MORALS", "LOYALTY", "LOCATION", "STATUS",
    "ASHI_SKILL", "KSAM_SKILL", "YUMI_SKILL", "KIS_SKILL", "RIFLE_SKILL", "FAMILY", "LEADERSHIP", "BRAVERY",
    "BATTLES", "FLAGS", "HEADS", "SPECIAL_SKILL1", "SPECIAL_SKILL2", "SPECIAL_SKILL3"};
const char* const HEADER_TOOLTIPS[] = {
    "NAME", "JOB", "AGE", "POLITICAL_SKILL", "POPULARITY", "MORALS", "LOYALTY", "LOCATION", "STATUS",
    "ASHI_SKILL", "KSAM_SKILL", "YUMI_SKILL", "KIS_SKILL", "RIFLE_SKILL", "FAMILY", "LEADERSHIP", "BRAVERY",
    "BATTLES", "FLAGS", "HEADS", "SPECIAL_SKILLS1", "SPECIAL_SKILLS2", "SPECIAL_SKILLS3"};

class DemoArmyPanelDataTest : public CDemoDataFolderTest<> {
protected:
    // The demo texts by their keys.
    static void ReadTexts(CStrToIntMap& keys, CLocalTextManager& texts)
    {
        ASSERT_TRUE(DEMO_ReadTextKeyMap(keys));
        texts.SetTagMap(&keys);
        ASSERT_TRUE(SUCCEEDED(texts.Read(FILE_GetFileName(FILEID_LOCAL_TEXT).c_str(), 0)));
    }
    // The picture's cell size; fails the test when it does not load or does not split into its cells.
    static void CellOf(const std::string& path, int nColumns, int& nWidth, int& nHeight)
    {
        CMyImage image;
        nWidth = nHeight = 0;
        ASSERT_TRUE(SUCCEEDED(image.LoadBmp(path.c_str()))) << path;
        ASSERT_EQ(image.GetWidth() % nColumns, 0) << path;
        nWidth = image.GetWidth() / nColumns;
        nHeight = image.GetHeight();
    }
    static std::map<std::string, std::pair<int, int>> LoadCells()
    {
        std::map<std::string, std::pair<int, int>> cells;
        for (const SPanelPicture& picture : PANEL_PICTURES) {
            int w = 0, h = 0;
            CellOf(picture.pszPath, picture.nColumns, w, h);
            cells[picture.pszPath] = {w, h};
        }
        return cells;
    }
};

TEST_F(DemoArmyPanelDataTest, EveryPictureLoadsInItsCells)
{
    for (const SPanelPicture& picture : PANEL_PICTURES) {
        SCOPED_TRACE(picture.pszPath);
        int w = 0, h = 0;
        CellOf(picture.pszPath, picture.nColumns, w, h);
        if (picture.nCellWidth) {
            EXPECT_EQ(w, picture.nCellWidth);
            EXPECT_EQ(h, picture.nCellHeight);
        }
    }
    for (const auto& headers : TAB_HEADERS)
        for (int n : headers) {
            int w = 0, h = 0;
            CellOf("images\\cmn\\cmn_btn_" + std::to_string(n) + ".bmp", 2, w, h);
            EXPECT_EQ(w, n / 2) << n;
            EXPECT_EQ(h, 20) << n;
        }
    for (int n : SPARE_HEADERS) {
        int w = 0, h = 0;
        CellOf("images\\cmn\\cmn_btn_" + std::to_string(n) + ".bmp", 2, w, h);
        EXPECT_EQ(w, n / 2) << n;
    }
    int w = 0, h = 0;
    CellOf(FILE_GetFileName(NOTICE_PICTURE_ID), 1, w, h);
    EXPECT_GT(w, 0);
}

// The column headers look alike: each cell's face (its middle) is the same colour in every header picture.
TEST_F(DemoArmyPanelDataTest, EveryColumnHeaderHasTheSameFace)
{
    std::set<int> numbers(std::begin(SPARE_HEADERS), std::end(SPARE_HEADERS));
    for (const auto& headers : TAB_HEADERS) numbers.insert(headers.begin(), headers.end());
    std::map<uint32_t, std::vector<int>> faces[2];
    for (int n : numbers) {
        CMyImage image;
        ASSERT_TRUE(SUCCEEDED(image.LoadBmp(("images\\cmn\\cmn_btn_" + std::to_string(n) + ".bmp").c_str()))) << n;
        for (int nCell = 0; nCell < 2; ++nCell)
            faces[nCell][image.GetPixelColour(nCell * image.GetWidth() / 2 + image.GetWidth() / 4, image.GetHeight() / 2)]
                .push_back(n);
    }
    for (int nCell = 0; nCell < 2; ++nCell) {
        EXPECT_EQ(faces[nCell].size(), 1u) << "cell " << nCell << "'s faces by colour:" << [&] {
            std::string out;
            for (const auto& [nColour, widths] : faces[nCell]) {
                out += " " + std::to_string(nColour) + " (";
                for (int n : widths) out += " " + std::to_string(n);
                out += " )";
            }
            return out;
        }();
    }
}

// The panel's parts stand where the panel puts them and stay inside the frame, and the frame inside the screen.
TEST_F(DemoArmyPanelDataTest, ThePartsFitTheFrameAndTheFrameTheScreen)
{
    auto cells = LoadCells();
    if (HasFatalFailure()) return;
    const auto [nFrameW, nFrameH] = cells["images\\wrld\\Wrld_icon_create_army_interface.BMP"];
    EXPECT_LE(410 + nFrameW, 1024);
    EXPECT_GE(768 - nFrameH, 100) << "the game status frame stays clear above the raised panel";
    const auto [nTabW, nTabH] = cells["images\\wrld\\dlgArmyManagement_tab_top.BMP"];
    EXPECT_LE(11 + 3 * nTabW + 2 * 8, nFrameW);
    const auto [nListW, nListH] = cells["images\\wrld\\dlgArmyManagement_tab_bkgrnd.BMP"];
    const int nListY = nTabH + 13;
    EXPECT_LE(11 + nListW, nFrameW);
    const auto [nRowW, nRowH] = cells["images\\cmn\\cmn_info_slot.bmp"];
    EXPECT_LE(4 + nRowW, nListW);
    EXPECT_LE(28 + 12 * nRowH, nListH) << "twelve rows under the headers";
    EXPECT_LE(nListY + nListH, 310) << "the scroll arrows stand below the list";
    for (const auto& headers : TAB_HEADERS) {
        int nRight = 4;
        for (int n : headers) nRight += n / 2;
        EXPECT_LE(nRight, 4 + nRowW) << "a tab's headers span no more than a row";
    }
    const auto [nPanelW, nPanelH] = cells["images\\wrld\\wrld_icon_Army_create_panel.BMP"];
    EXPECT_LE(11 + nPanelW, nFrameW);
    EXPECT_LE(410 + cells["images\\wrld\\wrld_btn_marshall.BMP"].first, 435);
    EXPECT_LE(435 + cells["images\\wrld\\wrld_btn_ok_small.BMP"].first, 507);
    EXPECT_LE(507 + cells["images\\wrld\\wrld_btn_cancel_small.BMP"].first, nPanelW);
    EXPECT_LE(44 + cells["images\\wrld\\wrld_btn_ok_small.BMP"].second, nPanelH);
    EXPECT_LE(323 + nPanelH, 398) << "the city's army icons stand below the create-army panel";
    EXPECT_LE(310 + cells["images\\wrld\\wld_btn_arrowUp.bmp"].second, 323)
        << "the scroll arrows end above the create-army panel";
    const auto [nIconW, nIconH] = cells["images\\wrld\\wrld_icon_army_icon.BMP"];
    EXPECT_LE(423 + 4 * (nIconW + 3), nFrameW) << "four army icons fit";
    EXPECT_LE(398 + nIconH, nFrameH);
    const auto [nBoxW, nBoxH] = cells["images\\wrld\\dlg_Army_selection.bmp"];
    EXPECT_GE(nFrameH - nBoxH - 12, 398 + nIconH) << "the division editor stands below the army icons";
    EXPECT_LE(12 + nBoxW, nFrameW);
    const auto [nKindW, nKindH] = cells["images\\wrld\\wrld_btn_selection_button.bmp"];
    EXPECT_LE(286 + nKindW, nBoxW);
    EXPECT_LE(70 + nKindW, 178) << "the kind buttons stand apart";
    EXPECT_LE(32 + nKindH, 72) << "the kind buttons stand above the slider";
    const auto [nBarW, nBarH] = cells["images\\cmn\\cmn_sliding_bar_short.BMP"];
    EXPECT_LE(180 + nBarW, 275) << "the slider ends before the size label";
    EXPECT_LE(72 + nBarH, nBoxH);
    EXPECT_EQ(cells["images\\cmn\\cmn_gold_slider.BMP"].first, 18) << "the knob is centred 9 pixels left of its x";
}

// The pictures that carry no text of the panel say what they are for in their own lettering, in every cell:
// the create-army panel (what a click starts, then what to do), the city's army icons, the marshal button, the
// scroll arrows and the three status icons (a sign each, not a colour only).
TEST_F(DemoArmyPanelDataTest, ThePanelsUnlabelledButtonsCarryTheirWords)
{
    struct SWorded {
        const char* pszPath;
        int nColumns;
        int nMinimumPixels;
    };
    const SWorded worded[] = {
        {"images\\wrld\\wrld_icon_Army_create_panel.BMP", 2, 400},
        {"images\\wrld\\wrld_icon_army_icon.BMP", 2, 20},
        {"images\\wrld\\wrld_btn_marshall.BMP", 2, 20},
        {"images\\wrld\\wld_btn_arrowUp.bmp", 2, 10},
        {"images\\wrld\\wld_btn_arrowDown.bmp", 2, 10},
        {"images\\wrld\\dlgPalace_icon_arrivingPerson.bmp", 1, 15},
        {"images\\wrld\\dlgPalace_icon_inCity.bmp", 1, 15},
        {"images\\wrld\\dlgPalace_icon_inArmy.bmp", 1, 15},
    };
    for (const SWorded& picture : worded) {
        CMyImage image;
        ASSERT_TRUE(SUCCEEDED(image.LoadBmp(picture.pszPath))) << picture.pszPath;
        const int nCellWidth = image.GetWidth() / picture.nColumns;
        for (int nCell = 0; nCell < picture.nColumns; ++nCell) {
            // Lettering is light on the panels' dark faces: every channel at 0xA0 or more.
            int nLight = 0;
            for (int y = 0; y < image.GetHeight(); ++y)
                for (int x = nCell * nCellWidth; x < (nCell + 1) * nCellWidth; ++x) {
                    const uint32_t c = image.GetPixelColour(x, y);
                    if ((c & 0xFF) >= 0xA0 && ((c >> 8) & 0xFF) >= 0xA0 && ((c >> 16) & 0xFF) >= 0xA0) ++nLight;
                }
            EXPECT_GE(nLight, picture.nMinimumPixels) << picture.pszPath << " cell " << nCell;
        }
    }
}

// The panel cuts each picked person's mini portrait, and each row's tiny portrait, into two cells (plain,
// chosen), as every screen does: each cell shows the whole face, not half of one picture or a blank.
TEST_F(DemoArmyPanelDataTest, EveryMiniPortraitShowsAWholeFaceInEachOfItsTwoCells)
{
    const auto miniPath = [](int n) { return FILE_GetFileName(FILEID_FIRST_MINI_PORTRAIT + n); };
    const auto tinyPath = [](int n) {
        const std::string path = FILE_GetFileName(FILEID_FIRST_PORTRAIT + n);
        return path.substr(0, path.size() - 4) + "Tiny.bmp";
    };
    const struct {
        const char* pszSize;
        std::function<std::string(int)> path;
    } sizes[] = {{"mini", miniPath}, {"tiny", tinyPath}};
    for (const auto& size : sizes) {
        int nPortraits = 0;
        for (int n = 0;; ++n) {
            CMyImage image;
            if (FAILED(image.LoadBmp(size.path(n).c_str()))) break;
            SCOPED_TRACE(std::string(size.pszSize) + " portrait " + std::to_string(n));
            ++nPortraits;
            ASSERT_EQ(image.GetWidth() % 2, 0);
            const int w = image.GetWidth() / 2, h = image.GetHeight();
            const uint32_t nFace = image.GetPixelColour(w / 2, h * 7 / 20);
            for (int nCell = 0; nCell < 2; ++nCell) {
                EXPECT_EQ(image.GetPixelColour(nCell * w + w / 2, h * 7 / 20), nFace) << "the face in the middle";
                EXPECT_NE(image.GetPixelColour(nCell * w + 2, h * 7 / 20), nFace) << "background beside it";
            }
        }
        EXPECT_GE(nPortraits, 8) << size.pszSize;
    }
}

TEST_F(DemoArmyPanelDataTest, EveryTextKeyResolves)
{
    CStrToIntMap keys;
    CLocalTextManager texts(GAME_TEXT_BLOCK_COUNT);
    ReadTexts(keys, texts);
    if (HasFatalFailure()) return;
    const auto expectText = [&](const std::string& key) {
        const int nIndex = texts.GetTextIndex(key.c_str());
        EXPECT_GT(nIndex, 0) << key;
        const CTextBlock* pBlock = texts.GetTextBlock(nIndex);
        EXPECT_TRUE(pBlock && pBlock->GetText() && pBlock->GetText()[0]) << key;
    };
    for (const char* pszKey : PANEL_TEXT_KEYS) expectText(pszKey);
    for (const char* pszName : HEADER_LABELS) expectText(std::string("LOCALTEXT_VRS_ARMY_MANAGEMENT_") + pszName);
    for (const char* pszName : HEADER_TOOLTIPS)
        expectText(std::string("LOCALTEXT_VRS_TOOLTIP_ARMY_MANAGEMENT_") + pszName);
}

// The troop kinds go by one set of names in every demo text: the army management's narrow skill columns by the
// first word of the names the city's status area gives them, and no text calls them by another set's words.
TEST_F(DemoArmyPanelDataTest, TroopKindsGoByOneSetOfNamesInEveryText)
{
    CStrToIntMap keys;
    CLocalTextManager texts(GAME_TEXT_BLOCK_COUNT);
    ReadTexts(keys, texts);
    if (HasFatalFailure()) return;
    const auto words = [&](const std::string& key) {
        const CTextBlock* pBlock = texts.GetTextBlockByTag(key.c_str());
        return pBlock && pBlock->GetText() ? STR_ToNarrowString(pBlock->GetText()) : std::string();
    };
    const struct {
        const char* pszColumn;
        const char* pszStatus;
    } kinds[] = {{"ASHI_SKILL", "ASHIGARU"}, {"KSAM_SKILL", "KSAMURAI"}, {"YUMI_SKILL", "YUMI"},
                 {"KIS_SKILL", "KISHI"},     {"RIFLE_SKILL", "TEPPO"}};
    for (const auto& kind : kinds) {
        const std::string name = words(std::string("LOCALTEXT_VRS_CITY_INFO_") + kind.pszStatus + "_LABEL");
        const std::string column = words(std::string("LOCALTEXT_VRS_ARMY_MANAGEMENT_") + kind.pszColumn);
        EXPECT_FALSE(name.empty()) << kind.pszStatus;
        EXPECT_TRUE(column.size() >= 5 && name.starts_with(column)) << "column \"" << column << "\", kind \"" << name << "\"";
    }
    const std::set<std::string> otherNames = {"foot", "samurai", "cavalry", "rifle", "rifles", "riflemen", "infantry", "ashigaru"};
    int nTexts = 0;
    for (int nIndex = 0; nIndex < GAME_TEXT_BLOCK_COUNT; ++nIndex) {
        const CTextBlock* pBlock = texts.GetTextBlock(nIndex);
        if (!pBlock || !pBlock->GetText() || !pBlock->GetText()[0]) continue;
        ++nTexts;
        const std::string text = STR_ToNarrowString(pBlock->GetText());
        std::string word;
        for (size_t i = 0; i <= text.size(); ++i) {
            const unsigned char c = i < text.size() ? static_cast<unsigned char>(text[i]) : ' ';
            if (std::isalpha(c)) {
                word += static_cast<char>(std::tolower(c));
                continue;
            }
            EXPECT_FALSE(otherNames.count(word)) << "text " << nIndex << " \"" << text << "\" calls a troop kind \"" << word << "\"";
            word.clear();
        }
    }
    EXPECT_GT(nTexts, 1000);
}

// Campaign 1's capital is the player's, under manual control, with three armies (one of them more than 40
// from home), at least 17 persons the panel lists and an army would take, a guest of 14 the panel lists
// (refused as a guest and too young, nothing else), and an absent general it lists as away.
TEST_F(DemoArmyPanelDataTest, TheScreensCampaignsCapitalHoldsThePanelsPersonsAndArmies)
{
    CCampaignDataList list;
    const std::set<int> wanted = {SCREENS_CAMPAIGN_ID};
    ASSERT_TRUE(list.ReadFile("data\\wrld\\wrld_data_CampaignStartMasterList.ste", &wanted));
    CCampaignData* pCampaign = list.FindByID(SCREENS_CAMPAIGN_ID);
    ASSERT_NE(pCampaign, nullptr);
    CCastle* pHarrow = nullptr;
    for (CCastle* pCastle : pCampaign->m_CastleList)
        if (pCastle->GetName().GetText() == "Harrow") pHarrow = pCastle;
    ASSERT_NE(pHarrow, nullptr);
    const CNation* pPlayer = pCampaign->m_NationList.FindByID(pCampaign->m_nPlayerNationID);
    ASSERT_NE(pPlayer, nullptr);
    EXPECT_EQ(pHarrow->GetNationID(), pCampaign->m_nPlayerNationID);
    EXPECT_EQ(pPlayer->m_nCapitalId, pHarrow->m_nId);
    EXPECT_TRUE(pHarrow->HasNoPolicyMode()) << "under manual control";

    std::vector<const CWorldArmy*> armies;
    for (const CWorldArmy* pArmy : pCampaign->m_ArmyList)
        if (pArmy->m_pBaseCastle == pHarrow) armies.push_back(pArmy);
    EXPECT_EQ(armies.size(), 3u);
    EXPECT_EQ(pHarrow->m_ArmiesHome.size(), 3u);
    int nFar = 0;
    for (const CWorldArmy* pArmy : armies) {
        EXPECT_NE(pArmy->GetLeader(), nullptr) << pArmy->m_nId;
        const CPt2i d = pArmy->GetPosition() - pHarrow->GetPosition();
        if (std::hypot(d.x, d.y) > 40.0) ++nFar;
    }
    EXPECT_EQ(nFar, 1) << "one of them stands far from home";

    const int nYear = pCampaign->GetYear();
    int nFree = 0, nGuests = 0, nAway = 0;
    for (const CPerson* pPerson : pHarrow->m_Residents) {
        if (!pPerson->CanHoldOffice()) continue;
        const int nFlags = pPerson->GetAvailabilityFlags(nYear);
        if (nFlags == 1) ++nFree;
        if (pPerson->m_nJob == GUEST_JOB && pPerson->GetAge(nYear) == 14) {
            ++nGuests;
            EXPECT_EQ(nFlags, REFUSED_GUEST | REFUSED_TOO_YOUNG) << pPerson->m_nId;
        }
        if (pPerson->m_nInactiveState > 0 && pPerson->GetAge(nYear) >= 15 && pPerson->m_nJob == JOB_GENERAL) {
            ++nAway;
            EXPECT_EQ(nFlags, REFUSED_NOT_ACTIVE | REFUSED_NOT_IN_CITY) << pPerson->m_nId;
        }
    }
    EXPECT_GE(nFree, 17);
    EXPECT_EQ(nGuests, 1);
    EXPECT_GE(nAway, 1);
}

} // namespace
