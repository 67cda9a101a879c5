// CWrldBattleResult: what the after-battle screen hands back to the world map about a fought battle.
#pragma once

#include <cstdint>

#include "DataStructures/UIntMap.h"
#include "Math/IntList.h"

// The after-battle screen fills it, member by member in declaration order, and the world map
// reads it (its entry kind 2).
class CWrldBattleResult {
public:
    // Values, then the lists (elements appended in order), then the maps.
    void CopyFrom(const CWrldBattleResult& other);

    // World-army id -> that army's strength when the engagement was launched.
    CUIntMap m_MapA;
    // World-army id -> that army's troop count when the engagement was launched.
    CUIntMap m_MapB;
    // Person id of the local army's commander.
    int m_nValueA = -1;
    // 1 when the local side won.
    uint8_t m_bFlag = 0;
    // File id of the battle's persons file (-1: none).
    int m_nValueB = -1;
    // 1 for an engagement at a castle.
    int m_nValueC = -1;
    // The castle engagement's castle reference.
    int m_nValueD = -1;
    // The castle engagement's castle id (-1: none).
    int m_nValueE = -1;
    // The engagement's fourth value, carried unchanged.
    int m_nValueF = 0;
    // Commander ids of the local side: the local commander first, then each allied commander once.
    CIntList m_ListA;
    // Commander ids of the hostile side, each once, in army order.
    CIntList m_ListB;
};
