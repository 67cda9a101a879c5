// CArmy: one side of a battle: the fields and steps that the battlefield and its structures use.
#pragma once

#include <memory>
#include <vector>

#include "Math/Orientation.h"

class CDivision;
class CDivList;

class CArmy {
public:
    static constexpr int RELATION_FRIEND = 1;
    static constexpr int RELATION_ENEMY = 3;
    static constexpr int MAX_DIVISION_ID = 24;

    // Friendly to its own slot, enemy to the others.
    explicit CArmy(int nSlot = 0);
    virtual ~CArmy();
    CArmy(const CArmy&) = delete;
    CArmy& operator=(const CArmy&) = delete;

    // The relation to army slot 0 to 3; 0 for a slot outside them.
    int GetRelation(int nSlot) const { return nSlot >= 0 && nSlot < 4 ? m_anRelations[nSlot] : 0; }
    // The division with the number (0 to 24), or null.
    CDivision* GetDivisionById(int nId) const;
    // Appends the divisions of every army in a slot related to this one as enemy.
    void GetEnemyDivisions(CDivList& out) const;
    // The army's step in every battle frame; true always. An army that no longer takes part does
    // nothing. Without a division in play it is defeated, and it leaves the battle once no division
    // without a special state has its leader alive on the field.
    bool Action();
    // Takes the division (its army set to this one).
    CDivision& AddDivision(std::unique_ptr<CDivision> pDivision);
    const std::vector<std::unique_ptr<CDivision>>& GetDivisions() const { return m_Divisions; }

    int m_nSlot = 0;
    COrientation m_Facing;
    // 1 friendly (the own side or an ally), 3 enemy.
    int m_anRelations[4] = {};
    // The armies in the four slots (this one in its own), not owned.
    CArmy* m_apArmies[4] = {};
    // Set on castle battlefields for the armies that are not the castle's side.
    bool m_bBesieger = false;
    // The army of this machine's human player.
    bool m_bLocalHuman = false;
    // The side's civilisation (6 and 9 give the units their statistics).
    int m_nCivilization = 6;
    // The general's leadership x 0.01.
    double m_dGeneralFactor = 0.5;
    // The castle's own side in a castle battle.
    bool m_bCastleGarrison = false;
    // Morale blows the army has taken from its fallen leaders.
    int m_nMoraleBlows = 0;
    // It takes part in the battle.
    bool m_bActive = true;
    bool m_bDefeated = false;
    // The army has met the enemy.
    bool m_bEngaged = false;
    // Once set, only the general may survive a fatal blow.
    bool m_bLeadersMayFall = false;
    // The last stand has been called, once per battle.
    bool m_bLastStandCalled = false;

    // Sensing (ArmyIntelligence.cpp). Lays out the zones of the battalions in play and the perimeters of the
    // division of the id (-1: every division), then files every living, unrouted unit of the battlefield
    // into the lists of the rectangles that hold it, own or enemy, each list in the unit list's order.
    void UpdateIntelligence(int nDivisionId);
    // The battlefield weather's visibility, cut to hundredths, as last known; the sensing zones reach with it.
    double m_dVisibility = 1.0;

private:
    void CheckForEnd();

    std::vector<std::unique_ptr<CDivision>> m_Divisions;
};
