// Tests of saving the running campaign from the world map into the master list and the save slots.
#include "MainCode/WorldMap/DDModeWrld.h"

#include <gtest/gtest.h>
#include <sys/resource.h>

#include <csignal>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <vector>

#include "Common/FileBytes.h"
#include "DataStructures/StrToIntMap.h"
#include "Engine/LocalTextManager.h"
#include "Engine/TextBlock.h"
#include "MainCode/Campaign/CampaignDataList.h"
#include "MainCode/Campaign/CampaignFixture.h"
#include "MainCode/Shell/FileDefs.h"
#include "MainCode/Shell/GameDefs.h"
#include "MainCode/Shell/SavedGameSlotInfo.h"
#include "Platform/PathResolver.h"
#include "System/AtomicWrite.h"
#include "WorldMapFixture.h"

namespace {

const char* const MASTER_LIST = "data\\wrld\\wrld_data_CampaignStartMasterList.ste";

std::unique_ptr<CCampaignData> SmallCampaign(int nId)
{
    auto pCampaign = std::make_unique<CCampaignData>(nId);
    FillSmallCampaign(*pCampaign);
    return pCampaign;
}

// Files of this process may grow to a limit; a write past it fails as on a full disk.
class CFileSizeLimit {
public:
    explicit CFileSizeLimit(rlim_t nBytes)
    {
        getrlimit(RLIMIT_FSIZE, &m_old);
        m_pfnOldHandler = std::signal(SIGXFSZ, SIG_IGN);
        rlimit limit = m_old;
        limit.rlim_cur = nBytes;
        setrlimit(RLIMIT_FSIZE, &limit);
    }
    ~CFileSizeLimit()
    {
        setrlimit(RLIMIT_FSIZE, &m_old);
        std::signal(SIGXFSZ, m_pfnOldHandler);
    }
    CFileSizeLimit(const CFileSizeLimit&) = delete;
    CFileSizeLimit& operator=(const CFileSizeLimit&) = delete;

private:
    rlimit m_old{};
    void (*m_pfnOldHandler)(int) = nullptr;
};

// A running world map of campaign 4 beside a master list of the campaigns 4 and 7.
class DDModeWrldSaveTest : public CLogFolderTest {
protected:
    DDModeWrldSaveTest() : CLogFolderTest(0) {}

    void SetUp() override
    {
        CLogFolderTest::SetUp();
        ASSERT_TRUE(PLAT_CreateFoldersFor(MASTER_LIST));
        CCampaignDataList list;
        for (int nId : {4, 7}) list.Add(SmallCampaign(nId).release());
        ASSERT_TRUE(list.WriteFile(FILE_MapFileName(MASTER_LIST).c_str()));
        m_pMode = Running(4);
    }

    static std::unique_ptr<CDDModeWrld> Running(int nId)
    {
        auto pStart = std::make_unique<CWrldModeStartInfo>();
        pStart->m_nType = WRLD_START_CONTINUE;
        pStart->m_Campaigns.push_back(SmallCampaign(nId));
        auto pMode = std::make_unique<CDDModeWrld>(std::make_unique<CModeTransition>(std::move(pStart)));
        return pMode->InitData() ? std::move(pMode) : nullptr;
    }

    static std::vector<int> Ids(const char* pszPath)
    {
        CCampaignDataList list;
        std::vector<int> ids;
        if (list.ReadFile(FILE_MapFileName(pszPath).c_str(), nullptr))
            for (const CCampaignData* pCampaign : list) ids.push_back(pCampaign->m_nCampaignID);
        return ids;
    }

    std::filesystem::path MasterPath() const { return m_dir / "data/wrld/wrld_data_CampaignStartMasterList.ste"; }

    std::unique_ptr<CDDModeWrld> m_pMode;
};

TEST_F(DDModeWrldSaveTest, MasterListKeepsTheOtherCampaignsAndOneCopyOfTheRunningOne)
{
    ASSERT_NE(m_pMode, nullptr);
    m_pMode->GetCampaignData()->m_sText1 = "saved";
    for (int nSave = 0; nSave < 2; ++nSave) {
        ASSERT_TRUE(m_pMode->SaveCampaign(CDDModeWrld::FILEID_MASTER_LIST));
        EXPECT_EQ(Ids(MASTER_LIST), (std::vector<int>{7, 4}));
        EXPECT_EQ(m_pMode->GetSavedCampaignCount(), 2);
    }
    CCampaignDataList list;
    ASSERT_TRUE(list.ReadFile(FILE_MapFileName(MASTER_LIST).c_str(), nullptr));
    EXPECT_EQ(list.FindByID(4)->m_sText1.GetText(), "saved");
    // The running campaign goes on untouched.
    EXPECT_EQ(m_pMode->GetCampaignData()->m_nCampaignID, 4);
    EXPECT_EQ(m_pMode->GetCampaignData()->m_CastleList.size(), 4u);
}

TEST_F(DDModeWrldSaveTest, SlotHoldsTheRunningCampaignAlone)
{
    ASSERT_NE(m_pMode, nullptr);
    const int nSlotId = CDDModeWrld::FILEID_FIRST_SLOT + 7;  // profile 2, slot 3
    ASSERT_TRUE(m_pMode->SaveCampaign(nSlotId));
    EXPECT_EQ(FILE_GetFileName(nSlotId), "data\\cmn\\profile2\\wrld_data_slot3_saved_game.ste");
    EXPECT_EQ(Ids("data\\cmn\\profile2\\wrld_data_slot3_saved_game.ste"), std::vector<int>{4});
    // The save dialog's way: the list of one through its atomic write.
    ASSERT_TRUE(FILE_WriteAtomically("dialog.ste", [&](CFile& file) { return m_pMode->SaveCampaign(file); }));
    EXPECT_EQ(Ids("dialog.ste"), std::vector<int>{4});
}

TEST_F(DDModeWrldSaveTest, MissingMasterListBecomesAListOfOne)
{
    ASSERT_NE(m_pMode, nullptr);
    std::filesystem::remove(MasterPath());
    PLAT_ForgetFolders();
    ASSERT_TRUE(m_pMode->SaveCampaign(CDDModeWrld::FILEID_MASTER_LIST));
    EXPECT_EQ(Ids(MASTER_LIST), std::vector<int>{4});
}

TEST_F(DDModeWrldSaveTest, FailedSavesLeaveTheFileAsItWas)
{
    ASSERT_NE(m_pMode, nullptr);
    const Bytes whole = TEST_ReadFileBytes(MasterPath());
    // Without a campaign nothing is touched.
    auto pIdle = std::make_unique<CDDModeWrld>(nullptr);
    EXPECT_FALSE(pIdle->SaveCampaign(CDDModeWrld::FILEID_MASTER_LIST));
    EXPECT_EQ(TEST_ReadFileBytes(MasterPath()), whole);

    // A master list cut short, or with bytes after its last campaign, is not rewritten.
    for (const Bytes& broken : {Bytes(whole.begin(), whole.begin() + static_cast<long>(whole.size() / 2)),
                                [&] { Bytes b = whole; b.push_back(0); return b; }()}) {
        TEST_WriteFileBytes(MasterPath(), broken);
        EXPECT_FALSE(m_pMode->SaveCampaign(CDDModeWrld::FILEID_MASTER_LIST));
        EXPECT_EQ(TEST_ReadFileBytes(MasterPath()), broken);
    }
    EXPECT_NE(LogText().find("does not read whole"), std::string::npos);

    // A write that fails part-way keeps the old list readable.
    TEST_WriteFileBytes(MasterPath(), whole);
    {
        CFileSizeLimit limit(4096);
        EXPECT_FALSE(m_pMode->SaveCampaign(CDDModeWrld::FILEID_MASTER_LIST));
    }
    EXPECT_EQ(TEST_ReadFileBytes(MasterPath()), whole);
    EXPECT_EQ(Ids(MASTER_LIST), (std::vector<int>{4, 7}));
    EXPECT_EQ(m_pMode->GetSavedCampaignCount(), 0);
}

} // namespace

// The slot's description names the ruler's small portrait by its bare name, whatever folder the person's
// portrait path carries, and reads back.
TEST_F(DDModeWrldSaveTest, SlotDescriptionNamesTheRulersSmallPortrait)
{
    ASSERT_TRUE(m_pMode);
    CCampaignData& campaign = *m_pMode->GetCampaignData();
    CNation* pClan = campaign.m_NationList.FindByID(campaign.m_nPlayerNationID);
    ASSERT_TRUE(pClan && pClan->m_pRuler);
    const struct {
        const char* pszStored;
        const char* pszDescribed;
    } cases[] = {
        {"images\\cmn\\portraits\\cmn_icon_Portrait3.bmp", "cmn_icon_Portrait3Mini.bmp"},
        {"images/cmn/portraits/cmn_icon_Portrait4Bttl.bmp", "cmn_icon_Portrait4Mini.bmp"},
        {"cmn_icon_Portrait5.bmp", "cmn_icon_Portrait5Mini.bmp"},
    };
    for (const auto& c : cases) {
        std::snprintf(pClan->m_pRuler->m_szPortraitFile, CPerson::PORTRAIT_SIZE, "%s", c.pszStored);
        CSavedGameSlotInfo info;
        m_pMode->DescribeCampaign(info);
        EXPECT_EQ(info.m_strLeaderPortrait.GetText(), c.pszDescribed) << c.pszStored;
        // The description reads back: a slot saved with a path in it read as empty the next time.
        const std::string path = (m_dir / "slot.slt").string();
        ASSERT_TRUE(info.SaveToFile(path.c_str()));
        CSavedGameSlotInfo read;
        EXPECT_TRUE(read.LoadFromFile(path.c_str())) << c.pszStored;
        EXPECT_EQ(read.m_strLeaderPortrait.GetText(), c.pszDescribed) << c.pszStored;
    }
}

namespace {

// The slot shows the campaign's date: the era, the year and the month's name, as the map's own texts say them.
TEST_F(DDModeWrldSaveTest, SlotDescriptionCarriesTheCampaignDate)
{
    ASSERT_TRUE(m_pMode);
    const char* const keys[] = {"LOCALTEXT_VRS_WRLD_GAMEMENU_AD_PREFIX", "LOCALTEXT_VRS_WRLD_GAMEMENU_BCE_PREFIX",
                                "LOCALTEXT_VRS_WRLD_GAMEMENU_MONTH1", "LOCALTEXT_VRS_WRLD_GAMEMENU_MONTH12"};
    const char16_t* const texts[] = {u"CE", u"BCE", u"January", u"December"};
    auto pKeys = std::make_unique<CStrToIntMap>();
    for (int i = 0; i < 4; ++i) pKeys->Set(keys[i], i + 1);
    GAME_SetTextManager(std::make_unique<CLocalTextManager>(5), std::move(pKeys));
    for (int i = 0; i < 4; ++i) GAME_GetTextManager()->GetTextBlock(i + 1)->SetText(texts[i]);
    const struct {
        int nYear, nMonth;
        const char16_t* pszShown;
    } cases[] = {{1551, 11, u"CE 1551, December"}, {-250, 0, u"BCE 250, January"}};
    for (const auto& c : cases) {
        m_pMode->GetCampaignData()->m_CampaignMonth = CDate(c.nYear, c.nMonth);
        CSavedGameSlotInfo info;
        m_pMode->DescribeCampaign(info);
        EXPECT_EQ(std::u16string(info.m_strCampaignDate.GetBuffer()), c.pszShown);
    }
    GAME_SetTextManager(nullptr, nullptr);
}

} // namespace
