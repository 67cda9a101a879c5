// CBattleResults: what happened to one battalion in a battle (deaths, losses, returns, reward, its leader's
// fate); the base of the division and army tallies.
#pragma once

#include "MainCode/Campaign/Reward.h"

class CPerson;

class CBattleResults {
public:
    CBattleResults() = default;
    virtual ~CBattleResults() = default;
    CBattleResults(const CBattleResults&) = delete;
    CBattleResults& operator=(const CBattleResults&) = delete;

    CReward m_Reward;
    int m_nRewardExtra = 0;
    // The reward counter that receives the tally's value.
    int m_nUnitKind = 0;
    CPerson* m_pLeader = nullptr;
    bool m_bLeaderKilled = false;
    int m_nDead = 0;
    int m_nLost = 0;
    int m_nReturned = 0;
    int m_nScore = 0;
    // 1 for a division that routed or an army that was defeated.
    int m_nRouted = 0;
};

// Marks a person who fell in battle as dead: cause 0 and the given value recorded, state dead (-1).
void RESULTS_MarkFallen(CPerson& person, int nDeathValue);
