// A battalion made from a set-up on an open 2000 x 2000 field: one army, one division, formations 1 and 16.
#pragma once

#include <memory>

#include "MainCode/Army/Army.h"
#include "MainCode/Battle3D/BattleFrame.h"
#include "MainCode/Battlefield/Battlefield.h"
#include "MainCode/Battlefield/SmallField.h"
#include "MainCode/Units/BattFormation.h"
#include "MainCode/Units/BattalionSetup.h"
#include "MainCode/Units/Division.h"
#include "MainCode/Units/FormationSet.h"
#include "MainCode/Units/Unit.h"
#include "MainCode/Units/battalion.h"
#include "Math/RandStream.h"

// Builds the surroundings a battalion needs and then the battalion itself, so that a test states
// only kind, size, place and formation. The constructor registers the formations, hands the
// division to the army while keeping a plain pointer to it, and restarts the global frame counter
// and random stream. Make then replaces the one battalion held. The battalion is declared last and
// so destroyed first, while the field, formations and division it was given still exist.
struct SBattalionFixture {
    CBattlefield field;
    CFormationSet formations;
    std::unique_ptr<CArmy> pArmy = std::make_unique<CArmy>(0);
    CDivision* pDivision = nullptr;
    std::unique_ptr<CBattalion> pBattalion;

    // Formation 1 is the default row (leader ahead at y -30, the rest at y 30, 10 apart in x); formation 16
    // a column 30 deep per slot.
    explicit SBattalionFixture(bool bWithField = true)
    {
        if (bWithField) TEST_InitSmallField(field, [](int, int) { return 1; });
        auto pRow = std::make_unique<CBattFormation>(1);
        // The row runs from x -90 for slot 1 through 0 for slot 10; slot 0 is not set here.
        for (int s = 1; s < CBattFormation::SLOT_COUNT; ++s) pRow->SetSlotPosition(s, CPt2i(10 * s - 100, 30));
        formations.GetBattFormations().Add(std::move(pRow));
        auto pColumn = std::make_unique<CBattFormation>(16);
        for (int s = 0; s < CBattFormation::SLOT_COUNT; ++s) pColumn->SetSlotPosition(s, CPt2i(0, 30 * s));
        formations.GetBattFormations().Add(std::move(pColumn));
        auto pNew = std::make_unique<CDivision>();
        pNew->m_nNumber = 1;
        pDivision = &pArmy->AddDivision(std::move(pNew));
        B3D_SetFrameCounter(0);
        MATH_SeedRandom(RAND_STREAM_MAIN, 7);
    }

    CBattalion& Make(int nKind, int nUnits, const CPt2i& at = CPt2i(1000, 1000), int nFormation = 1,
                     int nNumber = 1)
    {
        CBattalionSetup setup;
        setup.m_nKind = nKind;
        setup.m_nUnits = nUnits;
        setup.m_ptPosition = at;
        setup.m_nFormationId = nFormation;
        setup.m_pDivision = pDivision;
        // A fixture made without a field has no columns, so the battalion gets a null battlefield.
        // The assignment destroys the previous battalion, which ends references from an earlier
        // Make.
        pBattalion = std::make_unique<CBattalion>(nNumber, field.GetColumnCount() > 0 ? &field : nullptr,
                                                  &formations, setup);
        return *pBattalion;
    }
};
