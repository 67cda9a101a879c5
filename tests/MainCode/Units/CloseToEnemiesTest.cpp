// Tests of the units' close-to-enemies flags: fighting and pressed units are close at once, the others look around
// through the cells on their fifth frame and keep their flag between.
#include <gtest/gtest.h>

#include "MainCode/Units/DivisionFixture.h"
#include "MainCode/Units/Unit.h"

TEST(CloseToEnemies, UnitsLookOnTheirFifthFrameUnlessFightingOrPressed)
{
    SDivisionWorld world;
    // The first two divisions stand 250 apart, within the looking distance of 300. The third, more
    // than 900 away, must never see an enemy.
    world.AddDivision(0, 1, 40, 0, CPt2i(800, 1000));
    world.AddDivision(1, 1, 40, 0, CPt2i(1050, 1000));
    world.AddDivision(1, 2, 40, 0, CPt2i(1800, 300));
    for (auto& pArmy : world.armies) world.field.AddArmy(std::move(pArmy));
    const CUnitList& units = world.field.GetUnits();
    // Clears both causes that set the flag at once, so that only looking around can set it in the
    // first loop.
    for (CUnit* pUnit : units) pUnit->m_bEngaged = false;
    for (CBattalion* pBattalion : world.field.GetBattalions()) pBattalion->m_dEnemyPressure = 0.0;

    int nClose = 0;
    // Five frames in a row, so each unit gets its turn exactly once, whatever its index.
    for (int nFrame = 10; nFrame < 15; ++nFrame) {
        B3D_SetFrameCounter(nFrame);
        // Units keep their flag between turns; without this a flag from an earlier frame would
        // fail the index check.
        for (CUnit* pUnit : units) pUnit->m_bCloseToEnemies = false;
        world.field.UpdateUnitCloseToEnemiesFlags();
        for (const CUnit* pUnit : units) {
            if (!pUnit->m_bCloseToEnemies) continue;
            ++nClose;
            EXPECT_EQ(pUnit->m_nIndex % 5, nFrame % 5) << "a unit looks only on its own frames";
            EXPECT_NE(pUnit->m_pDivision->m_nNumber, 2) << "the far division sees nobody within 300";
        }
    }
    EXPECT_GT(nClose, 0);

    CUnit& fighter = *units.GetAt(0);
    CUnit& pressed = *units.GetAt(units.GetSize() - 1);
    fighter.m_bEngaged = true;
    pressed.m_pBattalion->m_dEnemyPressure = 0.06;
    for (int nFrame = 20; nFrame < 25; ++nFrame) {
        B3D_SetFrameCounter(nFrame);
        // Cleared before each update, so the flag must be set again on all five frames, not just
        // on the unit's own.
        fighter.m_bCloseToEnemies = false;
        pressed.m_bCloseToEnemies = false;
        world.field.UpdateUnitCloseToEnemiesFlags();
        EXPECT_TRUE(fighter.m_bCloseToEnemies) << nFrame;
        EXPECT_TRUE(pressed.m_bCloseToEnemies) << "its battalion is pressed, frame " << nFrame;
    }
    // The frame counter is global and would otherwise carry over into later tests.
    B3D_SetFrameCounter(0);
}
