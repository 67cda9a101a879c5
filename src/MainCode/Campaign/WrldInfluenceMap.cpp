// CWrldInfluenceMap: the travel cost from each castle to the cells of the world map.
#include "MainCode/Campaign/WrldInfluenceMap.h"

uint16_t CWrldInfluenceMap::GetMoveCost(int nCastleId, const CPt2i& cell) const
{
    const auto itCastle = m_Costs.find(nCastleId);
    if (itCastle == m_Costs.end()) return NO_COST;
    const auto itCell = itCastle->second.find({cell.x, cell.y});
    return itCell == itCastle->second.end() ? NO_COST : itCell->second;
}

void CWrldInfluenceMap::SetMoveCostAt(int nCastleId, const CPt2i& cell, uint16_t nCost)
{
    m_Costs[nCastleId][{cell.x, cell.y}] = nCost;
}
