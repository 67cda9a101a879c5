// CGraphEdge: one directed, weighted edge of a CGraph.
#pragma once

#include <cstdint>

class CFile;

class CGraphEdge {
public:
    CGraphEdge() = default;
    CGraphEdge(int nFrom, int nTo, double dFirst, double dSecond)
        : m_nFrom(nFrom), m_nTo(nTo), m_dFirst(dFirst), m_dSecond(dSecond) {}

    // The searches use only the sum of the two values.
    double GetCost() const { return m_dSecond + m_dFirst; }

    // Version-1 record: version, from, to, first value, second value.
    bool Write(CFile& file) const;
    // False (and logged) on another version or a record cut short; the edge is then unchanged.
    bool Read(CFile& file);

    int32_t m_nFrom = 0;
    int32_t m_nTo = 0;
    double m_dFirst = 0.0;
    double m_dSecond = 0.0;
};
