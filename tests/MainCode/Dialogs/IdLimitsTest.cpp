// Tests of the id ranges at their edges: person panels past person id 50000, head banners outside
// 0..999 and file entries past 50,000 are left out or replaced, and logged.
#include <gtest/gtest.h>

#include <climits>
#include <cstdio>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "MainCode/Campaign/CampaignData.h"
#include "MainCode/Campaign/CampaignFixture.h"
#include "MainCode/Campaign/History.h"
#include "MainCode/Dialogs/DDDlgConfirmWithPersonInfo.h"
#include "MainCode/Dialogs/DDDlgFileSelection.h"
#include "MainCode/Dialogs/DlgHeadsCut.h"
#include "MainCode/Persons/Person.h"
#include "Platform/PathResolver.h"
#include "System/Log.h"
#include "DialogFixture.h"

namespace {

// Gives dialogs ids at and just past their limits, then checks both what they build and what they
// log. KeepProblem, installed as the log's problem watcher, appends each line to this vector, and
// ProblemsWith counts the lines holding a given part. The lines live at file scope because the
// watcher is a free function that gets no fixture to write to. The fixture empties them before
// each test and takes the watcher out afterwards.
std::vector<std::string> s_problems;
// Ignores the number and copies the text, so the caller's buffer may be reused after the call.
void KeepProblem(int, const char* pszLine) { s_problems.push_back(pszLine); }

class IdLimitsTest : public CDialogTest {
protected:
    void SetUp() override
    {
        CDialogTest::SetUp();
        // Emptied after the base setup, so problems logged during that setup are not counted.
        s_problems.clear();
        LOG_SetProblemWatcher(KeepProblem);
    }
    void TearDown() override
    {
        // Removed before the base teardown, so its messages are not collected and later tests do
        // not inherit the watcher.
        LOG_SetProblemWatcher(nullptr);
        CDialogTest::TearDown();
    }
    static int ProblemsWith(const std::string& part)
    {
        int n = 0;
        // Adds one for each matching line, even if the part occurs twice in it.
        for (const std::string& line : s_problems) n += line.find(part) != std::string::npos;
        return n;
    }
};

TEST_F(IdLimitsTest, PersonPanelsGetAPortraitOnlyForIdsFrom0To50000)
{
    WriteAnswerButtons();
    CCampaignData campaign;
    FillSmallCampaign(campaign);
    struct SCase {
        int nId;
        bool bPortrait;
    };
    for (const SCase& c : {SCase{0, true}, SCase{50000, true}, SCase{50001, false}, SCase{-1, false},
                           SCase{INT_MAX, false}}) {
        // Each case counts only its own lines, so the expected number is 0 or 1.
        s_problems.clear();
        CPerson person(false);
        person.m_nId = c.nId;
        CDDDlgConfirmWithPersonInfo dialog(&person, campaign.m_CastleList, CPt2i(213, 171),
                                           FILE_GetFileName(3723).c_str(), FILE_GetFileName(215).c_str(),
                                           FILE_GetFileName(216).c_str(), CPt2i(50, 50), CPt2i(430, 273),
                                           CPt2i(505, 273), CDDDlgConfirmWithPersonInfo::NEW_GOVERNOR_WARNING, false);
        // A portrait's sprite id is 6 plus the person's id. The sum would overflow for INT_MAX and
        // falls below the portraits for -1, so only accepted ids are looked up.
        if (c.bPortrait) {
            EXPECT_NE(dialog.GetSprite(6 + c.nId), nullptr) << c.nId;
        }
        EXPECT_EQ(ProblemsWith("no portrait for person " + std::to_string(c.nId)), c.bPortrait ? 0 : 1) << c.nId;
    }
}

TEST_F(IdLimitsTest, HeadBannersOutside0To999ShowTheDefaultBanner)
{
    ASSERT_TRUE(WritePicture("images/wrld/wrld_dlg_bkgnd_HeadsCut.bmp", 600, 330, 0x00302020));
    ASSERT_TRUE(WriteButtonPicture("images/wrld/wrld_dlg_content_HeadsCut.bmp", 460, 20, 0x00403030));
    // The precision .3 pads with zeros, giving 000, 062 and 999: the two ends of the range and the
    // default banner.
    for (int nFlag : {0, 62, 999}) {
        char szPath[80];
        std::snprintf(szPath, sizeof(szPath), "images/cmn/nationflags/cmn_btn_NationFlag%.3dMini.bmp", nFlag);
        ASSERT_TRUE(WritePicture(szPath, 20, 14, 0x00806040));
    }
    struct SCase {
        int nBanner;
        int nShown;
    };
    // 999 is the last banner shown as itself; 1000 and the negative ids fall back to 62.
    const SCase cases[] = {{0, 0}, {999, 999}, {1000, 62}, {-1, 62}, {INT_MIN, 62}};
    std::vector<std::unique_ptr<CHistory>> records;
    CHistoryList heads;
    for (const SCase& c : cases) {
        auto pRecord = std::make_unique<CHistory>();
        // The size before the push is the record's index, so case r finds its flag at
        // FLAG_SPRITE_BASE + r.
        pRecord->m_nID = static_cast<int>(records.size());
        pRecord->m_Head.m_nBannerID = c.nBanner;
        heads.PushBack(pRecord.get());
        records.push_back(std::move(pRecord));
    }
    CDlgHeadsCut dialog(heads);
    for (size_t r = 0; r < std::size(cases); ++r) {
        const CDDSprite* pFlag = dialog.GetSprite(CDlgHeadsCut::FLAG_SPRITE_BASE + int(r));
        ASSERT_NE(pFlag, nullptr) << cases[r].nBanner;
        EXPECT_EQ(pFlag->GetImageSet(), dialog.GetImageSet(CDlgHeadsCut::FLAG_SET_BASE + cases[r].nShown))
            << cases[r].nBanner;
    }
    // The refused banner gets no image set under its own number either.
    EXPECT_EQ(dialog.GetImageSet(CDlgHeadsCut::FLAG_SET_BASE + 1000), nullptr);
}

TEST_F(IdLimitsTest, FileEntriesPast50000AreLeftOutAndLogged)
{
    // An ofstream creates no folders, so the folder must exist before the files are written.
    ASSERT_TRUE(PLAT_CreateFoldersFor("replays/x"));
    // Two files too many, not one, so that a single log line for the whole listing can be told
    // from one line per file.
    const int nFiles = CDDDlgFileSelection::MAX_ENTRIES + 2;
    for (int i = 0; i < nFiles; ++i) {
        char szName[64];
        std::snprintf(szName, sizeof(szName), "replays/r%05d.rpd", i);
        // The temporary stream closes at the end of the statement, so only one of the many files
        // is open at a time.
        std::ofstream(szName).put('\0');
    }
    CDDDlgFileSelection dialog(CPt2i(100, 50), nullptr, "replays", "rpd", false);
    EXPECT_EQ(dialog.GetEntryCount(), CDDDlgFileSelection::MAX_ENTRIES);
    EXPECT_EQ(ProblemsWith("later files left out"), 1);
    // Entries count from 0, so MAX_ENTRIES - 1 is the last with a sprite and MAX_ENTRIES the first
    // without.
    EXPECT_NE(dialog.GetSprite(CDDDlgFileSelection::EntrySpriteID(CDDDlgFileSelection::MAX_ENTRIES - 1)), nullptr);
    EXPECT_EQ(dialog.GetSprite(CDDDlgFileSelection::EntrySpriteID(CDDDlgFileSelection::MAX_ENTRIES)), nullptr);
}

} // namespace
