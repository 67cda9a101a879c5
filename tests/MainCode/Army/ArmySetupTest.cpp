// Tests of an army built from a side's army info: divisions by slot, formation fallbacks, own formation list,
// the set-up draws, outside input (start point, facing, unknown persons and formations) and reserve entries.
#include <gtest/gtest.h>

#include "MainCode/Units/ArmyInfo.h"
#include "MainCode/Units/DivisionFixture.h"

namespace {

// The division world with army formations 1 (slot 3 naming an unknown division formation) and 2, and an
// army info facing east from (300, 1000) whose persons stand in the given slots.
struct SArmyInfoWorld : SDivisionWorld {
    CArmyInfo info;

    // Gives every slot of both formations division formation 5, so a test can tell a slot's own
    // choice from the fallback 8. Slot 3 of formation 1 alone is then set to 99.
    explicit SArmyInfoWorld(std::initializer_list<int> slots)
    {
        for (int nId : {1, 2}) {
            auto pFormation = std::make_unique<CArmyFormation>(nId);
            for (int& nDivFormation : pFormation->m_SlotDivFormations) nDivFormation = 5;
            formations.GetArmyFormations().Add(std::move(pFormation));
        }
        formations.GetArmyFormations().Get(0)->m_SlotDivFormations[3] = 99;
        info.m_nArmyFormationID = 1;
        info.m_Facing.SetAngle(90.0f);
        info.m_ptPosition = CPt2i(300, 1000);
        info.m_eCivilization = 6;
        info.m_Player.m_nControllerKind = CPlayer::CONTROLLER_COMPUTER;
        info.m_Player.SetRelation(1, CPlayer::RELATION_ENEMY);
        // The slot stores only the person's id, so the person also has to be in m_Persons to be
        // found. Commanders are created in the order of the list, which makes commanders[0] the
        // one in the first slot named.
        for (int nSlot : slots) {
            CPerson& person = AddCommander(10, 0);
            info.m_Persons.Add(&person);
            info.SetGeneralId(nSlot, person.m_nId);
        }
    }

    // The army keeps pointers into this world, such as its formation, so the world must outlive
    // it. The info goes in by reference and can come back changed.
    std::unique_ptr<CArmy> Build() { return std::make_unique<CArmy>(0, &field, formations, info, nullptr, false); }
};

// Keeps the order of the army's list, so comparisons check the order as well as which divisions
// exist.
std::vector<int> Numbers(const CArmy& army)
{
    std::vector<int> numbers;
    for (const auto& pDivision : army.GetDivisions()) numbers.push_back(pDivision->m_nNumber);
    return numbers;
}

} // namespace

TEST(ArmySetupTest, DivisionsOfTheFilledSlotsListedLastMadeFirst)
{
    SArmyInfoWorld world({0, 3, 14});
    const auto pArmy = world.Build();
    // Slots are taken in ascending order and each new division goes to the front: 0, then 3, then
    // 14 reads back as 14, 3, 0.
    EXPECT_EQ(Numbers(*pArmy), (std::vector<int>{14, 3, 0}));
    EXPECT_EQ(pArmy->m_nDivisionCount, 3);
    EXPECT_EQ(pArmy->m_nSlot, 0);
    EXPECT_EQ(pArmy->m_ptOrigin, CPt2i(300, 1000));
    EXPECT_EQ(pArmy->GetRelation(0), CArmy::RELATION_FRIEND);
    EXPECT_EQ(pArmy->GetRelation(1), CArmy::RELATION_ENEMY);
    // The general is the person in slot 0, here the first commander created.
    EXPECT_EQ(pArmy->m_pGeneral, world.commanders[0].get());
    // Slot 3 names division formation 99, which the set lacks: formation 8 instead; the reserve takes 8.
    EXPECT_EQ(pArmy->GetDivisionById(3)->GetFormationId(), 8);
    EXPECT_EQ(pArmy->GetDivisionById(0)->GetFormationId(), 5);
    EXPECT_EQ(pArmy->GetDivisionById(14)->GetFormationId(), 8);
    EXPECT_TRUE(pArmy->HasSectorGrid());
    EXPECT_EQ(pArmy->m_OwnFormationList.GetCount(), 2);
    // The own list holds a separate object for formation 1, not the pointer of the shared set.
    EXPECT_NE(pArmy->m_OwnFormationList.Get(0), world.formations.GetArmyFormations().Get(0));
    EXPECT_EQ(pArmy->m_OwnFormationList.Get(1)->m_nId, 2);
}

TEST(ArmySetupTest, AtMostTwelveDivisionsAndNoneForUnknownPersons)
{
    SArmyInfoWorld full({0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20, 21, 22, 23, 24});
    const auto pFull = full.Build();
    // The limit is reached at slot 11, so slots 12 to 24 get no division although persons stand in
    // them.
    EXPECT_EQ(Numbers(*pFull), (std::vector<int>{11, 10, 9, 8, 7, 6, 5, 4, 3, 2, 1, 0}));
    EXPECT_EQ(pFull->m_nDivisionCount, 12);

    SArmyInfoWorld unknown({2, 5});
    // No person answers to this id: slot 0 yields neither a division nor a general, while slots 2
    // and 5 are still built.
    unknown.info.SetGeneralId(0, 4242);
    const auto pArmy = unknown.Build();
    EXPECT_EQ(Numbers(*pArmy), (std::vector<int>{5, 2}));
    EXPECT_EQ(pArmy->m_pGeneral, nullptr);
}

TEST(ArmySetupTest, MissingFormationFallsBackToTheFirstOrARow)
{
    SArmyInfoWorld world({0});
    world.info.m_nArmyFormationID = 77;
    const auto pArmy = world.Build();
    EXPECT_EQ(pArmy->m_pFormation, world.formations.GetArmyFormations().Get(0));
    // The id of the formation really used is written back, replacing the 77 in the info.
    EXPECT_EQ(world.info.m_nArmyFormationID, 1);

    SArmyInfoWorld empty({0, 1});
    // With no formation to fall back on, the army still gets one, a row in which slot 1 stands 100
    // to the left of the origin.
    empty.formations.GetArmyFormations().Clear(true);
    const auto pRow = empty.Build();
    ASSERT_NE(pRow->m_pFormation, nullptr);
    EXPECT_EQ(pRow->m_pFormation->GetSlotPosition(1), CPt2i(-100, 0));
    EXPECT_EQ(Numbers(*pRow), (std::vector<int>{1, 0}));
    // Without formation 1 the divisions take formation 8.
    EXPECT_EQ(pRow->GetDivisionById(0)->GetFormationId(), 8);
}

TEST(ArmySetupTest, LocalHumanStartsWithoutOwnFormations)
{
    SArmyInfoWorld world({0});
    world.info.m_Player.m_nControllerKind = CPlayer::CONTROLLER_HUMAN;
    // The same info with a computer controller gives two own formations in the first test; here
    // the list stays empty.
    world.info.m_Player.m_nPlayerId = PLAYER_GetLocalPlayerId();
    const auto pArmy = world.Build();
    EXPECT_TRUE(pArmy->IsLocalHuman());
    EXPECT_EQ(pArmy->m_OwnFormationList.GetCount(), 0);
}

TEST(ArmySetupTest, InitDrawsTemperamentThenAILevel)
{
    CArmy army(0);
    // Drawing from seed 77 first and then seeding again gives the expected values without fixing
    // any numbers. The order matters: 1 to 3 is drawn before 1 to 5.
    MATH_SeedRandom(RAND_STREAM_MAIN, 77);
    const int nTemperament = MATH_RandInt(1, 3, RAND_STREAM_MAIN);
    const int nLevel = MATH_RandInt(1, 5, RAND_STREAM_MAIN);
    MATH_SeedRandom(RAND_STREAM_MAIN, 77);
    // Read after the second seeding, so the difference covers Init alone. An extra draw there
    // would shift all later results of the stream.
    const int nBefore = MATH_GetRandomDrawCount();
    army.Init();
    EXPECT_EQ(MATH_GetRandomDrawCount() - nBefore, 2);
    EXPECT_EQ(army.m_nTemperament, nTemperament);
    EXPECT_EQ(army.m_nAILevel, nLevel);
    // Minus 1 marks a value not yet counted, as distinct from a counted 0.
    EXPECT_EQ(army.m_nSectorOwnAttack[5], -1);
    EXPECT_EQ(army.m_nFrontColumn[5], -1);
    EXPECT_EQ(army.m_ptOrigin, PT2I_NONE);
}

TEST(ArmySetupTest, OutsideStartPointAndFacingAreKeptSafe)
{
    SArmyInfoWorld world({0});
    world.info.m_ptPosition = CPt2i(-500, 90000);
    world.info.m_Facing.SetAngle(45.0f);
    const auto pArmy = world.Build();
    // Each coordinate moves to the nearest one on the field by itself: -500 becomes 0 and 90000
    // becomes 1999.
    EXPECT_EQ(pArmy->m_ptOrigin, CPt2i(0, 1999));
    EXPECT_FALSE(pArmy->HasSectorGrid());
    EXPECT_EQ(pArmy->m_rcZone[8], CRect(0, 0, 0, 0));
}

TEST(ArmySetupTest, ReserveEntryPointsByFacing)
{
    CBattlefield field;
    // The height comes first: this field is 10000 wide and 4000 high.
    ASSERT_TRUE(field.InitCells(4000, 10000, 100));
    CArmy army(0);
    army.m_pBattlefield = &field;
    // Every point lies 600 beyond an edge and the entry facing looks back onto the field: y = -600
    // faces south (180), y = 4000 + 600 faces north (0), x = -600 faces east (90). Turning the
    // army round mirrors the point: number 12 enters at x = 8250 facing east and at 10000 - 8250 =
    // 1750 facing west.
    const struct {
        float fFacing;
        int nNumber;
        CPt2i point;
        float fEntryFacing;
    } cases[] = {{90.0f, 12, CPt2i(8250, -600), 180.0f}, {270.0f, 12, CPt2i(1750, 4600), 0.0f},
                 {180.0f, 15, CPt2i(-600, 3450), 90.0f}, {0.0f, 21, CPt2i(2500, 4600), 0.0f},
                 {90.0f, 23, CPt2i(-600, 3000), 90.0f},  {270.0f, 24, CPt2i(8000, -600), 180.0f}};
    for (const auto& c : cases) {
        army.m_Facing.SetAngle(c.fFacing);
        CPt2i point;
        COrientation facing;
        EXPECT_TRUE(army.GetReserveEntryPoint(c.nNumber, point, facing)) << c.nNumber;
        EXPECT_EQ(point, c.point) << c.fFacing << " " << c.nNumber;
        EXPECT_FLOAT_EQ(facing.GetAngle(), c.fEntryFacing) << c.fFacing << " " << c.nNumber;
    }
    CPt2i point;
    COrientation facing;
    // Refused for its number, whatever the facing; the next call has a valid number but a facing
    // off the four compass directions.
    EXPECT_FALSE(army.GetReserveEntryPoint(11, point, facing));
    army.m_Facing.SetAngle(45.0f);
    EXPECT_FALSE(army.GetReserveEntryPoint(12, point, facing));
    EXPECT_EQ(point, PT2I_NONE);
}

TEST(ArmySetupTest, AnArmyBuiltFromItsInfoBeatsItsOwnDrum)
{
    SArmyInfoWorld world({0, 1});
    const auto pArmy = world.Build();
    // The drum has to work straight after construction, with no further set-up call.
    pArmy->BeatDrum();
    EXPECT_EQ(pArmy->m_Drum.GetBeatsUsed(), 1);
}
