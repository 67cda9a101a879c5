// CWrldInfluenceMap: the travel cost from each castle to the cells of the world map.
#pragma once

#include <cstdint>
#include <map>
#include <utility>

#include "Math/Pt2i.h"

class CWrldInfluenceMap {
public:
    static constexpr uint16_t NO_COST = 0xFFFF;

    // The cost from the castle to the cell; NO_COST where none is known.
    uint16_t GetMoveCost(int nCastleId, const CPt2i& cell) const;
    void SetMoveCostAt(int nCastleId, const CPt2i& cell, uint16_t nCost);
    void Clear() { m_Costs.clear(); }

private:
    std::map<int, std::map<std::pair<int, int>, uint16_t>> m_Costs;
};
