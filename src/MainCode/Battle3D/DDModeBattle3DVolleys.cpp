// CDDModeBattle3D: volleys of the firing units, gun smoke, the shot sound and the wandering scene object.
#include <cmath>
#include <numbers>

#include "Engine3D/3DScene.h"
#include "Engine3D/3DScrollScene.h"
#include "Engine3D/BillboardInst.h"
#include "Engine3D/MeshObject.h"
#include "MainCode/Battle3D/DDModeBattle3D.h"
#include "MainCode/Battlefield/Battlefield.h"
#include "MainCode/Battlefield/Projectile.h"
#include "MainCode/Battlefield/WeatherFadeObj.h"
#include "MainCode/Campaign/CampaignData.h"
#include "MainCode/Shell/GameDefs.h"
#include "MainCode/Units/BattleState.h"
#include "MainCode/Units/Division.h"
#include "MainCode/Units/Unit.h"
#include "MainCode/Units/battalion.h"
#include "Math/MathUtil.h"
#include "Math/RandStream.h"
#include "Sound/SoundX.h"

namespace {

constexpr int ARCHER = 6;
constexpr int RIFLEMAN = 9;
constexpr int ARROW_BILLBOARD = 6412;
constexpr int BULLET_BILLBOARD = 6413;
constexpr int FIRST_SMOKE_PICTURE = 6456;
constexpr int LAST_SMOKE_PICTURE = 6459;
// A held rifleman's draw below the precipitation level in percent takes one off its counter: it never wins
// at 50 or below.
constexpr int HOLD_DRAW_LOW = 50;
constexpr int HOLD_DRAW_HIGH = 100;
constexpr int MARKER_NEAR_WATCH = 100;
constexpr int MARKER_FAR_WATCH = 300;
constexpr int MARKER_STEP = 8;
constexpr int MARKER_SEARCH = 10000;
constexpr double MARKER_HEIGHT = 200.0;

// Sideways shift and height of the muzzle above the ground, by the direction row of the shooter's billboard.
struct SMuzzle
{
    int nShift;
    double dHeight;
};
// Indexed by the shooter's row brought into 0 to 7. Row 1, for example, puts the smoke 25 to the
// side and 25 above the ground.
constexpr SMuzzle MUZZLES[8] = {{5, 30.0},  {25, 25.0}, {15, 20.0},  {10, 15.0},
                                {-5, 10.0}, {10, 15.0}, {-15, 20.0}, {-10, 25.0}};

// These draws come from the battle's main stream, so adding, dropping or reordering one changes
// every draw after it.
int VolleysDrawMain(int nLo, int nHi)
{
    return MATH_RandInt(nLo, nHi, RAND_STREAM_MAIN);
}

// The frame of the firing animation at which the projectile leaves; -1 for a unit that does not shoot.
int ReleaseFrame(const CUnit& unit)
{
    // An archer releases at the last frame of its animation, a rifleman three frames after the
    // first: with a first frame of 20 that is frame 23.
    if (unit.m_nUnitType == ARCHER) return unit.m_Action.m_nAnimLast;
    if (unit.m_nUnitType == RIFLEMAN) return unit.m_Action.m_nAnimFirst + 3;
    return -1;
}

// The id of the unit's billboard instance.
int UnitKey(const CUnit& unit)
{
    // Leaves room for 20 units per battalion, 4 battalions per division and 25 divisions per army.
    // Army 1, division 2, battalion 3, index 4 gives 2000 + 160 + 60 + 4 = 2224. Beyond those
    // limits two units would share an id.
    return unit.m_nArmySlot * 2000 + unit.m_nDivisionNo * 80 + unit.m_nBattalionNo * 20 + unit.m_nIndexInBattalion;
}

// Every field instance lies turned a quarter of a right angle back about the x axis.
CQuatf FieldInstanceRotation()
{
    CQuatf q;
    q.FromAngleAxis(static_cast<float>(-std::numbers::pi / 4.0), CVec3f(1.0f, 0.0f, 0.0f));
    return q;
}

// The scene point of the field's top-left corner.
CPt2i FieldCorner(const C3DScene& scene)
{
    // A scene that doesn't scroll has no field rectangle, so its corner counts as the origin.
    const auto* pScroll = dynamic_cast<const C3DScrollScene*>(&scene);
    return pScroll != nullptr ? CPt2i(pScroll->GetFieldRect().left, pScroll->GetFieldRect().top) : CPt2i(0, 0);
}

template <typename T>
uint32_t AddValue(uint32_t uCrc, T value)
{
    // Hashes the raw bytes of the value, so callers cast to int32_t first to fix the width of what
    // enters the checksum.
    return BATTLE_Crc32(uCrc, &value, sizeof value);
}

} // namespace

// Shared by all objects of the class. It starts as true, so the first look around uses the near
// distance.
bool CDDModeBattle3D::s_bMarkerWasMoving = true;

void CDDModeBattle3D::AdoptScene(std::unique_ptr<CDDScene> pScene)
{
    // Done before SetScene, while the scene being replaced is still in place.
    ForgetMarkerScene();
    SetScene(std::move(pScene));
}

// Gives null both without a scene and with a scene that isn't a 3D one, so callers test the
// result.
C3DScene* CDDModeBattle3D::Get3DScene() const
{
    return dynamic_cast<C3DScene*>(GetScene());
}

// Goes through the shooting units, launches what is due and then steps the projectiles. Finished
// units are gathered in m_VolleyDone and leave the field's list only after the loop, which would
// otherwise be changed while it is being walked.
void CDDModeBattle3D::ProcessVolleys()
{
    if (!m_pBattlefield) return;
    CBattlefield& field = *m_pBattlefield;
    // The precipitation share as a whole percentage: a share of 0.8 gives 80. HoldVolley compares
    // its draws with it.
    const int r = static_cast<int>(field.GetWeatherParams().GetCurrentSet().m_fPrecipitationShare * 100.0);
    m_VolleyDone.Clear();
    bool bFired = false;
    for (CUnit* pUnit : field.GetShootingUnits()) {
        CUnit& unit = *pUnit;
        const int f = unit.m_nAnimFrame;
        // A frame outside the firing animation means that the unit has stopped firing, so it
        // leaves the list without a shot.
        if (f < unit.m_Action.m_nAnimFirst || f > unit.m_Action.m_nAnimLast) {
            m_VolleyDone.Add(&unit);
            continue;
        }
        if (f != ReleaseFrame(unit)) continue;
        // With a delay of 3 and no precipitation the counter goes 0, 1, 2, 3 over three held
        // visits, and the fourth visit launches.
        if (unit.m_nVolleyDelayCounter < unit.m_nVolleyDelay) {
            HoldVolley(unit, r);
            continue;
        }
        const EVolley eVolley = LaunchVolley(unit);
        // A held unit stays in the list for the next call. Both other results finish it, even when
        // nothing flew.
        if (eVolley == VOLLEY_HELD) continue;
        m_VolleyDone.Add(&unit);
        bFired = bFired || eVolley == VOLLEY_LAUNCHED;
    }
    field.RemoveShootingUnits(m_VolleyDone);
    for (CUnit* pUnit : m_VolleyDone) pUnit->m_nVolleyDelayCounter = 0;
    // One sound stands for all the shots of the step and is placed at the last unit in the list.
    // The index is valid because bFired implies that at least one unit was added.
    if (bFired) ReportShotSound(*m_VolleyDone.GetAt(m_VolleyDone.GetSize() - 1));

    C3DScene* pScene = Get3DScene();
    field.GetProjectiles().StepAll([&](const CProjectile& projectile) {
        // A negative id means that the projectile has neither a picture nor a pooled id to return.
        if (projectile.m_nInstanceId < 0) return;
        if (pScene != nullptr) pScene->RemoveBillboardInst(projectile.m_nInstanceId, false, true);
        // The picture is removed before its id goes back, so the next projectile to take the id
        // doesn't meet the old instance.
        m_ProjectileIds.Give(projectile.m_nInstanceId);
    });
}

// Keeps the unit at its release frame and moves its counter, usually upwards. At a level of 80,
// draws of 50 to 79 take one off instead, so heavy precipitation lengthens the wait. A counter at
// 0 is raised whatever the draw says.
void CDDModeBattle3D::HoldVolley(CUnit& unit, int r)
{
    // The animation step brings the unit back to its release frame.
    --unit.m_nAnimFrame;
    // A held rifleman draws in every held frame, before its counter is looked at.
    if (unit.m_nUnitType == RIFLEMAN && VolleysDrawMain(HOLD_DRAW_LOW, HOLD_DRAW_HIGH) < r &&
        unit.m_nVolleyDelayCounter > 0) {
        --unit.m_nVolleyDelayCounter;
        return;
    }
    ++unit.m_nVolleyDelayCounter;
}

// Takes a projectile id before touching the missile, so a unit refused for lack of ids keeps its
// missile for a later try. From then on the id is either given back or stored in the projectile,
// and ProcessVolleys returns it later.
CDDModeBattle3D::EVolley CDDModeBattle3D::LaunchVolley(CUnit& unit)
{
    if (unit.m_pNewMissile == nullptr) return VOLLEY_NOTHING;
    const int nId = m_ProjectileIds.Take();
    if (nId < 0) {
        // Every id is in flight: the unit waits at its release frame for one to come back.
        --unit.m_nAnimFrame;
        return VOLLEY_HELD;
    }
    CProjectile* pProjectile = m_pBattlefield->LaunchNewMissile(unit);
    if (pProjectile == nullptr) {
        // Without this the id would be lost to the pool, as no projectile carries it.
        m_ProjectileIds.Give(nId);
        return VOLLEY_NOTHING;
    }
    pProjectile->m_nInstanceId = nId;
    const bool bRifleman = unit.m_nUnitType == RIFLEMAN;
    C3DScene* pScene = Get3DScene();
    // The scene only supplies the picture. Without one the projectile still exists and holds its
    // id.
    if (pScene != nullptr) {
        if (CBillboardInst* pInstance = pScene->NewBillboardInst(nId, bRifleman ? BULLET_BILLBOARD : ARROW_BILLBOARD,
                                                                 false)) {
            pInstance->m_qRotation = FieldInstanceRotation();
            const float fDegrees = pProjectile->m_ptStep.GetOrientation().GetAngle();
            // Rounds the flight angle to the nearest eighth of a turn. An angle of 350 gives 8,
            // which wraps to row 0; -45 gives -1, which the second modulo turns into row 7.
            pInstance->m_nRow = ((MATH_RoundF(fDegrees / 45.0f) % 8) + 8) % 8;
        }
    }
    // Starts the delay again from zero for the unit's next shot.
    unit.m_nVolleyDelayCounter = 0;
    if (!bRifleman) return VOLLEY_LAUNCHED;

    // Scale, 0.017 to 0.042, and picture are drawn before the shooter's instance is looked up, so
    // the main stream moves alike whether or not the scene shows the unit.
    const double dScale = VolleysDrawMain(5, 30) * 0.001 + 0.012;
    const int nPicture = VolleysDrawMain(FIRST_SMOKE_PICTURE, LAST_SMOKE_PICTURE);
    const CBillboardInst* pShooter = pScene != nullptr ? pScene->GetBillboardInst(UnitKey(unit)) : nullptr;
    if (pShooter == nullptr) return VOLLEY_LAUNCHED;
    const CPt2i corner = FieldCorner(*pScene);
    // Instances are placed in scene coordinates, while CreateSmokePuff expects a field point, so
    // the corner is subtracted.
    const CPt2i centre(static_cast<int>(pShooter->m_vPosition.x - corner.x),
                       static_cast<int>(pShooter->m_vPosition.z - corner.y));
    const SMuzzle& muzzle = MUZZLES[((pShooter->m_nRow % 8) + 8) % 8];
    CPt2i point(centre.x + muzzle.nShift, centre.y);
    // The sideways shift is turned about the shooter by the camera's angle, so the muzzle offset
    // follows the view.
    point.RotateAround(centre, pScene->GetCameraOrientation().GetAngle(), false);
    CreateSmokePuff(point, nPicture, 0.85, 0.915, 1.07, dScale, 0.1, muzzle.dHeight);
    return VOLLEY_LAUNCHED;
}

// Archers use sounds 1 to 4 and riflemen 5 to 8, all loaded by InitSound. A battalion counted as
// one unit, or a unit without a battalion, gets a fixed sound and makes no draw.
void CDDModeBattle3D::ReportShotSound(const CUnit& unit)
{
    if (unit.m_nUnitType != ARCHER && unit.m_nUnitType != RIFLEMAN) return;
    const int n = unit.m_pBattalion != nullptr ? unit.m_pBattalion->m_Units.GetCount(false, true, -1) : 1;
    int nSound = 0;
    if (unit.m_nUnitType == ARCHER) {
        if (n == 1) {
            nSound = 2;
        } else {
            const int d = VolleysDrawMain(1, 20);
            // Draws 1 to 4, 5 to 9, 10 to 14 and 15 to 20 pick the four sounds in turn, so a draw
            // of 12 gives sound 3. The draw is made even when there is no sound manager to play
            // the result.
            nSound = d < 5 ? 1 : d < 10 ? 2 : d < 15 ? 3 : 4;
        }
    } else if (n == 1) {
        nSound = 5;
    } else {
        const int d = VolleysDrawMain(1, 20);
        nSound = d < 5 ? 6 : d < 10 ? 5 : d < 15 ? 8 : 7;
    }
    if (CSoundX* pSound = GAME_GetSound()) pSound->AddAmbientEvent(nSound, unit.GetPosition());
}

// With no smoke id left the puff is dropped and the shot itself is unaffected. The ids come back
// through ReturnFinishedEffectIds.
void CDDModeBattle3D::CreateSmokePuff(const CPt2i& ptField, int nPicture, double dAlpha, double dFade,
                                      double dGrowth, double dScale, double dThreshold, double dHeight)
{
    if (!m_pBattlefield) return;
    const int nId = m_SmokeIds.Take();
    if (nId < 0) return;
    if (C3DScene* pScene = Get3DScene()) {
        if (CBillboardInst* pInstance = pScene->NewBillboardInst(nId, nPicture, false)) {
            pInstance->m_qRotation = FieldInstanceRotation();
            pInstance->m_material.m_bTint = true;
        }
    }
    CWeatherFadeObj* pEffect = m_pBattlefield->GetWeatherParams().CreateDustEffect(
        nId, ptField, static_cast<float>(dAlpha), static_cast<float>(dFade), 3, 0, static_cast<float>(dGrowth),
        static_cast<float>(dScale), static_cast<float>(dThreshold), true);
    if (pEffect != nullptr) pEffect->m_dHeight = dHeight;
}

// With troops nearby the object stays in place, animates and spins; otherwise it takes one step
// towards the closest division. Scene and field point differ by the corner and are moved together,
// so the altitude is read where the object ends up.
void CDDModeBattle3D::UpdateWanderingMarker()
{
    C3DScene* pScene = Get3DScene();
    if (pScene == nullptr || !m_pBattlefield) return;
    CMeshObject* pObject = pScene->GetObject(WANDERING_OBJECT_ID);
    if (pObject == nullptr) return;
    const CPt2i corner = FieldCorner(*pScene);
    CPt2i scenePoint(MATH_RoundF(pObject->m_vPosition.x), MATH_RoundF(pObject->m_vPosition.z));
    CPt2i fieldPoint = scenePoint - corner;
    // The smaller distance applies while it moves, the larger once it has stopped. It halts for a
    // unit within 100 and leaves only when none is within 300, so it doesn't flicker between the
    // two states at one border.
    const int h = s_bMarkerWasMoving ? MARKER_NEAR_WATCH : MARKER_FAR_WATCH;
    m_MarkerFriends.Clear();
    m_MarkerOthers.Clear();
    // Without a local army the units are sorted as seen from slot 0.
    m_pBattlefield->CollectUnitsInRect(CRect(fieldPoint.x - h, fieldPoint.y - h, fieldPoint.x + h, fieldPoint.y + h),
                                       &m_MarkerFriends, &m_MarkerOthers, m_nLocalArmySlot >= 0 ? m_nLocalArmySlot : 0);
    const CVec3f up(0.0f, 1.0f, 0.0f);
    if (m_MarkerFriends.GetSize() > 0 || m_MarkerOthers.GetSize() > 0) {
        // Over the troops it plays its four keyframes, a second each, and spins.
        s_bMarkerWasMoving = false;
        const uint32_t dwNow = s_pfnMillisecondClock();
        const uint32_t t = dwNow % 4000;
        const int k = static_cast<int>(t / 1000);
        pObject->m_nCurrentFrame = k;
        pObject->m_nNextFrame = (k + 1) % 4;
        // The weight belongs to the current frame and falls from 1 towards 0 within each second.
        // At t = 1250 frame 1 has 0.75 and blends into frame 2.
        pObject->m_fFrameWeight = static_cast<float>(1.0 - (t % 1000) * 0.001);
        // The angle is in radians, so the object turns by one radian a second, a full turn in a
        // little over six seconds.
        pObject->m_qRotation.FromAngleAxis(static_cast<float>(dwNow * 0.001), up);
    } else {
        s_bMarkerWasMoving = true;
        pObject->m_nCurrentFrame = 0;
        pObject->m_nNextFrame = 1;
        pObject->m_fFrameWeight = 1.0f;
        const CDivision* pDivision = m_pBattlefield->GetDivisions().FindClosestInArc(
            fieldPoint, true, true, MARKER_SEARCH, -1, 360, COrientation());
        if (pDivision != nullptr) {
            const CPt2i towards = pDivision->GetPosition() - fieldPoint;
            // Within 8 units on both axes it stays where it is, as a full step could overshoot and
            // make it swing about the division.
            if (std::abs(towards.x) > MARKER_STEP || std::abs(towards.y) > MARKER_STEP) {
                CPt2i step;
                step.SetDirection(towards, MARKER_STEP);
                scenePoint = scenePoint + step;
                fieldPoint = fieldPoint + step;
                const double dDegrees = 180.0 - step.GetOrientation().GetAngle();
                pObject->m_qRotation.FromAngleAxis(static_cast<float>(dDegrees * std::numbers::pi / 180.0), up);
            }
        }
    }
    pObject->m_vPosition.x = static_cast<float>(scenePoint.x);
    pObject->m_vPosition.z = static_cast<float>(scenePoint.y);
    pObject->m_vPosition.y = static_cast<float>(m_pBattlefield->GetAltitude(fieldPoint, true, false, nullptr) +
                                                MARKER_HEIGHT);
}

// The order in which values enter decides the result, so two runs agree only if their shooting
// lists also have the same order. Without a battlefield only the projectile id count is included.
uint32_t CDDModeBattle3D::AddVolleysToChecksum(uint32_t uCrc) const
{
    uCrc = AddValue(uCrc, static_cast<int32_t>(m_ProjectileIds.GetCount()));
    if (!m_pBattlefield) return uCrc;
    const CUnitList& firing = m_pBattlefield->GetShootingUnits();
    uCrc = AddValue(uCrc, static_cast<int32_t>(firing.GetSize()));
    for (const CUnit* pUnit : firing)
        for (int32_t n : {UnitKey(*pUnit), pUnit->m_nAnimFrame, pUnit->m_nVolleyDelayCounter})
            uCrc = AddValue(uCrc, n);
    return uCrc;
}
