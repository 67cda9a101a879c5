// CFlag: an army's battle flag, planted on the field as an attackable structure that falls when its hit
// points are gone.
#pragma once

#include "MainCode/Battlefield/Terrain.h"

class CArmy;

class CFlag : public CTerrain {
public:
    static constexpr int NO_ATTACK_TICK = -1000;
    // Morale every division in play of an army loses when its last flag falls.
    static constexpr int LAST_FLAG_MORALE_LOSS = 1100;
    // Morale every living unit of the taker's battalion gains.
    static constexpr int TAKER_MORALE_GAIN = 300;
    // Ticks during which a hit keeps the flag under attack.
    static constexpr int ATTACK_MEMORY = 100;

    // A standing flag of the army (never null), in the army's slot, facing north.
    CFlag(int nType, int nId, const CPt2i& position, CArmy* pArmy);
    ~CFlag() override = default;

    // The first hit on either of the army's flags warns the local player; a standing flag loses the damage,
    // and the blow that takes its last hit points fells it: its attackers are released, the taker's
    // battalion is rewarded, and the army's last flag breaks the army's morale. Returns the hit points left.
    int TakeDamage(int nDamage, CUnit* pAttacker) override;
    // Hit within the last 100 ticks and not fallen.
    bool IsUnderAttack() const;
    // Under attack, and the two latest hits came within 100 ticks of each other.
    bool IsUnderSustainedAttack() const;
    CArmy* GetArmy() const { return m_pArmy; }

    int m_nLastAttackTick = NO_ATTACK_TICK;
    int m_nPreviousAttackTick = -2000;

private:
    void WarnOfFirstAttack(const CUnit* pAttacker) const;
    void Fall(CUnit* pAttacker);
    void BreakArmy(const CUnit* pAttacker);

    CArmy* m_pArmy;
};
