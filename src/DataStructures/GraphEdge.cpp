// CGraphEdge: record of one directed edge.
#include "DataStructures/GraphEdge.h"

#include <cmath>

#include "System/File.h"
#include "System/Log.h"

namespace {
// Stores an edge as a version number, its two ids and its two doubles, and reads them back in the
// same order. Read fills a local edge and assigns it to this one only after its checks have
// passed.
constexpr int32_t EDGE_VERSION = 1;
}

bool CGraphEdge::Write(CFile& file) const
{
    file.WriteValue(EDGE_VERSION);
    file.WriteValue(m_nFrom);
    file.WriteValue(m_nTo);
    file.WriteValue(m_dFirst);
    file.WriteValue(m_dSecond);
    return true;
}

bool CGraphEdge::Read(CFile& file)
{
    int32_t nVersion = 0;
    if (!file.ReadValue(nVersion)) {
        LOG_Write(LOG_LEVEL_BAD_INPUT, "Graph edge: record cut short before its version\n");
        return false;
    }
    if (nVersion != EDGE_VERSION) {
        LOG_Write(LOG_LEVEL_BAD_INPUT, "Graph edge: unknown version %d\n", nVersion);
        file.SetFailed();
        return false;
    }
    CGraphEdge edge;
    file.ReadValue(edge.m_nFrom);
    file.ReadValue(edge.m_nTo);
    file.ReadValue(edge.m_dFirst);
    file.ReadValue(edge.m_dSecond);
    // The four reads above go unchecked; this one test covers them all.
    if (!file.Ok()) {
        LOG_Write(LOG_LEVEL_BAD_INPUT, "Graph edge: record cut short\n");
        return false;
    }
    // A NaN cost would make the comparison m_cost[v] <= dNew in CGraphSearch false, so it would
    // replace a good distance there.
    if (!std::isfinite(edge.m_dFirst) || !std::isfinite(edge.m_dSecond)) {
        LOG_Write(LOG_LEVEL_BAD_INPUT, "Graph edge %d -> %d: cost is not a finite number\n", edge.m_nFrom,
                  edge.m_nTo);
        file.SetFailed();
        return false;
    }
    *this = edge;
    return true;
}
