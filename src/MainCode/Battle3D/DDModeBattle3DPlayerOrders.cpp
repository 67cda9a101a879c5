// CDDModeBattle3D: orders issued by the player: the order records made from the pending orders, their start
// frame and their way into the queue of dispatched orders, the outgoing frame record of a two-player battle and
// the replay being recorded.
#include "Engine/DDCmb.h"
#include "Engine/DDScene.h"
#include "MainCode/Army/Army.h"
#include "MainCode/Battle3D/BattleFrame.h"
#include "MainCode/Battle3D/DDModeBattle3D.h"
#include "MainCode/Battlefield/Battlefield.h"
#include "MainCode/Campaign/CampaignData.h"
#include "MainCode/Units/Division.h"
#include "Platform/Cursor.h"

namespace {
constexpr int GAME_KIND_NETWORK = 2;
constexpr int PLAYER_ORDER_LEAD = 2;
constexpr int ORDER_REGROUP = 0x40;
constexpr int ORDER_RETREAT = 0x100;
} // namespace

bool CDDModeBattle3D::HasRemotePlayer() const
{
    return m_BattleInfo.m_nGameKind == GAME_KIND_NETWORK && !m_RemotePlayerIndexes.empty();
}

int CDDModeBattle3D::GetPlayerOrderStartFrame() const
{
    const int nFrame = B3D_GetFrameCounter() + PLAYER_ORDER_LEAD;
    return HasRemotePlayer() ? nFrame + m_nFrameLead : nFrame;
}

void CDDModeBattle3D::RoutePlayerOrder(std::unique_ptr<COrderInformation> pInfo)
{
    if (!pInfo) return;
    // After its departure the army takes no more orders from this player.
    if (m_bLeaving) return;
    if (HasRemotePlayer()) {
        // The order travels in the outgoing frame record; the merged record that comes back is what reaches
        // the queue and the replay. None after the local player's departure.
        m_Lockstep.AddLocalOrder(std::move(pInfo));
        return;
    }
    // A replay records each order once, as it enters the queue.
    if (m_BattleInfo.m_bRecordReplay && !m_BattleInfo.m_bPlayReplay) m_ReplayData.AddOrder(*pInfo);
    m_DispatchedOrders.InsertSorted(pInfo.release());
}

int CDDModeBattle3D::RoutePlayerOrders(COrderInformationList& orders)
{
    int nRouted = 0;
    while (std::unique_ptr<COrderInformation> pInfo = orders.PopFront()) {
        if (pInfo->m_pOrder == nullptr) continue;
        RoutePlayerOrder(std::move(pInfo));
        ++nRouted;
    }
    return nRouted;
}

int CDDModeBattle3D::GetDivisionOrderKind(int nButtonId)
{
    static constexpr int KINDS[8] = {0x10, 1, 2, 0x80, 0x200, 0x40, 0x100, ORDER_KIND_FORMATION};
    return nButtonId >= 121 && nButtonId <= 128 ? KINDS[nButtonId - 121] : -1;
}

std::unique_ptr<COrderInformation> CDDModeBattle3D::NewPlayerOrder(int nDivision) const
{
    return std::make_unique<COrderInformation>(m_nLocalArmySlot, nDivision, GetPlayerOrderStartFrame(),
                                               new COrder(-1, PT2I_NONE, -1, COrientation()));
}

int CDDModeBattle3D::TakeDivisionOrderKind(const CDivision& division)
{
    if (m_nDivisionOrderKind == ORDER_KIND_FORMATION) m_nDivisionOrderKind = division.GetType();
    return m_nDivisionOrderKind;
}

void CDDModeBattle3D::IssueDivisionOrders(bool bKeepLayout)
{
    if (m_nDivisionOrderKind == ORDER_KIND_FORMATION) m_bDivisionPanelPicked = false;
    const CArmy* pArmy = m_pBattlefield ? m_pBattlefield->GetArmies().FindBySlot(m_nLocalArmySlot) : nullptr;
    if (pArmy != nullptr) {
        // The local player hears the order acknowledged; the sound takes no part in the battle.
        if (!m_SelectedDivisions.empty()) PlayOrderAcknowledgement(m_nDivisionOrderKind);
        if (m_DivisionOrder.m_bImmediate)
            IssueImmediateDivisionOrders(*pArmy);
        else
            IssueGroupDivisionOrders(*pArmy, bKeepLayout);
    }
    CancelDivisionOrder();
}

void CDDModeBattle3D::IssueImmediateDivisionOrders(const CArmy& army)
{
    CPendingDivisionOrder& pending = m_DivisionOrder;
    for (int n : m_SelectedDivisions) {
        const CDivision* pDivision = army.GetDivisionById(n);
        if (pDivision == nullptr) continue;
        const CPt2i position = pDivision->GetPosition();
        CPt2i target = pending.m_ptTarget;
        if (m_nDivisionOrderKind == ORDER_RETREAT) {
            // Back the way the army faces, still facing that way.
            CPt2i back;
            back.SetFromOrientation(army.m_Facing, 2.0 * m_pBattlefield->GetHeight(), true);
            target = position - back;
            pending.m_Facing = MATH_GetOrientation(target, position);
        } else if (m_nDivisionOrderKind == ORDER_REGROUP) {
            if (!pDivision->FindRegroupPoint(target)) target = position;
            pending.m_Facing = pDivision->GetFacing();
        }
        std::unique_ptr<COrderInformation> pInfo = NewPlayerOrder(n);
        pInfo->m_pOrder->Set(TakeDivisionOrderKind(*pDivision), target, pending.m_nFormationId, pending.m_Facing);
        RoutePlayerOrder(std::move(pInfo));
    }
}

void CDDModeBattle3D::IssueGroupDivisionOrders(const CArmy& army, bool bKeepLayout)
{
    const CPendingDivisionOrder& pending = m_DivisionOrder;
    CPt2i sum(0, 0);
    double dAngles = 0.0;
    int nCount = 0;
    for (int n : m_SelectedDivisions)
        if (const CDivision* pDivision = army.GetDivisionById(n)) {
            sum = sum + pDivision->GetPosition();
            dAngles += pDivision->GetFacing().GetAngle();
            ++nCount;
        }
    const int nDivisor = nCount > 0 ? nCount : 1;
    const CPt2i centre(sum.x / nDivisor, sum.y / nDivisor);
    COrientation turn;
    turn.SetAngle(static_cast<float>(pending.m_Facing.GetAngle() - static_cast<float>(dAngles / nDivisor)));
    for (int n : m_SelectedDivisions) {
        const CDivision* pDivision = army.GetDivisionById(n);
        if (pDivision == nullptr) continue;
        CPt2i target = pending.m_ptTarget;
        COrientation facing = pending.m_Facing;
        if (m_SelectedDivisions.size() > 1 && bKeepLayout) {
            // The group keeps its layout: moved onto the target and turned with the new facing.
            facing.SetAngle(pDivision->GetFacing().GetAngle() + turn.GetAngle());
            target = pDivision->GetPosition() + (pending.m_ptTarget - centre);
            target.RotateAround(pending.m_ptTarget, turn.GetAngle(), false);
        }
        if (pending.m_bKey) {
            target = pDivision->GetPosition();
            facing = pDivision->GetFacing();
        }
        std::unique_ptr<COrderInformation> pInfo = NewPlayerOrder(n);
        pInfo->m_pOrder->Set(TakeDivisionOrderKind(*pDivision), target, pending.m_nFormationId, facing);
        RoutePlayerOrder(std::move(pInfo));
    }
}

void CDDModeBattle3D::IssueLocalArmyOrder()
{
    std::unique_ptr<COrderInformation> pInfo = NewPlayerOrder(-1);
    pInfo->m_pOrder->m_bArmyOrder = true;
    pInfo->m_pOrder->Set(m_nLocalArmyOrderType, m_LocalArmyOrder.m_ptTarget, m_LocalArmyOrder.m_nFormationId,
                         m_LocalArmyOrder.m_Facing);
    RoutePlayerOrder(std::move(pInfo));
    CancelLocalArmyOrder();
}

namespace {

// The order buttons of a set released (headless there are none).
void B3DReleaseOrderButtons(const CDDScene* pScene, int nFirst, int nLast)
{
    if (pScene == nullptr) return;
    for (int nId = nFirst; nId <= nLast; ++nId)
        if (CDDSprite* pSprite = pScene->GetSprite(nId); pSprite && pSprite->HasFlags(RENDER_FLAG_BUTTON))
            static_cast<CDDCmb*>(pSprite)->SetPressed(false);
}

} // namespace

void CDDModeBattle3D::CancelDivisionOrder()
{
    m_DivisionOrder = CPendingDivisionOrder();
    B3DReleaseOrderButtons(GetScene(), 121, 129);
    if (GetScene() != nullptr) SetBattleCursor(PLAT_CURSOR_ARROW);
}

void CDDModeBattle3D::CancelLocalArmyOrder()
{
    m_LocalArmyOrder = CPendingLocalArmyOrder();
    B3DReleaseOrderButtons(GetScene(), 5, 13);
    if (GetScene() != nullptr) SetBattleCursor(PLAT_CURSOR_ARROW);
}
