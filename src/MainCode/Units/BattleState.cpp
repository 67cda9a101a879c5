// The battle's state checksum (CRC-32) and the least frame driver: due orders, then the four passes.
#include "MainCode/Units/BattleState.h"

#include <array>
#include <cstring>

#include "MainCode/Army/Army.h"
#include "MainCode/Battle3D/BattleFrame.h"
#include "MainCode/Battlefield/Battlefield.h"
#include "MainCode/Battlefield/Flag.h"
#include "MainCode/Battlefield/Terrain.h"
#include "MainCode/Units/Division.h"
#include "MainCode/Units/OrderInformationList.h"
#include "MainCode/Units/Unit.h"
#include "MainCode/Units/battalion.h"
#include "Math/RandStream.h"

namespace {

constexpr int ROW_WIDTH = 5;
constexpr int SPACING = 12;
constexpr int BATTALION_WIDTH = ROW_WIDTH * SPACING + 20;

// CRC-32 tables for four bytes at a time: table k is the CRC of a byte followed by k zero bytes.
const std::array<std::array<uint32_t, 256>, 4>& CrcTables()
{
    static const std::array<std::array<uint32_t, 256>, 4> s_Tables = [] {
        std::array<std::array<uint32_t, 256>, 4> tables{};
        for (uint32_t n = 0; n < 256; ++n) {
            uint32_t c = n;
            for (int k = 0; k < 8; ++k) c = (c & 1) != 0 ? 0xEDB88320u ^ (c >> 1) : c >> 1;
            tables[0][n] = c;
        }
        for (uint32_t n = 0; n < 256; ++n)
            for (size_t k = 1; k < 4; ++k) tables[k][n] = (tables[k - 1][n] >> 8) ^ tables[0][tables[k - 1][n] & 0xFF];
        return tables;
    }();
    return s_Tables;
}

template <typename T>
void Add(uint32_t& uCrc, T value)
{
    uCrc = BATTLE_Crc32(uCrc, &value, sizeof value);
}

} // namespace

uint32_t BATTLE_Crc32(uint32_t uCrc, const void* pData, size_t nBytes)
{
    // Four bytes a step (the bytes of a little-endian word), then the rest one by one: the same CRC as a
    // byte at a time, in a quarter of the steps (a network battle sums every frame).
    const std::array<std::array<uint32_t, 256>, 4>& t = CrcTables();
    const auto* p = static_cast<const uint8_t*>(pData);
    uCrc = ~uCrc;
    for (; nBytes >= 4; nBytes -= 4, p += 4) {
        const uint32_t uWord = static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8 |
                               static_cast<uint32_t>(p[2]) << 16 | static_cast<uint32_t>(p[3]) << 24;
        uCrc ^= uWord;
        uCrc = t[3][uCrc & 0xFF] ^ t[2][(uCrc >> 8) & 0xFF] ^ t[1][(uCrc >> 16) & 0xFF] ^ t[0][uCrc >> 24];
    }
    for (; nBytes > 0; --nBytes, ++p) uCrc = t[0][(uCrc ^ *p) & 0xFF] ^ (uCrc >> 8);
    return ~uCrc;
}

uint32_t BATTLE_GetStateChecksum(const CUnitList& units)
{
    uint32_t uCrc = 0;
    // Each unit's values in one block, summed at once.
    uint8_t abUnit[6 * 4 + 3 * 8 + 4 * 4];
    for (const CUnit* pUnit : units) {
        uint8_t* p = abUnit;
        const auto put = [&p](const auto& value) {
            std::memcpy(p, &value, sizeof value);
            p += sizeof value;
        };
        for (int32_t n : {pUnit->m_nArmySlot, pUnit->m_nDivisionNo, pUnit->m_nBattalionNo, pUnit->m_nIndexInBattalion,
                          pUnit->GetPosition().x, pUnit->GetPosition().y})
            put(n);
        for (double d : {pUnit->m_vPosition.x, pUnit->m_vPosition.y, pUnit->m_dMorale}) put(d);
        for (int32_t n : {pUnit->m_nHitPoints, pUnit->m_nFatigue, pUnit->m_Action.m_nType, pUnit->m_nStructureFlags})
            put(n);
        uCrc = BATTLE_Crc32(uCrc, abUnit, sizeof abUnit);
    }
    Add(uCrc, g_MainRandStream.GetState());
    Add(uCrc, static_cast<int32_t>(MATH_GetRandomDrawCount()));
    return uCrc;
}

uint32_t BATTLE_GetStateChecksum(const CBattlefield& field)
{
    uint32_t uCrc = BATTLE_GetStateChecksum(field.GetUnits());
    for (const CBattalion* p : field.GetBattalions())
        for (int32_t n : {p->m_ptPosition.x, p->m_ptPosition.y, p->m_Action.m_nType, p->m_nFlags, p->GetMeanMorale()})
            Add(uCrc, n);
    for (const CDivision* p : field.GetDivisions()) {
        const int32_t nFlags = (p->m_bRouted ? 0x1 : 0) | (p->m_bInPlay ? 0x2 : 0) | (p->m_bActive ? 0x4 : 0) |
                               (p->m_bEngaged ? 0x8 : 0) | (p->m_bHandsOff ? 0x10 : 0) | (p->m_bRegrouping ? 0x20 : 0) |
                               (p->m_bHold ? 0x40 : 0) | (p->m_bActionDone ? 0x80 : 0) |
                               (p->m_bSpecialOrderUsed ? 0x100 : 0) | (p->m_bSupportSent ? 0x200 : 0);
        for (int32_t n : {p->m_ptPosition.x, p->m_ptPosition.y, p->m_Action.m_nType, nFlags, p->m_nMorale,
                          p->m_nSpecialState, p->m_nThreatLevel})
            Add(uCrc, n);
    }
    // The weather's current set with its gust, and every structure's hit points and states.
    const CWeatherParamSet& weather = field.GetWeatherParams().GetCurrentSet();
    for (int32_t n : {weather.m_ptWind.x, weather.m_ptWind.y, weather.m_ptGust.x, weather.m_ptGust.y,
                      weather.m_nFirstColour, weather.m_nSecondColour, weather.m_nStartTick})
        Add(uCrc, n);
    for (float f : {weather.m_fExtraValue, weather.m_fFogDensity, weather.m_fFogBankShare,
                    weather.m_fPrecipitationShare, weather.m_fVisibility, weather.m_fPrecipitationDimming})
        Add(uCrc, f);
    for (const CTerrain* p : field.GetStructures())
        for (int32_t n : {p->m_nHitPoints, p->m_nCurrentState, p->m_nTargetState}) Add(uCrc, n);
    // The flags' attack ticks, the drums' beats, the armies' AI states and the projectiles in flight.
    for (const CArmy* pArmy : field.GetArmies()) {
        for (const CFlag* pFlag : pArmy->m_pFlag)
            if (pFlag != nullptr)
                for (int32_t n : {pFlag->m_nLastAttackTick, pFlag->m_nPreviousAttackTick}) Add(uCrc, n);
        for (int32_t n : {pArmy->m_Drum.GetBeatsUsed(), pArmy->m_Drum.GetLastBeatTick(), pArmy->m_bHasFlags ? 1 : 0})
            Add(uCrc, n);
        uCrc = pArmy->AddToChecksum(uCrc);
    }
    for (const auto& pProjectile : field.GetProjectiles()) {
        const CProjectile& p = *pProjectile;
        for (int32_t n : {p.m_ptPosition.x, p.m_ptPosition.y, p.m_nTimer, p.m_bActive ? 1 : 0}) Add(uCrc, n);
        for (double d : {p.m_dHeight, p.m_dVerticalSpeed}) {
            uint64_t uBits = 0;
            std::memcpy(&uBits, &d, sizeof uBits);
            Add(uCrc, uBits);
        }
    }
    return uCrc;
}

void BATTLE_GiveDivisionOrder(CDivision& division, const COrder& order)
{
    int nBattalion = 0;
    const int nBattalions = division.m_Battalions.Count(false);
    for (CBattalion* pBattalion : division.m_Battalions) {
        const int nLeft = (2 * nBattalion - nBattalions + 1) * BATTALION_WIDTH / 2 - (ROW_WIDTH - 1) * SPACING / 2;
        int nSlot = 0;
        for (CUnit* pUnit : pBattalion->m_Units) {
            if (!pUnit->m_bActive || !pUnit->m_bAlive) continue;
            const CPt2i place(order.m_ptTarget.x + nLeft + (nSlot % ROW_WIDTH) * SPACING,
                              order.m_ptTarget.y + (nSlot / ROW_WIDTH) * SPACING);
            ++nSlot;
            pUnit->m_OrderQueue.Clear(true);
            pUnit->m_Order = COrder(order.m_nType, place, order.m_nFormationId, order.m_Facing);
            pUnit->UpdatePath(false);
            pUnit->StartNextOrder();
        }
        ++nBattalion;
    }
}

namespace {

// A division made by hand without a formation list has no order intake: its units march straight to its
// orders' targets.
bool BattleStateHasOrderIntake(const CDivision* pDivision)
{
    return pDivision == nullptr || pDivision->m_pFormationList != nullptr;
}

// The developer tools' frame: their scheduled orders go to the divisions through their armies (army orders
// are the battle mode's and are dropped), the weather's visible part only with the fog option.
class CHeadlessSteps : public CBattleFrameSteps {
public:
    CHeadlessSteps(COrderInformationList& pending, bool bFullWeather) : m_Pending(pending), m_bFull(bFullWeather) {}

    // The weather's update (finished effects handed back and deleted, as the battle mode does once it has
    // taken back their display ids), then the battlefield's fire, drifting and sway passes.
    void RunWeather(CBattlefield& field) override
    {
        CWeatherParams& weather = field.GetWeatherParams();
        weather.Update(m_bFull);
        if (m_bFull) weather.DeleteFinishedEffects();
        field.UpdateFires();
        field.UpdateDriftingObjects();
        field.UpdateSwayByWind();
    }

    int RunDueOrders(CBattlefield& field) override
    {
        int nHanded = 0;
        const int nFrame = B3D_GetFrameCounter();
        while (m_Pending.GetFirst() != nullptr && m_Pending.GetFirst()->m_nStartFrame <= nFrame) {
            const std::unique_ptr<COrderInformation> pInfo = m_Pending.PopFront();
            CArmy* pArmy = field.GetArmies().FindBySlot(pInfo->m_nArmySlot);
            if (pArmy == nullptr || pInfo->m_pOrder == nullptr || pInfo->m_pOrder->m_bArmyOrder) continue;
            CDivision* pDivision = pArmy->GetDivisionById(pInfo->m_nDivisionId);
            if (pDivision == nullptr) continue;
            if (!BattleStateHasOrderIntake(pDivision))
                BATTLE_GiveDivisionOrder(*pDivision, *pInfo->m_pOrder);
            else
                pArmy->GiveOrderToDivision(*pDivision, pInfo->m_pOrder.release(), false, true, true);
            ++nHanded;
        }
        return nHanded;
    }

    void RunVolleys(CBattlefield& field) override { field.GetProjectiles().StepAll(); }
    void TakeOverLaunches(CBattlefield& field) override { field.TakeOverNewMissiles(); }

private:
    COrderInformationList& m_Pending;
    bool m_bFull;
};

} // namespace

int BATTLE_RunFrame(CBattlefield& field, COrderInformationList& pending, bool bFullWeather)
{
    CHeadlessSteps steps(pending, bFullWeather);
    return B3D_RunFrame(field, steps);
}

SBattleCommandCounts& BATTLE_GetCommandCounts()
{
    static SBattleCommandCounts s_Counts;
    return s_Counts;
}
