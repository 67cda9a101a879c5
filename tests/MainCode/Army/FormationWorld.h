// The division test world with army 0 (facing east, origin (900, 1000)) given an army formation list: formation 1
// with every slot at the reference point and formation 2 with slot n at (20 x n, 0), each slot's order type 512
// and division formation 8; flags and units in the field's cells where a test asks for them.
#pragma once

#include <memory>

#include "MainCode/Battlefield/Flag.h"
#include "MainCode/Units/ArmyFormation.h"
#include "MainCode/Units/ArmyFormationList.h"
#include "MainCode/Units/DivisionFixture.h"
#include "MainCode/Units/Unit.h"
#include "Math/RandStream.h"
#include "Math/Vector2D.h"

struct SFormationWorld : SDivisionWorld {
    CArmyFormationList list;
    std::vector<std::unique_ptr<CFlag>> flags;

    SFormationWorld()
    {
        for (int nId : {1, 2}) {
            auto pFormation = std::make_unique<CArmyFormation>(nId);
            for (int n = 0; n < CArmyFormation::SLOT_COUNT; ++n) {
                pFormation->SetSlotPosition(n, CPt2i(nId == 1 ? 0 : 20 * n, 0));
                pFormation->m_SlotDivFormations[n] = 8;
            }
            list.Add(std::move(pFormation));
        }
        army().m_pArmyFormationList = &list;
        army().m_pFormation = list.FindById(1);
        army().m_ptOrigin = CPt2i(900, 1000);
        // A side carries flags once one is planted.
        for (auto& pArmy : armies) pArmy->m_bHasFlags = false;
    }
    ~SFormationWorld() { list.Clear(true); }
    SFormationWorld(const SFormationWorld&) = delete;
    SFormationWorld& operator=(const SFormationWorld&) = delete;

    CArmy& army() { return *armies[0]; }
    // A line division of army 0 (20 troops of class 1) at the point.
    CDivision& Line(int nNumber, const CPt2i& at) { return AddDivision(0, nNumber, 20, 1, at); }
    // Flag i of the army on side k at the point.
    CFlag& PlantFlag(int k, int i, const CPt2i& at)
    {
        flags.push_back(std::make_unique<CFlag>(500, k * 2 + i, at, armies[k].get()));
        armies[k]->m_pFlag[i] = flags.back().get();
        armies[k]->m_bHasFlags = true;
        return *flags.back();
    }
    // The division's units enter the field's cells where they stand.
    static void Register(CDivision& division)
    {
        for (CBattalion* pBattalion : division.m_Battalions)
            for (CUnit* pUnit : pBattalion->m_Units) pUnit->SetPosition(CVector2D(pUnit->GetPosition()), true, true);
    }
    // Main-stream draws the call makes.
    template <typename TCall>
    static int Draws(TCall call)
    {
        const int nBefore = MATH_GetRandomDrawCount();
        call();
        return MATH_GetRandomDrawCount() - nBefore;
    }
};
