// CDDModeBattle3D: the player's ways out of a battle: the army order buttons (the retreat among them), the end
// button that the answer "keep fighting" of the victory or defeat box leaves, and the keys that run several
// frames a drawn frame.
#include "MainCode/Battle3D/DDModeBattle3D.h"

#include <algorithm>
#include <cstdio>
#include <memory>

#include "Engine/DDCmb.h"
#include "Engine/DDScene.h"
#include "Engine/DDSprite.h"
#include "Engine/TextBlock.h"
#include "MainCode/Army/Army.h"
#include "MainCode/Battlefield/Battlefield.h"
#include "MainCode/Units/Order.h"
#include "MainCode/Units/OrderInformation.h"
#include "Math/Orientation.h"

namespace b3d_end_input {

// The army order buttons that give their order on the release: move up, down, left, right, halt, retreat,
// morale (the formation button goes through its panel).
constexpr int FIRST_ARMY_ORDER_BUTTON = 5;
constexpr int LAST_ARMY_ORDER_BUTTON = 11;

struct SArmyButtonOrder
{
    int nType;
    CPt2i ptTarget;
};

constexpr int FAST_FORWARD_TEXT = 5;
constexpr int MAX_ACTIONS_PER_RENDER = 10;

constexpr SArmyButtonOrder ARMY_BUTTON_ORDERS[LAST_ARMY_ORDER_BUTTON - FIRST_ARMY_ORDER_BUTTON + 1] = {
    {3, {0, 10000}},  {4, {0, -10000}},     {5, {10000, 0}},     {6, {-10000, 0}},
    {7, {-1000, -1000}}, {8, {-1000, -1000}}, {9, {-1000, -1000}},
};

} // namespace b3d_end_input

MSG_RESULT CDDModeBattle3D::SpecificHandleMessage(WINDOW_HANDLE hWindow, uint32_t nMessage, MSG_WPARAM wParam,
                                                  MSG_LPARAM lParam)
{
    const CPt2i pt(PLAT_PointParamX(lParam), PLAT_PointParamY(lParam));
    if (nMessage == MSG_LBUTTONDOWN) {
        PressArmyOrderButton(pt);
        PressEndButton(pt);
    } else if (nMessage == MSG_LBUTTONUP) {
        ReleaseArmyOrderButtons(pt);
        ReleaseEndButton(pt);
    } else if (nMessage == MSG_CHAR && (wParam == 'P' || wParam == 'p')) {
        ChangeActionsPerRender(wParam == 'P' ? 1 : -1);
    }
    return CDDMode::SpecificHandleMessage(hWindow, nMessage, wParam, lParam);
}

int CDDModeBattle3D::GetArmyButtonOrderType(int nButtonId, CPt2i* pTarget)
{
    using namespace b3d_end_input;
    if (nButtonId < FIRST_ARMY_ORDER_BUTTON || nButtonId > LAST_ARMY_ORDER_BUTTON) return -1;
    const SArmyButtonOrder& order = ARMY_BUTTON_ORDERS[nButtonId - FIRST_ARMY_ORDER_BUTTON];
    if (pTarget) *pTarget = order.ptTarget;
    return order.nType;
}

void CDDModeBattle3D::PressArmyOrderButton(const CPt2i& pt)
{
    using namespace b3d_end_input;
    if (m_BattleInfo.m_bPlayReplay) return;
    for (int nId = FIRST_ARMY_ORDER_BUTTON; nId <= LAST_ARMY_ORDER_BUTTON; ++nId) {
        auto* pButton = static_cast<CDDCmb*>(m_apArmyOrderButtons[nId - FIRST_ARMY_ORDER_BUTTON]);
        if (pButton && pButton->ContainsPoint(pt, false)) {
            pButton->SetPressed(true);
            return;
        }
    }
}

void CDDModeBattle3D::ReleaseArmyOrderButtons(const CPt2i& pt)
{
    using namespace b3d_end_input;
    for (int nId = FIRST_ARMY_ORDER_BUTTON; nId <= LAST_ARMY_ORDER_BUTTON; ++nId) {
        const CDDSprite* pButton = m_apArmyOrderButtons[nId - FIRST_ARMY_ORDER_BUTTON];
        // Slid off before the release: no order.
        if (pButton == nullptr || pButton->GetCol() != BUTTON_COLUMN_HIGHLIGHTED || !pButton->ContainsPoint(pt, false))
            continue;
        if (!m_BattleInfo.m_bPlayReplay) OnArmyOrderButtonClicked(nId);
        break;
    }
    for (int nId = FIRST_ARMY_ORDER_BUTTON; nId <= LAST_ARMY_ORDER_BUTTON; ++nId)
        if (auto* pButton = static_cast<CDDCmb*>(m_apArmyOrderButtons[nId - FIRST_ARMY_ORDER_BUTTON]))
            pButton->SetPressed(false);
}

void CDDModeBattle3D::OnArmyOrderButtonClicked(int nButtonId)
{
    CPt2i target;
    const int nType = GetArmyButtonOrderType(nButtonId, &target);
    if (nType < 0 || m_nLocalArmySlot < 0) return;
    std::unique_ptr<COrderInformation> pInfo = NewPlayerOrder(-1);
    pInfo->m_pOrder->Set(nType, target, -1, COrientation());
    pInfo->m_pOrder->m_bArmyOrder = true;
    RoutePlayerOrder(std::move(pInfo));
}

void CDDModeBattle3D::PressEndButton(const CPt2i& pt)
{
    CDDScene* pScene = GetScene();
    CDDSprite* pEnd = pScene ? pScene->GetSprite(END_BUTTON_SPRITE) : nullptr;
    // A transparent pixel of the end button still counts as the button.
    if (pEnd && pEnd->ContainsPoint(pt, true)) pEnd->SetCol(1);
}

void CDDModeBattle3D::ReleaseEndButton(const CPt2i& pt)
{
    CDDScene* pScene = GetScene();
    CDDSprite* pEnd = pScene ? pScene->GetSprite(END_BUTTON_SPRITE) : nullptr;
    if (pEnd == nullptr || pEnd->GetCol() != 1) return;
    pEnd->SetCol(0);
    if (pEnd->ContainsPoint(pt, true)) OnEndButtonClicked();
}

void CDDModeBattle3D::OnEndButtonClicked()
{
    EndDefeatedArmies();
    m_bBattleOver = true;
    m_bEndedByLocalPlayer = true;
}

void CDDModeBattle3D::EndDefeatedArmies()
{
    if (!m_pBattlefield) return;
    // A two-player battle also tells the other side which armies left (the network's part).
    for (CArmy* pArmy : m_pBattlefield->GetArmies())
        if (pArmy->m_bDefeated) pArmy->m_bActive = false;
}

void CDDModeBattle3D::ChangeActionsPerRender(int nDelta)
{
    using namespace b3d_end_input;
    // Both machines of a two-player battle keep one frame a turn.
    if (m_BattleInfo.m_nGameKind == 2) return;
    m_nActionsPerRender = std::clamp(m_nActionsPerRender + nDelta, 1, MAX_ACTIONS_PER_RENDER);
    CDDScene* pScene = GetScene();
    CTextBlock* pText = pScene ? pScene->GetText(FAST_FORWARD_TEXT) : nullptr;
    if (pText == nullptr) return;
    char szText[16];
    std::snprintf(szText, sizeof szText, "FFx%d", m_nActionsPerRender);
    pText->SetText(szText);
    if (m_nActionsPerRender > 1) pText->RemoveFlags(RENDER_FLAG_HIDDEN);
    else pText->AddFlags(RENDER_FLAG_HIDDEN);
}
