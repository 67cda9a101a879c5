// CArmyBattleResults: an army's tally, holding the tallies of its 25 divisions.
#pragma once

#include <memory>

#include "MainCode/Units/DivisionBattleResults.h"

class CArmyBattleResults : public CBattleResults {
public:
    static constexpr int DIVISION_COUNT = 25;
    static constexpr int CARRIED_COUNT = 3;

    // Sums the divisions into the army tally, scales the score and moves the leader's battle rating.
    void SumDivisions(double dFactor, int nBonus);
    // Applies each division's tally in division order and collects their rewards; marks a fallen leader.
    void ApplyToPersons(int nDeathValue);
    void Reset();

    int m_nBonus = 0;
    int m_nFlag = 0;
    std::unique_ptr<CDivisionBattleResults> m_pDivisions[DIVISION_COUNT];
    int m_nCarried[CARRIED_COUNT] = {20, 20, 20};
    int m_nDivisionCount = 0;
};
