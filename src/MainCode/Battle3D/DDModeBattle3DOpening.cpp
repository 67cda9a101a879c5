// CDDModeBattle3D: the opening of the battle: placement on free ground, every division's first order and the
// schedule of the reserves (their wings weighed against each other, losses before arrival, arrival frames and
// the commanders' remarks).
#include <algorithm>
#include <climits>
#include <map>
#include <vector>

#include "MainCode/Army/Army.h"
#include "MainCode/Army/ArmyList.h"
#include "MainCode/Battle3D/DDModeBattle3D.h"
#include "MainCode/Campaign/CampaignData.h"
#include "MainCode/Battlefield/Battlefield.h"
#include "MainCode/Battlefield/PopupMessageData.h"
#include "MainCode/Persons/Person.h"
#include "MainCode/Persons/PersonList.h"
#include "MainCode/Units/ArmyFormation.h"
#include "MainCode/Units/DivList.h"
#include "MainCode/Units/Division.h"
#include "MainCode/Units/Order.h"
#include "MainCode/Units/Unit.h"
#include "MainCode/Units/UnitList.h"
#include "Math/MathUtil.h"
#include "Math/RandStream.h"
#include "Math/Vector2D.h"

namespace {

// Prepares the armies for the first frame of a battle. One entry point settles units on free
// ground; the other hands each division an order, starts the units and ends by scheduling the
// reserves. That schedule sorts divisions 12 to 19 into two wings per side, weighs each against
// the enemy wing opposite, and leaves its verdict in m_nSpecialState as an arrival value or
// ACTIVATION_HELD_BACK. Remarks go to m_PopupMessages. The random values come from one stream, so
// adding, dropping or reordering a draw shifts the later ones.
constexpr int PLACEMENT_DEPTH = 10000;
constexpr int COMMANDER_RANK = 5;
constexpr int ORDER_ATTACK = 2;
constexpr int LAST_DIVISION = 24;
constexpr int FIRST_RESERVE = 12;
constexpr int LAST_WING_RESERVE = 19;
constexpr int FIRST_FREE_RESERVE = 20;
constexpr int SPEAKER_ABILITY = 0x4000000;
constexpr int SPEAKER_REMARK = 36;
constexpr int SPEAKER_COUNTER_RAISE = 10;
constexpr const char* RIVER_BATTLEFIELD = "bttl_data_TerrainData_VRS_River1";

int OpeningDrawMain(int nLo, int nHi)
{
    return MATH_RandInt(nLo, nHi, RAND_STREAM_MAIN);
}

// Wing 0 (12, 13, 14, leader 18) or 1 (15, 16, 17, leader 19) of a reserve 12 to 19.
int WingOf(int nNumber)
{
    // Numbers outside 12 to 19 also yield 1, so callers must filter the range first.
    return (nNumber >= 12 && nNumber <= 14) || nNumber == 18 ? 0 : 1;
}

bool IsWingLeader(int nNumber)
{
    return nNumber == 18 || nNumber == 19;
}

// One side's wing while the reserves are weighed. The leader multiplier grows by 0.5 per leader
// and stretches the delay of the enemy wing opposite, not of this one. An nEarliest still at
// INT_MAX means that no division of the wing arrives.
struct SWing
{
    std::vector<CDivision*> divisions;
    double dStrength = 0.0;
    double dLeaderMultiplier = 1.0;
    int nEarliest = INT_MAX;
};

// The person who speaks for a local wing: the commander when he has the ability, else the one of his persons
// with it and the highest job value (the first of equals); null when none has it.
CPerson* FindSpeaker(CPerson* pCommander)
{
    if (pCommander == nullptr) return nullptr;
    if ((pCommander->GetSpecialAbilityFlags() & SPEAKER_ABILITY) != 0) return pCommander;
    CPersonList persons;
    pCommander->CollectSubordinates(persons);
    CPerson* pBest = nullptr;
    for (CPerson* pPerson : persons) {
        if (pPerson == nullptr || (pPerson->GetSpecialAbilityFlags() & SPEAKER_ABILITY) == 0) continue;
        if (pBest == nullptr || pPerson->GetJobValue(0) > pBest->GetJobValue(0)) pBest = pPerson;
    }
    return pBest;
}

} // namespace

// The search starts from the position each unit already has, so the divisions are laid out before
// it. A unit for which no point is found stays where it is, and the result is true even then.
bool CDDModeBattle3D::PlaceUnitsOnFreePoints()
{
    CBattlefield& field = *m_pBattlefield;
    for (CArmy* pArmy : field.GetArmies()) pArmy->PlaceDivisionsOnField();
    for (CUnit* pUnit : field.GetUnits()) {
        const CPt2i point = field.FindFreePoint(pUnit->GetPosition(), pUnit, PLACEMENT_DEPTH, false);
        if (point == PT2I_NONE || point == pUnit->GetPosition()) continue;
        pUnit->SetPosition(CVector2D(point), true, true);
    }
    return true;
}

void CDDModeBattle3D::GiveInitialOrders()
{
    CBattlefield& field = *m_pBattlefield;
    const bool bCastle = field.IsCastleBattlefield();
    for (CArmy* pArmy : field.GetArmies()) {
        CArmy& army = *pArmy;
        const bool bCastleSide = army.m_nSlot == 1 || army.m_nSlot == 3;
        // Only a castle battlefield assigns roles: slots 1 and 3 defend and the other slots
        // besiege. Elsewhere all four flags become false.
        army.m_bDefender = army.m_bCastleGarrison = bCastle && bCastleSide;
        army.m_bAttacker = army.m_bBesieger = bCastle && !bCastleSide;
        if (army.m_pGeneral != nullptr) army.SetAILevel(COMMANDER_RANK);
        for (int nNumber = 0; nNumber <= LAST_DIVISION; ++nNumber) {
            CDivision* pDivision = army.GetDivisionById(nNumber);
            if (pDivision == nullptr) continue;
            // Attack is the fallback for numbers beyond the formation's slots and for an army
            // without a formation.
            int nType = ORDER_ATTACK;
            if (nNumber < CArmyFormation::SLOT_COUNT && army.m_pFormation != nullptr)
                nType = army.m_pFormation->m_SlotOrderTypes[nNumber];
            // The division's own formation id comes first, then that of its current action; -1
            // remains when neither exists.
            int nValue = pDivision->GetFormationId();
            if (nValue == -1 && pDivision->m_Action.m_pFormation != nullptr)
                nValue = pDivision->m_Action.m_pFormation->m_nId;
            // The order's target and facing are the division's own, so it begins from where it
            // stands.
            auto* pOrder = new COrder(nType, pDivision->GetPosition(), nValue, pDivision->GetFacing());
            CArmy* pOwner = pDivision->m_pArmy != nullptr ? pDivision->m_pArmy : &army;
            pOwner->GiveOrderToDivision(*pDivision, pOrder, true, true, false);
        }
    }
    // Units start only after every division has been given its order.
    for (CUnit* pUnit : field.GetUnits()) pUnit->StartNextOrder();
    ScheduleReserves();
}

void CDDModeBattle3D::ScheduleReserves()
{
    CBattlefield& field = *m_pBattlefield;
    // A played-back battle keeps the rules of the kind it was recorded in (reading the replay makes the
    // description's kind 0, so that it waits for no opponent).
    const int nGameKind = m_BattleInfo.m_bPlayReplay ? m_ReplayData.m_nGameKind : m_BattleInfo.m_nGameKind;
    const bool bNetwork = nGameKind == 2;
    // Drawn on every battlefield, though only a castle uses it, so the stream advances equally
    // whatever the terrain.
    const int r = OpeningDrawMain(1, 100);
    int D = 0;
    // In a castle battle r up to 5 gives 500, 6 to 10 gives 8000, 11 to 30 gives 1500 and the rest
    // 4000; r = 8 gives 8000. Outside castles and the river field D stays 0, and arrivals rest on
    // the random spread alone.
    if (field.IsCastleBattlefield())
        D = r <= 5 ? 500 : r <= 10 ? 8000 : r <= 30 ? 1500 : 4000;
    else if (m_BattleInfo.m_strBattlefieldName == RIVER_BATTLEFIELD)
        D = OpeningDrawMain(500, 700);
    m_nReserveDelay = D;

    for (CDivision* pDivision : field.GetDivisions())
        if (pDivision->m_nNumber >= FIRST_FREE_RESERVE && pDivision->m_nNumber <= LAST_DIVISION)
            pDivision->m_nSpecialState = 0;

    // The sides as the view slot's army sees them: its own and its allies' (friendly, 0) and the others (1).
    const int nView = GetViewSlot();
    const CArmy* pViewArmy = field.GetArmies().FindBySlot(nView);
    // Without a view army every slot but the view slot counts as hostile.
    const auto sideOf = [&](const CDivision& division) {
        const int nSlot = division.m_pArmy != nullptr ? division.m_pArmy->m_nSlot : -1;
        if (nSlot == nView) return 0;
        return pViewArmy != nullptr && pViewArmy->GetRelation(nSlot) == CArmy::RELATION_FRIEND ? 0 : 1;
    };
    // Narrower than friendly: an ally's division is on side 0 but is not local. A negative local
    // slot makes no division local.
    const auto isLocal = [&](const CDivision& division) {
        return m_nLocalArmySlot >= 0 && division.m_pArmy != nullptr && division.m_pArmy->m_nSlot == m_nLocalArmySlot;
    };
    SWing wings[2][2];
    CPerson* apSpeakers[2] = {nullptr, nullptr};
    int anSpeakerDivisions[2] = {-1, -1};
    for (CDivision* pDivision : field.GetDivisions()) {
        const int nNumber = pDivision->m_nNumber;
        if (nNumber < FIRST_RESERVE || nNumber > LAST_WING_RESERVE) continue;
        const int nWing = WingOf(nNumber);
        wings[sideOf(*pDivision)][nWing].divisions.push_back(pDivision);
        if (bNetwork || !isLocal(*pDivision)) continue;
        // A later division of the same wing overwrites an earlier find, so the last one in list
        // order with a speaker is kept.
        if (CPerson* pSpeaker = FindSpeaker(pDivision->m_pCommander)) {
            apSpeakers[nWing] = pSpeaker;
            anSpeakerDivisions[nWing] = nNumber;
        }
    }

    // Front f: the friendly wing f against the hostile wing 1 - f.
    bool abLocalLeader[2] = {}, abLocalOthers[2] = {}, abEnemyOthers[2] = {};
    double adFriendlyShare[2] = {}, adHostileShare[2] = {};
    bool abFriendlyWins[2] = {};
    std::map<CDivision*, double> lossFactors;
    for (int f = 0; f < 2; ++f) {
        SWing* apFront[2] = {&wings[0][f], &wings[1][1 - f]};
        for (int nSide = 0; nSide < 2; ++nSide)
            for (CDivision* pDivision : apFront[nSide]->divisions) {
                // Both strengths are refreshed here, before any losses are applied, so the two
                // fronts are compared at full strength.
                const double s1 = pDivision->UpdateCombatStrength();
                const double s2 = pDivision->UpdateSecondStrength();
                const bool bLeader = IsWingLeader(pDivision->m_nNumber);
                if (bLeader) {
                    // A leader weighs far more than the others: with s1 = 100 and s2 = 50 it adds
                    // 300 + 350 = 650, any other division 90 + 40 = 130.
                    apFront[nSide]->dStrength += s1 * 3.0 + s2 * 7.0;
                    apFront[nSide]->dLeaderMultiplier += 0.5;
                } else {
                    apFront[nSide]->dStrength += s1 * 0.9 + s2 * 0.8;
                }
                if (nSide == 0 && isLocal(*pDivision)) (bLeader ? abLocalLeader[f] : abLocalOthers[f]) = true;
                if (nSide == 1 && !bLeader) abEnemyOthers[f] = true;
            }
        const double F = apFront[0]->dStrength;
        const double H = apFront[1]->dStrength;
        // Each side's loss follows the other's share of the strength. With F = 300 and H = 100 the
        // hostile share is 23.75 and the friendly 71.25, so friendly divisions get the factor
        // 0.2375 and hostile ones 0.7125. The shares add up to 95, so no factor reaches 1. Two
        // wings without strength skip this, which also avoids dividing by zero.
        if (F + H > 0.0) {
            adHostileShare[f] = 95.0 * H / (F + H);
            adFriendlyShare[f] = 95.0 * F / (F + H);
        }
        bool bTieWon = false;
        if (pViewArmy != nullptr)
            bTieWon = pViewArmy->m_Player.m_nPlayerId == 0 || pViewArmy->GetRelation(0) == CArmy::RELATION_FRIEND;
        // A tie goes to the friendly side only under bTieWon. With no strength on either side the
        // front counts as not won by the friendly wing.
        abFriendlyWins[f] = F > H || (F == H && F + H > 0.0 && bTieWon);
        if (F + H > 0.0) {
            for (CDivision* pDivision : apFront[0]->divisions) lossFactors[pDivision] = adHostileShare[f] * 0.01;
            for (CDivision* pDivision : apFront[1]->divisions) lossFactors[pDivision] = adFriendlyShare[f] * 0.01;
        }
    }

    // Losses are applied by army and division number rather than by walking the map, whose order
    // follows pointer values and can differ between runs.
    for (CArmy* pArmy : field.GetArmies())
        for (int nNumber = FIRST_RESERVE; nNumber <= LAST_WING_RESERVE; ++nNumber) {
            CDivision* pDivision = pArmy->GetDivisionById(nNumber);
            if (pDivision == nullptr) continue;
            const auto it = lossFactors.find(pDivision);
            if (it != lossFactors.end()) pDivision->ApplyAttrition(it->second, 0.0);
        }

    const int nSpread = bNetwork ? 100 : 250;
    for (CDivision* pDivision : field.GetDivisions()) {
        const int nNumber = pDivision->m_nNumber;
        if (nNumber < FIRST_RESERVE || nNumber > LAST_WING_RESERVE) continue;
        const int nSide = sideOf(*pDivision);
        const int nWing = WingOf(nNumber);
        // Hostile wings are numbered crosswise: hostile wing 0 fights on front 1 and hostile wing
        // 1 on front 0.
        const int f = nSide == 0 ? nWing : 1 - nWing;
        const bool bWon = nSide == 0 ? abFriendlyWins[f] : !abFriendlyWins[f];
        // Leaders are held back even on the winning side; they count through strength and
        // multiplier only.
        if (!bWon || IsWingLeader(nNumber)) {
            pDivision->m_nSpecialState = ACTIVATION_HELD_BACK;
            continue;
        }
        const double m = wings[1 - nSide][1 - nWing].dLeaderMultiplier;
        // With D = 4000 and one enemy leader opposite, m is 1.5 and the base 6000, so outside
        // network battles the value lies within 250 of 6000. With D = 0 it can be negative.
        const int nBase = MATH_Round(D * m);
        int nValue = nBase + OpeningDrawMain(-nSpread, nSpread);
        const bool bSpeaker = !bNetwork && isLocal(*pDivision) && apSpeakers[nWing] != nullptr &&
                              anSpeakerDivisions[nWing] == nNumber;
        // The speaker's remark carries the same value as his division's arrival, so a draw that
        // would hold the division back is repeated until it does not.
        if (bSpeaker) {
            while (nValue == ACTIVATION_HELD_BACK) nValue = nBase + OpeningDrawMain(-100, 100);
            apSpeakers[nWing]->m_nServiceCounter += SPEAKER_COUNTER_RAISE;
            m_PopupMessages.Add(new CPopupMessageData(SPEAKER_REMARK, apSpeakers[nWing], 0, nValue, -1, -1));
        }
        pDivision->m_nSpecialState = nValue;
        // A sum of exactly -2 holds the division back like a loser: it does not arrive.
        if (nValue != ACTIVATION_HELD_BACK) {
            SWing& wing = wings[nSide][nWing];
            wing.nEarliest = std::min(wing.nEarliest, nValue);
        }
    }

    // For D = 4000 the bounds are 2000 and 3000 in a network battle, otherwise 1333 and 2000.
    const int R = bNetwork ? OpeningDrawMain(D / 2, 3 * D / 4) : OpeningDrawMain(D / 3, D / 2);
    m_nReserveRemarkValue = R;
    // Remarks about an arrival are timed 5 after the wing's earliest value. INT_MAX passes through
    // unchanged, since adding to it would overflow.
    const auto arrival = [](const SWing& wing) { return wing.nEarliest == INT_MAX ? INT_MAX : wing.nEarliest + 5; };
    for (int f = 0; f < 2; ++f) {
        const SWing& friendly = wings[0][f];
        if (friendly.divisions.empty()) continue;
        const bool N = abLocalOthers[f], L = abLocalLeader[f], E = abEnemyOthers[f];
        const double HS = adHostileShare[f], FS = adFriendlyShare[f];
        int nId = -1;
        int nValue = 0;
        // On a won front the local non-leaders decide first, graded by the hostile share; if that
        // share is 0 they stay silent. A local leader speaks only when no other local division is
        // in the wing.
        if (abFriendlyWins[f]) {
            if (N && HS > 10.0) nId = f == 0 ? 30 : 25, nValue = arrival(friendly);
            else if (N && HS > 0.0) nId = f == 0 ? 31 : 24, nValue = arrival(friendly);
            else if (N) nId = -1;
            else if (L && E) nId = f == 0 ? 16 : 21, nValue = R;
            else if (L) nId = f == 0 ? 19 : 20, nValue = R;
        } else {
            // On a lost front it is the hostile wing that arrives, so its earliest value times the
            // remark. R serves when the enemy has no division there besides leaders.
            if (E && FS > 5.0) nId = f == 0 ? 17 : 22, nValue = arrival(wings[1][1 - f]);
            else if (E && (N || L)) nId = f == 0 ? 18 : 23, nValue = arrival(wings[1][1 - f]);
            else if (!E && N) nId = f == 0 ? 29 : 26, nValue = R;
            else if (!E && L) nId = f == 0 ? 19 : 20, nValue = R;
        }
        if (nId == -1) continue;
        const CDivision& first = *friendly.divisions.front();
        m_PopupMessages.Add(new CPopupMessageData(nId, first.m_pCommander, 0, nValue, first.m_nNumber, -1));
    }
}
