// The battle's state checksum and its least headless frame driver, for tests, tools and benchmarks.
#pragma once

#include <cstddef>
#include <cstdint>

class CBattlefield;
class COrder;
class COrderInformationList;
class CDivision;
class CUnitList;

// zlib's CRC-32 over, per unit in list order, its ids (army slot, division, battalion, index), position,
// the bits of its exact position and morale, hit points, fatigue, action type and state flags; then the
// main stream's state and draw count. Two machines in step agree on it at every frame.
// What the command passes have made since the counts were last reset: route legs that divisions took
// up, steps that battalions planned and orders handed to units. For tools and tests; no step reads them.
struct SBattleCommandCounts {
    int nLegs = 0;
    int nSteps = 0;
    int nUnitOrders = 0;
};
SBattleCommandCounts& BATTLE_GetCommandCounts();
uint32_t BATTLE_GetStateChecksum(const CUnitList& units);
// The units' checksum continued, in the field's list orders, per battalion with its position, action type,
// flags and mean morale, then per division with its position, action type, state flags and morale; then the
// weather's current set with its gust and every structure's hit points, current and target state.
// Then the flags' attack ticks, the drums' beats and every projectile in flight.
uint32_t BATTLE_GetStateChecksum(const CBattlefield& field);
// zlib's CRC-32 of a buffer, continuing from a previous value (0 to start).
uint32_t BATTLE_Crc32(uint32_t uCrc, const void* pData, size_t nBytes);
// Hands a division order to every fit unit of the division: its place in a block behind the target
// (battalions side by side, rows of five) as the unit's order, and its path to it.
void BATTLE_GiveDivisionOrder(CDivision& division, const COrder& order);
// One frame of the battle's frame step (B3D_RunFrame) for the developer tools: the weather updates (particles,
// fog banks and fading effects only with bFullWeather, the display's fog option, which never changes a
// main-stream draw) and the battlefield's fire, drifting and sway passes run; every scheduled order now due
// goes, in list order, to its division through its army (army orders are the battle mode's and are dropped
// here); the projectiles fly in list order (the ended ones dropped); the projectiles launched in the unit
// pass join the flying ones. Returns the number of orders handed on.
int BATTLE_RunFrame(CBattlefield& field, COrderInformationList& pending, bool bFullWeather = true);
