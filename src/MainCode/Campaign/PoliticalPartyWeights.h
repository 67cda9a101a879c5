// CPoliticalPartyWeights: the six weights of an obsolete political party record.
#pragma once

class CFile;

class CPoliticalPartyWeights {
public:
    CPoliticalPartyWeights() = default;
    CPoliticalPartyWeights(const CPoliticalPartyWeights&) = default;
    CPoliticalPartyWeights& operator=(const CPoliticalPartyWeights&) = default;
    virtual ~CPoliticalPartyWeights() = default;

    // Version 1 (six ints: 0 gives 0.8, 1 gives 0.5, any other 0.2) or 2 (six doubles). Another
    // version or a record cut short is a failed read (logged, file marked).
    bool Read(CFile& file);

    double m_adWeights[6] = {0.5, 0.5, 0.5, 0.5, 0.5, 0.5};
};
