// Tests of the deployment mode: where an army stands, the generals loaded, the drop rules, the automatic
// filling, the hand-over to the battle and leaving without a battle.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

#include "MainCode/BattleSetup/Deployment/DeploymentFixture.h"
#include "MainCode/Battle3D/DDModeBattle3D.h"
#include "MainCode/Units/DivFormation.h"
#include "MainCode/Units/BattFormation.h"
#include "Math/RandStream.h"

namespace {

// Angles are in degrees, with 0 facing north and 180 facing south in the tests below.
COrientation Facing(float fDegrees)
{
    COrientation facing;
    facing.SetAngle(fDegrees);
    return facing;
}

} // namespace

// Checks the anchor table by itself, without opening a screen: field size, terrain, castle,
// direction and facing go in, and a point on the field comes out.
TEST(DeploymentAnchorTest, ArmyStandsAQuarterInFromItsEdge)
{
    constexpr int X = 10000;
    constexpr int Y = 8000;
    // The distance from the edge is 10000 / 2 - 2400 = 2600. It comes from the field's width for
    // both axes, so a field with X and Y unequal shows whether the wrong side was used.
    const int b = X / 2 - 2400;
    struct SCase {
        float fFacing;
        int nDir;
        int nTerrain;
        bool bCastle;
        bool bNotSide1;
        CPt2i expected;
    };
    // At facing 90 with direction 6 the army stands at (2600, 4000), while directions 0 and 4 put
    // it in the middle at (5000, 4000). Facing north gives y = 8000 - 2600 = 5400 and facing south
    // y = 2600. The castle on terrain 10 moves this to 1100, the one on terrain 2 to 3100. The
    // point (-1000, -1000) marks a pair without an entry.
    const SCase cases[] = {
        {90.0f, 6, 5, false, true, CPt2i(b, Y / 2)},
        {90.0f, 0, 5, false, true, CPt2i(X / 2, Y / 2)},
        {90.0f, 4, 5, false, true, CPt2i(X / 2, Y / 2)},
        {0.0f, 4, 5, false, true, CPt2i(X / 2, Y - b)},
        {180.0f, 0, 5, false, true, CPt2i(X / 2, b)},
        // Terrain 10's castle: a side other than side 1 stands 1500 further north; side 1 does not.
        {180.0f, 0, 10, true, true, CPt2i(X / 2, b - 1500)},
        {180.0f, 0, 10, true, false, CPt2i(X / 2, b)},
        {180.0f, 0, 2, true, true, CPt2i(X / 2, b + 500)},
        // Pairs the table lacks, and a facing between the compass points.
        {0.0f, 0, 5, false, true, CPt2i(-1000, -1000)},
        {45.0f, 4, 5, false, true, CPt2i(-1000, -1000)},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(testing::Message() << "facing " << c.fFacing << " dir " << c.nDir << " terrain " << c.nTerrain);
        EXPECT_EQ(CDDModeTctc::ComputeArmyAnchor(X, Y, c.nTerrain, c.bCastle, c.nDir, Facing(c.fFacing), c.bNotSide1),
                  c.expected);
    }
}

// The mode's own lookup must not pass on the table's (-1000, -1000) for an odd facing: it falls
// back to the middle of the field. A facing the table knows keeps its entry.
TEST_F(CDeploymentTest, AnOddFacingPutsTheArmyAtTheFieldsCentre)
{
    CDDModeTctcVRS& mode = OpenDefault();
    EXPECT_EQ(mode.GetArmyAnchor(4, Facing(45.0f), true), CPt2i(WIDTH / 2, HEIGHT / 2));
    EXPECT_EQ(mode.GetArmyAnchor(4, Facing(0.0f), true), CPt2i(WIDTH / 2, HEIGHT - 2600));
}

// Seventeen followers and the lord are 18 persons, two more than the 16 divisions, so the last two
// are left out. The others keep the order of their ids, with the lord first.
TEST_F(CDeploymentTest, LordAtHeadquartersAndAtMostFifteenFollowers)
{
    CDDModeTctcVRS& mode = OpenDefault(17);
    EXPECT_EQ(mode.GetEngagement().m_pBattlefield, m_pField);
    EXPECT_EQ(mode.GetLocalSide(), 0);
    EXPECT_EQ(mode.GetNumGenerals(), 16);
    ASSERT_NE(mode.GetDivision(0).m_pPerson, nullptr);
    EXPECT_EQ(mode.GetDivision(0).m_pPerson->m_nId, LORD);
    for (int i = 1; i < CDDModeTctc::DIVISION_COUNT; ++i) {
        ASSERT_NE(mode.GetDivision(i).m_pPerson, nullptr);
        EXPECT_EQ(mode.GetDivision(i).m_pPerson->m_nId, LORD + i);
    }
    EXPECT_EQ(mode.GetSlot(0).m_nDivision, 0);
    EXPECT_EQ(mode.GetDivision(0).m_nState, CTctcDivision::STATE_PLACED_BASE);
    // Opening the screen places just the lord; his followers wait in the list.
    EXPECT_EQ(mode.CountPlacedDivisions(), 1);
}

// Drops one general for each rule on a freshly opened screen and checks both the message and where
// the general ends up.
TEST_F(CDeploymentTest, DropRulesRefuseInOrder)
{
    struct SCase {
        const char* pszName;
        int nGeneral;
        int nSlot;
        CDDModeTctc::SDeploymentLimits limits;
        int nPrefilled; // detachment slots 12, 13, ... filled first
        const char* pszRefusal;
        bool bPlaced;
    };
    // The limits start out allowing everything named here, so a case changes just the one it is
    // about.
    CDDModeTctc::SDeploymentLimits noLeft;
    noLeft.bLeftStrike = noLeft.bLeftDelay = false;
    CDDModeTctc::SDeploymentLimits two;
    two.nMaxGenerals = 2;
    const CDDModeTctc::SDeploymentLimits all;
    // General 1 dropped on the lord's slot goes back to the list without a message, because the
    // slot is taken. For the fourth detachment, slots 12 to 14 are filled first. For the limit of
    // two, the lord and the one general placed beforehand already use it up, so general 2 is
    // refused.
    const SCase cases[] = {
        {"placed", 1, 3, all, 0, nullptr, true},
        {"strike detachment", 1, 12, all, 0, nullptr, true},
        {"not the lord at headquarters", 1, 0, all, 0, nullptr, false},
        {"fourth detachment", 1, 19, all, 3, "LOCALTEXT_VRS_TCTC_NO_MORE_THAN_3_DETACHMENT", false},
        {"left strike forbidden", 1, 13, noLeft, 0, "LOCALTEXT_VRS_TCTC_LEFT_STRIKE_DETACH_NOT_ALLOWED", false},
        {"left delay forbidden", 1, 18, noLeft, 0, "LOCALTEXT_VRS_TCTC_LEFT_DELAY_DETACH_NOT_ALLOWED", false},
        {"limit reached", 2, 4, two, 1, "LOCALTEXT_VRS_TCTC_NO_MORE_THAN_MAXGEN_DETACHMENT", false},
        {"nowhere", 1, -1, all, 0, nullptr, false},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.pszName);
        CDDModeTctcVRS& mode = OpenDefault();
        mode.SetDeploymentLimits(true, c.limits);
        for (int i = 0; i < c.nPrefilled; ++i) {
            // The filling takes generals 5, 4 and 3, so that generals 1 and 2, which the cases
            // drop, are still in the list.
            ASSERT_TRUE(mode.PickFromList(5 - i));
            ASSERT_EQ(mode.DropDraggedDivision(SlotPoint(12 + i)), nullptr);
        }
        ASSERT_TRUE(mode.PickFromList(c.nGeneral));
        // The point (1000, 5) lies on no slot and stands for a drop in the open.
        const CPt2i point = c.nSlot == -1 ? CPt2i(1000, 5) : SlotPoint(c.nSlot);
        // A null result means that there is no message, not that the general was placed: "nowhere"
        // returns null too. The slot and state checks below tell the two apart.
        const char* pszRefusal = mode.DropDraggedDivision(point);
        EXPECT_STREQ(pszRefusal, c.pszRefusal);
        // The drag ends whether or not the drop was accepted.
        EXPECT_EQ(mode.GetDraggedDivision(), -1);
        if (c.bPlaced) {
            EXPECT_EQ(mode.GetSlot(c.nSlot).m_nDivision, c.nGeneral);
        } else {
            EXPECT_EQ(mode.GetDivision(c.nGeneral).m_nState, CTctcDivision::STATE_LIST);
        }
        // Slots from 12 up count as detachments. A refused drop must leave the count at what the
        // filling made it.
        EXPECT_EQ(mode.GetDetachmentCount(), c.nPrefilled + (c.bPlaced && c.nSlot >= 12 ? 1 : 0));
    }
}

// Here the headquarters is empty when a follower is dropped on it, unlike in the case above where
// the lord still stood there, and so the refusal comes with its message.
TEST_F(CDeploymentTest, TheLordIsRefusedNowhereButTheMarshalMessageNamesAnyOtherAtHeadquarters)
{
    CDDModeTctcVRS& mode = OpenDefault();
    ASSERT_TRUE(mode.PickFromList(2));
    EXPECT_EQ(mode.DropDraggedDivision(SlotPoint(12)), nullptr);
    // Take the lord out, then try a follower at headquarters.
    mode.TakeOutOfSlot(0);
    ASSERT_EQ(mode.DropDraggedDivision(CPt2i(1000, 5)), nullptr);
    ASSERT_TRUE(mode.PickFromList(1));
    EXPECT_STREQ(mode.DropDraggedDivision(SlotPoint(0)), "LOCALTEXT_VRS_TCTC_MARSHAL_MUST_BE_HQ");
    EXPECT_EQ(mode.GetLastMessageKey(), "LOCALTEXT_VRS_TCTC_MARSHAL_MUST_BE_HQ");
    // The refusal before this must have left the headquarters empty, otherwise the lord could not
    // take his place again.
    ASSERT_TRUE(mode.PickFromList(0));
    EXPECT_EQ(mode.DropDraggedDivision(SlotPoint(0)), nullptr);
    EXPECT_EQ(mode.GetSlot(0).m_nDivision, 0);
}

// Nine generals meet a limit of six. The lord counts towards it, so slots 0 to 5 hold him and five
// followers in order, and general 6 is the first one left in the list.
TEST_F(CDeploymentTest, AutomaticFillingStopsAtTheLimit)
{
    CDDModeTctcVRS& mode = OpenDefault(8);
    CDDModeTctc::SDeploymentLimits limits;
    limits.nMaxGenerals = 6;
    mode.SetDeploymentLimits(true, limits);
    mode.AutoFillSlots();
    EXPECT_EQ(mode.CountPlacedDivisions(), 6);
    for (int nSlot = 0; nSlot < 6; ++nSlot) EXPECT_EQ(mode.GetSlot(nSlot).m_nDivision, nSlot);
    EXPECT_EQ(mode.GetDivision(6).m_nState, CTctcDivision::STATE_LIST);
}

// Follows a complete start: one follower is placed, the mode changes to the battle, and the
// payload is compared with what was set up. The battlefield is tracked by its address through the
// hand-over.
TEST_F(CDeploymentTest, StartHandsTheBattleWithTheEngagementsBattlefield)
{
    WritePersons(3, 8, 9);
    WriteFormationFiles();
    CDDModeTctcVRS& mode = Open(MakeEngagement());
    ASSERT_TRUE(mode.PickFromList(1));
    ASSERT_EQ(mode.DropDraggedDivision(SlotPoint(12)), nullptr);
    ASSERT_TRUE(mode.SetReplayName("e2e"));
    // The enemy side is deployed by random draws during the change of mode, so the stream is
    // seeded just before it to make the run repeatable.
    MATH_SeedRandom(RAND_STREAM_MAIN, 7);
    ASSERT_TRUE(mode.SetNextMode(MODE_BATTLE3D));
    // The payload still belongs to the transition and this pointer just looks into it, so the
    // checks on it come before TakeTransition moves it on.
    auto* pInfo = dynamic_cast<CDeployedBattleInfo*>(mode.GetTransition()->GetPayload());
    ASSERT_NE(pInfo, nullptr);
    EXPECT_EQ(pInfo->GetBattlefield(), m_pField);
    // Ownership has moved: the payload now holds the battlefield and the mode has let go of it, so
    // that it has one owner.
    EXPECT_EQ(mode.GetBattlefield(), nullptr);
    const CArmyInfo& local = pInfo->m_Sides[0];
    // The array is indexed by slot, not by general: the lord is in slot 0, the follower in
    // detachment slot 12, and empty slots hold -1.
    for (int i = 0; i < CArmyInfo::GENERAL_COUNT; ++i)
        EXPECT_EQ(local.m_nGeneralIDs[i], i == 0 ? LORD : i == 12 ? LORD + 1 : -1) << "slot " << i;
    ASSERT_EQ(local.m_Persons.size(), 2u);
    // Unit type 9 is none the battle knows.
    EXPECT_EQ(local.m_Persons.FindById(LORD + 1)->m_nUnitType, 0);
    EXPECT_STREQ(pInfo->m_szReplayName, "e2e");
    // The persons read for this battle go with it.
    EXPECT_EQ(pInfo->GetKeptPersonCount(), 11u);
    EXPECT_TRUE(pInfo->m_bRecordReplay);
    EXPECT_EQ(pInfo->m_nValue5, 3732);
    EXPECT_EQ(pInfo->m_Sides[1].m_nGeneralIDs[0], ENEMY_LORD);
    EXPECT_EQ(pInfo->m_Sides[1].m_nLordID, ENEMY_LORD);
    // The enemy faces south and so stands the table's distance from the northern edge; that
    // distance is taken from the width for y as well.
    EXPECT_EQ(pInfo->m_Sides[1].m_ptPosition, CPt2i(WIDTH / 2, WIDTH / 2 - 2400));
    // The battle takes the battlefield over instead of loading it again.
    CDDModeBattle3D battle(mode.TakeTransition());
    EXPECT_EQ(battle.GetBattlefield(), m_pField);
}

// A name of 251 characters passes and one of 260 does not, so the limit lies between them. Path
// separators and parent steps are refused. The empty name is accepted and stands for no recording
// name.
TEST_F(CDeploymentTest, ReplayNamesFromThePlayerAreChecked)
{
    CDDModeTctcVRS& mode = OpenDefault();
    const struct {
        std::string name;
        bool bAccepted;
    } cases[] = {{"battle one", true}, {std::string(251, 'a'), true}, {std::string(260, 'a'), false},
                 {"../up", false}, {"a/b", false}, {"", true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name.substr(0, 20));
        EXPECT_EQ(mode.SetReplayName(c.name), c.bAccepted);
    }
}

// Deploys a computer side of one lord and 12 followers straight through AutoDeploySide and
// examines the slots it filled.
TEST_F(CDeploymentTest, AutomaticDeploymentDrawsAFixedCount)
{
    // Every general once, at most three detachments, the lord at headquarters; the main stream's draws
    // pinned for one seed (formation pick, stance, detachment tries, no database).
    CDDModeTctcVRS& mode = OpenDefault(5, 12);
    CBattleInfo info;
    mode.FillBattleInfoFromEngagement(&info);
    // Seeded after the screen is open and the battle info is filled, so that draws made during the
    // set-up cannot shift the ones counted here.
    MATH_SeedRandom(RAND_STREAM_MAIN, 1234);
    mode.AutoDeploySide(1, &info);
    // One draw more or fewer would shift the values that later code takes from the same stream, so
    // a change of this number changes battles replayed from a seed.
    EXPECT_EQ(MATH_GetRandomDrawCount(), 6);
    const CArmyInfo& side = info.m_Sides[1];
    EXPECT_EQ(side.m_nGeneralIDs[0], ENEMY_LORD);
    std::vector<int> ids;
    int nDetachments = 0;
    for (int i = 0; i < CArmyInfo::GENERAL_COUNT; ++i) {
        if (side.m_nGeneralIDs[i] == -1) continue;
        ids.push_back(side.m_nGeneralIDs[i]);
        if (i >= 12) ++nDetachments;
    }
    // Sorting brings equal ids together, so adjacent_find reaches the end just when no general
    // stands in two slots. The count of 13 then shows that none was left out.
    std::sort(ids.begin(), ids.end());
    EXPECT_EQ(std::adjacent_find(ids.begin(), ids.end()), ids.end());
    EXPECT_EQ(ids.size(), 13u);
    EXPECT_LE(nDetachments, 3);
    // With no formation database on disk, the attempt to consult it switches the flag off. Flags
    // outlive the mode, so tests that need the database set the flag again.
    EXPECT_EQ(GAME_GetFlags() & GAME_FLAG_CONSULT_DATABASE, 0u);
}

// The headquarters slot first in the fill order (as the demo's formations have it) takes an order but no
// follower: every follower still stands in a slot, a lone follower as well, whatever the stance's draws.
TEST_F(CDeploymentTest, AutomaticDeploymentFieldsEveryFollowerWhenHeadquartersComesFirst)
{
    for (const int nFollowers : {1, 4, 9}) {
        WritePersons(5, nFollowers);
        WriteFormationFiles(1);
        // The screen of the previous round is destroyed before the next one opens from the newly
        // written files.
        m_pMode.reset();
        CDDModeTctcVRS& mode = Open(MakeEngagement());
        for (uint32_t uSeed = 1; uSeed <= 4; ++uSeed) {
            CBattleInfo info;
            mode.FillBattleInfoFromEngagement(&info);
            MATH_SeedRandom(RAND_STREAM_MAIN, uSeed);
            mode.AutoDeploySide(1, &info);
            const int* pIds = info.m_Sides[1].m_nGeneralIDs;
            EXPECT_EQ(pIds[0], ENEMY_LORD);
            // Counting starts after slot 0, where the lord stands, so the result must equal the
            // number of followers exactly.
            const auto nPlaced = std::count_if(pIds + 1, pIds + CArmyInfo::GENERAL_COUNT, [](int nId) { return nId != -1; });
            EXPECT_EQ(nPlaced, nFollowers) << nFollowers << " followers, seed " << uSeed;
        }
    }
}

TEST_F(CDeploymentTest, TheDatabaseFormationIsTakenWithItsFollowUpsOnce)
{
    // Database formation 700 for this terrain and facing, whose follow-ups run 700 -> 701 -> 700.
    CFormationSet database;
    for (int nId : {700, 701}) {
        auto pFormation = std::make_unique<CArmyFormation>(nId);
        pFormation->m_nRecordedTerrain = 5;
        pFormation->m_RecordedFacing = Facing(180.0f);
        // Formation 700 has stage 0 and 701 has stage 1, and the single int value names the next
        // formation. The two point at each other, so following them without a check for repeats
        // would not end.
        pFormation->m_nStage = nId == 700 ? 0 : 1;
        pFormation->m_IntValues.push_back(nId == 700 ? 701 : 700);
        database.GetArmyFormations().Add(std::move(pFormation));
    }
    ASSERT_TRUE(WriteFile(CDDModeTctc::FILEID_FORMATION_DATABASE, [&](CFile& file) { return database.Write(file); }));
    CDDModeTctcVRS& mode = OpenDefault(5, 4);
    CBattleInfo info;
    mode.FillBattleInfoFromEngagement(&info);
    MATH_SeedRandom(RAND_STREAM_MAIN, 99);
    mode.AutoDeploySide(1, &info);
    EXPECT_NE(GAME_GetFlags() & GAME_FLAG_CONSULT_DATABASE, 0u);
    // The base is the highest formation id in the database, here 701.
    EXPECT_EQ(info.m_Sides[1].m_nFormationIdBase, 701);
    CFile file;
    ASSERT_TRUE(FILE_OpenFile(&file, CDDModeTctc::FILEID_DATABASE_PICK, "rb"));
    CFormationSet pick;
    ASSERT_TRUE(pick.Read(file));
    // The pick file holds the chosen formation first and then its follow-up. The chain stops when
    // 701 leads back to 700, so there are two entries and no third.
    ASSERT_EQ(pick.GetArmyFormations().GetCount(), 2);
    EXPECT_EQ(pick.GetArmyFormations().Get(0)->m_nId, 700);
    EXPECT_EQ(pick.GetArmyFormations().Get(1)->m_nId, 701);
    // The empty database lists were completed from the screen's set and written back.
    CFile again;
    ASSERT_TRUE(FILE_OpenFile(&again, CDDModeTctc::FILEID_FORMATION_DATABASE, "rb"));
    CFormationSet completed;
    ASSERT_TRUE(completed.Read(again));
    EXPECT_EQ(completed.GetDivFormations().GetCount(), 1);
    EXPECT_EQ(completed.GetBattFormations().GetCount(), 1);
}

// The sides are deployed one after the other and share one pick file, so the second side's pick
// must be added to the first one's and not replace it.
TEST_F(CDeploymentTest, TwoComputerSidesEachFindTheirDatabasePickInTheFileTheBattleReads)
{
    // One database formation for each side's facing: side 0 faces north (800), side 1 south (700). Through the
    // index (complete lists) and read whole (completed): every side that picked finds its formation in the file.
    for (int nComplete = 0; nComplete < 2; ++nComplete) {
        CFormationSet database;
        for (const auto& [nId, fFacing] : {std::pair{700, 180.0f}, std::pair{800, 0.0f}}) {
            auto pFormation = std::make_unique<CArmyFormation>(nId);
            pFormation->m_nRecordedTerrain = 5;
            pFormation->m_RecordedFacing = Facing(fFacing);
            database.GetArmyFormations().Add(std::move(pFormation));
        }
        // The first round leaves the division and battalion lists empty, the second fills them.
        // This decides whether the database is completed and read whole or read through its index.
        if (nComplete) {
            database.GetDivFormations().Add(std::make_unique<CDivFormation>(1));
            database.GetBattFormations().Add(std::make_unique<CBattFormation>(1));
        }
        ASSERT_TRUE(
            WriteFile(CDDModeTctc::FILEID_FORMATION_DATABASE, [&](CFile& file) { return database.Write(file); }));
        WritePersons(5, 4);
        WriteFormationFiles();
        std::unique_ptr<CEngagementData> pEngagement = MakeEngagement();
        // Side 0 is turned into a computer player, so that DeploySides deploys it automatically
        // like side 1.
        pEngagement->m_SidePlayers.GetAt(0)->m_nControllerKind = CPlayer::CONTROLLER_COMPUTER;
        m_pMode.reset();
        // The flag may have been switched off by an earlier deployment that found no database, and
        // then nothing would be picked here.
        GAME_SetFlags(GAME_GetFlags() | GAME_FLAG_CONSULT_DATABASE);
        CDDModeTctcVRS& mode = Open(std::move(pEngagement));
        CBattleInfo info;
        mode.FillBattleInfoFromEngagement(&info);
        MATH_SeedRandom(RAND_STREAM_MAIN, 99);
        mode.DeploySides(&info);
        SCOPED_TRACE(testing::Message() << "complete " << nComplete << " flags " << GAME_GetFlags());
        // These stop the test if a side made no pick, because the searches in the file below would
        // then mean nothing.
        ASSERT_EQ(info.m_Sides[0].m_nArmyFormationID, 800) << "a pick of 99 in 100";
        ASSERT_EQ(info.m_Sides[1].m_nArmyFormationID, 700);
        CFile file;
        ASSERT_TRUE(FILE_OpenFile(&file, CDDModeTctc::FILEID_DATABASE_PICK, "rb"));
        CFormationSet pick;
        ASSERT_TRUE(pick.Read(file));
        for (const int nSide : {0, 1})
            EXPECT_NE(pick.GetArmyFormations().FindFirstById(info.m_Sides[nSide].m_nArmyFormationID), nullptr)
                << "side " << nSide;
        // One formation from each side: the database holds no follow-ups here, so nothing else
        // belongs in the file.
        EXPECT_EQ(pick.GetArmyFormations().GetCount(), 2);
        EXPECT_EQ(pick.GetDivFormations().GetCount(), 1);
    }
}

TEST_F(CDeploymentTest, AFullDatabaseIsConsultedWithoutHoldingItAndPicksAlike)
{
    // The same database formations with the lists of battalion and division formations (read through its
    // index, never whole) and without them (completed, read whole): for every seed the same draws, pick
    // (or none) and generals.
    struct SRun {
        int nDraws = 0;
        int nIdBase = 0;
        std::vector<int> picked;
        std::vector<int> generals;
        bool operator==(const SRun&) const = default;
    };
    const std::string pickPath = FILE_MapFileName(FILE_GetFileName(CDDModeTctc::FILEID_DATABASE_PICK));
    int nPicks = 0;
    for (unsigned nSeed = 1; nSeed <= 8; ++nSeed) {
        SRun runs[2];
        for (int nComplete = 0; nComplete < 2; ++nComplete) {
            SCOPED_TRACE(testing::Message() << "seed " << nSeed << " complete " << nComplete);
            CFormationSet database;
            for (int nId : {690, 700, 701, 702, 703}) {
                auto pFormation = std::make_unique<CArmyFormation>(nId);
                // Formation 690 was recorded on terrain 7 and does not match this field's 5; the
                // other four do. Formation 701 leads to 700 and the rest lead to 701, so a pick of
                // 702 runs 702, 701, 700 and ends where 701 would come again.
                pFormation->m_nRecordedTerrain = nId == 690 ? 7 : 5;
                pFormation->m_RecordedFacing = Facing(180.0f);
                pFormation->m_nStage = nId == 701 ? 1 : 0;
                pFormation->m_IntValues.push_back(nId == 701 ? 700 : 701);
                database.GetArmyFormations().Add(std::move(pFormation));
            }
            if (nComplete) {
                database.GetDivFormations().Add(std::make_unique<CDivFormation>(1));
                database.GetBattFormations().Add(std::make_unique<CBattFormation>(1));
            }
            // Written anew for each run, because a run with empty lists writes the completed
            // database back and would otherwise turn the next run into the other kind.
            ASSERT_TRUE(
                WriteFile(CDDModeTctc::FILEID_FORMATION_DATABASE, [&](CFile& file) { return database.Write(file); }));
            std::error_code error;
            // Removes the pick of the run before. Otherwise a run that picks nothing would read
            // the old file and appear to have picked the same.
            std::filesystem::remove(pickPath, error);
            GAME_SetFlags(GAME_GetFlags() | GAME_FLAG_CONSULT_DATABASE);
            CDDModeTctcVRS& mode = OpenDefault(5, 4);
            CBattleInfo info;
            mode.FillBattleInfoFromEngagement(&info);
            MATH_SeedRandom(RAND_STREAM_MAIN, nSeed);
            mode.AutoDeploySide(1, &info);
            SRun& run = runs[nComplete];
            run.nDraws = MATH_GetRandomDrawCount();
            run.nIdBase = info.m_Sides[1].m_nFormationIdBase;
            run.generals.assign(std::begin(info.m_Sides[1].m_nGeneralIDs), std::end(info.m_Sides[1].m_nGeneralIDs));
            CFile file;
            // No file means that this seed led to no pick. The list of picks stays empty, and the
            // comparison below expects the same of the other run.
            if (!FILE_OpenFile(&file, CDDModeTctc::FILEID_DATABASE_PICK, "rb")) continue;
            CFormationSet pick;
            ASSERT_TRUE(pick.Read(file));
            for (const CArmyFormation* pFormation : pick.GetArmyFormations()) run.picked.push_back(pFormation->m_nId);
            EXPECT_EQ(pick.GetDivFormations().GetCount(), 1);
        }
        // The highest id in the database, whether or not a formation was picked.
        EXPECT_EQ(runs[1].nIdBase, 703);
        EXPECT_TRUE(runs[0] == runs[1]) << "seed " << nSeed;
        if (!runs[1].picked.empty()) {
            ++nPicks;
            // A pick and its follow-ups through 701, ending where the chain comes back.
            std::vector<int> sorted = runs[1].picked;
            std::sort(sorted.begin(), sorted.end());
            EXPECT_EQ(std::adjacent_find(sorted.begin(), sorted.end()), sorted.end());
            // Each matching formation either is 701 or leads to it, so 701 belongs to whatever
            // chain was picked.
            EXPECT_TRUE(std::binary_search(sorted.begin(), sorted.end(), 701));
        }
    }
    // If no seed led to a pick, the two kinds of run would agree without having shown anything, so
    // at least two of the eight must have one.
    EXPECT_GT(nPicks, 1);
}

// The counterpart of the start of a battle: going to the main menu creates a transition without a
// payload, and the mode keeps its battlefield instead of giving it away.
TEST_F(CDeploymentTest, LeavingWithoutABattleKeepsNothingHandedOver)
{
    CDDModeTctcVRS& mode = OpenDefault();
    EXPECT_TRUE(mode.SetNextMode(MODE_MAIN_MENU));
    EXPECT_EQ(mode.GetTransition()->GetPayload(), nullptr);
    EXPECT_NE(mode.GetBattlefield(), nullptr);
}
