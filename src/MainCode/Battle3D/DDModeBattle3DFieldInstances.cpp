// CDDModeBattle3D: the field's billboard instances (structures, units, highlights, division markers, weather
// particles), the minimap dots and the end button, and the structures stored at scene points moved onto the
// field.
#include "MainCode/Battle3D/DDModeBattle3D.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <numbers>

#include "BattleSceneIds.h"
#include "MainCode/Battle3D/MeshStructures.h"
#include "Engine/DDSprite.h"
#include "Engine3D/3DScrollScene.h"
#include "Engine3D/BillboardInst.h"
#include "Engine3D/FrameData.h"
#include "Engine3D/Mesh.h"
#include "MainCode/Army/Army.h"
#include "MainCode/Battlefield/Battlefield.h"
#include "MainCode/Battlefield/BattlefieldInfo.h"
#include "MainCode/Battlefield/PrecipitationObj.h"
#include "MainCode/Battlefield/Terrain.h"
#include "MainCode/Shell/GameDefs.h"
#include "MainCode/Units/Division.h"
#include "MainCode/Units/Unit.h"
#include "Math/Geometry.h"
#include "Math/MathUtil.h"
#include "OpenGL/GLRenderer.h"
#include "System/Log.h"

namespace {

// Puts the battlefield into the scrolling 3D scene as tilted billboards, together with the unit
// dots and the hidden end button. MoveSceneStructuresToField has to run before InitSprites,
// because it turns stored scene points into field coordinates and sets the corner that
// PlaceOnField adds back. InitSprites then makes the instances in one pass and keeps those of
// units, highlights and particles in tables of pointers, where a null slot means nothing is drawn.
// The effect and fire column methods work one id at a time during the battle.
constexpr unsigned SCENE_POINT_FLAG = 0x40;
constexpr int HIGHLIGHT_BILLBOARD = 6545;
constexpr int CENTRE_MARKER_BILLBOARD = 6546;
constexpr int OBJECTIVE_MARKER_BILLBOARD = 6547;
constexpr int SNOW_BILLBOARD = 6414;
constexpr int RAIN_BILLBOARD = 6415;
// Height added to the ground altitude, so that a billboard does not lie level with the terrain.
constexpr float INSTANCE_LIFT = 4.0f;
// The fire column: ten frames in one row, drawn see-through above the burning point.
constexpr int FIRE_COLUMN_BILLBOARD = 6548;
constexpr int FIRE_COLUMN_FRAME_COUNT = 10;
// Replaces INSTANCE_LIFT for the fire column, which therefore stands 100 higher than other
// billboards.
constexpr float FIRE_COLUMN_LIFT = 104.0f;
constexpr float FIRE_COLUMN_ALPHA = 0.6f;
constexpr const char* END_BUTTON_PICTURE = "images\\cmn\\cmn_btn_cancel.bmp";
constexpr int END_BUTTON_X = 900;
constexpr int END_BUTTON_Y = 50;
constexpr int MIN_FILTER_ANISOTROPIC = 5;
constexpr int MIN_FILTER_NEAREST_MIPMAP = 2;

// A turn of -45 degrees about the x axis, shared by all billboards made here.
CQuatf InstanceTilt()
{
    CQuatf q;
    q.FromAngleAxis(static_cast<float>(-std::numbers::pi / 4.0), CVec3f(1.0f, 0.0f, 0.0f));
    return q;
}

// Returns null when the scene gives no instance, so callers test the result before using it. The
// position is left for the caller to set.
CBillboardInst* NewFieldInstance(C3DScene& scene, int nId, int nBillboard, bool bHidden)
{
    CBillboardInst* pInstance = scene.NewBillboardInst(nId, nBillboard, false);
    if (pInstance == nullptr) return nullptr;
    pInstance->m_qRotation = InstanceTilt();
    pInstance->m_bVisible = !bHidden;
    return pInstance;
}

} // namespace

// Field x and y become scene x and z, with the height on the scene's y axis. With the corner at
// (100, 200) and altitude 50, field point (250, 60) lands at (350, 54, 260).
void CDDModeBattle3D::PlaceOnField(CBillboardInst& instance, const CPt2i& ptField) const
{
    const float h = static_cast<float>(m_pBattlefield->GetAltitude(ptField, true, false, nullptr)) + INSTANCE_LIFT;
    instance.m_vPosition = CVec3f(static_cast<float>(ptField.x + m_ptFieldCorner.x), h,
                                  static_cast<float>(ptField.y + m_ptFieldCorner.y));
}

// Must run once per loaded field: the flag stays set on a moved structure, so another call would
// subtract the corner again.
void CDDModeBattle3D::MoveSceneStructuresToField()
{
    if (!m_pBattlefield) return;
    m_ptFieldCorner = B3D_GetSceneCorner(m_pBattlefield->GetBattlefieldInfo());
    for (CTerrain* pStructure : m_pBattlefield->GetStructures()) {
        if (pStructure->m_nType == DRESSING_KIND || (pStructure->m_nFlags & SCENE_POINT_FLAG) == 0) continue;
        // With the corner at (100, 200), a structure stored at scene point (350, 260) moves to
        // field point (250, 60). The shift comes first, so that the structure already has field
        // coordinates when it is entered in the cells.
        pStructure->SetPosition(pStructure->GetPosition() - m_ptFieldCorner);
        m_pBattlefield->AddStructureToCells(pStructure);
    }
}

bool CDDModeBattle3D::InitSprites()
{
    LOG_Write(LOG_LEVEL_TRACE, "Entering CDDModeBattle3D::InitSprites()\n");
    C3DScrollScene* pScene = GetScrollScene();
    // Having no scroll scene is not a failure: a battle can run without drawing, so this returns
    // true and leaves the instance tables alone.
    if (pScene == nullptr || !m_pBattlefield) return true;
    SetLoadingProgress(75);
    m_pInstanceScene = pScene;
    CreateEndButton(*pScene);
    for (CTerrain* pStructure : m_pBattlefield->GetStructures()) {
        const int nId = GetStructureInstanceId(*pStructure);
        // A negative id marks a structure that gets no billboard of its own.
        if (nId < 0) continue;
        CBillboardInst* pInstance =
            NewFieldInstance(*pScene, nId, pStructure->m_nType + BATTLE_TERRAIN_ICON_BILLBOARD_FIRST, false);
        if (pInstance != nullptr) PlaceOnField(*pInstance, pStructure->GetPosition());
    }
    SetLoadingProgress(80);
    // Both tables are sized and cleared before the units are visited, because CreateUnitInstances
    // writes to them by unit key.
    m_UnitInstances.assign(BATTLE_UNIT_INSTANCE_COUNT, nullptr);
    m_HighlightInstances.assign(BATTLE_UNIT_INSTANCE_COUNT, nullptr);
    for (CUnit* pUnit : m_pBattlefield->GetUnits()) CreateUnitInstances(*pScene, *pUnit);
    SetLoadingProgress(85);
    if (const CArmy* pLocal = m_pBattlefield->GetLocalArmy()) {
        for (const auto& pDivision : pLocal->GetDivisions()) {
            const int n = pDivision->m_nNumber;
            // The division number is added to the first marker id, so a number outside the range
            // would run into ids beyond the markers.
            if (n < 0 || n >= BATTLE_DIVISION_MARKER_COUNT) continue;
            NewFieldInstance(*pScene, BATTLE_OBJECTIVE_MARKER_INSTANCE_FIRST + n, OBJECTIVE_MARKER_BILLBOARD, true);
            if (CBillboardInst* pCentre = NewFieldInstance(*pScene, BATTLE_CENTRE_MARKER_INSTANCE_FIRST + n,
                                                           CENTRE_MARKER_BILLBOARD, true))
                pCentre->m_fDepthBias += 1.0f;
        }
    }
    CWeatherParams& weather = m_pBattlefield->GetWeatherParams();
    // The cap keeps the particle ids within the block that starts at
    // BATTLE_PARTICLE_INSTANCE_FIRST, however many particles the weather asks for.
    const int nParticles = std::min(weather.GetParticleCount(), BATTLE_PARTICLE_INSTANCE_COUNT);
    const int nPicture =
        weather.GetPrecipitationType() == CWeatherParams::PRECIPITATION_SNOW ? SNOW_BILLBOARD : RAIN_BILLBOARD;
    m_ParticleInstances.assign(static_cast<size_t>(nParticles), nullptr);
    m_ProjectileOctants.assign(static_cast<size_t>(PROJECTILE_ID_COUNT), SProjectileOctant());
    for (int i = 0; i < nParticles; ++i)
        m_ParticleInstances[static_cast<size_t>(i)] =
            NewFieldInstance(*pScene, BATTLE_PARTICLE_INSTANCE_FIRST + i, nPicture, true);
    LOG_Write(LOG_LEVEL_TRACE, "Exiting CDDModeBattle3D::InitSprites()\n");
    return true;
}

void CDDModeBattle3D::CreateEndButton(C3DScrollScene& scene)
{
    // An existing button is kept, so a repeated call neither doubles it nor changes its state. The
    // image set is tested separately, since it can be there without the sprite.
    if (scene.GetSprite(END_BUTTON_SPRITE) != nullptr) return;
    if (scene.GetImageSet(END_BUTTON_SPRITE) == nullptr)
        scene.NewImageSet(GAME_AddDataPrefix(END_BUTTON_PICTURE), END_BUTTON_SPRITE, 1, 2, nullptr, false);
    if (CDDSprite* pButton = scene.NewScreenSprite1(END_BUTTON_SPRITE, END_BUTTON_SPRITE, END_BUTTON_X, END_BUTTON_Y, -1))
        pButton->SetVisible(false);
}

void CDDModeBattle3D::CreateUnitInstances(C3DScrollScene& scene, CUnit& unit)
{
    const int nKey = GetUnitKey(unit);
    // The key serves as instance id and as index into both unit tables, so a unit outside the
    // range gets no billboard, dot or highlight.
    if (nKey < 0 || nKey >= BATTLE_UNIT_INSTANCE_COUNT) {
        LOG_Write(LOG_LEVEL_WARNING, "CDDModeBattle3D::InitSprites - unit key %d out of range: not drawn\n", nKey);
        return;
    }
    if (CBillboardInst* pInstance = NewFieldInstance(scene, nKey, GetUnitBillboardId(unit), false)) {
        PlaceOnField(*pInstance, unit.GetPosition());
        m_UnitInstances[static_cast<size_t>(nKey)] = pInstance;
    }
    const int nColour = GetArmyColour(unit.m_nArmySlot);
    if (CDDSprite* pDot = scene.NewScreenSprite1(UNIT_DOT_SET_FIRST + nColour, nKey + UNIT_DOT_SPRITE_OFFSET, -1, -1, -1)) {
        pDot->AddFlags(RENDER_FLAG_TURNS_WITH_VIEW);
        unit.SetMapMarker(pDot);
    }
    // Only units of the local army get a highlight; for the others the slot in
    // m_HighlightInstances stays null.
    if (unit.m_nArmySlot != m_nLocalArmySlot) return;
    CBillboardInst* pHighlight = NewFieldInstance(scene, GetUnitHighlightId(unit), HIGHLIGHT_BILLBOARD, true);
    if (pHighlight == nullptr) return;
    // Full emission keeps the highlight bright whatever the scene's light.
    std::fill(std::begin(pHighlight->m_material.m_afEmission), std::end(pHighlight->m_material.m_afEmission), 1.0f);
    pHighlight->m_material.m_nMagFilter = 1;
    const auto* pGL = dynamic_cast<const CGLRenderer*>(GAME_GetRenderer());
    // A renderer that is not a CGLRenderer makes the cast give null, and this counts as
    // anisotropic filtering being on.
    const bool bAnisotropic = pGL == nullptr || pGL->IsAnisotropicOn();
    pHighlight->m_material.m_nMinFilter = bAnisotropic ? MIN_FILTER_ANISOTROPIC : MIN_FILTER_NEAREST_MIPMAP;
    m_HighlightInstances[static_cast<size_t>(nKey)] = pHighlight;
}

// The new instance is visible at once but has no position yet, so the caller has to place it.
void CDDModeBattle3D::CreateEffectInstance(int nId, int nBillboard)
{
    C3DScene* pScene = Get3DScene();
    if (pScene == nullptr) return;
    if (CBillboardInst* pInstance = NewFieldInstance(*pScene, nId, nBillboard, false)) pInstance->m_material.m_bTint = true;
}

void CDDModeBattle3D::CreateFireColumnInstance(int nId, const CPt2i& ptField, int nFrame)
{
    C3DScene* pScene = Get3DScene();
    // A column already burning under this id is left as it is, its frame included.
    if (pScene == nullptr || pScene->GetBillboardInst(nId) != nullptr) return;
    CBillboardInst* pInstance = NewFieldInstance(*pScene, nId, FIRE_COLUMN_BILLBOARD, false);
    if (pInstance == nullptr) return;
    const float h = static_cast<float>(m_pBattlefield->GetAltitude(ptField, true, false, nullptr)) + FIRE_COLUMN_LIFT;
    pInstance->m_vPosition = CVec3f(static_cast<float>(ptField.x + m_ptFieldCorner.x), h,
                                    static_cast<float>(ptField.y + m_ptFieldCorner.y));
    CMaterial& material = pInstance->m_material;
    material.m_bTint = true;
    // Lit mostly by the ambient light: the fire glows whichever way the light falls.
    for (int i = 0; i < 3; ++i) {
        material.m_afAmbient[i] = 1.0f;
        material.m_afDiffuse[i] = 0.2f;
    }
    // The fourth component is the opacity; the loop above sets only the three colour components.
    material.m_afDiffuse[3] = material.m_afAmbient[3] = FIRE_COLUMN_ALPHA;
    // Wraps the frame onto the picture's row: frame 23 shows column 3. The frame must not be
    // negative, since the remainder would then be negative too.
    pInstance->m_nColumn = nFrame % FIRE_COLUMN_FRAME_COUNT;
}

// Serves effects and fire columns alike, and does nothing when no instance has the id.
void CDDModeBattle3D::RemoveEffectInstance(int nId)
{
    if (C3DScene* pScene = Get3DScene(); pScene != nullptr && pScene->GetBillboardInst(nId) != nullptr)
        pScene->RemoveBillboardInst(nId, false, true);
}
