// The battle benchmarks' scenario: two sides of two armies each, divisions of four battalions of 20 with archers
// and riflemen among them, their fronts in contact, fog and log off; the frames measured come after 600 warm-up
// frames, so that every AI tick, sensing and plan pass falls in them.
#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "BenchField.h"
#include "MainCode/Army/Army.h"
#include "MainCode/Battle3D/BattleFrame.h"
#include "MainCode/Battle3D/DDModeBattle3D.h"
#include "MainCode/Battlefield/Battlefield.h"
#include "MainCode/Campaign/CampaignData.h"
#include "MainCode/Persons/Person.h"
#include "MainCode/Shell/ModeTransition.h"
#include "MainCode/Units/ArmyFormation.h"
#include "MainCode/Units/ArmyFormationList.h"
#include "MainCode/Units/BattFormation.h"
#include "MainCode/Units/DivFormation.h"
#include "MainCode/Units/DivSetupInfo.h"
#include "MainCode/Units/Division.h"
#include "MainCode/Units/FormationSet.h"
#include "MainCode/Units/MissileTables.h"
#include "MainCode/Units/Unit.h"
#include "Math/RandStream.h"
#include "System/Log.h"

class CBattleBench {
public:
    static constexpr int UNITS_PER_DIVISION = 80;
    static constexpr int ARMIES = 4;
    static constexpr int WARM_UP_FRAMES = 600;
    static constexpr int MEASURED_FRAMES = 64;
    // Division classes: foot (0) and horse (2) in the front row, archers (4) and riflemen (3) behind them, each
    // class in every other column; each division of four battalions of 20.
    static constexpr int FRONT_CLASSES[] = {0, 2};
    static constexpr int REAR_CLASSES[] = {4, 3};
    // The fronts stand this far apart on either side of the field's middle.
    static constexpr int FRONT_GAP = 150;
    // Divisions stand this far apart, across and in depth.
    static constexpr int DIVISION_PITCH = 250;

    // prepare, when given, sees the mode once the divisions stand on the field, before the warm-up frames.
    explicit CBattleBench(int nSoldiersPerSide, const std::function<void(CDDModeBattle3D&)>& prepare = {})
    {
        g_nLogThreshold = 101;
        m_pMode = std::make_unique<CDDModeBattle3D>(std::make_unique<CModeTransition>(std::make_unique<CBattleInfo>()));
        auto pField = std::make_unique<CBattlefield>();
        m_nSide = BENCH_SetUpOpenField(*pField, 2 * nSoldiersPerSide);
        m_pField = pField.get();
        m_pMode->AdoptBattlefield(std::move(pField));
        m_pMode->SetFogOption(false);
        m_pMode->InitEffectIds();
        m_pMode->BeginBattle();
        MATH_SeedRandom(RAND_STREAM_MAIN, 1);
        for (int nId : {1, 16}) m_Formations.GetBattFormations().Add(std::make_unique<CBattFormation>(nId));
        m_Formations.GetDivFormations().Add(std::make_unique<CDivFormation>(8));
        auto pFormation = std::make_unique<CArmyFormation>(1);
        for (int i = 0; i < CArmyFormation::SLOT_COUNT; ++i)
            pFormation->SetSlotPosition(i, CPt2i((i % 2 ? -1 : 1) * ((i + 1) / 2) * 203, i > 6 ? 150 : 0));
        m_ArmyFormations.Add(std::move(pFormation));
        // Whole divisions only, so that the sizes keep the ratio of their soldiers.
        const int nDivisions = nSoldiersPerSide / 2 / UNITS_PER_DIVISION;
        std::vector<std::unique_ptr<CArmy>> armies;
        for (int k = 0; k < ARMIES; ++k) {
            armies.push_back(std::make_unique<CArmy>(k));
            m_apArmies[k] = armies.back().get();
        }
        for (int k = 0; k < ARMIES; ++k) {
            SetUpArmy(*m_apArmies[k]);
            MakeDivisions(*m_apArmies[k], nDivisions);
            m_pField->AddArmy(std::move(armies[static_cast<size_t>(k)]));
        }
        for (CArmy* pArmy : m_apArmies) pArmy->PrepareForBattle(0.75);
        UNIT_BuildMissileTables();
        for (CArmy* pArmy : m_apArmies) {
            pArmy->PlaceDivisionsOnField();
            pArmy->ChooseAIMode();
            pArmy->SetAILevel(3);
        }
        if (prepare) prepare(*m_pMode);
        for (int i = 0; i < WARM_UP_FRAMES; ++i) m_pMode->ProcessFrame();
    }
    ~CBattleBench()
    {
        m_pMode.reset();
        m_ArmyFormations.Clear(true);
        UNIT_FreeMissileTables();
    }
    CBattleBench(const CBattleBench&) = delete;
    CBattleBench& operator=(const CBattleBench&) = delete;

    CDDModeBattle3D& Mode() { return *m_pMode; }
    CBattlefield& Field() { return *m_pField; }
    // The side of the square field.
    int Side() const { return m_nSide; }
    int CountUnits() const { return static_cast<int>(m_pField->GetUnits().GetSize()); }
    int CountAliveUnits() const
    {
        int nAlive = 0;
        for (const CUnit* pUnit : m_pField->GetUnits()) nAlive += pUnit->m_bAlive ? 1 : 0;
        return nAlive;
    }

private:
    // Slots 0 and 1 the west side facing east, 2 and 3 the east side facing west, one army above the other.
    void SetUpArmy(CArmy& army)
    {
        const int k = army.m_nSlot;
        const bool bWest = k < 2;
        army.m_nId = k;
        army.m_pBattlefield = m_pField;
        army.m_Facing.SetAngle(bWest ? 90.0f : 270.0f);
        for (int j = 0; j < ARMIES; ++j) {
            army.m_apArmies[j] = m_apArmies[j];
            army.m_anRelations[j] = (j < 2) == bWest ? 1 : 3;
        }
        army.m_Player.m_nControllerKind = CPlayer::CONTROLLER_COMPUTER;
        army.m_bScriptedOrders = false;
        army.m_pArmyFormationList = &m_ArmyFormations;
        army.m_pFormation = m_ArmyFormations.FindFirstById(1);
        army.m_ptOrigin = CPt2i(m_nSide / 2 + (bWest ? -FRONT_GAP : FRONT_GAP), (k % 2 == 0 ? 1 : 3) * m_nSide / 4);
        army.InitSectors();
    }

    // Divisions in two rows at a fixed pitch, the front as wide as half the divisions: the first row in contact,
    // and each size at the same depth, density and mix of classes, so that its battle is at the same stage at
    // the same frame.
    void MakeDivisions(CArmy& army, int nDivisions)
    {
        const int nColumns = (nDivisions + 1) / 2;
        const int nDirection = army.m_nSlot < 2 ? -1 : 1;
        for (int d = 0; d < nDivisions; ++d) {
            m_Commanders.push_back(std::make_unique<CPerson>(true));
            CPerson& commander = *m_Commanders.back();
            commander.m_nId = 100 + static_cast<int>(m_Commanders.size());
            commander.m_nSoldiers = UNITS_PER_DIVISION;
            const int nColumn = d % nColumns;
            commander.SetUnitType(d < nColumns ? FRONT_CLASSES[nColumn % 2] : REAR_CLASSES[nColumn % 2]);
            CDivSetupInfo setup;
            setup.m_pFormation = m_Formations.GetDivFormations().FindById(8);
            setup.m_pCommander = &commander;
            setup.m_Facing = army.m_Facing;
            setup.m_ptPosition = army.m_ptOrigin + CPt2i(nDirection * (d / nColumns) * DIVISION_PITCH,
                                                         (2 * nColumn - (nColumns - 1)) * DIVISION_PITCH / 2);
            setup.m_pArmy = &army;
            army.AddDivision(std::make_unique<CDivision>(d, m_pField, m_Formations, setup, nullptr));
        }
    }

    std::vector<std::unique_ptr<CPerson>> m_Commanders;
    CFormationSet m_Formations;
    CArmyFormationList m_ArmyFormations;
    std::unique_ptr<CDDModeBattle3D> m_pMode;
    CBattlefield* m_pField = nullptr;
    CArmy* m_apArmies[ARMIES] = {};
    int m_nSide = 0;
};
