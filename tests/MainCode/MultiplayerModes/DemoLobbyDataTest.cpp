// The lobby's demo data, read with the game's own readers from the folder TORVASK_DEMO_DATA names: every
// picture the lobby and its available generals' dialog load, cut into the cells they cut it into; the
// purple swatch turned into each of the 18 colours; the texts they ask for by key and by block; a tiny
// portrait for every person of the three playable clans; random generals' names and portraits.
#include <gtest/gtest.h>

#include "Common/DemoDataFolder.h"
#include "Common/DemoTextKeys.h"

#include <algorithm>
#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "DataStructures/ColorConversionDB.h"
#include "DataStructures/StrToIntMap.h"
#include "Engine/LocalTextManager.h"
#include "Graphics/Image.h"
#include "MainCode/Campaign/CampaignData.h"
#include "MainCode/Campaign/CampaignDataList.h"
#include "MainCode/Persons/Person.h"
#include "MainCode/Shell/FileDefs.h"
#include "MainCode/WorldMap/WrldClanColors.h"
#include "System/File.h"

namespace {

// A picture, its cells (rows x columns) and the size of one cell (0: any).
struct SLobbyPicture {
    const char* pszPath;
    // The picture's width must divide evenly by nColumns and its height by nRows.
    int nRows, nColumns;
    int nCellWidth, nCellHeight;
};

// The sizes describe one cell, not the picture: cmn_btn_264 has two columns of 132 and is 264
// wide, and multisetup_info_slot has two of 616 and is 1232 wide. A height of 0 beside a given
// width leaves just the height unchecked.
const SLobbyPicture LOBBY_PICTURES[] = {
    {"images\\multisetup\\multisetup_bkgnd.jpg", 1, 1, 1024, 768},
    {"images\\multisetup\\multisetup_bkgnd_available_generals.bmp", 1, 1, 0, 0},
    {"images\\multisetup\\multisetup_box1.bmp", 1, 1, 146, 26},
    {"images\\multisetup\\multisetup_box2.bmp", 1, 1, 146, 26},
    {"images\\multisetup\\multisetup_btn_ChatMessEntry_box.bmp", 1, 2, 0, 0},
    {"images\\multisetup\\multisetup_icon_CivColorGeneric.bmp", 1, 1, 0, 0},
    {"images\\multisetup\\multisetup_icon_ready.bmp", 1, 1, 0, 0},
    {"images\\multisetup\\multisetup_icon_NotReady.bmp", 1, 1, 0, 0},
    {"images\\multisetup\\multisetup_info_slot.bmp", 1, 2, 616, 20},
    {"images\\multiconnect\\multiconnect_btn_HostJoin.bmp", 1, 3, 0, 0},
    {"images\\multiconnect\\multiconnect_btn_arrow_left.bmp", 1, 2, 24, 24},
    {"images\\multiconnect\\multiconnect_btn_arrow_right.bmp", 1, 2, 24, 24},
    {"images\\cmn\\cmn_btn_264.bmp", 1, 2, 132, 0},
    {"images\\cmn\\cmn_btn_104.bmp", 1, 2, 52, 0},
    {"images\\cmn\\cmn_btn_152.bmp", 1, 2, 76, 0},
    {"images\\cmn\\cmn_icon_JobType.bmp", 1, 15, 0, 0},
    {"images\\cmn\\cmn_icon_DivType.bmp", 5, 5, 0, 0},
    {"images\\cmn\\cmn_icon_bigPortraitStatus.bmp", 20, 5, 0, 0},
    {"images\\cmn\\dlgPersonalInfo_bkgnd.bmp", 1, 1, 0, 0},
    {"images\\wrld\\wld_btn_arrowUp.bmp", 1, 2, 0, 0},
    {"images\\wrld\\wld_btn_arrowDown.bmp", 1, 2, 0, 0},
    {"images\\wrld\\dlgCityMain_btn_ArmyReFill.bmp", 1, 2, 0, 0},
    {"images\\wrld\\dlgCityMain_btn_ArmyDisband.bmp", 1, 2, 0, 0},
    {"images\\wrld\\dlgCityMain_btn_PortraitHolder_NewGeneral.bmp", 1, 2, 0, 0},
    {"images\\wrld\\dlgCityMain_icon_PortraitHolder.bmp", 1, 1, 0, 0},
    {"images\\wrld\\dlgDivInfo_bkgnd_DlgNotEnoughGold.bmp", 1, 1, 0, 0},
    {"images\\wrld\\dlgEngageArmy_bkgnd.bmp", 1, 1, 0, 0},
    {"images\\wrld\\wrld_btn_ok_small.BMP", 1, 2, 0, 0},
    {"images\\wrld\\wrld_btn_cancel_small.BMP", 1, 2, 0, 0},
    {"Images\\bttl\\mapdata\\bttl_data_TerrainDataDefaultMinimap.bmp", 1, 1, 0, 0},
};

// Looked up by name through the tag map. Each key must lead to an index above 0 and to a text that
// is not empty, but the wording is not compared.
const char* const LOBBY_TEXT_KEYS[] = {
    "LOCALTEXT_MULTICREATEGAME_HOST_ERR",
    "LOCALTEXT_MULTISETUP_JOIN_ERR",
    "LOCALTEXT_MULTISETUP_REINT_DP_FAILED",
    "LOCALTEXT_MULTISETUP_EMPTY_ARMY",
    "LOCALTEXT_MULTISETUP_NOT_EVERYONE_IS_READY",
    "LOCALTEXT_MULTISETUP_ONLY_ONE_PLAYER",
    "LOCALTEXT_MULTISETUP_TOO_MANY_ON_A_TEAM",
    "LOCALTEXT_MULTISETUP_RECEIVED_BONUS_GOLD",
    "LOCALTEXT_MULTISETUP_RECEIVED_BONUS_GOLD_LABEL",
    "LOCALTEXT_MULTISETUP_SHOW_AVAILABLE_GENERALS",
    "LOCALTEXT_MULTISETUP_AVAILABLE_GENERALS_MAIN_MSG",
    "LOCALTEXT_MULTISETUP_AVAILABLE_GENERALS_COST_LABEL",
    "LOCALTEXT_VRS_ARMY_MANAGEMENT_NAME",
    "LOCALTEXT_VRS_ARMY_MANAGEMENT_ASHI_SKILL",
    "LOCALTEXT_VRS_ARMY_MANAGEMENT_KSAM_SKILL",
    "LOCALTEXT_VRS_ARMY_MANAGEMENT_YUMI_SKILL",
    "LOCALTEXT_VRS_ARMY_MANAGEMENT_KIS_SKILL",
    "LOCALTEXT_VRS_ARMY_MANAGEMENT_RIFLE_SKILL",
    "LOCALTEXT_VRS_ARMY_MANAGEMENT_LEADERSHIP",
};

// The blocks the lobby reads by index, with the clans' names it shows for clans 12, 22 and 9.
const std::map<int, std::u16string> LOBBY_TEXT_BLOCKS = {
    {3905, u""}, {3906, u""}, {3907, u""}, {3911, u""}, {3912, u""}, {3913, u""}, {3914, u""}, {3915, u""},
    {3916, u"Vorsan"}, {3917, u"Duvane"}, {3918, u"Kesrith"}, {3919, u""}, {3935, u""}, {3936, u""}, {4182, u""},
    {4183, u""},
};

// Adds two helpers to the demo folder fixture: one derives a tiny portrait's name from the full
// portrait's, the other loads it and checks its size. The tests of the campaign's persons and of
// the random generals share them, so the naming rule stands in one place.
class DemoLobbyDataTest : public CDemoDataFolderTest<> {
protected:
    static std::string TinyPortraitOf(const std::string& portrait)
    {
        // Cuts off the last four characters, so the name must end in a dot and three letters:
        // "face.bmp" becomes "faceTiny.bmp".
        return portrait.substr(0, portrait.size() - 4) + "Tiny.bmp";
    }
    // A tiny portrait is two 16 x 20 cells side by side.
    static void ExpectTinyPortrait(const std::string& path)
    {
        CMyImage image;
        // A failed ASSERT leaves this helper but not the test that called it, so the loops go on
        // and report every missing portrait in one run.
        ASSERT_TRUE(SUCCEEDED(image.LoadBmp(path.c_str()))) << path;
        // Two cells of 16 make the width of 32.
        EXPECT_EQ(image.GetWidth(), 32) << path;
        EXPECT_EQ(image.GetHeight(), 20) << path;
    }
};

TEST_F(DemoLobbyDataTest, EveryPictureLoadsInItsCells)
{
    for (const SLobbyPicture& picture : LOBBY_PICTURES) {
        SCOPED_TRACE(picture.pszPath);
        CMyImage image;
        // Here the ASSERT stands in the test itself, so the first picture that does not load ends
        // the test.
        ASSERT_TRUE(SUCCEEDED(image.LoadBmp(picture.pszPath)));
        // The remainder is tested before the division further down, which would otherwise round an
        // uneven picture to a plausible cell size.
        EXPECT_EQ(image.GetWidth() % picture.nColumns, 0);
        EXPECT_EQ(image.GetHeight() % picture.nRows, 0);
        // A 0 in the table means the size is not fixed, and only the even division is required.
        if (picture.nCellWidth) {
            EXPECT_EQ(image.GetWidth() / picture.nColumns, picture.nCellWidth);
        }
        if (picture.nCellHeight) {
            EXPECT_EQ(image.GetHeight() / picture.nRows, picture.nCellHeight);
        }
    }
}

TEST_F(DemoLobbyDataTest, TheSwatchTakesEachOfTheEighteenColours)
{
    CColorConversionDB table;
    CFile file;
    ASSERT_TRUE(file.Open(COLORCONV_FILE_NAME, "rb"));
    ASSERT_TRUE(table.Read(file));
    // Collects the middle pixel of each finished swatch. A set drops duplicates, so its size at
    // the end tells whether two colours came out alike.
    std::set<uint32_t> centres;
    for (int nColour = 0; nColour < 18; ++nColour) {
        SCOPED_TRACE(GAME_GetColourName(nColour));
        CMyImage swatch;
        // Loaded again for every colour, because ReplaceColours changes the image in place and a
        // converted swatch has no purple left to convert.
        ASSERT_TRUE(SUCCEEDED(swatch.LoadBmp("images\\multisetup\\multisetup_icon_CivColorGeneric.bmp")));
        // Conversions are found by name, so the spelling from GAME_GetColourName must match the
        // table's entries, as in "Purple To " followed by the colour.
        const std::string name = std::string("Purple To ") + GAME_GetColourName(nColour);
        const CColorConversion* pEntry = table.GetAt(table.FindByName(name.c_str()));
        // Purple needs no conversion: the swatch is drawn in it.
        ASSERT_EQ(pEntry == nullptr, nColour == CWrldClanColors::COLOUR_PURPLE);
        if (pEntry) {
            // The two colour lists run in parallel: entry i of the first is replaced by entry i of
            // the second. If a source colour occurred twice, the later pair would win.
            std::map<uint32_t, uint32_t> colours;
            for (int i = 0; i < pEntry->GetCount(); ++i)
                colours[uint32_t(pEntry->GetFromColors()[size_t(i)])] = uint32_t(pEntry->GetToColors()[size_t(i)]);
            swatch.ReplaceColours(colours);
        }
        // Every pixel changed: no purple or purple shade is left over.
        const std::vector<int32_t> from = pEntry ? pEntry->GetFromColors() : std::vector<int32_t>{};
        // For purple the list of source colours is empty, so its unconverted swatch passes this
        // loop without being compared with anything.
        for (int y = 0; y < swatch.GetHeight(); ++y)
            for (int x = 0; x < swatch.GetWidth(); ++x) {
                ASSERT_EQ(std::find(from.begin(), from.end(), int32_t(swatch.GetPixelColour(x, y))), from.end())
                    << x << "," << y;
            }
        centres.insert(swatch.GetPixelColour(swatch.GetWidth() / 2, swatch.GetHeight() / 2));
    }
    // Eighteen different middle pixels prove that every colour can be told from the others, which
    // the loop above cannot show for a single swatch.
    EXPECT_EQ(centres.size(), 18u);
}

TEST_F(DemoLobbyDataTest, TheTextsResolveByKeyAndByBlock)
{
    CStrToIntMap keys;
    ASSERT_TRUE(DEMO_ReadTextKeyMap(keys));
    CLocalTextManager texts(4313);
    // The texts receive the address of the key map, which is declared before them and so outlives
    // them.
    texts.SetTagMap(&keys);
    ASSERT_TRUE(SUCCEEDED(texts.Read(FILE_GetFileName(FILEID_LOCAL_TEXT).c_str(), 0)));
    // A missing block and a block without text both become an empty string, so the checks below
    // need no null tests of their own.
    const auto textOf = [&](int nIndex) {
        const CTextBlock* pBlock = texts.GetTextBlock(nIndex);
        return std::u16string(pBlock && pBlock->GetText() ? pBlock->GetText() : u"");
    };
    for (const char* pszKey : LOBBY_TEXT_KEYS) {
        const int nIndex = texts.GetTextIndex(pszKey);
        // An index of 0 or less counts as a key that was not found.
        EXPECT_GT(nIndex, 0) << pszKey;
        EXPECT_NE(textOf(nIndex), u"") << pszKey;
    }
    for (const auto& [nIndex, expected] : LOBBY_TEXT_BLOCKS) {
        const std::u16string text = textOf(nIndex);
        EXPECT_NE(text, u"") << nIndex;
        // A block marked as unused is not empty and would pass the check above, so the marker is
        // looked for separately.
        EXPECT_EQ(text.find(u"(unused)"), std::u16string::npos) << nIndex;
        // An empty expectation means that some text must be there but its wording is left open;
        // only the three clan names are compared in full.
        if (!expected.empty()) {
            EXPECT_EQ(text, expected) << nIndex;
        }
    }
}

TEST_F(DemoLobbyDataTest, EveryPersonOfThePlayableClansHasATinyPortrait)
{
    CCampaignDataList list;
    // The test works on campaign 0 alone, so this is the only id handed to the reader.
    const std::set<int> wanted = {0};
    ASSERT_TRUE(list.ReadFile("data\\wrld\\wrld_data_CampaignStartMasterList.ste", &wanted));
    CCampaignData* pCampaign = list.FindByID(0);
    ASSERT_NE(pCampaign, nullptr);
    // Counts the generals of each clan while the portraits are checked.
    std::map<int, int> generals;
    for (CPerson* pPerson : pCampaign->m_PersonList) {
        const int nClan = pPerson->m_nNationId;
        // Persons of other clans are passed over and need no tiny portrait here.
        if (nClan != 9 && nClan != 12 && nClan != 22) continue;
        SCOPED_TRACE(pPerson->m_nId);
        ExpectTinyPortrait(TinyPortraitOf(pPerson->GetPortraitFileName(false)));
        // The portrait is required of every person in the three clans, whatever the job, but only
        // generals are counted.
        if (pPerson->m_nJob == JOB_GENERAL) ++generals[nClan];
    }
    // Without this the test would also pass on a campaign with no persons of these clans. A clan
    // never counted reads as 0 from the map and fails.
    for (int nClan : {9, 12, 22}) EXPECT_GT(generals[nClan], 0) << nClan;
}

TEST_F(DemoLobbyDataTest, RandomGeneralsGetANameAndAPortraitInEveryRegion)
{
    for (int nRegion = 1; nRegion <= 9; ++nRegion) {
        SCOPED_TRACE(nRegion);
        CPerson person(true);
        ASSERT_TRUE(person.GenerateRandom(50000 + nRegion, "data\\cmn", nullptr, nullptr, nRegion, false, nullptr, -1,
                                          -1, nullptr));
        // The name is checked on its own, since a successful return does not say that one was
        // found for the region.
        EXPECT_NE(person.GetDisplayName(), u"");
        ExpectTinyPortrait(TinyPortraitOf(person.GetPortraitFileName(false)));
    }
    // Checks the twelve file ids after FILEID_FIRST_PORTRAIT directly, whichever portraits the
    // generals above were given.
    for (int n = 1; n <= 12; ++n)
        ExpectTinyPortrait(TinyPortraitOf(FILE_GetFileName(FILEID_FIRST_PORTRAIT + n)));
}

} // namespace
