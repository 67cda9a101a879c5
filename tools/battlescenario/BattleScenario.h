// The demo battle scenario: two least armies built in code on a game folder's battlefield, and their orders.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "MainCode/Battlefield/Battlefield.h"
#include "MainCode/Campaign/CampaignDataList.h"
#include "MainCode/Persons/Person.h"
#include "MainCode/Army/Army.h"
#include "MainCode/Units/ArmyInfo.h"
#include "MainCode/Units/BattleInfo.h"
#include "MainCode/Units/Division.h"
#include "MainCode/Units/FormationSet.h"
#include "MainCode/Units/OrderInformationList.h"


// One commander of a side: his troops and unit class.
struct SScenarioCommander {
    int nTroops;
    int nClass;
};

class CBattleScenario {
public:
    // The plain with a short wall and a stream, and the formation set, below the current folder.
    static constexpr const char* FIELD_NAME = "bttl_data_TerrainData_VRS_Plain7_b";
    // The castle with a gate in its south wall and a ladder before it.
    static constexpr const char* CASTLE_NAME = "bttl_data_TerrainData_VRS_CastleMimowa";
    static constexpr const char* FORMATION_FILE = "data/cmn/cmn_data_DefaultFormationLists.fed";
    // The armies stand this far apart along the east-west axis.
    static constexpr int ARMY_DISTANCE = 3000;
    // The demo campaign whose clans 22 and 9 give the grown sides their generals.
    static constexpr const char* CAMPAIGN_LIST = "data\\wrld\\wrld_data_CampaignStartMasterList.ste";
    // The division numbers of a grown side: the twelve slots of the army formation, then three reserves.
    static constexpr int GROWN_DIVISIONS[] = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 20};

    CBattleScenario() = default;
    ~CBattleScenario();
    CBattleScenario(const CBattleScenario&) = delete;
    CBattleScenario& operator=(const CBattleScenario&) = delete;

    // Loads the formation set, then the battlefield, from the current folder; empty on success, else why not.
    std::string Load(const char* pszFieldName = FIELD_NAME);
    // Seeds the main stream, sets the frame counter to 0, builds both armies and schedules the first orders.
    void Build(uint32_t uSeed);
    // One frame of the driver; the late orders join the list when they fall due. Counts what it made.
    void RunFrame();
    // A division of the class led by a commander of the troops, in an army of its own off the field.
    const CDivision& MakeLoneDivision(int nTroops, int nClass);

    CBattlefield& GetField() { return m_Field; }

    // The sides as army infos: slot 0 the west's commanders facing 90 under a general of
    // clan 22 whose ability raises morale, slot 1 the east's facing 270 under one of clan 9; army formation 1,
    // the start point on the field, each other slot an enemy. The scenario keeps the persons.
    void MakeArmyInfo(int nSlot, const CPt2i& start, CArmyInfo& info);
    // The generals of clans 22 and 9 from campaign 0 of the demo campaign list below the current folder, for
    // the grown sides; empty on success, else why not.
    std::string LoadGenerals();
    // A grown side: as MakeArmyInfo, but a division for every number of GROWN_DIVISIONS, led by the clan's
    // loaded generals in list order and taking the side's commander rows in turn (reserves 12, 13 and 20 rows
    // 0, 1 and 2). Army 0 takes the army formation nArmyFormation when it is not -1.
    void MakeGrownArmyInfo(int nSlot, const CPt2i& start, CArmyInfo& info, int nArmyFormation = -1);
    const CFormationSet& GetFormations() const { return m_Formations; }
    // Where side 0 (west) or 1 (east) of the demo battle starts: 3000 apart across the plain; on the castle the
    // attackers south-west of it, the defenders between the keep and the south wall.
    static CPt2i GetDemoStart(bool bCastle, int nSlot);
    // The line slots and reserves that the demo battle's description fills: the army builds at most twelve
    // divisions, so three reserves (12, 13 and 20) take the places of line slots 9 to 11.
    static constexpr int DEMO_BATTLE_DIVISIONS[] = {0, 1, 2, 3, 4, 5, 6, 7, 8, 12, 13, 20};
    static constexpr int DEMO_WEATHER = 5;
    static constexpr int DEMO_MONTH = 4;
    // The demo battle's description on the field or the castle, both sides computer-led, from the generals of
    // the demo campaign below the current folder: slot 0 clan 22 facing east, slot 1 clan 9 facing west (the
    // castle's defender), slots 2 and 3 empty; weather kind 5, campaign month 4, a battle from the main menu.
    // The description owns campaign 0 of the list (its m_pCampaign; the battle mode that takes the description
    // frees it). Null, with why not, when the campaign does not load.
    static std::unique_ptr<CBattleInfo> MakeDemoBattleInfo(bool bCastle, std::string& reason);

    // Units and divisions of an army slot (0 or 1): every unit, divisions in play and routed.
    int CountUnits(int nSlot) const;
    int CountBattalions(int nSlot) const;
    int CountDivisions(int nSlot, bool bRouted) const;

    // Made by the frames run since Build: route legs divisions took up, battalion steps, unit orders.
    int m_nLegs = 0;
    int m_nSteps = 0;
    int m_nUnitOrders = 0;

private:
    CArmy& MakeArmy(int nSlot, int nCivilization, float fFacing, const std::vector<SScenarioCommander>& commanders,
                    int nX);
    CPerson& MakeCommander(int nTroops, int nClass);
    // Formation, facing, start, civilisation and the computer player of either kind of side.
    void FillSide(int nSlot, const CPt2i& start, CArmyInfo& info);
    void ScheduleDivisionOrder(int nSlot, const CDivision& division, int nType, const CPt2i& target, int nFrame);
    void ScheduleLateOrders(int nNextFrame);

    CBattlefield m_Field;
    CFormationSet m_Formations;
    COrderInformationList m_Orders;
    std::vector<std::unique_ptr<CPerson>> m_Commanders;
    std::unique_ptr<CArmy> m_pLoneArmy;
    std::unique_ptr<CCampaignDataList> m_pCampaigns;
    std::vector<CPerson*> m_aGenerals[2];
    CArmy* m_apArmies[2] = {};
};
