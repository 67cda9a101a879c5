// CDDModeBattle3D: the scene of the battle and the passes of a rendered frame.
#include "MainCode/Battle3D/DDModeBattle3D.h"

#include "Engine3D/3DScrollScene.h"
#include "MainCode/Army/Army.h"
#include "MainCode/Battlefield/Battlefield.h"
#include "MainCode/Shell/GameDefs.h"
#include "MainCode/Units/Division.h"
#include "MainCode/Units/Unit.h"
#include "System/Profiler.h"

#include <memory>

C3DScrollScene* CDDModeBattle3D::GetScrollScene() const
{
    return dynamic_cast<C3DScrollScene*>(GetScene());
}

void CDDModeBattle3D::CreateScene()
{
    if (GetScene() != nullptr) return;
    CRenderer* pRenderer = GAME_GetRenderer();
    if (pRenderer == nullptr) return;
    SetScene(std::make_unique<C3DScrollScene>(pRenderer));
}

void CDDModeBattle3D::RunDrawPasses()
{
    if (!m_pBattlefield || GetScrollScene() == nullptr) return;
    CBattlefield& field = *m_pBattlefield;
    PROFILER_StartTimer("CDDMB3D::UpdateBillboardInstsTotal", 0);
    for (CUnit* pUnit : field.GetUnits()) UpdateUnitBillboard(*pUnit);
    for (CDivision* pDivision : field.GetDivisions()) PlaceDivisionMarkers(*pDivision);
    SetStructureFrames();
    AnimateDressingObjects();
    PlaceProjectileInstances();
    PlaceWeatherInstances();
    AdvanceFireColumns();
    PROFILER_StopTimer("CDDMB3D::UpdateBillboardInstsTotal");
    UpdateWeatherSound();
    RefreshPanelPortraits();
    CArmy* pLocal = field.GetArmies().FindBySlot(m_nLocalArmySlot);
    if (pLocal != nullptr && pLocal->GetEngagementLevel() > 0) StartBattleMusic();
}
