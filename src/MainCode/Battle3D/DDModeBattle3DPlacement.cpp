// CDDModeBattle3D: the passes of a rendered frame that bring the field's instances to the battle's state: unit
// billboards and highlights, division markers, structure frames, projectiles and the weather's effects and
// particles. They write instances only and allocate nothing.
#include "MainCode/Battle3D/DDModeBattle3D.h"

#include <algorithm>
#include <cstddef>

#include "BattleSceneIds.h"
#include "Engine/DDSprite.h"
#include "Engine3D/3DScrollScene.h"
#include "Engine3D/Billboard.h"
#include "Engine3D/BillboardInst.h"
#include "MainCode/Army/Army.h"
#include "MainCode/Battle3D/BattleFrame.h"
#include "MainCode/Battlefield/Battlefield.h"
#include "MainCode/Battlefield/PrecipitationObj.h"
#include "MainCode/Battlefield/Projectile.h"
#include "MainCode/Battlefield/Terrain.h"
#include "MainCode/Battlefield/WeatherFadeObj.h"
#include "MainCode/Units/Division.h"
#include "MainCode/Units/Unit.h"
#include "Math/MathUtil.h"

namespace {

// Copies the state of the battle into the billboard instances that the scene draws. For units, the
// camera direction, view bounds and local slot are gathered once into an SUnitPass, which is then
// applied to each unit in turn. Field positions are shifted by m_ptFieldCorner, with field y
// becoming scene z and height becoming scene y. Picture rows of units and projectiles are chosen
// relative to the camera, so they change when it turns even if nothing on the field moves. Passes
// without a battlefield or scene to work on leave the instances alone.
constexpr float PLACED_LIFT = 4.0f;
constexpr float EFFECT_LIFT = 24.0f;
constexpr float UNIT_SCALE = 0.8f;
constexpr int VIEW_MARGIN = 10;
constexpr float RAISED_HIGHLIGHT = 5.0f;
constexpr int RAISED_UNIT_FLAG = 0x10;
constexpr float DEAD_RED_FLOOR = 0.6f;
constexpr float DEAD_DARKENING = 0.9f;
constexpr float DEAD_ALPHA_FLOOR = 0.85f;
constexpr float DEAD_FADING = 0.97f;
constexpr int DEAD_GROUP = -1;
constexpr float OBJECTIVE_BEHIND = 0.1f;

// Rounds to the nearest eighth of a turn, and the remainder folds the top back to 0: 100 degrees
// gives 2, 350 degrees rounds to 8 and gives 0.
int ProjectileOctant(float fDegrees)
{
    return MATH_RoundF(fDegrees * (1.0f / 45.0f)) % 8;
}

// The frame of a projectile's picture by its flight phase: rising 1, falling 2, at the top of its arc 0.
int ProjectileFrame(int nPhase)
{
    static constexpr int FRAMES[3] = {1, 2, 0};
    return nPhase >= 0 && nPhase < 3 ? FRAMES[nPhase] : 0;
}

// Fades a body a step per call rather than at once. Red alone decides when the darkening of all
// three colours stops: from 1.0 it takes five steps to 0.59. Alpha from 1.0 takes six steps to
// about 0.83, just under its floor.
void DarkenDeadUnit(CBillboardInst& instance)
{
    // Written only when it changes: a long-dead soldier's instance stays clean in the cache. The dead sort into
    // a group of their own, drawn before the living.
    if (instance.m_nGroup != DEAD_GROUP) instance.m_nGroup = DEAD_GROUP;
    CMaterial& material = instance.m_material;
    if (!material.m_bTint) material.m_bTint = true;
    float* c = material.m_afColourFactor;
    if (c[0] > DEAD_RED_FLOOR)
        for (int i = 0; i < 3; ++i) c[i] *= DEAD_DARKENING;
    if (c[3] > DEAD_ALPHA_FLOOR) c[3] *= DEAD_FADING;
}

} // namespace

int CDDModeBattle3D::GetEffectFrame(int nFrameCounter, int nStart, int nPeriod, bool bLoops, int nFrames)
{
    // A period of 0 or less counts as 1, which avoids a division by zero. With counter 130, start
    // 100 and period 4, f is 7; of 5 frames a looping effect then shows 2 and a single run stays
    // on the last, 4.
    const int f = (nFrameCounter - nStart) / std::max(1, nPeriod);
    if (nFrames <= 0) return 0;
    // The second addition and remainder keep the frame in range before the start, when f is
    // negative: f = -1 with 5 frames gives 4.
    if (bLoops) return ((f % nFrames) + nFrames) % nFrames;
    return std::clamp(f, 0, nFrames - 1);
}

// Direction of flight relative to the camera: a step at 90 degrees is octant 2, a camera at 180
// degrees octant 4, giving row 6. PlaceProjectileInstances applies the same formula with a cached
// step octant, so the two must change together.
int CDDModeBattle3D::GetProjectileRow(const CPt2i& step, const COrientation& camera)
{
    const int sp = ProjectileOctant(step.GetOrientation().GetAngle());
    const int sc = ProjectileOctant(camera.GetAngle());
    return (sp - sc + 8) % 8;
}

// Returns a row and a mirror flag, where -1 means that the sheet has no mirrored rows and the
// instance's flag is to be left alone. The masks wrap negative differences: on a five-row sheet,
// facing 1 with the camera at 3 gives d = 6, which is row 2 mirrored.
CDDModeBattle3D::SDirectionRow CDDModeBattle3D::GetDirectionRow(int nRows, const COrientation& facing,
                                                                 const SUnitPass& pass)
{
    // Rows of the five- and nine-row sheets by the facing's compass point seen from the camera: the far half
    // is the near half mirrored.
    static constexpr SDirectionRow FIVE_ROWS[8] = {{0, 0}, {1, 0}, {2, 0}, {3, 0}, {4, 0}, {3, 1}, {2, 1}, {1, 1}};
    static constexpr SDirectionRow NINE_ROWS[16] = {{0, 0}, {1, 0}, {2, 0}, {3, 0}, {4, 0}, {5, 0}, {6, 0}, {7, 0},
                                                    {8, 0}, {7, 1}, {6, 1}, {5, 1}, {4, 1}, {3, 1}, {2, 1}, {1, 1}};
    // More than 8 rows means that the sheet tells sixteen directions apart; smaller sheets tell
    // eight. Except for nine and five rows, d is used directly as the row.
    if (nRows > 8) {
        const int d = (facing.GetCompass16() - pass.nCameraCompass16) & 15;
        return nRows == 9 ? NINE_ROWS[d] : SDirectionRow{d, -1};
    }
    const int d = (facing.GetCompass8() - pass.nCameraCompass8) & 7;
    return nRows == 5 ? FIVE_ROWS[d] : SDirectionRow{d, -1};
}

// Collects what stays the same for all units of a frame, so the camera is read once and not per
// unit. The bounds reach VIEW_MARGIN beyond the field on every side.
CDDModeBattle3D::SUnitPass CDDModeBattle3D::MakeUnitPass() const
{
    SUnitPass pass;
    if (m_pBattlefield) {
        pass.nLeft = -VIEW_MARGIN;
        pass.nTop = -VIEW_MARGIN;
        pass.nRight = m_pBattlefield->GetWidth() + VIEW_MARGIN;
        pass.nBottom = m_pBattlefield->GetHeight() + VIEW_MARGIN;
    }
    if (m_pInstanceScene != nullptr) {
        const COrientation camera = m_pInstanceScene->GetCameraOrientation();
        pass.nCameraCompass8 = camera.GetCompass8();
        pass.nCameraCompass16 = camera.GetCompass16();
    }
    pass.nLocalSlot = m_nLocalArmySlot;
    return pass;
}

// Builds a whole pass for a single unit. A loop over units should go through PlaceUnitBillboards,
// which builds it once.
void CDDModeBattle3D::UpdateUnitBillboard(CUnit& unit)
{
    PlaceUnitBillboard(unit, MakeUnitPass());
}

namespace {

// The three cache lines of a unit the unit pass reads (position and life; flags, place, facing and frame; view
// rectangle and marker), fetched ahead: the pass walks thousands of units that the simulation frame has pushed
// out of the cache.
void PrefetchUnit(const CUnit& unit)
{
    __builtin_prefetch(&unit.m_ptPosition);
    __builtin_prefetch(&unit.m_nArmySlot);
    __builtin_prefetch(&unit.m_pMapMarker);
}

// The unit is fetched further ahead than its instance because the key and marker pointer are read
// from the unit itself. By the time a unit is 6 places ahead, the fetch made at 12 has had time to
// bring it in. The distances affect speed only, not the result.
constexpr size_t UNIT_PREFETCH_AHEAD = 12;
constexpr size_t INSTANCE_PREFETCH_AHEAD = 6;

} // namespace

void CDDModeBattle3D::PlaceUnitBillboards()
{
    if (!m_pBattlefield) return;
    const SUnitPass pass = MakeUnitPass();
    const CUnitList& units = m_pBattlefield->GetUnits();
    const size_t nCount = static_cast<size_t>(units.GetSize());
    const auto first = units.begin();
    for (size_t i = 0; i < nCount; ++i) {
        if (i + UNIT_PREFETCH_AHEAD < nCount) PrefetchUnit(*first[static_cast<std::ptrdiff_t>(i + UNIT_PREFETCH_AHEAD)]);
        if (i + INSTANCE_PREFETCH_AHEAD < nCount) {
            const CUnit& ahead = *first[static_cast<std::ptrdiff_t>(i + INSTANCE_PREFETCH_AHEAD)];
            const size_t nKey = static_cast<size_t>(GetUnitKey(ahead));
            // Unlike a prefetch, reading the table is a real access, so the key is checked first.
            // A negative key becomes a huge size_t and fails the same test.
            if (nKey < m_UnitInstances.size() && m_UnitInstances[nKey] != nullptr) __builtin_prefetch(m_UnitInstances[nKey]);
            if (ahead.m_pMapMarker != nullptr) __builtin_prefetch(ahead.m_pMapMarker);
        }
        PlaceUnitBillboard(*first[static_cast<std::ptrdiff_t>(i)], pass);
    }
}

void CDDModeBattle3D::PlaceUnitBillboard(CUnit& unit, const SUnitPass& pass)
{
    const int nKey = GetUnitKey(unit);
    if (nKey < 0 || nKey >= static_cast<int>(m_UnitInstances.size())) return;
    CBillboardInst* pInstance = m_UnitInstances[static_cast<size_t>(nKey)];
    if (pInstance == nullptr || m_pInstanceScene == nullptr) {
        // A unit without a billboard (its sheet missing) still has its minimap dot placed: left where it was
        // made, the dot showed in the screen's corner.
        unit.UpdateDisplay();
        return;
    }
    // Only units of the local army have their highlight handled. The index was checked against
    // m_UnitInstances alone, so m_HighlightInstances must be at least as long.
    CBillboardInst* pHighlight =
        unit.m_nArmySlot == pass.nLocalSlot ? m_HighlightInstances[static_cast<size_t>(nKey)] : nullptr;
    const CRect& rcOccupied = unit.m_rcOccupied;
    const CPt2i& pt = unit.m_ptPosition;
    // The occupied rectangle is relative to the unit's position. With the left bound at -10, a
    // unit at x = -15 whose rectangle reaches 5 to the right still counts as on view, one reaching
    // 4 does not.
    const bool bOnView = rcOccupied.right + pt.x >= pass.nLeft && rcOccupied.left + pt.x < pass.nRight &&
                         rcOccupied.bottom + pt.y >= pass.nTop && rcOccupied.top + pt.y < pass.nBottom;
    // Off view, position, frame and fading are left as they were, so a body darkens only while on
    // view. The highlight must be hidden as well, or it would remain without its unit.
    if (!bOnView) {
        pInstance->m_bVisible = false;
        unit.UpdateDisplay();
        if (pHighlight != nullptr) pHighlight->m_bVisible = false;
        return;
    }
    pInstance->m_bVisible = true;
    pInstance->m_fScale = UNIT_SCALE;
    // Uses m_vPosition, whereas the view test above works on m_ptPosition.
    pInstance->m_vPosition =
        CVec3f(static_cast<float>(m_ptFieldCorner.x + unit.m_vPosition.x), static_cast<float>(unit.m_dHeight) + PLACED_LIFT,
               static_cast<float>(m_ptFieldCorner.y + unit.m_vPosition.y));
    pInstance->m_nColumn = unit.m_nAnimFrame;
    if (const CBillboard* pSheet = pInstance->m_pBillboard) {
        const SDirectionRow row = GetDirectionRow(pSheet->m_nRows, unit.m_Facing, pass);
        pInstance->m_nRow = row.nRow;
        if (row.nMirror >= 0) pInstance->m_bMirror = row.nMirror != 0;
    }
    unit.UpdateDisplay();
    if (!unit.m_bAlive) DarkenDeadUnit(*pInstance);
    if (pHighlight == nullptr) return;
    // Selection alone is not enough: dead and routed units lose their highlight even while still
    // selected.
    pHighlight->m_bVisible = unit.m_bSelected && unit.m_bAlive && !unit.m_bRouted;
    if (!pHighlight->m_bVisible) return;
    pHighlight->m_vPosition = pInstance->m_vPosition;
    const int nRows = pHighlight->m_pBillboard != nullptr ? pHighlight->m_pBillboard->m_nRows : 1;
    pHighlight->m_nRow = GetHighlightRow(nRows, unit.m_nHitPoints, unit.m_nMaxHitPoints);
    // The highlight otherwise shares the billboard's position exactly; units with this flag get it
    // 5 higher.
    if ((unit.m_nFlagWord & RAISED_UNIT_FLAG) != 0) pHighlight->m_vPosition.y = pInstance->m_vPosition.y + RAISED_HIGHLIGHT;
}

// Markers exist for the local army only and are found by adding the division number to the first
// instance id, so a number outside the marker range must be turned away before the lookup.
void CDDModeBattle3D::PlaceDivisionMarkers(CDivision& division)
{
    C3DScene* pScene = Get3DScene();
    if (pScene == nullptr || division.m_pArmy == nullptr || division.m_pArmy->m_nSlot != m_nLocalArmySlot) return;
    const int n = division.m_nNumber;
    if (n < 0 || n >= BATTLE_DIVISION_MARKER_COUNT) return;
    CBillboardInst* pCentre = pScene->GetBillboardInst(BATTLE_CENTRE_MARKER_INSTANCE_FIRST + n);
    CBillboardInst* pObjective = pScene->GetBillboardInst(BATTLE_OBJECTIVE_MARKER_INSTANCE_FIRST + n);
    if (pCentre == nullptr || pObjective == nullptr) return;
    // A selected division without battalions shows no markers either.
    const bool bShown = division.m_bSelected && !division.m_Battalions.IsEmpty();
    pCentre->m_bVisible = bShown;
    pObjective->m_bVisible = bShown;
    if (!bShown) return;
    PlaceOnField(*pCentre, division.GetPosition());
    PlaceOnField(*pObjective, division.m_CurrentOrder.GetPosition());
    // Without this shift the two markers would coincide when a division stands on its own
    // objective.
    pObjective->m_vPosition.z -= OBJECTIVE_BEHIND;
    // A reserve that has come onto the field no longer waits on the minimap.
    CDDSprite* pReserve = pScene->GetSprite(BATTLE_RESERVE_MARKER_SPRITE_FIRST + n);
    if (pReserve != nullptr && !pReserve->IsHidden() && m_pBattlefield &&
        m_pBattlefield->GetBounds().Contains(division.GetPosition()))
        pReserve->SetVisible(false);
}

void CDDModeBattle3D::SetStructureFrames()
{
    C3DScene* pScene = Get3DScene();
    if (pScene == nullptr || !m_pBattlefield) return;
    // Only the picture column is written here. A negative id marks a structure without an
    // instance.
    for (const CTerrain* pStructure : m_pBattlefield->GetStructures()) {
        const int nId = GetStructureInstanceId(*pStructure);
        if (nId < 0) continue;
        if (CBillboardInst* pInstance = pScene->GetBillboardInst(nId)) pInstance->m_nColumn = pStructure->m_nAnimFrame;
    }
}

// Remembers the octant per projectile instance and works out the angle again only when the step
// changes. Comparing the step also covers an instance id taken over by another projectile. Ids
// outside the table are computed afresh each time.
int CDDModeBattle3D::GetProjectileOctant(int nInstanceId, const CPt2i& step)
{
    const int nSlot = nInstanceId - PROJECTILE_ID_FIRST;
    if (nSlot < 0 || nSlot >= static_cast<int>(m_ProjectileOctants.size()))
        return ProjectileOctant(step.GetOrientation().GetAngle());
    SProjectileOctant& octant = m_ProjectileOctants[static_cast<size_t>(nSlot)];
    if (octant.nOctant < 0 || octant.step != step) {
        octant.step = step;
        octant.nOctant = ProjectileOctant(step.GetOrientation().GetAngle());
    }
    return octant.nOctant;
}

void CDDModeBattle3D::PlaceProjectileInstances()
{
    C3DScene* pScene = Get3DScene();
    if (pScene == nullptr || !m_pBattlefield) return;
    const int nCameraOctant = ProjectileOctant(pScene->GetCameraOrientation().GetAngle());
    for (const auto& pProjectile : m_pBattlefield->GetProjectiles()) {
        const CProjectile& projectile = *pProjectile;
        CBillboardInst* pInstance = pScene->GetBillboardInst(projectile.m_nInstanceId);
        if (pInstance == nullptr) continue;
        const CPt2i& pt = projectile.GetPosition();
        pInstance->m_vPosition = CVec3f(static_cast<float>(pt.x + m_ptFieldCorner.x),
                                        static_cast<float>(projectile.GetHeight()) + PLACED_LIFT,
                                        static_cast<float>(pt.y + m_ptFieldCorner.y));
        // Adding 8 keeps the difference from going negative: step octant 1 with camera octant 6
        // gives (1 - 6 + 8) % 8 = 3.
        pInstance->m_nRow = (GetProjectileOctant(projectile.m_nInstanceId, projectile.GetStep()) - nCameraOctant + 8) % 8;
        pInstance->m_nColumn = ProjectileFrame(projectile.GetFlightPhase());
    }
}

void CDDModeBattle3D::PlaceWeatherInstances()
{
    C3DScene* pScene = Get3DScene();
    if (pScene == nullptr || !m_pBattlefield) return;
    CWeatherParams& weather = m_pBattlefield->GetWeatherParams();
    const int nFrame = B3D_GetFrameCounter();
    for (const auto& pEffect : weather.GetActiveEffects()) {
        const CWeatherFadeObj& effect = *pEffect;
        CBillboardInst* pInstance = pScene->GetBillboardInst(effect.m_nId);
        if (pInstance == nullptr) continue;
        const CPt2i& pt = effect.m_ptPosition;
        // The effect's own height counts from the ground beneath it, so it follows the terrain.
        const double h = m_pBattlefield->GetAltitude(pt, true, false, nullptr) + effect.m_dHeight + EFFECT_LIFT;
        pInstance->m_vPosition = CVec3f(static_cast<float>(pt.x + m_ptFieldCorner.x), static_cast<float>(h),
                                        static_cast<float>(pt.y + m_ptFieldCorner.y));
        // The effect's intensity serves directly as its opacity.
        pInstance->m_material.m_afColourFactor[3] = static_cast<float>(effect.m_dIntensity);
        const CBillboard* pSheet = pInstance->m_pBillboard;
        // Frames are counted over all rows of the sheet, so 2 rows of 4 columns give 8. Without a
        // sheet the single frame keeps the column at 0.
        const int nFrames = pSheet != nullptr ? pSheet->m_nRows * pSheet->m_nColumns : 1;
        // m_nEndValue acts here as the number of frame counts each picture lasts, and any style
        // but 0 loops.
        pInstance->m_nColumn = GetEffectFrame(nFrame, effect.m_nStart, effect.m_nEndValue, effect.m_nStyle != 0, nFrames);
        pInstance->m_fScale = static_cast<float>(effect.m_dSize);
    }
    const CVec3f& eye = pScene->GetCamera().m_vEye;
    // The smaller of the two counts keeps both the particle and the instance index in range.
    const int nParticles = std::min(weather.GetParticleCount(), static_cast<int>(m_ParticleInstances.size()));
    for (int i = 0; i < nParticles; ++i) {
        CBillboardInst* pInstance = m_ParticleInstances[static_cast<size_t>(i)];
        if (pInstance == nullptr) continue;
        const CPrecipitationObj& particle = weather.GetParticle(i);
        pInstance->m_bVisible = particle.IsActive();
        if (!particle.IsActive()) continue;
        // Particle positions are offsets from the camera's eye, not from the field corner, so the
        // precipitation travels with the view.
        pInstance->m_vPosition = CVec3f(static_cast<float>(particle.m_ptPosition.x) + eye.x,
                                        static_cast<float>(particle.m_nHeight) + eye.y,
                                        static_cast<float>(particle.m_ptPosition.y) + eye.z);
    }
}
