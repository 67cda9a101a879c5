// CDDModeBattle3D: the frame step with its pacing and end tests, the orders due and the army-level orders,
// and the battle's checksum.
#include "MainCode/Battle3D/DDModeBattle3D.h"

#include <algorithm>
#include <chrono>
#include <cstring>
#include <memory>
#include <thread>

#include "MainCode/Army/Army.h"
#include "MainCode/Battle3D/BattleFrame.h"
#include "MainCode/Battlefield/Battlefield.h"
#include "MainCode/Campaign/CampaignData.h"
#include "MainCode/Shell/GameDefs.h"
#include "MainCode/Units/ArmyFormation.h"
#include "MainCode/Units/BattleState.h"
#include "MainCode/Units/Division.h"
#include "MainCode/Units/Order.h"
#include "MainCode/Units/OrderInformation.h"
#include "MainCode/Units/Unit.h"
#include "Platform/Clock.h"
#include "System/Log.h"
#include "System/Profiler.h"

namespace {

// The offsets of the move buttons are 10000 long; the army advances 3000 toward them.
constexpr int ARMY_MOVE_DISTANCE = 3000;
// A network battle waiting for the other machine looks again this often.
constexpr uint32_t NET_STALL_SLEEP_MS = 2;

// The battle mode's own steps of a frame: its weather with the dust and structure smoke (stream 1), its
// order queue, the volleys and the wandering scene object.
class CModeSteps : public CBattleFrameSteps {
public:
    explicit CModeSteps(CDDModeBattle3D& mode) : m_Mode(mode) {}

    void RunWeather(CBattlefield& field) override
    {
        m_Mode.ProcessWeather();
        field.UpdateFires();
        field.UpdateDriftingObjects();
        field.UpdateSwayByWind();
    }
    int RunDueOrders(CBattlefield&) override
    {
        const int nBefore = m_Mode.m_nExecutedOrders;
        m_Mode.ProcessDispatchedOrders();
        return m_Mode.m_nExecutedOrders - nBefore;
    }
    void RunVolleys(CBattlefield&) override
    {
        m_Mode.ProcessVolleys();
        m_Mode.UpdateWanderingMarker();
    }
    // The volleys launch each projectile at its shooter's release frame.
    void TakeOverLaunches(CBattlefield&) override {}

private:
    CDDModeBattle3D& m_Mode;
};

template <typename T>
void Add(uint32_t& uCrc, T value)
{
    uCrc = BATTLE_Crc32(uCrc, &value, sizeof value);
}

} // namespace

CDDModeBattle3D::MillisecondClock CDDModeBattle3D::s_pfnMillisecondClock = PLAT_GetTickCount;

void CDDModeBattle3D::SetMillisecondClock(MillisecondClock pfnClock)
{
    s_pfnMillisecondClock = pfnClock ? pfnClock : PLAT_GetTickCount;
}

HRESULT CDDModeBattle3D::SpecificAction()
{
    if (g_nLogThreshold <= LOG_LEVEL_TRACE) LOG_Write(LOG_LEVEL_TRACE, "CDDModeBattle3D::Action\n");
    if (!m_pBattlefield) return CDDMode::SpecificAction();
    UpdateDialogQueue();
    UpdateOrderPanel();
    bool bProcess = true;
    // --- Two-player battle: leaving, battle over, the defeated armies ---
    if (m_bLeaving && IsLeaveDone()) {
        SetNextMode(MODE_MAIN_MENU);
        return CDDMode::SpecificAction();
    }
    if (HasRemotePlayer() && (m_bBattleOver || AreAllEnemiesGone() || AreAllFriendsGone())) {
        MP_SendBattleOver();
        EndDefeatedArmies();
    }
    // --- end of the two-player battle ---
    if (m_bBattleOver) {
        // The hand-over is asked for once: the formations are written back once.
        if (!IsModeRequestAllowed()) return CDDMode::SpecificAction();
        // Ended here in a two-player battle: the hand-over waits until the other machine knows.
        if (IsWaitingForBattleOverAcks()) {
            std::this_thread::sleep_for(std::chrono::milliseconds(NET_STALL_SLEEP_MS));
            return CDDMode::SpecificAction();
        }
        WriteFormationsBack();
        SetNextMode(m_BattleInfo.m_bPlayReplay ? MODE_MAIN_MENU : MODE_AFTER_BATTLE);
        return CDDMode::SpecificAction();
    }
    // The camera by keys and screen edges, on every call (it keeps its own pace).
    ScrollCameraByKeys();
    const uint32_t dwNow = s_pfnMillisecondClock();
    LOG_Write(LOG_LEVEL_WARNING,
              "SpecificAction(): just b4 \"SYS_GetTime < m_dwMPMinTickAllowedToProcessNextFrame\" frame == %d, "
              "SYS_GetTime == %u.\n",
              B3D_GetFrameCounter(), dwNow);
    if (dwNow - m_dwLastProcessTime < static_cast<uint32_t>(m_nTickInterval)) bProcess = false;
    const bool bTwoPlayers = m_BattleInfo.m_nGameKind == GAME_KIND_TWO_PLAYERS && !m_BattleInfo.m_bPlayReplay;
    // Headless there is no victory box: the battle ends, as a replay does, when one side has no standing army.
    // On screen the box opens 15 s after a victory or defeat is seen.
    if (AreAllEnemiesGone() || AreAllFriendsGone()) {
        m_bBattleOver = true;
        // The call that sees a side gone runs its frame whatever the clock, as a replay played back to back
        // does: the battle then ends on the same frame as its replay, and its result is the replay's.
        if (!bTwoPlayers) bProcess = true;
    } else {
        WatchForEndBox(dwNow);
    }
    if (bTwoPlayers) {
        MultiplayerChecks(bProcess);
        // Waiting for the other machine: the stall sleeps, never spinning a core.
        if (!bProcess) std::this_thread::sleep_for(std::chrono::milliseconds(NET_STALL_SLEEP_MS));
    }
    // --- Keys: the chat and the popups ---
    RunPlayerSteps(dwNow);
    if (IsFinished()) return CDDMode::SpecificAction();
    if (bProcess) {
        PROFILER_StartTimer("CDDMB3D::SpecificAction(process)", 0);
        PROFILER_StartTimer("CDDMB3D::ProcessFrameTotal", 0);
        const uint32_t dwStart = s_pfnMillisecondClock();
        // The exchange keeps one frame to each turn step: a network battle processes one frame a call. Several
        // frames a call stop at the frame after which one side has no standing army, so that the battle ends
        // where its replay, played a frame a call, ends.
        const int nFrames = bTwoPlayers ? 1 : m_nActionsPerRender;
        for (int i = 0; i < nFrames; ++i) {
            ProcessFrame();
            if (bTwoPlayers) AfterNetworkFrame();
            if (i + 1 < nFrames && (AreAllEnemiesGone() || AreAllFriendsGone())) break;
        }
        PROFILER_StopTimer("CDDMB3D::ProcessFrameTotal");
        if (GetScrollScene() != nullptr) RunDrawPasses();
        else AdvanceFireColumns();
        m_dwLastProcessTime = s_pfnMillisecondClock();
        // What this frame cost here, its drawing included: the exchange agrees on the slower machine's pace.
        if (bTwoPlayers) m_dwLastFrameProcessingTime = GetNetFrameCost(m_dwLastProcessTime - dwStart + m_dwLastDrawTime);
        PROFILER_StopTimer("CDDMB3D::SpecificAction(process)");
    }
    return CDDMode::SpecificAction();
}

uint32_t CDDModeBattle3D::GetNetFrameCost(uint32_t nMeasured) const
{
    return std::max({nMeasured, NET_MIN_FRAME_COST_MS, static_cast<uint32_t>(std::max(m_nTickInterval, 0))});
}

HRESULT CDDModeBattle3D::Draw()
{
    const uint32_t dwStart = s_pfnMillisecondClock();
    const HRESULT hr = CDDMode::Draw();
    m_dwLastDrawTime = s_pfnMillisecondClock() - dwStart;
    return hr;
}

void CDDModeBattle3D::ProcessFrame()
{
    if (g_nLogThreshold <= LOG_LEVEL_TRACE) LOG_Write(LOG_LEVEL_TRACE, "Entering CDDModeBattle3D::ProcessFrame()\n");
    UpdateTimerVars();
    if (!m_pBattlefield) return;
    CModeSteps steps(*this);
    B3D_RunFrame(*m_pBattlefield, steps);
    UpdateSoundManager();
}

void CDDModeBattle3D::UpdateTimerVars()
{
    if (g_nLogThreshold <= LOG_LEVEL_TRACE)
        LOG_Write(LOG_LEVEL_TRACE, "Entering CDDModeBattle3D::UpdateTimerVars()\n");
    PROFILER_StopTimer("TimeBetweenBattleGameActions");
    ShowFrameRates();
    PROFILER_StartTimer("TimeBetweenBattleGameActions", 0);
}

const CArmy* CDDModeBattle3D::GetViewArmy() const
{
    const int nViewSlot = m_nLocalArmySlot >= 0 ? m_nLocalArmySlot : 0;
    return m_pBattlefield ? m_pBattlefield->GetArmies().FindBySlot(nViewSlot) : nullptr;
}

bool CDDModeBattle3D::AreAllEnemiesGone() const
{
    const CArmy* pView = GetViewArmy();
    if (!pView) return false;
    for (const CArmy* pArmy : m_pBattlefield->GetArmies())
        if (pArmy->m_bActive && pView->GetRelation(pArmy->m_nSlot) == 3) return false;
    return true;
}

bool CDDModeBattle3D::AreAllFriendsGone() const
{
    const CArmy* pView = GetViewArmy();
    if (!pView) return false;
    for (const CArmy* pArmy : m_pBattlefield->GetArmies())
        if (pArmy->m_bActive && pView->GetRelation(pArmy->m_nSlot) != 3) return false;
    return true;
}

bool CDDModeBattle3D::AreAllEnemiesBeaten() const
{
    const CArmy* pView = GetViewArmy();
    if (!pView) return false;
    for (const CArmy* pArmy : m_pBattlefield->GetArmies())
        if (pView->GetRelation(pArmy->m_nSlot) == 3 && !pArmy->m_bDefeated) return false;
    return true;
}

void CDDModeBattle3D::ProcessDispatchedOrders()
{
    const int nFrame = B3D_GetFrameCounter();
    while (m_DispatchedOrders.GetFirst() != nullptr && m_DispatchedOrders.GetFirst()->m_nStartFrame <= nFrame) {
        const std::unique_ptr<COrderInformation> pInfo = m_DispatchedOrders.PopFront();
        std::unique_ptr<COrder> pOrder = std::move(pInfo->m_pOrder);
        CArmy* pArmy = m_pBattlefield ? m_pBattlefield->GetArmies().FindBySlot(pInfo->m_nArmySlot) : nullptr;
        // An entry from a replay or a peer may name an army or a division that is not on the field.
        if (!pOrder || !pArmy) {
            LOG_Write(LOG_LEVEL_WARNING, "Dispatched order of frame %d for army %d dropped: no such army\n",
                      pInfo->m_nStartFrame, pInfo->m_nArmySlot);
            continue;
        }
        if (pOrder->m_bArmyOrder) {
            ExecuteArmyOrder(pArmy, pOrder.get());
        } else {
            CDivision* pDivision = pArmy->GetDivisionById(pInfo->m_nDivisionId);
            if (!pDivision) {
                LOG_Write(LOG_LEVEL_WARNING,
                          "Dispatched order of frame %d for division %d of army %d dropped: no such division\n",
                          pInfo->m_nStartFrame, pInfo->m_nDivisionId, pInfo->m_nArmySlot);
                continue;
            }
            if (pOrder->m_nFormationId == -1) pOrder->m_nFormationId = pDivision->GetFormationId();
            pArmy->GiveOrderToDivision(*pDivision, pOrder.release(), true, true, false);
        }
        ++m_nExecutedOrders;
        if (g_nLogThreshold <= LOG_LEVEL_ERROR)
            LOG_Write(LOG_LEVEL_ERROR, "process dispatched order, start time %d\n", pInfo->m_nStartFrame);
    }
}

CPt2i CDDModeBattle3D::TurnArmyOffset(int nCompass4, const CPt2i& offset)
{
    const int x = offset.x;
    const int y = offset.y;
    switch (nCompass4) {
    case 0: return CPt2i(-x, -y);
    case 1: return CPt2i(y, -x);
    case 2: return CPt2i(x, y);
    default: return CPt2i(-y, x);
    }
}

void CDDModeBattle3D::ExecuteArmyOrder(CArmy* pArmy, COrder* pOrder)
{
    if (g_nLogThreshold <= LOG_LEVEL_TRACE) LOG_Write(LOG_LEVEL_TRACE, "Entering CDDModeBattle3D::ExecuteArmyOrder\n");
    if (!pArmy || !pOrder) return;
    if (pOrder->m_nFormationId == -1 && pArmy->m_pFormation) pOrder->m_nFormationId = pArmy->m_pFormation->m_nId;
    switch (pOrder->m_nType) {
    case 0:
    case 1:
    case 2:
        pArmy->TurnTo(pOrder->m_ptTarget, pOrder->m_Facing);
        break;
    case 3:
    case 4:
    case 5:
    case 6:
        pOrder->SetTarget(TurnArmyOffset(pArmy->m_Facing.GetCompass4(), pOrder->m_ptTarget));
        pArmy->Advance(false, true, ARMY_MOVE_DISTANCE, pOrder->m_ptTarget);
        break;
    case 7:
        pArmy->AdvanceInPlace();
        break;
    case 8:
        pArmy->OrderRetreat();
        break;
    case 9:
        pArmy->m_Drum.Beat();
        break;
    case 10:
        pArmy->ReformFromOrder(pOrder->m_nFormationId, pOrder->m_ptTarget, pOrder->m_Facing, true);
        break;
    case ARMY_ORDER_DEPARTURE:
        RunDeparture(*pArmy);
        break;
    case 12:
    case 13:
    case 14:
    case 15:
    case 16:
    case 17:
    case 18:
        pArmy->StoreArmyOrder(pOrder);
        break;
    default:
        LOG_Write(LOG_LEVEL_WARNING,
                  "CDDModeBattle3d::ExecuteArmyOrder::Received Unknown order type, issuing order aborted\n");
        break;
    }
}

uint32_t CDDModeBattle3D::GetStateChecksum() const
{
    if (!m_pBattlefield) return 0;
    uint32_t uCrc = BATTLE_GetStateChecksum(*m_pBattlefield);
    const COrderInformation* pNext = m_DispatchedOrders.GetFirst();
    for (int32_t n : {B3D_GetFrameCounter(), m_DispatchedOrders.GetCount(), pNext ? pNext->m_nStartFrame : -1,
                      m_nWeatherKind})
        Add(uCrc, n);
    return AddVolleysToChecksum(uCrc);
}
