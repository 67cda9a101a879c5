// Tests of what the world map does when its dialogs close, answered through the dialog recorder: offers,
// questions, marriages, a captured city's people, event options, message boxes and event effects on armies.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "MainCode/Campaign/Castle.h"
#include "MainCode/Campaign/EventDefinition.h"
#include "MainCode/Campaign/Nation.h"
#include "MainCode/Campaign/WorldArmy.h"
#include "MainCode/Dialogs/DDDlgClickableImage.h"
#include "MainCode/Dialogs/DDDlgConfirm.h"
#include "MainCode/Dialogs/DDDlgConfirmTreaty.h"
#include "MainCode/Dialogs/DlgAssassinationRequest.h"
#include "MainCode/Dialogs/DDDlgCapturedCity.h"
#include "MainCode/Dialogs/DlgConfirmDevAbility.h"
#include "MainCode/Dialogs/DlgConfirmTacticAbility.h"
#include "MainCode/Dialogs/DlgEventWithOptions.h"
#include "MainCode/Dialogs/DlgMarriageProposal.h"
#include "MainCode/Dialogs/DlgNonVendorVisitor.h"
#include "MainCode/Dialogs/DlgPlunderQuestion.h"
#include "MainCode/Dialogs/DlgConfirmRaiseMaxInventory.h"
#include "MainCode/Dialogs/DlgConfirmSpecialItem.h"
#include "MainCode/Persons/SpecialItem.h"
#include "MainCode/WorldMap/EventData.h"
#include "MainCode/WorldMap/WrldEventForms.h"
#include "WorldEventFixture.h"

namespace {

// An offer whose ids the test sets: no clan, no bringer, no pictures.
std::unique_ptr<CDDDlgConfirmTreaty> NewTreatyOffer()
{
    // Only the ids and the message key differ between the tests' offers; the caller sets
    // m_nOfferingClanId, m_nPlayerClanId and m_strMessageKey before it passes the dialog to
    // Answer.
    return std::make_unique<CDDDlgConfirmTreaty>(nullptr, nullptr, nullptr, nullptr, CPt2i(213, 171), "",
                                                 CDDDlgConfirm::FILEID_YES, CDDDlgConfirm::FILEID_NO,
                                                 CDDDlgConfirmTreaty::QUESTION_POS, CDDDlgConfirmTreaty::OK_POS,
                                                 CDDDlgConfirmTreaty::CANCEL_POS, "", false);
}


// Both prefixes end in an underscore, so a test appends only the last part of a key: ANSWER +
// "FREE_TRADE_YES" is the notice expected after a yes to QUESTION + "FREE_TRADE".
const std::string ANSWER = "LOCALTEXT_VRS_EVENTS_GENERAL_ANSWER_";
const std::string QUESTION = "LOCALTEXT_VRS_EVENTS_GENERAL_QUESTION_";

// Clans 3 (castles 1, 2) and 9 (the player's: capital 3, castle 4) at war; 90 rules clan 9 at castle 3,
// 91 governs castle 4, where 92 leads the player's army.
class DialogOutcomesTest : public CWorldEventTest {
public:
    using CWorldEventTest::Person;

protected:
    void SetUp() override
    {
        // The base fixture comes first, since the texts and the seed below are laid over the world
        // it prepares.
        CWorldEventTest::SetUp();
        UseTexts({QUESTION + "CHRISTIANS_MURDERED", QUESTION + "FREE_TRADE", QUESTION + "HUNGRY_PEASANTS",
                  "LOCALTEXT_VRS_WRLD_CONFIRM_DISBAND_ARMY", "OTHER"});
        // A fixed seed makes the draws of a test the same on each run. It is set once per test, so
        // the rows of a table share one sequence unless the test seeds again, as the army effects
        // test does.
        MATH_SeedRandom(RAND_STREAM_MAIN, 77);
    }

    // Shows the dialog, answers it and every dialog its answer raises; the keys raised by the answer.
    std::vector<std::string> Answer(std::unique_ptr<CDDDialog> pDialog, bool bYes, int nOption = 1)
    {
        // The question goes in under the key "asked", which tells it apart from the dialogs its
        // answer raises.
        m_pMode->ShowEventDialog(std::move(pDialog), "asked");
        // The same bYes and nOption answer the whole chain, so a follow-up dialog cannot get an
        // answer of its own.
        m_Recorder.AnswerAll(*m_pMode, bYes, nOption);
        std::vector<std::string> keys;
        // The order of raising is kept, as the tests compare the whole list. A dialog raised under
        // the key "asked" would be dropped here too.
        for (const auto& raised : m_Recorder.GetRaised())
            if (raised.m_strKey != "asked") keys.push_back(raised.m_strKey);
        // The keys are copied out before this. Without the clearing, a second Answer in the same
        // test would report the first one's dialogs again.
        m_Recorder.Clear();
        return keys;
    }

    static std::unique_ptr<CDDDialog> Question(const std::string& key)
    {
        auto pBox = WRLD_NewEventQuestion(10039, key.c_str(), 0);
        pBox->m_bEventFlag = false;
        return pBox;
    }

public:
    // Public, like Person above, because the tables' lambdas call it through a
    // DialogOutcomesTest&. Each TEST_F body is a class derived from this one, and C++ does not let
    // a derived class reach a protected non-static member through a reference to its base.
    CSpecialItem* AddItem(int nId)
    {
        auto* pItem = new CSpecialItem();
        pItem->m_nId = nId;
        pItem->m_nValue = 100;
        // The item gets its campaign by hand here; its m_nNationId is left as constructed, so a
        // later value of 9 shows that the player's clan bought it.
        pItem->m_pCampaign = &Campaign();
        Campaign().m_SpecialItemList.Add(pItem);
        return pItem;
    }

    // Looks the army up by its leader at each call, so a test that may lose the army keeps its id
    // and searches by that afterwards.
    CWorldArmy* PlayerArmy() { return Campaign().m_ArmyList.FindByPerson(92); }
    int Gold(int nCastleId) { return Castle(nCastleId)->m_Resource.m_nGold; }
};

// Runs one table of yes/no dialogs through Answer. Each row gives the capital's gold before and
// after and the exact notices expected; the loop adds the checks that hold for all rows, such as
// no random draw, and works out from the row whether the store grew or the item changed hands.
TEST_F(DialogOutcomesTest, OffersAndQuestionsApplyTheAnswerAndShowItsNotice)
{
    struct Case {
        const char* pszName;
        // A factory and not a finished dialog: the table is built before the loop calls StartMode,
        // while the dialog needs the persons and items of the world its own row runs in.
        std::function<std::unique_ptr<CDDDialog>(DialogOutcomesTest&)> make;
        bool bYes;
        int nGold;   // the capital's gold before the answer
        std::vector<std::string> keys;
        int nGoldAfter;
    };
    // Each call adds item 500 to the running campaign and offers it at nPrice, so the item is
    // there just for the rows that need it.
    auto merchant = [](int nPrice) {
        return [nPrice](DialogOutcomesTest& t) -> std::unique_ptr<CDDDialog> {
            return std::make_unique<CDlgConfirmSpecialItem>(t.AddItem(500), nPrice);
        };
    };
    // The person asking decides between the ruler's notice and the governor's. The cost of 300
    // comes out of the capital's gold in both cases, and the 40 is the food store's growth checked
    // below.
    auto raise = [](int nPerson) {
        return [nPerson](DialogOutcomesTest& t) -> std::unique_ptr<CDDDialog> {
            auto p = std::make_unique<CDlgConfirmRaiseMaxInventory>("", "", "", t.Person(nPerson));
            p->m_nKind = CCastleResource::KIND_FOOD;
            p->m_nCost = 300;
            p->m_nAmount = 40;
            return p;
        };
    };
    auto plunder = [](int nMarshal) {
        return [nMarshal](DialogOutcomesTest&) -> std::unique_ptr<CDDDialog> {
            auto p = std::make_unique<CDlgPlunderQuestion>();
            // The marshal's person id travels in m_nEventCategory, whatever the field's name
            // suggests; the row with 90 puts the ruler himself there and expects no notice.
            p->m_nEventCategory = nMarshal;
            return p;
        };
    };
    auto visitor = [](DialogOutcomesTest&) -> std::unique_ptr<CDDDialog> {
        auto p = std::make_unique<CDlgNonVendorVisitor>();
        p->m_nVisitorId = 91;
        return p;
    };
    // Takes the key's last part only. The name is captured by value, since the lambda runs long
    // after the temporary string is gone.
    auto plain = [](const std::string& name) {
        return [name](DialogOutcomesTest&) { return Question(QUESTION + name); };
    };
    // The gold sits on the limits. A price of 700 against 700 gold is paid and leaves 0, while 701
    // is turned down and leaves 700. A raise costing 300 works with 300 and fails with 299. The
    // visitor needs 250 to be let in, but nothing is taken: 250 stays 250.
    const Case cases[] = {
        {"price equal to the gold", merchant(700), true, 700, {ANSWER + "SPECIAL_ITEM_MERCHANT_YES"}, 0},
        {"price above the gold", merchant(701), true, 700, {ANSWER + "SPECIAL_ITEM_MERCHANT_NOT_ENOUGH_GOLD"}, 700},
        {"merchant refused", merchant(10), false, 700, {ANSWER + "SPECIAL_ITEM_MERCHANT_NO"}, 700},
        {"raise by the ruler", raise(90), true, 300, {ANSWER + "RAISE_MAX_INVENTORY_YES_RULER"}, 0},
        {"raise by a governor", raise(91), true, 1000, {ANSWER + "RAISE_MAX_INVENTORY_YES"}, 700},
        {"raise without the gold", raise(91), true, 299, {ANSWER + "RAISE_MAX_INVENTORY_NOT_ENOUGH_MONEY"}, 299},
        {"raise refused by the ruler", raise(90), false, 1000, {ANSWER + "RAISE_MAX_INVENTORY_NO_RULER"}, 1000},
        {"raise refused by a governor", raise(91), false, 1000, {ANSWER + "RAISE_MAX_INVENTORY_NO"}, 1000},
        {"marshal executed", plunder(92), true, 0, {ANSWER + "PLUNDERING_ARMY_YES"}, 0},
        {"marshal spared", plunder(92), false, 0, {ANSWER + "PLUNDERING_ARMY_NO"}, 0},
        {"the ruler is not judged", plunder(90), true, 0, {}, 0},
        {"punish the murderers", plain("CHRISTIANS_MURDERED"), true, 0, {ANSWER + "CHRISTIANS_MURDERED_YES"}, 0},
        {"leave the murderers", plain("CHRISTIANS_MURDERED"), false, 0, {ANSWER + "CHRISTIANS_MURDERED_NO"}, 0},
        {"free trade", plain("FREE_TRADE"), true, 0, {ANSWER + "FREE_TRADE_YES"}, 0},
        {"no free trade", plain("FREE_TRADE"), false, 0, {ANSWER + "FREE_TRADE_NO"}, 0},
        {"feed the peasants", plain("HUNGRY_PEASANTS"), true, 0, {ANSWER + "HUNGRY_PEASANTS_YES"}, 0},
        {"let them starve", plain("HUNGRY_PEASANTS"), false, 0, {ANSWER + "HUNGRY_PEASANTS_NO"}, 0},
        {"a question nobody answers", plain("UNKNOWN"), true, 0, {}, 0},
        {"a visitor let in", visitor, true, 250, {"LOCALTEXT_VRS_VISITORDLG_REACTION_ACCEPTED_AS_GUEST"}, 250},
        {"a visitor without the gold", visitor, true, 249, {ANSWER + "SPECIAL_ITEM_MERCHANT_NOT_ENOUGH_GOLD"}, 249},
    };
    for (const Case& c : cases) {
        StartMode();
        // Set after StartMode and before the dialog is made and answered, so that the row's amount
        // is what the answer finds.
        Castle(3)->m_Resource.m_nGold = c.nGold;
        // Castle 4 is watched because governor 91 sits there; the ruler's raise must leave this
        // castle's store alone.
        const int nCapacity = Castle(4)->m_Resource.m_nFoodMaxInventory;
        const int nDraws = MATH_GetRandomDrawCount();
        EXPECT_EQ(Answer(c.make(*this), c.bYes), c.keys) << c.pszName;
        EXPECT_EQ(Gold(3), c.nGoldAfter) << c.pszName;
        EXPECT_EQ(MATH_GetRandomDrawCount(), nDraws) << c.pszName << ": no draw";
        // The whole key is compared, so only the governor's accepted raise matches. The ruler's
        // key goes on with _RULER and expects castle 4 unchanged.
        const bool bRaised = c.keys == std::vector<std::string>{ANSWER + "RAISE_MAX_INVENTORY_YES"};
        EXPECT_EQ(Castle(4)->m_Resource.m_nFoodMaxInventory, nCapacity + (bRaised ? 40 : 0)) << c.pszName;
        if (CSpecialItem* pItem = Campaign().m_SpecialItemList.FindById(500)) {
            // Gold falling from 700 to 0 marks the one row with a purchase. At 701 and on a
            // refusal the gold stays 700, and the item must not belong to clan 9.
            EXPECT_EQ(pItem->m_nNationId == 9, c.nGoldAfter == 0 && c.nGold == 700) << c.pszName;
        }
    }
}

// Answers one offer per treaty kind and looks for the treaty on the clans themselves, not for a
// notice. The last row refuses peace and expects the offering clan to have noted the player's
// clan.
TEST_F(DialogOutcomesTest, TreatyOffersAreSignedOrRememberedAsRefused)
{
    struct Case {
        const char* pszKey;
        bool bYes;
        // The first clan is the one offering, the second the player's. The refusal row depends on
        // this order, as the list it reads belongs to the offering clan.
        std::function<bool(CNation&, CNation&)> holds;
    };
    const Case cases[] = {
        {"LOCALTEXT_VRS_WRLD_MILITARY_TREATY_OFFER", true,
         [](CNation& a, CNation& b) { return a.IsMilitaryAlly(&b); }},
        {"LOCALTEXT_VRS_WRLD_POLITICAL_TREATY_OFFER", true,
         [](CNation& a, CNation& b) { return a.HasPoliticalTreatyWith(&b); }},
        {"LOCALTEXT_VRS_WRLD_TRADE_TREATY_OFFER", true,
         [](CNation& a, CNation& b) { return a.HasTradeTreatyWith(&b); }},
        {"LOCALTEXT_VRS_WRLD_PEACE_TREATY_OFFER", true,
         [](CNation& a, CNation& b) { return !a.IsAtWarWith(&b) && !b.IsAtWarWith(&a); }},
        {"LOCALTEXT_VRS_WRLD_PEACE_TREATY_OFFER", false,
         [](CNation& a, CNation& b) { return a.m_ReignHistory.m_RefusalList.Contains(b.m_nId); }},
    };
    for (const Case& c : cases) {
        StartMode();
        // Clan 5 is new and not at war, which suits the alliance, political and trade offers.
        // Peace needs an enemy, so those rows switch to clan 3.
        CNation* pFriend = AddClan(5, {11});
        // Wrapped in std::string because pszKey is a plain pointer, and == on two pointers would
        // compare addresses and not text.
        if (std::string(c.pszKey) == "LOCALTEXT_VRS_WRLD_PEACE_TREATY_OFFER") {
            pFriend = Clan(3);
        }
        auto pOffer = NewTreatyOffer();
        pOffer->m_nOfferingClanId = pFriend->m_nId;
        pOffer->m_nPlayerClanId = 9;
        pOffer->m_nPrimeMinisterId = 4242;   // an envoy that is gone: none is passed
        pOffer->m_strMessageKey = c.pszKey;
        Answer(std::move(pOffer), c.bYes);
        EXPECT_TRUE(c.holds(*pFriend, *Clan(9))) << c.pszKey << " " << c.bYes;
    }
}

// A refusal costs 10 points of relation first, and the result is then held against 40. From 49 it
// falls to 39 and war follows; from 50 it falls to exactly 40 and peace holds.
TEST_F(DialogOutcomesTest, ARefusedMarriageMakesWarOnlyBelowFortyAfterTheDrop)
{
    struct Case {
        int nRelation;
        bool bAtWar;
        // The state after the answer, not whether a war is declared: the row already at war has
        // true here and still expects no declaration.
        bool bWar;
        std::vector<std::string> keys;
    };
    const std::string WAR = "LOCALTEXT_VRS_PALACE_MARRIAGEMODE_OTHER_NATION_DECLARES_WAR";
    const Case cases[] = {{49, false, true, {WAR}}, {50, false, false, {}}, {10, true, true, {}}};
    for (const Case& c : cases) {
        StartMode();
        AddClan(5, {11});
        AddPerson(50, 5, JOB_RULER);
        // AdjustRelation takes a change, not a value, so the distance from the present relation is
        // passed. With 60 now and 49 wanted that is -11.
        Clan(5)->AdjustRelation(Clan(9), c.nRelation - Clan(5)->GetRelation(Clan(9)), 0);
        if (c.bAtWar) Clan(5)->DeclareWar(Clan(9), 28);
        auto pProposal = CDlgMarriageProposal::New(*Person(90), *Person(50), 0, CDlgMarriageProposal::KEY_OFFER,
                                                   Campaign());
        // New hands back a pointer that may be empty, and Answer must not be given an empty one.
        ASSERT_TRUE(pProposal);
        EXPECT_EQ(Answer(std::move(pProposal), false), c.keys) << c.nRelation;
        // Only the row starting at 50 gets here, and it must end at 40.
        if (!c.bWar) {
            EXPECT_EQ(Clan(5)->GetRelation(Clan(9)), c.nRelation - 10) << c.nRelation << ": lowered first";
        }
        EXPECT_EQ(Clan(5)->IsAtWarWith(Clan(9)), c.bWar) << c.nRelation;
        EXPECT_TRUE(Clan(5)->m_ReignHistory.m_RefusalList.Contains(9)) << "the other clan remembers";
    }
}

// One acceptance has three results by how the clans stand: an enemy gets peace, a neutral clan an
// alliance, and an existing ally a better relation. The first notice is the same for all, so the
// difference is read from the clans.
TEST_F(DialogOutcomesTest, AnAcceptedMarriageMakesPeaceAlliesOrAnAlliance)
{
    const std::string M = "LOCALTEXT_VRS_PALACE_MARRIAGEMODE_";
    struct Case {
        const char* pszName;
        int nOtherClan;   // the bride's clan
        bool bAllied;
        std::string third;
    };
    const Case cases[] = {{"at war", 3, false, M + "PEACE_OFFER_ACCEPTED"},
                          {"neutral", 5, false, M + "ALLIANCE_FORMED"},
                          {"allied", 5, true, ""}};
    for (const Case& c : cases) {
        StartMode();
        AddClan(5, {11});
        AddPerson(50, 5, JOB_GENERAL);
        AddPerson(33, 3, JOB_GENERAL, 1);
        if (c.bAllied) {
            // Signed once from each side, so that the alliance stands in both clans before the
            // proposal.
            Clan(5)->SignMilitaryTreaty(Clan(9), 11, 1.0, nullptr, 0.0, false);
            Clan(9)->SignMilitaryTreaty(Clan(5), 11, 1.0, nullptr, 0.0, false);
        }
        // Read after the treaties are signed, so that whatever they did to the relation is not
        // counted as the marriage's.
        const int nBefore = Clan(9)->GetRelation(Clan(c.nOtherClan));
        // The bride must belong to the row's clan: 33 is of clan 3, the enemy, and 50 of clan 5.
        auto pProposal = CDlgMarriageProposal::New(*Person(90), *Person(c.nOtherClan == 3 ? 33 : 50), 0,
                                                   CDlgMarriageProposal::KEY_OFFER, Campaign());
        ASSERT_TRUE(pProposal);
        std::vector<std::string> lines{M + "MARRIAGE_SUCCESSFUL"};
        const std::vector<std::string> keys = Answer(std::move(pProposal), true);
        EXPECT_EQ(keys, lines) << c.pszName << ": the box is known by its first line";
        CNation* pOther = Clan(c.nOtherClan);
        EXPECT_FALSE(pOther->IsAtWarWith(Clan(9)) || Clan(9)->IsAtWarWith(pOther)) << c.pszName;
        // An alliance is required of clan 5 only; for clan 3 the second half is true and the peace
        // checked above is enough.
        EXPECT_TRUE(pOther->IsMilitaryAlly(Clan(9)) || c.nOtherClan == 3) << c.pszName;
        // There is no treaty left to gain between allies, so the marriage is worth 10 points of
        // relation.
        if (c.bAllied) {
            EXPECT_EQ(Clan(9)->GetRelation(pOther), nBefore + 10) << c.pszName;
        }
    }
}

// Option 1 kills governor and general, option 2 the governor alone, option 3 nobody. The harsher
// the choice, the more the ruler's morals and the other clans' relations suffer, and sparing
// everyone gains one point of morals.
TEST_F(DialogOutcomesTest, TheCapturedCitysPeopleAreTreatedByTheOptionAndWitnessed)
{
    struct Case {
        int nOption;
        bool bGovernorDies;
        bool bGeneralDies;
        int nGeneralSatisfaction;
        int nRelation;   // clan 3's and clan 5's (an ally, counted twice) change towards the player
        int nAllyRelation;
        int nMorals;
    };
    // From 50, option 2 leaves the general's satisfaction at 25 and the ruler's morals at 47;
    // option 3 leaves 45 and 51. The 0 for satisfaction in option 1 is not compared, as that
    // general is dead.
    const Case cases[] = {
        {1, true, true, 0, -5, -10, -5},
        {2, true, false, -25, -2, -4, -3},
        {3, false, false, -5, 0, 0, 1},
    };
    for (const Case& c : cases) {
        StartMode();
        AddClan(5, {11});
        Clan(5)->SignMilitaryTreaty(Clan(9), 11, 1.0, nullptr, 0.0, false);
        Clan(9)->SignMilitaryTreaty(Clan(5), 11, 1.0, nullptr, 0.0, false);
        // Castle 2 of clan 3, with its governor 31 and general 32, is now the player's.
        Castle(2)->m_nNationId = 9;
        Person(32)->m_nSatisfaction = 50;
        Person(90)->m_nMorals = 50;
        // Both relations are read after the alliance and the change of owner, so only the answer's
        // effect is measured.
        const int nRelation3 = Clan(3)->GetRelation(Clan(9));
        const int nRelation5 = Clan(5)->GetRelation(Clan(9));
        auto pQuestion = std::make_unique<CDDDlgCapturedCity>(nullptr, CIntList{});
        pQuestion->m_nCastleId = 2;
        Answer(std::move(pQuestion), true, c.nOption);
        // A dead person may be gone from the list or still in it with m_bAlive false, and either
        // counts. The null test has to come first, as it guards the read after it.
        EXPECT_EQ(Person(31) == nullptr || !Person(31)->m_bAlive, c.bGovernorDies) << c.nOption;
        EXPECT_EQ(Person(32) == nullptr || !Person(32)->m_bAlive, c.bGeneralDies) << c.nOption;
        if (!c.bGeneralDies) {
            EXPECT_EQ(Person(32)->m_nSatisfaction, 50 + c.nGeneralSatisfaction) << c.nOption;
        }
        EXPECT_EQ(Clan(3)->GetRelation(Clan(9)), nRelation3 + c.nRelation) << c.nOption;
        EXPECT_EQ(Clan(5)->GetRelation(Clan(9)), nRelation5 + c.nAllyRelation) << c.nOption;
        EXPECT_EQ(Person(90)->m_nMorals, 50 + c.nMorals) << c.nOption;
    }
}

// The flags are bits and only the first that applies, from 2 through 4 to 8, takes effect: 6 acts
// as 2 and 12 as 4. Besides the result, each row pins the number of random draws, since one draw
// more or less would shift every later roll.
TEST_F(DialogOutcomesTest, EventEffectsOnArmiesTakeTheFirstFlagAndTheirDraws)
{
    struct Case {
        int nFlags;
        int nSoldiers;
        int nDraws;
        bool bLeaderDies;
        bool bDisbanded;
        bool bDelayed;
    };
    // With flag 4, an army of 299 is disbanded without a draw, while 300 is enough to survive and
    // lose a drawn share. Flag 2 kills the leader with no draw, flag 8 draws once for the delay,
    // and 1 does nothing.
    const Case cases[] = {
        {2, 500, 0, true, false, false},  {6, 500, 0, true, false, false}, {4, 299, 0, false, true, false},
        {4, 300, 1, false, false, false}, {12, 500, 1, false, false, false}, {8, 500, 1, false, false, true},
        {1, 500, 0, false, false, false},
    };
    for (const Case& c : cases) {
        StartMode();
        // Seeded anew for each row, so a row's draws do not depend on how many the rows before it
        // took.
        MATH_SeedRandom(RAND_STREAM_MAIN, 5);
        CWorldArmy* pArmy = PlayerArmy();
        ASSERT_NE(pArmy, nullptr);
        // The id is kept because the effect can remove the army, after which pArmy must not be
        // used.
        const int nArmyId = pArmy->m_nId;
        Person(92)->SetSoldierCount(c.nSoldiers);
        // Values other than the expected ones, so that the reset to 0.0 and to 0 or 1 can be seen.
        pArmy->m_dFortifyProgress = 9.0;
        pArmy->m_nFortifyCountdown = 7;
        const int nBefore = MATH_GetRandomDrawCount();
        m_pMode->ApplyEventArmyEffect(c.nFlags, pArmy, Person(92));
        EXPECT_EQ(MATH_GetRandomDrawCount() - nBefore, c.nDraws) << c.nFlags;
        EXPECT_EQ(Person(92) == nullptr || !Person(92)->m_bAlive, c.bLeaderDies) << c.nFlags;
        CWorldArmy* pAfter = Campaign().m_ArmyList.FindByID(nArmyId);
        // A missing army counts as disbanded only if the leader lives; when he dies, the row makes
        // no claim about his army.
        EXPECT_EQ(pAfter == nullptr && !c.bLeaderDies, c.bDisbanded) << c.nFlags;
        if (c.bDelayed) {
            ASSERT_NE(pAfter, nullptr);
            EXPECT_EQ(pAfter->m_dFortifyProgress, 0.0);
            EXPECT_TRUE(pAfter->m_nFortifyCountdown == 0 || pAfter->m_nFortifyCountdown == 1);
        }
        // Leaves the rows where flag 4 really costs soldiers. Even the smallest share shows: 1 %
        // of 300 is 3 men.
        if ((c.nFlags & 4) && !(c.nFlags & 2) && !c.bDisbanded) {
            ASSERT_NE(pAfter, nullptr);
            EXPECT_LT(Person(92)->GetSoldierCount(), c.nSoldiers) << "a share of 1 to 100 % is lost";
        }
    }
    // Nothing without an army, and no draw.
    const int nBefore = MATH_GetRandomDrawCount();
    m_pMode->ApplyEventArmyEffect(4, nullptr, Person(92));
    EXPECT_EQ(MATH_GetRandomDrawCount(), nBefore);
}

// Three offers in one world: a development that is paid for, a castle frightened into surrender,
// and a refusal. They run in sequence without a new StartMode, so each is checked on values the
// others leave alone.
TEST_F(DialogOutcomesTest, AbilityOffersDevelopOrTakeACastleByFear)
{
    Person(91)->m_nSpecialAbilities |= 0x80;
    Castle(3)->m_Resource.m_nGold = 1000;
    auto pOffer = std::make_unique<CDlgConfirmDevAbility>();
    pOffer->m_nPersonId = 91;
    pOffer->m_nCost = 400;
    EXPECT_EQ(Answer(std::move(pOffer), true),
              std::vector<std::string>{"LOCALTEXT_VRS_WRLD_SPEC_ABILITY_DEVELOPMENT_PERFORMED"});
    // The cost of 400 is taken from the capital's 1000, although governor 91 sits in castle 4.
    EXPECT_EQ(Gold(3), 600);
    EXPECT_EQ(Person(91)->m_nServiceCounter, 10);

    // Fear against castle 2: one draw; a success hands the castle over, a failure costs the army.
    const std::string TAKEN = "LOCALTEXT_VRS_DLGCASTLETAKENTACTIC_SURRENDER";
    const std::string FAILED = "LOCALTEXT_VRS_DLGTACTICABILITYFAILURE_MAIN_MSG";
    Person(92)->SetSoldierCount(1000);
    auto pFear = std::make_unique<CDlgConfirmTacticAbility>();
    pFear->m_nPersonId = 92;
    pFear->m_nCastleId = 2;
    const int nBefore = MATH_GetRandomDrawCount();
    const std::vector<std::string> keys = Answer(std::move(pFear), true);
    // Stops the test if no notice came, since keys[0] is read next.
    ASSERT_FALSE(keys.empty());
    // The fear roll may go either way, so each outcome is checked by its own signs: the castle's
    // owner on success; the draws, the owner and the army's losses on failure.
    if (keys[0] == TAKEN) {
        EXPECT_EQ(Castle(2)->GetNationID(), 9);
    } else {
        EXPECT_EQ(keys[0], FAILED);
        EXPECT_EQ(MATH_GetRandomDrawCount() - nBefore, 2) << "the fear roll and the share lost";
        EXPECT_EQ(Castle(2)->GetNationID(), 3);
        EXPECT_LT(Person(92)->GetSoldierCount(), 1000);
    }
    // Refused, nothing happens.
    auto pRefused = std::make_unique<CDlgConfirmTacticAbility>();
    pRefused->m_nPersonId = 92;
    // Castle 1 and not 2, because the attempt above may already have handed castle 2 to the
    // player.
    pRefused->m_nCastleId = 1;
    EXPECT_TRUE(Answer(std::move(pRefused), false).empty());
    EXPECT_EQ(Castle(1)->GetNationID(), 3);
}

// Each dialog here carries one id, 4242, that stands for nothing in the world, as when a person
// dies or a castle falls before the answer comes. Saying yes must raise nothing, draw nothing and
// change nobody, and leave a line in the log.
TEST_F(DialogOutcomesTest, WhatADialogNamesIsLookedUpAndPassedOverWhenGone)
{
    const std::vector<std::function<std::unique_ptr<CDDDialog>()>> dialogs = {
        [] {
            auto p = std::make_unique<CDlgConfirmDevAbility>();
            p->m_nPersonId = 4242;
            return p;
        },
        [] {
            auto p = std::make_unique<CDlgConfirmTacticAbility>();
            // Person 92 is real, so the lookup gets past him and fails on the castle.
            p->m_nPersonId = 92;
            p->m_nCastleId = 4242;
            return p;
        },
        [] {
            auto p = std::make_unique<CDlgAssassinationRequest>();
            p->m_nPersonId = 4242;
            return p;
        },
        [] {
            auto p = std::make_unique<CDlgPlunderQuestion>();
            p->m_nEventCategory = 4242;
            return p;
        },
        [] {
            auto p = std::make_unique<CDDDlgCapturedCity>(nullptr, CIntList{});
            p->m_nCastleId = 4242;
            return p;
        },
        [] {
            auto p = std::make_unique<CDlgConfirmRaiseMaxInventory>("", "", "", nullptr);
            p->m_nPersonId = 4242;
            return p;
        },
        [this] {
            // New takes references and so needs living persons; the ruler fills both places, and
            // the bride's id is overwritten afterwards.
            auto p = CDlgMarriageProposal::New(*Person(90), *Person(90), 0, CDlgMarriageProposal::KEY_OFFER, Campaign());
            p->m_nWomanId = 4242;
            return p;
        },
        [] {
            auto p = NewTreatyOffer();
            p->m_nOfferingClanId = 4242;
            // The player's clan is valid, which leaves the offering clan as the one thing missing.
            p->m_nPlayerClanId = 9;
            p->m_strMessageKey = "LOCALTEXT_VRS_WRLD_TRADE_TREATY_OFFER";
            return p;
        },
        [] {
            auto p = std::make_unique<CDDDlgClickableImage>("", CPt2i(0, 0));
            p->m_strTextKey = "LOCALTEXT_VRS_WRLD_SPEC_ABILITY_MORALE_BOOST_2";
            p->m_nArmyId = 4242;
            return p;
        },
    };
    // The head count is compared after all the dialogs, so that none of them can have removed or
    // added a person.
    const int nPersons = static_cast<int>(Campaign().m_PersonList.size());
    for (size_t i = 0; i < dialogs.size(); ++i) {
        const int nBefore = MATH_GetRandomDrawCount();
        EXPECT_TRUE(Answer(dialogs[i](), true, 1).empty()) << i;
        EXPECT_EQ(MATH_GetRandomDrawCount(), nBefore) << i;
    }
    EXPECT_EQ(static_cast<int>(Campaign().m_PersonList.size()), nPersons);
    EXPECT_EQ(Castle(2)->GetNationID(), 3);
    // One log serves for all dialogs: each kind of missing thing must be named at least once, not
    // once per dialog.
    const std::string log = LogText();
    EXPECT_NE(log.find("person 4242 no longer exists, passed over"), std::string::npos);
    EXPECT_NE(log.find("castle 4242 no longer exists, passed over"), std::string::npos);
    EXPECT_NE(log.find("army 4242 no longer exists, passed over"), std::string::npos);
    EXPECT_NE(log.find("clan 4242 no longer exists, passed over"), std::string::npos);
}

TEST_F(DialogOutcomesTest, AMoraleBoostBoxRestartsItsArmysAnimationAndClosingsAreLogged)
{
    Campaign().m_ChangedPersons.Add(Person(90));
    auto pBox = std::make_unique<CDDDlgClickableImage>("", CPt2i(0, 0));
    pBox->m_strTextKey = "LOCALTEXT_VRS_WRLD_SPEC_ABILITY_MORALE_BOOST_3";
    pBox->m_nArmyId = PlayerArmy()->m_nId;
    // pBox keeps the box to the end of the test, so the same one can be closed twice with other
    // values.
    CDDDlgClickableImage& box = *pBox;
    // Called directly and not through Answer, so that only the closing itself runs.
    m_pMode->HandleDialogClosing(&box);
    EXPECT_TRUE(Campaign().m_ChangedPersons.empty()) << "the refreshed persons are forgotten";
    EXPECT_NE(Campaign().m_PersonList.FindById(90), nullptr) << "not deleted";
    const std::string log = LogText();
    EXPECT_NE(log.find("Entering CDDModeWrld::HandleDialogClosing: dialog type 3\n"), std::string::npos);
    EXPECT_NE(log.find("Exiting CDDModeWrld::HandleDialogClosing: dialog type 3\n"), std::string::npos);
    // A box of a person's and castle's problems needs nothing more.
    box.m_nIdentifier = 38;
    // The text key is still the morale boost's. Were identifier 38 not looked at first, the search
    // for army 4242 would leave its line in the log, which the last check rules out.
    box.m_nArmyId = 4242;
    m_pMode->HandleDialogClosing(&box);
    EXPECT_EQ(LogText().find("army 4242 no longer exists"), std::string::npos);
}

// Defines an event with two options and answers it once with each. Option n runs row n - 1 of
// m_anOptionActions, then either shows its result text or goes straight on to the next event.
TEST_F(DialogOutcomesTest, EventOptionsRunTheirActionsAndTheResultBoxTakesTheNextEvent)
{
    auto pDefinition = std::make_unique<CEventDefinition>();
    pDefinition->m_nId = 3;
    pDefinition->m_nOptionCount = 2;
    pDefinition->m_anOptionActions[0][0] = 6;   // the castle C1's gold + INT1
    pDefinition->m_anOptionActions[0][1] = 6;
    pDefinition->m_anOptionActions[1][0] = -1;  // stops before the 6 behind it
    pDefinition->m_anOptionActions[1][1] = 6;
    pDefinition->m_astrOptionResults[0] = "RESULT_ONE";
    Campaign().m_EventDatabase.m_Definitions.Add(std::move(pDefinition));
    struct Case {
        int nOption;
        int nGold;
        std::vector<std::string> keys;
        bool bNextTaken;
    };
    // Option 1 shows its result, whose closing takes the next event; option 2 has none and takes it at once.
    const Case cases[] = {{1, 150, {"RESULT_ONE"}, true}, {2, 100, {}, true}};
    for (const Case& c : cases) {
        // Both rows run in the same world, so the gold is put back to 100 before each.
        Castle(3)->m_Resource.m_nGold = 100;
        auto pEvent = std::make_unique<CEventData>();
        pEvent->m_nDefinitionId = 3;
        pEvent->m_nC1 = 3;
        pEvent->m_nInt1 = 25;
        m_pMode->SetCurrentEvent(std::move(pEvent));
        auto pNext = std::make_unique<CEventData>();
        // The test adds no definition 99, so this event only has to leave the queue; no box of its
        // own is expected among the keys.
        pNext->m_nDefinitionId = 99;
        m_pMode->GetPendingEvents().push_back(std::move(pNext));
        EXPECT_EQ(Answer(std::make_unique<CDlgEventWithOptions>(), true, c.nOption), c.keys) << c.nOption;
        EXPECT_EQ(Gold(3), c.nGold) << c.nOption;
        // For option 1 this also needs the result box to be closed, which Answer does, as it goes
        // on answering whatever is raised.
        EXPECT_EQ(m_pMode->GetPendingEvents().empty(), c.bNextTaken) << c.nOption;
        EXPECT_FALSE(m_pMode->IsEventBoxShown()) << c.nOption;
    }
}

} // namespace
