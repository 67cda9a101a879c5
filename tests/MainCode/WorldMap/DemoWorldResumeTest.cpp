// Tests that the demo campaign saved between seasons and loaded again is the campaign that was played:
// every record writes the same bytes, and the next season goes the same way.
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "Common/DemoDataFolder.h"
#include "MainCode/Campaign/CampaignData.h"
#include "MainCode/Campaign/CampaignDataList.h"
#include "MainCode/Campaign/Castle.h"
#include "MainCode/Campaign/Nation.h"
#include "MainCode/Campaign/WorldArmy.h"
#include "MainCode/Persons/Person.h"
#include "MainCode/Shell/FileDefs.h"
#include "MainCode/Shell/ModeTransition.h"
#include "MainCode/Shell/WrldModeStartInfo.h"
#include "MainCode/WorldMap/DDModeWrld.h"
#include "Math/RandStream.h"
#include "System/File.h"
#include "System/Log.h"

namespace {

template <typename TRecord>
std::vector<uint8_t> RecordBytes(TRecord& record)
{
    CFile file;
    file.OpenMemoryWrite();
    record.Write(file);
    return file.GetMemory();
}

size_t FirstDifference(const std::vector<uint8_t>& a, const std::vector<uint8_t>& b)
{
    size_t n = 0;
    while (n < a.size() && n < b.size() && a[n] == b[n]) ++n;
    return n;
}

// Each record of the played list against the loaded record of its id, naming the first byte that differs.
template <typename TList, typename TFind>
void ExpectRecordsAlike(const char* pszWhat, const TList& played, TFind find)
{
    for (auto* pRecord : played) {
        auto* pRead = find(pRecord->m_nId);
        ASSERT_NE(pRead, nullptr) << pszWhat << " " << pRecord->m_nId;
        const std::vector<uint8_t> a = RecordBytes(*pRecord), b = RecordBytes(*pRead);
        EXPECT_TRUE(a == b) << pszWhat << " " << pRecord->m_nId << " differs from byte " << FirstDifference(a, b)
                            << " (" << a.size() << " and " << b.size() << " bytes)";
    }
}

std::vector<int> ArmyIds(const CWorldArmyList& list)
{
    std::vector<int> ids;
    for (const CWorldArmy* pArmy : list) ids.push_back(pArmy->m_nId);
    return ids;
}

// Every person, clan, army and castle record and the whole campaign, byte for byte.
void ExpectCampaignsAlike(CCampaignData& played, CCampaignData& loaded)
{
    ExpectRecordsAlike("person", played.m_PersonList, [&](int nId) { return loaded.m_PersonList.FindById(nId); });
    ExpectRecordsAlike("clan", played.m_NationList, [&](int nId) { return loaded.m_NationList.FindByID(nId); });
    ExpectRecordsAlike("army", played.m_ArmyList, [&](int nId) { return loaded.m_ArmyList.FindByID(nId); });
    ExpectRecordsAlike("castle", played.m_CastleList, [&](int nId) { return loaded.m_CastleList.FindByID(nId); });
    EXPECT_TRUE(RecordBytes(played) == RecordBytes(loaded));
}

class DemoWorldResumeTest : public CDemoDataFolderTest<> {
protected:
    void TearDown() override
    {
        LOG_Close();
        CDemoDataFolderTest<>::TearDown();
    }

    static std::unique_ptr<CDDModeWrld> Open(std::unique_ptr<CCampaignData> pCampaign, int nType)
    {
        auto pStart = std::make_unique<CWrldModeStartInfo>();
        pStart->m_nType = nType;
        pStart->m_Campaigns.push_back(std::move(pCampaign));
        auto pMode = std::make_unique<CDDModeWrld>(std::make_unique<CModeTransition>(std::move(pStart)));
        if (!pMode->InitData()) return nullptr;
        pMode->InitEvents();
        pMode->SetQuietMode(true);
        pMode->SetHoldAtPlayerTurn(true);
        return pMode;
    }

    static std::unique_ptr<CCampaignData> TakeFirst(CCampaignDataList& list)
    {
        if (list.empty()) return nullptr;
        CCampaignData* pCampaign = *list.begin();
        list.Remove(pCampaign->m_nCampaignID, false);
        return std::unique_ptr<CCampaignData>(pCampaign);
    }

    static void PlaySeason(CDDModeWrld& mode)
    {
        if (mode.IsHeldAtPlayerTurn()) mode.ProceddEndTurn();
        for (int nFrame = 0; nFrame < 100000 && !mode.IsHeldAtPlayerTurn() && !mode.IsLeaving(); ++nFrame)
            mode.SpecificAction();
    }

    // The mode's campaign through a save slot's bytes into a new mode, entered as a loaded game.
    static std::unique_ptr<CDDModeWrld> SaveAndLoad(CDDModeWrld& mode, bool bAsOlderCastles = false)
    {
        CFile out;
        out.OpenMemoryWrite();
        if (!mode.SaveCampaign(out)) return nullptr;
        const std::vector<uint8_t> bytes = out.GetMemory();
        CFile in;
        in.OpenMemory(bytes.data(), bytes.size());
        CCampaignDataList list;
        if (!list.Read(in, nullptr)) return nullptr;
        std::unique_ptr<CCampaignData> pCampaign = TakeFirst(list);
        // As castle records of version 49 read: no armies near or coming kept.
        if (bAsOlderCastles && pCampaign)
            for (CCastle* pCastle : pCampaign->m_CastleList) {
                pCastle->m_ArmiesB.Clear(false);
                pCastle->m_ArmiesC.Clear(false);
                pCastle->m_bNearbyArmiesStored = false;
            }
        return Open(std::move(pCampaign), WRLD_START_FROM_FILE);
    }
};

// Twenty seasons give persons born and raised in play, clans with assessments and joint attacks, armies
// stopped short with shrunk reach, and castles taken (which lose their computer-run mark).
TEST_F(DemoWorldResumeTest, ASeasonLoadedFromItsSaveIsThePlayedSeasonAndPlaysOnAlike)
{
    CCampaignDataList list;
    ASSERT_TRUE(list.ReadFile(FILE_MapFileName(FILE_GetFileName(CDDModeWrld::FILEID_MASTER_LIST)).c_str(), nullptr));
    std::unique_ptr<CDDModeWrld> pPlayed = Open(TakeFirst(list), WRLD_START_NEW);
    ASSERT_NE(pPlayed, nullptr);
    MATH_SeedRandom(RAND_STREAM_MAIN, 1);
    pPlayed->InitMisc();
    for (int nSeason = 0; nSeason < 20; ++nSeason) PlaySeason(*pPlayed);
    std::unique_ptr<CDDModeWrld> pLoaded = SaveAndLoad(*pPlayed);
    ASSERT_NE(pLoaded, nullptr);
    CCampaignData& played = *pPlayed->GetCampaignData();
    CCampaignData& loaded = *pLoaded->GetCampaignData();
    ExpectCampaignsAlike(played, loaded);
    // A game saved before the castles kept those lists: the load lists them anew, as the owner's turn would.
    std::unique_ptr<CDDModeWrld> pOlder = SaveAndLoad(*pPlayed, true);
    ASSERT_NE(pOlder, nullptr);
    int nListed = 0;
    for (CCastle* pCastle : pOlder->GetCampaignData()->m_CastleList) {
        EXPECT_TRUE(pCastle->m_bNearbyArmiesStored) << pCastle->m_nId;
        const std::vector<int> near = ArmyIds(pCastle->m_ArmiesB), coming = ArmyIds(pCastle->m_ArmiesC);
        nListed += static_cast<int>(near.size() + coming.size());
        pCastle->RefreshNearbyArmies(2);
        EXPECT_EQ(near, ArmyIds(pCastle->m_ArmiesB)) << pCastle->m_nId;
        EXPECT_EQ(coming, ArmyIds(pCastle->m_ArmiesC)) << pCastle->m_nId;
    }
    EXPECT_GT(nListed, 0) << "no castle has an army near or coming";
    pOlder.reset();
    // The next season from the same stream: what a load lost shows here, as other draws or other lists.
    const uint32_t uState = g_MainRandStream.GetState();
    PlaySeason(*pPlayed);
    MATH_SeedRandom(RAND_STREAM_MAIN, uState);
    pLoaded->InitMisc();
    PlaySeason(*pLoaded);
    ExpectCampaignsAlike(played, loaded);
}

} // namespace
