// CPoliticalParty: an obsolete party record that old campaign records hold; it is read to be passed over.
#pragma once

#include "Math/IntList.h"
#include "MainCode/Campaign/PoliticalPartyWeights.h"

class CFile;

class CPoliticalParty {
public:
    explicit CPoliticalParty(int nPartyId);
    CPoliticalParty(const CPoliticalParty&) = delete;
    CPoliticalParty& operator=(const CPoliticalParty&) = delete;
    virtual ~CPoliticalParty() = default;

    void Reset();
    // Versions 1 to 3. Another version or a record cut short is a failed read (logged, file marked).
    bool Read(CFile& file);

    int m_nPartyFlag = 1;
    double m_dPartyRate = 0.01;
    CPoliticalPartyWeights m_Weights;
    CIntList m_Members;
    int m_nValueA = -1;
    int m_nPartyId = -1;
    int m_nValueB = -1;
    int m_nValueC = -1;
};
