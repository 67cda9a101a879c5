// CDivisionBattleResults: a division's tally, holding the tallies of its four battalions.
#pragma once

#include <memory>

#include "MainCode/Units/BattleResults.h"

class CDivisionBattleResults : public CBattleResults {
public:
    static constexpr int BATTALION_COUNT = 4;
    static constexpr int CARRIED_COUNT = 14;
    // The unit type whose commanders also keep a mounted soldier count.
    static constexpr int MOUNTED_UNIT_TYPE = 2;

    // Leader and leader's fate from battalion 0; deaths, losses, returns and scores summed.
    void SumBattalions();
    // Books the battalions' rewards, marks fallen leaders and applies the tally to the commander
    // (rewards, command value, experience, skills, fate and soldiers). Without a commander no person
    // but the battalion leaders changes.
    void ApplyToPersons(int nDeathValue);

    int m_nCarried[CARRIED_COUNT] = {};
    std::unique_ptr<CBattleResults> m_pBattalions[BATTALION_COUNT];

private:
    void ApplyToCommander(CPerson& commander, int nDeathValue);
};
