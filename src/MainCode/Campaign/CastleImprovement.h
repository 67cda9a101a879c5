// CCastleImprovement: one building project of a castle (seven per castle, indexed 0 to 6).
#pragma once

#include "System/Date.h"

class CCastleImprovement {
public:
    static constexpr int MAX_LEVEL = 1000000;

    int m_nMaxLevel = 500;
    int m_nLevel = 0;
    int m_nCurLevel = 0;    // working level; equals m_nLevel after reading
    int m_nCurMaxLevel = 500;
    int m_nValue = 0;
    bool m_bUnderConstruction = false;
    CDate m_StartMonth;
    int m_nBuildMonths = 3;
    int m_nProgress = 0; // percent built; 100 means built
};
