// CBattlefield: the frame passes over fires, oriented effects, swaying objects and the units' closeness to enemies,
// with the wind rectangle, the effects in a rectangle and the nearest positioned record.
#include "MainCode/Battlefield/Battlefield.h"

#include <algorithm>
#include <cmath>

#include "MainCode/Army/Army.h"
#include "MainCode/Battle3D/BattleFrame.h"
#include "MainCode/Battlefield/OrientedFadeObj.h"
#include "MainCode/Battlefield/Terrain.h"
#include "MainCode/Units/Unit.h"
#include "MainCode/Units/battalion.h"
#include "Math/RandStream.h"
#include "Math/Vector2D.h"
#include "System/Profiler.h"

namespace {

// Keeps, gates, platforms and database objects burn.
constexpr unsigned FLAMMABLE = 0x3000C2;
// At 0.25 a step, an upright object needs 120 steps of steady gust to reach the limit of 30.
constexpr float SWAY_STEP = 0.25f;
constexpr float SWAY_LIMIT = 30.0f;

float Sway(float fAngle, int nGust)
{
    if (nGust >= 1) return std::min(fAngle + SWAY_STEP, SWAY_LIMIT);
    if (nGust <= -1) return std::max(fAngle - SWAY_STEP, -SWAY_LIMIT);
    if (fAngle > 0.0f) return std::max(fAngle - SWAY_STEP, 0.0f);
    return std::min(fAngle + SWAY_STEP, 0.0f);
}

// The % operator keeps the sign of n, so 5 is added before the second %: -3 gives -3, then 2. The
// result is 0 to 4 for negative numbers too.
int Mod5(int n)
{
    return (n % 5 + 5) % 5;
}

} // namespace

// The rectangle has the point at one corner and the spot 20 winds away at the opposite one. A
// negative wind puts left beyond right, hence Normalize: point (100, 100) with wind (-3, 2) gives
// x 40 to 100 and y 100 to 140.
CRect CBattlefield::GetWindRect(const CPt2i& point, const CPt2i& wind)
{
    CRect rect(point.x, point.y, point.x + 20 * wind.x, point.y + 20 * wind.y);
    rect.Normalize();
    return rect;
}

// Each active effect of kind 10 first lights and sums the structures around it. Only if that sum
// keeps it alive does it spread downwind and burn units. The two member lists are scratch space,
// cleared before each collection.
void CBattlefield::UpdateFires()
{
    const CPt2i wind = m_WeatherParams.GetCurrentSet().m_ptWind;
    for (const auto& pEffect : m_WeatherParams.GetActiveEffects()) {
        CWeatherFadeObj& fire = *pEffect;
        if (fire.m_nKind != 10 || !fire.IsActive()) continue;
        const CPt2i at = fire.m_ptPosition;
        const CRect near(at.x - 100, at.y - 100, at.x + 100, at.y + 100);
        m_FireStructures.Clear();
        CollectObjectsInRect(near, m_FireStructures, FLAMMABLE);
        int nSum = 0;
        int nThreshold = 0;
        bool bNone = true;
        for (CTerrain* pStructure : m_FireStructures) {
            if (pStructure->m_nHitPoints > 0 && !pStructure->IsBurning()) {
                pStructure->SetBurning(true);
                pStructure->AddFire(pStructure->GetFireStartLevel());
            }
            // Structures lit just above can count in this same pass, provided their level is
            // already over the burn level.
            if (pStructure->GetFireLevel() > pStructure->GetFireBurnLevel() && pStructure->IsStanding()) {
                nSum += pStructure->GetFireLevel();
                nThreshold += pStructure->GetFireSpread();
                bNone = false;
            }
        }
        // Size stops at 1 while intensity does not: a sum of 150 gives size 1.0 and intensity 1.5.
        fire.m_dSize = std::min(nSum * 0.01, 1.0);
        fire.m_dIntensity = nSum * 0.01;
        // bNone is needed because with no burning structure both sums are 0, and 0 < 0 would keep
        // the effect alive. An effect that ends here neither spreads nor burns units in this pass.
        if (bNone || nSum < nThreshold) {
            fire.SetActive(false);
            continue;
        }
        m_FireStructures.Clear();
        CollectObjectsInRect(GetWindRect(at, wind), m_FireStructures, FLAMMABLE);
        // The cast drops fractions, so a structure with fewer than 50 hit points adds 0, and one
        // with 500 adds 10.
        for (CTerrain* pStructure : m_FireStructures)
            if (pStructure->m_nHitPoints >= 1 && !pStructure->IsBurning())
                pStructure->AddFire(static_cast<int>(pStructure->m_nHitPoints * 0.02));
        // A unit standing in several cells is collected once per cell; it burns once.
        m_FireUnits.Clear();
        CollectUnitsOfArmiesInRect(near, m_FireUnits, 0xF);
        // The stamp is taken anew for each fire, so a unit near two fires burns once for each of
        // them.
        const unsigned nStamp = NextQueryStamp();
        for (CUnit* pUnit : m_FireUnits) {
            if (pUnit->m_nQueryStamp == nStamp) continue;
            pUnit->m_nQueryStamp = nStamp;
            pUnit->AddBurn(static_cast<int>(pUnit->m_nHitPoints * 0.02));
        }
    }
}

void CBattlefield::UpdateDriftingObjects()
{
    const CTerrainList& platforms = GetCategoryList(TERRAIN_LIST_PLATFORMS);
    // Without a platform the effects of kind 11 are left untouched: they neither fade, grow nor
    // move.
    if (platforms.GetCount() == 0) return;
    const CPositionedRecordList& records = platforms.GetAt(0)->m_aPositionedLists[2];
    for (const auto& pEffect : m_WeatherParams.GetActiveEffects()) {
        if (pEffect->m_nKind != 11 || !pEffect->IsActive()) continue;
        // The cast is unchecked, so kind 11 must be given to COrientedFadeObj objects only.
        auto& effect = static_cast<COrientedFadeObj&>(*pEffect);
        // Both factors compound from pass to pass: intensity 1.0 with a fade factor of 0.5 is 0.25
        // after two passes.
        effect.m_dIntensity *= effect.m_dFadeFactor;
        effect.m_dSize *= effect.m_dGrowthFactor;
        const CPositionedRecord* pNearest = effect.m_nMode == 1 ? FindNearestInList(effect.m_ptPosition, records)
                                                                : nullptr;
        if (pNearest != nullptr) {
            // The nearest record gives the direction through its own angle, in whole degrees; the
            // effect does not head for the record itself.
            CVector2D step(0.0, -effect.m_dValue);
            step.RotateDegrees(static_cast<int>(pNearest->m_Orientation.GetAngle()));
            effect.m_ptPosition = CPt2i(static_cast<int>(effect.m_ptPosition.x + step.x),
                                        static_cast<int>(effect.m_ptPosition.y + step.y));
        }
        if (effect.m_dIntensity <= effect.m_dEndThreshold) effect.SetActive(false);
    }
}

void CBattlefield::UpdateSwayByWind()
{
    const CPt2i gust = m_WeatherParams.GetCurrentSet().m_ptGust;
    for (CTerrain* pStructure : GetCategoryList(TERRAIN_LIST_SWAY)) {
        if (!pStructure->HasFlag(TERRAIN_DATABASE_OBJECT)) continue;
        // Draws of 76 and more let an object move, about one in four per pass, so the objects do
        // not sway in step. The flag is tested first, so that other structures use up no number of
        // the main stream.
        if (MATH_RandInt(1, 100, RAND_STREAM_MAIN) < 76) continue;
        pStructure->m_fTilt = Sway(pStructure->m_fTilt, gust.x);
        pStructure->m_fRoll = Sway(pStructure->m_fRoll, gust.y);
    }
}

void CBattlefield::UpdateUnitCloseToEnemiesFlags()
{
    PROFILER_StartTimer("CBattlefield::UpdateUnitCloseToEnemiesFlags()", 1);
    // The enemy search is spread over five frames: a unit with index 7 is searched for when the
    // frame counter is 2, 7, 12 and so on. Between its turns a unit keeps its last flag.
    const int nSlot = Mod5(B3D_GetFrameCounter());
    for (CUnit* pUnit : m_Units) {
        // A fighting unit is in contact by definition.
        if (pUnit->m_bEngaged || (pUnit->m_pBattalion != nullptr && pUnit->m_pBattalion->m_dEnemyPressure > 0.05))
            pUnit->m_bCloseToEnemies = true;
        else if (Mod5(pUnit->m_nIndex) == nSlot)
            pUnit->m_bCloseToEnemies = pUnit->m_pArmy != nullptr && IsEnemyNear(pUnit->GetPosition(), *pUnit->m_pArmy);
    }
    PROFILER_StopTimer("CBattlefield::UpdateUnitCloseToEnemiesFlags()");
}

// The list is added to, not cleared, and gets plain pointers to effects that the weather
// parameters still own. Effects already switched off are included.
void CBattlefield::CollectEffectsInRect(const CRect& rect, CWeatherObjList& out, int nKind)
{
    for (const auto& pEffect : m_WeatherParams.GetActiveEffects())
        if (pEffect->m_nKind == nKind && rect.Contains(pEffect->m_ptPosition)) out.Add(pEffect.get());
}

const CPositionedRecord* CBattlefield::FindNearestInList(const CPt2i& point, const CPositionedRecordList& records) const
{
    const CPositionedRecord* pNearest = nullptr;
    // Starting from the map height means that a record at that distance or farther is never
    // chosen; the result is then null, as for an empty list.
    int nBest = m_nHeight;
    for (int i = 0; i < records.GetCount(); ++i) {
        const CPositionedRecord* pRecord = records.GetAt(i);
        const double dx = static_cast<double>(pRecord->m_ptPoint.x) - point.x;
        const double dy = static_cast<double>(pRecord->m_ptPoint.y) - point.y;
        const int nDistance = static_cast<int>(std::floor(std::sqrt(dx * dx + dy * dy) + 0.5));
        // Distances are compared after rounding, and a tie keeps the earlier record: 9.6 and 10.4
        // both count as 10.
        if (nDistance < nBest) {
            nBest = nDistance;
            pNearest = pRecord;
        }
    }
    return pNearest;
}
