// Tests of the treaty offer (its panels, pictures and ids) and of the negotiation with a clan: the options by
// the clans' standing, the branches with their draws on the main stream, gold, and the negotiator's fate.
#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "DataStructures/StrToIntMap.h"
#include "Engine/LocalTextManager.h"
#include "Engine/TextBlock.h"
#include "MainCode/Campaign/CampaignData.h"
#include "MainCode/Campaign/CampaignFixture.h"
#include "MainCode/Campaign/Castle.h"
#include "MainCode/Campaign/Nation.h"
#include "MainCode/Campaign/WorldArmy.h"
#include "MainCode/Campaign/WrldInfluenceMap.h"
#include "MainCode/Dialogs/DDDlgClickableImage.h"
#include "MainCode/Dialogs/DDDlgConfirmTreaty.h"
#include "MainCode/Dialogs/DDDlgMessageWithOptions.h"
#include "MainCode/Dialogs/DDDlgTreaties.h"
#include "MainCode/Persons/Person.h"
#include "Math/RandStream.h"
#include "DialogFixture.h"
#include "MainCode/WorldMap/WorldMapFixture.h"

namespace {

using EOption = CDDDlgTreaties::EOption;
using EQuestion = CDDDlgTreaties::EQuestion;

// The small campaign's clans of equal strength, the player's ruler weighing strength as the peace chance
// does when his trait is high: a peace offer's chance is then the relation x 0.01.
void BalanceClans(CCampaignData& campaign)
{
    // Sets the clans that exist at this moment. Clans created later, as by AddClan, need their own
    // strength. The helper has to run after FillSmallCampaign, since it expects clan 9 and its
    // ruler to be there.
    for (CNation* pClan : campaign.m_NationList) pClan->m_Assessment.m_anBlendedStrength[5] = 100;
    campaign.m_NationList.FindByID(9)->m_pRuler->m_nTrait3 = 60;
}

// The small campaign: the player's clan 9 (capital 3, ruler 90) and clan 3 (ruler 30), at war both ways.
class TreatyDialogsTest : public CDialogTest {
protected:
    void SetUp() override
    {
        CDialogTest::SetUp();
        WriteAnswerButtons();
        // The offer puts a clan's flag on a plate of its colour, so a background picture is
        // written for all 18 colours before a dialog is built.
        for (int c = 0; c < 18; ++c)
            ASSERT_TRUE(WriteButtonPicture(std::string("images/cmn/nationflags/cmn_btn_NationFlagBkgnd") +
                                               GAME_GetColourName(c) + "Mini.bmp",
                                           30, 20, 0x00202020 + c));
        FillSmallCampaign(m_campaign);
        BalanceClans(m_campaign);
        // Plenty of gold keeps a payment from failing by accident; tests about too little gold
        // lower it themselves.
        Player().GetCapital()->m_Resource.m_nGold = 100000;
    }
    CNation& Player() { return *m_campaign.m_NationList.FindByID(9); }
    CNation& Other() { return *m_campaign.m_NationList.FindByID(3); }
    // A clan with no castle of the given strength, its flag picture written.
    CNation& AddClan(int nId, int nStrength, int nFlag = 1)
    {
        CNation* pClan = m_campaign.CreateNewNation(nId);
        // The remainder keeps the colour within the 18 written plates: clan 100 gets colour 10.
        // Clans 18 apart share a colour, which matters where loaded pictures are counted.
        pClan->m_nColourId = nId % 18;
        pClan->m_nFlagNumber = nFlag;
        pClan->m_Assessment.m_anBlendedStrength[5] = nStrength;
        WriteFlag(nFlag, 30);
        return *pClan;
    }
    // The flag number is padded to three digits, so 62 gives a name ending in 062. The cell width
    // is a parameter because the offer spaces its flags by the picture's width.
    static void WriteFlag(int nFlag, int nCellWidth)
    {
        char szPath[96];
        std::snprintf(szPath, sizeof szPath, "images/cmn/nationflags/cmn_btn_NationFlag%.3d.bmp", nFlag);
        ASSERT_TRUE(WriteButtonPicture(szPath, nCellWidth, 20, 0x00406080));
    }
    // Ends the war and enters the treaty on both sides, since each clan keeps its own lists. No
    // treaty date is set, so a test that needs the treaty's age has to enter it.
    static void Ally(CNation& a, CNation& b)
    {
        a.m_Enemies.Remove(b.m_nId);
        b.m_Enemies.Remove(a.m_nId);
        a.m_MilitaryTreaties.Insert(b.m_nId);
        b.m_MilitaryTreaties.Insert(a.m_nId);
    }
    // Removes the war alone; a treaty between the two would stay. Tests that reuse clans have to
    // clear treaties separately.
    static void MakePeace(CNation& a, CNation& b)
    {
        a.m_Enemies.Remove(b.m_nId);
        b.m_Enemies.Remove(a.m_nId);
    }
    std::unique_ptr<CDDDlgConfirmTreaty> Offer(CPerson* pPerson, CNation& offering, CNation& receiving)
    {
        return std::make_unique<CDDDlgConfirmTreaty>(
            pPerson, &offering, &receiving, &m_campaign, CPt2i(213, 171), GamePath(FILE_GetFileName(3723)).c_str(),
            215, 216, CDDDlgConfirmTreaty::QUESTION_POS, CDDDlgConfirmTreaty::OK_POS, CDDDlgConfirmTreaty::CANCEL_POS,
            "LOCALTEXT_VRS_WRLD_MILITARY_TREATY_OFFER", false);
    }
    // The negotiator may be null, in which case nobody's fate is tested at the end.
    std::unique_ptr<CDDDlgTreaties> Negotiate(CPerson* pNegotiator = nullptr)
    {
        return std::make_unique<CDDDlgTreaties>(&Player(), &Other(), pNegotiator, &m_campaign, nullptr, true, true,
                                                CPt2i(-1, -1));
    }
    // Answers the open child as a click would and lets the negotiation take the answer: an option or target
    // (from 1; 0 cancels), yes or no, or a click on an outcome box.
    static void Choose(CDDDlgTreaties& dialog, int nOption)
    {
        // The type of the child depends on the question being asked, so the cast checks that a
        // list is open. A failed ASSERT leaves this helper but not the calling test, which then
        // runs on.
        auto* pList = dynamic_cast<CDDDlgMessageWithOptions*>(dialog.GetChild());
        ASSERT_NE(pList, nullptr);
        pList->m_nChosenOption = nOption;
        pList->m_bOk = nOption > 0;
        pList->SetClosing(true);
        // Closing the child is not enough: the negotiation reads the answer and takes its next
        // step in its own Action.
        dialog.Action();
    }
    static void Say(CDDDlgTreaties& dialog, bool bYes)
    {
        auto* pConfirm = dynamic_cast<CDDDlgConfirm*>(dialog.GetChild());
        ASSERT_NE(pConfirm, nullptr);
        // A yes or no goes in as a character message, so the question's real input handling runs,
        // unlike the list above, whose answer is set directly.
        Run(*pConfirm, {Char(bYes ? u'y' : u'n')});
        dialog.Action();
    }
    static void CloseOutcome(CDDDlgTreaties& dialog)
    {
        auto* pBox = dynamic_cast<CDDDlgClickableImage*>(dialog.GetChild());
        ASSERT_NE(pBox, nullptr);
        pBox->SetClosing(true);
        dialog.Action();
        // The outcome box is the last step, so its closing has to end the whole negotiation.
        EXPECT_TRUE(dialog.IsClosing());
    }
    // Turns an option's meaning into its number in the list, which shifts with the clans'
    // standing. If it is not offered the result is 0, which Choose takes as a cancel.
    static int Option(const CDDDlgTreaties& dialog, EOption eOption)
    {
        const auto& options = dialog.GetOptions();
        for (size_t i = 0; i < options.size(); ++i)
            if (options[i] == eOption) return static_cast<int>(i) + 1;
        ADD_FAILURE() << "option " << CDDDlgTreaties::OptionWord(eOption) << " is not offered";
        return 0;
    }
    CPerson& Ruler() { return *Player().m_pRuler; }
    // The first seed whose first main-stream draw of 1..100 passes the test.
    static uint32_t SeedWhoseFirstRoll(const std::function<bool(int)>& test)
    {
        for (uint32_t nSeed = 1; nSeed < 100000; ++nSeed) {
            MATH_SeedRandom(RAND_STREAM_MAIN, nSeed);
            if (test(MATH_RandInt(1, 100, RAND_STREAM_MAIN))) return nSeed;
        }
        ADD_FAILURE() << "no seed found";
        return 1;
    }
    // The first seed whose first main-stream pick of 0..2 is the one given.
    static uint32_t SeedWhoseFirstPick(int nPick)
    {
        for (uint32_t nSeed = 1; nSeed < 1000; ++nSeed) {
            MATH_SeedRandom(RAND_STREAM_MAIN, nSeed);
            if (MATH_RandInt(0, 2, RAND_STREAM_MAIN) == nPick) {
                // Seeding again takes back the trial draw, so the stream stands before the wanted
                // pick.
                MATH_SeedRandom(RAND_STREAM_MAIN, nSeed);
                return nSeed;
            }
        }
        ADD_FAILURE() << "no seed found";
        return 1;
    }
    CCampaignData m_campaign;
};

TEST_F(TreatyDialogsTest, OfferIdsStayApartWithinTheirRangesAndEndThere)
{
    struct Case {
        int nId;
        bool bClan;
        bool bValid;
    };
    const Case cases[] = {{0, true, true},        {500, true, true},       {501, true, false},
                          {-1, true, false},      {0, false, true},        {50000, false, true},
                          {50001, false, false},  {-1, false, false}};
    // Clans are valid from 0 to 500 and persons from 0 to 50000, both ends included; -1 and the
    // first number past the end are turned away.
    for (const Case& c : cases) {
        const bool bValid = c.bClan ? CDDDlgConfirmTreaty::ClanIds(c.nId, true).bValid
                                    : CDDDlgConfirmTreaty::PersonIds(c.nId).bValid;
        EXPECT_EQ(bValid, c.bValid) << c.nId << (c.bClan ? " clan" : " person");
    }
    // Every sprite of every clan on either side and every portrait sprite is its own, and so is every
    // picture set; the fixed ones lie beyond them all.
    std::set<int> sprites = {0, 1};
    std::set<int> sets = {CDDDlgConfirmTreaty::DECORATION_SET_ID};
    // insert reports false for a value already in the set, so any overlap stops the test at the
    // first id that collides.
    for (int c = 0; c < 18; ++c) ASSERT_TRUE(sets.insert(c + CDDDlgConfirmTreaty::PLATE_SET_BASE).second);
    for (int n = 0; n <= CDDDlgConfirmTreaty::MAX_CLAN_ID; ++n) {
        // The flag's picture set is entered once per clan, outside the loop over the sides. The
        // sprites below differ by side and are entered for both.
        ASSERT_TRUE(sets.insert(CDDDlgConfirmTreaty::ClanIds(n, false).nFlagSet).second) << n;
        for (bool bReceiving : {false, true}) {
            const auto ids = CDDDlgConfirmTreaty::ClanIds(n, bReceiving);
            ASSERT_TRUE(sprites.insert(ids.nFlagSprite).second) << n;
            ASSERT_TRUE(sprites.insert(ids.nPlateSprite).second) << n;
        }
    }
    for (int p = 0; p <= CDDDlgConfirmTreaty::MAX_PERSON_ID; ++p) {
        const auto ids = CDDDlgConfirmTreaty::PersonIds(p);
        ASSERT_TRUE(sprites.insert(ids.nPortraitSprite).second) << p;
        ASSERT_TRUE(sets.insert(ids.nPortraitSet).second) << p;
    }
    // The two starting ids, four for each of 501 clans and one for each of 50001 persons make
    // 52007 different sprites, all of which have to fit below 52011.
    EXPECT_LT(*sprites.rbegin(), 52011);
    EXPECT_FALSE(sprites.count(CDDDlgConfirmTreaty::DECORATION_SPRITE_ID));
    EXPECT_LT(CDDDlgConfirmTreaty::PersonIds(CDDDlgConfirmTreaty::MAX_PERSON_ID).nPortraitSet, 50527);
    // The texts of the highest clan and person stay below the fixed labels and apart.
    const auto last = CDDDlgConfirmTreaty::ClanIds(CDDDlgConfirmTreaty::MAX_CLAN_ID, false);
    EXPECT_LT(last.nNoEnemies, CDDDlgConfirmTreaty::OFFERING_LABEL_ID);
    // The persons' accept lines lie between two blocks of clan texts: above the last clan's
    // enemies label and below the first clan's line for no allies. Raising either maximum would
    // push these blocks into each other.
    EXPECT_LT(CDDDlgConfirmTreaty::PersonIds(CDDDlgConfirmTreaty::MAX_PERSON_ID).nAcceptText,
              CDDDlgConfirmTreaty::ClanIds(0, false).nNoAllies);
    EXPECT_GT(CDDDlgConfirmTreaty::PersonIds(0).nAcceptText, last.nEnemiesLabel);
}

TEST_F(TreatyDialogsTest, OfferShowsTheThreeStrongestAlliesAndNoneWithoutAndLoadsOnlyThePicturesShown)
{
    // Clan 3 has five allies (strengths 50, 80, 80, 20, 10), clan 9 none and no enemy but clan 3; an ally
    // beyond the ids is left out; clans 40 to 59 stand apart and load nothing.
    CNation& other = Other();
    // The war has to go first, or clan 9 would appear as an enemy and the line for no enemies
    // would be missing.
    MakePeace(other, Player());
    const int anStrengths[] = {50, 80, 80, 20, 10};
    for (int i = 0; i < 5; ++i) Ally(other, AddClan(20 + i, anStrengths[i]));
    // Clan 600 would be the strongest ally with 500, but its id is above the limit of 500. It must
    // be skipped without taking one of the three places.
    Ally(other, AddClan(600, 500));
    // These clans have flag pictures on disk, so loading them would succeed and raise the count of
    // picture sets checked below.
    for (int n = 40; n < 60; ++n) AddClan(n, 5);
    other.m_nFlagNumber = -1;
    WriteFlag(62, 44);
    MATH_SeedRandom(RAND_STREAM_MAIN, 5);
    auto pOffer = Offer(nullptr, other, Player());
    // The count runs from the last seeding. Showing an offer must not draw, or the random events
    // after it would shift.
    EXPECT_EQ(MATH_GetRandomDrawCount(), 0);
    // The flags of 22 (the later 80), 21 (the earlier 80) and 20 (50), from the panel's start each 44 + 12
    // apart (the negative flag number took picture 062, 44 pixels wide).
    const int anExpected[] = {22, 21, 20};
    for (int i = 0; i < 3; ++i) {
        const CDDSprite* pFlag = pOffer->GetSprite(CDDDlgConfirmTreaty::ClanIds(anExpected[i], false).nFlagSprite);
        ASSERT_NE(pFlag, nullptr) << anExpected[i];
        // The flags start 40 pixels into the dialog and stand at 40, 96 and 152. Of the two allies
        // with strength 80 the later one comes first.
        EXPECT_EQ(pFlag->GetRect().left - pOffer->GetRect().left, 40 + 56 * i) << anExpected[i];
    }
    for (int nLeftOut : {23, 24})
        EXPECT_EQ(pOffer->GetSprite(CDDDlgConfirmTreaty::ClanIds(nLeftOut, false).nFlagSprite), nullptr);
    const auto offering = CDDDlgConfirmTreaty::ClanIds(3, false);
    EXPECT_EQ(pOffer->GetText(offering.nNoAllies), nullptr);
    EXPECT_NE(pOffer->GetText(offering.nNoEnemies), nullptr);
    const auto receiving = CDDDlgConfirmTreaty::ClanIds(9, true);
    EXPECT_NE(pOffer->GetText(receiving.nNoAllies), nullptr);
    EXPECT_NE(pOffer->GetText(receiving.nNoEnemies), nullptr);
    // Flags of 3, 9, 20, 21, 22; plates of their colours (1, 4, 2, 3, 4).
    EXPECT_EQ(pOffer->CountLoadedPictureSets(), 5 + 4);
    // Without a bringer: no portrait, no accept line, no decoration.
    EXPECT_EQ(pOffer->GetSprite(CDDDlgConfirmTreaty::DECORATION_SPRITE_ID), nullptr);
    for (const std::string& key : pOffer->GetShownKeys()) EXPECT_NE(key, CDDDlgConfirmTreaty::KEY_ACCEPT_OFFER);
}

TEST_F(TreatyDialogsTest, OfferBroughtByAPersonAsksThroughHisPortraitAndAnswersLikeAnyQuestion)
{
    ASSERT_TRUE(WritePicture(GamePath(CDDDlgConfirmTreaty::DECORATION_PICTURE), 20, 20, 0x00808080));
    struct Case {
        int nPersonId;
        bool bPortrait;
    };
    for (const Case& c : {Case{31, true}, Case{50001, false}}) {
        CPerson& envoy = *m_campaign.m_PersonList.FindById(31);
        // The id is changed just while the dialog is built and then put back, as the next round
        // looks this person up by 31 again.
        envoy.m_nId = c.nPersonId;
        auto pOffer = Offer(&envoy, Other(), Player());
        envoy.m_nId = 31;
        EXPECT_EQ(pOffer->GetSprite(CDDDlgConfirmTreaty::DECORATION_SPRITE_ID) != nullptr, c.bPortrait);
        // The bringer's id is kept even when it is too high for a portrait, so leaving out the
        // picture does not lose who brought the offer.
        EXPECT_EQ(pOffer->m_nPrimeMinisterId, c.nPersonId);
        if (c.bPortrait) {
            EXPECT_NE(pOffer->GetText(CDDDlgConfirmTreaty::PersonIds(c.nPersonId).nAcceptText), nullptr);
        }
        EXPECT_EQ(pOffer->m_nOfferingClanId, 3);
        EXPECT_EQ(pOffer->m_nPlayerClanId, 9);
        // The offer answers to the same character as a plain question, with no handling of its own
        // needed here.
        Run(*pOffer, {Char(u'Y')});
        EXPECT_TRUE(pOffer->IsClosing());
        EXPECT_TRUE(pOffer->m_bAnswerYes);
        EXPECT_EQ(pOffer->GetDialogID(), DIALOG_ID_CONFIRM_TREATY);
    }
}

TEST_F(TreatyDialogsTest, OptionsFollowTheClansStanding)
{
    struct Case {
        const char* pszName;
        bool bPlayerAtWar;
        bool bOtherAtWar;
        bool bTreaty;
        bool bShogun;
        bool bTargets;
        std::vector<EOption> options;
    };
    // War and peace are offered when both sides agree on their state; a war on one side alone
    // leaves just the signing. A treaty turns signing into breaking. The joint attack needs a
    // treaty, a shogun and a target together: the treaty row has a target but no shogun and so
    // lacks it.
    const Case cases[] = {
        {"war both ways", true, true, false, false, false, {EOption::PEACE, EOption::SIGN}},
        {"at peace", false, false, false, false, false, {EOption::WAR, EOption::SIGN}},
        {"war one way", true, false, false, false, false, {EOption::SIGN}},
        {"the other's war only", false, true, false, false, false, {EOption::SIGN}},
        {"treaty", false, false, true, false, true, {EOption::WAR, EOption::BREAK}},
        {"shogun without targets", false, false, true, true, false, {EOption::WAR, EOption::BREAK}},
        {"shogun with targets", false, false, true, true, true, {EOption::WAR, EOption::BREAK, EOption::JOINT}},
    };
    for (const Case& c : cases) {
        CCampaignData campaign;
        FillSmallCampaign(campaign);
        BalanceClans(campaign);
        CNation& player = *campaign.m_NationList.FindByID(9);
        CNation& other = *campaign.m_NationList.FindByID(3);
        // The small campaign starts at war both ways. Peace is made first so that the row's flags
        // alone decide which side is at war.
        MakePeace(player, other);
        if (c.bPlayerAtWar) player.m_Enemies.Insert(3);
        if (c.bOtherAtWar) other.m_Enemies.Insert(9);
        if (c.bTreaty) Ally(player, other);
        player.m_pRuler->m_nIdentity = c.bShogun ? 1 : 0;
        if (c.bTargets) {
            CNation* pFoe = campaign.CreateNewNation(12);
            player.m_Enemies.Insert(12);
            // The target is at war with the player on both sides, as the player's entry and the
            // clan's own are separate.
            pFoe->m_Enemies.Insert(9);
        }
        // The dialog works on pointers into the campaign. It is declared after it and therefore
        // destroyed before it.
        CDDDlgTreaties dialog(&player, &other, nullptr, &campaign, nullptr, true, true, CPt2i(-1, -1));
        EXPECT_EQ(dialog.GetOptions(), c.options) << c.pszName;
        auto* pList = dynamic_cast<CDDDlgMessageWithOptions*>(dialog.GetChild());
        ASSERT_NE(pList, nullptr) << c.pszName;
        EXPECT_EQ(pList->GetOptionCount(), static_cast<int>(c.options.size())) << c.pszName;
        EXPECT_NE(pList->GetText(CDDDlgTreaties::FRIENDLINESS_VALUE_ID), nullptr) << c.pszName;
    }
    // With oneself there is nothing to negotiate.
    CDDDlgTreaties self(&Player(), &Player(), nullptr, &m_campaign, nullptr, true, true, CPt2i(-1, -1));
    // The negotiation closes during construction and opens no child, so a caller has to check
    // IsClosing before it expects a question.
    EXPECT_TRUE(self.IsClosing());
    EXPECT_EQ(self.GetChild(), nullptr);
}

TEST_F(TreatyDialogsTest, BranchesTakeTheirDrawsInOrderAndReportTheirOutcome)
{
    // The draws: the peace roll, then the clan model's own (a peace made draws once more for the other
    // side's peace), then the negotiator test last.
    // The negotiator is the player's ruler, as a ninja (job flag 8) or not. Relation 0 makes every peace
    // and computed treaty fail; 100 makes the other clan ask for gold.
    struct Case {
        const char* pszName;
        bool bAtPeace;
        bool bTreaty;
        int nRelation;
        bool bNinja;
        std::vector<int> answers; // option numbers, then 1 yes / 0 no
        std::string outcome;
        int nDraws;
        bool bChanged;
        bool bNegotiatorTested;
    };
    // Two rows trace the order. A refused peace takes the roll and the model's draw, 2, and a
    // ninja adds the negotiator test, 3. A paid peace takes the roll, the model's draw and one for
    // the other side's peace, 3, with no test of the negotiator although he is a ninja.
    const Case cases[] = {
        {"peace refused outright", false, false, 0, false, {1}, "NEGOTIATE_PEACE_OFFER_FAIL", 2, false, false},
        {"peace refused, negotiator tested", false, false, 0, true, {1}, "NEGOTIATE_PEACE_OFFER_FAIL", 3, false,
         true},
        {"gold asked, paid", false, false, 100, true, {1, 1}, "NEGOTIATE_PEACE_OFFER_SUCC", 3, true, false},
        {"gold asked, refused", false, false, 100, false, {1, 0}, "", 1, false, false},
        {"war declared", true, false, 50, true, {1, 1}, "DECLARE_WAR_RESULT", 1, true, true},
        {"war not declared", true, false, 50, true, {1, 0}, "", 0, false, false},
        {"treaty signed refused", true, false, 0, true, {2, 1}, "NEGOTIATE_SIGN_MILIT_FAIL", 4, false, true},
        {"treaty broken", true, true, 50, true, {2, 1}, "NEGOTIATE_BREAK_MILIT_RESULT", 1, true, true},
        {"options cancelled", true, false, 50, true, {0}, "", 0, false, false},
    };
    for (const Case& c : cases) {
        CCampaignData campaign;
        FillSmallCampaign(campaign);
        BalanceClans(campaign);
        CNation& player = *campaign.m_NationList.FindByID(9);
        CNation& other = *campaign.m_NationList.FindByID(3);
        player.GetCapital()->m_Resource.m_nGold = 1000000;
        if (c.bAtPeace) MakePeace(player, other);
        if (c.bTreaty) Ally(player, other);
        // AdjustRelation takes a change and not a target, so the present value is subtracted
        // first.
        player.AdjustRelation(&other, c.nRelation - player.GetRelation(&other), 0);
        CPerson& negotiator = *player.m_pRuler;
        negotiator.m_nJob = c.bNinja ? (JOB_RULER | CDDDlgTreaties::NEGOTIATOR_JOB_FLAG) : JOB_RULER;
        // The demand is read before the negotiation, because the peace changes the standing it may
        // be worked out from.
        const int nDemand = other.GetGoldDemand(&player);
        // Seeding comes last in the set-up, so the draw count covers the dialog alone, its
        // construction included.
        MATH_SeedRandom(RAND_STREAM_MAIN, 77);
        CDDDlgTreaties dialog(&player, &other, &negotiator, &campaign, nullptr, true, true, CPt2i(-1, -1));
        for (size_t i = 0; i < c.answers.size(); ++i) {
            if (i == 0)
                Choose(dialog, c.answers[0]);
            else
                Say(dialog, c.answers[i] != 0);
        }
        const std::vector<std::string> keys = dialog.GetOutcomeKeys();
        // The prefix LOCALTEXT_VRS_TREATY_ has 21 characters and is cut off. An empty list means
        // that the negotiation ended without a result box.
        EXPECT_EQ(keys.empty() ? "" : keys[0].substr(21), c.outcome) << c.pszName;
        EXPECT_EQ(MATH_GetRandomDrawCount(), c.nDraws) << c.pszName;
        EXPECT_EQ(dialog.m_bTreatyChanged, c.bChanged) << c.pszName;
        // The test of the negotiator ends in exactly one of two ways, lost or used, so the sum is
        // 1 when it took place and 0 when it did not.
        EXPECT_EQ(dialog.m_bNegotiatorLost + dialog.m_bNegotiatorUsed, c.bNegotiatorTested ? 1 : 0) << c.pszName;
        if (c.outcome.empty()) {
            EXPECT_TRUE(dialog.IsClosing()) << c.pszName;
        } else {
            // Showing the box drew nothing; its click ends the negotiation.
            dialog.Action();
            // Action has run once more with the box still open. Had it taken a step again, it
            // would have drawn or applied the result twice.
            EXPECT_EQ(MATH_GetRandomDrawCount(), c.nDraws) << c.pszName;
            CloseOutcome(dialog);
        }
        if (c.outcome == "NEGOTIATE_BREAK_MILIT_RESULT") {
            // Breaking a treaty openly removes it without entering it in either clan's list of
            // broken treaties.
            EXPECT_FALSE(player.HasMilitaryTreatyWith(&other));
            EXPECT_FALSE(player.m_BrokenMilitaryTreaties.Contains(3));
            EXPECT_FALSE(other.m_BrokenMilitaryTreaties.Contains(9));
        }
        if (c.outcome == "DECLARE_WAR_RESULT") {
            EXPECT_TRUE(player.IsAtWarWith(&other)) << c.pszName;
        }
        if (c.outcome == "NEGOTIATE_PEACE_OFFER_SUCC") {
            EXPECT_FALSE(player.IsAtWarWith(&other));
            EXPECT_FALSE(other.IsAtWarWith(&player));
            // The amount taken has to be the demand worked out before the dialog opened, not a new
            // figure after the peace.
            EXPECT_EQ(player.GetCapital()->m_Resource.m_nGold, 1000000 - nDemand);
        }
    }
}

TEST_F(TreatyDialogsTest, PeaceRollAtTheThresholdAsksForGoldAndOneAboveTriesAtOnce)
{
    Player().AdjustRelation(&Other(), 20 - Player().GetRelation(&Other()), 0);
    const double dChance =
        Other().GetChanceOfSigningTreatySuccessfully(&Player(), 4, Player().GetPersonInCharge(true), 0.0, nullptr);
    // The chance is a fraction and the roll runs from 1 to 100, so the limit is twice the
    // percentage: a chance of 0.2 gives 40. The cast drops the remainder.
    const int nThreshold = static_cast<int>(dChance * 200);
    // The limit and the number above it both have to be possible rolls, or the seed search below
    // could not find them.
    ASSERT_GT(nThreshold, 0);
    ASSERT_LT(nThreshold, 100);
    for (int nRoll : {nThreshold, nThreshold + 1}) {
        // The search has used up draws, so the stream is seeded again with its result before the
        // negotiation begins.
        MATH_SeedRandom(RAND_STREAM_MAIN, SeedWhoseFirstRoll([&](int r) { return r == nRoll; }));
        auto pDialog = Negotiate();
        Choose(*pDialog, 1);
        const bool bAsked = pDialog->GetQuestion() == EQuestion::PEACE_GOLD;
        EXPECT_EQ(bAsked, nRoll == nThreshold) << nRoll;
        // Being asked for gold stops after the peace roll. One above the limit goes straight on to
        // the clan model, which takes the second draw.
        EXPECT_EQ(MATH_GetRandomDrawCount(), bAsked ? 1 : 2) << nRoll;
    }
}

TEST_F(TreatyDialogsTest, GoldTooShortRefusesAndDirectPeaceEmptiesTheCapitalButNeverBelowNothing)
{
    // Asked for gold (relation 100) with too little: nothing changes.
    Player().AdjustRelation(&Other(), 50, 0);
    Player().GetCapital()->m_Resource.m_nGold = 10;
    auto pAsked = Negotiate();
    Choose(*pAsked, 1);
    ASSERT_EQ(pAsked->GetQuestion(), EQuestion::PEACE_GOLD);
    Say(*pAsked, true);
    ASSERT_EQ(pAsked->GetOutcomeKeys(), std::vector<std::string>{"LOCALTEXT_VRS_TREATY_NOT_ENOUGH_GOLD"});
    EXPECT_EQ(Player().GetCapital()->m_Resource.m_nGold, 10);
    EXPECT_TRUE(Player().IsAtWarWith(&Other()));
    // The refusal for lack of gold comes after a yes, so neither the gold nor the war may have
    // been touched by then.
    EXPECT_FALSE(pAsked->m_bTreatyChanged);

    // A direct peace that succeeds takes the demand from a capital holding less: it gives what it has.
    for (uint32_t nSeed = 1; nSeed < 2000; ++nSeed) {
        // Each seed gets a new campaign, because a failed attempt can leave its mark on the clans
        // and change the chances of the next.
        CCampaignData campaign;
        FillSmallCampaign(campaign);
        BalanceClans(campaign);
        CNation& player = *campaign.m_NationList.FindByID(9);
        CNation& other = *campaign.m_NationList.FindByID(3);
        player.AdjustRelation(&other, 30 - player.GetRelation(&other), 0);
        player.GetCapital()->m_Resource.m_nGold = 10;
        MATH_SeedRandom(RAND_STREAM_MAIN, nSeed);
        CDDDlgTreaties dialog(&player, &other, nullptr, &campaign, nullptr, true, true, CPt2i(-1, -1));
        Choose(dialog, 1);
        // This also passes over seeds that lead to the question about gold, since no outcome is
        // there yet. The first direct success is checked and ends the test.
        if (dialog.GetOutcomeKeys() != std::vector<std::string>{"LOCALTEXT_VRS_TREATY_NEGOTIATE_PEACE_OFFER_SUCC"})
            continue;
        // The demand is larger than the 10 held, so the payment stops at 0 and does not go
        // negative.
        EXPECT_EQ(player.GetCapital()->m_Resource.m_nGold, 0);
        EXPECT_FALSE(player.IsAtWarWith(&other));
        EXPECT_TRUE(dialog.m_bTreatyChanged);
        return;
    }
    FAIL() << "no seed makes a direct peace";
}

TEST_F(TreatyDialogsTest, ShogunSignsForCertainAndOffersAtMostTenTargets)
{
    MakePeace(Player(), Other());
    Ruler().m_nIdentity = 1;
    // A bad relation would normally make signing fail, so the success below has to come from the
    // ruler's identity.
    Player().AdjustRelation(&Other(), -50, 0);
    // The shogun's offer signs whatever the relation.
    auto pSign = Negotiate();
    Choose(*pSign, Option(*pSign, EOption::SIGN));
    Say(*pSign, true);
    EXPECT_EQ(pSign->GetOutcomeKeys(), std::vector<std::string>{"LOCALTEXT_VRS_TREATY_NEGOTIATE_SIGN_MILIT_SUCC"});
    EXPECT_TRUE(Player().HasMilitaryTreatyWith(&Other()));
    EXPECT_TRUE(pSign->m_bTreatyChanged);
    EXPECT_FALSE(pSign->m_bNegotiatorUsed);

    // Twelve enemies get strengths 0 to 11, two more than the list takes. The strongest, clan 111,
    // has to come first although it was added last.
    for (int n = 0; n < 12; ++n) {
        CNation& foe = AddClan(100 + n, n);
        Player().m_Enemies.Insert(foe.m_nId);
        foe.m_Enemies.Insert(9);
    }
    // This negotiation builds on the treaty signed above; without it the joint attack would not be
    // offered.
    auto pJoint = Negotiate();
    Choose(*pJoint, Option(*pJoint, EOption::JOINT));
    ASSERT_EQ(pJoint->GetQuestion(), EQuestion::TARGETS);
    EXPECT_EQ(pJoint->GetTargetIds().size(), 10u);
    EXPECT_EQ(pJoint->GetTargetIds().front(), 111);
    EXPECT_EQ(static_cast<CDDDlgMessageWithOptions*>(pJoint->GetChild())->GetOptionCount(), 10);
    // A target beyond the list ends the negotiation without a draw.
    const int nDraws = MATH_GetRandomDrawCount();
    // The list has ten entries, so answer 11 has no target. It has to be turned away before the
    // target ids are read with it.
    Choose(*pJoint, 11);
    EXPECT_TRUE(pJoint->IsClosing());
    EXPECT_EQ(MATH_GetRandomDrawCount(), nDraws);
}

TEST_F(TreatyDialogsTest, JointAttackAgreedSignedOrPaidForAndRefusedWithItsReason)
{
    // The player's shogun is allied with clan 3 and at war with clan 12, the target. The other clan's first
    // main-stream pick of 0..2 decides: 0 refuses, 1 asks gold by the player's population (7000: 1000 gold),
    // 2 agrees for nothing.
    struct Case {
        const char* pszName;
        int nPick;
        bool bAlreadyAimed;
        int nGold;
        std::vector<bool> answers;
        std::vector<std::string> outcome;
        bool bSigned;
    };
    const std::string T = "LOCALTEXT_VRS_TREATY_";
    // The first pick gives 0 for a refusal, 1 for a price and 2 for a free yes. A purse of 999 is
    // one short of the price of 1000, so the yes to the price ends without a deal. In the last row
    // the clan agrees, but the signing fails because it already aims at clan 12.
    const Case cases[] = {
        {"refused", 0, false, 100000, {}, {T + "JOINT_MILITARY_ATTACK_FAIL", T + "JOINT_MILITARY_ATTACK_FAIL_REFUSED"},
         false},
        {"agreed for nothing", 2, false, 100000, {}, {T + "JOINT_MILITARY_ATTACK_SUCC"}, true},
        {"agreed for gold, paid", 1, false, 100000, {true}, {T + "JOINT_MILITARY_ATTACK_SUCC"}, true},
        {"agreed for gold, too little", 1, false, 999, {true}, {T + "NOT_ENOUGH_GOLD"}, false},
        {"agreed for gold, declined", 1, false, 100000, {false}, {}, false},
        {"already aimed at the target", 2, true, 100000, {}, {T + "JOINT_MILITARY_ATTACK_SIGNING_FAIL"}, false},
    };
    for (const Case& c : cases) {
        CCampaignData campaign;
        FillSmallCampaign(campaign);
        BalanceClans(campaign);
        CNation& player = *campaign.m_NationList.FindByID(9);
        CNation& other = *campaign.m_NationList.FindByID(3);
        Ally(player, other);
        // Together with the treaty and the enemy below, this identity makes the joint attack
        // appear among the options.
        player.m_pRuler->m_nIdentity = 1;
        CNation* pTarget = campaign.CreateNewNation(12);
        player.m_Enemies.Insert(12);
        pTarget->m_Enemies.Insert(9);
        if (c.bAlreadyAimed) other.m_nJointTargetId = 12;
        player.GetCapital()->m_Resource.m_nGold = c.nGold;
        // Taken before the request, as a refusal lowers the relation by 10.
        const int nRelation = other.GetRelation(&player);
        CDDDlgTreaties dialog(&player, &other, nullptr, &campaign, nullptr, true, true, CPt2i(-1, -1));
        Choose(dialog, Option(dialog, EOption::JOINT));
        ASSERT_EQ(dialog.GetTargetIds(), std::vector<int>{12}) << c.pszName;
        // Seeded when the target list is already open, so that the clan's decision is the first
        // draw the next step takes.
        MATH_SeedRandom(RAND_STREAM_MAIN, SeedWhoseFirstPick(c.nPick));
        Choose(dialog, 1);
        if (c.nPick == 1) {
            ASSERT_EQ(dialog.GetQuestion(), EQuestion::JOINT_GOLD) << c.pszName;
            // The price is a text block of the open question, so the amount checked is the one the
            // player sees before he answers.
            const CTextBlock* pAmount = dialog.GetChild()->GetText(CDDDlgTreaties::AMOUNT_TEXT_ID);
            ASSERT_NE(pAmount, nullptr) << c.pszName;
            EXPECT_EQ(std::u16string(pAmount->GetText()), u"1000") << c.pszName;
        }
        for (bool bYes : c.answers) Say(dialog, bYes);
        EXPECT_EQ(dialog.GetOutcomeKeys(), c.outcome) << c.pszName;
        EXPECT_EQ(dialog.m_bTreatyChanged != 0, c.bSigned) << c.pszName;
        // The deal is stored on both sides: the player's clan gets the target and the other clan
        // gets its partner. One entry without the other does not count as signed.
        EXPECT_EQ(player.m_nJointTargetId == 12 && other.m_nJointPartnerId == 9, c.bSigned) << c.pszName;
        const bool bPaid = c.bSigned && c.nPick == 1;
        // Gold leaves the capital just when a priced deal is signed. A free yes, a decline and a
        // failed payment leave the purse full.
        EXPECT_EQ(player.GetCapital()->m_Resource.m_nGold, c.nGold - (bPaid ? 1000 : 0)) << c.pszName;
        if (c.nPick == 0) {
            EXPECT_EQ(other.GetRelation(&player), nRelation - 10) << "a refusal costs relation";
        }
        if (c.outcome.empty()) {
            EXPECT_TRUE(dialog.IsClosing()) << c.pszName;
        }
    }
}

TEST_F(TreatyDialogsTest, WarQuestionWarnsOfARecentTreatyOrFriendshipUnlessTheirArmyStandsInOurLand)
{
    // The warnings' texts are their keys; the grid gives the player's capital (castle 3) the right half.
    auto pKeys = std::make_unique<CStrToIntMap>();
    auto pTexts = std::make_unique<CLocalTextManager>(8);
    const char* const apszWarnings[] = {"LOCALTEXT_VRS_TREATY_DECLARE_WAR_WITH_TREATY_MADE",
                                        "LOCALTEXT_VRS_TREATY_DECLARE_WAR_WITH_FRIENDLY"};
    // Each key is mapped to a text equal to itself, so the shown text tells which warning was
    // chosen.
    for (int i = 0; i < 2; ++i) {
        pKeys->Set(apszWarnings[i], i + 1);
        pTexts->GetTextBlock(i + 1)->SetText(apszWarnings[i]);
    }
    // The raw pointer has to be taken before the next line moves the map. Moving a unique_ptr
    // leaves the object where it is, so the pointer stays valid.
    pTexts->SetTagMap(pKeys.get());
    GAME_SetTextManager(std::move(pTexts), std::move(pKeys));
    WorldMapFixture::InitGrid(m_campaign.m_LandPathMap, 6, 3);
    CWrldInfluenceMap& map = m_campaign.m_InfluenceMap;
    map.Init(&m_campaign.m_LandPathMap, &m_campaign.m_NationList, &m_campaign.m_CastleList);
    for (int nCell = 0; nCell < map.GetCellCount(); ++nCell) {
        // All cities start far from the cell, then one is made near: index 0 for columns 0 to 2
        // and index 2 for columns 3 to 5. With equal costs the halves would have no clear owner.
        for (int k = 0; k < map.GetCityCount(); ++k) map.SetMoveCostByIndex(k, nCell, 100);
        map.SetMoveCostByIndex(nCell % 6 < 3 ? 0 : 2, nCell, 1);
    }
    // The nearest cities are worked out from the costs, so this has to follow the loop that sets
    // them.
    map.ComputeNearestCities();
    ASSERT_EQ(map.GetCityAtCell(CPt2i(4, 1), false), Player().GetCapital());
    // One army serves all rows; a row decides by the other clan's list whether it counts.
    CWorldArmy* pArmy = m_campaign.CreateNewWorldArmy(-1);

    struct Case {
        const char* pszName;
        int nTreatyMonthsAgo; // -1: no treaty
        int nRelation;
        bool bArmyInOurLand;
        const char* pszWarning;
    };
    // The treaty warning comes first and an army does not lift it. After thirty months the treaty
    // is no longer recent, but the pair still counts as friendly at relation 50. An army in the
    // land removes the friendship warning alone.
    const Case cases[] = {
        {"a treaty of a year", 12, 50, false, apszWarnings[0]},
        {"a treaty of a year, their army in our land", 12, 50, true, apszWarnings[0]},
        {"a treaty of thirty months", 30, 50, false, apszWarnings[1]},
        {"friends", -1, 90, false, apszWarnings[1]},
        {"friends, their army in our land", -1, 90, true, nullptr},
        {"neither", -1, 50, false, nullptr},
    };
    for (const Case& c : cases) {
        // The row before ended in a declared war, so war, treaties and dates are all cleared
        // before the new standing is built.
        MakePeace(Player(), Other());
        for (CNation* pClan : {&Player(), &Other()}) {
            pClan->m_MilitaryTreaties.Remove(pClan == &Player() ? 3 : 9);
            pClan->m_MilitaryTreatyDates.clear();
        }
        if (c.nTreatyMonthsAgo >= 0) {
            Ally(Player(), Other());
            // The campaign stands at April 1550.
            Player().m_MilitaryTreatyDates[3] = c.nTreatyMonthsAgo == 12 ? CDate(1549, 3) : CDate(1547, 9);
            // Checks the date arithmetic the rows rely on: months count from 0, so from (1547, 9)
            // to (1550, 3) it is 36 - 6 = 30.
            ASSERT_EQ(m_campaign.m_CampaignMonth.GetMonthsSince(Player().m_MilitaryTreatyDates[3]),
                      c.nTreatyMonthsAgo);
        }
        Player().AdjustRelation(&Other(), c.nRelation - Player().GetRelation(&Other()), 0);
        // The argument false takes the army off the list without deleting it, as it is used again
        // in the next row.
        Other().m_ArmyList.Clear(false);
        // The position is in map units and lies 7 units inside cell (4, 1), which the grid gives
        // to the player's capital.
        pArmy->m_Position = CPt2i(4 * WorldMapFixture::CELL + 7, WorldMapFixture::CELL + 7);
        if (c.bArmyInOurLand) Other().m_ArmyList.Add(pArmy);
        auto pDialog = Negotiate();
        Choose(*pDialog, Option(*pDialog, EOption::WAR));
        ASSERT_EQ(pDialog->GetQuestion(), EQuestion::WAR) << c.pszName;
        // The warning has the id after the amount's. When none is due the block is missing
        // altogether, not just empty.
        const CTextBlock* pWarning = pDialog->GetChild()->GetText(CDDDlgTreaties::AMOUNT_TEXT_ID + 1);
        if (!c.pszWarning) {
            EXPECT_EQ(pWarning, nullptr) << c.pszName;
        } else {
            ASSERT_NE(pWarning, nullptr) << c.pszName;
            // The shown text is UTF-16 and the key plain characters. Copying one by one is enough
            // to widen it, as the key is ASCII.
            EXPECT_EQ(std::u16string(pWarning->GetText()),
                      std::u16string(c.pszWarning, c.pszWarning + std::char_traits<char>::length(c.pszWarning)))
                << c.pszName;
        }
        // War on a recent ally or a friend (an army in our land spares the warning, not the reputation) turns
        // the other clans against the player, and the result says so.
        Say(*pDialog, true);
        std::vector<std::string> outcome{"LOCALTEXT_VRS_TREATY_DECLARE_WAR_RESULT"};
        // The second condition covers the friends whose army stands in the player's land: no
        // warning is shown, yet the other clans still take offence.
        if (c.pszWarning || c.nRelation == 90)
            outcome.push_back("LOCALTEXT_VRS_TREATY_OTHER_NATIONS_FRIENDLINESS");
        EXPECT_EQ(pDialog->GetOutcomeKeys(), outcome) << c.pszName;
        EXPECT_TRUE(Player().IsAtWarWith(&Other())) << c.pszName;
    }
    // The list lets go of the army first, so that the campaign's end does not meet it there as
    // well.
    Other().m_ArmyList.Clear(false);
    // The text manager is global, so it is taken away again and later tests do not read these two
    // texts.
    GAME_SetTextManager(nullptr, nullptr);
}

} // namespace
