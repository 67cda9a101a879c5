// Tests of the ruler's succession, the governors the computer appoints and the marriage queries.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>

#include "MainCode/Campaign/CampaignData.h"
#include "MainCode/Campaign/Castle.h"
#include "MainCode/Campaign/History.h"
#include "MainCode/Campaign/Nation.h"
#include "MainCode/Persons/Person.h"
#include "Math/RandStream.h"
#include "Platform/PathResolver.h"
#include "NationFixture.h"

namespace {
// Checks how a clan gets and replaces its ruler, fills castle governorships and finds marriage
// partners, by calling CNation on small hand-built clans. The helpers link each person to a clan
// and its castle, and the royal families need their rulers in place before children can be added.
// Expected results are ids, -1 standing for nobody, together with the number of random draws a
// call consumed, so a change in the number of draws fails a test as well. Where table rows reuse
// person ids, the campaign is cleared and set up again before each row.
class NationGovernmentTest : public CNationFixture {
protected:
    CPerson* AddMan(int nId, int nClanId, int nAge, int nPopularity, int nFatherId = -1)
    {
        CPerson* pPerson = m_Data.CreateNewPerson(nId);
        pPerson->m_nBirthYear = 1550 - nAge;
        pPerson->m_nNationId = nClanId;
        pPerson->m_nJob = JOB_GENERAL;
        pPerson->m_bMale = 1;
        pPerson->m_nPopularity = nPopularity;
        pPerson->m_nFatherId = nFatherId;
        pPerson->m_nBaseCastleId = CastleOf(nClanId).m_nId;
        pPerson->m_pCastle = &CastleOf(nClanId);
        CastleOf(nClanId).m_Residents.Add(pPerson);
        return pPerson;
    }

    // A child of the clan's ruler (born 1550 - age, in the capital) of the sex and trait 3.
    CPerson* AddChild(int nId, int nClanId, bool bMale, int nAge, int nTrait3)
    {
        // Reads the ruler's id for the father without a null check, so the clan must already have
        // its ruler: AddRoyalFamilies calls AddRuler before any AddChild.
        CPerson* pChild = AddMan(nId, nClanId, nAge, 100, N(nClanId).m_pRuler->m_nId);
        pChild->m_bMale = bMale ? 1 : 0;
        pChild->m_nTrait3 = nTrait3;
        pChild->m_nInactiveState = 0;
        return pChild;
    }

    // Clan 1: a married ruler of 50 with the sons 11 (trait 3 40) and 12 (20) and the daughter 13 (10), all
    // unmarried adults; clan 2: a married ruler with the daughter 21 (30) and the son 22 (5).
    void AddRoyalFamilies()
    {
        for (int nClanId : {1, 2}) {
            // The ids follow from the clan number: clan 1 gets ruler 100 and wife 101, clan 2 gets
            // ruler 200 and wife 201, clear of the children's ids 11 to 22.
            CPerson* pRuler = AddRuler(nClanId, nClanId * 100);
            pRuler->m_bMale = 1;
            pRuler->m_nInactiveState = 0;
            CPerson* pWife = AddMan(nClanId * 100 + 1, nClanId, 45, 100);
            pWife->m_bMale = 0;
            pWife->m_nJob = JOB_HOUSEHOLD;
            // The marriage is entered on both persons, because each one's own m_nSpouseId has to
            // show that he or she is taken.
            pRuler->m_nSpouseId = pWife->m_nId;
            pWife->m_nSpouseId = pRuler->m_nId;
        }
        AddChild(11, 1, true, 28, 40);
        AddChild(12, 1, true, 26, 20);
        AddChild(13, 1, false, 22, 10);
        AddChild(21, 2, false, 24, 30);
        AddChild(22, 2, true, 23, 5);
    }

    // Seeds the main stream so that its next draw from 1 to 2 gives the value.
    static void SeedForCoin(int nValue)
    {
        // Tries the seeds 1, 2, 3 and so on until one gives the wanted number. There is no other
        // way out of the loop, so nValue must be 1 or 2.
        for (unsigned nSeed = 1;; ++nSeed) {
            MATH_SeedRandom(RAND_STREAM_MAIN, nSeed);
            if (MATH_RandInt(1, 2, RAND_STREAM_MAIN) != nValue) continue;
            // The trial draw has used up the number, so the same seed is set again to leave it as
            // the next one for the code under test.
            MATH_SeedRandom(RAND_STREAM_MAIN, nSeed);
            return;
        }
    }

    static int IdOf(const CPerson* pPerson) { return pPerson ? pPerson->m_nId : -1; }
};

TEST_F(NationGovernmentTest, SuccessionPrefersTheLastSonUnlessAnotherIsMarkedlyMorePopular)
{
    const struct {
        int anPopularity[3]; // sons aged 40, 30 and 20, listed oldest first
        // Sons are numbered 1 (oldest) to 3 (youngest). A lead of 19 points (119 against 100)
        // leaves the youngest in front, while 100 against 80 is enough for an elder. In that last
        // row sons 1 and 2 are equally popular and the elder of the two succeeds.
        int nExpected;
    } cases[] = {{{100, 100, 100}, 3}, {{125, 100, 100}, 1}, {{119, 100, 100}, 3}, {{100, 100, 80}, 1}};
    for (const auto& c : cases) {
        m_Data.Clear(true);
        // GoogleTest calls SetUp once per test, so after clearing the campaign each row has to
        // build its clans again itself. Otherwise the ruler and the persons 1 to 3 of the row
        // before would still be there.
        SetUp();
        CPersonList family;
        // The father id 50 is the same number that MakeNewRuler receives below. With n = 0, 1, 2
        // the ages are 40, 30 and 20, so the list runs from oldest to youngest.
        for (int n = 0; n < 3; ++n) family.Add(AddMan(n + 1, 1, 40 - 10 * n, c.anPopularity[n], 50));
        N(1).MakeNewRuler(50, family);
        ASSERT_TRUE(N(1).m_pRuler);
        EXPECT_EQ(N(1).m_pRuler->m_nId, c.nExpected) << c.anPopularity[0] << "/" << c.anPopularity[2];
        EXPECT_EQ(N(1).m_pRuler->m_nJob, JOB_RULER);
        const CHistory* pReign = N(1).m_pRuler->m_HistoryRefs.FindLatestForSubject(1);
        ASSERT_TRUE(pReign) << "a reign record is opened";
        EXPECT_EQ(pReign->m_StartDate.GetMonthsSince(m_Data.m_CampaignMonth), 0);
    }
}

// Runs a test in a folder of its own that holds one ruler's portrait for men of every region.
class CRulerPortraitFolder {
public:
    // The random seed and the object's address keep the folder names of parallel or repeated runs
    // apart. The old working folder is remembered before the switch, and the portraits are written
    // before it through the full path.
    CRulerPortraitFolder()
        : m_previous(std::filesystem::current_path()),
          m_folder(std::filesystem::temp_directory_path() /
                   ("rulerportraits." + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "." +
                    std::to_string(reinterpret_cast<uintptr_t>(this))))
    {
        for (const char* pszRegion : {"rome", "carthage", "persia", "egypt", "india", "china", "mongolia", "gaul",
                                      "japan"}) {
            const std::filesystem::path folder = m_folder / "images/cmn/portraits" / pszRegion / "male/rulerChild";
            std::filesystem::create_directories(folder);
            // The temporary stream closes at the end of this statement, so the file is complete
            // before any lookup. Two bytes are enough, as the tests compare only the stored path
            // and not the picture.
            std::ofstream(folder / "ruler.bmp") << "BM";
        }
        std::filesystem::current_path(m_folder);
        PLAT_ForgetFolders();
    }
    ~CRulerPortraitFolder()
    {
        // The working folder is left before it is deleted, because some platforms refuse to remove
        // a folder in use. The error_code form of remove_all reports a failed deletion without
        // throwing out of the destructor.
        std::filesystem::current_path(m_previous);
        PLAT_ForgetFolders();
        std::error_code error;
        std::filesystem::remove_all(m_folder, error);
    }
    // A copy would restore the working folder and delete the test folder a second time, while the
    // first object still relies on it.
    CRulerPortraitFolder(const CRulerPortraitFolder&) = delete;
    CRulerPortraitFolder& operator=(const CRulerPortraitFolder&) = delete;

    static bool HasRulersPortrait(const CPerson& person)
    {
        const std::string path(person.m_szPortraitFile);
        // The stored path uses backslashes, unlike the folders created above. The region before
        // "male" is left open, so a portrait from any of the nine regions passes.
        return path.find("\\male\\rulerChild\\ruler.bmp") != std::string::npos;
    }

private:
    std::filesystem::path m_previous;
    std::filesystem::path m_folder;
};

TEST_F(NationGovernmentTest, WithoutSonsAFallbackDrawAndARetainerRaisedGetsARulersPortrait)
{
    // A man without a known father is an ordinary retainer: besides the fallback's 1..15 draw (fewer
    // than 15 castles), one draw picks his new portrait; a man of known family keeps his.
    const CRulerPortraitFolder folder;
    const struct {
        int nFatherId;
        int nDraws;
        bool bNewPortrait;
    } cases[] = {{-1, 2, true}, {77, 1, false}};
    for (const auto& c : cases) {
        m_Data.Clear(true);
        SetUp();
        CPerson* pMan = AddMan(10, 2, 30, 300, c.nFatherId);
        std::strcpy(pMan->m_szPortraitFile, "images\\kept.bmp");
        // The woman is three times as popular as the man (900 against 300), so his succession
        // shows that sex is decided before popularity.
        CPerson* pWoman = AddMan(11, 2, 30, 900);
        pWoman->m_bMale = 0;
        // Taken right before the call, so that draws made while the persons were set up do not
        // count.
        const int nBefore = MATH_GetRandomDrawCount();
        N(2).MakeNewRuler(99, CPersonList());
        EXPECT_EQ(MATH_GetRandomDrawCount(), nBefore + c.nDraws) << c.nFatherId;
        ASSERT_EQ(N(2).m_pRuler, pMan);
        EXPECT_EQ(CRulerPortraitFolder::HasRulersPortrait(*pMan), c.bNewPortrait) << pMan->m_szPortraitFile;
    }
}

TEST_F(NationGovernmentTest, WithoutMenACreatedRulerIsSoughtBoundedlyAndGetsARulersPortrait)
{
    const CRulerPortraitFolder folder;
    // Clan 3 has nobody: persons are created in its capital until a man is found, at most 16.
    N(3).MakeNewRuler(-1, CPersonList());
    // Having no ruler is an accepted outcome, since each of the 16 persons created may turn out to
    // be a woman. Only a ruler who was found is checked further.
    if (N(3).m_pRuler) {
        EXPECT_TRUE(N(3).m_pRuler->m_bMale);
        EXPECT_EQ(N(3).m_pRuler->m_nBaseCastleId, CastleOf(3).m_nId);
        EXPECT_TRUE(CRulerPortraitFolder::HasRulersPortrait(*N(3).m_pRuler)) << N(3).m_pRuler->m_szPortraitFile;
    }
    EXPECT_LE(CastleOf(3).m_Residents.size(), 16u);
}

TEST_F(NationGovernmentTest, NoRulerWithoutACapitalAndNoGovernorsWithoutARuler)
{
    CPerson* pMan = AddMan(20, 1, 30, 300);
    // No castle has the id 99, so SetRuler finds no capital and must leave both the clan's ruler
    // and the man's job as they were.
    N(1).m_nCapitalId = 99;
    N(1).SetRuler(pMan, true);
    EXPECT_EQ(N(1).m_pRuler, nullptr);
    EXPECT_EQ(pMan->m_nJob, JOB_GENERAL);
    const int nBefore = MATH_GetRandomDrawCount();
    N(6).AI_Check_GovernmentPersonnel(nullptr);
    EXPECT_EQ(MATH_GetRandomDrawCount(), nBefore);
}

TEST_F(NationGovernmentTest, OneDrawPerCastleWithoutGovernorOtherThanTheCapital)
{
    CNation& clan = N(1);
    for (int nId = 10; nId < 12; ++nId) {
        auto* pCastle = new CCastle();
        pCastle->m_nId = nId;
        pCastle->m_pCampaign = &m_Data;
        pCastle->m_pNation = &clan;
        pCastle->m_nNationId = 1;
        pCastle->m_Resource.m_nPopulation = 1000;
        // Each castle goes into the clan's list and into the campaign's list: the first is the
        // clan's holding, the second is where FindByID looks it up below.
        clan.m_Castles.Add(pCastle);
        m_Data.m_CastleList.Add(pCastle);
    }
    AddRuler(1, 30);
    CPerson* pCandidate = AddMan(31, 1, 30, 200);
    pCandidate->m_nLoyalty = 80;
    pCandidate->m_bHistorical = 1;
    const int nBefore = MATH_GetRandomDrawCount();
    clan.AI_Check_GovernmentPersonnel(nullptr);
    // The clan holds three castles, and the capital costs no draw. The other two cost one each,
    // even though a single candidate cannot fill both.
    EXPECT_EQ(MATH_GetRandomDrawCount(), nBefore + 2);
    const int nGoverned = (m_Data.m_CastleList.FindByID(10)->GetGovernor() == pCandidate) +
                          (m_Data.m_CastleList.FindByID(11)->GetGovernor() == pCandidate);
    EXPECT_EQ(nGoverned, 1) << "the only candidate governs the first castle";
    EXPECT_EQ(CastleOf(1).GetGovernor(), nullptr) << "never the capital";
}
TEST_F(NationGovernmentTest, MostPopularPersonsAreLimitedPerCastleAndOverall)
{
    AddRuler(1, 100)->m_nPopularity = 5000;
    for (int n = 0; n < 4; ++n) AddMan(110 + n, 1, 30, 100 + 10 * n);
    CPersonList out;
    N(1).GetMostPopularPersons(out, 3, 2, false, false);
    ASSERT_EQ(out.size(), 2u) << "two from the only castle";
    // GetNth counts from 1. The men 110 to 113 have popularity 100, 110, 120 and 130, so 113 and
    // 112 lead, and the ruler's 5000 is left out by the last argument.
    EXPECT_EQ(out.GetNth(1)->m_nId, 113);
    EXPECT_EQ(out.GetNth(2)->m_nId, 112);
    out.Clear(false);
    N(1).GetMostPopularPersons(out, 3, 5, false, true);
    ASSERT_EQ(out.size(), 3u);
    EXPECT_EQ(out.GetNth(1)->m_nId, 100) << "the ruler when asked";
    EXPECT_TRUE(N(1).IsGovernmentMember(100));
    EXPECT_TRUE(N(2).IsGovernmentMember(-1)) << "an empty post counts as -1";
    EXPECT_FALSE(N(1).IsGovernmentMember(110));
    // Clan 6 has no persons here, and the average over nobody is 0 instead of a division by zero.
    EXPECT_EQ(N(6).GetAverageLoyalty(true, true, true), 0.0);
}

TEST_F(NationGovernmentTest, TheMarriageCandidateIsTheFreeFamilyMemberOfLowestTrait3)
{
    AddRoyalFamilies();
    CPerson* pOlder = AddMan(30, 6, 60, 100);
    pOlder->m_bMale = 0;
    pOlder->m_nInactiveState = 0;
    // Married rulers and their wives never count; trait 3 lowest first; a partner's obstacles rule members out.
    const struct {
        bool bMenOnly;
        int nPartnerId;
        int nExpected;
    } cases[] = {
        {true, -1, 12},  {false, -1, 13}, {false, 22, 13}, {true, 21, 12},
        {false, 21, 12}, {false, 30, -1}, {false, 100, -1},
    };
    // Without a partner the lowest trait 3 wins: son 12 (20) among the men, daughter 13 (10) among
    // all. For the woman 21 the daughter drops out and 12 follows. The woman 30, aged 60, gets
    // neither son of 28 or 26, and the married ruler 100 gets nobody.
    for (const auto& c : cases) {
        const CPerson* pPartner = c.nPartnerId == -1 ? nullptr : m_Data.m_PersonList.FindById(c.nPartnerId);
        EXPECT_EQ(IdOf(N(1).PickMarriageCandidate(c.bMenOnly, pPartner)), c.nExpected)
            << c.bMenOnly << " " << c.nPartnerId;
    }
    // Equal trait 3 keeps the family's order (oldest first).
    m_Data.m_PersonList.FindById(11)->m_nTrait3 = 20;
    EXPECT_EQ(IdOf(N(1).PickMarriageCandidate(true, nullptr)), 11);
    EXPECT_EQ(N(3).PickMarriageCandidate(false, nullptr), nullptr) << "no ruler, no family";
}

TEST_F(NationGovernmentTest, MarriageCandidatesComeFromOneCoinDrawAndThePartnersFamily)
{
    AddRoyalFamilies();
    // The coin: 1 asks clan 1 for a man first, 2 for anyone; clan 2 answers with its candidate for him or her.
    const struct {
        int nCoin;
        bool bSonsGone;
        int nFirst;
        int nSecond;
    } cases[] = {
        {1, false, 12, 21},
        {2, false, 13, 22},
        {1, true, 13, 22},
    };
    for (const auto& c : cases) {
        // The id 999 belongs to no person, but any spouse id makes a son unavailable. Nothing
        // resets it, so this row has to stay last.
        if (c.bSonsGone)
            for (int nId : {11, 12}) m_Data.m_PersonList.FindById(nId)->m_nSpouseId = 999;
        CPersonList out;
        SeedForCoin(c.nCoin);
        const int nBefore = MATH_GetRandomDrawCount();
        N(1).FindMarriageCandidates(&N(2), out);
        EXPECT_EQ(MATH_GetRandomDrawCount() - nBefore, 1) << c.nCoin;
        ASSERT_EQ(out.size(), 2u) << c.nCoin;
        EXPECT_EQ(out.GetNth(1)->m_nId, c.nFirst) << c.nCoin;
        EXPECT_EQ(out.GetNth(2)->m_nId, c.nSecond) << c.nCoin;
    }
    // Clan 2 has nobody free for clan 1's daughter: she alone; a clan without a family gives nobody.
    m_Data.m_PersonList.FindById(22)->m_nSpouseId = 999;
    // Both sons are still married from the last row, so daughter 13 is chosen whichever way the
    // coin falls and no seed is needed. Clan 2 has only the woman 21 left, who is no match for
    // her.
    CPersonList out;
    N(1).FindMarriageCandidates(&N(2), out);
    ASSERT_EQ(out.size(), 1u);
    EXPECT_EQ(out.GetNth(1)->m_nId, 13);
    out.Clear(false);
    const int nBefore = MATH_GetRandomDrawCount();
    N(3).FindMarriageCandidates(&N(1), out);
    // The coin is drawn before the family is known to be empty, so even a clan without a ruler
    // uses up one number.
    EXPECT_EQ(MATH_GetRandomDrawCount() - nBefore, 1);
    EXPECT_TRUE(out.empty());
}
} // namespace
