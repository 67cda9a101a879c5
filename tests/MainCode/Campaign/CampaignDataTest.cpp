// Tests of the campaign record: ids issued, the army-cell index, colours, the record in all its
// versions, the link pass with its repairs, and failed loads.
#include <gtest/gtest.h>

#include <algorithm>

#include "CampaignFixture.h"
#include "CampaignTestData.h"

namespace {
// A failed write is reported here but does not stop the test, so the bytes returned may then be
// incomplete.
Bytes WriteCampaign(CCampaignData& campaign)
{
    CFile file;
    file.OpenMemoryWrite();
    EXPECT_TRUE(campaign.Write(file));
    return file.GetMemory();
}

// The offset of a stored int whose value is unique in the bytes.
size_t FindInt(const Bytes& bytes, int32_t nMarker)
{
    // Moves on byte by byte, because parts of varying length before a field can leave it at any
    // offset. Writing the limit as i + 4 <= size avoids the unsigned wrap that size - 4 would give
    // for fewer than four bytes.
    for (size_t i = 0; i + 4 <= bytes.size(); ++i) {
        int32_t n = 0;
        std::memcpy(&n, bytes.data() + i, 4);
        if (n == nMarker) return i;
    }
    ADD_FAILURE() << "marker not found";
    // Offset 0 is where the version stands, so after a miss a caller patches the version; the
    // failure added above is the one to look at first.
    return 0;
}

class CampaignDataTest : public CCampaignTempDir {};
} // namespace

// Each block uses its own campaign, because the ids handed out depend on the last id kept in the
// record and on the ids already in the lists.
TEST(CampaignIdsTest, PersonsClansArmiesAndJobsGetTheirIds)
{
    CCampaignData campaign;
    // Passing -1 asks for the next free id. The last person id of a new campaign is 10000, so the
    // first person gets 10001.
    EXPECT_EQ(campaign.CreateNewPerson(-1)->m_nId, 10001);

    CCampaignData clans;
    // Added directly to the list, so the last id knows nothing of clan 8. The record then holds a
    // clan whose id is above its last id.
    clans.m_NationList.Add(new CNation());
    clans.m_NationList.front()->m_nId = 8;
    clans.m_nLastNationID = 3;
    // A free id is granted as asked and moves the last id up from 3 to 5.
    EXPECT_EQ(clans.CreateNewNation(5)->m_nId, 5);
    EXPECT_EQ(clans.m_nLastNationID, 5);
    EXPECT_EQ(clans.CreateNewNation(8)->m_nId, 9) << "a taken id is not handed out twice";

    CCampaignData many;
    for (int nId = 0; nId <= 23; ++nId) many.CreateNewNation(nId);
    many.CreateNewNation(61);
    // The last id is set back below clan 61, to show that the next id follows the last id and not
    // the highest one in the list: 23 gives 24, not 62.
    many.m_nLastNationID = 23;
    EXPECT_EQ(many.CreateNewNation(-1)->m_nId, 24);
    CCampaignData sixty;
    sixty.CreateNewNation(60);
    // After 60 the next id is 63; 61 and 62 are passed over even though no clan here has them.
    EXPECT_EQ(sixty.CreateNewNation(-1)->m_nId, 63);

    CCampaignData armies;
    EXPECT_EQ(armies.CreateNewWorldArmy(-1)->m_nId, 1);
    EXPECT_EQ(armies.CreateNewJob(nullptr, 1, 2, -1)->m_nID, 0);
    CJob* pSecond = armies.CreateNewJob(nullptr, 1, 2, -1);
    EXPECT_EQ(pSecond->m_nID, 1);
    EXPECT_EQ(*armies.m_JobList.begin(), pSecond) << "new jobs go to the front";
}

TEST(CampaignCellIndexTest, AddRemoveAndCycle)
{
    CCampaignData campaign;
    CWorldArmy* a = campaign.CreateNewWorldArmy(-1);
    CWorldArmy* b = campaign.CreateNewWorldArmy(-1);
    CWorldArmy* c = campaign.CreateNewWorldArmy(-1);
    // Each army goes to the front of its cell's list, so adding 1, 2, 3 gives the order 3, 2, 1.
    for (CWorldArmy* p : {a, b, c}) campaign.AddArmyToCell(p, 7);
    // Asks the campaign anew on each call, so every check sees the order as it is at that moment.
    auto order = [&campaign]() {
        CWorldArmyList out;
        campaign.GetArmiesInCell(7, out);
        std::vector<int> ids;
        for (const CWorldArmy* p : out) ids.push_back(p->m_nId);
        return ids;
    };
    EXPECT_EQ(order(), (std::vector<int>{3, 2, 1}));
    // With no army named, false sends the front army to the back, 3, 2, 1 to 2, 1, 3, and true
    // undoes this by bringing the back army to the front.
    campaign.CycleArmiesInCell(7, nullptr, false);
    EXPECT_EQ(order(), (std::vector<int>{2, 1, 3}));
    campaign.CycleArmiesInCell(7, nullptr, true);
    EXPECT_EQ(order(), (std::vector<int>{3, 2, 1}));
    // With an army named, that army comes to the front and the others follow in their former
    // order: 3, 2, 1 becomes 1, 3, 2.
    campaign.CycleArmiesInCell(7, a, false);
    EXPECT_EQ(order(), (std::vector<int>{1, 3, 2}));
    campaign.AddArmyToCell(a, 9);
    // The army is not in cell 12345. It still has to be gone from cells 7 and 9 afterwards, so a
    // wrong cell number must not leave it behind in the index.
    campaign.RemoveArmyFromCell(a, 12345);
    EXPECT_EQ(order(), (std::vector<int>{3, 2}));
    CWorldArmyList out;
    EXPECT_TRUE(campaign.GetArmiesInCell(9, out)) << "a list emptied this way stays";
    EXPECT_TRUE(out.empty());
    campaign.RemoveArmyFromCell(b, 7);
    campaign.RemoveArmyFromCell(c, 7);
    // Here both armies were removed by their right cell number, and the emptied list goes too. The
    // lookup therefore returns false, unlike for cell 9 above.
    EXPECT_FALSE(campaign.GetArmiesInCell(7, out));

    // A stored position far outside the world has no cell.
    campaign.m_LandPathMap.Init(5175, 3075, 15, 15, 2, true, 16);
    // The army works out its cell through this grid pointer, so it must be set before GetCellIndex
    // is asked.
    a->m_pGrid = &campaign.m_LandPathMap;
    a->m_Position = CPt2i(2147483647, 2147483647);
    EXPECT_EQ(a->GetCellIndex(), -1);
    a->m_Position = CPt2i(29, 44);
    // With cells of 15 units, 29 lies in column 1 and 44 in row 2. A row has 5175 / 15 = 345
    // cells, so the index is 1 + 345 * 2 = 691.
    EXPECT_EQ(a->GetCellIndex(), 1 + 345 * 2);
    campaign.AddArmyToCell(a, -1);
    // A destroyed army must be gone from the index as well, or a cell would keep a pointer to it.
    // Checked are the cell of its position and cell 9, where it had been before.
    campaign.DestroyWorldArmy(a);
    for (int nCell : {1 + 345 * 2, 9}) {
        CWorldArmyList left;
        campaign.GetArmiesInCell(nCell, left);
        EXPECT_TRUE(left.empty()) << nCell;
    }
}

TEST(CampaignColoursTest, ReleasedColoursComeBackAfterThreeMonths)
{
    CCampaignData campaign;
    campaign.m_CampaignMonth = CDate(1550, 6);
    CNation* pClan = campaign.CreateNewNation(4);
    pClan->m_Assessment.m_anBlendedStrength[5] = 50000;
    pClan->m_nPreferredColour = 2;
    // Months counted as one running number can be subtracted across the turn of a year, which year
    // and month apart cannot.
    const int nNow = CCampaignData::GetAbsoluteMonth(campaign.m_CampaignMonth);
    // Released two months ago, the colour is still held back, even from the clan that prefers it.
    // Colour 5 at four months is past the limit, so its entry must be gone after the refresh.
    campaign.m_ReleasedColors.Set(2, nNow - 2);
    campaign.m_ReleasedColors.Set(5, nNow - 4);
    campaign.RefreshNationColors();
    EXPECT_NE(pClan->m_nColourId, 2) << "released two months ago";
    int32_t nMonth = 0;
    EXPECT_FALSE(campaign.m_ReleasedColors.Lookup(5, nMonth));
    EXPECT_TRUE(campaign.m_ReleasedColors.Lookup(2, nMonth));
}

// Sets up ids that point at the clan to be removed, a war target and the current clan, to show
// that removal leaves none of them behind.
TEST_F(CampaignDataTest, RemovingAClanReleasesItsColourAndClearsItsIds)
{
    CCampaignData campaign;
    FillSmallCampaign(campaign);
    CNation* pNorth = campaign.m_NationList.FindByID(3);
    CNation* pSouth = campaign.m_NationList.FindByID(9);
    pSouth->m_Assessment.m_nFirstWarTarget = 3;
    pSouth->m_bComputerLed = true;
    // The clan on turn is the one being removed, so the turn has to pass to its conqueror, clan 9.
    campaign.m_nCurrentNationID = 3;
    // The conqueror holds the clan's castles by now.
    for (CCastle* pCastle : CCastleList(pNorth->m_Castles)) {
        // The castles change hands before the removal, because the persons of the lost clan go to
        // the owner of the castle they live in, as person 30 shows below.
        pCastle->m_pNation = pSouth;
        pSouth->m_Castles.Add(pCastle);
    }
    // The same castles now stand in the conqueror's list, so only the old list may be emptied; the
    // castles themselves must survive.
    pNorth->m_Castles.Clear(false);
    campaign.RemoveNation(pNorth, pSouth);
    EXPECT_EQ(campaign.m_nCurrentNationID, 9);
    EXPECT_FALSE(pSouth->m_Enemies.Contains(3));
    EXPECT_EQ(pSouth->m_Assessment.m_nFirstWarTarget, -1);
    int32_t nMonth = 0;
    EXPECT_TRUE(campaign.m_ReleasedColors.Lookup(1, nMonth));
    EXPECT_EQ(campaign.m_PersonList.FindById(30)->m_nNationId, 9) << "the owner of his castle";
    // The elimination is counted in the reign record that the conqueror's ruler holds for his own
    // clan, so that record must exist beforehand.
    EXPECT_EQ(pSouth->m_pRuler->m_HistoryRefs.FindLatestForSubject(9)->m_nCounters[HISTORY_NATIONS_ELIMINATED], 1);
    EXPECT_EQ(campaign.m_NationList.size(), 1u);
}

// Checks two things: that reading and writing lose nothing, and that the link pass turns the
// stored ids back into pointers between the objects of the campaign just read.
TEST_F(CampaignDataTest, RecordRoundTripsAndLinks)
{
    CCampaignData campaign(7);
    FillSmallCampaign(campaign);
    const Bytes bytes = WriteCampaign(campaign);
    CCampaignData read;
    ASSERT_TRUE(FromBytes(read, bytes));
    EXPECT_EQ(read.m_nCampaignID, 7);
    // The person reader normalises one stored value of a newly made person, so the record is compared
    // from its second writing on: written again after reading, it stays the same.
    const Bytes again = WriteCampaign(read);
    // The normalised value may change the content but not the length, so the sizes must agree even
    // in the first comparison.
    EXPECT_EQ(again.size(), bytes.size());
    CCampaignData second;
    ASSERT_TRUE(FromBytes(second, again));
    EXPECT_EQ(WriteCampaign(second), again) << "written again, the record is the same";

    CNation* pSouth = read.m_NationList.FindByID(9);
    ASSERT_NE(pSouth, nullptr);
    // Compared with the person found in the same campaign, which proves that the pointer leads to
    // the read object and not to one of the source campaign.
    EXPECT_EQ(pSouth->m_pRuler, read.m_PersonList.FindById(90));
    EXPECT_EQ(pSouth->GetCastleCount(), 2);
    EXPECT_FALSE(pSouth->m_bComputerLed);
    EXPECT_TRUE(read.m_NationList.FindByID(3)->m_bComputerLed);
    CCastle* pCastle = read.m_CastleList.FindByID(4);
    EXPECT_EQ(pCastle->GetGovernor(), read.m_PersonList.FindById(91));
    EXPECT_EQ(pCastle->m_Residents.size(), 2u);
    ASSERT_EQ(read.m_ArmyList.size(), 1u);
    CWorldArmy* pArmy = read.m_ArmyList.GetFirst();
    EXPECT_EQ(pArmy->m_pBaseCastle, pCastle);
    EXPECT_TRUE(pCastle->m_ArmiesHome.Contains(pArmy));
    EXPECT_EQ(pArmy->GetLeader(), read.m_PersonList.FindById(92));
    // The grid is part of each campaign, so an army must point at the map of the campaign that
    // read it; a pointer to another campaign's map would dangle once that one is gone.
    EXPECT_EQ(pArmy->m_pGrid, &read.m_LandPathMap);
    CWorldArmyList inCell;
    // The index by cell has to hold the army under the cell its position gives, or map lookups
    // after a load would miss it.
    EXPECT_TRUE(read.GetArmiesInCell(pArmy->GetCellIndex(), inCell));
    EXPECT_TRUE(read.m_ArmyList.CheckConsistency());
    CPerson* pNinja = read.m_PersonList.FindById(31);
    EXPECT_EQ(pNinja->GetJobCount(), 1);
    EXPECT_EQ(read.m_NationList.FindByID(3)->m_Castles.FindByID(2)->m_Generals.size(), 1u);
    // The size in cells matches the world of 5175 by 3075 units in cells of 15: 345 by 205.
    EXPECT_EQ(read.m_TerrainMapInfo.GetCellCount(), CSize2i(345, 205));
}

// Newer versions add their fields at the end, so an older record can be made from a new one by
// cutting the tail and changing the version.
TEST_F(CampaignDataTest, LastIdsAndTheNewestFieldsByVersion)
{
    CCampaignData campaign;
    FillSmallCampaign(campaign);
    // A conspicuous value that FindInt can locate in the bytes. Writing 500 straight away could
    // match some other int first, so the real value is put in afterwards.
    campaign.m_nLastPersonID = 0x5A5A0500;
    campaign.m_nExtraValue2 = 66;
    campaign.m_nArmiesMade = 12;
    Bytes full = WriteCampaign(campaign);
    PutInt(full, FindInt(full, 0x5A5A0500), 500);
    // nCut is the number of bytes the version lacks against 139: 138 has no count of armies made,
    // 4 bytes, and 137 lacks 9 more, the extra value among them.
    struct SCase {
        int nVersion;
        size_t nCut;
        // The stored 500 comes back unchanged from version 134, but as 10000 from the tested
        // versions from 135 on, so persons made later get ids above 10000.
        int nLastPerson;
        int nStartChoice;
    };
    // Fields 42 to 51 take 37 bytes at the end.
    for (const SCase& c : {SCase{139, 0, 10000, 1}, SCase{138, 4, 10000, 1}, SCase{137, 13, 10000, 1},
                           SCase{135, 33, 10000, 1}, SCase{134, 37, 500, 1}}) {
        Bytes bytes = Cut(full, full.size() - c.nCut);
        PutInt(bytes, 0, c.nVersion);
        CCampaignData read;
        unsigned nPosition = 0;
        ASSERT_TRUE(FromBytes(read, bytes, &nPosition)) << c.nVersion;
        // Reading has to end exactly at the last byte: stopping earlier would mean a skipped
        // field, and going on would mean a field the version does not have.
        EXPECT_EQ(nPosition, bytes.size()) << c.nVersion;
        EXPECT_EQ(read.m_nLastPersonID, c.nLastPerson) << c.nVersion;
        // A field the version does not hold keeps its default, -1 for the extra value and 0 for
        // the armies made.
        EXPECT_EQ(read.m_nExtraValue2, c.nVersion >= 138 ? 66 : -1) << c.nVersion;
        EXPECT_EQ(read.m_nArmiesMade, c.nVersion >= 139 ? 12 : 0) << c.nVersion;
    }
}

TEST_F(CampaignDataTest, OldestVersionAndFlagBytesOfVersion128)
{
    CCampaignData campaign;
    FillSmallCampaign(campaign);
    // Version 100: fields 1 to 6 only.
    CBytes v100;
    // The version comes first and the campaign's id second, the same start as in the later
    // versions.
    v100.Ints({100, 4});
    v100.Append(ToBytes(campaign.m_CastleList)).Append(ToBytes(campaign.m_PersonList, false));
    v100.Append(ToBytes(campaign.m_NationList)).Append(ToBytes(campaign.m_SiteList));
    CCampaignData old;
    unsigned nPosition = 0;
    ASSERT_TRUE(FromBytes(old, v100, &nPosition));
    EXPECT_EQ(nPosition, v100.size());
    // This version stores no month, no armies and no last person id, so these checks show the
    // defaults of a new campaign.
    EXPECT_EQ(old.m_CampaignMonth.GetYear(), 1548);
    EXPECT_TRUE(old.m_ArmyList.empty());
    EXPECT_EQ(old.m_nLastPersonID, 10000);

    // Version 128: fields 1 to 27, then the runs of flag bytes with field 28 and field 30.
    campaign.m_SetupValues[3] = 0x5A5A0128;
    const Bytes full = WriteCampaign(campaign);
    // The marker sits in the last int that version 128 shares with the present layout, so the cut
    // falls right behind its four bytes.
    Bytes head = Cut(full, FindInt(full, 0x5A5A0128) + 4);
    PutInt(head, 0, 128);
    CBytes v128;
    v128.Append(head).Zeros(21);
    // A run of 32 flag bytes with only the eighth set: 7 zeros, the 1, then 24 zeros. A reader off
    // by a single byte would miss it at index 7 below.
    v128.Zeros(7).Byte(1).Zeros(32 - 8);
    // The 999 lies behind the record. The reader must leave it alone, hence the expected position
    // four bytes before the end.
    v128.Zeros(29 + 10).Int(44).Zeros(14).Date(1551, 7).Int(999);
    CCampaignData flags;
    ASSERT_TRUE(FromBytes(flags, v128, &nPosition));
    EXPECT_EQ(nPosition, v128.size() - 4);
    EXPECT_EQ(flags.m_EventFlagsB[7], 1);
    EXPECT_EQ(flags.m_nEventValue2, 44);
    EXPECT_EQ(flags.m_EventMonth.GetYear(), 1551);
    EXPECT_EQ(flags.m_JobList.size(), 1u);
}

TEST_F(CampaignDataTest, LinkPassRepairsTheRulerAndFillsTheHintOrder)
{
    CCampaignData campaign(5);
    FillSmallCampaign(campaign);
    // Person 30 rules clan 3, so this job contradicts the clan's record. The clan's post wins: the
    // job is set back to ruler and the repair is logged.
    campaign.m_PersonList.FindById(30)->m_nJob = JOB_NINJA;
    // An empty order makes the link pass build a new one. It comes in random order, so the check
    // below sorts it before comparing it with 1 to 14.
    campaign.m_RandomOrder.clear();
    // A ruler without a reign record for his clan gets one.
    CPerson* pRuler = campaign.m_PersonList.FindById(90);
    // Takes away the reference to his reign, so the link pass finds none for clan 9 and has to
    // open one.
    pRuler->m_HistoryRefs.Clear(false);
    CCampaignData read;
    ASSERT_TRUE(FromBytes(read, WriteCampaign(campaign)));
    EXPECT_EQ(read.m_PersonList.FindById(30)->m_nJob, JOB_RULER);
    EXPECT_NE(LogText().find("Person(id30, campaignid:5) Person 30 is the ruler but his job id was set to "
                             "something else (8)\n"),
              std::string::npos);
    std::vector<int> order(read.m_RandomOrder.begin(), read.m_RandomOrder.end());
    std::sort(order.begin(), order.end());
    std::vector<int> expected;
    for (int n = 1; n <= 14; ++n) expected.push_back(n);
    EXPECT_EQ(order, expected) << "every hint once";
    CPerson* pReadRuler = read.m_PersonList.FindById(90);
    CHistory* pReign = pReadRuler->m_HistoryRefs.FindLatestForSubject(9);
    ASSERT_NE(pReign, nullptr);
    EXPECT_EQ(pReign->m_nID, 2);
    // The new reign starts with the clan's population at the time of loading, the sum over its two
    // castles.
    EXPECT_EQ(pReign->m_nCounters[HISTORY_START_POPULATION], 3000 + 4000);
}

// A post of a read clan holds only a person of the clan living in its capital; a holder whose job is not
// the post's takes it (a minister's is reported).
TEST_F(CampaignDataTest, LinkPassKeepsThePostsOfTheClansOwnPersonsInTheCapital)
{
    CCampaignData campaign(5);
    FillSmallCampaign(campaign);
    CNation* pClan = campaign.m_NationList.FindByID(3);
    CCastle* pCapital = campaign.m_CastleList.FindByID(1);
    // Sets the clan, the castle and the resident list together, since a person keeps a post only
    // when he belongs to the clan and lives in its capital. The name is filled in because the log
    // message checked below quotes it.
    auto addAtCapital = [&](int nId, int nJob) {
        CPerson* p = campaign.CreateNewPerson(nId);
        p->m_nJob = nJob;
        p->m_nBirthYear = 1510;
        p->m_nNationId = 3;
        p->m_nBaseCastleId = 1;
        p->m_pCastle = pCapital;
        std::snprintf(p->m_szFullName, sizeof p->m_szFullName, "Person %d", nId);
        pCapital->m_Residents.Add(p);
        return p;
    };
    pClan->m_pPrimeMinister = addAtCapital(33, JOB_PRIME_MINISTER);
    // A valid holder with the wrong job: he keeps the post, his job is changed to fit it, and the
    // change is reported.
    pClan->m_pMilitaryMinister = addAtCapital(34, JOB_GENERAL);
    pClan->m_pSuccessor = campaign.m_PersonList.FindById(32);        // lives in castle 2
    pClan->m_pEconomicMinister = campaign.m_PersonList.FindById(90); // clan 9's ruler
    CCampaignData read;
    ASSERT_TRUE(FromBytes(read, WriteCampaign(campaign)));
    const CNation* pRead = read.m_NationList.FindByID(3);
    ASSERT_NE(pRead->m_pRuler, nullptr);
    // The ruler meets the same conditions, so the pass that clears two other posts must leave him
    // in place.
    EXPECT_EQ(pRead->m_pRuler->m_nId, 30);
    ASSERT_NE(pRead->m_pPrimeMinister, nullptr);
    EXPECT_EQ(pRead->m_pPrimeMinister->m_nId, 33);
    EXPECT_EQ(pRead->m_pSuccessor, nullptr) << "away from the capital";
    EXPECT_EQ(pRead->m_pEconomicMinister, nullptr) << "of another clan";
    ASSERT_NE(pRead->m_pMilitaryMinister, nullptr);
    EXPECT_EQ(pRead->m_pMilitaryMinister->m_nJob, JOB_MILITARY_MINISTER);
    const std::string log = LogText();
    EXPECT_NE(log.find("Person(id:34, campaignid:5) Person 34 is military minister but has job flag set to "
                       "something else\n"),
              std::string::npos);
    // The prime minister already had the right job, so no repair may be logged for him.
    EXPECT_EQ(log.find("Person(id:33"), std::string::npos);
    EXPECT_EQ(read.m_PersonList.FindById(32)->m_nJob, JOB_GENERAL) << "no post, no new job";
}

TEST_F(CampaignDataTest, BrokenRecordsFailTheWholeLoad)
{
    CCampaignData campaign;
    FillSmallCampaign(campaign);
    const Bytes good = WriteCampaign(campaign);
    Bytes unknown = good;
    // One above 139, the newest version read here, so the record must be refused and not read by a
    // guessed layout.
    PutInt(unknown, 0, 140);
    Bytes hugeCount = good;
    // The count claims 268435456 castles, far more than the bytes could hold, so the reader has to
    // fail on it.
    PutInt(hugeCount, 12, 0x10000000); // the castle list's count
    Bytes negativeMade = good;
    PutInt(negativeMade, good.size() - 4, -3); // the count of armies made
    // The cuts strike at different depths: the last byte of the last field, the middle of the
    // record, and the first byte of the third int.
    for (const Bytes& bad : {unknown, hugeCount, negativeMade, Cut(good, good.size() - 1), Cut(good, good.size() / 2),
                             Cut(good, 9)}) {
        CCampaignData read;
        EXPECT_FALSE(FromBytes(read, bad));
    }
    EXPECT_NE(LogText().find("Campaign record at offset"), std::string::npos);

    CCampaignData twins;
    FillSmallCampaign(twins);
    // Writing does not mind the double id, but loading must: persons are linked by id, and 92
    // could then mean either of the two.
    twins.m_PersonList.FindById(91)->m_nId = 92;
    CCampaignData read;
    EXPECT_FALSE(FromBytes(read, WriteCampaign(twins)));
    EXPECT_NE(LogText().find("two person records share the id 92"), std::string::npos);
}

TEST_F(CampaignDataTest, DamagedRecordsNeverCrashTheReader)
{
    CCampaignData campaign;
    FillSmallCampaign(campaign);
    const Bytes good = WriteCampaign(campaign);
    // Fixed-seed damage: a few bytes overwritten, or the record cut, at places spread over the record.
    uint32_t nState = 12345;
    // A small generator of its own keeps the damage the same on each run. The shift drops the low
    // bits, which repeat after very few steps in a generator of this kind.
    auto next = [&nState]() {
        nState = nState * 1103515245u + 12345u;
        return nState >> 8;
    };
    int nRead = 0;
    for (int i = 0; i < 120; ++i) {
        Bytes bytes = good;
        const int nChanges = 1 + static_cast<int>(next() % 4);
        for (int c = 0; c < nChanges; ++c) bytes[next() % bytes.size()] = static_cast<uint8_t>(next());
        // Every tenth record is also cut, to a random length below the full one that may even be
        // zero.
        if (i % 10 == 0) bytes.resize(next() % bytes.size());
        CCampaignData read;
        CFile file;
        file.OpenMemory(bytes.data(), bytes.size());
        const bool bOk = read.Read(file);
        // The return value and the file's state must agree, so a caller may test either of them
        // after a load.
        EXPECT_EQ(file.Ok(), bOk) << "a failed load marks the file";
        if (bOk) ++nRead;
    }
    // Most damage lands in values that any record may hold; what matters is that nothing crashed.
    EXPECT_GT(nRead, 0);
}

namespace {
// The stored parts of a campaign, to build records of old versions by hand.
struct SCampaignParts {
    explicit SCampaignParts(CCampaignData& c)
    {
        castles = ToBytes(c.m_CastleList);
        persons = ToBytes(c.m_PersonList, false);
        clans = ToBytes(c.m_NationList);
        sites = ToBytes(c.m_SiteList);
        jobs = ToBytes(c.m_JobList, false);
        armies = ToBytes(c.m_ArmyList, false);
        histories = ToBytes(c.m_HistoryList, false);
        CFile file;
        file.OpenMemoryWrite();
        // The event database writes itself into a file directly, so its bytes are taken from a
        // memory file.
        c.m_EventDatabase.Write(file);
        events = file.GetMemory();
    }
    Bytes castles, persons, clans, sites, jobs, armies, histories, events;
};
} // namespace

// Builds records of five old versions by hand. What later versions no longer keep, such as parties
// and extra persons, must be read past to the right length and then dropped.
TEST_F(CampaignDataTest, OlderRecordsWithPartiesDroppedPersonsAndStringLists)
{
    CCampaignData campaign;
    FillSmallCampaign(campaign);
    const SCampaignParts parts(campaign);
    // One stored party. Nothing of it is expected in the result; if its length were misread,
    // everything behind it would shift and the later checks would fail.
    const Bytes party = CBytes().Ints({1, 1}).Ints({2, 7, 1}).Int(1).Zeros(24).Ints({4, 5}).List({3});
    CCampaignData dropped;
    dropped.CreateNewPerson(500);
    const Bytes extraPersons = ToBytes(dropped.m_PersonList, false);
    // Version 103 stores the events without the leading four bytes, so they are cut off here.
    const Bytes eventParts(parts.events.begin() + 4, parts.events.end());
    // The start common to versions 101 to 114: version and campaign id 6, the lists, the player's
    // clan 9, the month and the armies. The checks on these values further down hold for each
    // case.
    auto head = [&parts](int v) {
        return CBytes().Ints({v, 6}).Append(parts.castles).Append(parts.persons).Append(parts.clans)
            .Append(parts.sites).Append(parts.jobs).Ints({9, 3}).Date(1552, 5).Append(parts.armies);
    };
    // Only the last of the forty texts is filled. It must arrive at m_Texts[9][3], since 9 * 4 + 3
    // = 39, which shows that all forty were read in order.
    auto forty = [](CBytes& b) {
        for (int i = 0; i < 40; ++i) b.Text(i == 39 ? "last" : "");
    };
    CBytes v114 = head(114);
    v114.Append(party).Append(parts.histories).Append(parts.events).Text("one").Text("two");
    forty(v114);
    // 20000 is the last person id and 33 the person whose death is pending. Version 111 has only
    // the first of these, so its case expects -1 for the second.
    v114.Ints({1, 0}).Ints({20000, 61, 33});
    CBytes v111 = head(111);
    v111.Append(party).Append(parts.histories).Append(parts.events).Text("one").Text("two");
    forty(v111);
    // The extra persons come before the last person id. Their list must be read to its end to
    // reach the 20000, though person 500 is not kept.
    v111.Ints({1, 0}).Append(extraPersons).Int(20000);
    CBytes v107 = head(107);
    // Here the texts are lists of varying length in place of the fixed forty. They are read past,
    // so m_Texts stays empty.
    v107.Append(party).Append(parts.histories).Append(parts.events).Text("one").Text("two").Ints({1, 2}).Text("a").Text("b");
    CBytes v103 = head(103);
    v103.Append(eventParts).Text("one").Text("two");
    CBytes v101 = head(101);
    struct SCase {
        int nVersion;
        const CBytes* pBytes;
        int nLastPerson;
        int nPendingDeath;
        bool bTexts;
    };
    for (const SCase& c : {SCase{114, &v114, 20000, 33, true}, SCase{111, &v111, 20000, -1, true},
                           SCase{107, &v107, 10000, -1, false}, SCase{103, &v103, 10000, -1, false},
                           SCase{101, &v101, 10000, -1, false}}) {
        // An int behind each record shows whether the reader stops in time: the position must end
        // four bytes before the end.
        const Bytes bytes = CBytes().Append(*c.pBytes).Int(0x7777);
        CCampaignData read;
        unsigned nPosition = 0;
        ASSERT_TRUE(FromBytes(read, bytes, &nPosition)) << c.nVersion;
        EXPECT_EQ(nPosition, bytes.size() - 4) << c.nVersion;
        EXPECT_EQ(read.m_nCampaignID, 6);
        EXPECT_EQ(read.m_nPlayerNationID, 9);
        EXPECT_EQ(read.m_CampaignMonth.GetYear(), 1552);
        EXPECT_EQ(read.m_ArmyList.size(), 1u);
        EXPECT_EQ(read.m_nLastPersonID, c.nLastPerson) << c.nVersion;
        EXPECT_EQ(read.m_nPendingDeathID, c.nPendingDeath) << c.nVersion;
        EXPECT_EQ(read.m_Texts[9][3].GetText(), c.bTexts ? "last" : "") << c.nVersion;
        EXPECT_EQ(read.m_sText1.GetText(), c.nVersion >= 103 ? "one" : "") << c.nVersion;
        // Without stored reign records the link pass opens one per ruler.
        EXPECT_EQ(read.m_HistoryList.size(), 2u) << c.nVersion;
        EXPECT_EQ(read.m_PersonList.FindById(90)->m_HistoryRefs.size(), 1u) << c.nVersion;
        EXPECT_EQ(read.m_PersonList.FindById(500), nullptr) << "the extra persons are dropped";
        EXPECT_EQ(read.m_bStoredFlag, 0);
    }
}
