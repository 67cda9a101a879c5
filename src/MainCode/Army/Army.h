// CArmy: one side of a battle: the fields that the battlefield and its structures read.
#pragma once

class CArmy {
public:
    static constexpr int RELATION_FRIEND = 1;
    static constexpr int RELATION_ENEMY = 3;

    // Friendly to its own slot, enemy to the others.
    explicit CArmy(int nSlot = 0) : m_nSlot(nSlot)
    {
        for (int k = 0; k < 4; ++k)
            m_anRelations[k] = k == nSlot ? RELATION_FRIEND : RELATION_ENEMY;
    }
    virtual ~CArmy() = default;

    // The relation to army slot 0 to 3; 0 for a slot outside them.
    int GetRelation(int nSlot) const { return nSlot >= 0 && nSlot < 4 ? m_anRelations[nSlot] : 0; }

    int m_nSlot = 0;
    // 1 friendly (the own side or an ally), 3 enemy.
    int m_anRelations[4] = {};
    // Set on castle battlefields for the armies that are not the castle's side.
    bool m_bBesieger = false;
};
