// Benchmark scenes of the battle plans: an army of 25 divisions facing east in the west half of an open field
// against one to three enemy armies of 25 facing west in the east half, one above the other, each army's divisions
// in a grid of five by five. It counts the allocations (BenchAllocations.h): one file of a program includes it.
#pragma once

#include <initializer_list>
#include <memory>
#include <vector>

#include "MainCode/Army/Army.h"
#include "MainCode/Battle3D/BattleFrame.h"
#include "MainCode/Battlefield/Battlefield.h"
#include "MainCode/Persons/Person.h"
#include "MainCode/Units/ArmyFormation.h"
#include "MainCode/Units/ArmyFormationList.h"
#include "MainCode/Units/BattFormation.h"
#include "MainCode/Units/DivFormation.h"
#include "MainCode/Units/DivSetupInfo.h"
#include "MainCode/Units/Division.h"
#include "MainCode/Units/FormationSet.h"
#include "Math/RandStream.h"
#include "BenchAllocations.h"
#include "BenchField.h"

class CBenchPlanArmies {
public:
    static constexpr int DIVISIONS = 25;
    static constexpr int UNITS_PER_DIVISION = 80;

    // The army formations of the given ids share one line of slots; every army starts on the first of them, with
    // its sector strengths and wings assessed.
    CBenchPlanArmies(int nEnemies, std::initializer_list<int> formationIds, uint32_t uSeed) : m_nArmies(1 + nEnemies)
    {
        m_nSide = BENCH_SetUpOpenField(m_Field, m_nArmies * DIVISIONS * UNITS_PER_DIVISION);
        for (int nId : {1, 16}) m_Formations.GetBattFormations().Add(std::make_unique<CBattFormation>(nId));
        m_Formations.GetDivFormations().Add(std::make_unique<CDivFormation>(8));
        for (int nId : formationIds) {
            auto pFormation = std::make_unique<CArmyFormation>(nId);
            for (int i = 0; i < CArmyFormation::SLOT_COUNT; ++i)
                pFormation->SetSlotPosition(i, CPt2i((i % 2 ? -1 : 1) * ((i + 1) / 2) * 203, i > 6 ? 150 : 0));
            m_ArmyFormations.Add(std::move(pFormation));
        }
        B3D_SetFrameCounter(0);
        MATH_SeedRandom(RAND_STREAM_MAIN, uSeed);
        std::vector<std::unique_ptr<CArmy>> armies;
        for (int k = 0; k < m_nArmies; ++k) {
            armies.push_back(std::make_unique<CArmy>(k));
            m_apArmies[k] = armies.back().get();
        }
        for (int k = 0; k < m_nArmies; ++k) {
            SetUpArmy(*m_apArmies[k], *formationIds.begin());
            MakeDivisions(*m_apArmies[k]);
            m_Field.AddArmy(std::move(armies[k]));
        }
        for (int k = 0; k < m_nArmies; ++k) m_apArmies[k]->PrepareForBattle(0.75);
        for (int k = 0; k < m_nArmies; ++k) {
            m_apArmies[k]->UpdateSectorStrengths();
            m_apArmies[k]->EvaluateWings();
        }
    }
    ~CBenchPlanArmies() { m_ArmyFormations.Clear(true); }
    CBenchPlanArmies(const CBenchPlanArmies&) = delete;
    CBenchPlanArmies& operator=(const CBenchPlanArmies&) = delete;

    CArmy& Planner() { return *m_apArmies[0]; }
    CArmyFormation* FindFormation(int nId) const { return m_ArmyFormations.FindFirstById(nId); }

private:
    void SetUpArmy(CArmy& army, int nFormation)
    {
        const int k = army.m_nSlot;
        army.m_nId = k;
        army.m_pBattlefield = &m_Field;
        army.m_Facing.SetAngle(k == 0 ? 90.0f : 270.0f);
        for (int j = 0; j < m_nArmies; ++j) army.m_apArmies[j] = m_apArmies[j];
        army.m_Player.m_nControllerKind = CPlayer::CONTROLLER_COMPUTER;
        army.m_pArmyFormationList = &m_ArmyFormations;
        army.m_pFormation = m_ArmyFormations.FindFirstById(nFormation);
        army.m_nAITick = 8;
        army.m_nTemperament = 3;
        army.m_ptOrigin = CPt2i(k == 0 ? m_nSide / 4 : 3 * m_nSide / 4, k == 0 ? m_nSide / 2 : Band(k).y);
        army.InitSectors();
    }
    // The enemies' starts stand one above the other in the east half.
    CPt2i Band(int k) const { return CPt2i(0, (2 * k - 1) * m_nSide / (2 * (m_nArmies - 1))); }

    void MakeDivisions(CArmy& army)
    {
        const int nPitch = m_nSide / 12;
        for (int d = 0; d < DIVISIONS; ++d) {
            m_Commanders.push_back(std::make_unique<CPerson>(true));
            CPerson& commander = *m_Commanders.back();
            commander.m_nId = 100 + static_cast<int>(m_Commanders.size());
            commander.m_nSoldiers = UNITS_PER_DIVISION;
            commander.SetUnitType(d % 3);
            CDivSetupInfo setup;
            setup.m_pFormation = m_Formations.GetDivFormations().FindById(8);
            setup.m_pCommander = &commander;
            setup.m_Facing = army.m_Facing;
            const int nDepth = (d % 5 - 2) * nPitch / 3;
            const int nAcross = (d / 5 - 2) * nPitch / 2;
            setup.m_ptPosition = army.m_ptOrigin + CPt2i(army.m_nSlot == 0 ? nDepth : -nDepth, nAcross);
            setup.m_pArmy = &army;
            army.AddDivision(std::make_unique<CDivision>(d, &m_Field, m_Formations, setup, nullptr));
        }
    }

    std::vector<std::unique_ptr<CPerson>> m_Commanders;
    CFormationSet m_Formations;
    CArmyFormationList m_ArmyFormations;
    CBattlefield m_Field;
    CArmy* m_apArmies[4] = {};
    int m_nArmies = 0;
    int m_nSide = 0;
};
