// A small force for the unit tests: one army of civilisation 6 with one division of one battalion, its units
// made by the battalion's rule, on a 2000 x 2000 test field (or none); the frame counter and main stream reset.
#pragma once

#include <memory>
#include <vector>

#include "MainCode/Army/Army.h"
#include "MainCode/Battle3D/BattleFrame.h"
#include "MainCode/Battlefield/Battlefield.h"
#include "MainCode/Units/Division.h"
#include "MainCode/Units/Unit.h"
#include "MainCode/Units/battalion.h"
#include "MainCode/Battlefield/SmallField.h"
#include "Math/RandStream.h"

struct SUnitForce {
    // Declared first: the units outlive the field and army that refer to them.
    std::vector<std::unique_ptr<CBattalion>> battalions;
    std::vector<std::unique_ptr<CUnit>> units;
    std::unique_ptr<CArmy> pArmy;
    CDivision* pDivision = nullptr;

    explicit SUnitForce(int nSlot = 0, int nCivilization = 6, int nDivisionNumber = 1)
    {
        pArmy = std::make_unique<CArmy>(nSlot);
        pArmy->m_nCivilization = nCivilization;
        auto pNew = std::make_unique<CDivision>();
        pNew->m_nNumber = nDivisionNumber;
        pDivision = &pArmy->AddDivision(std::move(pNew));
    }

    CBattalion& AddBattalion(int nKind)
    {
        battalions.push_back(std::make_unique<CBattalion>());
        CBattalion& battalion = *battalions.back();
        battalion.m_nKind = nKind;
        battalion.m_nBattalionNo = static_cast<int>(battalions.size()) - 1;
        battalion.m_pDivision = pDivision;
        pDivision->m_Battalions.Add(&battalion);
        return battalion;
    }

    CUnit& AddUnit(CBattalion& battalion, CBattlefield* pField, const CPt2i& at, int nType,
                   const COrientation& facing = COrientation())
    {
        const int nIndex = battalion.m_Units.GetSize();
        units.push_back(std::make_unique<CUnit>(nIndex, pField, at, facing, nType, &battalion));
        battalion.m_Units.Add(units.back().get());
        ++battalion.m_nUnitsInPlay;
        return *units.back();
    }
};

inline void TEST_ResetBattleClock(uint32_t uSeed = 1)
{
    B3D_SetFrameCounter(0);
    MATH_SeedRandom(RAND_STREAM_MAIN, uSeed);
}
