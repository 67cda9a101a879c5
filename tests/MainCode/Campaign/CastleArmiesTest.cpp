// Raising world armies from a castle: composition, staffing of generals, reserves, leaders, limits,
// and the strength and troop counts of the army raised.
#include <gtest/gtest.h>

#include <array>
#include <iterator>
#include <map>
#include <memory>
#include <vector>

#include "MainCode/Campaign/CampaignData.h"
#include "CampaignTestData.h"
#include "MainCode/Campaign/Castle.h"
#include "Math/RandStream.h"
#include "MainCode/Campaign/Nation.h"
#include "MainCode/Campaign/SoldierBuying.h"
#include "MainCode/Persons/Person.h"
#include "MainCode/Persons/PersonHot.h"
#include "MainCode/Campaign/WorldArmy.h"

namespace {

// Stores by unit type (0 ashigaru, 1 samurai, 2 cavalry, 3 rifles, 4 archers, 6, 8).
struct SStores {
    // The order of the fields is the order of the braces in the case tables: {2000, 0, 100, 0, 0}
    // means 2000 ashigaru and 100 cavalry. Fields left out are 0, so {} stands for empty stores.
    int nAshigaru = 0;
    int nSamurai = 0;
    int nCavalry = 0;
    int nRifles = 0;
    int nArchers = 0;
};

// Overwrites the five stores instead of adding to them, and lifts their limits to 9999 so that a
// limit does not interfere. The stores of types 6 and 8 are left as they are; a test that needs
// them sets or checks them itself.
void SetStores(CCastle& castle, const SStores& stores)
{
    const int an[5] = {stores.nAshigaru, stores.nSamurai, stores.nCavalry, stores.nRifles, stores.nArchers};
    for (int nType = 0; nType < 5; ++nType) *castle.m_Resource.GetInventoryOfUnitType(nType) = an[nType];
    castle.m_Resource.m_nAshigaruMaxInventory = castle.m_Resource.m_nSamuraiMaxInventory = 9999;
    castle.m_Resource.m_nCavalryMaxInventory = castle.m_Resource.m_nRifleMaxInventory = 9999;
    castle.m_Resource.m_nArcherMaxInventory = 9999;
}

// Counts one division per person, whatever his number of soldiers. A type nobody leads has no
// entry at all, so an expected map must leave it out rather than list it with 0, and comparing
// whole maps also catches a type that should not be there.
std::map<int, int> DivisionsByType(const CWorldArmy& army)
{
    std::map<int, int> divisions;
    for (const CPerson* pPerson : army.m_Persons) ++divisions[pPerson->m_nUnitType];
    return divisions;
}

} // namespace

// One clan (3) whose capital (castle 1, kind 1) has a ruler; generals are added by the tests.
class CastleArmiesTest : public CCampaignTempDir {
protected:
    void SetUp() override
    {
        // The base comes first because it prepares the surroundings of the test; the campaign is
        // built on top of it.
        CCampaignTempDir::SetUp();
        Build();
    }

    // Replaces the whole campaign, so table tests call it once per case to start without the
    // armies, generals and stores of the case before. Pointers to persons, castles or armies taken
    // before the call must not be used after it.
    void Build()
    {
        // The same seed on each build gives each case the same random sequence, whatever ran
        // before it.
        MATH_SeedRandom(RAND_STREAM_MAIN, 77);
        m_pCampaign = std::make_unique<CCampaignData>(0);
        m_pCampaign->m_CampaignMonth = CDate(1550, 0);
        m_pClan = m_pCampaign->CreateNewNation(3);
        m_pCastle = AddCastle(1, 1);
        m_pClan->m_nCapitalId = 1;
        // Leadership 45 is too low for the ruler to lead an army on his own account; he leads only
        // when named. Tests that want him strong enough raise the value themselves.
        m_pRuler = AddPerson(*m_pCastle, JOB_RULER, 45);
        m_pClan->m_pRuler = m_pRuler;
    }

    CCastle* AddCastle(int nId, int nKind)
    {
        auto* pCastle = new CCastle();
        pCastle->m_nId = nId;
        pCastle->m_nCastleType = nKind;
        // The position follows from the id, so castle 1 stands at (100, 300) and castle 2 at (200,
        // 300), and no two castles of a test share a place.
        pCastle->m_Position = CPt2i(100 * nId, 300);
        pCastle->m_pCampaign = m_pCampaign.get();
        pCastle->m_pNation = m_pClan;
        pCastle->m_nNationId = m_pClan->m_nId;
        // The castle has to be in both lists, the clan's and the campaign's, and its nation
        // pointer and nation id must name the same clan.
        m_pClan->m_Castles.Add(pCastle);
        m_pCampaign->m_CastleList.Add(pCastle);
        return pCastle;
    }

    CPerson* AddPerson(CCastle& castle, int nJob, int nLeadership)
    {
        CPerson* p = m_pCampaign->CreateNewPerson(-1);
        p->m_nJob = nJob;
        p->m_bMale = 1;
        p->m_nBirthYear = 1520;
        p->m_nLeadership = static_cast<int8_t>(nLeadership);
        p->m_nNationId = castle.GetNationID();
        p->m_nBaseCastleId = castle.m_nId;
        p->m_pCastle = &castle;
        // Everybody starts as an ashigaru with one soldier, himself. That one man explains odd
        // totals later: an ashigaru general given 68 men ends with 69.
        p->m_nUnitType = 0;
        p->m_nSoldiers = 1;
        castle.m_Residents.Add(p);
        // Only generals enter the list from which armies are staffed. A ruler or a ninja is a
        // resident and nothing more, so he does not count when m_Generals is compared.
        if (nJob == JOB_GENERAL) castle.m_Generals.Add(p);
        return p;
    }

    // Leadership rises by one per general, so 20 generals have 50 to 69 and the strongest is
    // known. A second call starts at 50 again and makes persons with equal leadership.
    void AddGenerals(int nCount)
    {
        for (int i = 0; i < nCount; ++i) AddPerson(*m_pCastle, JOB_GENERAL, 50 + i);
    }

    // Shortens the call to what the tests vary. Sixteen divisions are asked for, the army does not
    // serve the clan, and a leader id of -1 names nobody. nMaxArmies is the number of armies the
    // castle's home list may hold.
    CWorldArmy* Raise(int nFlags, int nMaxArmies = 4, int nHomeReserve = 0, int nLeaderId = -1, bool bSeason = false)
    {
        return m_pCastle->RaiseArmy(0, nFlags, nMaxArmies, 16, false, nHomeReserve, bSeason, nLeaderId, 0, false);
    }

    std::unique_ptr<CCampaignData> m_pCampaign;
    CNation* m_pClan = nullptr;
    CCastle* m_pCastle = nullptr;
    CPerson* m_pRuler = nullptr;
};

TEST(CastleCompositionTest, DivisionsPerUnitTypeFollowCastleKindWeightsAndFlags)
{
    struct SCase {
        int nKind;
        int nFlags;
        bool bPort;
        std::array<int, 9> anExpected; // by unit type
    };
    // The last hex digit of the flags is the size class. With 0x6423 it is 3, factor 0.85, so
    // about 13.6 of 16 divisions are wanted and kind 4 fields 11 + 1 + 1 = 13. With 0x1005 it is
    // 5, factor 1.0, which gives the full 16 ships once there is a port.
    const SCase cases[] = {
        // Default flags: ashigaru x 5, cavalry, archers and rifles allowed, size 0.85.
        {4, 0x6423, false, {11, 1, 0, 0, 1, 0, 0, 0, 0}},
        {9, 0x6423, false, {10, 1, 1, 2, 1, 0, 0, 0, 0}},
        // Only samurai and ashigaru allowed, though cavalry and archers weigh in the sum.
        {1, 5, false, {4, 8, 0, 0, 0, 0, 0, 0, 0}},
        // Type 6 allowed where the kind fields it; the navy only with a port.
        {2, 0x1005, false, {4, 7, 0, 0, 0, 0, 1, 0, 0}},
        {2, 0x1005, true, {4, 7, 0, 0, 0, 0, 1, 0, 16}},
        // Size class 15 raises nothing.
        {9, 0x640F, false, {0, 0, 0, 0, 0, 0, 0, 0, 0}},
        // No castle kind: nothing can be fielded.
        {0, 0x6423, false, {0, 0, 0, 0, 0, 0, 0, 0, 0}},
    };
    for (const SCase& c : cases) {
        // A bare castle without campaign or clan is enough, because the counts depend only on its
        // kind, its port and the flags.
        CCastle castle;
        castle.m_nCastleType = c.nKind;
        castle.m_nPortSiteId = c.bPort ? 50 : -1;
        for (int nType = 0; nType < 9; ++nType)
            EXPECT_EQ(castle.GetArmyTroopCount(nType, c.nFlags), c.anExpected[nType])
                << "kind " << c.nKind << " flags " << c.nFlags << " type " << nType;
    }
}

TEST(CastleCompositionTest, SizeFactorsBySizeClass)
{
    // 0x6423 gives the same 0.85 as 3, so the higher bits leave the factor alone. Classes 2 and 0
    // fall back to the full size. The doubles are compared exactly, so the factors must be
    // returned as these very values and not computed.
    const std::pair<int, double> cases[] = {{1, 0.95}, {3, 0.85}, {5, 1.0}, {7, 0.75}, {11, 0.65},
                                            {15, 0.0}, {0x6423, 0.85}, {2, 1.0}, {0, 1.0}};
    for (const auto& [nFlags, dFactor] : cases) EXPECT_EQ(CCastle::GetSizeFactor(nFlags), dFactor) << nFlags;
}

TEST(CastleSoldierBuyingTest, AnEqualShareFirstThenWhatIsLeftPersonByPersonWithinTheCap)
{
    struct SGeneral {
        int nType, nSoldiers, nExpected;
    };
    struct SCase {
        const char* pszName;
        int nMoney, nCapPercent, nKind;
        std::vector<SGeneral> generals;
        int nMoneyLeft;
    };
    // The results follow from prices of 1 for an ashigaru, 10 for a horseman, 30 for a rifleman
    // and 50 for a soldier of type 6. The percentage caps what one person gets over both rounds
    // together: at 25 percent an ashigaru general gets 20 of his 80 and stops there, even with 980
    // left in "type not fielded".
    const SCase cases[] = {
        // Share 33 each: 20 ashigaru (the cap), 1 rifleman, 3 cavalry; the 20 left buy 2 more cavalry
        // (35 + 5 reaches the maximum of 40); a general of no unit type takes no share.
        {"share", 100, 25, 9, {{0, 0, 20}, {3, 0, 1}, {2, 35, 40}, {-1, 7, 7}}, 0},
        // Share 43: a rifleman each and the 5 ashigaru that fill the maximum; the 65 left go to the
        // first rifleman alone.
        {"in order", 130, 25, 9, {{3, 0, 3}, {0, 75, 80}, {3, 0, 1}}, 5},
        // A quarter of 3 is 0: at least one is bought.
        {"at least one", 1000, 25, 2, {{6, 0, 1}}, 950},
        {"never beyond the maximum", 1000, 100, 9, {{0, 70, 80}}, 990},
        // Kind 1 does not field riflemen.
        {"type not fielded", 1000, 25, 1, {{3, 0, 0}, {0, 0, 20}}, 980},
        {"nothing affordable", 29, 25, 9, {{3, 0, 0}}, 29},
        {"no persons", 50, 25, 9, {}, 50},
    };
    for (const SCase& c : cases) {
        // The list holds bare pointers, so the persons are owned here. Being declared first, the
        // owner is destroyed after the list that points into it.
        std::vector<std::unique_ptr<CPerson>> owned;
        CPersonList persons;
        for (const SGeneral& g : c.generals) {
            owned.push_back(std::make_unique<CPerson>(false));
            owned.back()->m_nUnitType = g.nType;
            owned.back()->SetSoldierCount(g.nSoldiers);
            persons.Add(owned.back().get());
        }
        // The function takes the money by reference and lowers it, so it works on a copy and the
        // table stays unchanged.
        int nMoney = c.nMoney;
        CASTLE_BuySoldiersForPersons(persons, nMoney, c.nCapPercent, c.nKind);
        EXPECT_EQ(nMoney, c.nMoneyLeft) << c.pszName;
        for (size_t i = 0; i < owned.size(); ++i)
            EXPECT_EQ(owned[i]->GetSoldierCount(), c.generals[i].nExpected) << c.pszName << " general " << i;
    }
}

TEST_F(CastleArmiesTest, StaffingFillsDivisionsFromTheStoreAndUndoesAFailedChange)
{
    struct SCase {
        const char* pszName;
        int nFormerType, nFormerSoldiers;
        int nType;
        double dFraction;
        SStores stores;
        bool bPartial;
        bool bResult;
        int nType2, nSoldiers2; // the general afterwards
        SStores after;
    };
    // A type of -1 keeps the general's own kind and tops him up: 50 samurai take 30 more to reach
    // 80. A change of kind hands in all his men first, so 100 samurai in store become 120 before
    // 0.5 x 80 = 40 ashigaru are taken. If the new kind then cannot be staffed, both the store and
    // the general must be exactly as before, as with 2 cavalry in store. A general already above
    // the maximum keeps his 90 and counts as staffed.
    const SCase cases[] = {
        {"full division", 0, 0, 0, 1.0, {200, 0, 0, 0, 0}, true, true, 0, 80, {120, 0, 0, 0, 0}},
        {"fraction of a cavalry division", 2, 0, 2, 0.5, {0, 0, 100, 0, 0}, true, true, 2, 20, {0, 0, 80, 0, 0}},
        {"tops up his own kind", 1, 50, -1, 1.0, {0, 100, 0, 0, 0}, true, true, 1, 80, {0, 70, 0, 0, 0}},
        {"partial takes the rest", 0, 0, 0, 1.0, {30, 0, 0, 0, 0}, true, true, 0, 30, {0, 0, 0, 0, 0}},
        {"no partial staffing", 0, 0, 0, 1.0, {30, 0, 0, 0, 0}, false, false, 0, 0, {30, 0, 0, 0, 0}},
        {"below the minimum", 0, 0, 0, 1.0, {5, 0, 0, 0, 0}, true, false, 0, 0, {5, 0, 0, 0, 0}},
        {"change of kind", 1, 20, 0, 0.5, {200, 100, 0, 0, 0}, true, true, 0, 40, {160, 120, 0, 0, 0}},
        {"failed change restored", 1, 20, 2, 1.0, {0, 0, 2, 0, 0}, true, false, 1, 20, {0, 0, 2, 0, 0}},
        {"full division takes nothing", 0, 90, -1, 1.0, {50, 0, 0, 0, 0}, true, true, 0, 90, {50, 0, 0, 0, 0}},
    };
    for (const SCase& c : cases) {
        SetStores(*m_pCastle, c.stores);
        // Each case gets a new general, while the castle is shared. That works because the stores
        // are overwritten per case and only the general passed in is staffed.
        CPerson* pGeneral = AddPerson(*m_pCastle, JOB_GENERAL, 50);
        pGeneral->m_nUnitType = c.nFormerType;
        pGeneral->m_nSoldiers = c.nFormerSoldiers;
        EXPECT_EQ(m_pCastle->StaffGeneral(pGeneral, c.dFraction, c.nType, c.bPartial), c.bResult) << c.pszName;
        EXPECT_EQ(pGeneral->m_nUnitType, c.nType2) << c.pszName;
        EXPECT_EQ(pGeneral->m_nSoldiers, c.nSoldiers2) << c.pszName;
        const CCastleResource& r = m_pCastle->m_Resource;
        EXPECT_EQ(r.m_nAshigaruInventory, c.after.nAshigaru) << c.pszName;
        EXPECT_EQ(r.m_nSamuraiInventory, c.after.nSamurai) << c.pszName;
        EXPECT_EQ(r.m_nCavalryInventory, c.after.nCavalry) << c.pszName;
    }
}

TEST_F(CastleArmiesTest, ReturnedTroopsGoBackBesideTheGeneralWhoKeepsOneAshigaru)
{
    SetStores(*m_pCastle, {});
    m_pCastle->m_Resource.m_nRifleMaxInventory = 1; // the limit does not hold back returned troops
    struct SCase {
        int nType, nSoldiers, nBack;
        int* pStore;
    };
    CCastleResource& r = m_pCastle->m_Resource;
    // For foot and rifles the general himself is one of the soldiers, so 3 riflemen return 2 and
    // 80 samurai return 79. For types 6 and 8 the full count goes back. In each case he is left as
    // an ashigaru with one soldier. The stores of types 6 and 8 are not set by SetStores and must
    // start at 0 for these totals.
    const SCase cases[] = {{3, 3, 2, &r.m_nRifleInventory}, {1, 80, 79, &r.m_nSamuraiInventory},
                           {6, 3, 3, &r.m_nType6Inventory}, {8, 1, 1, &r.m_nNavyInventory}};
    for (const SCase& c : cases) {
        CPerson* pGeneral = AddPerson(*m_pCastle, JOB_GENERAL, 50);
        pGeneral->m_nUnitType = c.nType;
        pGeneral->m_nSoldiers = c.nSoldiers;
        m_pCastle->ReturnGeneralTroops(pGeneral);
        EXPECT_EQ(*c.pStore, c.nBack) << c.nType;
        EXPECT_EQ(pGeneral->m_nUnitType, 0);
        EXPECT_EQ(pGeneral->m_nSoldiers, 1);
    }
    // Type 5 has no store to return to, so the men stay with the general and the log gets a
    // message instead.
    CPerson* pOdd = AddPerson(*m_pCastle, JOB_GENERAL, 50);
    pOdd->m_nUnitType = 5;
    pOdd->m_nSoldiers = 3;
    m_pCastle->ReturnGeneralTroops(pOdd);
    EXPECT_EQ(pOdd->m_nSoldiers, 3) << "a type without a store changes nothing";
    EXPECT_NE(LogText().find("unspecified div type."), std::string::npos);
}

TEST_F(CastleArmiesTest, RaisedDivisionsFollowTheFlagsTheStoresAndTheReserve)
{
    struct SCase {
        const char* pszName;
        SStores stores;
        int nHomeReserve;
        int nMonth;
        std::map<int, int> divisions; // unit type -> divisions
    };
    // Divisions a store cannot staff move on in a fixed way: samurai to ashigaru, rifles to
    // cavalry, and rifles are dropped when there is no cavalry either. In "home reserve" six
    // samurai divisions of 80 leave 520, still not below the 500 kept back, so a seventh is
    // allowed; it leaves 440 and the eighth has to be ashigaru.
    const SCase cases[] = {
        // Flags 5 at kind 1: 8 samurai, 4 ashigaru and 4 rifle divisions that pass on to cavalry.
        {"all stores", {2000, 2000, 2000, 0, 0}, 0, 0, {{0, 4}, {1, 8}, {2, 4}}},
        {"no cavalry: the rifle divisions are lost", {2000, 2000, 0, 0, 0}, 0, 0, {{0, 4}, {1, 8}}},
        {"no samurai: their divisions pass to ashigaru", {2000, 0, 0, 0, 0}, 0, 0, {{0, 12}}},
        {"rifles in store", {2000, 2000, 0, 2000, 0}, 0, 0, {{0, 4}, {1, 8}, {3, 4}}},
        // A reserve of 1000 keeps 500 samurai and 500 ashigaru at home: the seventh samurai division
        // takes the store below it and the last samurai division passes to ashigaru.
        {"home reserve", {1000, 1000, 0, 0, 0}, 1000, 0, {{0, 5}, {1, 7}}},
        // The season rule asks for 16 rifle divisions in summer; without rifles they become cavalry.
        {"summer", {2000, 2000, 2000, 0, 0}, 0, 7, {{2, 16}}},
        {"spring", {2000, 2000, 2000, 0, 0}, 0, 3, {{0, 4}, {1, 8}, {2, 4}}},
    };
    for (const SCase& c : cases) {
        Build();
        // Twenty generals are more than the sixteen divisions asked for, so the stores and flags
        // alone decide how many are raised.
        AddGenerals(20);
        SetStores(*m_pCastle, c.stores);
        m_pCampaign->m_CampaignMonth = CDate(1550, c.nMonth);
        // The season rule is switched on in every case, so months 0 and 3 also show that outside
        // summer it leaves the normal composition alone.
        CWorldArmy* pArmy = Raise(5, 4, c.nHomeReserve, -1, true);
        ASSERT_NE(pArmy, nullptr) << c.pszName;
        EXPECT_EQ(DivisionsByType(*pArmy), c.divisions) << c.pszName;
        // Size class 5 has factor 1.0, so each division must be filled to the maximum of its type;
        // a shortage shows up as fewer divisions, not as smaller ones.
        for (const CPerson* pPerson : pArmy->m_Persons)
            EXPECT_EQ(pPerson->m_nSoldiers, CCastle::GetMaxDivisionSize(pPerson->m_nUnitType)) << c.pszName;
    }
}

TEST_F(CastleArmiesTest, TheArmyStandsAtTheCastleAsAHomeArmyWithItsGeneralsStaffed)
{
    AddGenerals(20);
    SetStores(*m_pCastle, {2000, 2000, 2000, 0, 0});
    m_pCastle->m_nDefencePolicy = 0x10006;
    CWorldArmy* pArmy = Raise(3); // size 0.85: 68 foot soldiers or 34 horsemen more per general
    ASSERT_NE(pArmy, nullptr);
    EXPECT_EQ(pArmy->m_pBaseCastle, m_pCastle);
    EXPECT_EQ(pArmy->GetPosition(), m_pCastle->GetPosition());
    EXPECT_EQ(pArmy->m_nKind, CWorldArmy::KIND_LAND);
    EXPECT_TRUE(m_pCastle->m_ArmiesHome.Contains(pArmy));
    EXPECT_TRUE(m_pCampaign->m_ArmyList.Contains(pArmy));
    EXPECT_EQ(pArmy->m_bServesClan, 0);
    EXPECT_EQ(pArmy->m_dRaiseFactor, 0.85);
    // Of the policy 0x10006 only the 6 reaches the army; the bit 0x10000 is not carried over.
    EXPECT_EQ(pArmy->m_nAIFlags, 6);
    EXPECT_EQ(pArmy->GetNationID(), 3);
    // 16 x 0.85 is 13.6, which gives 13 divisions and leaves 7 of the 20 generals in the castle.
    EXPECT_EQ(pArmy->m_Persons.size(), 13u);
    ASSERT_NE(pArmy->GetLeader(), nullptr);
    EXPECT_EQ(pArmy->GetLeader()->m_nLeadership, 69) << "the strongest general leads when no leader is named";
    int nSoldiers = 0;
    for (CPerson* pPerson : pArmy->m_Persons) {
        EXPECT_EQ(pPerson->m_nWorldArmyId, pArmy->m_nId);
        // A general is either in the castle's list or in an army. If he stayed in both, the next
        // army could take him again.
        EXPECT_FALSE(m_pCastle->m_Generals.Contains(pPerson));
        // An ashigaru general keeps his own soldier; the others returned theirs on changing kind.
        const int nExpected = pPerson->m_nUnitType == 2 ? 34 : pPerson->m_nUnitType == 0 ? 69 : 68;
        EXPECT_EQ(pPerson->m_nSoldiers, nExpected);
        nSoldiers += pPerson->m_nSoldiers;
    }
    EXPECT_EQ(m_pCastle->m_Generals.size(), 7u);
    EXPECT_EQ(pArmy->GetTroopCount(-1), nSoldiers);
    EXPECT_GT(pArmy->GetStrength(true, true), 0);
    EXPECT_TRUE(m_pCampaign->m_ArmyList.CheckConsistency());

    // The fifth argument makes this an army of the clan. It is staffed from the 7 generals still
    // in the castle.
    CWorldArmy* pClanArmy = m_pCastle->RaiseArmy(0, 5, 4, 4, true, 0, false, -1, 0, false);
    ASSERT_NE(pClanArmy, nullptr);
    EXPECT_EQ(pClanArmy->m_bServesClan, 1);
    EXPECT_FALSE(m_pCastle->m_ArmiesHome.Contains(pClanArmy)) << "the clan keeps its own armies";
}

// The check of a slice of the army list finds a fault only inside it; the whole list's check finds it, and a slice
// reaching past the list's end checks what is there.
TEST_F(CastleArmiesTest, TheArmyChecksSliceFindsAFaultOnlyInsideIt)
{
    AddGenerals(20);
    SetStores(*m_pCastle, {4000, 4000, 4000, 0, 0});
    // An army takes at most 16 of the 20 generals, so the second one is staffed by those left
    // over.
    for (int i = 0; i < 2; ++i) ASSERT_NE(Raise(1), nullptr) << i;
    const CWorldArmyList& armies = m_pCampaign->m_ArmyList;
    ASSERT_EQ(armies.size(), 2u);
    const auto it = std::next(armies.begin());
    // A reference, because the fault must be planted in the army's own record and not in a copy.
    // It sits in the second army, index 1.
    SPersonHot& slot = *(*it)->m_Persons.GetFlatHot().front();
    CCastle* const pHome = slot.pCastle;
    slot.pCastle = nullptr;
    const struct {
        size_t nFirst, nCount;
        bool bSound;
    } cases[] = {{0, 1, true}, {1, 1, false}, {0, 2, false}, {1, 100, false}, {2, 5, true}, {1, 0, true}};
    for (const auto& c : cases)
        EXPECT_EQ(armies.CheckConsistency(c.nFirst, c.nCount), c.bSound) << c.nFirst << "+" << c.nCount;
    EXPECT_FALSE(armies.CheckConsistency());
    slot.pCastle = pHome;
    // Sound again once the pointer is back, which shows that the planted null was the only fault
    // the checks reported.
    EXPECT_TRUE(armies.CheckConsistency());
}

TEST_F(CastleArmiesTest, NoArmyIsLeftBehindWhenTheLimitIsReachedOrNobodyCouldBePlaced)
{
    // The stores are full, so the missing leaders are the only reason for failing here.
    SetStores(*m_pCastle, {2000, 2000, 2000, 0, 0});
    EXPECT_EQ(Raise(5), nullptr) << "no generals, and the ruler is no leader by leadership";
    EXPECT_TRUE(m_pCampaign->m_ArmyList.empty());

    AddGenerals(4);
    EXPECT_EQ(Raise(15), nullptr) << "size class 15 places nobody";
    EXPECT_TRUE(m_pCampaign->m_ArmyList.empty());
    // A failed attempt must not use up generals; the four have to be available for the next try.
    EXPECT_EQ(m_pCastle->m_Generals.size(), 4u);

    SetStores(*m_pCastle, {});
    EXPECT_EQ(Raise(5), nullptr) << "empty stores";
    EXPECT_TRUE(m_pCampaign->m_ArmyList.empty());

    SetStores(*m_pCastle, {2000, 2000, 2000, 0, 0});
    // With a limit of one, this army takes the four generals and fills the home list. The next
    // attempt has new generals and stores at hand, so only the limit can stop it, and it must stop
    // before the generals are touched.
    ASSERT_NE(Raise(5, 1), nullptr);
    AddGenerals(4);
    EXPECT_EQ(Raise(5, 1), nullptr) << "the home list holds the limit";
    EXPECT_EQ(m_pCampaign->m_ArmyList.size(), 1u);
    EXPECT_EQ(m_pCastle->m_Generals.size(), 4u);
}

TEST_F(CastleArmiesTest, TheNamedLeaderJoinsOnlyWhenHeIsFreeToLeadFromThisCastle)
{
    struct SCase {
        const char* pszName;
        int nLeadership;
        int nAway;
        bool bElsewhere;
        bool bInArmy;
        bool bNamed;
        bool bLeads;
        size_t nPersons;
    };
    // The named leader takes the place of the strongest general; a manager strong enough to lead
    // comes on top of the generals.
    const SCase cases[] = {
        {"named ruler", 45, 0, false, false, true, true, 3},
        {"travelling", 45, 3, false, false, true, false, 3},
        {"lives elsewhere", 45, 0, true, false, true, false, 3},
        {"already leads an army", 45, 0, false, true, true, false, 3},
        {"not named, weak", 45, 0, false, false, false, false, 3},
        {"not named, a strong manager", 90, 0, false, false, false, true, 4},
    };
    for (const SCase& c : cases) {
        Build();
        AddGenerals(3);
        SetStores(*m_pCastle, {2000, 2000, 2000, 0, 0});
        m_pRuler->m_nLeadership = static_cast<int8_t>(c.nLeadership);
        m_pRuler->m_nInactiveState = c.nAway;
        // Only the base castle id changes. He stays among the residents of castle 1, so the
        // refusal has to come from the id.
        if (c.bElsewhere) m_pRuler->m_nBaseCastleId = AddCastle(2, 3)->m_nId;
        if (c.bInArmy) {
            // The other army is at home in the same castle and counts towards the limit of 4,
            // which still leaves room for the one raised below.
            CWorldArmy* pOther = m_pCampaign->CreateNewWorldArmy(-1);
            pOther->m_pBaseCastle = m_pCastle;
            pOther->AddPerson(m_pRuler, true, false);
            m_pCastle->m_ArmiesHome.Add(pOther);
        }
        CWorldArmy* pArmy = Raise(5, 4, 0, c.bNamed ? m_pRuler->m_nId : -1);
        ASSERT_NE(pArmy, nullptr) << c.pszName;
        EXPECT_EQ(pArmy->m_Persons.Contains(m_pRuler), c.bLeads) << c.pszName;
        // Being in the army and leading it must go together; a ruler who merely joined would fail
        // here.
        EXPECT_EQ(pArmy->m_nLeaderId == m_pRuler->m_nId, c.bLeads) << c.pszName;
        EXPECT_EQ(pArmy->m_Persons.size(), c.nPersons) << c.pszName;
    }
}

TEST_F(CastleArmiesTest, DivisionsAreCutToTheLimitTypeSixFirstThenArchersAshigaruSamurai)
{
    AddGenerals(20);
    // Archers are in store, so their absence from the result comes from the cut and not from a
    // shortage.
    SetStores(*m_pCastle, {2000, 2000, 2000, 0, 2000});
    CWorldArmy* pArmy =
        m_pCastle->RaiseArmyOfComposition(0, 4, 10, 1.0, 6, 3, 2, 2, 0, 0, 0, false, 0, false, -1, 0, false);
    ASSERT_NE(pArmy, nullptr);
    // Asked for are 6 samurai, 3 ashigaru, 2 cavalry and 2 archers, 13 in all against a limit of
    // 10. The three to drop are both archer divisions and then one of ashigaru; samurai would be
    // cut only after those, and cavalry is untouched.
    const std::map<int, int> expected = {{1, 6}, {2, 2}, {0, 2}};
    EXPECT_EQ(DivisionsByType(*pArmy), expected);
}

TEST_F(CastleArmiesTest, GeneralsAreCollectedByLeadershipAndNewOnesMadeUpToTheCount)
{
    // She has the highest leadership of all, so she would head the list if the limited collection
    // did not leave her out. The same goes for the absent general after her, with 98.
    CPerson* pWeakWoman = AddPerson(*m_pCastle, JOB_GENERAL, 99);
    pWeakWoman->m_bMale = 0;
    pWeakWoman->m_nCombatSkill = 39;
    CPerson* pAway = AddPerson(*m_pCastle, JOB_GENERAL, 98);
    pAway->m_nInactiveState = 2;
    CPerson* pStrong1 = AddPerson(*m_pCastle, JOB_GENERAL, 85);
    CPerson* pMid = AddPerson(*m_pCastle, JOB_GENERAL, 60);
    CPerson* pStrong2 = AddPerson(*m_pCastle, JOB_GENERAL, 90);
    CPerson* pStrong3 = AddPerson(*m_pCastle, JOB_GENERAL, 80);

    CPersonList all;
    m_pCastle->CollectGenerals(all, false, -1, false, false);
    // Without limits everyone is taken, from the highest leadership to the lowest: 99, 98, 90, 85,
    // 80, 60. The order of adding does not matter.
    const std::vector<CPerson*> byLeadership = {pWeakWoman, pAway, pStrong2, pStrong1, pStrong3, pMid};
    EXPECT_EQ(std::vector<CPerson*>(all.begin(), all.end()), byLeadership);

    CPersonList limited;
    m_pCastle->CollectGenerals(limited, true, -1, true, true);
    // The woman and the absent general are left out, and of the strong ones the second, with 85,
    // is skipped while the best stays.
    const std::vector<CPerson*> expected = {pStrong2, pStrong3, pMid};
    EXPECT_EQ(std::vector<CPerson*>(limited.begin(), limited.end()), expected) << "one strong general skipped";

    CPersonList filled;
    const size_t nPersons = m_pCampaign->m_PersonList.size();
    // Four persons qualify (90, 85, 80 and 60), so two more are created to reach the count of 6.
    // They are put at the end of the list.
    m_pCastle->CollectGenerals(filled, true, 6, false, true);
    ASSERT_EQ(filled.size(), 6u);
    EXPECT_EQ(m_pCampaign->m_PersonList.size(), nPersons + 2);
    // GetNth counts from 1, so 5 and 6 are the last two, the new ones. They must be entered
    // everywhere a normal general is, in the castle's lists as well as by nation and base castle
    // id, or later raising would not find them.
    for (CPerson* pNew : {filled.GetNth(5), filled.GetNth(6)}) {
        EXPECT_EQ(pNew->m_nJob, JOB_GENERAL);
        EXPECT_EQ(pNew->m_nBaseCastleId, m_pCastle->m_nId);
        EXPECT_EQ(pNew->m_nNationId, 3);
        EXPECT_TRUE(m_pCastle->m_Generals.Contains(pNew));
        EXPECT_TRUE(m_pCastle->m_Residents.Contains(pNew));
        EXPECT_EQ(pNew->m_dateJoinedNation.GetYear(), 1550);
    }
}

TEST_F(CastleArmiesTest, StrengthWeighsMoraleAndLeadershipInSinglePrecision)
{
    AddGenerals(2);
    SetStores(*m_pCastle, {2000, 2000, 0, 0, 0});
    CWorldArmy* pArmy = Raise(5);
    ASSERT_NE(pArmy, nullptr);
    int nBase = 0;
    for (CPerson* pPerson : pArmy->m_Persons) nBase += pPerson->GetBattleWorth(pPerson->m_nUnitType, -1);
    ASSERT_GT(nBase, 0);
    // Without morale and leader the strength is the plain sum of the persons' battle worth, the
    // base for the products below.
    EXPECT_EQ(pArmy->GetStrength(false, false), nBase);
    struct SCase {
        int nMorale, nLeadership;
        float fMorale, fLeader;
    };
    for (const SCase& c : {SCase{60, 51, 1.1f, 1.01f}, SCase{0, 0, 0.5f, 0.5f}, SCase{100, 100, 1.5f, 1.5f}}) {
        pArmy->m_nMorale = c.nMorale;
        pArmy->GetLeader()->m_nLeadership = static_cast<int8_t>(c.nLeadership);
        // The weight is the value in hundredths plus a half, so 60 gives 1.1 and 0 still leaves
        // half the strength. The float arithmetic has to match step for step, as the cast cuts off
        // the fraction and a rounding difference could change the result by one.
        const int nMorale = static_cast<int>(static_cast<float>(nBase) * (c.nMorale * 0.01f + 0.5f));
        EXPECT_EQ(pArmy->GetStrength(true, false), nMorale) << c.nMorale;
        EXPECT_EQ(pArmy->GetStrength(false, true),
                  static_cast<int>(static_cast<float>(nBase) * (c.nLeadership * 0.01f + 0.5f)))
            << c.nLeadership;
        // With both weights the morale product is cut to a whole number before the leader's weight
        // is applied. A base of 101 with morale 60 and leadership 51 gives 111 and then 112.
        EXPECT_EQ(pArmy->GetStrength(true, true),
                  static_cast<int>(static_cast<float>(nMorale) * (c.nLeadership * 0.01f + 0.5f)));
    }
    pArmy->m_nLeaderId = -1;
    // Weighting by leadership needs a leader; without one the result is 0 and not the unweighted
    // sum.
    EXPECT_EQ(pArmy->GetStrength(false, true), 0) << "no leader, no strength";
    EXPECT_GE(pArmy->GetFullStrength(false, false), nBase);

    // Troop counts by index: a samurai general of 100 counts 59 samurai and 40 ashigaru.
    CPerson* pSamurai = pArmy->m_Persons.GetNth(1);
    pSamurai->m_nUnitType = 1;
    pSamurai->m_nSoldiers = 100;
    CPerson* pOther = pArmy->m_Persons.GetNth(2);
    pOther->m_nUnitType = 2;
    pOther->m_nSoldiers = 30;
    // The general is not counted under any single type: 59 + 40 + 1 make his 100, and 29 + 1 the
    // 30 horsemen. The count for -1 does include the generals, hence 130 and not 128.
    EXPECT_EQ(pArmy->GetTroopCount(1), 59);
    EXPECT_EQ(pArmy->GetTroopCount(0), 40);
    EXPECT_EQ(pArmy->GetTroopCount(2), 29);
    EXPECT_EQ(pArmy->GetTroopCount(-1), 130);

    pArmy->m_Persons.Clear(false);
    EXPECT_EQ(pArmy->GetStrength(true, true), 0);
}

TEST_F(CastleArmiesTest, FleetsTakeOneShipPerCaptainAndNeedAPortAndEnoughShips)
{
    AddGenerals(3);
    m_pCastle->m_nPortSiteId = 50;
    m_pCastle->m_PortSitePosition = CPt2i(105, 345); // the site cell's centre, as the world map sets it
    // 12 ships lie between the two demands, too few for 16 divisions and enough for 10. A fleet
    // short of ships is refused outright, not raised smaller.
    m_pCastle->m_Resource.m_nNavyInventory = 12;
    m_pCastle->m_Resource.m_nNavyMaxInventory = 20;
    EXPECT_EQ(m_pCastle->RaiseFleet(1, 5, 1, 0, 0), nullptr) << "16 divisions want 16 ships";
    CWorldArmy* pFleet = m_pCastle->RaiseFleet(1, 11, 1, 0, 0); // size 0.65: 10 divisions
    ASSERT_NE(pFleet, nullptr);
    EXPECT_EQ(pFleet->m_nKind, CWorldArmy::KIND_FLEET);
    EXPECT_EQ(pFleet->m_nAIFlags, 0x20000);
    EXPECT_EQ(pFleet->GetPosition(), CPt2i(105, 345)) << "raised at the port site, not at the castle";
    EXPECT_EQ(pFleet->m_Persons.size(), 10u) << "three generals and seven new captains";
    for (const CPerson* pCaptain : pFleet->m_Persons) {
        EXPECT_EQ(pCaptain->m_nUnitType, 8);
        EXPECT_EQ(pCaptain->m_nSoldiers, 1);
    }
    // 12 less 10. This also shows that the refused attempt before took no ships.
    EXPECT_EQ(m_pCastle->m_Resource.m_nNavyInventory, 2);
    EXPECT_TRUE(m_pCastle->m_ArmiesHome.Contains(pFleet));
    EXPECT_NE(pFleet->GetLeader(), nullptr);

    const size_t nArmies = m_pCampaign->m_ArmyList.size();
    // Ships are plentiful again, so the refusal that follows can only come from the limit of one
    // army at home. The last attempt raises that limit to 2 and removes the port, so that only the
    // port is missing.
    m_pCastle->m_Resource.m_nNavyInventory = 20;
    EXPECT_EQ(m_pCastle->RaiseFleet(1, 11, 1, 0, 0), nullptr) << "the home list holds one fleet";
    m_pCastle->m_nPortSiteId = -1;
    EXPECT_EQ(m_pCastle->RaiseFleet(1, 11, 2, 0, 0), nullptr) << "no port, no divisions, nobody placed";
    EXPECT_EQ(m_pCampaign->m_ArmyList.size(), nArmies);
}

TEST_F(CastleArmiesTest, ReinforcingTopsUpEachDivisionByAtMostThePercentage)
{
    AddGenerals(2);
    SetStores(*m_pCastle, {2000, 0, 2000, 0, 0});
    CWorldArmy* pArmy = Raise(5);
    ASSERT_NE(pArmy, nullptr);
    CPerson* pFoot = pArmy->m_Persons.GetNth(1);
    CPerson* pHorse = pArmy->m_Persons.GetNth(2);
    // Types and counts are set by hand so that the steps below do not depend on what was raised.
    // The stores are reset afterwards, so each man handed out can be counted from 1000.
    pFoot->m_nUnitType = 0;
    pFoot->m_nSoldiers = 10;
    pHorse->m_nUnitType = 2;
    pHorse->m_nSoldiers = 10;
    SetStores(*m_pCastle, {1000, 0, 1000, 0, 0});

    pArmy->m_nSupplies = 0;
    m_pCastle->ReinforceArmy(pArmy, 25, false);
    EXPECT_EQ(pFoot->m_nSoldiers, 10) << "an army without supplies is not reinforced";

    pArmy->m_nSupplies = 100;
    // 25 percent of the maximum is 20 men on foot and 10 horsemen per call. The last step on foot
    // adds only 10, from 70 to 80, and a full cavalry division takes nothing. In all 70 and 30 men
    // leave the stores.
    const int anFoot[] = {30, 50, 70, 80};
    const int anHorse[] = {20, 30, 40, 40};
    for (int i = 0; i < 4; ++i) {
        m_pCastle->ReinforceArmy(pArmy, 25, false);
        EXPECT_EQ(pFoot->m_nSoldiers, anFoot[i]) << i;
        EXPECT_EQ(pHorse->m_nSoldiers, anHorse[i]) << i;
    }
    EXPECT_EQ(m_pCastle->m_Resource.m_nAshigaruInventory, 1000 - 70);
    EXPECT_EQ(m_pCastle->m_Resource.m_nCavalryInventory, 1000 - 30);

    SetStores(*m_pCastle, {3, 0, 0, 0, 0});
    pFoot->m_nSoldiers = 10;
    m_pCastle->ReinforceArmy(pArmy, 25, false);
    EXPECT_EQ(pFoot->m_nSoldiers, 13) << "a short store hands out what it has";
    EXPECT_EQ(m_pCastle->m_Resource.m_nAshigaruInventory, 0);
}

TEST_F(CastleArmiesTest, FillingGeneralsBringsTheArmyToSixteenSendingTheWeakestHome)
{
    AddGenerals(20);
    SetStores(*m_pCastle, {2000, 2000, 2000, 0, 0});
    CWorldArmy* pArmy = Raise(5);
    ASSERT_NE(pArmy, nullptr);
    pArmy->m_nSupplies = 100;
    // Four more persons than a full army, the weakest of them its leader.
    for (CPerson* pExtra : CPersonList(m_pCastle->m_Generals)) m_pCastle->MoveGeneralToArmy(pArmy, pExtra, false);
    ASSERT_EQ(pArmy->m_Persons.size(), 20u);
    CPerson* pLeader = pArmy->GetLeader();
    // The leader had the highest leadership, 69, and now has the lowest. If he were judged like
    // the others, he would be the first sent home.
    pLeader->m_nLeadership = 1;
    m_pCastle->ReinforceArmy(pArmy, 25, true);
    EXPECT_EQ(pArmy->m_Persons.size(), 16u);
    EXPECT_EQ(pArmy->GetLeader(), pLeader) << "the commander stays";
    for (const CPerson* pPerson : pArmy->m_Persons) {
        if (pPerson != pLeader) {
            // The others have 50 to 68. Four persons must go to get from 20 to 16, and these are
            // 50, 51, 52 and 53.
            EXPECT_GT(pPerson->m_nLeadership, 53);
        }
    }

    AddGenerals(2);
    CWorldArmy* pSmall = Raise(5);
    ASSERT_NE(pSmall, nullptr);
    // Supplies are needed first, since an army without them is not reinforced.
    pSmall->m_nSupplies = 100;
    m_pCastle->ReinforceArmy(pSmall, 25, true);
    EXPECT_EQ(pSmall->m_Persons.size(), 16u) << "new generals fill the army";
    for (const CPerson* pPerson : pSmall->m_Persons) EXPECT_EQ(pPerson->m_nWorldArmyId, pSmall->m_nId);
}

TEST_F(CastleArmiesTest, RefittingRedrawsUnitTypesFromTheStoresAndRestaffs)
{
    AddGenerals(4);
    SetStores(*m_pCastle, {2000, 2000, 0, 0, 0});
    CWorldArmy* pArmy = Raise(5);
    ASSERT_NE(pArmy, nullptr);
    ASSERT_EQ(pArmy->m_Persons.size(), 4u);
    pArmy->m_nSupplies = 100;
    AddGenerals(3);
    // Only samurai are left in store, so every division is drawn as samurai.
    SetStores(*m_pCastle, {0, 2000, 0, 0, 0});
    // All stores were just overwritten, so counting starts at 2000 samurai and none of the first
    // raising shows in it.
    const int nBefore = m_pCastle->m_Resource.m_nSamuraiInventory;
    m_pCastle->RefitArmy(pArmy);
    EXPECT_EQ(pArmy->m_Persons.size(), 7u);
    // Refitting also takes in the castle's free generals: 4 in the army and 3 waiting make 7.
    EXPECT_TRUE(m_pCastle->m_Generals.empty());
    int nSamurai = 0;
    for (const CPerson* pPerson : pArmy->m_Persons) {
        EXPECT_EQ(pPerson->m_nUnitType, 1);
        EXPECT_EQ(pPerson->m_nSoldiers, 80);
        nSamurai += pPerson->m_nSoldiers;
    }
    // The four samurai divisions handed in 79 each; the seven new ones took 79 each beside their
    // generals.
    EXPECT_EQ(nSamurai, 7 * 80);
    // That is 2000 + 316 - 553 = 1763. The men handed in must be back in store before the new
    // divisions are drawn.
    EXPECT_EQ(m_pCastle->m_Resource.m_nSamuraiInventory, nBefore + 4 * 79 - 7 * 79);
    EXPECT_EQ(m_pCastle->m_Resource.m_nAshigaruInventory, 0);
}

TEST_F(CastleArmiesTest, GarrisonReserveFromTheStoresPoliciesAndPersons)
{
    struct SCase {
        const char* pszName;
        int nGarrisonPolicy, nPolicyFlags, nPolicyFlagsB;
        bool bCapitalWithClanArmy;
        int nRulerTrait5, nCandidateTrait2;
        int nMode;
        int nExpected;
    };
    // Stores of 4000 troops: a quarter is 1000, capped at 768.
    const SCase cases[] = {
        {"capped quarter", 0, 0x1, 0, false, 50, 50, 0, 768},
        {"tenth", 0, 0x1, 0x10000, false, 50, 50, 0, 400},
        {"no reserve by policy", 0x400, 0x1, 0, false, 50, 50, 0, 0},
        {"other mode", 0, 0x1, 0, false, 50, 50, 1, 0},
        {"capital of a clan with armies", 0, 0x1, 0, true, 50, 50, 0, 1000},
        {"cautious governor", 0, 0, 0, false, 50, 20, 0, 768 + 1000},
        {"ruler without the trait", 0, 0, 0, false, 35, 20, 0, 768},
    };
    for (const SCase& c : cases) {
        Build();
        // 2000 and 2000 make the 4000 troops that the expected values are reckoned from.
        SetStores(*m_pCastle, {2000, 2000, 0, 0, 0});
        m_pCastle->m_nGarrisonPolicy = c.nGarrisonPolicy;
        m_pCastle->m_nPolicyFlags = c.nPolicyFlags;
        m_pCastle->m_nPolicyFlagsB = c.nPolicyFlagsB;
        // The army goes into the clan's own list and not into the castle's home list.
        if (c.bCapitalWithClanArmy) m_pClan->m_ArmyList.Add(m_pCampaign->CreateNewWorldArmy(-1));
        m_pRuler->m_nTrait5 = c.nRulerTrait5;
        // Ruler and candidate are one person here, so both traits are set on him. The last two
        // cases differ only in the ruler's trait, 50 against 35, which decides whether the 1000
        // are added.
        m_pRuler->m_nTrait2 = c.nCandidateTrait2; // the ruler is the castle's only candidate
        EXPECT_EQ(m_pCastle->GetGarrisonReserve(c.nMode), c.nExpected) << c.pszName;
    }
}

TEST_F(CastleArmiesTest, ResyncRepairsOneResidentWhoseArmyIdDisagreesPerCall)
{
    AddGenerals(3);
    SetStores(*m_pCastle, {2000, 2000, 0, 0, 0});
    CWorldArmy* pArmy = Raise(5);
    ASSERT_NE(pArmy, nullptr);
    CPerson* pLost = pArmy->m_Persons.GetNth(2);
    // Taken out of the army's list only, so list and id now disagree, which is the state to be
    // repaired.
    pArmy->m_Persons.Remove(pLost, false); // still carries the army's id
    CPerson* pNinja = AddPerson(*m_pCastle, JOB_NINJA, 50);
    pNinja->m_nWorldArmyId = 77;
    pNinja->m_nInactiveState = 4;
    CPerson* pStale = AddPerson(*m_pCastle, JOB_GENERAL, 50);
    pStale->m_nWorldArmyId = 78;
    pStale->m_nInactiveState = 2;
    m_pCastle->m_Residents.Remove(pLost, false);
    // Moved to the front so that the scan meets him before the stale general, who then has to wait
    // for the second call.
    m_pCastle->m_Residents.AddFront(pLost);

    m_pCastle->ResyncResidentsWithArmies();
    EXPECT_TRUE(pArmy->m_Persons.Contains(pLost)) << "the general goes back into his army";
    // The ninja is cleared in the same call although another resident was repaired, so the stop
    // after one repair does not hold him back. Both the army id and the inactive state are reset.
    EXPECT_EQ(pNinja->m_nWorldArmyId, -1);
    EXPECT_EQ(pNinja->m_nInactiveState, 0);
    EXPECT_EQ(pStale->m_nWorldArmyId, 78) << "one repair ends the scan";
    // The first general now agrees with his army, so this call gets as far as the stale one.
    m_pCastle->ResyncResidentsWithArmies();
    EXPECT_EQ(pStale->m_nWorldArmyId, -1);
    EXPECT_EQ(pStale->m_nInactiveState, 0);
}
