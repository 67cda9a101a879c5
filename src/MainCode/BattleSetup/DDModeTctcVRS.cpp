// CDDModeTctcVRS: the deployment screen's start: the data, the formation laid out, the lord at headquarters;
// and the mode factory's constructor for mode 5.
#include "MainCode/BattleSetup/DDModeTctcVRS.h"

#include "MainCode/Shell/GameDefs.h"
#include "System/Log.h"

CDDModeTctcVRS::CDDModeTctcVRS(std::unique_ptr<CModeTransition> pPrevious) : CDDModeTctc(std::move(pPrevious)) {}

CDDModeTctcVRS::~CDDModeTctcVRS() = default;

void CDDModeTctcVRS::LoadDeploymentData()
{
    LoadDeploymentDataCore();
}

HRESULT CDDModeTctcVRS::Init()
{
    LOG_Write(LOG_LEVEL_ERROR, "Entering CDDModeTctcVRS::Init()\n");
    LoadDeploymentData();
    LayOutFormation(m_CurrentFormation.m_nId);
    if (m_Divisions[0].m_pPerson) PlaceDivision(0, 0);
    LOG_Write(LOG_LEVEL_ERROR, "Exiting CDDModeTctc::Init()\n");
    return S_OK;
}

void TCTC_RegisterDeploymentMode()
{
    GAME_RegisterMode(MODE_DEPLOYMENT, [](std::unique_ptr<CModeTransition> pPrevious) -> std::unique_ptr<CDDMode> {
        return std::make_unique<CDDModeTctcVRS>(std::move(pPrevious));
    });
}
