// Tests of recording the divisions' layout as a new army formation: slots along each facing, the divisions left
// out, the drawn fill of empty slots, the chain of recorded formations and when the AI step records.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>

#include "FormationWorld.h"
#include "MainCode/Battle3D/BattleFrame.h"
#include "System/GameFlags.h"

namespace {

// Random draws spent on one empty slot. The expected totals multiply it by the empty slots other
// than slot 0, which are nine with two divisions numbered above 0 and ten when one of the two is
// division 0.
constexpr int FIELD_SLOT_DRAWS = 2;

// The point turned clockwise by the facing, as the formation turns its slots.
CPt2i Turned(const CPt2i& d, float fFacing) { return FORMATION_TurnAndScale(d.x, d.y, fFacing, 1.0f); }

struct SRecordingWorld : SFormationWorld {
    explicit SRecordingWorld(float fFacing)
    {
        // Facing and origin are in place before InitSectors runs. The origin at (1000, 1000) lets
        // a division's offset be read straight off its field point.
        army().m_Facing.SetAngle(fFacing);
        army().m_ptOrigin = CPt2i(1000, 1000);
        // Recorded ids count up from this base, so the first recording is 201 and the next 202.
        army().m_nFormationIdBase = 200;
        army().InitSectors();
    }
    // A line division standing at the point, facing the way given relative to the army.
    CDivision& Stand(int nNumber, const CPt2i& at, float fRelative = 0.0f)
    {
        CDivision& division = Line(nNumber, at);
        // The sum is passed on without being wrapped: facing 90 with a relative 281 gives 371, and
        // with -270 gives -180. The flank cases therefore also cover angles outside 0 to 360.
        division.m_Facing.SetAngle(army().m_Facing.GetAngle() + fRelative);
        return division;
    }
    // Needs at least one recording to have been made. It returns the formation itself and not the
    // list entry, so a reference taken earlier still names the older formation after another
    // recording.
    CArmyFormation& Recorded() { return *army().m_OwnFormationList.back(); }
};

} // namespace

TEST(ArmyFormationRebuildTest, SlotsComeBackToWhereTheDivisionsStoodForEveryFacing)
{
    // Slot (x across, y in depth) of two divisions; x is widened by 1.6 on the field.
    const struct {
        int nNumber;
        // Offset from the origin before turning. Across the front 320 / 1.6 = 200 and -480 / 1.6 =
        // -300, while the depth is stored unchanged.
        CPt2i field;
        CPt2i slot;
    } divisions[] = {{3, {320, 200}, {200, 200}}, {5, {-480, -100}, {-300, -100}}};
    for (float fFacing : {0.0f, 90.0f, 180.0f, 270.0f}) {
        SRecordingWorld world(fFacing);
        for (const auto& d : divisions) world.Stand(d.nNumber, CPt2i(1000, 1000) + Turned(d.field, fFacing));
        // The layout is turned together with the army, so every facing must give the same slots
        // and the same number of draws.
        const int nDraws = SFormationWorld::Draws([&] { EXPECT_TRUE(world.army().RebuildFormationFromPositions()); });
        EXPECT_EQ(nDraws, FIELD_SLOT_DRAWS * 9) << "nine empty slots besides slot 0";
        CArmyFormation& recorded = world.Recorded();
        for (const auto& d : divisions) {
            EXPECT_EQ(recorded.GetSlotPosition(d.nNumber), d.slot) << fFacing;
            // The way back: turning and widening the slot again and adding the origin must land on
            // the exact field point, so no rounding loss is accepted for these numbers.
            EXPECT_EQ(recorded.GetSlotOffset(d.nNumber, world.army().m_Facing, 1.0f) + world.army().m_ptOrigin,
                      world.army().GetDivisionById(d.nNumber)->GetPosition())
                << fFacing;
            // A slot filled from a standing division gets the default order type and division
            // formation 8. An empty slot gets 2 and 16, which is how the other tests tell the two
            // apart.
            EXPECT_EQ(recorded.m_SlotOrderTypes[d.nNumber], CArmyFormation::DEFAULT_ORDER_TYPE);
            EXPECT_EQ(recorded.m_SlotDivFormations[d.nNumber], 8);
        }
        // No division 0 stands here, so slot 0 has nothing to record, and it is also passed over
        // by the drawn fill.
        EXPECT_EQ(recorded.GetSlotPosition(0), CPt2i(0, 0)) << "slot 0 is never filled in";
    }
}

TEST(ArmyFormationRebuildTest, FlankDivisionsTurnedAwayAndFallenOnesAreLeftOut)
{
    // Facing east the bands run down the field: y 1800 is the high flank, 120 the low flank, 1000 the centre;
    // a kept division's slot lies (y - 1000) / 1.6 across.
    const struct {
        // With the origin at y 1000, the kept slots work out as (1800 - 1000) * 5 / 8 = 500 and
        // (120 - 1000) * 5 / 8 = -550. Both divide evenly, so integer arithmetic is exact.
        int y;
        float fRelative;
        bool bKept;
    } cases[] = {{1800, 79.0f, true},  {1800, 80.0f, false}, {1800, 200.0f, false}, {1800, 201.0f, true},
                 {120, 159.0f, true},  {120, 160.0f, false}, {120, 280.0f, false},  {120, 281.0f, true},
                 {1000, 180.0f, true}, {1800, -270.0f, false}};
    for (const auto& c : cases) {
        SRecordingWorld world(90.0f);
        // The x equals the origin's, and facing east x is the depth, so the expected slot has
        // depth 0.
        world.Stand(4, CPt2i(1000, c.y), c.fRelative);
        world.army().RebuildFormationFromPositions();
        // A formation is recorded even when the only division is left out; its slot is then filled
        // like any other empty one.
        const CArmyFormation& recorded = world.Recorded();
        EXPECT_EQ(recorded.m_SlotOrderTypes[4], c.bKept ? CArmyFormation::DEFAULT_ORDER_TYPE : 2)
            << c.y << " " << c.fRelative;
        EXPECT_EQ(recorded.m_SlotDivFormations[4], c.bKept ? 8 : 16) << c.y << " " << c.fRelative;
        if (c.bKept) {
            EXPECT_EQ(recorded.GetSlotPosition(4), CPt2i((c.y - 1000) * 5 / 8, 0)) << c.y;
        }
    }
    const struct {
        const char* pszCase;
        // Each function breaks one condition only, so a failure points to the check that was lost.
        void (*spoil)(CDivision&);
    } fallen[] = {{"routed", [](CDivision& d) { d.m_bRouted = true; }},
                  {"out of play", [](CDivision& d) { d.m_bInPlay = false; }},
                  {"off the field", [](CDivision& d) { d.m_ptPosition = CPt2i(2000, 1000); }}};
    for (const auto& f : fallen) {
        SRecordingWorld world(90.0f);
        // Division 3 stays fit in every case and must still be recorded, which shows that the
        // spoiled division alone is dropped and not the whole layout.
        world.Stand(3, CPt2i(1200, 1000));
        // The spoiling comes after Stand, so that the moved position is not overwritten by the
        // placing.
        f.spoil(world.Stand(4, CPt2i(1000, 1000)));
        world.army().RebuildFormationFromPositions();
        EXPECT_EQ(world.Recorded().m_SlotOrderTypes[4], 2) << f.pszCase;
        EXPECT_EQ(world.Recorded().m_SlotOrderTypes[3], CArmyFormation::DEFAULT_ORDER_TYPE) << f.pszCase;
    }
}

TEST(ArmyFormationRebuildTest, EmptySlotsAreDrawnAboutTheFilledOnesAndKeptOnTheField)
{
    SRecordingWorld world(0.0f);
    // Division 0 does stand in this test, so slot 0 is filled from it and counts towards the mean
    // about which the others are drawn.
    world.Stand(0, CPt2i(1000, 1100));
    world.Stand(6, CPt2i(1320, 900));
    const int nDraws = SFormationWorld::Draws([&] { world.army().RebuildFormationFromPositions(); });
    // Slot 6 is the only filled one besides slot 0, which leaves ten slots with two draws each, 20
    // in all.
    EXPECT_EQ(nDraws, FIELD_SLOT_DRAWS * 10);
    const CArmyFormation& recorded = world.Recorded();
    // The filled slots (0, 100) and (200, -100) average (100, 0).
    const CRect bounds = world.field.GetBounds();
    for (int n = 1; n < CArmyFormation::SLOT_COUNT; ++n) {
        if (n == 6) continue;
        const CPt2i slot = recorded.GetSlotPosition(n);
        // The drawn depth stays within 400 of the mean depth, which is 0, and the drawn x within
        // 1200 of the mean x, which is 100.
        EXPECT_LE(std::abs(slot.y), 400) << n;
        EXPECT_LE(std::abs(slot.x - 100), 1200) << n;
        const CPt2i at = recorded.GetSlotOffset(n, world.army().m_Facing, 1.0f) + world.army().m_ptOrigin;
        // The x range alone does not keep a slot on the field: a slot at 1300 would stand at 1000
        // + 1300 * 1.6 = 3080. The slot is therefore checked again as a field point, with one unit
        // of slack for rounding.
        EXPECT_TRUE(at.x >= bounds.left - 1 && at.x <= bounds.right + 1) << n << " x " << at.x;
        EXPECT_EQ(recorded.m_SlotOrderTypes[n], 2);
        EXPECT_EQ(recorded.m_SlotDivFormations[n], 16);
    }
}

TEST(ArmyFormationRebuildTest, RecordingsChainToTheListsLastFormationWithTheMomentsAssessment)
{
    SRecordingWorld world(90.0f);
    CArmy& army = world.army();
    world.Stand(3, CPt2i(1100, 1000));
    // Stage and terrain are set before recording because the new formation copies them at that
    // moment.
    world.list.FindById(1)->m_nStage = 2;
    world.field.SetTerrainId(17);
    army.RebuildFormationFromPositions();
    CArmyFormation& first = world.Recorded();
    EXPECT_EQ(first.m_nId, 201);
    // With no earlier recording in the list there is no parent, which is written as -1.
    EXPECT_EQ(first.m_nParentId, -1);
    EXPECT_STREQ(first.GetName(), "dBase Formation 201");
    EXPECT_EQ(first.m_nStage, 2);
    EXPECT_EQ(first.m_nRecordedTerrain, 17);
    EXPECT_FLOAT_EQ(first.m_RecordedFacing.GetAngle(), 90.0f);
    EXPECT_FLOAT_EQ(first.m_fInPlaceRatio, 0.8f);

    // The assessment is changed between the two recordings. The second call stores it as the
    // condition that leads from the first formation to the second.
    army.m_nFrontGap = 1500;
    army.m_nGapCentre = 1400;
    army.m_nGapBands15 = 1300;
    army.m_nGapHighFlank = -200;
    army.m_fCentreShare = 0.25f;
    army.m_fLowFlankShare = 0.5f;
    army.m_fHighFlankFrontShare = 1.0f;
    army.m_nAssessment = 0x10001c7;
    army.RebuildFormationFromPositions();
    const CArmyFormation& second = world.Recorded();
    EXPECT_EQ(second.m_nId, 202);
    EXPECT_EQ(second.m_nParentId, 201);
    // The second recording also changes the first: the parent gets the new id among its values and
    // one condition formation pointing to it.
    EXPECT_TRUE(first.m_IntValues.Contains(202));
    ASSERT_EQ(first.m_ConditionFormations.size(), 1u);
    const CBattleConditionFormation& condition = **first.m_ConditionFormations.begin();
    // The shares are stored as whole percentages, 0.25 becoming 25, and the assessment bits go
    // last. The order of the array is the order of the stored values, since the comparison is on
    // raw memory.
    const int anExpected[] = {1500, 1400, 1300, -200, 25, 50, 100, 0x10001c7};
    EXPECT_EQ(std::memcmp(condition.m_nValues, anExpected, sizeof anExpected), 0);
    // The condition carries both ends of the link, the parent's id here and the successor's as its
    // target.
    EXPECT_EQ(condition.m_nExtraValue, 201);
    EXPECT_EQ(condition.m_nTargetFormationId, 202);
    // The newest formation has no successor yet, so it holds no condition until a further
    // recording is made.
    EXPECT_TRUE(second.m_ConditionFormations.empty());
}

TEST(ArmyFormationRebuildTest, ACastleSideRecordsWithoutWidening)
{
    SRecordingWorld world(0.0f);
    // This flag alone switches the widening off: the offset of 320 across is stored as 320, where
    // the other tests would get 200.
    world.army().m_bDefender = true;
    world.Stand(3, CPt2i(1320, 1200));
    world.army().RebuildFormationFromPositions();
    EXPECT_EQ(world.Recorded().GetSlotPosition(3), CPt2i(320, 200));
}

TEST(ArmyFormationRebuildTest, TheAIStepRecordsAHumanArmyOnlyWhenSwitchedOnAndDue)
{
    // A human army records on tick 1 whatever the frame. After that it needs a tick divisible by
    // four and a frame above 360, so tick 4 fails at 360 and passes at 361, and tick 5 fails even
    // at 999. Only the lowest flag bit matters, as flags of 3 work too.
    const struct {
        bool bHuman;
        int nFlags;
        int nTick;
        int nFrame;
        int nRecorded;
    } cases[] = {{true, 1, 1, 0, 1},   {true, 0, 1, 0, 0},   {false, 1, 1, 0, 0}, {true, 1, 4, 360, 0},
                 {true, 1, 4, 361, 1}, {true, 1, 5, 999, 0}, {true, 3, 8, 361, 1}};
    for (const auto& c : cases) {
        SRecordingWorld world(90.0f);
        world.Stand(3, CPt2i(1100, 1000));
        CArmy& army = world.army();
        army.m_Player.m_nControllerKind = c.bHuman ? CPlayer::CONTROLLER_HUMAN : CPlayer::CONTROLLER_COMPUTER;
        SYS_SetGameFlags(static_cast<uint32_t>(c.nFlags));
        B3D_SetFrameCounter(c.nFrame);
        army.m_nAITick = c.nTick;
        army.AIMain();
        // The flags are global, so they are cleared before the next case and before any other test
        // runs.
        SYS_SetGameFlags(0);
        EXPECT_EQ(army.m_OwnFormationList.GetCount(), c.nRecorded) << c.bHuman << c.nFlags << " " << c.nTick;
    }
}
