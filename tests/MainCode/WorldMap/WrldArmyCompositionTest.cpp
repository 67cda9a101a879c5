// Composing armies in the army management panel over the small campaign: who may join and the refusal
// box, the sixteen generals, the soldiers a general takes, unit types, the marshal, the city's existing
// armies, raising an army and the walkers to a distant one; ids that name nothing.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "Engine/DDImageSet.h"
#include "Engine/DDScrollScene.h"
#include "Engine/DDSprite.h"
#include "Graphics/Image.h"
#include "MainCode/Campaign/CampaignMath.h"
#include "MainCode/Campaign/WorldArmy.h"
#include "MainCode/WorldMap/WrldArmyComposition.h"
#include "Math/RandStream.h"
#include "WorldEventFixture.h"

namespace WC = WrldComposition;

namespace {

constexpr int COMPOSING_CITY = 3;   // the player's capital, where ruler 90 lives
constexpr int COMPOSING_RULER = 90;
// This set has two columns, so its sprites have a column 1 to show as pressed. Pressed() reads
// exactly that column.
constexpr int COMPOSING_TWO_CELL_SET = 900001;
const std::string POPUP_PREFIX = "LOCALTEXT_VRS_ARMY_MANAGEMENT_POP_UP_";

// Calls the mode's press and release handlers directly with sprite ids, without a mouse or a drawn
// frame. A sprite's id is a base plus the id of the person or army it stands for, so the helpers
// below make the campaign object and its sprites together. The tests then compare the composition,
// the pressed columns, the keys of the raised boxes and the campaign's own numbers.
class WrldArmyCompositionTest : public CWorldEventTest {
protected:
    // A fresh mode on a fresh scene.
    void StartMode() override
    {
        // The mode holds a bare pointer to the scene, so the old mode has to go before the old
        // scene is replaced on the next line. Tests that loop over cases call StartMode again for
        // each one, so this also runs in the middle of a test.
        m_pMode.reset();
        m_pScene = std::make_unique<CDDScrollScene>();
        CWorldEventTest::StartMode();
        m_pMode->SetWorkScene(m_pScene.get());
        m_pMode->SetSelectedCity(Castle(COMPOSING_CITY));
        NewPictureSet(COMPOSING_TWO_CELL_SET, 2);
        NewPictureSet(WC::BADGE_SET_ID, 1);
        for (int nId : {WC::CREATE_ARMY_MODE_ID, WC::OK_BUTTON_ID, WC::CANCEL_BUTTON_ID, WC::MARSHAL_BUTTON_ID})
            NewSprite(nId);
        for (int t = 0; t < WC::UNIT_TYPE_COUNT; ++t) NewSprite(WC::UNIT_TYPE_BUTTON_FIRST + t);
        // The ruler is already in the campaign and needs only his sprites here. Other persons get
        // theirs from General().
        AddSprites(COMPOSING_RULER);
    }
    void TearDown() override
    {
        // The scene is a member of this class and is destroyed before the members of the base. A
        // mode left alive until then would outlive the scene it points to.
        m_pMode.reset();
        CWorldEventTest::TearDown();
    }
    // Makes a picture set out of a plain picture 40 pixels wide and 20 high, three bytes to a
    // pixel, cut into the given number of columns: with 2, each cell is 20 wide. The same file is
    // written again on each call. A failed ASSERT here leaves this helper but not the caller.
    void NewPictureSet(int nSetId, int nColumns)
    {
        CMyImage image;
        image.Create(20, 40, 40 * 3, IMAGE_FORMAT_BGR24);
        ASSERT_GE(image.Save("picture.bmp"), 0);
        ASSERT_NE(m_pScene->NewImageSet("picture.bmp", nSetId, 1, nColumns, nullptr, false), nullptr);
    }
    CDDSprite* NewSprite(int nId)
    {
        return m_pScene->NewScreenSprite2(nullptr, m_pScene->GetImageSet(COMPOSING_TWO_CELL_SET), nId, 0, 0, 1);
    }
    // The person's row, composition portrait and entry, as the panel makes them.
    void AddSprites(int nPersonId)
    {
        for (int nBase : {WC::PERSON_ROW_BASE, WC::PORTRAIT_BASE, WC::ENTRY_BASE}) NewSprite(nBase + nPersonId);
    }
    // A general of the capital, 40 years old, of the unit type with the soldiers.
    CPerson* General(int nId, int nUnitType = 0, int nSoldiers = 1)
    {
        CPerson* pPerson = AddPerson(nId, 9, JOB_GENERAL, COMPOSING_CITY);
        pPerson->SetUnitType(nUnitType);
        // The count includes the general himself, so the default of 1 is a general without troops.
        pPerson->SetSoldierCount(nSoldiers);
        AddSprites(nId);
        return pPerson;
    }
    // An army of the capital's clan based there, led by the first person, at the offset from the city.
    CWorldArmy* Army(std::initializer_list<CPerson*> persons, int nOffset = 0)
    {
        CWorldArmy* pArmy = Campaign().CreateNewWorldArmy(-1);
        pArmy->m_pBaseCastle = Castle(COMPOSING_CITY);
        pArmy->m_Position = Castle(COMPOSING_CITY)->GetPosition() + CPt2i(nOffset, 0);
        bool bFirst = true;
        for (CPerson* pPerson : persons) {
            // The second argument is true for the first person alone, which makes him the leader;
            // the tests read him back through m_nLeaderId.
            pArmy->AddPerson(pPerson, bFirst, false);
            bFirst = false;
        }
        // The city's own list has to know the army as well: the limit of four armies is tested
        // against the size of this list.
        Castle(COMPOSING_CITY)->m_ArmiesHome.Add(pArmy);
        NewSprite(WC::CITY_ARMY_ICON_BASE + pArmy->m_nId);
        return pArmy;
    }
    // Gives a reference into the city's inventory, so a test can both set the stock and read what
    // a handler left of it.
    int& Stock(int nUnitType) { return *Castle(COMPOSING_CITY)->m_Resource.GetInventoryOfUnitType(nUnitType); }
    // A sprite that doesn't exist counts as not pressed, so EXPECT_FALSE(Pressed(id)) also passes
    // when the sprite is missing.
    bool Pressed(int nId) const { return m_pScene->GetSprite(nId) && m_pScene->GetSprite(nId)->GetCol() == 1; }
    // Copies the ids in the order the mode holds them, so comparing with a vector checks the order
    // of joining as well as the members.
    std::vector<int> Composition() const
    {
        const CIntList& ids = m_pMode->GetNewArmyPersonIds();
        return {ids.begin(), ids.end()};
    }
    void Row(int nPersonId) { m_pMode->OnPersonRowPress(WC::PERSON_ROW_BASE + nPersonId); }
    void Portrait(int nPersonId) { m_pMode->OnCompositionPortraitPress(WC::PORTRAIT_BASE + nPersonId); }
    // The existing army's icon pressed, as the press handler flips it before handing it over.
    void ChooseArmy(const CWorldArmy& army)
    {
        m_pScene->GetSprite(WC::CITY_ARMY_ICON_BASE + army.m_nId)->SetCol(1);
        m_pMode->SelectExistingArmy(WC::CITY_ARMY_ICON_BASE + army.m_nId);
    }
    // The keys of the raised boxes joined by "|", or "-" when no box was raised. Comparing with
    // "-" is how the tests state that the player was told nothing.
    std::string Keys() const { return m_Recorder.JoinKeys(); }

    std::unique_ptr<CDDScrollScene> m_pScene;
};

TEST_F(WrldArmyCompositionTest, SixteenGeneralsJoinTheSeventeenthIsRefused)
{
    for (int nId = 100; nId < 117; ++nId) General(nId);
    m_pMode->OnCreateArmyModePress();
    for (int nId = 100; nId < 116; ++nId) Row(nId);
    EXPECT_EQ(Composition().size(), 16u);
    EXPECT_EQ(Keys(), "-");
    // Persons 100 to 115 fill the sixteen places and 116 is one too many. His row must not stay
    // pressed either, or the list would show him as a member.
    Row(116);
    EXPECT_EQ(Composition().size(), 16u);
    EXPECT_FALSE(Pressed(WC::PERSON_ROW_BASE + 116));
    EXPECT_EQ(Keys(), POPUP_PREFIX + "TOO_MANY_GENERALS_FOR_ARMY");
}

TEST_F(WrldArmyCompositionTest, RefusedPersonsGetOneBoxWithTheirReasonsInTableOrder)
{
    const std::string cannot = POPUP_PREFIX + "PERSON_CANNOT_JOIN_ARMY";
    struct SCase {
        const char* pszName;
        // Run inside the loop after StartMode, because the persons have to be added to the
        // campaign the case will use.
        std::function<int()> setUp;   // the person pressed
        std::string keys;
    };
    const SCase cases[] = {
        {"a guest of 14", [this] {
             General(50)->m_nJob = JOB_NINJA;
             Person(50)->m_nBirthYear = 1536;
             return 50;
         },
         cannot + "|" + cannot + "_IS_GUEST|" + cannot + "_NOT_ACTIVE|" + cannot + "_NOT_OLD_ENOUGH"},
        // Person 72 is of age at 10: only the guest and the age lines.
        {"person 72 as a guest of 14", [this] {
             General(72)->m_nJob = JOB_NINJA;
             Person(72)->m_nBirthYear = 1536;
             return 72;
         },
         cannot + "|" + cannot + "_IS_GUEST|" + cannot + "_NOT_OLD_ENOUGH"},
        {"a general of another army", [this] {
             // The army stands at the city itself, yet its member is refused as not in the city:
             // belonging to an army that isn't being edited is enough.
             Army({General(60), General(61)});
             return 61;
         },
         cannot + "|" + cannot + "_NOT_IN_CITY"},
    };
    for (const SCase& c : cases) {
        StartMode();
        const int nId = c.setUp();
        m_pMode->OnCreateArmyModePress();
        Row(nId);
        EXPECT_EQ(Keys(), c.keys) << c.pszName;
        // The joined keys alone can't tell one box from several, so the number of boxes is checked
        // too: the sentence and its reasons share a single box.
        ASSERT_EQ(m_Recorder.GetRaised().size(), 1u) << c.pszName;
        EXPECT_TRUE(Composition().empty()) << c.pszName;
    }
}

TEST_F(WrldArmyCompositionTest, AGeneralTakesTheStockPlusOneUpToTheLargestDivision)
{
    struct SCase {
        int nUnitType;
        int nStock;
        int nSoldiers;   // before
        int nExpected;
        int nStockAfter;
    };
    // Soldiers are neither made nor lost: stock and division together hold the same number before
    // and after. For type 4, 500 + 200 = 700 becomes 80 + 620. For type 2, 500 + 1 = 501 becomes
    // 40 + 461. For type 3, 30 + 1 = 31 is below the limit, so the stock ends at 0.
    const SCase cases[] = {
        {0, 0, 1, 1, 0},       // a city without troops of the type: the general alone
        {2, 500, 1, 40, 461},  // cavalry: 40 at most
        {1, 500, 1, 80, 421},  // the others 80
        {3, 30, 1, 31, 0},     // the whole stock
        {4, 500, 200, 80, 620} // more than a division: the rest goes back
    };
    for (const SCase& c : cases) {
        StartMode();
        CPerson* pGeneral = General(100, c.nUnitType, c.nSoldiers);
        Stock(c.nUnitType) = c.nStock;
        m_pMode->OnCreateArmyModePress();
        Row(100);
        EXPECT_EQ(pGeneral->GetSoldierCount(), c.nExpected) << c.nUnitType;
        EXPECT_EQ(Stock(c.nUnitType), c.nStockAfter) << c.nUnitType;
    }
}

TEST_F(WrldArmyCompositionTest, AUnitTypeChangeReturnsAllSoldiersButOneAndTakesTheNewTypesShare)
{
    CPerson* pGeneral = General(100, 0, 1);
    Stock(0) = 100;
    Stock(2) = 500;
    m_pMode->OnCreateArmyModePress();
    Row(100);
    // He took 79 to stand beside himself, which leaves 21 in stock. The change of type below gives
    // those 79 back, so Stock(0) returns to 100, and then takes 39 of type 2: 500 - 39 = 461.
    ASSERT_EQ(pGeneral->GetSoldierCount(), 80);
    ASSERT_EQ(m_pMode->GetDivisionPerson(), pGeneral);   // the new general is shown in the box
    m_pMode->OnUnitTypePress(WC::UNIT_TYPE_BUTTON_FIRST + 2);
    EXPECT_EQ(Stock(0), 100);
    EXPECT_EQ(pGeneral->m_nUnitType, 2);
    EXPECT_EQ(pGeneral->GetSoldierCount(), 40);
    EXPECT_EQ(Stock(2), 461);
    // The type buttons work as one group: pressing one releases the others, so exactly the button
    // of type 2 is down.
    for (int t = 0; t < WC::UNIT_TYPE_COUNT; ++t) EXPECT_EQ(Pressed(WC::UNIT_TYPE_BUTTON_FIRST + t), t == 2) << t;
}

// The city's stock and its generals' divisions of every unit type, in that order.
using TroopCounts = std::vector<int>;

// Whatever the player did in create-army mode, cancel leaves the city's stock and every general's unit
// type and soldiers as they were: every order of adds, a removal and a change of unit type.
TEST_F(WrldArmyCompositionTest, ACancelledCompositionLeavesEveryCountOfTheCity)
{
    CPerson* pSwordsman = General(100, 1, 40);
    CPerson* pRider = General(101, 2, 32);
    Stock(0) = 300;
    Stock(1) = 178;
    Stock(2) = 127;
    // Takes the whole state as one flat list, so a single comparison covers stocks, unit types and
    // divisions.
    const auto counts = [&] {
        TroopCounts all;
        for (int t = 0; t < WC::UNIT_TYPE_COUNT; ++t) all.push_back(Stock(t));
        for (const CPerson* pPerson : {pSwordsman, pRider})
            all.insert(all.end(), {pPerson->m_nUnitType, pPerson->GetSoldierCount()});
        return all;
    };
    const TroopCounts before = counts();
    enum EStep { ROW_SWORDSMAN, ROW_RIDER, ROW_SWORDSMAN_AGAIN, TO_ARCHERS };
    // The steps must start in ascending order: next_permutation stops after the last ordering, so
    // a sorted start gives all 24 orders of the four steps. Whichever press of row 100 comes first
    // adds him and the later one takes him out.
    std::vector<int> steps = {ROW_SWORDSMAN, ROW_RIDER, ROW_SWORDSMAN_AGAIN, TO_ARCHERS};
    do {
        std::string order;
        m_pMode->OnCreateArmyModePress();
        for (int nStep : steps) {
            order += std::to_string(nStep);
            // The type press carries no person: it applies to whoever is in the division box at
            // that moment. Depending on the order that may be either general, or the press may
            // come before any row has been pressed.
            if (nStep == TO_ARCHERS)
                m_pMode->OnUnitTypePress(WC::UNIT_TYPE_BUTTON_FIRST + 4);
            else
                Row(nStep == ROW_RIDER ? 101 : 100);
        }
        m_pMode->OnArmyCancelRelease();
        // The mode isn't restarted between orders, so each one begins from what the last cancel
        // left. ASSERT stops at the first difference, since later orders would only repeat it; the
        // printed digits are the EStep values in the order pressed.
        ASSERT_EQ(counts(), before) << "steps " << order;
        EXPECT_TRUE(Composition().empty());
    } while (std::next_permutation(steps.begin(), steps.end()));
}

// A general taken out of the composition keeps his unit type: taken in again he leads his own kind, and
// the raised army holds exactly the troops the city and he had of it.
TEST_F(WrldArmyCompositionTest, AGeneralTakenOutAndInAgainRaisesHisOwnKind)
{
    CPerson* pSwordsman = General(100, 1, 40);
    Stock(0) = 300;
    Stock(1) = 178;
    m_pMode->OnCreateArmyModePress();
    // In, out and in again.
    for (int n = 0; n < 3; ++n) Row(100);
    EXPECT_EQ(pSwordsman->m_nUnitType, 1);
    EXPECT_EQ(Stock(0), 300);
    // No portrait has to be pressed first: the person added last is already the one shown, so the
    // button makes him marshal.
    m_pMode->OnMarshalRelease();
    m_pMode->OnArmyOkRelease();
    const CWorldArmy* pArmy = pSwordsman->GetCommandedArmy();
    ASSERT_NE(pArmy, nullptr);
    int nArmyTroops = 0;
    for (const CPerson* pPerson : pArmy->m_Persons) nArmyTroops += pPerson->GetSoldierCount();
    EXPECT_EQ(pSwordsman->m_nUnitType, 1);
    // Whatever the split, the sum must hold. With a full division of 80, the stock is 178 + 39 -
    // 79 = 138, and 138 + 80 = 218 = 178 + 40.
    EXPECT_EQ(Stock(1) + nArmyTroops, 178 + 40);
    EXPECT_EQ(Stock(0), 300);
}

TEST_F(WrldArmyCompositionTest, TheRulerBecomesMarshalWithoutAsking)
{
    m_pMode->OnCreateArmyModePress();
    Row(COMPOSING_RULER);
    EXPECT_EQ(m_pMode->GetMarshalId(), COMPOSING_RULER);
    EXPECT_TRUE(m_pMode->IsEditingCityArmy());
    EXPECT_EQ(Keys(), "-");
    const CDDSprite* pBadge = m_pScene->GetSprite(WC::PORTRAIT_BADGE_ID);
    ASSERT_NE(pBadge, nullptr);
    // The badge is a child of the ruler's portrait, so the parent shows whose badge it is. His
    // entry carries a second badge with an id of its own.
    EXPECT_EQ(pBadge->GetParent(), m_pScene->GetSprite(WC::PORTRAIT_BASE + COMPOSING_RULER));
    EXPECT_NE(m_pScene->GetSprite(WC::ENTRY_BADGE_BASE + COMPOSING_RULER), nullptr);
}

TEST_F(WrldArmyCompositionTest, OutsideCreateModeAClickSelectsExactlyOnePerson)
{
    for (int nId : {100, 101, 102}) General(nId);
    General(103)->m_nJob = JOB_NINJA;
    // Each press replaces the selection instead of adding to it, so only the last of the three
    // remains.
    for (int nId : {100, 101, 102}) Row(nId);
    EXPECT_EQ(Composition(), std::vector<int>({102}));
    for (int nId : {100, 101, 102}) EXPECT_EQ(Pressed(WC::PERSON_ROW_BASE + nId), nId == 102) << nId;
    Row(103);   // a guest is selected but joins no composition, without a box
    EXPECT_TRUE(Composition().empty());
    EXPECT_TRUE(Pressed(WC::PERSON_ROW_BASE + 103));
    EXPECT_FALSE(Pressed(WC::PERSON_ROW_BASE + 102));
    EXPECT_EQ(Keys(), "-");
}

TEST_F(WrldArmyCompositionTest, AssignMarshalWithTheRulerInTheCompositionOnlyTellsHeMustBeMarshal)
{
    General(100);
    m_pMode->OnCreateArmyModePress();
    Row(COMPOSING_RULER);
    Row(100);
    Portrait(100);
    m_pMode->OnMarshalRelease();
    EXPECT_EQ(Keys(), POPUP_PREFIX + "RULER_MUST_BE_MARSHALL");
    EXPECT_EQ(m_pMode->GetMarshalId(), COMPOSING_RULER);
}

TEST_F(WrldArmyCompositionTest, OkWithoutAChosenMarshalAsksForOneAndKeepsTheComposition)
{
    struct SCase {
        const char* pszName;
        bool bCandidate;   // another portrait pressed makes a candidate, not a chosen marshal
    };
    for (const SCase& c : {SCase{"none", false}, SCase{"a candidate only", true}}) {
        StartMode();
        General(100);
        General(101);
        m_pMode->OnCreateArmyModePress();
        Row(100);
        Row(101);
        // The portrait showing at this point is that of 101, so this press brings up 100 and
        // doesn't take him out.
        if (c.bCandidate) Portrait(100);
        const size_t nArmies = Campaign().m_ArmyList.size();
        m_pMode->OnArmyOkRelease();
        EXPECT_EQ(Keys(), POPUP_PREFIX + "ASSIGN_MARSHALL") << c.pszName;
        // A refused OK must leave the composition standing, so that the player can name a marshal
        // and press OK again.
        EXPECT_EQ(Composition(), std::vector<int>({100, 101})) << c.pszName;
        EXPECT_EQ(Campaign().m_ArmyList.size(), nArmies) << c.pszName;
    }
}

TEST_F(WrldArmyCompositionTest, ACityOfFourArmiesRefusesAFifthWithThreeTheMarshalLeadsTheNewOne)
{
    for (int nArmies : {3, 4}) {
        StartMode();
        for (int i = 0; i < nArmies; ++i) Army({General(200 + i)});
        General(100, 1, 1);
        General(101, 0, 1);
        Stock(0) = Stock(1) = 500;
        // Far more food than two divisions need for three months, so the supplies checked below
        // aren't cut short by an empty store.
        Castle(COMPOSING_CITY)->m_Resource.m_nFoodInventory = 100000;
        // The new army is expected to have AI flags 5: the low bits of the city's policy pass to
        // it and the bit 0x10000 does not.
        Castle(COMPOSING_CITY)->m_nDefencePolicy = 0x10005;
        m_pMode->OnCreateArmyModePress();
        Row(100);
        Row(101);   // the portrait of the one added last shows pressed
        m_pMode->OnMarshalRelease();
        ASSERT_EQ(m_pMode->GetMarshalId(), 101);
        // The id the next army would get, worked out before OK. Looking it up afterwards finds the
        // new army, or null when the city refused to raise one.
        const int nNextId = Campaign().m_ArmyList.GetMaxId() + 1;
        m_pMode->OnArmyOkRelease();
        CWorldArmy* pArmy = Campaign().m_ArmyList.FindByID(nNextId);
        if (nArmies == 4) {
            EXPECT_EQ(Keys(), "LOCALTEXT_VRS_ARMY_MANAGEMENT_CANNOT_CREATE_ANYMORE_ARMIES");
            EXPECT_EQ(pArmy, nullptr);
            EXPECT_EQ(Castle(COMPOSING_CITY)->m_ArmiesHome.size(), 4u);
            continue;
        }
        ASSERT_NE(pArmy, nullptr);
        EXPECT_EQ(Keys(), "-");
        EXPECT_EQ(pArmy->m_nLeaderId, 101);
        EXPECT_EQ(pArmy->m_Persons.size(), 2u);
        EXPECT_EQ(pArmy->m_pBaseCastle, Castle(COMPOSING_CITY));
        // Four again, but here it is the three earlier armies and the new one; in the refused case
        // above it is the four unchanged.
        EXPECT_EQ(Castle(COMPOSING_CITY)->m_ArmiesHome.size(), 4u);
        EXPECT_EQ(pArmy->m_dRaiseFactor, 1.0);
        EXPECT_EQ(pArmy->m_nAIFlags, 5);
        EXPECT_EQ(pArmy->m_bAutomatic, 0);
        // Three months of upkeep, cut to a whole number. The same amount leaves the city's food,
        // so nothing is gained or lost.
        EXPECT_EQ(pArmy->m_nSupplies, CAMPAIGN_Trunc(pArmy->GetMonthlyUpkeep() * 3.0));
        EXPECT_EQ(Castle(COMPOSING_CITY)->m_Resource.m_nFoodInventory, 100000 - pArmy->m_nSupplies);
    }
}

TEST_F(WrldArmyCompositionTest, ANewArmyOfACityUnderAnAutomaticPolicyIsTheComputers)
{
    // Either of the bits 0x80000 and 0x100000 is enough to make the army automatic, and 0x180002
    // has both. The low bits don't matter: 0x3 alone gives 0.
    const std::pair<int, int> cases[] = {{0, 0}, {0x3, 0}, {0x80000, 1}, {0x100001, 1}, {0x180002, 1}};
    for (const auto& [nPolicy, nAutomatic] : cases) {
        StartMode();
        Castle(COMPOSING_CITY)->m_nPolicyFlags = nPolicy;
        General(100);
        m_pMode->OnCreateArmyModePress();
        // The ruler becomes marshal on joining, so OK needs no press of the marshal button here.
        Row(COMPOSING_RULER);
        Row(100);
        const int nNextId = Campaign().m_ArmyList.GetMaxId() + 1;
        m_pMode->OnArmyOkRelease();
        const CWorldArmy* pArmy = Campaign().m_ArmyList.FindByID(nNextId);
        ASSERT_NE(pArmy, nullptr) << nPolicy;
        EXPECT_EQ(pArmy->m_nLeaderId, COMPOSING_RULER);
        EXPECT_EQ(pArmy->m_bAutomatic, nAutomatic) << nPolicy;
    }
}

TEST_F(WrldArmyCompositionTest, ARecruitOfADistantArmyWalksToItANearOneTakesHimAtOnce)
{
    for (int nOffset : {10, 300}) {
        StartMode();
        CWorldArmy* pArmy = Army({General(100)}, nOffset);
        CPerson* pRecruit = General(101);
        ChooseArmy(*pArmy);
        // Choosing an army loads its members into the composition and its leader as marshal, so OK
        // can follow without naming one.
        ASSERT_EQ(Composition(), std::vector<int>({100}));
        ASSERT_EQ(m_pMode->GetMarshalId(), 100);
        m_pMode->OnCreateArmyModePress();
        Row(101);
        m_pMode->OnArmyOkRelease();
        EXPECT_EQ(Keys(), "-");
        // The recruit gets the army's id at once in both cases. What waits for a distant army is
        // his place in m_Persons: until he arrives, m_nInactiveState holds the days of travel.
        EXPECT_EQ(pRecruit->m_nWorldArmyId, pArmy->m_nId) << nOffset;
        const CCastle* pCity = Castle(COMPOSING_CITY);
        if (nOffset == 10) {
            EXPECT_TRUE(pArmy->m_Persons.Contains(pRecruit));
            EXPECT_EQ(pRecruit->m_nInactiveState, 0);
        } else {
            EXPECT_FALSE(pArmy->m_Persons.Contains(pRecruit));
            EXPECT_EQ(pRecruit->m_nInactiveState, pCity->GetTravelDays(pCity, pArmy->GetPosition()));
            EXPECT_GT(pRecruit->m_nInactiveState, 0);
        }
        EXPECT_EQ(pArmy->m_nLeaderId, 100);
        EXPECT_FALSE(m_pMode->IsCityArmyChosen());
    }
}

TEST_F(WrldArmyCompositionTest, AWalkingRecruitStaysInTheArmyOnOk)
{
    CWorldArmy* pArmy = Army({General(100)});
    CPerson* pWalker = General(101);
    // Builds a recruit still on his way by hand: he has the army's id and six days to go but isn't
    // in m_Persons, so he isn't in the composition either. OK must not take his absence for a
    // removal and clear his army.
    pWalker->m_nWorldArmyId = pArmy->m_nId;
    pWalker->m_nInactiveState = 6;
    ChooseArmy(*pArmy);
    m_pMode->OnCreateArmyModePress();
    m_pMode->OnArmyOkRelease();
    ASSERT_EQ(Campaign().m_ArmyList.FindByID(pArmy->m_nId), pArmy);
    EXPECT_EQ(pWalker->m_nWorldArmyId, pArmy->m_nId);
    EXPECT_EQ(pWalker->m_nInactiveState, 6);
    EXPECT_EQ(pArmy->m_nLeaderId, 100);
}

TEST_F(WrldArmyCompositionTest, AMemberOfTheChosenArmyLeavesItsCompositionByHisRowAndMayComeBack)
{
    CWorldArmy* pArmy = Army({General(100), General(101)});
    ChooseArmy(*pArmy);
    m_pMode->OnCreateArmyModePress();
    Row(101);   // in the composition: his row takes him out
    ASSERT_EQ(Composition(), std::vector<int>({100}));
    // He still belongs to an army, which would get him refused elsewhere. Because it is the army
    // being edited, he may return without a box, and he joins at the end of the order.
    Row(101);
    EXPECT_EQ(Composition(), std::vector<int>({100, 101}));
    EXPECT_EQ(Keys(), "-");
    m_pMode->OnArmyOkRelease();
    EXPECT_EQ(pArmy->m_Persons.size(), 2u);
    EXPECT_EQ(pArmy->m_nLeaderId, 100);
}

TEST_F(WrldArmyCompositionTest, AnExistingArmyWhoseMembersAllLeaveIsDisbanded)
{
    CWorldArmy* pArmy = Army({General(100), General(101)}, 300);
    // Kept apart because OK disbands the army; after that, pArmy must not be used.
    const int nArmyId = pArmy->m_nId;
    CPerson* pRecruit = General(102);
    ChooseArmy(*pArmy);
    m_pMode->OnCreateArmyModePress();
    Portrait(100);   // the marshal's portrait shows pressed: he leaves
    Portrait(101);   // shown first, then taken out
    Portrait(101);
    ASSERT_TRUE(Composition().empty());
    Row(102);
    m_pMode->OnMarshalRelease();
    ASSERT_EQ(m_pMode->GetMarshalId(), 102);
    m_pMode->OnArmyOkRelease();
    EXPECT_EQ(Campaign().m_ArmyList.FindByID(nArmyId), nullptr);
    // The recruit has no army either: with the old members gone, OK disbands the army and doesn't
    // go on to raise a new one from him. He isn't sent walking, although the army stood 300 away.
    for (int nId : {100, 101, 102}) EXPECT_EQ(Person(nId)->m_nWorldArmyId, -1) << nId;
    EXPECT_EQ(pRecruit->m_nInactiveState, 0);
    // The icon may be removed or merely hidden; either way the player no longer sees it.
    EXPECT_TRUE(m_pScene->GetSprite(WC::CITY_ARMY_ICON_BASE + nArmyId) == nullptr ||
                m_pScene->GetSprite(WC::CITY_ARMY_ICON_BASE + nArmyId)->IsHidden());
}

TEST_F(WrldArmyCompositionTest, IdsNamingNothingDoNothingAndAreLogged)
{
    General(100);
    m_pMode->OnCreateArmyModePress();
    Row(100);
    const std::vector<int> before = Composition();
    struct SCase {
        std::function<void(CDDModeWrld&)> press;
        const char* pszLine;
    };
    // The row, button and icon messages name the full sprite id, not the person or army: 92179 is
    // PERSON_ROW_BASE - 1 and 792202 is UNIT_TYPE_BUTTON_FIRST + 5. A change to these bases means
    // changing the texts here.
    const SCase cases[] = {
        {[](CDDModeWrld& m) { m.OnPersonRowPress(WC::PERSON_ROW_BASE + 4242); }, "person 4242 who no longer exists"},
        {[](CDDModeWrld& m) { m.OnPersonRowPress(WC::PERSON_ROW_BASE - 1); }, "person row 92179 is no person's"},
        {[](CDDModeWrld& m) { m.OnCompositionPortraitPress(WC::PORTRAIT_BASE + 4242); }, "names person 4242"},
        {[](CDDModeWrld& m) { m.OnCompositionPortraitPress(WC::PORTRAIT_BASE + COMPOSING_RULER); },
         "is not in the composition"},
        {[](CDDModeWrld& m) { m.OnUnitTypePress(WC::UNIT_TYPE_BUTTON_FIRST + 5); }, "button 792202 passed over"},
        {[](CDDModeWrld& m) { m.SelectExistingArmy(WC::CITY_ARMY_ICON_BASE + 4242); }, "icon 86292 names no army"},
    };
    const int nDraws = MATH_GetRandomDrawCount();
    for (const SCase& c : cases) {
        c.press(*m_pMode);
        EXPECT_NE(LogText().find(c.pszLine), std::string::npos) << c.pszLine;
    }
    // The person in the box is gone.
    CPerson* pGone = Person(100);
    // He is taken off the residents and the changed persons first, so that neither list keeps a
    // pointer to him once the campaign's person list drops him.
    Castle(COMPOSING_CITY)->m_Residents.Remove(pGone, false);
    Campaign().m_ChangedPersons.Remove(pGone, false);
    Campaign().m_PersonList.Remove(pGone, true);
    m_pMode->OnUnitTypePress(WC::UNIT_TYPE_BUTTON_FIRST + 1);
    EXPECT_NE(LogText().find("without a person in the box"), std::string::npos);
    // The composition holds ids and not pointers, so it still lists 100 after the person has gone,
    // and the handlers have to look him up again.
    EXPECT_EQ(Composition(), before);
    EXPECT_EQ(Keys(), "-");
    EXPECT_EQ(MATH_GetRandomDrawCount(), nDraws);
}

TEST_F(WrldArmyCompositionTest, ComposingRaisingAndCancellingDrawNothing)
{
    for (int nId : {100, 101, 102}) General(nId);
    Stock(0) = Stock(1) = 300;
    Castle(COMPOSING_CITY)->m_Resource.m_nFoodInventory = 1000;
    // Counted after the setup, so that only the handlers' own draws would show. A draw made by the
    // panel would shift each later result taken from the same stream.
    const int nDraws = MATH_GetRandomDrawCount();
    m_pMode->OnCreateArmyModePress();
    // The second press of 101 takes him out again, so removal is covered as well as joining.
    for (int nId : {100, 101, 102, 101}) Row(nId);
    Portrait(100);
    m_pMode->OnUnitTypePress(WC::UNIT_TYPE_BUTTON_FIRST + 1);
    m_pMode->OnMarshalRelease();
    m_pMode->OnArmyCancelRelease();
    // Cancel has to clear the marshal, his badge and the pressed rows along with the list, because
    // the same mode starts a new composition right below.
    EXPECT_TRUE(Composition().empty());
    EXPECT_EQ(m_pMode->GetMarshalId(), -1);
    EXPECT_FALSE(m_pMode->IsCreateArmyMode());
    EXPECT_EQ(m_pScene->GetSprite(WC::PORTRAIT_BADGE_ID), nullptr);
    for (int nId : {100, 101, 102}) EXPECT_FALSE(Pressed(WC::PERSON_ROW_BASE + nId)) << nId;
    m_pMode->OnCreateArmyModePress();
    Row(COMPOSING_RULER);
    Row(100);
    m_pMode->OnArmyOkRelease();
    EXPECT_EQ(Person(COMPOSING_RULER)->GetCommandedArmy()->m_Persons.size(), 2u);
    EXPECT_EQ(MATH_GetRandomDrawCount(), nDraws);
}

} // namespace
