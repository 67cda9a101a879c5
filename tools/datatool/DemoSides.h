// The demo battle's two sides on a demo map, set up as datatool's battle commands run them.
#pragma once

#include <cstdint>
#include <string>

#include "MainCode/Battlefield/TerrainRectDB.h"
#include "MainCode/Units/ArmyInfo.h"
#include "MainCode/Units/OrderInformationList.h"
#include "battlescenario/BattleScenario.h"

class CArmy;

// GAMEFOLDER MAP SEED FRAMES of the demo battle commands; MAP `field` or `castle`.
struct SDemoRunArgs {
    const char* pszFolder = nullptr;
    bool bCastle = false;
    long nSeed = 0;
    long nFrames = 0;
};
// Reads the four arguments from argv[0..3]; false, what was wrong printed, when one is malformed.
bool DATATOOL_ParseDemoRunArgs(char** argv, SDemoRunArgs& args);
// Makes the game folder the current one; 0, or datatool's failure code with its line written.
int DATATOOL_EnterGameFolder(const char* pszFolder);

class CDemoSides {
public:
    CDemoSides(const CDemoSides&) = delete;
    CDemoSides& operator=(const CDemoSides&) = delete;

    // The flag kinds and the map's scenario, with the grown sides their generals; empty on success, else why not.
    std::string Load();
    // Frames of the frame driver back to back, fog off.
    void RunFrames(long nFrames);

protected:
    // bGrown: the grown sides of demo generals (twelve line divisions and three reserves each) in place of the
    // scripted commanders.
    explicit CDemoSides(bool bCastle, bool bGrown = false) : m_bCastle(bCastle), m_bGrown(bGrown) {}
    ~CDemoSides();

    // Frame 0, the main stream seeded with uSeed, the castle's structures readied, both armies built (scripted ones
    // take no AI step), prepared, given their flags and placed on the field.
    void SetUpSides(uint32_t uSeed, bool bScripted);
    int CountUnits(int nSlot, bool bAlive, bool bRouted);
    // The sides set up under the computer: each army's AI mode drawn, then its AI level.
    void SetUpComputerSides(uint32_t uSeed, int nAILevel);

    bool m_bCastle;
    bool m_bGrown;
    // The army formation of army 0 on grown sides; -1 keeps the scenario's own.
    int m_nArmyFormation = -1;
    CBattleScenario m_Scenario;
    CArmy* m_apArmies[2] = {};
    // The scheduled orders the frames hand on; the sides own them.
    COrderInformationList m_Orders;

private:
    void AddLadderSpots();
    CArmy& BuildArmy(int nSlot, bool bScripted);
    void PlantFlags(CArmy& army);

    CTerrainRectDB m_Database;
    CArmyInfo m_aInfos[2];
};
