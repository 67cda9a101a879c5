// Tests of the morale drum: the change of each beat, dropped negative changes, fallen flags and the beat limit.
#include <gtest/gtest.h>

#include "MainCode/Battlefield/Flag.h"
#include "MainCode/Battlefield/MoraleDrum.h"
#include "MainCode/Units/DivisionFixture.h"
#include "MainCode/Units/Unit.h"

namespace {

// One army of one division (number 1: the army has no general) whose units all stand at the morale.
struct SDrumArmy {
    SDivisionWorld world;
    CArmy* pArmy = nullptr;
    CDivision* pDivision = nullptr;

    double dMorale;

    explicit SDrumArmy(double dUnitMorale, bool bLocal = false) : dMorale(dUnitMorale)
    {
        pDivision = &world.AddDivision(0, 1, 40, 3, CPt2i(500, 1000));
        world.armies[0]->m_bLocalHuman = bLocal;
        pArmy = world.armies[0].get();
        world.field.AddArmy(std::move(world.armies[0]));
        B3D_SetFrameCounter(100);
    }
    // Beats at the tick with every unit back at the morale, so that each beat reads the same mean.
    int BeatAt(int nTick)
    {
        for (CUnit* pUnit : world.field.GetUnits()) pUnit->m_dMorale = dMorale;
        B3D_SetFrameCounter(nTick);
        return pArmy->m_Drum.Beat();
    }
};

} // namespace

TEST(MoraleDrumTest, EachBeatGivesLessAndThreeBeatsAreAll)
{
    struct SCase {
        double dMorale;
        int anTicks[4];
        int anChanges[4];
        int anApplied[4];
    };
    // 2000: 0.25 x 30 x 20 = 150; 16 ticks later (10 - 9) x 20 x 0.25 = 5; at once (5 - 10) x 20 x 0.25 = -25.
    // 800: the third beat's negative change is dropped.
    for (const SCase& c : {SCase{2000.0, {100, 116, 116, 116}, {150, 5, -25, -1}, {150, 5, -25, 0}},
                           SCase{2000.0, {100, 100, 500, 900}, {150, 0, 100, -1}, {150, 0, 100, 0}},
                           SCase{800.0, {100, 116, 116, 117}, {60, 2, 0, -1}, {60, 2, 0, 0}}}) {
        SDrumArmy army(c.dMorale);
        for (CUnit* pUnit : army.world.field.GetUnits()) pUnit->m_dMorale = c.dMorale;
        ASSERT_EQ(army.pArmy->GetAverageMorale(), static_cast<int>(c.dMorale));
        for (int i = 0; i < 4; ++i) {
            const int nBefore = army.pDivision->m_nMorale;
            const int nChange = army.BeatAt(c.anTicks[i]);
            EXPECT_EQ(nChange, c.anChanges[i]) << c.dMorale << " beat " << i;
            EXPECT_EQ(army.pDivision->m_nMorale - nBefore, c.anApplied[i]);
        }
        EXPECT_EQ(army.pArmy->m_Drum.GetBeatsUsed(), 3);
    }
}

TEST(MoraleDrumTest, AFallenFlagSilencesTheDrum)
{
    for (const bool bLocal : {true, false}) {
        SDrumArmy army(2000.0, bLocal);
        CFlag flag(500, 0, CPt2i(300, 300), army.pArmy);
        flag.m_nHitPoints = 10;
        army.pArmy->m_pFlag[0] = &flag;
        flag.TakeDamage(10, nullptr);
        const int nMorale = army.pDivision->m_nMorale;
        EXPECT_EQ(army.BeatAt(200), bLocal ? CMoraleDrum::LOCAL_FLAG_LOST : 0);
        EXPECT_EQ(army.pDivision->m_nMorale, nMorale);
        EXPECT_EQ(army.pArmy->m_Drum.GetBeatsUsed(), bLocal ? 0 : 1) << "the other army's silent beat counts";
        army.pArmy->m_pFlag[0] = nullptr;
    }
}
