// CWrldBattleResult: what the after-battle screen hands back to the world map about a fought battle.
#pragma once

#include <cstdint>

#include "DataStructures/UIntMap.h"
#include "Math/IntList.h"

// The after-battle screen fills it and the world map reads it; the two give the maps, lists and
// values their meaning.
class CWrldBattleResult {
public:
    // Values, then the lists (elements appended in order), then the maps.
    void CopyFrom(const CWrldBattleResult& other);

    CUIntMap m_MapA;
    CUIntMap m_MapB;
    int m_nValueA = -1;
    uint8_t m_bFlag = 0;
    int m_nValueB = -1;
    int m_nValueC = -1;
    int m_nValueD = -1;
    int m_nValueE = -1;
    int m_nValueF = 0;
    CIntList m_ListA;
    CIntList m_ListB;
};
