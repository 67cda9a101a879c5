// Tests of the treaties page's clans: ids in the list, sorts that keep the chosen clan, the figures,
// partners and troops of a clan, and the treaties dialog's opening and answer.
#include <gtest/gtest.h>

#include <algorithm>

#include "MainCode/Palace/PalaceTreaties.h"
#include "PalaceStepsFixture.h"

namespace {

// Tests the clan list of the treaties page and the functions that work on the clans it names. The
// list is built once from the campaign and holds ids, which are looked up again when a clan is
// asked for, so it can outlive a clan. Its sorts run on the order the last one left, which is why
// the steps of a sort test depend on each other. The treaty functions report through return
// values, the relation between the clans and the recording sink.
class PalaceTreatiesTest : public CPalaceStepsFixture {
protected:
    void SetUp() override
    {
        CPalaceStepsFixture::SetUp();
        m_pRuler = AddRuler(1, 500);
        // Each clan already has one city, so adding two gives clan 3 three, and adding one gives
        // clan 2 two.
        AddCastles(3, 2, 100); // clan 3: three cities
        AddCastles(2, 1, 100); // clan 2: two
        N(1).m_strName = "Bravo";
        N(2).m_strName = "Delta";
        N(3).m_strName = "Alpha";
        N(6).m_strName = "Charlie";
        m_List.Build(m_Data);
    }

    std::vector<int> Ids() const { return m_List.GetIds(); }

    CPerson* m_pRuler = nullptr;
    CPalaceClanList m_List;
};

TEST_F(PalaceTreatiesTest, SortsKeepTheChosenClanAndTwiceReverse)
{
    EXPECT_EQ(Ids(), (std::vector<int>{1, 2, 3, 6}));
    // Sort returns the new row of the clan passed last. By name the order is Alpha, Bravo,
    // Charlie, Delta, so clan 6 lands in row 2.
    EXPECT_EQ(m_List.Sort(m_Data, 0, true, 6), 2);
    EXPECT_EQ(Ids(), (std::vector<int>{3, 1, 6, 2}));
    EXPECT_EQ(m_List.Sort(m_Data, 0, false, 6), 1);
    EXPECT_EQ(Ids(), (std::vector<int>{2, 6, 1, 3}));
    EXPECT_EQ(m_List.Sort(m_Data, 2, false, 3), 0) << "cities, most first";
    // Clans 6 and 1 have one city each and keep the order of the name sort before, 6 ahead of 1.
    // The ascending sort below keeps it as well.
    EXPECT_EQ(Ids(), (std::vector<int>{3, 2, 6, 1})) << "stable among equals";
    EXPECT_EQ(m_List.Sort(m_Data, 2, true, 42), -1) << "no chosen clan";
    EXPECT_EQ(Ids(), (std::vector<int>{6, 1, 2, 3}));
    // Generals: clan 2 gets two, clan 3 one and three adults without a post, who do not count.
    AddPerson(2, CastleOf(2), 701, JOB_GENERAL);
    AddPerson(2, CastleOf(2), 702, JOB_GENERAL);
    // The governor counts as a general. Were the three without a post counted too, clan 3 would
    // have four against clan 2's two and would come first.
    AddPerson(3, CastleOf(3), 703, JOB_GOVERNOR);
    for (int nId : {704, 705, 706}) AddPerson(3, CastleOf(3), nId, JOB_NO_POST);
    ASSERT_EQ(PALACE_GetClanFigures(N(2)).nGenerals, 2);
    ASSERT_EQ(PALACE_GetClanFigures(N(3)).nGenerals, 1);
    m_List.Sort(m_Data, 3, false, 1);
    const std::vector<int> ids = Ids();
    EXPECT_LT(std::find(ids.begin(), ids.end(), 2), std::find(ids.begin(), ids.end(), 3))
        << "most generals first: clan 3's adults without a post do not count";
}

TEST_F(PalaceTreatiesTest, AClanRemovedMeanwhileIsLeftOutNotDangling)
{
    CNation* pClan = m_Data.m_NationList.FindByID(6);
    ASSERT_NE(pClan, nullptr);
    m_Data.RemoveNation(pClan, &N(1));
    // Row 3 still holds id 6, but no such clan is found any more. A caller must therefore expect
    // null even for a row below GetCount(), which stays 4.
    EXPECT_EQ(m_List.GetClan(m_Data, 3), nullptr);
    EXPECT_EQ(m_List.GetClan(m_Data, 0), &N(1));
    EXPECT_EQ(m_List.GetClan(m_Data, 4), nullptr);
    EXPECT_EQ(m_List.GetClan(m_Data, -1), nullptr);
    m_List.Sort(m_Data, 3, true, 1); // a gone clan sorts without harm
    EXPECT_EQ(m_List.GetCount(), 4);
}

TEST_F(PalaceTreatiesTest, FiguresOfAClan)
{
    AddPerson(1, CastleOf(1), 601, JOB_GENERAL);
    CPerson* pChild = AddPerson(1, CastleOf(1), 602, JOB_NO_POST);
    pChild->m_nBirthYear = 1545;
    AddArmy(CastleOf(1), AddPerson(1, CastleOf(1), 603, JOB_GENERAL));
    AddPerson(1, CastleOf(1), 604, JOB_NO_POST);
    AddPerson(1, CastleOf(1), 605, JOB_GENERAL)->m_bAlive = false;
    AddPerson(1, CastleOf(1), 606, JOB_GENERAL)->m_nInactiveState = 1;
    // Counted are the ruler 500, general 601 and 603, who leads the army; leading one does not
    // take him out of the count.
    const SPalaceClanFigures figures = PALACE_GetClanFigures(N(1));
    EXPECT_EQ(figures.nCities, 1);
    EXPECT_EQ(figures.nGenerals, 3) << "the ruler and two generals, as the palace's header counts them; neither the "
                                       "child, the adult without a post, the dead general nor the one not active";
    EXPECT_EQ(figures.nArmies, 1);

    CNation* pEmpty = m_Data.CreateNewNation(9);
    const SPalaceClanFigures none = PALACE_GetClanFigures(*pEmpty);
    EXPECT_EQ(none.nCities + none.nGenerals + none.nArmies, 0);
    for (int n : PALACE_GetClanTroops(*pEmpty)) EXPECT_EQ(n, 0);
}

TEST_F(PalaceTreatiesTest, AtMostThreeAllies)
{
    for (int nId : {2, 3, 6}) N(1).SignMilitaryTreaty(&N(nId), 18, 1.0, nullptr, 0.0, false);
    CNation* pFourth = m_Data.CreateNewNation(7);
    // This clan was not among the fixture's, so its relations are set up here before it signs.
    pFourth->InitRelations();
    N(1).SignMilitaryTreaty(pFourth, 18, 1.0, nullptr, 0.0, false);
    // Three of the four signings hold. Asked with 16 the function gives those allies, asked with 1
    // it gives none.
    EXPECT_EQ(PALACE_GetClanPartners(m_Data, N(1), 16).size(), 3u);
    EXPECT_TRUE(PALACE_GetClanPartners(m_Data, N(1), 1).empty());
}

TEST_F(PalaceTreatiesTest, TroopsAreSummedOverTheCities)
{
    int nCity = 0;
    for (CCastle* pCastle : N(3).m_Castles) {
        auto& r = pCastle->m_Resource;
        // Differs from city to city, 1 + 2 + 3 = 6, so that counting the first city three times
        // would show as 3.
        r.m_nAshigaruInventory = 1 + nCity;
        r.m_nSamuraiInventory = 10;
        r.m_nArcherInventory = 100;
        r.m_nCavalryInventory = 1000;
        r.m_nRifleInventory = 2;
        r.m_nFoodInventory = 5;
        ++nCity;
    }
    EXPECT_EQ(PALACE_GetClanTroops(N(3)), (std::array<int, 6>{6, 30, 300, 3000, 6, 15}));
}

TEST_F(PalaceTreatiesTest, MakeTreaty)
{
    // Neither null nor a person, and not dereferenced here; it only marks the variable as not yet
    // set.
    CPerson* pNegotiator = reinterpret_cast<CPerson*>(1);
    EXPECT_EQ(PALACE_CheckMakeTreaty(m_Data, m_Sink, 1, &pNegotiator), 1);
    ASSERT_EQ(m_Sink.m_Messages.size(), 1u);
    EXPECT_STREQ(m_Sink.m_Messages[0].pszKey, "LOCALTEXT_VRS_PALACE_NEGOTIATE_OWN_NATION");
    // A fresh sink, so that the check at the end covers the three later calls, which must all stay
    // silent.
    m_Sink = CRecordingSink();
    EXPECT_EQ(PALACE_CheckMakeTreaty(m_Data, m_Sink, 42, &pNegotiator), -1);
    EXPECT_EQ(PALACE_CheckMakeTreaty(m_Data, m_Sink, 2, &pNegotiator), 0);
    EXPECT_EQ(pNegotiator, m_pRuler);
    m_pRuler->m_nInactiveState = 4; // travelling
    // A travelling ruler is no refusal: the result is still 0, and only the null negotiator tells
    // the caller that nobody is at hand.
    EXPECT_EQ(PALACE_CheckMakeTreaty(m_Data, m_Sink, 2, &pNegotiator), 0);
    EXPECT_EQ(pNegotiator, nullptr);
    EXPECT_TRUE(m_Sink.Empty());
}

TEST_F(PalaceTreatiesTest, ALostNegotiatorCostsTheRelation)
{
    AddPerson(1, CastleOf(1), 601, JOB_NINJA);
    AddPerson(1, CastleOf(1), 602, JOB_GENERAL);
    PALACE_AnswerTreaties(m_Data, m_Sink, 2, 602, true, true);
    EXPECT_TRUE(m_Sink.Empty()) << "only a negotiator of job 8";
    EXPECT_EQ(N(1).GetRelation(&N(2)), 50);
    PALACE_AnswerTreaties(m_Data, m_Sink, 2, 601, true, false);
    EXPECT_EQ(m_Sink.Texts(), std::vector<int>{2758});
    EXPECT_EQ(N(1).GetRelation(&N(2)), 0);
    // Looked up by id, because the lost negotiator has left the person list.
    EXPECT_EQ(m_Data.m_PersonList.FindById(601), nullptr);
}

} // namespace
