// A deployment screen over a small world: a plain battlefield, a lord with followers on each of two sides
// (the persons file of the engagement), a default formation set of three numbered formations.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "MainCode/BattleSetup/DDModeTctcVRS.h"
#include "MainCode/BattleSetup/DeployedBattleInfo.h"
#include "MainCode/Battlefield/Battlefield.h"
#include "MainCode/Campaign/CampaignData.h"
#include "MainCode/Persons/Person.h"
#include "MainCode/Units/BattFormation.h"
#include "MainCode/Units/DivFormation.h"
#include "MainCode/Shell/FileDefs.h"
#include "MainCode/Shell/ShellFixture.h"
#include "Platform/PathResolver.h"
#include "System/File.h"

// A left click on the mode at a point, the pointer moved there first.
inline void ClickMode(CDDMode& mode, const CPt2i& at)
{
    mode.HandleMessage(nullptr, MSG_MOUSEMOVE, 0, PLAT_MakePointParam(at.x, at.y));
    mode.HandleMessage(nullptr, MSG_LBUTTONDOWN, 0, PLAT_MakePointParam(at.x, at.y));
    mode.HandleMessage(nullptr, MSG_LBUTTONUP, 0, PLAT_MakePointParam(at.x, at.y));
}

class CDeploymentTest : public CShellTest {
protected:
    static constexpr int WIDTH = 10000;
    static constexpr int HEIGHT = 8000;
    static constexpr int LORD = 1;
    static constexpr int ENEMY_LORD = 50;

    void SetUp() override
    {
        CShellTest::SetUp();
        GAME_SetFlags(0);
    }
    void TearDown() override
    {
        m_pMode.reset();
        CShellTest::TearDown();
    }

    static bool WriteFile(int nFileId, const std::function<bool(CFile&)>& writer)
    {
        const std::string path = FILE_MapFileName(FILE_GetFileName(nFileId));
        CFile file;
        return PLAT_CreateFoldersFor(path.c_str()) && file.Open(path.c_str(), "wb") && writer(file) && file.Close();
    }

    // Persons: each lord, and his followers with the given unit types (ids from the lord's + 1).
    void WritePersons(int nFollowers, int nEnemyFollowers, int nUnitTypeOfFirst = 0)
    {
        CPersonList persons;
        std::vector<std::unique_ptr<CPerson>> owned;
        auto add = [&](int nId, int nLord, int nUnitType) {
            auto pPerson = std::make_unique<CPerson>(true);
            pPerson->m_nId = nId;
            pPerson->m_nLordId = nLord;
            pPerson->m_nUnitType = nUnitType;
            pPerson->m_nSoldiers = 100 + nId;
            pPerson->m_nBirthYear = pPerson->GetCampaignYear() - 30;
            pPerson->m_nLeadership = 90;
            persons.Add(pPerson.get());
            owned.push_back(std::move(pPerson));
        };
        add(LORD, -1, 1);
        for (int i = 0; i < nFollowers; ++i) add(LORD + 1 + i, LORD, i == 0 ? nUnitTypeOfFirst : i % 5);
        add(ENEMY_LORD, -1, 1);
        for (int i = 0; i < nEnemyFollowers; ++i) add(ENEMY_LORD + 1 + i, ENEMY_LORD, i % 5);
        ASSERT_TRUE(WriteFile(3732, [&](CFile& file) { return persons.Write(file, false); }));
    }

    // Numbered army formations 1 to 3 for every civilisation, slot i filled i-th with any kind of general (the
    // headquarters slot's fill order 0, or with nFirstOrder 1 every slot's one later: the headquarters first).
    static void WriteDefaultFormations(CFormationSet& set, int nFirstOrder = 0)
    {
        for (int nId = 1; nId <= 3; ++nId) {
            auto pFormation = std::make_unique<CArmyFormation>(nId);
            pFormation->m_nAttr1 = 0x3ff;
            for (int i = 0; i < CArmyFormation::SLOT_COUNT; ++i) {
                // Slots a grid of 1500 apart: 45 pixels on the map, markers apart.
                pFormation->SetSlotPosition(i, CPt2i((i % 4) * 1500 - 2250, (i / 4) * 1500 - 1500));
                pFormation->m_nSlotMarkers[i] = static_cast<uint8_t>(i + nFirstOrder);
                for (int k = 0; k < CArmyFormation::COMMANDER_KIND_COUNT; ++k) pFormation->m_nSlotCommanderKinds[i][k] = k;
            }
            set.GetArmyFormations().Add(std::move(pFormation));
        }
        set.GetDivFormations().Add(std::make_unique<CDivFormation>(1));
        set.GetBattFormations().Add(std::make_unique<CBattFormation>(1));
    }

    void WriteFormationFiles(int nFirstOrder = 0)
    {
        CFormationSet set;
        WriteDefaultFormations(set, nFirstOrder);
        ASSERT_TRUE(WriteFile(CDDModeTctc::FILEID_DEFAULT_FORMATIONS, [&](CFile& file) { return set.Write(file); }));
    }

    // Side 0 (the player, facing north from the south edge) against side 1 (the computer).
    std::unique_ptr<CEngagementData> MakeEngagement(int nTerrainId = 5)
    {
        auto pEngagement = std::make_unique<CEngagementData>();
        auto pField = std::make_unique<CBattlefield>();
        EXPECT_TRUE(pField->InitCells(HEIGHT, WIDTH, 100));
        pField->SetTerrainId(nTerrainId);
        m_pField = pField.get();
        pEngagement->TakeOwnership(nullptr, std::move(pField));
        CEngagementData& e = *pEngagement;
        e.m_nNumArmies = 2;
        e.m_nPersonListFileID = 3732;
        e.m_nTerrainID = nTerrainId;
        e.m_strBattlefieldName = "demo_field";
        const int lords[2] = {LORD, ENEMY_LORD};
        for (int s = 0; s < 2; ++s) {
            e.m_nLordIDs[s] = lords[s];
            e.m_nNationIDs[s] = 10 + s;
            e.m_eCivilizations[s] = 6;
            e.m_nDeployDirs[s] = s == 0 ? 4 : 0;
            e.m_Facings[s].SetAngle(s == 0 ? 0.0f : 180.0f);
            CPlayer& player = *e.m_SidePlayers.GetAt(s);
            player.m_nControllerKind = s == 0 ? CPlayer::CONTROLLER_HUMAN : CPlayer::CONTROLLER_COMPUTER;
            player.m_nPlayerId = PLAYER_GetLocalPlayerId();
        }
        return pEngagement;
    }

    CDDModeTctcVRS& Open(std::unique_ptr<CEngagementData> pEngagement)
    {
        m_pMode = std::make_unique<CDDModeTctcVRS>(std::make_unique<CModeTransition>(std::move(pEngagement)));
        EXPECT_EQ(m_pMode->Init(), S_OK);
        return *m_pMode;
    }

    CDDModeTctcVRS& OpenDefault(int nFollowers = 5, int nEnemyFollowers = 8)
    {
        WritePersons(nFollowers, nEnemyFollowers);
        WriteFormationFiles();
        return Open(MakeEngagement());
    }

    // The centre of a slot's marker.
    CPt2i SlotPoint(int nSlot) const
    {
        const CRect& rc = m_pMode->GetSlot(nSlot).m_rcMarker;
        return CPt2i((rc.left + rc.right) / 2, (rc.top + rc.bottom) / 2);
    }

    CBattlefield* m_pField = nullptr;
    std::unique_ptr<CDDModeTctcVRS> m_pMode;
};
