// CDDModeBattle3D: the scene of the battle and the passes of a rendered frame.
#include "MainCode/Battle3D/DDModeBattle3D.h"

#include "Engine3D/3DScrollScene.h"
#include "Engine3D/Material.h"
#include "MainCode/Army/Army.h"
#include "MainCode/Battlefield/Battlefield.h"
#include "MainCode/Shell/GameDefs.h"
#include "MainCode/Units/Division.h"
#include "MainCode/Units/Unit.h"
#include "System/Profiler.h"

#include <memory>

// Creates the battle's 3D scene, points its camera at an army and brings the things in it up to
// date for a frame. CreateScene has to run first: until then this cast gives null, and
// LookAtViewArmy and RunDrawPasses return without doing anything. RunDrawPasses updates the
// billboards, structures and effects, then the weather sound, the panel portraits and the music.
C3DScrollScene* CDDModeBattle3D::GetScrollScene() const
{
    return dynamic_cast<C3DScrollScene*>(GetScene());
}

// Without a battlefield the reference is to a static default material, so it stays valid after the
// call.
const CMaterial& CDDModeBattle3D::GetLightingMaterial(bool bShadow) const
{
    static const CMaterial s_Default;
    if (!m_pBattlefield) return s_Default;
    return m_pBattlefield->GetBattlefieldInfo().m_Materials[bShadow ? 1 : 0];
}

// The assignment overwrites every field, so those that belong to the target's own picture are
// saved and put back. A target with texture id 12 still has 12 afterwards.
void CDDModeBattle3D::CopyMaterialLighting(CMaterial& dest, const CMaterial& source)
{
    const bool bTint = dest.m_bTint;
    const int nMag = dest.m_nMagFilter, nMin = dest.m_nMinFilter, nWrap = dest.m_nWrap, nTexture = dest.m_nTextureId;
    dest = source;
    dest.m_bTint = bTint;
    dest.m_nMagFilter = nMag;
    dest.m_nMinFilter = nMin;
    dest.m_nWrap = nWrap;
    dest.m_nTextureId = nTexture;
}

void CDDModeBattle3D::CreateScene()
{
    if (GetScene() != nullptr) return;
    CRenderer* pRenderer = GAME_GetRenderer();
    if (pRenderer == nullptr) return;
    SetScene(std::make_unique<C3DScrollScene>(pRenderer));
}

void CDDModeBattle3D::LookAtViewArmy()
{
    C3DScrollScene* pScene = GetScrollScene();
    if (pScene == nullptr || !m_pBattlefield) return;
    const CArmy* pArmy = GetViewArmy();
    const CDivision* pLead = nullptr;
    if (pArmy != nullptr) {
        pLead = pArmy->GetDivisionById(0);
        if (pLead == nullptr && !pArmy->GetDivisions().empty()) pLead = pArmy->GetDivisions().front().get();
    }
    // The middle of the field is the target when the army is missing or has no divisions.
    CPt2i target = m_pBattlefield->GetBounds().GetCenter();
    if (pLead != nullptr) {
        pScene->SetHeading(pArmy->m_Facing);
        target = pLead->GetPosition();
    }
    // Positions are field coordinates; adding the corner turns them into scene coordinates.
    pScene->CentreOnPoint(target + GetFieldCorner());
}

void CDDModeBattle3D::RunDrawPasses()
{
    if (!m_pBattlefield || GetScrollScene() == nullptr) return;
    CBattlefield& field = *m_pBattlefield;
    PROFILER_StartTimer("CDDMB3D::UpdateBillboardInstsTotal", 0);
    PlaceUnitBillboards();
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
    // Called again on each pass while the engagement level stays above zero.
    if (pLocal != nullptr && pLocal->GetEngagementLevel() > 0) StartBattleMusic();
}
