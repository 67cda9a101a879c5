// Three months of the person steps on a small campaign, with a fixed seed: the number of draws is pinned,
// and two runs end in the same state.
#include <gtest/gtest.h>

#include "NameListFolder.h"
#include "PersonFixture.h"

namespace {

// Two clans of two castles each, rulers with wives, generals, a ninja and children.
void BuildCampaign(CSmallCampaign& campaign)
{
    // The ids follow from the clan: clan 1 has castles 10 and 11, ruler 100, wife 101, the six
    // others 110 to 115 and child 120. Clan 2 has the same with 20 and 200.
    for (int nClan : {1, 2}) {
        CNation* pNation = campaign.AddNation(nClan);
        CCastle* pCapital = campaign.AddCastle(nClan * 10, pNation, CPt2i(nClan * 400, 0), true);
        CCastle* pOther = campaign.AddCastle(nClan * 10 + 1, pNation, CPt2i(nClan * 400, 300));
        for (CCastle* pCastle : {pCapital, pOther}) {
            pCastle->m_nRegion = 9;
            (*pCastle->m_Resource.GetInventoryOfKind(5)) = 600;
        }
        CPerson* pRuler = campaign.AddRuler(nClan * 100, pNation, 45);
        CPerson* pWife = campaign.AddPerson(nClan * 100 + 1, pCapital, JOB_HOUSEHOLD, 30, false);
        CPerson::Marry(pRuler, pWife);
        // Set after Marry, so that both have this date whatever Marry itself enters.
        pRuler->m_dateMarriage = pWife->m_dateMarriage = CDate(1540, 0);
        pRuler->m_nRegion = 9;
        for (int i = 0; i < 6; ++i) {
            // Even numbers go to the capital and odd ones to the other castle. The ages run from
            // 20 to 45, and the values below climb with i as well, so the steps meet persons at
            // very different levels.
            CPerson* p = campaign.AddPerson(nClan * 100 + 10 + i, i % 2 ? pOther : pCapital,
                                            i == 5 ? JOB_NINJA : JOB_GENERAL, 20 + 5 * i);
            p->m_nAmbition = 30 + 10 * i;
            p->m_nSteadiness = 20 + 12 * i;
            p->m_nPopularity = 100 + 120 * i;
            p->m_nSoldiers = 30 + i;
            p->m_dateJoinedNation = CDate(1545, 0);
        }
        // This is the second of the six, who lives in that castle. Only the castle's pointer is
        // set; his job stays general.
        pOther->m_pGovernor = campaign.m_Data.m_PersonList.FindById(nClan * 100 + 11);
        campaign.AddPerson(nClan * 100 + 20, pCapital, JOB_HOUSEHOLD, 6)->m_nFatherId = nClan * 100;
    }
}

// The person steps of three months in the world map's order with the births, then a skirmish.
void RunMonth(CSmallCampaign& campaign)
{
    for (int nMonth = 0; nMonth < 3; ++nMonth) {
        // Walks over a copy, so the steps may change the campaign's own list without upsetting the
        // loop.
        for (CPerson* p : CPersonList(campaign.m_Data.m_PersonList)) {
            if (p->IsChild(true)) continue;
            p->GainMonthlyPopularity();
            p->CheckJobSatisfaction();
            p->DriftLoyaltyTowardSatisfaction();
            // Comes last, so the month's entries show the values after its gains and changes.
            p->RecordMonthInMemory();
        }
        // A copy again: children born in this pass join the campaign's list but are not visited
        // until the next month.
        for (CPerson* p : CPersonList(campaign.m_Data.m_PersonList))
            if (p->m_bMale && p->m_nSpouseId != -1 && p->WillConceive()) p->CreateChild(0);
        campaign.m_Data.m_CampaignMonth.AdvanceMonth();
    }
    // Holds the generals alone, since the job must match exactly; the persons still belong to the
    // campaign.
    CPersonList soldiers;
    for (CPerson* p : campaign.m_Data.m_PersonList)
        if (p->m_nJob == JOB_GENERAL) soldiers.Add(p);
    soldiers.DamageAll(0.5, 1);
}

// Persons appear in list order, so a different order or another number of births shows up too.
std::string Summary(CSmallCampaign& campaign)
{
    std::string text;
    for (const CPerson* p : campaign.m_Data.m_PersonList)
        text += std::to_string(p->m_nId) + ":" + std::to_string(p->m_nSatisfaction) + "/" +
                std::to_string(p->m_nLoyalty) + "/" + std::to_string(p->m_nPopularity) + "/" +
                std::to_string(p->m_nSoldiers) + " ";
    return text;
}

} // namespace

TEST(PersonMonthTest, ThreeMonthsOfLifeEventsMakeAPinnedNumberOfDraws)
{
    CNameListFolder names;
    CSmallCampaign first;
    BuildCampaign(first);
    // Counted before the months are run, for the check on births at the end.
    const size_t nPersons = first.m_Data.m_PersonList.size();
    // Seeded after the campaign is built, so draws made in building it cannot shift the run. The
    // equal counts below also rely on the seeding starting the count anew.
    MATH_SeedRandom(RAND_STREAM_MAIN, 1548);
    RunMonth(first);
    // Read at once, before anything else can draw.
    const int nDraws = MATH_GetRandomDrawCount();
    const std::string state = Summary(first);

    CSmallCampaign second;
    BuildCampaign(second);
    MATH_SeedRandom(RAND_STREAM_MAIN, 1548);
    RunMonth(second);
    EXPECT_EQ(MATH_GetRandomDrawCount(), nDraws);
    EXPECT_EQ(Summary(second), state);
    // An added or dropped draw in any step changes this number, even when both runs still agree
    // with each other.
    EXPECT_EQ(nDraws, 1401) << "the draws of the person steps changed";
    EXPECT_GT(first.m_Data.m_PersonList.size(), nPersons) << "children were born";
}
