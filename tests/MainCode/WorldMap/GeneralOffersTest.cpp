// Tests of the general events that offer or give the player's clan something: items, resources, plunder.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ChainEventFixture.h"
#include "MainCode/Dialogs/DlgPlunderQuestion.h"
#include "MainCode/Dialogs/DlgConfirmRaiseMaxInventory.h"
#include "MainCode/Dialogs/DlgConfirmSpecialItem.h"
#include "MainCode/Persons/SpecialItem.h"
#include "MainCode/WorldMap/WrldGeneralOffers.h"

namespace {

// The prefixes must stay above the keys built from them: constants of one source file are
// initialised from top to bottom, and a key placed earlier would join an unfinished string.
const std::string Q = "LOCALTEXT_VRS_EVENTS_GENERAL_QUESTION_";
const std::string I = "LOCALTEXT_VRS_EVENTS_GENERAL_INFO_";
const std::string KEY_MERCHANT = Q + "SPECIAL_ITEM_MERCHANT";
const std::string KEY_CITIZEN = I + "SPECIAL_ITEM_CITIZEN";
const std::string KEY_DAUGHTER = I + "SPECIAL_ITEM_DAUGHTER";
const std::string KEY_PLUNDER = Q + "PLUNDERING_ARMY";

// Clan 9 plays: its ruler 90 in capital 3, governor 91 of castle 4, general 92 leading the clan's army.
class GeneralOffersTest : public CChainEventTest {
protected:
    // The player's clan is fetched only after the base SetUp, which provides the campaign it
    // belongs to.
    void SetUp() override
    {
        CChainEventTest::SetUp();
        UseTexts({KEY_MERCHANT, KEY_CITIZEN, KEY_DAUGHTER, KEY_PLUNDER, Q + "RAISE_MAX_INVENTORY_SUPPLIES",
                  I + "RAISE_MAX_INVENTORY_INSUFFICIENT_FUNDS_SUPPLIES"});
        m_pPlayer = Clan(9);
    }
    // A fresh mode and campaign for the next case of a table.
    void Restart()
    {
        // StartMode replaces the campaign, so the stored clan pointer is stale until it is fetched
        // again.
        StartMode();
        m_pPlayer = Clan(9);
    }

    // A clan or person of -1 means that nobody owns or holds the item. The campaign's list takes
    // the raw pointer, and the tests do not delete it themselves.
    CSpecialItem* AddItem(int nId, int nClanId, int nPersonId, int nValue = 100)
    {
        auto* pItem = new CSpecialItem();
        pItem->m_nId = nId;
        pItem->m_nNationId = nClanId;
        pItem->m_nPersonId = nPersonId;
        pItem->m_nValue = nValue;
        pItem->m_pCampaign = &Campaign();
        Campaign().m_SpecialItemList.Add(pItem);
        return pItem;
    }
    // n items held by the ruler, u in the clan's keeping held by nobody, one item for sale (id 900).
    CSpecialItem* HoldItems(int n, int u)
    {
        // Held items count from 100, unheld ones from 300 and the one for sale is 900, so the
        // numbers stay distinct up to 200 held and 600 unheld items.
        for (int i = 0; i < n; ++i) AddItem(100 + i, 9, 90);
        for (int i = 0; i < u; ++i) AddItem(300 + i, 9, -1);
        CSpecialItem* pForSale = AddItem(900, -1, -1, 250);
        pForSale->m_bAvailable = 1;
        return pForSale;
    }
    // The month's draw is passed in directly, so a seed is needed only where the code draws again
    // by itself.
    void Check(int nDraw) { WRLD_CheckItemOffers(*m_pMode, *m_pPlayer, nDraw); }

    CNation* m_pPlayer = nullptr;
};

TEST_F(GeneralOffersTest, TheMerchantComesOnlyFromFortyThreeItemsOnWithFewUnheldOnesOutsideQuietMode)
{
    // The division is a whole-number one: 43 / 43 is 1 and gives 100, which even a draw of 99
    // stays below. Five unheld items still allow the offer and six do not.
    struct SCase {
        int nHeld, nUnheld;
        bool bQuiet;
        int nDraw;
        bool bOffer;
    } const cases[] = {
        {42, 0, false, 1, false},   // 100 x (42 / 43) is 0
        {43, 0, false, 99, true},   {43, 5, false, 99, true}, {43, 6, false, 99, false},
        {43, 0, true, 99, false},
    };
    for (const SCase& c : cases) {
        Restart();
        HoldItems(c.nHeld, c.nUnheld);
        m_pMode->SetQuietMode(c.bQuiet);
        Check(c.nDraw);
        // Names the failing row in the output: 43 held and 5 unheld give 4305.
        SCOPED_TRACE(c.nHeld * 100 + c.nUnheld);
        ASSERT_EQ(Raised(KEY_MERCHANT), c.bOffer);
        if (!c.bOffer) continue;
        // The cast gives null for any other kind of dialog and also when none is open, so one
        // assertion covers both.
        const auto* pOffer = dynamic_cast<const CDlgConfirmSpecialItem*>(m_pMode->GetOpenDialog());
        ASSERT_NE(pOffer, nullptr);
        EXPECT_EQ(pOffer->m_nItemId, 900);
        // The price may vary, so only its range is checked: from the item's value of 250 to six
        // times that, 1500.
        EXPECT_GE(pOffer->m_nPrice, 250);
        EXPECT_LE(pOffer->m_nPrice, 1500);
        EXPECT_EQ(pOffer->m_nEventCategory, 1);
        EXPECT_TRUE(pOffer->m_bEventFlag);
        EXPECT_EQ(pOffer->m_nEventTextIndex, CDDModeWrld::GetEventTextIndex(KEY_MERCHANT.c_str()));
    }
}

TEST_F(GeneralOffersTest, ACitizenGivesAnItemAtTheDrawOfOneWhenASecondDrawFallsBelowTheLoyalty)
{
    CSpecialItem* pItem = HoldItems(0, 0);
    // No draw from 1 upwards can fall below a loyalty of 0, so the second draw is made but cannot
    // lead to a gift.
    for (int nId : {91, 92}) Person(nId)->m_nLoyalty = 0;
    MATH_SeedRandom(RAND_STREAM_MAIN, 5);
    Check(1);
    EXPECT_EQ(MATH_GetRandomDrawCount(), 1) << "the second draw, then no gift";
    EXPECT_EQ(pItem->m_nNationId, -1);

    for (int nId : {91, 92}) Person(nId)->m_nLoyalty = 100;
    // Seeding sets the draw count back to zero. A month's draw of 2 must then leave it there,
    // since the second draw belongs to a draw of 1 only.
    MATH_SeedRandom(RAND_STREAM_MAIN, 5);
    Check(2);
    EXPECT_EQ(MATH_GetRandomDrawCount(), 0);
    m_pMode->SetQuietMode(true);
    // With loyalty at 100, a draw of 99 or less is enough for the gift.
    SeedForDraw(1, 99);
    Check(1);
    EXPECT_EQ(pItem->m_nNationId, 9) << "the gift comes in quiet mode too";
    EXPECT_EQ(pItem->m_bAvailable, 1);
    EXPECT_FALSE(Raised(KEY_CITIZEN));

    m_pMode->SetQuietMode(false);
    // The first item now belongs to clan 9, so a second one must be for sale before another gift
    // can come.
    CSpecialItem* pSecond = AddItem(901, -1, -1);
    pSecond->m_bAvailable = 1;
    SeedForDraw(1, 99);
    Check(1);
    EXPECT_EQ(pSecond->m_nNationId, 9);
    EXPECT_EQ(m_Recorder.JoinKeys(), KEY_CITIZEN);
}

TEST_F(GeneralOffersTest, AMarriedDaughterGivesWhenTheDrawBeatsHerClansRelationAndFifteen)
{
    // Rows come in pairs around the limit. It is 15 at relation 0 and 32 at relation 20, so the
    // relation raises it by 17 and not by its full 20. The last three rows fail on war, marriage
    // or sex despite a draw of 99.
    struct SCase {
        int nRelation;
        bool bAtWar, bMarried, bMale;
        int nDraw;
        bool bGift;
    } const cases[] = {
        {0, false, true, false, 16, true},   {0, false, true, false, 15, false},
        {20, false, true, false, 32, false}, {20, false, true, false, 33, true},
        {0, true, true, false, 99, false},   {0, false, false, false, 99, false},
        {0, false, true, true, 99, false},
    };
    for (const SCase& c : cases) {
        Restart();
        CSpecialItem* pItem = HoldItems(0, 0);
        CNation* pClan2 = AddClan(2);
        CPerson* pDaughter = AddPerson(200, 2, 1530, c.bMale);
        pDaughter->m_nSpouseId = c.bMarried ? 201 : -1;
        // The ruler is tied to his daughter through her id in this list.
        Person(90)->m_SpareIdList.push_back(200);
        // AdjustRelation takes a change and not a target: to reach 20 from 50, for instance, it
        // must be given -30.
        pClan2->AdjustRelation(m_pPlayer, c.nRelation - pClan2->GetRelation(m_pPlayer), 1);
        if (c.bAtWar) pClan2->DeclareWar(m_pPlayer, 1);
        SCOPED_TRACE(c.nRelation * 1000 + c.nDraw);
        // Checked after the declaration of war, so that a shift caused by it cannot silently
        // change what the row tests.
        ASSERT_EQ(pClan2->GetRelation(m_pPlayer), c.nRelation);
        Check(c.nDraw);
        EXPECT_EQ(pItem->m_nNationId, c.bGift ? 9 : -1);
        EXPECT_EQ(Raised(KEY_DAUGHTER), c.bGift);
    }
}

TEST_F(GeneralOffersTest, AnItemsHolderIsOfferedToRaiseHisCastlesStockOnceUntilHisCounterRunsOut)
{
    CPerson* pGovernor = Person(91);
    CCastle* pCastle = Castle(4);
    *pCastle->m_Resource.GetInventoryOfKind(5) = 100;
    *pCastle->m_Resource.GetMaxInventoryOfKind(5) = 100;
    // The stock is full at 100 of 100 and the counter is at 0, so nothing but the draw and the
    // gold stands in the way of an offer.
    pGovernor->m_nServiceCounter = 0;
    pGovernor->m_nPoliticalSkill = 0;
    pGovernor->m_nInactiveState = 0;
    AddItem(500, 9, 91)->m_nEffectFlags = 0x800 | 0x8;
    AddItem(501, 9, 91)->m_nEffectFlags = 0x1;

    // One short of the cost of 1000, so a notice about the missing gold comes instead of the
    // question. The counter is still set to 6.
    pCastle->m_Resource.m_nGold = 999;
    WRLD_CheckResourceOffers(*m_pMode, *m_pPlayer, 9);
    EXPECT_EQ(m_Recorder.JoinKeys(), I + "RAISE_MAX_INVENTORY_INSUFFICIENT_FUNDS_SUPPLIES")
        << "one offer a month: the second item waits for the counter";
    EXPECT_EQ(pGovernor->m_nServiceCounter, 6);

    m_Recorder.Clear();
    // A dialog left open would make the next one wait in the queue, and GetOpenDialog would return
    // the old one.
    m_pMode->CloseOpenDialog();
    pGovernor->m_nServiceCounter = 0;
    pCastle->m_Resource.m_nGold = 1000;
    // Counter and gold already allow the offer, so the draw of 10 alone holds it back; the call
    // with 9 then succeeds on the same state.
    WRLD_CheckResourceOffers(*m_pMode, *m_pPlayer, 10);
    EXPECT_EQ(m_Recorder.JoinKeys(), "-") << "the month's draw must be below 10";
    WRLD_CheckResourceOffers(*m_pMode, *m_pPlayer, 9);
    const auto* pOffer = dynamic_cast<const CDlgConfirmRaiseMaxInventory*>(m_pMode->GetOpenDialog());
    ASSERT_NE(pOffer, nullptr);
    EXPECT_EQ(m_Recorder.JoinKeys(), Q + "RAISE_MAX_INVENTORY_SUPPLIES");
    EXPECT_EQ(pOffer->m_nKind, 5);
    EXPECT_EQ(pOffer->m_nCost, 1000);
    // The amount depends on the person, so it is compared with his own adjustment for the same
    // kind.
    EXPECT_EQ(pOffer->m_nAmount, pGovernor->GetResourceAdjustment(5));
    EXPECT_EQ(pOffer->m_nPersonId, 91);
    EXPECT_EQ(pOffer->m_nCastleId, 4);
    EXPECT_EQ(pOffer->m_nEventCategory, 0);
}

// Draws of the army visit: r3 from 1 to 75 per player army, then 1 to 100 only past the other tests.
TEST_F(GeneralOffersTest, OnlyTheFirstUnfedArmyWhoseLeaderLetsItPlunderIsAskedAbout)
{
    CWorldArmy* pFirst = Campaign().m_ArmyList.GetFirst();
    CPerson* pGeneral = Person(92);
    pGeneral->m_nSteadiness = 0;
    // One unit of supplies is enough to count as fed, so this army uses up its first draw and goes
    // no further, while the second has none.
    pFirst->m_nSupplies = 1;
    CPerson* pSecondLeader = AddPerson(93, 9, 1520);
    pSecondLeader->m_nSteadiness = 0;
    CWorldArmy* pSecond = Campaign().CreateNewWorldArmy(-1);
    pSecond->m_pBaseCastle = Castle(4);
    pSecond->AddPerson(pSecondLeader, true, false);
    pSecond->m_nSupplies = 0;

    // Seeds whose draws after the first army's r3 let the second army pass, or not.
    auto seedSecondDraw = [](bool bBelow25) {
        // Tries seeds in turn and replays the three draws: one for each army, then the second
        // army's 1 to 100. It stops when the last lies on the wanted side of 25.
        for (uint32_t nSeed = 1;; ++nSeed) {
            MATH_SeedRandom(RAND_STREAM_MAIN, nSeed);
            MATH_RandInt(1, 75, RAND_STREAM_MAIN);
            MATH_RandInt(1, 75, RAND_STREAM_MAIN);
            if ((MATH_RandInt(1, 100, RAND_STREAM_MAIN) < 25) != bBelow25) continue;
            // The trial has used up the draws, so the same seed is set again for the code under
            // test.
            MATH_SeedRandom(RAND_STREAM_MAIN, nSeed);
            return;
        }
    };
    seedSecondDraw(false);
    WRLD_CheckPlunderingArmy(*m_pMode, *m_pPlayer);
    // Both outcomes take three draws, so only the value of the last decides whether the question
    // comes.
    EXPECT_EQ(MATH_GetRandomDrawCount(), 3);
    EXPECT_EQ(m_Recorder.JoinKeys(), "-");

    seedSecondDraw(true);
    WRLD_CheckPlunderingArmy(*m_pMode, *m_pPlayer);
    EXPECT_EQ(MATH_GetRandomDrawCount(), 3);
    const auto* pQuestion = dynamic_cast<const CDlgPlunderQuestion*>(m_pMode->GetOpenDialog());
    ASSERT_NE(pQuestion, nullptr);
    EXPECT_EQ(pQuestion->m_nEventCategory, 93);
    // Without the event flag the answer does not reach the mode's yes and no dispatchers, unlike
    // that of the merchant's offer.
    EXPECT_FALSE(pQuestion->m_bEventFlag);
    EXPECT_EQ(pQuestion->m_nEventTextIndex, CDDModeWrld::GetEventTextIndex(KEY_PLUNDER.c_str()));

    // The ruler never plunders; an army without a leader is passed over without a draw.
    m_pMode->CloseOpenDialog();
    m_Recorder.Clear();
    // The first army is now unfed too, so only its leader being the ruler stops the question. Its
    // own draw still falls, which is the single one counted below.
    pFirst->m_nSupplies = 0;
    Clan(9)->m_pRuler = pGeneral;
    pSecond->m_nLeaderId = -1;
    MATH_SeedRandom(RAND_STREAM_MAIN, 1);
    WRLD_CheckPlunderingArmy(*m_pMode, *m_pPlayer);
    EXPECT_EQ(MATH_GetRandomDrawCount(), 1);
    EXPECT_EQ(m_Recorder.JoinKeys(), "-");
}

} // namespace
