// CWrldBattleResult: the after-battle screen's result for the world map and its copy.
#include "MainCode/Shell/WrldBattleResult.h"

void CWrldBattleResult::CopyFrom(const CWrldBattleResult& other)
{
    m_nValueA = other.m_nValueA;
    m_bFlag = other.m_bFlag;
    m_nValueB = other.m_nValueB;
    m_nValueC = other.m_nValueC;
    m_nValueD = other.m_nValueD;
    m_nValueE = other.m_nValueE;
    m_nValueF = other.m_nValueF;
    m_ListA.clear();
    for (int n : other.m_ListA) m_ListA.push_back(n);
    m_ListB.clear();
    for (int n : other.m_ListB) m_ListB.push_back(n);
    m_MapA = other.m_MapA;
    m_MapB = other.m_MapB;
}
