// Tests of the month's visitors (wandering, coming forward at court, hired as ninjas) and of a ruler's yearly
// offspring check, each draw of the main stream in its place.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <initializer_list>
#include <utility>
#include <vector>

#include "MainCode/Campaign/Castle.h"
#include "MainCode/Campaign/Nation.h"
#include "MainCode/Dialogs/DlgNonVendorVisitor.h"
#include "MainCode/Persons/Person.h"
#include "WorldTurnFixture.h"

namespace {

int Draw(int nLo, int nHi)
{
    return MATH_RandInt(nLo, nHi, RAND_STREAM_MAIN);
}

bool Within(int nValue, int nLo, int nHi)
{
    return nValue >= nLo && nValue <= nHi;
}

class WrldVisitorsTest : public CWorldTurnFixture {
protected:
    // Seeds the main stream so that the draws the test makes all pass it.
    static void SeedFor(const std::function<bool()>& draws)
    {
        for (unsigned nSeed = 1;; ++nSeed) {
            MATH_SeedRandom(RAND_STREAM_MAIN, nSeed);
            if (!draws()) continue;
            MATH_SeedRandom(RAND_STREAM_MAIN, nSeed);
            return;
        }
    }

    // A person of no clan's service (a visitor) belonging to the clan, living in the castle.
    CPerson* AddVisitor(int nId, int nClanId, int nCastleId, int nKind)
    {
        CPerson* p = Campaign().CreateNewPerson(nId);
        p->m_nJob = JOB_UNAFFILIATED;
        p->m_nBirthYear = 1520;
        p->m_nNationId = nClanId;
        p->m_nBaseCastleId = nCastleId;
        p->m_pCastle = Castle(nCastleId);
        p->m_nInactiveState = 0;
        p->m_nNinjaSpeciality = nKind;
        Castle(nCastleId)->m_Residents.Add(p);
        return p;
    }

    // Ten visitors at the castle (so that no new one comes): the first, of the clan, of the kind; nine of the
    // other clan, who are not at their clan's capital and so never come forward.
    CPerson* FillWithVisitors(int nCastleId, int nClanId, int nOtherClanId, int nKind, int nFirstId)
    {
        CPerson* pVisitor = AddVisitor(nFirstId, nClanId, nCastleId, nKind);
        for (int n = 1; n < 10; ++n) AddVisitor(nFirstId + n, nOtherClanId, nCastleId, 0);
        return pVisitor;
    }

    void AddNinjas(int nCastleId, int nCount)
    {
        for (int n = 0; n < nCount; ++n) {
            CPerson* p = AddVisitor(800 + n, Castle(nCastleId)->GetNationID(), nCastleId, 0);
            p->m_nJob = JOB_NINJA;
        }
    }

    std::vector<const CDlgNonVendorVisitor*> QueuedVisitors() const
    {
        std::vector<const CDlgNonVendorVisitor*> out;
        for (const auto& pDialog : m_pMode->GetMessageQueue())
            if (const auto* pAsk = dynamic_cast<const CDlgNonVendorVisitor*>(pDialog.get())) out.push_back(pAsk);
        return out;
    }
};

// Clan 3 is led by the computer; castle 1 is its capital. A visitor of clan 3 there comes forward when the draw
// from 1 to 1000 is at most (10 - ninjas at the capital) x 2; one for hire is then hired when a draw from 1 to
// 100 is below 30 (no governor) and the capital holds 250 gold.
TEST_F(WrldVisitorsTest, AComputerClanHiresAVisitorForHireWhoComesForward)
{
    const struct {
        int nNinjas;
        int nGold;
        int nKind;
        int nForwardLo, nForwardHi;
        int nHireLo, nHireHi; // 0 when no hire draw is made
        bool bHired;
        int nDraws;
    } cases[] = {
        {0, 250, 0x2000, 1, 20, 1, 29, true, 3},   {0, 250, 0x2000, 1, 20, 30, 30, false, 3},
        {0, 249, 0x2000, 1, 20, 1, 29, false, 3},  {0, 250, 0x2000, 21, 21, 0, 0, false, 2},
        {5, 250, 0x2000, 11, 20, 0, 0, false, 2},  {5, 250, 0x2000, 10, 10, 1, 29, true, 3},
        {10, 250, 0x2000, 1, 1, 0, 0, false, 2},   {0, 250, 0, 1, 20, 0, 0, false, 2},
    };
    for (const auto& c : cases) {
        StartMode();
        CPerson* pVisitor = FillWithVisitors(1, 3, 9, c.nKind, 500);
        AddNinjas(1, c.nNinjas);
        Castle(1)->m_Resource.m_nGold = c.nGold;
        SeedFor([&] {
            Draw(1, 100);
            if (!Within(Draw(1, 1000), c.nForwardLo, c.nForwardHi)) return false;
            return c.nHireLo == 0 || Within(Draw(1, 100), c.nHireLo, c.nHireHi);
        });
        const int nBefore = MATH_GetRandomDrawCount();
        m_pMode->AI_CheckCastleVisitors(Castle(1));
        EXPECT_EQ(MATH_GetRandomDrawCount() - nBefore, c.nDraws) << c.nNinjas << " " << c.nForwardLo;
        EXPECT_EQ(pVisitor->m_nJob, c.bHired ? JOB_NINJA : JOB_UNAFFILIATED) << c.nNinjas << " " << c.nForwardLo;
        EXPECT_EQ(Castle(1)->m_Resource.m_nGold, c.bHired ? c.nGold - 250 : c.nGold);
        EXPECT_EQ(Castle(1)->m_Residents.size(), 11u + static_cast<size_t>(c.nNinjas)) << "nobody new";
        EXPECT_TRUE(QueuedVisitors().empty());
    }
}

// Clan 9 is the player's; castle 3 its capital. A visitor who comes forward asks the player: one for hire only
// while the capital holds 250 gold (the gold shown), any other with -1; nothing in quiet mode.
TEST_F(WrldVisitorsTest, AVisitorAtThePlayersCapitalAsksThePlayer)
{
    const struct {
        int nKind;
        int nGold;
        bool bQuiet;
        int nShownGold; // -2 when nobody asks
    } cases[] = {
        {0x2000, 250, false, 250}, {0x2000, 249, false, -2}, {0, 0, false, -1}, {0, 0, true, -2},
    };
    for (const auto& c : cases) {
        StartMode();
        m_pMode->SetQuietMode(c.bQuiet);
        FillWithVisitors(3, 9, 3, c.nKind, 500);
        Castle(3)->m_Resource.m_nGold = c.nGold;
        SeedFor([] {
            Draw(1, 100);
            return Draw(1, 1000) <= 20;
        });
        const int nBefore = MATH_GetRandomDrawCount();
        m_pMode->AI_CheckCastleVisitors(Castle(3));
        EXPECT_EQ(MATH_GetRandomDrawCount() - nBefore, 2) << c.nKind << " " << c.nGold;
        const auto asks = QueuedVisitors();
        if (c.nShownGold == -2) {
            EXPECT_TRUE(asks.empty()) << c.nKind << " " << c.nGold;
            continue;
        }
        ASSERT_EQ(asks.size(), 1u) << c.nKind << " " << c.nGold;
        EXPECT_EQ(asks[0]->m_nVisitorId, 500);
        EXPECT_EQ(asks[0]->m_nGold, c.nShownGold);
        EXPECT_EQ(Castle(3)->m_Resource.m_nGold, c.nGold) << "asking costs nothing";
    }
}

// The whole step: every visitor wanders first (one draw each: the castles stand 1000 apart, so each stays), then
// each castle in turn: ten visitors leave no room for a new one (one draw), and only the visitor of clan 3 at its
// capital draws to come forward, then to be hired: 40 + 4 + 2 draws.
TEST_F(WrldVisitorsTest, TheMonthsVisitorsWanderFirstThenEachCastleLooksAtItsOwn)
{
    for (int nId = 1; nId <= 4; ++nId) Castle(nId)->m_Position = CPt2i(1000 * nId, 50);
    CPerson* pVisitor = FillWithVisitors(1, 3, 9, 0x2000, 500);
    FillWithVisitors(2, 9, 9, 0, 510);
    FillWithVisitors(3, 3, 3, 0, 520);
    FillWithVisitors(4, 3, 3, 0, 530);
    Castle(1)->m_Resource.m_nGold = 1000;
    for (bool bHired : {false, true}) {
        SeedFor([&] {
            for (int n = 0; n < 41; ++n) Draw(1, 7);
            const int nForward = Draw(1, 1000);
            return bHired ? nForward <= 20 && Draw(1, 100) < 30 : nForward == 21;
        });
        const int nBefore = MATH_GetRandomDrawCount();
        m_pMode->AI_MainVisitors();
        EXPECT_EQ(MATH_GetRandomDrawCount() - nBefore, bHired ? 46 : 45);
        EXPECT_EQ(pVisitor->m_nJob, bHired ? JOB_NINJA : JOB_UNAFFILIATED);
        EXPECT_EQ(Castle(1)->m_Resource.m_nGold, bHired ? 750 : 1000);
        for (int nId = 500; nId < 540; ++nId)
            EXPECT_EQ(Person(nId)->GetCastle(), Castle(1 + (nId - 500) / 10)) << nId << " stays";
    }
}

class WrldOffspringTest : public WrldVisitorsTest {
protected:
    // Clan 3's ruler (person 30) of the age with a wife; his children of the ages and popularities.
    CPerson* Ruler(int nAge, std::initializer_list<std::pair<int, int>> children)
    {
        CPerson* pRuler = Person(30);
        pRuler->m_nBirthYear = 1550 - nAge;
        pRuler->m_bMale = 1;
        pRuler->m_nInactiveState = 0;
        pRuler->m_nPopularity = 1000;
        CPerson* pWife = AddVisitor(301, 3, 1, 0);
        pWife->m_nJob = JOB_HOUSEHOLD;
        pWife->m_bMale = 0;
        pWife->m_nBirthYear = 1550 - nAge + 2;
        pRuler->m_nSpouseId = 301;
        pWife->m_nSpouseId = 30;
        int nId = 310;
        m_Known.clear();
        for (const auto& [nChildAge, nPopularity] : children) {
            m_Known.push_back(nId);
            CPerson* pChild = AddVisitor(nId++, 3, 1, 0);
            pChild->m_nJob = JOB_HOUSEHOLD;
            pChild->m_nBirthYear = 1550 - nChildAge;
            pChild->m_nFatherId = 30;
            pChild->m_nMotherId = 301;
            pChild->m_nPopularity = nPopularity;
        }
        return pRuler;
    }

    // The ruler's children beyond those the test made: their ages.
    std::vector<int> NewChildrenAges()
    {
        std::vector<int> ages;
        for (const CPerson* p : Campaign().m_PersonList)
            if (p && p->m_nFatherId == 30 && std::find(m_Known.begin(), m_Known.end(), p->m_nId) == m_Known.end())
                ages.push_back(p->GetAge(1550));
        return ages;
    }

    std::vector<int> m_Known;
};

// The age limit 30 + (-2..0); a child comes to a childless ruler at the limit, or on a draw of 30 or less; its age
// is the ruler's less the limit less 0..2, at least 0. Otherwise every child gains k = 2..4 % of the ruler's
// popularity (1000), up to 900.
TEST_F(WrldOffspringTest, AChildlessRulerAtTheAgeLimitHasAChildOfTheDrawnAge)
{
    const struct {
        int nRulerAge;
        int nLimitDraw; // -2..0
        bool bSecondDraw;
        int nSecondLo, nSecondHi;
        int r;
        int nChildAge; // -1: no child
    } cases[] = {
        {29, -2, false, 0, 0, 0, 1}, {29, -1, false, 0, 0, 2, 0},  {29, 0, true, 31, 100, 0, -1},
        {29, 0, true, 1, 30, 0, 0},  {40, 0, false, 0, 0, 2, 8},
    };
    for (const auto& c : cases) {
        StartMode();
        CPerson* pRuler = Ruler(c.nRulerAge, {});
        SeedFor([&] {
            if (Draw(-2, 0) != c.nLimitDraw) return false;
            if (c.bSecondDraw && !Within(Draw(1, 100), c.nSecondLo, c.nSecondHi)) return false;
            return c.nChildAge == -1 || Draw(0, 2) == c.r;
        });
        const int nBefore = MATH_GetRandomDrawCount();
        m_pMode->AI_CheckRulerOffspring(Clan(3));
        const std::vector<int> ages = NewChildrenAges();
        if (c.nChildAge == -1) {
            EXPECT_TRUE(ages.empty()) << c.nRulerAge << " " << c.nLimitDraw;
            EXPECT_EQ(MATH_GetRandomDrawCount() - nBefore, 2);
            continue;
        }
        ASSERT_EQ(ages.size(), 1u) << c.nRulerAge << " " << c.nLimitDraw;
        EXPECT_EQ(ages[0], c.nChildAge) << c.nRulerAge << " " << c.nLimitDraw;
        EXPECT_EQ(pRuler->m_nSpouseId, 301) << "the wife is kept";
    }
}

TEST_F(WrldOffspringTest, ARulersChildrenGainAShareOfHisPopularityUpToNineTenths)
{
    // Children aged 12, 10 and 8 (oldest first), an unborn one who does not count; the draws k = 2, 4, any.
    StartMode();
    Ruler(40, {{12, 100}, {10, 880}, {8, 950}, {-1, 5}});
    SeedFor([] {
        Draw(-2, 0);
        if (Draw(1, 100) <= 30) return false;
        return Draw(2, 4) == 2 && Draw(2, 4) == 4;
    });
    const int nBefore = MATH_GetRandomDrawCount();
    m_pMode->AI_CheckRulerOffspring(Clan(3));
    EXPECT_EQ(MATH_GetRandomDrawCount() - nBefore, 5);
    EXPECT_TRUE(NewChildrenAges().empty());
    EXPECT_EQ(Person(310)->m_nPopularity, 120);
    EXPECT_EQ(Person(311)->m_nPopularity, 900);
    EXPECT_EQ(Person(312)->m_nPopularity, 900) << "lowered to the bound";
    EXPECT_EQ(Person(313)->m_nPopularity, 5);

    // Only the unborn child: the ruler counts as childless, so the limit alone decides.
    StartMode();
    Ruler(40, {{-1, 5}});
    SeedFor([] { return Draw(-2, 0) == 0 && Draw(0, 2) == 1; });
    m_pMode->AI_CheckRulerOffspring(Clan(3));
    EXPECT_EQ(NewChildrenAges(), std::vector<int>{9});

    // An absent ruler draws nothing.
    StartMode();
    Ruler(40, {})->m_nInactiveState = 1;
    const int nQuiet = MATH_GetRandomDrawCount();
    m_pMode->AI_CheckRulerOffspring(Clan(3));
    EXPECT_EQ(MATH_GetRandomDrawCount(), nQuiet);
    EXPECT_TRUE(NewChildrenAges().empty());
}

} // namespace
