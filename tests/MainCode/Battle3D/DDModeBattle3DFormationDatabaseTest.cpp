// The formation files a battle reads and writes under the game flags: the database learns the local army's
// recorded formations with the battle's result, a second battle's learning keeps the first's, the player's set
// goes back to its file without the flag, and the computer fights in the database pick of an automatic
// deployment. The demo battles run in a copy of the demo data folder whose files link to the demo's, so that
// what they write stays theirs.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include "MainCode/Army/Army.h"
#include "MainCode/Battle3D/DemoBattleModeFixture.h"
#include "MainCode/Battle3D/DDModeBattle3D.h"
#include "MainCode/Battlefield/Battlefield.h"
#include "MainCode/Campaign/Player.h"
#include "MainCode/Shell/FileDefs.h"
#include "MainCode/Units/DivFormation.h"
#include "MainCode/Units/BattFormation.h"
#include "MainCode/Units/FormationSet.h"
#include "Platform/PathResolver.h"
#include "System/File.h"
#include "System/GameFlags.h"

namespace {

constexpr int WIN = CArmyFormation::WIN_COUNT_ENTRY;
constexpr int LOSS = CArmyFormation::LOSS_COUNT_ENTRY;

// An army formation of the stage whose slots lie off the army's own point, or slot 3 on it.
std::unique_ptr<CArmyFormation> MakeFormation(int nId, int nStage, bool bOnThePoint, const char* pszName = nullptr)
{
    auto pFormation = std::make_unique<CArmyFormation>(nId);
    pFormation->m_nStage = static_cast<int8_t>(nStage);
    for (int i = 0; i < CArmyFormation::SLOT_COUNT; ++i) pFormation->SetSlotPosition(i, CPt2i(100 + 10 * i, 40));
    if (bOnThePoint) pFormation->SetSlotPosition(3, CPt2i(0, 0));
    if (pszName) pFormation->SetName(pszName);
    return pFormation;
}

std::vector<int> IdsOf(const CArmyFormationList& list)
{
    std::vector<int> ids;
    for (const CArmyFormation* pFormation : list) ids.push_back(pFormation->m_nId);
    return ids;
}

bool ReadSet(int nFileId, CFormationSet& set)
{
    CFile file;
    return FILE_OpenFile(&file, nFileId, "rb") && set.Read(file);
}

bool WriteSet(int nFileId, CFormationSet& set)
{
    const std::string path = FILE_MapFileName(FILE_GetFileName(nFileId));
    CFile file;
    std::filesystem::remove(path);
    return file.Open(path.c_str(), "wb") && set.Write(file) && file.Close();
}

bool IsRecorded(const CArmyFormation& formation)
{
    return std::strncmp(formation.GetName(), "dBase Formation ", 16) == 0;
}

} // namespace

TEST(DDModeBattle3DFormationDatabaseTest, TheDatabaseDropsWhatThePruningNamesAndLearnsTheRecordedOnes)
{
    struct SCase {
        const char* pszCase;
        // Id, stage (0 available), a slot on the army's point.
        std::vector<std::tuple<int, int, bool>> database;
        bool bWon;
        std::vector<int> kept;
    };
    const SCase cases[] = {
        {"a slot on the point takes the unavailable ones after it",
         {{1, 0, true}, {2, 1, false}, {3, 2, false}, {4, 0, false}, {5, 0, true}, {6, 0, false}},
         true,
         {4, 6}},
        {"an unavailable one after a kept one goes too",
         {{1, 0, false}, {2, 1, false}, {3, 0, false}},
         false,
         {1, 3}},
        {"an empty database", {}, true, {}},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.pszCase);
        CFormationSet database;
        for (const auto& [nId, nStage, bOnThePoint] : c.database)
            database.GetArmyFormations().Add(MakeFormation(nId, nStage, bOnThePoint));
        // The army's list: two snapshots and a formation that is none.
        std::vector<std::unique_ptr<CArmyFormation>> owned;
        owned.push_back(MakeFormation(11, 0, false, "dBase Formation 11"));
        owned.push_back(MakeFormation(12, 0, true, "Formation 12"));
        owned.push_back(MakeFormation(13, 1, false, "dBase Formation 13"));
        CArmyFormationList recorded;
        for (auto& pFormation : owned) recorded.Add(pFormation.get());
        CDDModeBattle3D::LearnFormations(database, recorded, c.bWon);
        std::vector<int> expected = c.kept;
        expected.push_back(11);
        expected.push_back(13);
        EXPECT_EQ(IdsOf(database.GetArmyFormations()), expected);
        EXPECT_EQ(owned[0]->m_nAttrList[c.bWon ? WIN : LOSS], 1);
        EXPECT_EQ(owned[0]->m_nAttrList[c.bWon ? LOSS : WIN], 0);
        EXPECT_EQ(owned[1]->m_nAttrList[WIN] + owned[1]->m_nAttrList[LOSS], 0);
        // The army keeps its snapshots.
        database.GetArmyFormations().Remove(owned[0].get(), false);
        database.GetArmyFormations().Remove(owned[2].get(), false);
    }
    // 1200 kept formations: the last 1000 stay before the battle's snapshot is added.
    CFormationSet large;
    for (int nId = 1; nId <= 1200; ++nId) large.GetArmyFormations().Add(MakeFormation(nId, 0, false));
    auto pRecorded = MakeFormation(5000, 0, false, "dBase Formation 5000");
    CArmyFormationList recorded;
    recorded.Add(pRecorded.get());
    CDDModeBattle3D::LearnFormations(large, recorded, false);
    ASSERT_EQ(large.GetArmyFormations().GetCount(), 1001);
    EXPECT_EQ(large.GetArmyFormations().Get(0)->m_nId, 201);
    EXPECT_EQ(large.GetArmyFormations().back(), pRecorded.get());
    large.GetArmyFormations().Remove(pRecorded.get(), false);
}

namespace {

class DDModeBattle3DFormationDatabase : public CDemoBattleModeTest {
protected:
    void SetUp() override
    {
        CDemoBattleModeTest::SetUp();
        if (IsSkipped()) return;
        m_demo = std::filesystem::current_path();
        m_mirror = std::filesystem::temp_directory_path() / ("torvask-formations-" + std::to_string(getpid()));
        std::filesystem::remove_all(m_mirror);
        std::filesystem::create_directories(m_mirror);
        for (const auto& entry : std::filesystem::recursive_directory_iterator(m_demo)) {
            // Lexically: the folder's pictures may be links themselves, which relative() would follow out of it.
            const std::filesystem::path to = m_mirror / entry.path().lexically_relative(m_demo);
            if (entry.is_directory()) std::filesystem::create_directories(to);
            else std::filesystem::create_symlink(entry.path(), to);
        }
        std::filesystem::current_path(m_mirror);
        PLAT_ForgetFolders();
        SYS_SetGameFlags(0);
    }
    void TearDown() override
    {
        SYS_SetGameFlags(0);
        if (!m_mirror.empty()) {
            std::filesystem::current_path(m_demo);
            std::error_code error;
            std::filesystem::remove_all(m_mirror, error);
        }
        CDemoBattleModeTest::TearDown();
    }

    // The demo battle with slot 0 the local player's, run for some frames: his army has recorded its formation.
    // Its point lies off its general's division, so that no slot of the recording lies on it: the database keeps
    // the recording when it learns the next battle.
    static std::unique_ptr<CDDModeBattle3D> FoughtBattle()
    {
        std::unique_ptr<CDDModeBattle3D> pMode = StartDemoBattle({.bLocal = true});
        if (!pMode) return nullptr;
        if (CArmy* pLocal = pMode->GetBattlefield()->GetArmies().FindBySlot(0))
            pLocal->m_ptOrigin = pLocal->m_ptOrigin + CPt2i(37, 23);
        for (int i = 0; i < 60; ++i) pMode->ProcessFrame();
        return pMode;
    }

    static std::vector<const CArmyFormation*> Recorded(const CFormationSet& set)
    {
        std::vector<const CArmyFormation*> found;
        for (const CArmyFormation* pFormation : set.GetArmyFormations())
            if (IsRecorded(*pFormation)) found.push_back(pFormation);
        return found;
    }

    // The deployment's database pick file: a copy of the model formation under the pick's id, with the
    // default set's division and battalion formations (borrowed, not owned).
    static bool WritePick(int nPickId, const CArmyFormation& model, CFormationSet& defaults)
    {
        CFormationSet pick;
        auto pPicked = std::make_unique<CArmyFormation>(nPickId);
        pPicked->SetEqualTo(model);
        pPicked->m_nId = nPickId;
        pick.GetArmyFormations().Add(std::move(pPicked));
        for (CDivFormation* pFormation : defaults.GetDivFormations()) pick.GetDivFormations().Add(pFormation);
        for (CBattFormation* pFormation : defaults.GetBattFormations()) pick.GetBattFormations().Add(pFormation);
        const bool bWritten = WriteSet(CDDModeBattle3D::FILEID_DATABASE_COMPUTER_FORMATIONS, pick);
        pick.GetDivFormations().Clear(false);
        pick.GetBattFormations().Clear(false);
        return bWritten;
    }

    std::filesystem::path m_demo;
    std::filesystem::path m_mirror;
};

} // namespace

TEST_F(DDModeBattle3DFormationDatabase, ABattleUnderTheRecordFlagTeachesTheDatabaseAtItsEndAndTheNextOneKeepsItsLesson)
{
    // Each battle ends by its own frame step: the first lost (the player's army leaves the field), the second
    // won (the enemy is beaten and gone). The step that hands over to the after-battle screen writes file 3727.
    SYS_SetGameFlags(GAME_FLAG_RECORD_DATABASE);
    std::vector<int> firstIds;
    for (int nBattle = 0; nBattle < 2; ++nBattle) {
        SCOPED_TRACE(nBattle);
        const bool bWon = nBattle == 1;
        std::unique_ptr<CDDModeBattle3D> pMode = FoughtBattle();
        ASSERT_NE(pMode, nullptr);
        CArmy* pLocal = pMode->GetBattlefield()->GetArmies().FindBySlot(0);
        CArmy* pEnemy = pMode->GetBattlefield()->GetArmies().FindBySlot(1);
        ASSERT_NE(pLocal, nullptr);
        ASSERT_NE(pEnemy, nullptr);
        CArmy& gone = bWon ? *pEnemy : *pLocal;
        gone.m_bDefeated = true;
        gone.m_bActive = false;
        for (int i = 0; i < 3 && !pMode->IsFinished(); ++i) pMode->SpecificAction();
        ASSERT_NE(pMode->GetTransition(), nullptr);
        EXPECT_EQ(pMode->GetTransition()->GetNextMode(), MODE_AFTER_BATTLE);
        const int nRecorded = pLocal->m_OwnFormationList.GetCount();
        ASSERT_GE(nRecorded, 1) << "the player's army records its formation under the flag";
        CFormationSet database;
        ASSERT_TRUE(ReadSet(CDDModeBattle3D::FILEID_FORMATION_DATABASE, database));
        const std::vector<const CArmyFormation*> learned = Recorded(database);
        // The first battle's snapshots (read back from the file) stay; this battle's follow them.
        ASSERT_EQ(learned.size(), firstIds.size() + static_cast<size_t>(nRecorded));
        for (size_t i = 0; i < learned.size(); ++i) {
            const bool bFirst = i < firstIds.size();
            if (bFirst) {
                EXPECT_EQ(learned[i]->m_nId, firstIds[i]);
            }
            const bool bCountedWon = bFirst ? false : bWon;
            EXPECT_EQ(learned[i]->m_nAttrList[WIN], bCountedWon ? 1 : 0) << i;
            EXPECT_EQ(learned[i]->m_nAttrList[LOSS], bCountedWon ? 0 : 1) << i;
        }
        if (nBattle == 0)
            for (const CArmyFormation* pFormation : learned) firstIds.push_back(pFormation->m_nId);
    }
}

TEST_F(DDModeBattle3DFormationDatabase, WithoutTheRecordFlagThePlayersSetGoesToItsFileAndTheDatabaseStays)
{
    const std::string current = FILE_MapFileName(FILE_GetFileName(CDDModeBattle3D::FILEID_CURRENT_FORMATIONS));
    std::filesystem::remove(current);
    CFormationSet before;
    const bool bDatabase = ReadSet(CDDModeBattle3D::FILEID_FORMATION_DATABASE, before);
    std::unique_ptr<CDDModeBattle3D> pMode = FoughtBattle();
    ASSERT_NE(pMode, nullptr);
    EXPECT_EQ(pMode->GetBattlefield()->GetArmies().FindBySlot(0)->m_OwnFormationList.GetCount(), 0)
        << "nothing is recorded without the flag";
    pMode->WriteFormationsBack();
    CFormationSet written;
    ASSERT_TRUE(ReadSet(CDDModeBattle3D::FILEID_CURRENT_FORMATIONS, written));
    EXPECT_EQ(IdsOf(written.GetArmyFormations()), IdsOf(pMode->m_LocalHumanPlayerFormationSet.GetArmyFormations()));
    CFormationSet after;
    EXPECT_EQ(ReadSet(CDDModeBattle3D::FILEID_FORMATION_DATABASE, after), bDatabase);
    EXPECT_EQ(IdsOf(after.GetArmyFormations()), IdsOf(before.GetArmyFormations()));

    // A battle played by the computer alone writes nothing.
    std::filesystem::remove(current);
    std::unique_ptr<CDDModeBattle3D> pHeadless = StartDemoBattle({});
    ASSERT_NE(pHeadless, nullptr);
    pHeadless->WriteFormationsBack();
    EXPECT_FALSE(std::filesystem::exists(current));
}

TEST_F(DDModeBattle3DFormationDatabase, AfterADatabasePickTheComputerFightsInThePickedFormationInAIModeZero)
{
    // The deployment's pick: a formation of its own id and the default division and battalion formations.
    CFormationSet defaults;
    ASSERT_TRUE(ReadSet(CDDModeBattle3D::FILEID_DEFAULT_FORMATIONS, defaults));
    ASSERT_GT(defaults.GetArmyFormations().GetCount(), 1);
    constexpr int PICK_ID = 9001;
    const CArmyFormation& model = *defaults.GetArmyFormations().Get(1);
    ASSERT_TRUE(WritePick(PICK_ID, model, defaults));

    SYS_SetGameFlags(GAME_FLAG_CONSULT_DATABASE);
    std::string reason;
    std::unique_ptr<CBattleInfo> pInfo = CBattleScenario::MakeDemoBattleInfo(false, reason);
    ASSERT_NE(pInfo, nullptr) << reason;
    pInfo->m_Sides[0].m_Player.m_nControllerKind = CPlayer::CONTROLLER_HUMAN;
    pInfo->m_Sides[0].m_Player.m_nPlayerId = PLAYER_GetLocalPlayerId();
    pInfo->m_Sides[1].m_nArmyFormationID = PICK_ID;
    auto pMode = std::make_unique<CDDModeBattle3D>(std::make_unique<CModeTransition>(std::move(pInfo)));
    ASSERT_EQ(pMode->Init(), S_OK);
    const CArmy* pComputer = pMode->GetBattlefield()->GetArmies().FindBySlot(1);
    ASSERT_NE(pComputer, nullptr);
    ASSERT_NE(pComputer->m_pFormation, nullptr);
    EXPECT_EQ(pComputer->m_pFormation->m_nId, PICK_ID);
    for (int i = 0; i < CArmyFormation::SLOT_COUNT; ++i)
        EXPECT_EQ(pComputer->m_pFormation->GetSlotPosition(i), model.GetSlotPosition(i)) << i;
    // The player's army keeps his own set.
    const CArmy* pPlayer = pMode->GetBattlefield()->GetArmies().FindBySlot(0);
    ASSERT_NE(pPlayer, nullptr);
    EXPECT_NE(pPlayer->m_pArmyFormationList->FindById(model.m_nId), nullptr);
    for (int i = 0; i < 40; ++i) pMode->ProcessFrame();
    EXPECT_EQ(pComputer->m_nAIMode, 0);
}

TEST_F(DDModeBattle3DFormationDatabase, ASidesDatabasePickIsFoundAfterALaterSideTurnedTheDatabaseOff)
{
    // Two computer sides: side 0 took database formation 9002 and wrote it to the pick file; side 1's
    // consultation found none, which cleared the flag, so the battle's computer set is the default one.
    CFormationSet defaults;
    ASSERT_TRUE(ReadSet(CDDModeBattle3D::FILEID_DEFAULT_FORMATIONS, defaults));
    ASSERT_GT(defaults.GetArmyFormations().GetCount(), 1);
    constexpr int PICK_ID = 9002;
    const CArmyFormation& model = *defaults.GetArmyFormations().Get(1);
    const int nDefaultId = defaults.GetArmyFormations().Get(0)->m_nId;
    ASSERT_TRUE(WritePick(PICK_ID, model, defaults));

    SYS_SetGameFlags(GAME_FLAG_RECORD_DATABASE);
    std::string reason;
    std::unique_ptr<CBattleInfo> pInfo = CBattleScenario::MakeDemoBattleInfo(false, reason);
    ASSERT_NE(pInfo, nullptr) << reason;
    pInfo->m_Sides[0].m_nArmyFormationID = PICK_ID;
    pInfo->m_Sides[1].m_nArmyFormationID = nDefaultId;
    auto pMode = std::make_unique<CDDModeBattle3D>(std::make_unique<CModeTransition>(std::move(pInfo)));
    ASSERT_EQ(pMode->Init(), S_OK);
    const int expected[2] = {PICK_ID, nDefaultId};
    for (const int nSlot : {0, 1}) {
        SCOPED_TRACE(nSlot);
        const CArmy* pArmy = pMode->GetBattlefield()->GetArmies().FindBySlot(nSlot);
        ASSERT_NE(pArmy, nullptr);
        ASSERT_NE(pArmy->m_pFormation, nullptr);
        EXPECT_EQ(pArmy->m_pFormation->m_nId, expected[nSlot]);
    }
    const CArmy* pPickArmy = pMode->GetBattlefield()->GetArmies().FindBySlot(0);
    for (int i = 0; i < CArmyFormation::SLOT_COUNT; ++i)
        EXPECT_EQ(pPickArmy->m_pFormation->GetSlotPosition(i), model.GetSlotPosition(i)) << i;
}
