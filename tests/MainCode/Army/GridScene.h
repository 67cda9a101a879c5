// Army 0 with its sector grid laid over an open field and its enemy army 1; plain divisions (no battalions) placed
// by the tests, for the army's pickers and group and post-plan choices.
#pragma once

#include <memory>

#include "MainCode/Army/Army.h"
#include "MainCode/Battlefield/Battlefield.h"
#include "MainCode/Units/Division.h"

struct SGridScene {
    CBattlefield field;
    CArmy own{0};
    CArmy enemy{1};

    explicit SGridScene(float fFacing, int nSize = 6000)
    {
        EXPECT_TRUE(field.InitCells(nSize, nSize, 100));
        own.m_pBattlefield = &field;
        enemy.m_pBattlefield = &field;
        own.m_apArmies[1] = &enemy;
        enemy.m_apArmies[0] = &own;
        own.m_Facing.SetAngle(fFacing);
        own.InitSectors();
    }
    // The centre of the own grid's sector (band b, column c).
    CPt2i SectorCentre(int b, int c) const { return own.GetSectorRect(b, b, c, c).GetCenter(); }

    static CDivision& Add(CArmy& army, int nNumber, const CPt2i& at, int nClass = 1)
    {
        auto pNew = std::make_unique<CDivision>();
        pNew->m_nNumber = nNumber;
        pNew->m_ptPosition = at;
        pNew->m_nClass = nClass;
        return army.AddDivision(std::move(pNew));
    }
    CDivision& AddEnemy(int nNumber, const CPt2i& at, int nClass = 1) { return Add(enemy, nNumber, at, nClass); }
    CDivision& AddOwn(int nNumber, const CPt2i& at, int nClass = 1) { return Add(own, nNumber, at, nClass); }
};
