// Divisions made by their own constructor for the division tests: an open 2000 x 2000 field, a formation set
// (battalion formations 1 and 16, division formations 5, 8 and 11), one army per side and commanders made here.
#pragma once

#include <memory>
#include <vector>

#include "MainCode/Army/Army.h"
#include "MainCode/Battle3D/BattleFrame.h"
#include "MainCode/Battlefield/Battlefield.h"
#include "MainCode/Battlefield/SmallField.h"
#include "MainCode/Persons/NameListFolder.h"
#include "MainCode/Persons/Person.h"
#include "MainCode/Units/BattFormation.h"
#include "MainCode/Units/DivFormation.h"
#include "MainCode/Units/DivSetupInfo.h"
#include "MainCode/Units/Division.h"
#include "MainCode/Units/FormationSet.h"
#include "MainCode/Units/battalion.h"
#include "Math/RandStream.h"

struct SDivisionWorld {
    CNameListFolder names;
    CBattlefield field;
    CFormationSet formations;
    std::vector<std::unique_ptr<CPerson>> commanders;
    std::unique_ptr<CArmy> armies[2];

    // bBlocked(x, y) tells the impassable path cells of 100 units.
    template <typename TBlocked>
    explicit SDivisionWorld(TBlocked bBlocked)
    {
        EXPECT_TRUE(TEST_InitSmallField(field, [&](int x, int y) {
            return bBlocked(x, y) ? CPathMapInformation::CELL_BLOCKED : 1;
        }));
        for (int nId : {1, 16}) formations.GetBattFormations().Add(std::make_unique<CBattFormation>(nId));
        for (int nId : {5, 8, 11}) formations.GetDivFormations().Add(std::make_unique<CDivFormation>(nId));
        formations.GetDivFormations().FindById(11)->m_nParentId = 5;
        formations.GetDivFormations().RebuildFollowUps();
        for (int k = 0; k < 2; ++k) {
            armies[k] = std::make_unique<CArmy>(k);
            armies[k]->m_pBattlefield = &field;
            armies[k]->m_nSideValue = 2;
            armies[k]->m_nId = k;
            armies[k]->m_Facing.SetAngle(k == 0 ? 90.0f : 270.0f);
        }
        armies[0]->m_apArmies[1] = armies[1].get();
        armies[1]->m_apArmies[0] = armies[0].get();
        B3D_SetFrameCounter(0);
        MATH_SeedRandom(RAND_STREAM_MAIN, 5);
    }
    SDivisionWorld() : SDivisionWorld([](int, int) { return false; }) {}

    CPerson& AddCommander(int nTroops, int nClass)
    {
        commanders.push_back(std::make_unique<CPerson>(true));
        CPerson& person = *commanders.back();
        person.m_nId = 100 + static_cast<int>(commanders.size());
        person.m_nSoldiers = nTroops;
        person.SetUnitType(nClass);
        return person;
    }

    // A division of the army on side k with a commander of the troops and class (none with nTroops < 0).
    CDivision& AddDivision(int k, int nNumber, int nTroops, int nClass, const CPt2i& at, int nFormation = 8)
    {
        CDivSetupInfo setup;
        setup.m_pFormation = formations.GetDivFormations().FindById(nFormation);
        setup.m_pCommander = nTroops >= 0 ? &AddCommander(nTroops, nClass) : nullptr;
        setup.m_Facing = armies[k]->m_Facing;
        setup.m_ptPosition = at;
        setup.m_pArmy = armies[k].get();
        return armies[k]->AddDivision(std::make_unique<CDivision>(nNumber, &field, formations, setup, nullptr));
    }
};
