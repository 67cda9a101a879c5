// CDDModeBattle3D: the player's ways out of a battle: the army order buttons (the retreat among them) and the end
// button that the answer "keep fighting" of the victory or defeat box leaves.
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

constexpr SArmyButtonOrder ARMY_BUTTON_ORDERS[LAST_ARMY_ORDER_BUTTON - FIRST_ARMY_ORDER_BUTTON + 1] = {
    {3, {0, 10000}},  {4, {0, -10000}},     {5, {10000, 0}},     {6, {-10000, 0}},
    {7, {-1000, -1000}}, {8, {-1000, -1000}}, {9, {-1000, -1000}},
};

} // namespace b3d_end_input

int CDDModeBattle3D::GetArmyButtonOrderType(int nButtonId, CPt2i* pTarget)
{
    using namespace b3d_end_input;
    if (nButtonId < FIRST_ARMY_ORDER_BUTTON || nButtonId > LAST_ARMY_ORDER_BUTTON) return -1;
    const SArmyButtonOrder& order = ARMY_BUTTON_ORDERS[nButtonId - FIRST_ARMY_ORDER_BUTTON];
    if (pTarget) *pTarget = order.ptTarget;
    return order.nType;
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
